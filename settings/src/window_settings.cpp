#include "settings/window_settings.h"

namespace trelomat {
namespace {

constexpr const char* kFlagNames[] = {"kolory",       "kroj",   "zamiana", "slesz",
                                      "interpunkcja", "format", "kopia"};
constexpr const char* kNumberNames[] = {"fps", "typ", "wysokosc", "szerokosc", "top", "left"};

bool WindowSettings::*const kFlagFields[] = {&WindowSettings::kolory,       &WindowSettings::kroj,
                                             &WindowSettings::zamiana,      &WindowSettings::slesz,
                                             &WindowSettings::interpunkcja, &WindowSettings::format,
                                             &WindowSettings::kopia};
std::int32_t WindowSettings::*const kNumberFields[] = {
    &WindowSettings::fps,       &WindowSettings::typ, &WindowSettings::wysokosc,
    &WindowSettings::szerokosc, &WindowSettings::top, &WindowSettings::left};

} // namespace

void zapiszUstawienia(SettingsStore& store, const WindowSettings& settings) {
    std::vector<NamedValue> values;
    for (size_t i = 0; i < std::size(kFlagNames); ++i)
        values.push_back({kFlagNames[i], std::int32_t{settings.*kFlagFields[i] ? 1 : 0}});
    for (size_t i = 0; i < std::size(kNumberNames); ++i)
        values.push_back({kNumberNames[i], settings.*kNumberFields[i]});
    values.push_back({"sciezka", settings.sciezka});
    store.write(kMainGroup, values, WriteMode::CreateGroup);
}

std::optional<SettingsError> loadWindowSettings(SettingsStore& store, WindowSettings& settings) {
    if (!store.exists())
        zapiszUstawienia(store, settings);
    const auto group = store.readGroup(kMainGroup);
    if (!group)
        return std::nullopt;
    std::optional<SettingsError> firstError;
    // One bad value costs only itself: it keeps the layout's value and the others are read.
    const auto read = [&](auto& field, auto value) {
        try {
            field = value();
        } catch (const SettingsError& error) {
            if (!firstError)
                firstError = error;
        }
    };
    for (size_t i = 0; i < std::size(kFlagNames); ++i)
        read(settings.*kFlagFields[i], [&] { return group->dword(kFlagNames[i]) != 0; });
    for (size_t i = 0; i < std::size(kNumberNames); ++i)
        read(settings.*kNumberFields[i], [&] { return group->dword(kNumberNames[i]); });
    read(settings.sciezka, [&] { return group->string("sciezka"); });
    return firstError;
}

} // namespace trelomat
