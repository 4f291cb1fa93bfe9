#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of its own for the files a fuzz target writes, removed when the process ends. It is in
// memory where the system offers that, as the store syncs each file it writes.
class Scratch {
public:
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        const std::string parent = tmp && *tmp                                 ? tmp
                                   : std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                               : "/tmp";
        std::string pattern = parent + "/trelomat-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` as the whole content of the file `name` and returns its path.
    std::string write(const std::string& name, std::string_view bytes) const {
        const auto file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            std::abort();
        return file.string();
    }

private:
    std::filesystem::path path_;
};

// Stops the run with a message libFuzzer keeps beside the input that broke the property.
[[noreturn]] inline void fail(const char* property) {
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}

inline void check(bool holds, const char* property) {
    if (!holds)
        fail(property);
}

} // namespace fuzz
