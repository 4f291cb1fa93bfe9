/*
 * Implements the convert command: the request is parsed, each command-line path becomes jobs, and
 * the jobs are then either rewritten through convertFiles or, with --dry-run, shown as diffs.
 * Every outcome is counted in one Tally: collectJobs may already add failures and skips, and the
 * run adds more through the observer callbacks or the dry-run loop. Timing notes then go to
 * stderr, and the summary follows only when stderr is a terminal. The exit status is 1 if any file
 * failed, else 0; skipped files do not change it.
 */
#include "commands.h"
#include "convert_options.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "core/preview.h"
#include "filelist/scan.h"
#include "listing_arguments.h"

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
    std::vector<size_t> defaultRate; // the jobs whose times were converted at the default rate
    size_t tmPlayerUnconverted = 0;  // TMPlayer files rewritten with their times as they were
};

// The message of a file's failure that is no IoError.
std::string failureText(const std::exception& error) {
    // An allocation failure gets a fixed message, while every other exception's what() text goes
    // through errorBoxText.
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
        // A path that cannot be stat'ed counts as failed, and errno is read right after stat,
        // before any other call could overwrite it.
        if (::stat(path.c_str(), &info) != 0) {
            reportProblem(path, errorBoxText(IoError::fromErrnoValue(errno).what()));
            ++tally.failed;
            continue;
        }
        // entries is reused for every path, so without this clear the previous path's entries
        // would be queued again.
        entries.clear();
        // For a named file, reportUnreadable reports an unreadable file and returns true, so that
        // file counts as a failure rather than a skipped "not a subtitle file".
        if (!S_ISDIR(info.st_mode) && reportUnreadable(path)) {
            ++tally.failed;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            std::vector<UnreadableFile> unreadable;
            // drzewo returns the paths it could not reach, each reported and counted as a failure,
            // and it collects the unreadable ".txt" files in the out-vector, which are counted as
            // failures too.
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
            // Only entries found by a directory walk are filtered on wlaczony; a file named
            // directly is always queued.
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
        .failed =
            [&](size_t job, const IoError& error) {
                // The progress line ends in "\r" with no newline, so it is erased with "\r\033[K"
                // first and the message starts on a clean line.
                if (progressShown)
                    std::fputs("\r\033[K", stderr);
                reportProblem(jobs[job].sciezka, errorBoxText(error.what()));
                ++tally.failed;
                return true;
            },
        .progress =
            [&](size_t done, size_t all) {
                // Progress is drawn only on a terminal, so redirected stderr never fills with
                // carriage-return updates.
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
        .timings =
            [&](size_t job, const TimingReport& timing) {
                if (timing.defaultRate)
                    tally.defaultRate.push_back(job);
                // Counts TMPlayer files whose times were left unchanged, for the note
                // printTimingNotes prints.
                if (timing.format == SubtitleFormat::TmPlayer && !timing.converted)
                    ++tally.tmPlayerUnconverted;
            },
    };
    convertFiles(jobs, options, observer);
    // Clears a leftover progress line so the notes and summary start at the line's beginning.
    if (progressShown)
        std::fputs("\r\033[K", stderr);
}

// Prints the diff of each file that the run would change; writes no file.
void dryRun(const std::vector<RunJob>& jobs, const RunOptions& options, Tally& tally) {
    // Jobs that repeatedFiles marks are passed over without a preview.
    const std::vector<bool> repeated = repeatedFiles(jobs);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const RunJob& job = jobs[i];
        if (repeated[i])
            continue;
        try {
            const FilePreview preview = previewFile(job, options);
            // A file the run would leave unchanged prints nothing and is not counted.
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
    // For example, counted(1, "file") gives "1 file", and counted(0, "line") gives "0 lines".
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The default rate as the command line writes it: "23.976", "25".
std::string rateText(Fps fps) {
    // A standard rate prints its short text, and any other rate prints with three decimals, for
    // example 29.97 as "29.970".
    for (const StandardRate& rate : DomyslneFps)
        if (rate.value == fps)
            return std::string(rate.shortText);
    char text[64];
    std::snprintf(text, sizeof text, "%.3Lf", fps);
    return text;
}

// What the window shows by colour after a conversion: the files converted at the default rate,
// which may be wrong for their movie, and the TMPlayer files whose times stay as they were.
void printTimingNotes(const std::vector<RunJob>& jobs, const RunOptions& options,
                      const Tally& tally) {
    constexpr size_t kNamed = 10;
    // The note appears only when a default rate was given. It names at most kNamed files, so 13
    // such files print ten names and then " and 3 more".
    if (!tally.defaultRate.empty() && options.fps) {
        std::string line = "trelomat-cli: " + counted(tally.defaultRate.size(), "file") +
                           " converted at the default rate " + rateText(*options.fps) + " fps: ";
        for (size_t i = 0; i < tally.defaultRate.size() && i < kNamed; ++i) {
            if (i > 0)
                line += ", ";
            appendEscapedName(line, jobs[tally.defaultRate[i]].sciezka);
        }
        if (tally.defaultRate.size() > kNamed)
            line += " and " + std::to_string(tally.defaultRate.size() - kNamed) + " more";
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    // Unconverted TMPlayer files are reported only when the target format is MicroDVD or MPL2.
    const bool toBracketTimes =
        options.format == SubtitleFormat::MicroDvd || options.format == SubtitleFormat::Mpl2;
    if (toBracketTimes && tally.tmPlayerUnconverted > 0)
        std::fprintf(stderr, "trelomat-cli: %s left unconverted\n",
                     counted(tally.tmPlayerUnconverted, "TMPlayer file").c_str());
}

void printSummary(const Tally& tally, bool dryRun) {
    std::string summary =
        counted(tally.files, "file") + (dryRun ? " to change, " : " rewritten, ") +
        counted(tally.changedLines, "line") + (dryRun ? " to change, " : " changed, ") +
        counted(tally.skipped, "file") + " skipped";
    // The failed count appears only when it is nonzero.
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
    // Checked once here; this value decides both the progress line and whether the summary is
    // printed.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (request->dryRun)
        dryRun(jobs, request->options, tally);
    else
        convert(jobs, request->options, terminal, tally);
    printTimingNotes(jobs, request->options, tally);
    if (terminal)
        printSummary(tally, request->dryRun);
    return tally.failed > 0 ? 1 : 0;
}
