#include "commands.h"
#include "convert_options.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "core/preview.h"
#include "filelist/scan.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

using namespace trelomat;

namespace {

constexpr const char* kNotSubtitle = "not a subtitle file, skipped";

// What a convert did, for the summary at its end.
struct Tally {
    size_t files = 0; // rewritten, or with --dry-run to be changed
    size_t changedLines = 0;
    size_t skipped = 0;
    size_t failed = 0;
};

// The message of a file's failure that is no IoError.
std::string failureText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "Out of memory.";
    return errorBoxText(error.what());
}

// The jobs for the paths of the command line: a FILE as it is named, a DIR's entries that the
// window would let the user tick.
std::vector<RunJob> collectJobs(const ConvertRequest& request, Tally& tally) {
    std::vector<RunJob> jobs;
    std::vector<plik> entries;
    for (const auto& path : request.paths) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            reportProblem(path, errorBoxText(IoError::fromErrnoValue(errno).what()));
            ++tally.failed;
            continue;
        }
        entries.clear();
        if (!S_ISDIR(info.st_mode) && reportUnreadable(path)) {
            ++tally.failed;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            std::vector<UnreadableFile> unreadable;
            for (const auto& unreachable :
                 drzewo(path, request.recursive, entries, FileSystem::real(), &unreadable)) {
                reportProblem(unreachable, kPathTooLong);
                ++tally.failed;
            }
            reportUnreadable(unreadable);
            tally.failed += unreadable.size();
        } else if (!addSubtitleFile(entries, path, 0)) {
            reportProblem(path, kNotSubtitle);
            ++tally.skipped;
            continue;
        }
        for (const auto& entry : entries) {
            if (S_ISDIR(info.st_mode) && !entry.wlaczony) {
                reportProblem(entry.sciezka(), "read-only or hidden, skipped");
                ++tally.skipped;
                continue;
            }
            jobs.push_back({entry.sciezka(), entry.film.fps});
        }
    }
    return jobs;
}

void convert(const std::vector<RunJob>& jobs, const RunOptions& options, bool terminal,
             Tally& tally) {
    bool progressShown = false;
    const RunObserver observer{
        .blad =
            [&](size_t job, const IoError& error) {
                if (progressShown)
                    std::fputs("\r\033[K", stderr);
                reportProblem(jobs[job].sciezka, errorBoxText(error.what()));
                ++tally.failed;
                return true;
            },
        .postep =
            [&](size_t done, size_t all) {
                if (!terminal)
                    return;
                std::fprintf(stderr, "\rtrelomat-cli: %zu/%zu", done, all);
                progressShown = true;
            },
        .rewritten =
            [&](size_t, size_t changedLines) {
                ++tally.files;
                tally.changedLines += changedLines;
            },
        .notSubtitle =
            [&](size_t job) {
                if (progressShown)
                    std::fputs("\r\033[K", stderr);
                reportProblem(jobs[job].sciezka, kNotSubtitle);
                ++tally.skipped;
            },
    };
    convertFiles(jobs, options, observer);
    if (progressShown)
        std::fputs("\r\033[K", stderr);
}

// Prints the diff of each file that the run would change; writes no file.
void dryRun(const std::vector<RunJob>& jobs, const RunOptions& options, Tally& tally) {
    const std::vector<bool> repeated = repeatedFiles(jobs);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const RunJob& job = jobs[i];
        if (repeated[i])
            continue;
        try {
            const FilePreview preview = previewFile(job, options);
            if (preview.diff.empty())
                continue;
            std::fwrite(preview.diff.data(), 1, preview.diff.size(), stdout);
            ++tally.files;
            tally.changedLines += preview.changedLines;
        } catch (const NotSubtitleFile&) {
            reportProblem(job.sciezka, kNotSubtitle);
            ++tally.skipped;
        } catch (const std::exception& error) {
            reportProblem(job.sciezka, failureText(error));
            ++tally.failed;
        }
    }
    std::fflush(stdout);
}

std::string counted(size_t count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

void printSummary(const Tally& tally, bool dryRun) {
    std::string summary =
        counted(tally.files, "file") + (dryRun ? " to change, " : " rewritten, ") +
        counted(tally.changedLines, "line") + (dryRun ? " to change, " : " changed, ") +
        counted(tally.skipped, "file") + " skipped";
    if (tally.failed > 0)
        summary += ", " + std::to_string(tally.failed) + " failed";
    if (dryRun)
        summary += " (dry run)";
    std::fprintf(stderr, "trelomat-cli: %s\n", summary.c_str());
}

} // namespace

int runConvert(std::span<char* const> args) {
    std::string problem;
    const auto request = parseConvert(args, problem);
    if (!request)
        return usageError(problem);
    Tally tally;
    const auto jobs = collectJobs(*request, tally);
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (request->dryRun)
        dryRun(jobs, request->options, tally);
    else
        convert(jobs, request->options, terminal, tally);
    if (terminal)
        printSummary(tally, request->dryRun);
    return tally.failed > 0 ? 1 : 0;
}
