#include "settings/update_option.h"

#include "settings/update_state.h"

#include <cstdint>

namespace trelomat {

namespace {

constexpr const char* kSwitchName = "sprawdzaj";

} // namespace

bool updateCheckEnabled(const SettingsStore& store) {
    const auto group = store.readGroup(kUpdateGroup);
    if (!group || !group->contains(kSwitchName))
        return true;
    return group->dword(kSwitchName) != 0;
}

void storeUpdateCheckEnabled(SettingsStore& store, bool enabled) {
    const std::vector<NamedValue> value = {{kSwitchName, std::int32_t{enabled ? 1 : 0}}};
    // Someone may delete the group between the two writes; then make it again.
    do
        createUpdateState(store);
    while (!store.write(kUpdateGroup, value, WriteMode::ExistingGroup));
}

} // namespace trelomat
