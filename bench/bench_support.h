#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace bench {

// Runs a shell command and returns its wall-clock time in seconds; a failing command ends the
// benchmark, since its time would mean nothing.
inline double timeCommand(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "benchmark command failed: %s\n", command.c_str());
        std::exit(2);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

struct Timed {
    double wall; // seconds on the clock
    double cpu;  // user and system seconds of the command and everything it started
};

// Runs a shell command like timeCommand and also returns the CPU time it took, counted from the
// children the shell waited for.
inline Timed timeCommandWithCpu(const std::string& command) {
    const auto cpuOfChildren = [] {
        struct rusage usage {};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        const auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    };
    const double before = cpuOfChildren();
    const double wall = timeCommand(command);
    return {wall, cpuOfChildren() - before};
}

// A fresh directory for a corpus, beside the build so it lies on a real disk.
inline std::string makeWorkDirectory(const char* name) {
    std::string pattern = std::string("bench-") + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return std::string(std::getenv("PWD") ? std::getenv("PWD") : ".") + "/" + pattern;
}

} // namespace bench
