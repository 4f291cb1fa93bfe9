// Times `trelomat-cli scan` against `find -iname '*.txt' -type f` that opens every match and
// reads its first 64 bytes, on two corpora: `scan -r` of 100,000 files in 1,000 folders
// (20,000 subtitle files, half with an AVI beside them, 10,000 other ".txt" files), and `scan`
// of one flat folder of 50,000 subtitle files and 5,000 AVIs named in another letter case.
// Prints the ratio of the medians of five warm rounds for each; the goal is at most 1.5x.

#include "bench_support.h"
#include "scan_corpus.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;

double ratioAgainstFind(const char* name, const std::string& root, const char* scanOption,
                        const char* findDepth) {
    const std::string find = "find '" + root + "' " + findDepth +
                             " -iname '*.txt' -type f -print0 | xargs -0 head -q -c 64 >/dev/null";
    const std::string scan =
        "'" TRELOMAT_CLI "' scan " + std::string(scanOption) + "'" + root + "' >/dev/null";
    bench::timeCommand(find); // warm the caches for both
    bench::timeCommand(scan);
    std::vector<double> finds, scans;
    for (int round = 0; round < kRounds; ++round) {
        finds.push_back(bench::timeCommand(find));
        scans.push_back(bench::timeCommand(scan));
        std::printf("%s round %d: find + read %.3f s, scan %.3f s\n", name, round + 1, finds.back(),
                    scans.back());
    }
    const double ratio = bench::median(scans) / bench::median(finds);
    std::printf("%s: scan against find + 64-byte reads: median %.3f s / %.3f s, ratio %.2f "
                "(goal: at most 1.5)\n",
                name, bench::median(scans), bench::median(finds), ratio);
    return ratio;
}

} // namespace

int main() {
    const std::string root = bench::makeWorkDirectory("scan");
    bench::writeScanCorpus(root + "/tree");
    const double tree = ratioAgainstFind("tree of 100,000 files", root + "/tree", "-r ", "");
    bench::timeCommand("rm -rf '" + root + "/tree'");
    bench::writeFlatCorpus(root + "/flat", 0, 50000);
    const double flat =
        ratioAgainstFind("flat folder of 55,000 files", root + "/flat", "", "-maxdepth 1");
    bench::timeCommand("rm -rf '" + root + "'");
    return tree <= 1.5 && flat <= 1.5 ? 0 : 1;
}
