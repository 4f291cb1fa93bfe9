/*
 * Tests the update-state helpers in this file against a settings file in a temporary config home.
 * Creating the aktualizacja group fills it with a zeroed eight-byte day and an empty pomijaj, and
 * only when the group is absent. Storing the day or the skipped line returns false and writes
 * nothing unless the group already exists. Reading throws a SettingsError naming the value when
 * the day is missing or of another type, or when pomijaj has another type.
 */
#include "settings/errors.h"
#include "settings/stan_aktualizacji.h"
#include "support/config_home.h"

#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;

using StanAktualizacjiTest = ConfigHome;

// A second create after values are stored must leave them untouched. The stored day is checked
// both through the read and as the eight raw bytes in the file.
TEST_F(StanAktualizacjiTest, CreatedOnceWithFirstTimeValues) {
    SettingsStore store(file());
    // With no file yet, the read yields an empty optional rather than throwing.
    EXPECT_FALSE(wczytajStanAktualizacji(store));
    utworzStanAktualizacji(store);
    // A new file starts with the header comment line, then the group.
    EXPECT_EQ(content(), "; Trelomat settings. Values: name=dword:<decimal>, name=sz:<text>, "
                         "name=hex:<bytes>\n"
                         "[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\npomijaj=sz:\n");
    EXPECT_TRUE(zapiszDateAktualizacji(store, 45000.0));
    EXPECT_TRUE(zapiszPomijaj(store, "Wersja 1.4.0"));
    utworzStanAktualizacji(store);
    const auto stan = wczytajStanAktualizacji(store);
    ASSERT_TRUE(stan);
    EXPECT_EQ(stan->aktualizacja, 45000.0);
    EXPECT_EQ(stan->pomijaj, "Wersja 1.4.0");
    EXPECT_NE(content().find("aktualizacja=hex:00,00,00,00,00,f9,e5,40\n"), std::string::npos);
}

// The file holds only main-group values, so both stores return false and the bytes stay identical:
// no group is created as a side effect.
TEST_F(StanAktualizacjiTest, NothingIsStoredIntoAnAbsentGroup) {
    writeFile("kolory=dword:1\n");
    SettingsStore store(file());
    EXPECT_FALSE(zapiszDateAktualizacji(store, 45000.0));
    EXPECT_FALSE(zapiszPomijaj(store, "Wersja 2"));
    EXPECT_EQ(content(), "kolory=dword:1\n");
}

TEST_F(StanAktualizacjiTest, BadValuesFailTheRead) {
    struct Case {
        std::string group, error;
    };
    const std::vector<Case> cases = {
        {"pomijaj=sz:\n", "Failed to get data for 'aktualizacja'"},
        {"aktualizacja=hex:00,00,00,00\n", "Invalid data type for 'aktualizacja'"},
        {"aktualizacja=dword:0\n", "Invalid data type for 'aktualizacja'"},
        {"aktualizacja=hex:00,00,00,00,00,00,00,00\npomijaj=dword:1\n",
         "Invalid data type for 'pomijaj'"},
    };
    // Each case rewrites the whole file and builds a new store on it.
    for (const auto& c : cases) {
        writeFile("[aktualizacja]\n" + c.group);
        SettingsStore store(file());
        try {
            wczytajStanAktualizacji(store);
            // Reached only if the read did not throw, and the expected message becomes the failure
            // text.
            ADD_FAILURE() << c.error;
        } catch (const SettingsError& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
    // A missing pomijaj alone is tolerated and reads as an empty string.
    writeFile("[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\n");
    EXPECT_EQ(wczytajStanAktualizacji(SettingsStore(file()))->pomijaj, "");
}
