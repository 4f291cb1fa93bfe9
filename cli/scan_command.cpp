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

namespace {

// The name as one field of a line: a backslash, a newline or a TAB inside it would split the
// record or be mistaken for an escape.
void appendEscaped(std::string& out, std::string_view name) {
    for (const char c : name) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
}

} // namespace

int runScan(std::span<char* const> args) {
    bool recursive = false;
    bool nulEnded = false;
    const char* directory = nullptr;
    for (const char* arg : args) {
        if (std::strcmp(arg, "-r") == 0 || std::strcmp(arg, "--recursive") == 0)
            recursive = true;
        else if (std::strcmp(arg, "-z") == 0)
            nulEnded = true;
        else if (directory)
            return usageError("scan takes one DIR");
        else
            directory = arg;
    }
    if (!directory)
        return usageError("scan needs a DIR");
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
        if (nulEnded) {
            out.append(entry.sciezka());
            out.push_back('\0');
        } else {
            appendEscaped(out, entry.sciezka());
            out.push_back('\n');
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    for (const auto& path : unreachable)
        reportProblem(path, kPathTooLong);
    reportUnreadable(unreadable);
    return unreachable.empty() && unreadable.empty() ? 0 : 1;
}
