#include "settings/window_settings.h"

#include "core/subtitle_format.h"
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
    std::size_t items = 0; // an item of a choice of this many items; 0: any number
};
constexpr NumberValue kNumbers[] = {
    {"fps", [](WindowSettings& s) -> std::int32_t& { return s.options.fps; }, DomyslneFps.size()},
    {"typ", [](WindowSettings& s) -> std::int32_t& { return s.options.typ; },
     kConversionTargets.size()},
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
        read(number.field(settings), [&] {
            const std::int32_t value = group->dword(number.name);
            // No item at all (-1, as older versions stored it) or one past the list is as
            // damaged as a value of another type: a run would quietly not convert.
            if (number.items != 0 && (value < 0 || static_cast<std::size_t>(value) >= number.items))
                throw SettingsError::wrongType(number.name);
            return value;
        });
    read(settings.sciezka, [&] { return group->string("sciezka"); });
    read(settings.options.utf8, [&] { return utf8Enabled(store); });
    return firstError;
}

} // namespace trelomat
