/*
 * Reads and writes the options group's utf8 switch as a dword. A missing group or value means off,
 * and storing writes whether or not the group exists.
 */
#include "settings/utf8_option.h"

#include <cstdint>

namespace trelomat {

namespace {

constexpr const char* kSwitchName = "utf8";

} // namespace

bool utf8Enabled(const SettingsStore& store) {
    const auto group = store.readGroup(kOptionsGroup);
    if (!group || !group->contains(kSwitchName))
        return false;
    return group->dword(kSwitchName) != 0;
}

void storeUtf8Enabled(SettingsStore& store, bool enabled) {
    store.write(kOptionsGroup, {{kSwitchName, std::int32_t{enabled ? 1 : 0}}},
                WriteMode::CreateGroup);
}

} // namespace trelomat
