#include "filelist/texts.h"

#include <algorithm>
#include <cstdio>

namespace trelomat {

namespace {

void appendTwoDigits(std::string& out, std::int32_t value) {
    if (value >= 0 && value < 10)
        out.push_back('0');
    out += std::to_string(value);
}

} // namespace

std::string fpsText(Fps fps, std::string_view separator) {
    // The exact decimal expansion, then one rounding, half away from zero, at the fifth
    // significant digit or the third decimal, whichever comes first.
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.70Lf", fps < 0 ? -fps : fps);
    std::string digits = exact;
    const size_t point = digits.find('.');
    digits.erase(point, 1);
    const size_t firstSignificant = std::min(digits.find_first_not_of('0'), digits.size());
    const size_t keep = std::min(firstSignificant + 5, point + 3);
    bool roundUp = keep < digits.size() && digits[keep] >= '5';
    digits.resize(std::max(keep, point + 3), '0');
    std::fill(digits.begin() + static_cast<std::ptrdiff_t>(keep), digits.end(), '0');
    for (size_t i = keep; roundUp && i-- > 0;) {
        roundUp = digits[i] == '9';
        digits[i] = roundUp ? '0' : static_cast<char>(digits[i] + 1);
    }
    if (roundUp)
        digits.insert(digits.begin(), '1');
    const size_t integerDigits = digits.size() - 3;
    std::string text = fps < 0 ? "-" : "";
    const size_t leadingZeros =
        std::min(digits.find_first_not_of('0'), integerDigits > 0 ? integerDigits - 1 : 0);
    text.append(digits, leadingZeros, integerDigits - leadingZeros);
    text.append(separator);
    text.append(digits, integerDigits, 3);
    return text;
}

std::string durationText(std::int32_t seconds) {
    std::string text;
    appendTwoDigits(text, seconds / 3600);
    text.push_back(':');
    appendTwoDigits(text, seconds % 3600 / 60);
    text.push_back(':');
    appendTwoDigits(text, seconds % 60);
    return text;
}

std::string entryHint(const plik& entry, std::string_view separator) {
    // Each line only when its value is known: a movie may tell its rate without a picture size,
    // and a rate may come from the file's own header without any movie.
    std::string hint = entry.katalog;
    if (entry.film.width > 0 && entry.film.height > 0)
        hint += "\r\nRozdzielczosc: " + std::to_string(entry.film.width) + "x" +
                std::to_string(entry.film.height);
    if (entry.fpsFilmu > 0)
        hint += "\r\nfps: " + fpsText(entry.fpsFilmu, separator);
    if (entry.film.seconds > 0)
        hint += "\r\nCzas trwania : " + durationText(entry.film.seconds);
    return hint;
}

std::string tickedText(std::size_t ticked, std::size_t total) {
    return "  Zaznaczono : " + std::to_string(ticked) + "/" + std::to_string(total);
}

bool unknownRate(const plik& entry, bool conversion) {
    return conversion && entry.fpsFilmu == 0;
}

std::string unknownRatesText(std::size_t flagged, std::size_t total) {
    if (flagged == 0)
        return {};
    return "  Nieznane fps: " + std::to_string(flagged) + "/" + std::to_string(total);
}

} // namespace trelomat
