/*
 * Tests loading and saving the main window's settings. On a first start, the load writes the
 * window's values in a fixed key order. Later loads read each good value, keep the window's own
 * value for each missing or wrongly typed one, and return the first such error. A choice index
 * outside its list counts as a wrong type. Cases start from kSaved, a full stored file, and change
 * single lines with savedWith. Expected states come from savedValues or defaults, adjusted by
 * with.
 */
#include "core/subtitle_format.h"
#include "settings/errors.h"
#include "settings/window_settings.h"
#include "support/config_home.h"

#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;

namespace {

class WindowSettingsTest : public ConfigHome {
protected:
    // The state a window has on its first start: layout defaults, centred, home directory.
    static WindowSettings defaults() {
        // Only position and directory are set here. Every other first-start value comes from
        // WindowSettings' own defaults, as the first-start file shows.
        WindowSettings u;
        u.top = 244;
        u.left = 705;
        u.sciezka = "/home/ola";
        return u;
    }

    // Returns the message of a returned or a thrown SettingsError, or "" when there is neither.
    std::string loadError(WindowSettings& u) {
        SettingsStore store(file());
        try {
            const auto badValue = loadWindowSettings(store, u);
            return badValue ? badValue->what() : "";
        } catch (const SettingsError& error) {
            return error.what();
        }
    }
};

// Every main-group key in the first-start order, each with a value unlike the defaults. The top of
// -30 and left of 5000 are stored and read back as they are.
constexpr const char* kSaved = "kolory=dword:0\nkroj=dword:0\nzamiana=dword:0\nslesz=dword:1\n"
                               "interpunkcja=dword:0\nformat=dword:1\nkopia=dword:1\nfps=dword:6\n"
                               "typ=dword:1\nwysokosc=dword:700\nszerokosc=dword:800\n"
                               "top=dword:-30\nleft=dword:5000\nsciezka=sz:/mnt/filmy\n";

// The values kSaved holds.
WindowSettings savedValues() {
    WindowSettings saved;
    // Designated initializers must follow declaration order, so korekty declares slesz before
    // zamiana, although the file stores zamiana first.
    saved.options = {.korekty = {.kolory = false,
                                 .kroj = false,
                                 .slesz = true,
                                 .zamiana = false,
                                 .interpunkcja = false},
                     .format = true,
                     .kopia = true,
                     .fps = 6,
                     .typ = 1};
    saved.wysokosc = 700;
    saved.szerokosc = 800;
    saved.top = -30;
    saved.left = 5000;
    saved.sciezka = "/mnt/filmy";
    return saved;
}

// `settings` changed by `change`.
template <typename Change> WindowSettings with(WindowSettings settings, Change change) {
    change(settings);
    return settings;
}

// kSaved, or `text`, with the line that starts as `from` replaced by `to`.
std::string savedWith(const std::string& from, const std::string& to, std::string text = kSaved) {
    // Replaces everything from the match through its newline, so an empty to removes the line. For
    // example, savedWith("kolory=", "") drops "kolory=dword:0\n". from must occur, since a replace
    // at npos throws std::out_of_range.
    const size_t start = text.find(from);
    text.replace(start, text.find('\n', start) + 1 - start, to);
    return text;
}

} // namespace

// Without a file, the load saves the window's values and changes none of them. The file gets the
// header line, then every key in the fixed order.
TEST_F(WindowSettingsTest, FirstStartSavesTheDefaultsInOrderAndReadsThemBack) {
    WindowSettings u = defaults();
    EXPECT_EQ(loadError(u), "");
    EXPECT_TRUE(u == defaults());
    EXPECT_EQ(content(), "; Trelomat settings. Values: name=dword:<decimal>, name=sz:<text>, "
                         "name=hex:<bytes>\n"
                         "kolory=dword:1\nkroj=dword:1\nzamiana=dword:1\nslesz=dword:0\n"
                         "interpunkcja=dword:1\nformat=dword:0\nkopia=dword:0\nfps=dword:2\n"
                         "typ=dword:0\nwysokosc=dword:592\nszerokosc=dword:496\ntop=dword:244\n"
                         "left=dword:705\nsciezka=sz:/home/ola\n");
}

// What a load makes of a stored file: the values read, the window's own kept for each value
// that is missing or of another type, and the first such value's error.
TEST_F(WindowSettingsTest, LoadsEachGoodValueAndKeepsTheWindowsForEachBadOne) {
    struct Case {
        std::string text;
        WindowSettings start;
        std::string error;
        WindowSettings expected;
    };
    const WindowSettings saved = savedValues();
    const WindowSettings first = defaults();
    // The kolory=dword:-5 case starts from an unticked window, which proves the ticked result came
    // from the file.
    const std::vector<Case> cases = {
        {kSaved, first, "", saved},
        // Any non-zero number ticks.
        {savedWith("kolory=", "kolory=dword:-5\n"),
         with(first, [](auto& s) { s.options.korekty.kolory = false; }), "",
         with(saved, [](auto& s) { s.options.korekty.kolory = true; })},
        {savedWith("kolory=", ""), first, "Failed to get data for 'kolory'",
         with(saved, [&](auto& s) { s.options.korekty.kolory = first.options.korekty.kolory; })},
        {savedWith("typ=", ""), first, "Failed to get data for 'typ'",
         with(saved, [&](auto& s) { s.options.typ = first.options.typ; })},
        {savedWith("typ=", "typ=sz:MPL2\n"), first, "Invalid data type for 'typ'",
         with(saved, [&](auto& s) { s.options.typ = first.options.typ; })},
        {savedWith("left=", "left=hex:01,00,00,00\n"), first, "Invalid data type for 'left'",
         with(saved, [&](auto& s) { s.left = first.left; })},
        {savedWith("sciezka=", "sciezka=dword:1\n"), first, "Invalid data type for 'sciezka'",
         with(saved, [&](auto& s) { s.sciezka = first.sciezka; })},
        // A missing directory reads as empty.
        {savedWith("sciezka=", ""), first, "", with(saved, [](auto& s) { s.sciezka = ""; })},
        // The first of several bad values is reported.
        {"fps=sz:25\nkopia=dword:1\n", first, "Failed to get data for 'kolory'",
         with(first,
              [](auto& s) {
                  // Only kopia is good in this file. The missing sciezka reads as empty, not as
                  // the window's path, and the missing kolory is reported first, following key
                  // order rather than file order.
                  s.options.kopia = true;
                  s.sciezka = "";
              })},
        // A store with only the update group keeps every value of the window.
        {"[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\npomijaj=sz:\n", first,
         "Failed to get data for 'kolory'", with(first, [](auto& s) { s.sciezka = ""; })},
    };
    // Each case starts from its own window state, so kept values can be told apart from read ones.
    for (const Case& c : cases) {
        writeFile(c.text);
        WindowSettings u = c.start;
        EXPECT_EQ(loadError(u), c.error) << c.text;
        EXPECT_TRUE(u == c.expected) << c.text;
    }
}

// A choice's index that names no item is damaged: it keeps the window's value and is reported
// as a value of another type. The last item of each list is still an item.
TEST_F(WindowSettingsTest, AChoiceIndexOutsideItsListIsADamagedValue) {
    // The highest valid typ index, one below the size of kConversionTargets.
    const auto lastTarget = static_cast<std::int32_t>(kConversionTargets.size()) - 1;
    const auto fpsOf = [](std::int32_t fps) {
        return [fps](WindowSettings& s) { s.options.fps = fps; };
    };
    const auto typOf = [](std::int32_t typ) {
        return [typ](WindowSettings& s) { s.options.typ = typ; };
    };
    const WindowSettings saved = savedValues();
    const WindowSettings first = defaults();
    // fps 0 and 6 are accepted, while -1 and 7 are not. Extreme int32 values must be rejected
    // rather than wrapped.
    const struct {
        std::string fps, typ;
        std::string error;
        WindowSettings expected;
    } cases[] = {
        {"-1", "1", "Invalid data type for 'fps'", with(saved, fpsOf(first.options.fps))},
        {"7", "1", "Invalid data type for 'fps'", with(saved, fpsOf(first.options.fps))},
        {"99", "1", "Invalid data type for 'fps'", with(saved, fpsOf(first.options.fps))},
        {"2147483647", "1", "Invalid data type for 'fps'", with(saved, fpsOf(first.options.fps))},
        {"-2147483648", "1", "Invalid data type for 'fps'", with(saved, fpsOf(first.options.fps))},
        {"0", "1", "", with(saved, fpsOf(0))},
        {"6", "-7", "Invalid data type for 'typ'", with(saved, typOf(first.options.typ))},
        {"6", "-1", "Invalid data type for 'typ'", with(saved, typOf(first.options.typ))},
        {"6", std::to_string(lastTarget + 1), "Invalid data type for 'typ'",
         with(saved, typOf(first.options.typ))},
        {"6", std::to_string(lastTarget), "", with(saved, typOf(lastTarget))},
        // Both damaged: the first is reported, once, and both keep the window's values.
        {"-1", "-1", "Invalid data type for 'fps'",
         with(saved,
              [&](auto& s) {
                  s.options.fps = first.options.fps;
                  s.options.typ = first.options.typ;
              })},
    };
    for (const auto& c : cases) {
        // fps is replaced first, then typ in that result, giving kSaved with both lines changed.
        writeFile(savedWith("typ=", "typ=dword:" + c.typ + "\n",
                            savedWith("fps=", "fps=dword:" + c.fps + "\n")));
        // Starting from the defaults means a rejected choice must equal its first-start value.
        WindowSettings u = first;
        EXPECT_EQ(loadError(u), c.error) << c.fps << " " << c.typ;
        EXPECT_TRUE(u == c.expected) << c.fps << " " << c.typ;
    }
}

// Almost every field differs from defaults(), and sciezka holds raw bytes above 0x7f, so the round
// trip checks nearly every field.
TEST_F(WindowSettingsTest, SaveThenLoadRoundTrips) {
    WindowSettings saved = savedValues();
    saved.options = {.korekty = {.kolory = false,
                                 .kroj = true,
                                 .slesz = true,
                                 .zamiana = false,
                                 .interpunkcja = false},
                     .format = true,
                     .kopia = false,
                     .fps = 6,
                     .typ = 1};
    saved.wysokosc = 451;
    saved.szerokosc = 496;
    saved.top = 0;
    saved.left = 0;
    saved.sciezka = "/mnt/\xaf\xf3\xb3w";
    SettingsStore store(file());
    saveWindowSettings(store, saved);
    WindowSettings loaded = defaults();
    loadWindowSettings(store, loaded);
    EXPECT_TRUE(loaded == saved);
}

// Saving the main group rewrites its lines and leaves the aktualizacja group after it readable,
// with its value.
TEST_F(WindowSettingsTest, SavingKeepsTheUpdateGroup) {
    writeFile(std::string(kSaved) + "[aktualizacja]\npomijaj=sz:Wersja 2.0\n");
    SettingsStore store(file());
    saveWindowSettings(store, defaults());
    EXPECT_EQ(store.readGroup("aktualizacja")->string("pomijaj"), "Wersja 2.0");
    EXPECT_EQ(store.readGroup(kMainGroup)->dword("left"), 705);
}

// A file named Trelomat where the directory belongs makes the first-start save fail. The error
// names the first key, and the window keeps its values.
TEST_F(WindowSettingsTest, AFirstStartThatCannotSaveReportsIt) {
    config_.write("Trelomat", "not a directory");
    WindowSettings u = defaults();
    EXPECT_EQ(loadError(u), "Failed to set data for 'kolory'");
    EXPECT_TRUE(u == defaults());
}
