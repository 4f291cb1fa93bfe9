#include "settings/window_settings.h"

#include "settings/utf8_option.h"

#include <tuple>

namespace trelomat {
namespace {

// The stored values, in the order they are stored, each with the field that holds it.
struct FlagValue {
    const char* name;
    bool& (*field)(WindowSettings&);
};
constexpr FlagValue kFlags[] = {
    {"kolory", [](WindowSettings& s) -> bool& { return s.options.korekty.kolory; }},
    {"kroj", [](WindowSettings& s) -> bool& { return s.options.korekty.kroj; }},
    {"zamiana", [](WindowSettings& s) -> bool& { return s.options.korekty.zamiana; }},
    {"slesz", [](WindowSettings& s) -> bool& { return s.options.korekty.slesz; }},
    {"interpunkcja", [](WindowSettings& s) -> bool& { return s.options.korekty.interpunkcja; }},
    {"format", [](WindowSettings& s) -> bool& { return s.options.format; }},
    {"kopia", [](WindowSettings& s) -> bool& { return s.options.kopia; }},
};

struct NumberValue {
    const char* name;
    std::int32_t& (*field)(WindowSettings&);
};
constexpr NumberValue kNumbers[] = {
    {"fps", [](WindowSettings& s) -> std::int32_t& { return s.options.fps; }},
    {"typ", [](WindowSettings& s) -> std::int32_t& { return s.options.typ; }},
    {"wysokosc", [](WindowSettings& s) -> std::int32_t& { return s.wysokosc; }},
    {"szerokosc", [](WindowSettings& s) -> std::int32_t& { return s.szerokosc; }},
    {"top", [](WindowSettings& s) -> std::int32_t& { return s.top; }},
    {"left", [](WindowSettings& s) -> std::int32_t& { return s.left; }},
};

} // namespace

bool WindowOptions::operator==(const WindowOptions& other) const {
    const auto fields = [](const WindowOptions& o) {
        return std::tie(o.korekty.kolory, o.korekty.kroj, o.korekty.zamiana, o.korekty.slesz,
                        o.korekty.interpunkcja, o.format, o.kopia, o.fps, o.typ, o.utf8);
    };
    return fields(*this) == fields(other);
}

void saveWindowSettings(SettingsStore& store, const WindowSettings& settings) {
    // The fields are read through the table that loads them, which reaches them in a copy.
    WindowSettings values = settings;
    std::vector<NamedValue> stored;
    for (const FlagValue& flag : kFlags)
        stored.push_back({flag.name, std::int32_t{flag.field(values) ? 1 : 0}});
    for (const NumberValue& number : kNumbers)
        stored.push_back({number.name, number.field(values)});
    stored.push_back({"sciezka", settings.sciezka});
    store.write(kMainGroup, stored, WriteMode::CreateGroup);
}

std::optional<SettingsError> loadWindowSettings(SettingsStore& store, WindowSettings& settings) {
    if (!store.exists())
        saveWindowSettings(store, settings);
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
    for (const FlagValue& flag : kFlags)
        read(flag.field(settings), [&] { return group->dword(flag.name) != 0; });
    for (const NumberValue& number : kNumbers)
        read(number.field(settings), [&] { return group->dword(number.name); });
    read(settings.sciezka, [&] { return group->string("sciezka"); });
    read(settings.options.utf8, [&] { return utf8Enabled(store); });
    return firstError;
}

} // namespace trelomat
