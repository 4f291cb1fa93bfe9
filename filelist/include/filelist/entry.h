#pragma once

#include "core/file_system.h"
#include "core/frame_rates.h"
#include "core/subtitle_format.h"
#include "filelist/directory_names.h"
#include "media/avi_probe.h"

#include <string>
#include <vector>

namespace trelomat {

// File attribute bits as the list knows them. Read-only: the user may not write the file;
// hidden: its name starts with "."; system: neither a regular file nor a directory.
inline constexpr unsigned kReadOnly = 1;
inline constexpr unsigned kHidden = 2;
inline constexpr unsigned kSystem = 4;
inline constexpr unsigned kVolumeLabel = 8;
inline constexpr unsigned kDirectory = 16;

// Which file a path reaches: its device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// One entry of the file list, without its controls.
struct plik {
    std::string nazwa;   // the check box caption: the file name, as bytes
    std::string katalog; // the file's directory, ending with "/"
    Fps fpsFilmu = 0;    // the movie's frame rate; 0 when unknown
    // The file's format; its label shows detectionText(znacznik).
    SubtitleFormat znacznik = SubtitleFormat::MicroDvd;
    bool wlaczony = true;    // false for read-only, hidden and system files
    bool zaznaczony = false; // ticked for the run
    MovieData film;          // what the movie probe found, for the hint
    FileIdentity identity;   // the file found when the entry was made

    // The full path: katalog followed by the file name.
    std::string sciezka() const { return katalog + nazwa; }
};

// Appends an entry for the file `path` with attribute bits `attributes` when it is a subtitle
// file; returns whether it did. The entry carries the movie data of the movie beside it and the
// identity of the file it read; a MicroDVD file without movie data whose first line is a
// frame-rate header ("{1}{1}25") takes its rate from there.
bool addSubtitleFile(std::vector<plik>& entries, const std::string& path, unsigned attributes,
                     FileSystem& fs = FileSystem::real());

// The same for the walk, which already knows `directoryNames`, the names in the file's
// directory, and so finds a movie in another letter case without listing the directory again.
// Its `attributes` tell only the kind of file and whether it is hidden; the read-only bit is
// found here, for the files that become entries.
bool addSubtitleFile(std::vector<plik>& entries, const std::string& path, unsigned attributes,
                     const DirectoryNames& directoryNames, FileSystem& fs);

} // namespace trelomat
