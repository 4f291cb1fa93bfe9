#include "filelist/entry.h"

#include "core/detection.h"
#include "media/movie_lookup.h"

namespace trelomat {

namespace {

bool addEntry(std::vector<plik>& pliki, const std::string& sciezka, unsigned atrybuty,
              const DirectoryNames* directoryNames, FileSystem& fs) {
    // The walk has just listed the name: its kind is known, and whether it may be written is
    // asked only of the files that become entries.
    const bool listed = directoryNames != nullptr;
    const bool regular = (atrybuty & (kDirectory | kSystem)) == 0;
    DetectedFile detected = detectFile(sciezka, fs, listed && regular);
    if (!detected.format)
        return false;
    if (listed && isReadOnly(fs, sciezka.c_str(), detected.mode))
        atrybuty |= kReadOnly;
    const size_t nameStart = sciezka.rfind('/') + 1; // 0 when there is no directory part
    plik entry;
    entry.nazwa = sciezka.substr(nameStart);
    entry.katalog = sciezka.substr(0, nameStart);
    entry.znacznik = *detected.format;
    if (directoryNames) {
        const auto find = [directoryNames](std::string_view wanted) {
            return std::string(directoryNames->find(wanted));
        };
        entry.film = findMovieData(sciezka, find, fs);
    } else {
        entry.film = PobierzDaneAVI(sciezka, fs);
    }
    entry.fpsFilmu = entry.film.fps;
    // The file declares its own rate; a guessed default would shift every subtitle.
    if (entry.fpsFilmu == 0 && detected.headerFps)
        entry.fpsFilmu = *detected.headerFps;
    entry.wlaczony = (atrybuty & (kReadOnly | kHidden | kSystem | kVolumeLabel)) == 0;
    pliki.push_back(std::move(entry));
    return true;
}

} // namespace

bool DodajPlikZNapisami(std::vector<plik>& pliki, const std::string& sciezka, unsigned atrybuty,
                        FileSystem& fs) {
    return addEntry(pliki, sciezka, atrybuty, nullptr, fs);
}

bool DodajPlikZNapisami(std::vector<plik>& pliki, const std::string& sciezka, unsigned atrybuty,
                        const DirectoryNames& directoryNames, FileSystem& fs) {
    return addEntry(pliki, sciezka, atrybuty, &directoryNames, fs);
}

} // namespace trelomat
