#include "filelist/scan.h"

#include "core/ascii_case.h"
#include "core/regular_file.h"
#include "filelist/directory_names.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <optional>
#include <set>
#include <unistd.h>
#include <utility>

namespace trelomat {

namespace {

// Listing order: ignoring the letter case, as users know it from their file manager, with
// the bytes deciding between names that differ only in case.
bool listedBefore(const DirectoryEntry& a, const DirectoryEntry& b) {
    const auto byCase = [](char x, char y) {
        return static_cast<unsigned char>(lowerAscii(x)) <
               static_cast<unsigned char>(lowerAscii(y));
    };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                     byCase))
        return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                     byCase))
        return false;
    return a.name < b.name;
}

struct Listing {
    std::vector<DirectoryEntry> entries;
    std::vector<std::string> names;
};

bool list(FileSystem& fs, const std::string& directory, Listing& listing) {
    if (fs.listDirectory(directory.c_str(), listing.entries) != 0)
        return false;
    std::sort(listing.entries.begin(), listing.entries.end(), listedBefore);
    listing.names.clear();
    listing.names.reserve(listing.entries.size());
    for (const auto& entry : listing.entries)
        listing.names.push_back(entry.name);
    return true;
}

// The type of a listed name, following a symbolic link; DT_UNKNOWN when it cannot be told.
unsigned char typeOf(FileSystem& fs, const std::string& path, unsigned char listed) {
    if (listed != DT_LNK && listed != DT_UNKNOWN)
        return listed;
    struct stat info {};
    if (fs.stat(path.c_str(), &info) != 0)
        return DT_UNKNOWN;
    if (S_ISREG(info.st_mode))
        return DT_REG;
    if (S_ISDIR(info.st_mode))
        return DT_DIR;
    return DT_FIFO; // any other kind is a system file
}

// The attribute bits that follow from the name and the kind of file alone.
unsigned kindAttributes(const std::string& name, unsigned char type) {
    unsigned attributes = 0;
    if (name.front() == '.')
        attributes |= kHidden;
    if (type == DT_DIR)
        attributes |= kDirectory;
    else if (type != DT_REG)
        attributes |= kSystem;
    return attributes;
}

bool readOnly(FileSystem& fs, const std::string& path, unsigned char type) {
    struct stat info {};
    return (type == DT_REG || type == DT_DIR) && fs.stat(path.c_str(), &info) == 0 &&
           isReadOnly(fs, path.c_str(), info.st_mode);
}

// Whether the system can name `path` at all: a path of PATH_MAX bytes or more cannot be
// opened, however deep the walk reached.
bool reachable(const std::string& path) {
    return path.size() < PATH_MAX;
}

void searchListing(FileSystem& fs, const std::string& directory, const Listing& listing,
                   std::vector<plik>& entries, std::vector<std::string>& unreachable,
                   std::vector<UnreadableFile>* unreadable) {
    // Indexed once per directory, and only for one that holds a subtitle candidate.
    std::optional<DirectoryNames> names;
    std::string path;
    for (const auto& entry : listing.entries) {
        if (!endsInTxt(entry.name))
            continue;
        path.assign(directory).append(entry.name);
        if (!reachable(path)) {
            unreachable.push_back(path);
            continue;
        }
        if (!names)
            names.emplace(listing.names);
        const unsigned char type = typeOf(fs, path, entry.type);
        if (addSubtitleFile(entries, path, kindAttributes(entry.name, type), *names, fs) ||
            !unreadable || type != DT_REG)
            continue;
        // Only the names that were no subtitle file are opened again, to tell why.
        if (!openRegularFile(fs, path.c_str()))
            unreadable->push_back({path, errno});
    }
}

std::string withSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/')
        directory.push_back('/');
    return directory;
}

} // namespace

std::vector<std::string> SzukajPliki(const std::string& directory, std::vector<plik>& entries,
                                     FileSystem& fs, std::vector<UnreadableFile>* unreadable) {
    const std::string listed = withSlash(directory);
    Listing listing;
    std::vector<std::string> unreachable;
    if (list(fs, listed, listing))
        searchListing(fs, listed, listing, entries, unreachable, unreadable);
    return unreachable;
}

std::vector<std::string> drzewo(const std::string& directory, bool subfolders,
                                std::vector<plik>& entries, FileSystem& fs,
                                std::vector<UnreadableFile>* unreadable) {
    if (!subfolders)
        return SzukajPliki(directory, entries, fs, unreadable);
    std::vector<std::string> unreachable;
    // Depth first without recursion, so a deep tree cannot exhaust the stack: the
    // subdirectories go on the stack in reverse, so the first is walked next.
    std::vector<std::string> stack{withSlash(directory)};
    std::set<std::pair<dev_t, ino_t>> entered;
    Listing listing;
    while (!stack.empty()) {
        const std::string current = std::move(stack.back());
        stack.pop_back();
        struct stat info {};
        if (fs.stat(current.c_str(), &info) != 0 ||
            !entered.emplace(info.st_dev, info.st_ino).second)
            continue;
        if (!list(fs, current, listing))
            continue;
        searchListing(fs, current, listing, entries, unreachable, unreadable);
        const size_t firstChild = stack.size();
        for (const auto& entry : listing.entries) {
            if (entry.name.front() == '.')
                continue;
            std::string path = current + entry.name;
            if (!reachable(path + "/")) {
                // Neither it nor anything below it can be named: said, never skipped silently.
                if (entry.type == DT_DIR || entry.type == DT_LNK || entry.type == DT_UNKNOWN)
                    unreachable.push_back(path + "/");
                continue;
            }
            if (typeOf(fs, path, entry.type) == DT_DIR)
                stack.push_back(path + "/");
        }
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(firstChild), stack.end());
    }
    return unreachable;
}

unsigned fileAttributes(const std::string& path, FileSystem& fs) {
    // A directory given with its final slash, or nothing at all, has no name to hide it.
    const size_t nameStart = path.rfind('/') + 1;
    const std::string name = nameStart < path.size() ? path.substr(nameStart) : std::string(1, '/');
    const unsigned char type = typeOf(fs, path, DT_UNKNOWN);
    return kindAttributes(name, type) | (readOnly(fs, path, type) ? kReadOnly : 0);
}

std::vector<std::string> listSubdirectories(const std::string& directory, FileSystem& fs) {
    const std::string listed = withSlash(directory);
    Listing listing;
    std::vector<std::string> names;
    if (!list(fs, listed, listing))
        return names;
    for (const auto& entry : listing.entries) {
        if (entry.name.front() != '.' && typeOf(fs, listed + entry.name, entry.type) == DT_DIR)
            names.push_back(entry.name);
    }
    return names;
}

} // namespace trelomat
