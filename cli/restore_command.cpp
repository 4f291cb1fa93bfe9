/*
 * Parses restore's own options, then puts backups back for each path. A directory is listed
 * through backedUpFiles, with its subdirectories if -r is given, and any other path goes straight
 * to restoreBackup. Each failure is reported with its path and the run goes on; the status is 1 if
 * any failed.
 */
#include "commands.h"
#include "core/error_text.h"
#include "core/restore.h"

#include <new>
#include <string_view>
#include <sys/stat.h>
#include <vector>

using namespace trelomat;

namespace {

// Restores one file; reports and counts a failure.
void restoreOne(const std::string& path, size_t& failed) {
    try {
        restoreBackup(path);
    } catch (const std::bad_alloc&) {
        reportProblem(path, "Out of memory.");
        ++failed;
    } catch (const std::exception& error) {
        reportProblem(path, errorBoxText(error.what()));
        ++failed;
    }
}

} // namespace

int runRestore(std::span<char* const> args) {
    bool recursive = false;
    bool optionsEnd = false;
    std::vector<std::string> paths;
    for (const char* value : args) {
        const std::string_view arg = value;
        // Unlike in the listing commands, a "--" seen after optionsEnd is kept as a path, and "-"
        // alone is a path too.
        if (!optionsEnd && arg == "--")
            optionsEnd = true;
        else if (!optionsEnd && (arg == "-r" || arg == "--recursive"))
            recursive = true;
        else if (!optionsEnd && arg.size() > 1 && arg[0] == '-')
            return usageError("unknown option '" + std::string(arg) + "'");
        else
            paths.emplace_back(arg);
    }
    if (paths.empty())
        return usageError("restore needs at least one PATH");
    size_t failed = 0;
    for (const std::string& path : paths) {
        struct stat info {};
        // A path that cannot be stat'ed is still handed to restoreBackup, and restoreOne reports
        // whatever it throws.
        if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            restoreOne(path, failed);
            continue;
        }
        std::vector<std::string> files;
        // If listing throws, files stays empty and the directory counts as one failure.
        try {
            files = backedUpFiles(path, recursive);
        } catch (const std::exception& error) {
            reportProblem(path, errorBoxText(error.what()));
            ++failed;
        }
        for (const std::string& file : files)
            restoreOne(file, failed);
    }
    return failed > 0 ? 1 : 0;
}
