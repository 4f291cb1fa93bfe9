#include "commands.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "filelist/scan.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

using namespace trelomat;

int runScan(std::span<char* const> args) {
    bool recursive = false;
    const char* directory = nullptr;
    for (const char* arg : args) {
        if (std::strcmp(arg, "-r") == 0 || std::strcmp(arg, "--recursive") == 0)
            recursive = true;
        else if (directory)
            return usageError("scan takes one DIR");
        else
            directory = arg;
    }
    if (!directory)
        return usageError("scan needs a DIR");
    struct stat info {};
    const int problem = ::stat(directory, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (problem != 0) {
        reportProblem(directory, errorBoxText(IoError::fromErrnoValue(problem).what()));
        return 1;
    }
    // Entries carry full paths, as the window's list does, also for a relative DIR.
    std::error_code error;
    const auto root = std::filesystem::absolute(directory, error).lexically_normal();
    std::vector<plik> entries;
    const auto unreachable =
        drzewo(error ? std::string(directory) : root.string(), recursive, entries);
    std::string out;
    char fps[64];
    for (const auto& entry : entries) {
        std::snprintf(fps, sizeof fps, "%.6Lf", entry.fpsFilmu);
        out.append(detectionText(entry.znacznik))
            .append(entry.wlaczony ? "\tok\t" : "\tdisabled\t")
            .append(fps)
            .append("\t")
            .append(entry.sciezka())
            .append("\n");
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    for (const auto& path : unreachable)
        reportProblem(path, kPathTooLong);
    return unreachable.empty() ? 0 : 1;
}
