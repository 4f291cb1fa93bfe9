// Times the corrections on 8 MB hostile lines against 8 MB of ordinary subtitle lines and
// prints each as a ratio. A literal "while it contains X, delete the first" implementation
// needs hours for the hostile lines; the goal is at most 3x the ordinary text. Also prints the
// MB/s of the line work alone on the ordinary lines and on lines that need every stage.

#include "core/line_processing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <time.h>
#include <utility>
#include <vector>

using namespace trelomat;

namespace {

constexpr size_t kSize = 8 * 1024 * 1024;

std::string repeated(const std::string& unit) {
    std::string s;
    s.reserve(kSize + unit.size());
    while (s.size() < kSize)
        s += unit;
    return s;
}

// The CPU time of this thread, in seconds: unlike the wall clock, it does not count the time
// other processes of a busy machine take.
double cpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Best of five runs, in CPU seconds, of processing every line.
double timeLines(const std::vector<std::string>& lines) {
    LineSettings settings;
    settings.target = SubtitleFormat::MicroDvd;
    settings.source = SubtitleFormat::Mpl2;
    settings.fps = 25;
    std::string out;
    double best = 1e9;
    size_t sink = 0;
    for (int run = 0; run < 5; ++run) {
        const double start = cpuSeconds();
        for (const auto& line : lines) {
            processLine(line, settings, out);
            sink += out.size();
        }
        best = std::min(best, cpuSeconds() - start);
    }
    if (sink == 0)
        std::puts("");
    return best;
}

} // namespace

int main() {
    const std::vector<std::string> samples = {
        "Nie wiem, co o tym myslec.|Moze jutro?",
        "{y:i}Ala ma kota, a kot ma Ale.",
        "Chodz tu! Szybko!",
        "|Co sie stalo?|Nic takiego...",
    };
    std::vector<std::string> ordinary;
    for (size_t bytes = 0, i = 0; bytes < kSize; ++i) {
        const auto& text = samples[i % samples.size()];
        std::string line = "[";
        line.append(std::to_string(i * 10)).append("][").append(std::to_string(i * 10 + 25));
        line.append("]").append(text);
        ordinary.push_back(std::move(line));
        bytes += ordinary.back().size();
    }
    const double base = timeLines(ordinary);
    const double megabytes = static_cast<double>(kSize) / (1024 * 1024);
    std::printf("ordinary lines, 8 MB: %.3f s, %.0f MB/s\n", base, megabytes / base);

    // Blanks at both ends, doubled blanks, " ,a", "....", tags, "| |": every stage has work.
    const std::vector<std::string> everyStage = {
        "  {y:i}Nie  wiem ,co....o tym| |{c:$0000ff}myslec  ",
        " |{y:b}Ala  ma kota ,a kot....ma|  |Ale {y:i}. ",
        "  Chodz  tu !{c:$00ff00}Szybko ,szybko.... | |{y:b}Juz  ",
    };
    std::vector<std::string> hostileLines;
    size_t hostileBytes = 0;
    for (size_t i = 0; hostileBytes < kSize; ++i) {
        std::string line = "[";
        line.append(std::to_string(i * 10)).append("][").append(std::to_string(i * 10 + 25));
        line.append("]").append(everyStage[i % everyStage.size()]);
        hostileBytes += line.size();
        hostileLines.push_back(std::move(line));
    }
    const double hostileTime = timeLines(hostileLines);
    std::printf("lines that need every stage, 8 MB: %.3f s, %.0f MB/s, ratio %.2f\n", hostileTime,
                megabytes / hostileTime, hostileTime / base);

    const std::vector<std::pair<const char*, std::string>> hostile = {
        {"spaces", repeated(" ")},         {"dots", repeated(".")},
        {"\"| \" pairs", repeated("| ")},  {"\"a,\" pairs", repeated("a,")},
        {"{y:b} runs", repeated("{y:b}")}, {"mixed", repeated(" .| a,{y:b}..  ||?!")},
    };
    double worst = 0;
    for (const auto& [name, text] : hostile) {
        std::string line = "[1][2]x";
        line.append(text).push_back('x');
        const double took = timeLines({line});
        worst = std::max(worst, took / base);
        std::printf("%-12s one 8 MB line: %.3f s, ratio %.2f\n", name, took, took / base);
    }
    std::printf("worst ratio: %.2f (goal: at most 3)\n", worst);
    return worst <= 3.0 ? 0 : 1;
}
