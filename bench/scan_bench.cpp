// Times `trelomat-cli scan -r` of 100,000 files in 1,000 folders (20,000 subtitle files, half
// with an AVI beside them, 10,000 other ".txt" files) against `find -iname '*.txt' -type f`
// that opens every match and reads its first 64 bytes. Prints the ratio of the medians of
// five warm rounds; the goal is at most 1.5x.

#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFolders = 1000;
constexpr int kRounds = 5;

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string aviHeader() {
    std::string bytes(128, '\0');
    bytes[32] = static_cast<char>(0x40); // 40000 microseconds per frame: 25 fps
    bytes[33] = static_cast<char>(0x9C);
    bytes[48] = 100;
    bytes[64] = 80;
    bytes[68] = 60;
    return bytes;
}

void writeCorpus(const std::string& root) {
    const std::string avi = aviHeader();
    for (int f = 0; f < kFolders; ++f) {
        const std::string folder =
            root + "/seria" + std::to_string(f / 100) + "/odcinki" + std::to_string(f);
        bench::timeCommand("mkdir -p '" + folder + "'");
        for (int i = 0; i < 20; ++i) {
            const std::string name = folder + "/odcinek" + std::to_string(i);
            writeFile(name + (i % 3 == 0 ? ".TXT" : ".txt"),
                      i % 2 ? "[1][25]Tekst|Druga linia\r\n" : "{1}{25}Tekst|Druga linia\r\n");
            if (i % 2 == 0)
                writeFile(name + ".avi", avi);
        }
        for (int i = 0; i < 10; ++i)
            writeFile(folder + "/notatki" + std::to_string(i) + ".txt", "Zwykly tekst\n");
        for (int i = 0; i < 60; ++i)
            writeFile(folder + "/klatka" + std::to_string(i) + ".jpg", "JPEG");
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    const std::string root = bench::makeWorkDirectory("scan");
    writeCorpus(root);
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
    const double ratio = median(scans) / median(finds);
    std::printf("scan -r of 100,000 files against find + 64-byte reads: median %.3f s / %.3f s, "
                "ratio %.2f (goal: at most 1.5)\n",
                median(scans), median(finds), ratio);
    return ratio <= 1.5 ? 0 : 1;
}
