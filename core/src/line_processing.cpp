#include "core/line_processing.h"

#include "core/frame_rate_header.h"
#include "core/split.h"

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

LineSettings lineSettingsFor(const RunJob& zadanie, const RunOptions& opcje) {
    return {
        .opcje = opcje.korekty,
        .cel = opcje.format,
        .zrodlo = zadanie.znacznik,
        .fps = zadanie.fpsFilmu != 0 ? zadanie.fpsFilmu : opcje.fps.value_or(0),
    };
}

} // namespace trelomat
