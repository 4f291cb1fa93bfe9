#pragma once

#include "core/corrections.h"
#include "core/errors.h"
#include "core/file_system.h"
#include "core/frame_rates.h"
#include "core/retiming.h"
#include "core/subtitle_format.h"
#include "core/text_encoding.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trelomat {

// One ticked entry of the list, as the run needs it. Its format and a frame-rate header are
// read from the file's content when the run has locked it.
struct RunJob {
    std::string sciezka; // the subtitle file's full path, as bytes
    Fps fpsFilmu = 0;    // the movie's rate; 0 when no movie gives one
};

// The controls of the window that steer a run.
struct RunOptions {
    OpcjeKorekty corrections;
    // Convert timing prefixes to this format; nothing leaves them as they are.
    std::optional<SubtitleFormat> format = std::nullopt;
    // The rate of files whose movie is unknown; nothing when none is chosen.
    std::optional<Fps> fps = kInitialFps;
    bool backup = false; // keep the old file as FILE.bak
    // Move every time by this many seconds, after any conversion and retime; a time in frames
    // moves by the file's rate.
    std::optional<TimeShift> shift = std::nullopt;
    // Stretch the times, after any conversion, for a release at another rate.
    std::optional<Retime> retime = std::nullopt;
    // The encoding of the files written; SubRip files are UTF-8 whatever it says, with a mark
    // only for Utf8WithMark.
    WrittenEncoding encoding = WrittenEncoding::AsRead;
};

// What a run did with the times of one file it rewrote.
struct TimingReport {
    SubtitleFormat format = SubtitleFormat::MicroDvd; // the format the run found the file in
    bool converted = false;   // its times were converted to the run's target format
    bool defaultRate = false; // converted at the default rate: no movie or header gave one
};

// What a caller hears while a run goes on.
struct RunObserver {
    // The job at index `job` failed and its file is as it was; true goes on with the next
    // job, false ends the run.
    std::function<bool(size_t job, const IoError& error)> failed;
    // Called after each job with the number of jobs handled so far.
    std::function<void(size_t done, size_t total)> progress;
    // Called for each job whose file now durably holds its new content, with the number of its
    // lines that changed or were dropped.
    std::function<void(size_t job, size_t changedLines)> rewritten = {};
    // Called for each job whose file, as the run found it, is no subtitle file; it is left as
    // it is and the run goes on.
    std::function<void(size_t job)> notSubtitle = {};
    // Called for each job just before `rewritten`, with what the run did with its times.
    std::function<void(size_t job, const TimingReport& timing)> timings = {};
};

// Rewrites each job's file in order: every non-empty line goes through processLine and is
// written with CR LF, empty lines are dropped; a file whose lines end with CR alone is read line
// by line all the same. A file named by several jobs (through several paths or links) is
// rewritten once, by its first job. At every instant the file holds its complete old or its
// complete new content: the new content goes to a temporary file beside it, which replaces the
// file once it is durable. With `backup` the old file, byte for byte, ends up in FILE.bak beside
// the name as given; FILE.$$$ is its name while the file is being rewritten, and stays when the
// backup cannot take its name. Each file's folders are resolved once and every step is taken
// in them; a link named as FILE stays a link. New files take the old one's permission bits,
// owner, group and ACL as far as the process may give them, never more, and are never created
// through a link. A file the user may not write fails with "File access denied" untouched. A
// file that another run is rewriting is waited for up to two seconds, then fails untouched with
// IoError::fileInUse(). Any failure of one file (a line longer than kLongestLine, memory
// running out) is that file's: nothing of it is left and the observer hears of it. Files
// finished before a failure stay finished. Every file system written in is synced before a
// file is reported rewritten.
//
// With `encoding` asking for UTF-8, with SubRip as the target, and for UTF-16 files, a file is
// read whole and decoded first (text_encoding.h); one that cannot be decoded fails untouched.
// A run to SubRip leaves each file as it is and writes FILE.srt beside the name as given (the
// last extension replaced) in the same safe way: an existing FILE.srt becomes FILE.srt.bak with
// `backup`, and without it the file fails with "FILE.srt exists."; so does the second of two
// jobs that would write the same FILE.srt. A line whose times SubRip cannot take fails the file
// with "Line N: ...".
void convertFiles(const std::vector<RunJob>& jobs, const RunOptions& options,
                  const RunObserver& observer, FileSystem& fs = FileSystem::real());

// For each job, whether an earlier job names the same file: the same path, or a path that
// reaches the same file (device and inode) now.
std::vector<bool> repeatedFiles(const std::vector<RunJob>& jobs,
                                FileSystem& fs = FileSystem::real());

// The window's run: the first failure ends it and is thrown as IoError once the files finished
// before it are in place.
void runConversion(const std::vector<RunJob>& jobs, const RunOptions& options,
                   FileSystem& fs = FileSystem::real());

} // namespace trelomat
