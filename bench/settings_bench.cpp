// Reading the settings group from a 1 MB file of 70,000 distinct values (the most a settings
// file may hold) against reading it from a 1 MB file of one comment line: the same bytes read,
// the parse made linear.

#include "bench_support.h"
#include "settings/store.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

double secondsToRead(const std::filesystem::path& file, int rounds) {
    const trelomat::SettingsStore store(file);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        if (!store.readGroup(trelomat::kMainGroup)) {
            std::fprintf(stderr, "%s was not read\n", file.c_str());
            std::exit(2);
        }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

} // namespace

int main() {
    const std::filesystem::path directory = bench::makeWorkDirectory("settings");
    const auto many = directory / "many.ini";
    const auto one = directory / "one.ini";
    std::string values;
    for (int i = 0; i < 70000; ++i)
        values += "k" + std::to_string(i) + "=dword:1\n";
    std::ofstream(many) << values;
    std::ofstream(one) << ";" << std::string(values.size() - 2, 'x') << "\n";

    constexpr int kRounds = 20;
    const double baseline = secondsToRead(one, kRounds);
    const double measured = secondsToRead(many, kRounds);
    std::filesystem::remove_all(directory);
    std::printf("settings read, %zu bytes: one line %.4f s, 70,000 values %.4f s, ratio %.1fx\n",
                values.size(), baseline / kRounds, measured / kRounds, measured / baseline);
    return 0;
}
