#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// The bytes of an AVI file as the probe reads it: microseconds per frame at 32, frames at 48,
// width at 64, height at 68, little-endian, in a file of `size` bytes (at least 72).
inline std::string aviBytes(std::int32_t microseconds, std::int32_t frames, std::int32_t width,
                            std::int32_t height, size_t size = 1024) {
    std::string bytes(size, '\0');
    const auto put = [&bytes](size_t offset, std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>(bits >> (8 * i) & 0xFF);
    };
    put(32, microseconds);
    put(48, frames);
    put(64, width);
    put(68, height);
    return bytes;
}

} // namespace testing_support
