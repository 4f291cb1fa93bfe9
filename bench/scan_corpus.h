#pragma once

#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// The header the AVI probe reads, in a file of 128 bytes: 25 fps, 100 frames, 80x60.
inline std::string aviMovie() {
    std::string avi(128, '\0');
    avi[32] = static_cast<char>(0x40); // 40000 microseconds per frame: 25 fps
    avi[33] = static_cast<char>(0x9C);
    avi[48] = 100;
    avi[64] = 80;
    avi[68] = 60;
    return avi;
}

// 100,000 files in 1,000 folders under `root`: 20,000 subtitle files (a third named ".TXT"),
// half of them with a movie beside them ("NAME.`extension`" holding `movie`), 10,000 other
// ".txt" files and 60,000 pictures.
inline void writeScanCorpus(const std::string& root, const std::string& extension = "avi",
                            const std::string& movie = aviMovie()) {
    const auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    for (int f = 0; f < 1000; ++f) {
        const std::string folder =
            root + "/seria" + std::to_string(f / 100) + "/odcinki" + std::to_string(f);
        timeCommand("mkdir -p '" + folder + "'");
        for (int i = 0; i < 20; ++i) {
            const std::string name = folder + "/odcinek" + std::to_string(i);
            write(name + (i % 3 == 0 ? ".TXT" : ".txt"),
                  i % 2 ? "[1][25]Tekst|Druga linia\r\n" : "{1}{25}Tekst|Druga linia\r\n");
            if (i % 2 == 0)
                write(name + "." + extension, movie);
        }
        for (int i = 0; i < 10; ++i)
            write(folder + "/notatki" + std::to_string(i) + ".txt", "Zwykly tekst\n");
        for (int i = 0; i < 60; ++i)
            write(folder + "/klatka" + std::to_string(i) + ".jpg", "JPEG");
    }
}

// `count` subtitle files "film<n>.txt" in the one folder `folder`, numbered from `first`, and
// for every tenth an AVI named in capitals ("FILM<n>.AVI"), found only ignoring the letter case.
inline void writeFlatCorpus(const std::string& folder, int first, int count) {
    timeCommand("mkdir -p '" + folder + "'");
    const std::string avi = aviMovie();
    const auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    char name[32];
    for (int i = first; i < first + count; ++i) {
        std::snprintf(name, sizeof name, "%07d", i);
        write(folder + "/film" + name + ".txt",
              i % 2 ? "[1][25]Tekst|Druga linia\r\n" : "{1}{25}Tekst|Druga linia\r\n");
        if (i % 10 == 0)
            write(folder + "/FILM" + name + ".AVI", avi);
    }
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
