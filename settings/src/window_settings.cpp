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

void loadWindowSettings(SettingsStore& store, WindowSettings& settings) {
    if (!store.exists())
        zapiszUstawienia(store, settings);
    const auto group = store.readGroup(kMainGroup);
    if (!group)
        return;
    for (size_t i = 0; i < std::size(kFlagNames); ++i)
        settings.*kFlagFields[i] = group->dword(kFlagNames[i]) != 0;
    for (size_t i = 0; i < std::size(kNumberNames); ++i)
        settings.*kNumberFields[i] = group->dword(kNumberNames[i]);
    settings.sciezka = group->string("sciezka");
}

} // namespace trelomat
