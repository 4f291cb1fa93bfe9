/*
 * Returns the index of the first entry whose path equals `path` exactly, or, when `path` can be
 * stat-ed, names the same device and inode, so another spelling of that file matches; otherwise
 * nullopt.
 */
#include "filelist/entry_match.h"

#include <sys/stat.h>

namespace trelomat {

std::optional<size_t> findEntry(const std::vector<plik>& pliki, const std::string& path,
                                FileSystem& fs) {
    struct stat wanted {};
    const bool reachable = fs.stat(path.c_str(), &wanted) == 0;
    for (size_t i = 0; i < pliki.size(); ++i) {
        const std::string entry = pliki[i].sciezka();
        if (entry == path)
            return i;
        struct stat info {};
        if (reachable && fs.stat(entry.c_str(), &info) == 0 && info.st_dev == wanted.st_dev &&
            info.st_ino == wanted.st_ino)
            return i;
    }
    return std::nullopt;
}

} // namespace trelomat
