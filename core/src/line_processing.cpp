#include "core/line_processing.h"

#include "core/frame_rate_header.h"
#include "core/split.h"

namespace trelomat {

void processLine(std::string_view line, const LineSettings& settings, std::string& out) {
    out.clear();
    const auto [prefix, text] = PodzielLinie(line);
    if (settings.cel)
        appendConvertedTime(prefix, settings.zrodlo, *settings.cel, settings.fps, out);
    else
        out.append(prefix);
    // The punctuation fix would turn "23.976" into "23. 976" and break the header for players.
    if (frameRateHeader(prefix, text)) {
        out.append(text);
        return;
    }
    PoprawTekstLinii(text, settings.opcje, out);
}

LineSettings lineSettingsFor(const RunJob& job, const RunOptions& options) {
    return {
        .opcje = options.korekty,
        .cel = options.format,
        .zrodlo = job.znacznik,
        .fps = job.fpsFilmu != 0 ? job.fpsFilmu : options.fps.value_or(0),
    };
}

} // namespace trelomat
