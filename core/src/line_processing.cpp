#include "core/line_processing.h"

#include "core/frame_rate_header.h"
#include "core/split.h"
#include "core/timing.h"

#include <stdexcept>

namespace trelomat {

void processLine(std::string_view line, const LineSettings& settings, std::string& out) {
    out.clear();
    const auto [prefix, text] = PodzielLinie(line);
    const bool header = frameRateHeader(prefix, text).has_value();
    // A file whose times are converted declares the rate they were converted at, never the
    // one it declared before.
    if (header && settings.cel && prefix.front() == formatInfo(settings.zrodlo).opening &&
        timingsConvert(settings.zrodlo, *settings.cel) && hasFrameRateHeader(*settings.cel)) {
        appendFrameRateHeader(*settings.cel, settings.fps, out);
        return;
    }
    if (settings.cel)
        appendConvertedTime(prefix, settings.zrodlo, *settings.cel, settings.fps, out);
    else
        out.append(prefix);
    // The punctuation fix would turn "23.976" into "23. 976" and break the header for players.
    if (header) {
        out.append(text);
        return;
    }
    PoprawTekstLinii(text, settings.opcje, out);
}

LineSettings lineSettingsFor(const RunJob& job, const RunOptions& options,
                             const DetectedFile& content) {
    Fps fps = job.fpsFilmu;
    if (fps == 0)
        fps = content.headerFps.value_or(options.fps.value_or(0));
    if (options.format && fps == 0)
        throw std::invalid_argument("No default frame rate chosen");
    return {
        .opcje = options.korekty,
        .cel = options.format,
        .zrodlo = content.format.value_or(SubtitleFormat::MicroDvd),
        .fps = fps,
    };
}

TimingReport timingReportFor(const RunJob& job, const RunOptions& options,
                             const DetectedFile& content) {
    TimingReport report{.format = content.format.value_or(SubtitleFormat::MicroDvd)};
    report.converted = options.format && timingsConvert(report.format, *options.format);
    report.defaultRate = report.converted && job.fpsFilmu == 0 && !content.headerFps;
    return report;
}

bool lacksDefaultRate(const RunJob& job, const RunOptions& options, FileSystem& fs) {
    return options.format && !options.fps && job.fpsFilmu == 0 &&
           !detectFile(job.sciezka, fs).headerFps;
}

} // namespace trelomat
