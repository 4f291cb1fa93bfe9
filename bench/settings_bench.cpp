// Reading the settings group from a file of 70,000 distinct values (about 1 MB, the most a
// settings file may hold) against reading it from a file of the first 35,000 of them: twice the
// values should take twice the time, as a parse that compared each value with every one before
// it did not.

#include "bench_support.h"
#include "settings/store.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path writeValues(const std::filesystem::path& directory, int count) {
    std::string values;
    for (int i = 0; i < count; ++i)
        values += "k" + std::to_string(i) + "=dword:1\n";
    const auto file = directory / (std::to_string(count) + ".ini");
    std::ofstream(file) << values;
    return file;
}

double secondsToRead(const std::filesystem::path& file, int rounds) {
    const trelomat::SettingsStore store(file);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        if (!store.readGroup(trelomat::kMainGroup)) {
            std::fprintf(stderr, "%s was not read\n", file.c_str());
            std::exit(2);
        }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / rounds;
}

} // namespace

int main() {
    const std::filesystem::path directory = bench::makeWorkDirectory("settings");
    const auto half = writeValues(directory, 35000);
    const auto full = writeValues(directory, 70000);
    constexpr int kRounds = 10;
    const double baseline = secondsToRead(half, kRounds);
    const double measured = secondsToRead(full, kRounds);
    std::filesystem::remove_all(directory);
    std::printf("settings read: 35,000 values %.4f s, 70,000 values %.4f s, ratio %.2fx\n",
                baseline, measured, measured / baseline);
    return 0;
}
