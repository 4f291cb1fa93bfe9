#include "core/corrections.h"
#include "core/corrections_reference.h"

#include <gtest/gtest.h>
#include <random>

using namespace trelomat;

namespace {

// Dense: every byte some rule acts on, the ends of the digits' and letters' ranges, the closing
// brackets and quotes with the bytes their UTF-8 forms start with, and a NUL among them.
// Sparse: mostly words and numbers, so that many lines need only one stage or none.
const std::string kDense =
    std::string(" |/{}yYcCiI:.,?!a09zAZ\"')]\xBB\x94\x92\xC2\xE2\x80\x9D\x99") + '\0';
const std::string kSparse = "abcdefghijklmnopqrstuvwxyzABC0123456789 ., ?!|/\"')";

// The benchmark build runs far more random lines than the everyday test build.
#ifdef TRELOMAT_MANY_RANDOM_LINES
constexpr int kLinesPerOptionSet = 250000;
#else
constexpr int kLinesPerOptionSet = 12000;
#endif

std::string randomLine(std::mt19937& rng, const std::string& alphabet) {
    static const std::vector<std::string> tags = {
        "{y:i}", "{Y:i}", "{y:b}", "{c:$00ff00}", "\xC2\xBB", "\xE2\x80\x9D", "\xE2\x80\x99"};
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() + tags.size() - 1);
    std::string line;
    for (int n = length(rng); n > 0; --n) {
        const size_t k = pick(rng);
        line += k < alphabet.size() ? std::string(1, alphabet[k]) : tags[k - alphabet.size()];
    }
    return line;
}

} // namespace

TEST(PoprawTekstLinii, AgreesWithTheRuleByRuleDefinition) {
    std::mt19937 rng(20261212);
    for (int set = 0; set < 32; ++set) {
        const OpcjeKorekty options{.kolory = (set & 1) != 0,
                                   .kroj = (set & 2) != 0,
                                   .slesz = (set & 4) != 0,
                                   .zamiana = (set & 8) != 0,
                                   .interpunkcja = (set & 16) != 0};
        int failures = 0;
        for (int n = 0; n < kLinesPerOptionSet && failures < 5; ++n) {
            const std::string line = randomLine(rng, n % 2 ? kSparse : kDense);
            std::string fast = "[1][2]";
            PoprawTekstLinii(line, options, fast);
            const std::string expected = "[1][2]" + referenceCorrections(line, options);
            if (fast != expected) {
                ++failures;
                ADD_FAILURE() << "option set " << set << ", line '" << line << "': got '" << fast
                              << "', defined '" << expected << "'";
            }
        }
    }
}
