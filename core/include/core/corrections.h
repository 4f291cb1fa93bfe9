#pragma once

#include <string>
#include <string_view>

namespace trelomat {

// The five correction switches of a run, with the window's design defaults.
struct OpcjeKorekty {
    bool kolory = true;       // remove colour tags {c:...}
    bool kroj = true;         // remove style tags {y:...}
    bool slesz = false;       // drop "/" italic markers
    bool zamiana = true;      // replace {y:i} at a screen-line start with "/"
    bool interpunkcja = true; // fix punctuation and spacing
};

// Corrects a line text and appends it to `out`, which holds the timing prefix.
// "{y:i}Ala|ma kota" appends "/Ala|ma kota"; "Co ?Nie" appends "Co? Nie".
// Time is linear in the length of the text.
void PoprawTekstLinii(std::string_view lineText, const OpcjeKorekty& options, std::string& out);

} // namespace trelomat
