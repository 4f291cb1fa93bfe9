#include "settings/update_state.h"

#include "settings/errors.h"

#include <bit>
#include <cstdint>

namespace trelomat {
namespace {

constexpr const char* kDayName = "aktualizacja";
constexpr const char* kSkipName = "pomijaj";

// The date as the 8 bytes of a little-endian IEEE-754 double.
Binary dateBytes(double day) {
    const auto bits = std::bit_cast<std::uint64_t>(day);
    Binary bytes(8);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

double dateFromBytes(const Binary& bytes) {
    std::uint64_t bits = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        bits |= std::uint64_t{bytes[i]} << (8 * i);
    return std::bit_cast<double>(bits);
}

} // namespace

void createUpdateState(SettingsStore& store) {
    store.write(kUpdateGroup, {{kDayName, dateBytes(0.0)}, {kSkipName, std::string()}},
                WriteMode::NewGroup);
}

std::optional<UpdateState> readUpdateState(const SettingsStore& store) {
    const auto group = store.readGroup(kUpdateGroup);
    if (!group)
        return std::nullopt;
    UpdateState state;
    // A missing or damaged value reads as its first-time value: a damaged date counts as never
    // checked, so the next check that receives text repairs it; nothing else is skipped.
    try {
        const Binary data = group->binary(kDayName);
        if (data.size() == 8)
            state.aktualizacja = dateFromBytes(data);
    } catch (const SettingsError&) {
    }
    try {
        state.pomijaj = group->string(kSkipName);
    } catch (const SettingsError&) {
    }
    return state;
}

bool storeCheckDay(SettingsStore& store, double day) {
    return store.write(kUpdateGroup, {{kDayName, dateBytes(day)}}, WriteMode::ExistingGroup);
}

bool storeSkippedLine(SettingsStore& store, const std::string& line) {
    return store.write(kUpdateGroup, {{kSkipName, line}}, WriteMode::ExistingGroup);
}

} // namespace trelomat
