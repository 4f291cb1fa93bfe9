// Times `trelomat-cli scan -r` of 100,000 files in 1,000 folders (20,000 subtitle files, half
// with an AVI beside them, 10,000 other ".txt" files) against `find -iname '*.txt' -type f`
// that opens every match and reads its first 64 bytes. Prints the ratio of the medians of
// five warm rounds; the goal is at most 1.5x.

#include "bench_support.h"
#include "scan_corpus.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;

} // namespace

int main() {
    const std::string root = bench::makeWorkDirectory("scan");
    bench::writeScanCorpus(root);
    const std::string find =
        "find '" + root + "' -iname '*.txt' -type f -print0 | xargs -0 head -q -c 64 >/dev/null";
    const std::string scan = "'" TRELOMAT_CLI "' scan -r '" + root + "' >/dev/null";
    bench::timeCommand(find); // warm the caches for both
    bench::timeCommand(scan);
    std::vector<double> finds, scans;
    for (int round = 0; round < kRounds; ++round) {
        finds.push_back(bench::timeCommand(find));
        scans.push_back(bench::timeCommand(scan));
        std::printf("round %d: find + read %.3f s, scan -r %.3f s\n", round + 1, finds.back(),
                    scans.back());
    }
    bench::timeCommand("rm -rf '" + root + "'");
    const double ratio = bench::median(scans) / bench::median(finds);
    std::printf("scan -r of 100,000 files against find + 64-byte reads: median %.3f s / %.3f s, "
                "ratio %.2f (goal: at most 1.5)\n",
                bench::median(scans), bench::median(finds), ratio);
    return ratio <= 1.5 ? 0 : 1;
}
