/*
 * Tests the update-state helpers on a temporary settings file. createUpdateState adds the
 * aktualizacja group, with a zeroed eight-byte day and an empty skipped line, only when the group
 * is absent. storeCheckDay and storeSkippedLine return false and write nothing without the group.
 * readUpdateState returns nothing without the group, but reads a present group even when its
 * values are damaged.
 */
#include "settings/update_state.h"
#include "support/config_home.h"

#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;

using UpdateStateTest = ConfigHome;

TEST_F(UpdateStateTest, CreatedOnceWithFirstTimeValues) {
    SettingsStore store(file());
    // With no file, the read returns an empty optional.
    EXPECT_FALSE(readUpdateState(store));
    createUpdateState(store);
    EXPECT_EQ(content(), "; Trelomat settings. Values: name=dword:<decimal>, name=sz:<text>, "
                         "name=hex:<bytes>\n"
                         "[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\npomijaj=sz:\n");
    // Both stores succeed because the group now exists. The second create that follows leaves them
    // in place.
    EXPECT_TRUE(storeCheckDay(store, 45000.0));
    EXPECT_TRUE(storeSkippedLine(store, "Wersja 1.4.0"));
    createUpdateState(store);
    const auto state = readUpdateState(store);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->aktualizacja, 45000.0);
    EXPECT_EQ(state->pomijaj, "Wersja 1.4.0");
    // The day is also checked as the eight raw bytes written for 45000.0.
    EXPECT_NE(content().find("aktualizacja=hex:00,00,00,00,00,f9,e5,40\n"), std::string::npos);
}

TEST_F(UpdateStateTest, NothingIsStoredIntoAnAbsentGroup) {
    writeFile("kolory=dword:1\n");
    SettingsStore store(file());
    EXPECT_FALSE(storeCheckDay(store, 45000.0));
    // Neither store creates the group, so the file keeps its bytes.
    EXPECT_FALSE(storeSkippedLine(store, "Wersja 2"));
    EXPECT_EQ(content(), "kolory=dword:1\n");
}

// A day that is missing, short, of dword type or unparsable reads as 0.0. A pomijaj of another
// type reads as empty. Each value is judged alone, so a good value survives beside a bad one.
TEST_F(UpdateStateTest, MissingOrDamagedValuesReadAsFirstTimeValues) {
    struct Case {
        std::string group;
        double day;
        std::string skipped;
    };
    const std::vector<Case> cases = {
        {"pomijaj=sz:Wersja 2\n", 0.0, "Wersja 2"},
        {"aktualizacja=hex:00,00,00,00\npomijaj=sz:Wersja 2\n", 0.0, "Wersja 2"},
        {"aktualizacja=dword:0\n", 0.0, ""},
        {"aktualizacja=hex:zz\n", 0.0, ""},
        {"aktualizacja=hex:00,00,00,00,00,f9,e5,40\npomijaj=dword:1\n", 45000.0, ""},
        {"aktualizacja=hex:00,00,00,00,00,f9,e5,40\n", 45000.0, ""},
    };
    for (const auto& c : cases) {
        writeFile("[aktualizacja]\n" + c.group);
        const auto state = readUpdateState(SettingsStore(file()));
        // The group exists in every case, so the read returns a state each time.
        ASSERT_TRUE(state) << c.group;
        EXPECT_EQ(state->aktualizacja, c.day) << c.group;
        EXPECT_EQ(state->pomijaj, c.skipped) << c.group;
    }
}
