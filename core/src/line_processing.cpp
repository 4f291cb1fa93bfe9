#include "core/line_processing.h"

#include "core/frame_rate_header.h"
#include "core/split.h"

#include <stdexcept>

namespace trelomat {

void processLine(std::string_view linia, const LineSettings& ustawienia, std::string& wyjscie) {
    wyjscie.clear();
    const auto [prefiks, tekst] = PodzielLinie(linia);
    if (ustawienia.cel)
        konwertujCzasDo(prefiks, ustawienia.zrodlo, *ustawienia.cel, ustawienia.fps, wyjscie);
    else
        wyjscie.append(prefiks);
    // The punctuation fix would turn "23.976" into "23. 976" and break the header for players.
    if (frameRateHeader(prefiks, tekst)) {
        wyjscie.append(tekst);
        return;
    }
    PoprawTekstLinii(tekst, ustawienia.opcje, wyjscie);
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

bool lacksDefaultRate(const RunJob& job, const RunOptions& options, FileSystem& fs) {
    return options.format && !options.fps && job.fpsFilmu == 0 &&
           !detectFile(job.sciezka, fs).headerFps;
}

} // namespace trelomat
