#pragma once

#include "core/conversion_run.h"
#include "core/corrections.h"
#include "core/detection.h"
#include "core/retiming.h"
#include "core/timing.h"

#include <optional>
#include <string>
#include <string_view>

namespace trelomat {

// What steers the rewriting of one file's lines.
struct LineSettings {
    OpcjeKorekty corrections;
    // Convert timing prefixes to this format; nothing leaves them as they are.
    std::optional<SubtitleFormat> target = std::nullopt;
    SubtitleFormat source = SubtitleFormat::MicroDvd; // the file's format
    Fps fps = 0;                                      // the rate the conversion uses
    // Move or stretch the times after the conversion; nothing leaves them.
    std::optional<TimeChange> change = std::nullopt;
};

// Turns one non-empty line into the line the run writes: split, optional prefix conversion,
// corrections of the text, then the shift or retime of its times. A frame-rate header line keeps
// its place and its text byte for byte, except that it becomes the target's header line of the
// rate the times are converted at when they are converted ("{1}{1}25.000", "[0][0]23.976"), and
// states the new rate after a retime.
// The result replaces the content of `out`.
void processLine(std::string_view line, const LineSettings& settings, std::string& out);

// The settings of a job's lines in a run: the run's target, the format of the file's content,
// and the rate of the movie, else of the content's frame-rate header, else the default. Throws
// std::invalid_argument "No default frame rate chosen" when a conversion needs the default
// rate and none is chosen: converting at 0 fps would put every subtitle at time 0.
LineSettings lineSettingsFor(const RunJob& job, const RunOptions& options,
                             const DetectedFile& content);

// What the run does with the times of the job's file: whether it converts them and whether at
// the default rate.
TimingReport timingReportFor(const RunJob& job, const RunOptions& options,
                             const DetectedFile& content);

// Whether converting or shifting the job's file needs the default rate while none is chosen;
// reads the file's header when no movie gives the rate.
bool lacksDefaultRate(const RunJob& job, const RunOptions& options, FileSystem& fs);

} // namespace trelomat
