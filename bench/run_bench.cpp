// Times `trelomat-cli convert --to mdvd` of 400 MPL2 files of 1,500 lines (about 30 MB)
// against `cp -r` of the same corpus followed by `sync`, the cost of writing the same bytes
// durably. Prints the ratio of the medians of five rounds; the goal is at most 2x.

#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 400;
constexpr int kLines = 1500;
constexpr int kRounds = 5;

void writeCorpus(const std::string& directory) {
    const std::vector<std::string> texts = {
        "Nie wiem, co o tym myslec.|Moze jutro?", "Ala ma kota, a kot ma Ale.",
        "Chodz tu! Szybko, zanim nas zobacza!",   "{y:i}Gdzie byles przez caly ten czas?",
        "Co sie stalo ?|Nic takiego...",          "To byl naprawde bardzo dlugi dzien.|Idz spac.",
    };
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

} // namespace

int main() {
    const std::string root = bench::makeWorkDirectory("run");
    const std::string pristine = root + "/pristine";
    bench::timeCommand("mkdir -p '" + pristine + "'");
    writeCorpus(pristine);

    std::vector<double> copies, runs;
    for (int round = 0; round < kRounds; ++round) {
        const std::string work = root + "/work";
        const std::string copy = root + "/copy";
        bench::timeCommand("rm -rf '" + work + "' '" + copy + "' && cp -r '" + pristine + "' '" +
                           work + "' && sync");
        copies.push_back(bench::timeCommand("cp -r '" + work + "' '" + copy + "' && sync"));
        runs.push_back(
            bench::timeCommand("'" TRELOMAT_CLI "' convert --to mdvd --fps 25 '" + work + "'"));
        std::printf("round %d: cp -r + sync %.3f s, convert %.3f s\n", round + 1, copies.back(),
                    runs.back());
    }
    bench::timeCommand("rm -rf '" + root + "'");
    const double ratio = median(runs) / median(copies);
    std::printf("convert 400 files (30 MB) against cp -r + sync: median %.3f s / %.3f s, "
                "ratio %.2f (goal: at most 2)\n",
                median(runs), median(copies), ratio);
    return ratio <= 2.0 ? 0 : 1;
}
