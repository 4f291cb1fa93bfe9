#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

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
