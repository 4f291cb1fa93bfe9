#include "commands.h"
#include "convert_options.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "filelist/scan.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace trelomat;

namespace {

// The jobs for the paths of the command line: a FILE as it is named, a DIR's entries that the
// window would let the user tick.
std::vector<RunJob> collectJobs(const ConvertRequest& request, bool& failed) {
    std::vector<RunJob> jobs;
    std::vector<plik> entries;
    for (const auto& path : request.paths) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            reportProblem(path, errorBoxText(IoError::fromErrnoValue(errno).what()));
            failed = true;
            continue;
        }
        entries.clear();
        if (S_ISDIR(info.st_mode)) {
            for (const auto& unreachable : drzewo(path, request.recursive, entries)) {
                reportProblem(unreachable, kPathTooLong);
                failed = true;
            }
        } else if (!DodajPlikZNapisami(entries, path, 0)) {
            reportProblem(path, "not a subtitle file, skipped");
            continue;
        }
        for (const auto& entry : entries) {
            if (S_ISDIR(info.st_mode) && !entry.wlaczony) {
                reportProblem(entry.sciezka(), "read-only or hidden, skipped");
                continue;
            }
            jobs.push_back({entry.sciezka(), entry.znacznik, entry.fpsFilmu});
        }
    }
    return jobs;
}

} // namespace

int runConvert(std::span<char* const> args) {
    std::string problem;
    const auto request = parseConvert(args, problem);
    if (!request)
        return usageError(problem);
    bool failed = false;
    const auto jobs = collectJobs(*request, failed);
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    bool progressShown = false;
    const RunObserver observer{
        .blad =
            [&](size_t job, const IoError& error) {
                if (progressShown)
                    std::fputs("\r\033[K", stderr);
                reportProblem(jobs[job].sciezka, errorBoxText(error.what()));
                failed = true;
                return true;
            },
        .postep =
            [&](size_t done, size_t all) {
                if (!terminal)
                    return;
                std::fprintf(stderr, "\rtrelomat-cli: %zu/%zu", done, all);
                progressShown = true;
            },
    };
    convertFiles(jobs, request->opcje, observer);
    if (progressShown)
        std::fputs("\r\033[K", stderr);
    return failed ? 1 : 0;
}
