#pragma once

#include "core/frame_rates.h"
#include "core/subtitle_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trelomat {

// A shift of every time by a number of seconds as written: `value` × 10^-decimals, so "-0.5"
// is {-5, 1} and no binary fraction blurs a half.
struct TimeShift {
    std::int64_t value = 0;
    int decimals = 0;
};

// Times made for a release at `from` fps stretched for a release at `to` fps.
struct Retime {
    Fps from = 0;
    Fps to = 0;
};

// A shift as `convert --shift` takes it: an optional sign, digits, optionally "." and more
// digits, at most 18 digits in all: "2", "-0.5", "+1.25". Nothing for anything else.
std::optional<TimeShift> parseShift(std::string_view text);

// A rate of 1 to 1,000 fps written as digits, optionally "." and more digits: "23.976".
std::optional<Fps> parseRetimeRate(std::string_view text);

// "FROM:TO", two rates as parseRetimeRate takes them: "25:23.976".
std::optional<Retime> parseRetime(std::string_view text);

// The shift and retime of one file's times, with the rate that counts its frames.
struct TimeChange {
    std::optional<TimeShift> shift = std::nullopt;
    std::optional<Retime> retime = std::nullopt;
    Fps frameRate = 0; // the file's rate, for a shift of times in frames
};

// How many of `unit` make a second; a frame is 1/frameRate of a second.
long double unitsPerSecond(TimeUnit unit, Fps frameRate);

// The shift in `unit`, rounded once to a whole unit, an exact half to even.
std::int64_t shiftInUnits(const TimeShift& shift, long double perSecond);

// One time counted in some unit, stretched as N(E(E(time × FROM) ÷ TO)) unless `stretch` is
// false (a frame number is the same picture at any rate), then moved by `shift` units; a time
// that would fall below zero becomes zero. Gives -1 when the result is beyond 2^31 - 1.
std::int64_t changedTime(std::int64_t time, std::int64_t shift, const std::optional<Retime>& retime,
                         bool stretch);

// Moves and stretches the times of a timing prefix and appends the result to `out`: "{10}{20}"
// in frames, "[10][20]" in tenths, "0:00:10:" in seconds, each by its first byte. An empty end
// group stays empty; a prefix of no known form, or whose times would leave their range, is
// appended unchanged.
void appendChangedPrefix(std::string_view prefix, const TimeChange& change, std::string& out);

// The text of a frame-rate header after a retime to `rate`, with the decimal mark of `old`:
// "23.976", or "23,976" for an old "25,000".
std::string retimedHeaderText(std::string_view old, Fps rate);

} // namespace trelomat
