// One subtitle line through the run's line processing: split, timing conversion, corrections.
// The fast corrections must agree with the rule-by-rule reference, and the result may hold no
// byte the line did not, except the blanks and "/" the corrections add and the digits and
// brackets of a converted timing prefix; a converted frame-rate header declares the rate used.

#include "core/corrections_reference.h"
#include "core/frame_rate_header.h"
#include "core/line_processing.h"
#include "core/split.h"
#include "core/timing.h"
#include "fuzz_scratch.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using namespace trelomat;

namespace {

SubtitleFormat formatFrom(unsigned n) {
    return n == 0   ? SubtitleFormat::MicroDvd
           : n == 1 ? SubtitleFormat::Mpl2
                    : SubtitleFormat::TmPlayer;
}

// A rate the run can meet: a default one, a movie's (a million over its microseconds per frame)
// or a MicroDVD header's (any digits, 0 included).
Fps rateFrom(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return DomyslneFps[input.ConsumeIntegralInRange<size_t>(0, DomyslneFps.size() - 1)].value;
    case 1:
        // The lower bound of 1 keeps the divisor above zero: 40000 microseconds per frame gives 25
        // fps, and 1 gives a million.
        return 1000000.0L /
               static_cast<long double>(input.ConsumeIntegralInRange<std::int32_t>(1, INT32_MAX));
    default: {
        // Any unsigned 64-bit number prints as 1 to 20 digits; when frameRateHeader gives no rate
        // for them, value_or makes the rate 0.
        const auto digits = std::to_string(input.ConsumeIntegral<std::uint64_t>());
        return frameRateHeader("{1}{1}", digits).value_or(0);
    }
    }
}

bool onlyBytesOf(std::string_view result, std::string_view source, std::string_view added) {
    // Flags one entry per byte value; indexing through unsigned char keeps bytes above 127 from
    // becoming negative indexes.
    bool present[256] = {};
    for (const char c : source)
        present[static_cast<unsigned char>(c)] = true;
    for (const char c : added)
        present[static_cast<unsigned char>(c)] = true;
    for (const char c : result)
        if (!present[static_cast<unsigned char>(c)])
            return false;
    // Only membership is checked, not counts, so a correction may repeat a byte the text already
    // holds.
    return true;
}

// "{12}{117}" for MicroDVD, "[5][47]" for MPL2; an empty end group stays empty: "[5][]".
bool isBracketPrefix(std::string_view prefix, char opening) {
    // In ASCII each closing bracket sits two codes above its opening one: '[' gives ']' and '{'
    // gives '}'.
    const char closing = static_cast<char>(opening + 2);
    size_t pos = 0;
    for (int group = 0; group < 2; ++group) {
        if (pos >= prefix.size() || prefix[pos++] != opening)
            return false;
        const size_t digits = pos;
        while (pos < prefix.size() && prefix[pos] >= '0' && prefix[pos] <= '9')
            ++pos;
        // The first group needs at least one digit, the second may have none: "[5][]" passes,
        // while "[][5]" fails at the first group.
        if ((group == 0 && pos == digits) || pos >= prefix.size() || prefix[pos++] != closing)
            return false;
    }
    // Any byte after the second closing bracket rejects the prefix.
    return pos == prefix.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    LineSettings settings;
    settings.corrections.kolory = input.ConsumeBool();
    settings.corrections.kroj = input.ConsumeBool();
    settings.corrections.slesz = input.ConsumeBool();
    settings.corrections.zamiana = input.ConsumeBool();
    settings.corrections.interpunkcja = input.ConsumeBool();
    settings.source = formatFrom(input.ConsumeIntegralInRange(0, 2));
    if (const unsigned target = input.ConsumeIntegralInRange(0, 3); target < 3)
        settings.target = formatFrom(target);
    settings.fps = rateFrom(input);
    // The run hands on non-empty lines without their line end.
    const std::string rest = input.ConsumeRemainingBytesAsString();
    // With no '\n', find returns npos and substr keeps the whole rest.
    const std::string_view line = std::string_view(rest).substr(0, rest.find('\n'));
    if (line.empty())
        return 0;

    const auto [prefix, text] = PodzielLinie(line);
    // Both parts must be views into the line itself, back to back, with nothing dropped or copied.
    fuzz::check(prefix.data() == line.data() && prefix.size() + text.size() == line.size() &&
                    text.data() == line.data() + prefix.size(),
                "the prefix and the text make up the line");

    std::string corrected;
    PoprawTekstLinii(text, settings.corrections, corrected);
    fuzz::check(corrected == referenceCorrections(std::string(text), settings.corrections),
                "the corrections agree with the reference");
    // The allowed extra bytes are the blank and "/"; any other byte must already occur in the
    // text.
    fuzz::check(onlyBytesOf(corrected, text, " /"), "the corrections add only blanks and \"/\"");

    const bool convertible =
        (settings.source == SubtitleFormat::MicroDvd && settings.target == SubtitleFormat::Mpl2) ||
        (settings.source == SubtitleFormat::Mpl2 && settings.target == SubtitleFormat::MicroDvd);
    std::string converted = std::string(prefix);
    if (settings.target) {
        converted = KonwertujCzas(prefix, settings.source, *settings.target, settings.fps);
        // For every pair except MicroDVD to MPL2 and back, the prefix must come back unchanged.
        fuzz::check(converted == prefix || convertible, "only MPL2 and MicroDVD convert");
        if (converted != prefix)
            fuzz::check(
                isBracketPrefix(converted, settings.target == SubtitleFormat::Mpl2 ? '[' : '{'),
                "a converted prefix is two bracket groups of digits, the second maybe empty");
    }

    std::string result;
    processLine(line, settings, result);
    const bool header = frameRateHeader(prefix, text).has_value();
    // A header only counts when the prefix opens with the source format's bracket, so a "[..]"
    // header read as MicroDVD is checked as an ordinary line.
    if (header && convertible && prefix.front() == formatInfo(settings.source).opening) {
        const auto [newPrefix, newText] = PodzielLinie(result);
        fuzz::check(newPrefix == (settings.target == SubtitleFormat::Mpl2 ? "[0][0]" : "{1}{1}"),
                    "a converted header takes the target's header prefix");
        const auto declared = frameRateHeader(newPrefix, newText);
        // Rates above 1e15 skip the tolerance test; otherwise the two rates may differ by at most
        // 0.0005 either way.
        fuzz::check(declared && (settings.fps > 1e15L || (*declared - settings.fps <= 0.0005L &&
                                                          settings.fps - *declared <= 0.0005L)),
                    "a converted header declares the rate the times were converted at");
        // The header line's text is rewritten to declare the rate, so the equality below cannot
        // hold for it.
        return 0;
    }
    // A header line that is not converted keeps its text as it was, without the corrections.
    const std::string_view kept = header ? text : std::string_view(corrected);
    fuzz::check(result == converted + std::string(kept),
                "the line is its converted prefix and its corrected text");
    return 0;
}
