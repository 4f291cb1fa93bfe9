#include "core/split.h"
#include "core/timing.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

using namespace trelomat;

namespace {

constexpr auto mDvd = SubtitleFormat::MicroDvd;
constexpr auto mpl2 = SubtitleFormat::Mpl2;
constexpr auto tmp = SubtitleFormat::TmPlayer;

} // namespace

TEST(PodzielLinie, CutsPrefixFromText) {
    struct Case {
        std::string line, prefix, text;
    };
    const std::vector<Case> cases = {
        {"{100}{200}{y:i}Tekst", "{100}{200}", "{y:i}Tekst"},
        {"[15][38]Tekst", "[15][38]", "Tekst"},
        {"00:01:02:Tekst", "00:01:02:", "Tekst"},
        {"0:01:02:Tekst", "0:01:02:", "Tekst"},
        {"00:01:02 Tekst", "00:01:02 ", "Tekst"},
        {"{1}{2}", "{1}{2}", ""},
        {"[123]Tekst [muzyka]", "[123]Tekst [muzyka]", ""},
        {"[123]Tekst [muzyka] dalej", "[123]Tekst [muzyka]", " dalej"},
        {"{a}{b}}c", "{a}{b}", "}c"},
        {"x:ab", "x:ab", ""},
        // Outside the limits: the whole line is its prefix, so nothing is lost or changed.
        {"{1}Tekst", "{1}Tekst", ""},
        {"[1][2", "[1][2", ""},
        {"    ", "    ", ""},
        {"Bez dwukropka", "Bez dwukropka", ""},
    };
    for (const auto& c : cases) {
        const auto [prefix, text] = PodzielLinie(c.line);
        EXPECT_EQ(prefix, c.prefix) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
    }
}

// Each rate of the choice, in its order, times what it stands for: an hour of MPL2 timing
// becomes that many MicroDVD frames.
TEST(DomyslneFps, IsTheTableOfTheFpsChoice) {
    const std::vector<std::pair<std::string_view, std::string>> hourAt = {
        {"12.000", "{43200}{0}"},  {"14.998", "{53993}{0}"}, {"23.976", "{86314}{0}"},
        {"24.000", "{86400}{0}"},  {"25.000", "{90000}{0}"}, {"29.970", "{107892}{0}"},
        {"30.000", "{108000}{0}"},
    };
    ASSERT_EQ(DomyslneFps.size(), hourAt.size());
    for (size_t i = 0; i < hourAt.size(); ++i) {
        const StandardRate& rate = DomyslneFps[i];
        EXPECT_EQ(rate.listText, hourAt[i].first);
        EXPECT_EQ(KonwertujCzas("[36000][0]", mpl2, mDvd, rate.value), hourAt[i].second)
            << rate.listText;
    }
    // Each text is the rate it stands for, in the window's three decimals and in short.
    for (const StandardRate& rate : DomyslneFps) {
        EXPECT_EQ(std::stold(std::string(rate.listText)), rate.value) << rate.listText;
        EXPECT_EQ(std::stold(std::string(rate.shortText)), rate.value) << rate.shortText;
        EXPECT_EQ(rate.listText.size(), rate.listText.find('.') + 4) << rate.listText;
        EXPECT_TRUE(rate.shortText.find('.') == std::string_view::npos ||
                    rate.shortText.back() != '0')
            << rate.shortText;
    }
    // The rate before the user chooses one is one of the choice: 23.976.
    EXPECT_EQ(kInitialFps, DomyslneFps[2].value);
}

TEST(KonwertujCzas, ConvertsBetweenBracketFormats) {
    struct Case {
        std::string prefix;
        SubtitleFormat source;
        SubtitleFormat target;
        Fps fps;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"[15][38]", mpl2, mDvd, 23.976L, "{36}{91}"},
        {"{36}{91}", mDvd, mpl2, 23.976L, "[15][38]"},
        {"[1][3]", mpl2, mDvd, 25, "{2}{8}"},
        {"[5][47]", mpl2, mDvd, 25, "{12}{117}"},
        {"[81][0]", mpl2, mDvd, 25, "{203}{0}"},
        {"{100}{250}", mDvd, mpl2, 25, "[40][100]"},
        {"[][5]", mpl2, mDvd, 25, "{0}{12}"},
        // An empty end group shows the subtitle until the next one: it stays empty.
        {"{60}{}", mDvd, mpl2, 25, "[24][]"},
        {"[160][]", mpl2, mDvd, 25, "{400}{}"},
        {"[][]", mpl2, mDvd, 25, "{0}{}"},
        {"[0015][0038]", mpl2, mDvd, 23.976L, "{36}{91}"},
        {"{1}{2}", mDvd, mpl2, 25, "[0][1]"},
        // Extended precision with ties to even: exact halves go to the even neighbour.
        {"[5][15]", mpl2, mDvd, 1, "{0}{2}"},
        {"[25][35]", mpl2, mDvd, 1, "{2}{4}"},
        {"[10][30]", mpl2, mDvd, 2.5L, "{2}{8}"},
        {"[2147483647][0]", mpl2, mDvd, 10, "{2147483647}{0}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KonwertujCzas(c.prefix, c.source, c.target, c.fps), c.expected)
            << c.prefix << " at " << static_cast<double>(c.fps);
}

TEST(KonwertujCzas, LeavesEveryOtherPrefixByteForByte) {
    struct Case {
        std::string prefix;
        SubtitleFormat source;
        SubtitleFormat target;
    };
    const std::vector<Case> cases = {
        {"[0015][0038]", mpl2, mpl2},        // target equals the source
        {"{0015}{0038}", mDvd, mDvd},        // target equals the source
        {"00:01:02:", tmp, mDvd},            // TMPlayer is never converted
        {"00:01:02:", tmp, mpl2},            //
        {"{1}{2}", mpl2, mDvd},              // a MicroDVD line in an MPL2 file
        {"[1][2]", mDvd, mpl2},              // and the other way round
        {"[1a][2]", mpl2, mDvd},             // a non-digit inside a group
        {"[1] [2]", mpl2, mDvd},             // groups not adjacent
        {"[123]Tekst [muzyka]", mpl2, mDvd}, // the second group lies further on
        {"[2147483648][1]", mpl2, mDvd},     // a value beyond 32 bits
        {"[1][99999999999]", mpl2, mDvd},    //
        {"[2147483647][1]", mpl2, mDvd},     // a result beyond 32 bits at 25 fps
        {"[1][2", mpl2, mDvd},               // no closing bracket
        {"[1]", mpl2, mDvd},                 // no second group
        {"", mpl2, mDvd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KonwertujCzas(c.prefix, c.source, c.target, 25), c.prefix) << c.prefix;
    // A rate of 0 cannot convert frames (division by zero); the prefix stays.
    EXPECT_EQ(KonwertujCzas("{10}{20}", mDvd, mpl2, 0), "{10}{20}");
}

// The conversion rounds without the floating-point library; it must still give what the
// literal extended-precision formula with nearbyint gives, ties to even included.
TEST(KonwertujCzas, MatchesTheLiteralFormulaEverywhere) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> anyTime(0, INT32_MAX);
    std::uniform_int_distribution<std::int32_t> smallTime(0, 100000);
    const auto literal = [](long double value) -> std::string {
        if (!(value >= 0.0L) || value > static_cast<long double>(INT32_MAX))
            return {};
        return std::to_string(static_cast<std::int64_t>(std::nearbyint(value)));
    };
    for (const Fps fps : {12.0L, 14.998L, 23.976L, 24.0L, 25.0L, 29.97L, 30.0L, 2.5L, 1.0L}) {
        for (int i = 0; i < 20000; ++i) {
            const std::int32_t a = i % 2 ? anyTime(random) : smallTime(random);
            const std::int32_t b = smallTime(random);
            const std::string numbers = std::to_string(a) + "][" + std::to_string(b);
            const auto start = literal(static_cast<long double>(a) / 10.0L * fps);
            const auto stop = literal(static_cast<long double>(b) / 10.0L * fps);
            const std::string frames = start.empty() || stop.empty()
                                           ? "[" + numbers + "]"
                                           : "{" + start + "}{" + stop + "}";
            ASSERT_EQ(KonwertujCzas("[" + numbers + "]", mpl2, mDvd, fps), frames);
            const auto startBack = literal(static_cast<long double>(a) / fps * 10.0L);
            const auto stopBack = literal(static_cast<long double>(b) / fps * 10.0L);
            const std::string tenths = "[" + startBack + "][" + stopBack + "]";
            ASSERT_EQ(KonwertujCzas("{" + std::to_string(a) + "}{" + std::to_string(b) + "}", mDvd,
                                    mpl2, fps),
                      startBack.empty() || stopBack.empty()
                          ? "{" + std::to_string(a) + "}{" + std::to_string(b) + "}"
                          : tenths);
        }
    }
}
