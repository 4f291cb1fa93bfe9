/*
 * Lists the subtitle files of one directory as records of detection text, ok or disabled, rate and
 * full path, gathered by drzewo. All records go out in a single write after the walk. Then each
 * path too long to reach and each unreadable file is reported, and either makes the status 1.
 */
#include "commands.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "filelist/scan.h"
#include "listing_arguments.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

using namespace trelomat;

int runScan(std::span<char* const> args) {
    std::string problem;
    const auto arguments = parseListing("scan", args, problem);
    if (!arguments)
        return usageError(problem);
    // Exactly one name is accepted; more or none is a usage error with status 2.
    if (arguments->names.size() > 1)
        return usageError("scan takes one DIR");
    if (arguments->names.empty())
        return usageError("scan needs a DIR");
    const bool recursive = arguments->recursive;
    const char* directory = arguments->names.front().c_str();
    struct stat info {};
    if (::stat(directory, &info) != 0) {
        reportProblem(directory, errorBoxText(IoError::fromErrnoValue(errno).what()));
        return 1;
    }
    // Like a missing DIR, a file is found to be wrong only on the disk: a failure, not a usage
    // error.
    if (!S_ISDIR(info.st_mode)) {
        reportProblem(directory, "not a directory; scan needs a DIR (detect and probe take files)");
        return 1;
    }
    // Entries carry full paths, as the window's list does, also for a relative DIR.
    std::error_code error;
    // lexically_normal removes "." and ".." parts by their text alone, so "/a/./b/../c" becomes
    // "/a/c". When absolute fails, the directory is walked as given.
    const auto root = std::filesystem::absolute(directory, error).lexically_normal();
    std::vector<plik> entries;
    std::vector<UnreadableFile> unreadable;
    const auto unreachable = drzewo(error ? std::string(directory) : root.string(), recursive,
                                    entries, FileSystem::real(), &unreadable);
    std::string out;
    char fps[64];
    for (const auto& entry : entries) {
        std::snprintf(fps, sizeof fps, "%.6Lf", entry.fpsFilmu);
        out.append(detectionText(entry.znacznik))
            .append(entry.wlaczony ? "\tok\t" : "\tdisabled\t")
            .append(fps)
            .append("\t");
        appendNameField(out, entry.sciezka(), arguments->nulEnded);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    for (const auto& path : unreachable)
        reportProblem(path, kPathTooLong);
    reportUnreadable(unreadable);
    return unreachable.empty() && unreadable.empty() ? 0 : 1;
}
