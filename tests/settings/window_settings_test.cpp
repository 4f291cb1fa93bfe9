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
        WindowSettings u;
        u.top = 244;
        u.left = 705;
        u.sciezka = "/home/ola";
        return u;
    }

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

constexpr const char* kSaved = "kolory=dword:0\nkroj=dword:0\nzamiana=dword:0\nslesz=dword:1\n"
                               "interpunkcja=dword:0\nformat=dword:1\nkopia=dword:1\nfps=dword:7\n"
                               "typ=dword:-1\nwysokosc=dword:700\nszerokosc=dword:800\n"
                               "top=dword:-30\nleft=dword:5000\nsciezka=sz:/mnt/filmy\n";

bool operator==(const WindowSettings& a, const WindowSettings& b) {
    return std::tie(a.kolory, a.kroj, a.zamiana, a.slesz, a.interpunkcja, a.format, a.kopia, a.fps,
                    a.typ, a.wysokosc, a.szerokosc, a.top, a.left, a.sciezka) ==
           std::tie(b.kolory, b.kroj, b.zamiana, b.slesz, b.interpunkcja, b.format, b.kopia, b.fps,
                    b.typ, b.wysokosc, b.szerokosc, b.top, b.left, b.sciezka);
}

} // namespace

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

TEST_F(WindowSettingsTest, LoadsStoredValuesAsTheyAre) {
    writeFile(kSaved);
    WindowSettings u = defaults();
    EXPECT_EQ(loadError(u), "");
    WindowSettings expected{false, false, false, true, false, true, true,
                            7,     -1,    700,   800,  -30,   5000, "/mnt/filmy"};
    EXPECT_TRUE(u == expected);
}

TEST_F(WindowSettingsTest, AnyNonZeroNumberTicks) {
    writeFile(std::string(kSaved).replace(0, 14, "kolory=dword:-5"));
    WindowSettings u = defaults();
    u.kolory = false;
    EXPECT_EQ(loadError(u), "");
    EXPECT_TRUE(u.kolory);
}

TEST_F(WindowSettingsTest, SaveThenLoadRoundTrips) {
    WindowSettings saved{false, true, false, true, false, true, false,
                         6,     1,    451,   496,  0,     0,    std::string("/mnt/\xaf\xf3\xb3w")};
    SettingsStore store(file());
    zapiszUstawienia(store, saved);
    WindowSettings loaded = defaults();
    loadWindowSettings(store, loaded);
    EXPECT_TRUE(loaded == saved);
}

TEST_F(WindowSettingsTest, ABadValueKeepsItsDefaultAndTheOthersAreRead) {
    struct Case {
        std::string from, to, error;
    };
    const std::vector<Case> cases = {
        {"kolory=dword:0\n", "", "Failed to get data for 'kolory'"},
        {"typ=dword:-1\n", "", "Failed to get data for 'typ'"},
        {"typ=dword:-1\n", "typ=sz:MPL2\n", "Invalid data type for 'typ'"},
        {"left=dword:5000\n", "left=hex:01,00,00,00\n", "Invalid data type for 'left'"},
        {"sciezka=sz:/mnt/filmy\n", "sciezka=dword:1\n", "Invalid data type for 'sciezka'"},
    };
    const WindowSettings saved{false, false, false, true, false, true, true,
                               7,     -1,    700,   800,  -30,   5000, "/mnt/filmy"};
    for (const auto& c : cases) {
        std::string text = kSaved;
        text.replace(text.find(c.from), c.from.size(), c.to);
        writeFile(text);
        WindowSettings u = defaults();
        EXPECT_EQ(loadError(u), c.error);
        WindowSettings expected = saved;
        const std::string name = c.from.substr(0, c.from.find('='));
        if (name == "kolory")
            expected.kolory = defaults().kolory;
        else if (name == "typ")
            expected.typ = defaults().typ;
        else if (name == "left")
            expected.left = defaults().left;
        else
            expected.sciezka = defaults().sciezka;
        EXPECT_TRUE(u == expected) << c.error;
    }
}

TEST_F(WindowSettingsTest, TheFirstOfSeveralBadValuesIsReported) {
    writeFile("fps=sz:25\nkopia=dword:1\n");
    WindowSettings u = defaults();
    EXPECT_EQ(loadError(u), "Failed to get data for 'kolory'");
    WindowSettings expected = defaults();
    expected.kopia = true;
    expected.sciezka = ""; // missing, so empty
    EXPECT_TRUE(u == expected);
}

TEST_F(WindowSettingsTest, AStoreWithOnlyTheUpdateGroupKeepsEveryDefault) {
    writeFile("[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\npomijaj=sz:\n");
    WindowSettings u = defaults();
    EXPECT_EQ(loadError(u), "Failed to get data for 'kolory'");
    WindowSettings expected = defaults();
    expected.sciezka = ""; // missing, so empty
    EXPECT_TRUE(u == expected);
}

TEST_F(WindowSettingsTest, AMissingDirectoryReadsAsEmpty) {
    std::string saved = kSaved;
    saved.erase(saved.find("sciezka"));
    writeFile(saved);
    WindowSettings u = defaults();
    EXPECT_EQ(loadError(u), "");
    EXPECT_EQ(u.sciezka, "");
}

TEST_F(WindowSettingsTest, SavingKeepsTheUpdateGroup) {
    writeFile(std::string(kSaved) + "[aktualizacja]\npomijaj=sz:Wersja 2.0\n");
    SettingsStore store(file());
    zapiszUstawienia(store, defaults());
    EXPECT_EQ(store.readGroup("aktualizacja")->string("pomijaj"), "Wersja 2.0");
    EXPECT_EQ(store.readGroup(kMainGroup)->dword("left"), 705);
}

TEST_F(WindowSettingsTest, AFirstStartThatCannotSaveReportsIt) {
    config_.write("Trelomat", "not a directory");
    WindowSettings u = defaults();
    EXPECT_EQ(loadError(u), "Failed to set data for 'kolory'");
    EXPECT_TRUE(u == defaults());
}
