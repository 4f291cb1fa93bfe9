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
    // A retime after the conversion makes it declare the rate it was stretched for.
    if (header && settings.target && prefix.front() == formatInfo(settings.source).opening &&
        timingsConvert(settings.source, *settings.target) && hasFrameRateHeader(*settings.target)) {
        const bool retimed = settings.change && settings.change->retime;
        appendFrameRateHeader(*settings.target,
                              retimed ? settings.change->retime->to : settings.fps, out);
        return;
    }
    if (settings.target)
        appendConvertedTime(prefix, settings.source, *settings.target, settings.fps, out);
    else
        out.append(prefix);
    if (settings.change) [[unlikely]] {
        if (header && settings.change->retime) {
            out += retimedHeaderText(text, settings.change->retime->to);
            return;
        }
        if (!header) {
            const std::string converted = out;
            out.clear();
            appendChangedPrefix(converted, *settings.change, out);
        }
    }
    // The punctuation fix would turn "23.976" into "23. 976" and break the header for players.
    if (header) {
        out.append(text);
        return;
    }
    PoprawTekstLinii(text, settings.corrections, out);
}

LineSettings lineSettingsFor(const RunJob& job, const RunOptions& options,
                             const DetectedFile& content) {
    Fps fps = job.fpsFilmu;
    if (fps == 0)
        fps = content.headerFps.value_or(options.fps.value_or(0));
    if (options.format && fps == 0)
        throw std::invalid_argument("No default frame rate chosen");
    LineSettings settings{
        .corrections = options.corrections,
        .target = options.format,
        .source = content.format.value_or(SubtitleFormat::MicroDvd),
        .fps = fps,
    };
    if (options.shift || options.retime) {
        // Once retimed, the header states the new rate, and so the file's frames count it.
        const Fps frameRate =
            job.fpsFilmu == 0 && content.headerFps && options.retime ? options.retime->to : fps;
        const SubtitleFormat written = options.format.value_or(settings.source);
        if (options.shift && frameRate == 0 && formatInfo(written).unit == TimeUnit::Frames)
            throw std::invalid_argument("No default frame rate chosen");
        settings.change = TimeChange{options.shift, options.retime, frameRate};
    }
    return settings;
}

TimingReport timingReportFor(const RunJob& job, const RunOptions& options,
                             const DetectedFile& content) {
    TimingReport report{.format = content.format.value_or(SubtitleFormat::MicroDvd)};
    report.converted = options.format && timingsConvert(report.format, *options.format);
    report.defaultRate = report.converted && job.fpsFilmu == 0 && !content.headerFps;
    return report;
}

bool lacksDefaultRate(const RunJob& job, const RunOptions& options, FileSystem& fs) {
    if (options.fps || job.fpsFilmu != 0 || (!options.format && !options.shift))
        return false;
    const DetectedFile content = detectFile(job.sciezka, fs);
    if (content.headerFps)
        return false;
    // A shift alone needs a rate only for times in frames.
    return options.format ||
           (content.format && formatInfo(*content.format).unit == TimeUnit::Frames);
}

} // namespace trelomat
