#include "filelist/entry.h"

#include "core/detection.h"
#include "media/movie_lookup.h"

namespace trelomat {

namespace {

bool addEntry(std::vector<plik>& entries, const std::string& path, unsigned attributes,
              const DirectoryNames* directoryNames, FileSystem& fs) {
    // The walk has just listed the name: its kind is known, and whether it may be written is
    // asked only of the files that become entries.
    const bool listed = directoryNames != nullptr;
    const bool regular = (attributes & (kDirectory | kSystem)) == 0;
    DetectedFile detected = detectFile(path, fs, listed && regular);
    if (!detected.format)
        return false;
    if (listed && isReadOnly(fs, path.c_str(), detected.mode))
        attributes |= kReadOnly;
    const size_t nameStart = path.rfind('/') + 1; // 0 when there is no directory part
    plik entry;
    entry.nazwa = path.substr(nameStart);
    entry.katalog = path.substr(0, nameStart);
    entry.znacznik = *detected.format;
    entry.identity = {detected.device, detected.inode};
    if (directoryNames) {
        const auto find = [directoryNames](std::string_view wanted) {
            return std::string(directoryNames->find(wanted));
        };
        entry.film = findMovieData(path, find, fs);
    } else {
        entry.film = PobierzDaneAVI(path, fs);
    }
    entry.fpsFilmu = entry.film.fps;
    // The file declares its own rate; a guessed default would shift every subtitle.
    if (entry.fpsFilmu == 0 && detected.headerFps)
        entry.fpsFilmu = *detected.headerFps;
    entry.wlaczony = (attributes & (kReadOnly | kHidden | kSystem | kVolumeLabel)) == 0;
    entries.push_back(std::move(entry));
    return true;
}

} // namespace

bool addSubtitleFile(std::vector<plik>& entries, const std::string& path, unsigned attributes,
                     FileSystem& fs) {
    return addEntry(entries, path, attributes, nullptr, fs);
}

bool addSubtitleFile(std::vector<plik>& entries, const std::string& path, unsigned attributes,
                     const DirectoryNames& directoryNames, FileSystem& fs) {
    return addEntry(entries, path, attributes, &directoryNames, fs);
}

} // namespace trelomat
