// Times `trelomat-cli convert --to mdvd` of 400 MPL2 files of 1,500 lines (about 30 MB)
// against `cp -r` of the same corpus followed by `sync`, the cost of writing the same bytes
// durably, on two corpora: ordinary subtitle lines, and hostile lines where every line needs
// every correction. Prints, per corpus, the ratio of the medians of five rounds (goal: at most
// 2x) and the run with every correction on against the same run with every correction off
// (goal: at most 1.3x).

#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFiles = 400;
constexpr int kLines = 1500;
constexpr int kRounds = 5;

const std::vector<std::string> kOrdinary = {
    "Nie wiem, co o tym myslec.|Moze jutro?", "Ala ma kota, a kot ma Ale.",
    "Chodz tu! Szybko, zanim nas zobacza!",   "{y:i}Gdzie byles przez caly ten czas?",
    "Co sie stalo ?|Nic takiego...",          "To byl naprawde bardzo dlugi dzien.|Idz spac.",
};

// Blanks at both ends, doubled blanks, " ,a", "....", "{y:i}", "{c:$0000ff}", "{y:b}", "| |".
const std::vector<std::string> kHostile = {
    "  {y:i}Nie  wiem ,co....o tym| |{c:$0000ff}myslec  ",
    " |{y:b}Ala  ma kota ,a kot....ma|  |Ale {y:i}. ",
    "  Chodz  tu !{c:$00ff00}Szybko ,szybko.... | |{y:b}Juz  ",
};

void writeCorpus(const std::string& directory, const std::vector<std::string>& texts) {
    for (int f = 0; f < kFiles; ++f) {
        std::ofstream out(directory + "/odcinek" + std::to_string(f) + ".txt", std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            const int start = i * 37 + f;
            out << '[' << start << "][" << start + 25 << ']' << texts[(i + f) % texts.size()]
                << "\r\n";
        }
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Medians {
    double copy, on, off;
};

Medians measure(const std::string& root, const char* name, const std::vector<std::string>& texts) {
    const std::string pristine = root + "/pristine";
    bench::timeCommand("rm -rf '" + pristine + "' && mkdir -p '" + pristine + "'");
    writeCorpus(pristine, texts);
    const std::string convert = "'" TRELOMAT_CLI "' convert --to mdvd --fps 25 ";
    const std::string allOff =
        "--keep-colours --keep-styles --keep-italic-tags --keep-punctuation ";
    std::vector<double> copies, ons, offs;
    for (int round = 0; round < kRounds; ++round) {
        const std::string work = root + "/work";
        const std::string copy = root + "/copy";
        const auto fresh = [&] {
            bench::timeCommand("rm -rf '" + work + "' '" + copy + "' && cp -r '" + pristine +
                               "' '" + work + "' && sync");
        };
        fresh();
        copies.push_back(bench::timeCommand("cp -r '" + work + "' '" + copy + "' && sync"));
        ons.push_back(bench::timeCommand(convert + "--drop-slashes '" + work + "'"));
        fresh();
        offs.push_back(bench::timeCommand(convert + allOff + "'" + work + "'"));
        std::printf("%s round %d: cp -r + sync %.3f s, convert all on %.3f s, all off %.3f s\n",
                    name, round + 1, copies.back(), ons.back(), offs.back());
    }
    return {median(copies), median(ons), median(offs)};
}

} // namespace

int main() {
    const std::string root = bench::makeWorkDirectory("run");
    bool met = true;
    const std::vector<std::pair<const char*, std::vector<std::string>>> corpora = {
        {"ordinary", kOrdinary}, {"hostile", kHostile}};
    for (const auto& [name, texts] : corpora) {
        const Medians m = measure(root, name, texts);
        const double floorRatio = m.on / m.copy;
        const double correctionRatio = m.on / m.off;
        std::printf("%s: convert 400 files against cp -r + sync: median %.3f s / %.3f s, ratio "
                    "%.2f (goal: at most 2)\n",
                    name, m.on, m.copy, floorRatio);
        std::printf("%s: every correction on against every correction off: median %.3f s / "
                    "%.3f s, ratio %.2f (goal: at most 1.3)\n",
                    name, m.on, m.off, correctionRatio);
        met = met && floorRatio <= 2.0 && correctionRatio <= 1.3;
    }
    bench::timeCommand("rm -rf '" + root + "'");
    return met ? 0 : 1;
}
