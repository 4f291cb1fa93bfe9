// Times `trelomat-cli scan -r` of two trees of 100,000 files in 1,000 folders (20,000 subtitle
// files, 10,000 other ".txt" files, 60,000 pictures). In the first, half the subtitle files have
// an AVI beside them, against `find -iname '*.txt' -type f` that opens every match and reads its
// first 64 bytes; goal at most 1.5x. In the second they have an MKV made by ffmpeg, against the
// same find that also reads the first 4 KiB of each movie; goal at most 3x. Prints the ratio of
// the medians of five warm rounds for each. Last, `scan` of one flat folder of 50,000 subtitle
// files and 5,000 AVIs named in capitals against the same find; goal at most 1.5x.

#include "bench_support.h"
#include "scan_corpus.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;

// Times both commands in alternating warm rounds and returns the ratio of their medians.
double ratioOf(const std::string& what, const std::string& floor, const std::string& scan) {
    bench::timeCommand(floor); // warm the caches for both
    bench::timeCommand(scan);
    std::vector<double> floors, scans;
    for (int round = 0; round < kRounds; ++round) {
        floors.push_back(bench::timeCommand(floor));
        scans.push_back(bench::timeCommand(scan));
        std::printf("%s, round %d: find + read %.3f s, scan %.3f s\n", what.c_str(), round + 1,
                    floors.back(), scans.back());
    }
    return bench::median(scans) / bench::median(floors);
}

// A real movie of one second, 64x48 at 25 fps, as ffmpeg writes it.
std::string makeMkv(const std::string& directory) {
    const std::string path = directory + "/movie.mkv";
    bench::timeCommand("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x48:rate=25 -t 1 "
                       "-c:v libx264 -preset ultrafast '" +
                       path + "'");
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main() {
    const std::string root = bench::makeWorkDirectory("scan");
    const std::string scan = "'" TRELOMAT_CLI "' scan -r '" + root + "/tree' >/dev/null";

    bench::writeScanCorpus(root + "/tree");
    const std::string findAvi = "find '" + root + "/tree' -iname '*.txt' -type f -print0 | " +
                                "xargs -0 head -q -c 64 >/dev/null";
    const double avi = ratioOf("AVI tree", findAvi, scan);
    bench::timeCommand("rm -rf '" + root + "/tree'");

    const std::string mkv = makeMkv(root);
    bench::writeScanCorpus(root + "/tree", "mkv", mkv);
    // One walk lists both kinds of file; each list is then read.
    const std::string findMkv = "find '" + root + "/tree' -type f \\( -iname '*.txt' -fprint0 '" +
                                root + "/subtitles' -o -iname '*.mkv' -fprint0 '" + root +
                                "/movies' \\) && xargs -0 head -q -c 64 <'" + root +
                                "/subtitles' >/dev/null && xargs -0 head -q -c 4096 <'" + root +
                                "/movies' >/dev/null";
    const double matroska = ratioOf("MKV tree", findMkv, scan);
    bench::timeCommand("rm -rf '" + root + "/tree'");

    bench::writeFlatCorpus(root + "/flat", 0, 50000);
    const std::string findFlat = "find '" + root + "/flat' -maxdepth 1 -iname '*.txt' -type f " +
                                 "-print0 | xargs -0 head -q -c 64 >/dev/null";
    const double flat =
        ratioOf("flat folder", findFlat, "'" TRELOMAT_CLI "' scan '" + root + "/flat' >/dev/null");
    bench::timeCommand("rm -rf '" + root + "'");

    std::printf("scan -r of 100,000 files, half the subtitle files with an AVI, against find + "
                "64-byte reads: ratio %.2f (goal: at most 1.5)\n",
                avi);
    std::printf(
        "scan -r of 100,000 files, half the subtitle files with an MKV (%zu bytes), against "
        "find + 64-byte reads + 4 KiB movie reads: ratio %.2f (goal: at most 3, aim 2)\n",
        mkv.size(), matroska);
    std::printf("scan of one folder of 50,000 subtitle files and 5,000 AVIs in capitals, against "
                "find + 64-byte reads: ratio %.2f (goal: at most 1.5)\n",
                flat);
    return avi <= 1.5 && matroska <= 3 && flat <= 1.5 ? 0 : 1;
}
