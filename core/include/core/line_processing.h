#pragma once

#include "core/corrections.h"
#include "core/timing.h"

#include <string>
#include <string_view>

namespace trelomat {

// What steers the rewriting of one file's lines.
struct UstawieniaLinii {
    OpcjeKorekty opcje;
    bool format = false; // convert timing prefixes
    int cel = kCelMDVD;  // target format index
    char zrodlo = 0;     // second character of the file's detection result
    Fps fps = 0;         // the rate the conversion uses
};

// Turns one non-empty line into the line the run writes: split, optional prefix conversion,
// corrections of the text. A frame-rate header line keeps its text byte for byte.
// The result replaces the content of `wyjscie`.
void przetworzLinie(std::string_view linia, const UstawieniaLinii& ustawienia,
                    std::string& wyjscie);

} // namespace trelomat
