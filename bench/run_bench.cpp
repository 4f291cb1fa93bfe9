// Times `trelomat-cli convert --to mdvd` of 400 MPL2 files of 1,500 lines (about 30 MB)
// against `cp -r` of the same corpus followed by `sync`, the cost of writing the same bytes
// durably, on two corpora: ordinary subtitle lines, and hostile lines where every line needs
// every correction. Prints, per corpus, the ratio of the medians of five rounds (goal: at most
// 2x), the ratio of the best of five rounds on both sides (goal: at most 1.8x for ordinary lines,
// 2x for hostile ones), the run's throughput as the corpus's bytes per second of the run's user
// and system CPU time (best of five; goal: at least 600 MB/s), the CPU time of the run against
// the same run with backups, which frees no old file, and the run with every correction on
// against the same run with every correction off (goal: at most 1.3x).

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

// Writes the corpus and returns its size in bytes.
size_t writeCorpus(const std::string& directory, const std::vector<std::string>& texts) {
    size_t bytes = 0;
    for (int f = 0; f < kFiles; ++f) {
        std::ofstream out(directory + "/odcinek" + std::to_string(f) + ".txt", std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            const int start = i * 37 + f;
            out << '[' << start << "][" << start + 25 << ']' << texts[(i + f) % texts.size()]
                << "\r\n";
        }
        bytes += static_cast<size_t>(out.tellp());
    }
    return bytes;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double best(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

struct Rounds {
    size_t bytes;                                  // the corpus's input bytes
    std::vector<double> copies, ons, onCpus, offs; // seconds, one per round
    std::vector<double> keptCpus; // CPU seconds of the run with backups, which frees no file
};

Rounds measure(const std::string& root, const char* name, const std::vector<std::string>& texts) {
    const std::string pristine = root + "/pristine";
    bench::timeCommand("rm -rf '" + pristine + "' && mkdir -p '" + pristine + "'");
    Rounds rounds{.bytes = writeCorpus(pristine, texts),
                  .copies = {},
                  .ons = {},
                  .onCpus = {},
                  .offs = {},
                  .keptCpus = {}};
    // The run names on stderr the files converted at the default rate: 400 names of noise here.
    const std::string convert = "'" TRELOMAT_CLI "' convert --to mdvd --fps 25 ";
    const std::string quiet = "' 2>/dev/null";
    const std::string allOff =
        "--keep-colours --keep-styles --keep-italic-tags --keep-punctuation ";
    auto& [bytes, copies, ons, onCpus, offs, keptCpus] = rounds;
    for (int round = 0; round < kRounds; ++round) {
        const std::string work = root + "/work";
        const std::string copy = root + "/copy";
        const auto fresh = [&] {
            bench::timeCommand("rm -rf '" + work + "' '" + copy + "' && cp -r '" + pristine +
                               "' '" + work + "' && sync");
        };
        fresh();
        copies.push_back(bench::timeCommand("cp -r '" + work + "' '" + copy + "' && sync"));
        const bench::Timed on =
            bench::timeCommandWithCpu(convert + "--drop-slashes '" + work + quiet);
        ons.push_back(on.wall);
        onCpus.push_back(on.cpu);
        fresh();
        offs.push_back(bench::timeCommand(convert + allOff + "'" + work + quiet));
        fresh();
        keptCpus.push_back(
            bench::timeCommandWithCpu(convert + "--drop-slashes --backup '" + work + quiet).cpu);
        std::printf("%s round %d: cp -r + sync %.3f s, convert all on %.3f s (CPU %.3f s), all off "
                    "%.3f s, with backups CPU %.3f s\n",
                    name, round + 1, copies.back(), ons.back(), onCpus.back(), offs.back(),
                    keptCpus.back());
    }
    return rounds;
}

} // namespace

int main() {
    const std::string root = bench::makeWorkDirectory("run");
    bool met = true;
    struct Corpus {
        const char* name;
        const std::vector<std::string>& texts;
        double bestGoal; // the best run against the best copy
    };
    for (const auto& [name, texts, bestGoal] :
         {Corpus{"ordinary", kOrdinary, 1.8}, Corpus{"hostile", kHostile, 2.0}}) {
        const Rounds r = measure(root, name, texts);
        const double on = median(r.ons), copy = median(r.copies), off = median(r.offs);
        const double floorRatio = on / copy;
        const double bestRatio = best(r.ons) / best(r.copies);
        const double correctionRatio = on / off;
        const double megabytesPerCpuSecond = static_cast<double>(r.bytes) / 1e6 / best(r.onCpus);
        std::printf("%s: convert 400 files against cp -r + sync: median %.3f s / %.3f s, ratio "
                    "%.2f (goal: at most 2)\n",
                    name, on, copy, floorRatio);
        std::printf("%s: convert 400 files against cp -r + sync: best %.3f s / %.3f s, ratio "
                    "%.2f (goal: at most %.1f)\n",
                    name, best(r.ons), best(r.copies), bestRatio, bestGoal);
        std::printf("%s: %.1f MB in %.3f s of CPU (best), %.0f MB/s of CPU time (goal: at least "
                    "600)\n",
                    name, static_cast<double>(r.bytes) / 1e6, best(r.onCpus),
                    megabytesPerCpuSecond);
        // A backup is the old file itself under a new name, so that run frees no old file: the
        // difference is what freeing 400 files costs (on a disk mounted with discard, most of
        // it waits for the device).
        std::printf("%s: CPU of the run that frees the old files against the one that keeps them "
                    "as backups: median %.3f s / %.3f s\n",
                    name, median(r.onCpus), median(r.keptCpus));
        std::printf("%s: every correction on against every correction off: median %.3f s / "
                    "%.3f s, ratio %.2f (goal: at most 1.3)\n",
                    name, on, off, correctionRatio);
        met = met && floorRatio <= 2.0 && bestRatio <= bestGoal && correctionRatio <= 1.3 &&
              megabytesPerCpuSecond >= 600;
    }
    bench::timeCommand("rm -rf '" + root + "'");
    return met ? 0 : 1;
}
