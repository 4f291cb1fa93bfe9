/*
 * Tests the update-check switch, the dword sprawdzaj in the aktualizacja group. It reads as on
 * when the file, the group or the value is absent, reads as off for a stored 0, and throws for a
 * value of another type. Storing it into a missing group creates the group along with the check
 * state's first-time values.
 */
#include "settings/errors.h"
#include "settings/update_option.h"
#include "settings/update_state.h"
#include "support/config_home.h"

#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;

using UpdateOptionTest = ConfigHome;

TEST_F(UpdateOptionTest, OnUnlessStoredOff) {
    SettingsStore store(file());
    EXPECT_TRUE(updateCheckEnabled(store)) << "no settings file";
    writeFile("kolory=dword:1\n[aktualizacja]\npomijaj=sz:\n");
    EXPECT_TRUE(updateCheckEnabled(store)) << "no value";
    // Keys match without regard to case, so SPRAWDZAJ turns the check off.
    writeFile("[aktualizacja]\nSPRAWDZAJ=dword:0\n");
    EXPECT_FALSE(updateCheckEnabled(store));
    writeFile("[aktualizacja]\nsprawdzaj=sz:0\n");
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message, then rethrows so that EXPECT_THROW still
                // sees the SettingsError.
                updateCheckEnabled(store);
            } catch (const SettingsError& error) {
                EXPECT_STREQ(error.what(), "Invalid data type for 'sprawdzaj'");
                throw;
            }
        },
        SettingsError);
}

// Stored into a group that is not there yet, the switch brings the check's first-time values
// with it; stored into the group, it leaves the other values as they are.
TEST_F(UpdateOptionTest, StoredBesideTheCheckState) {
    writeFile("kolory=dword:1\n");
    SettingsStore store(file());
    storeUpdateCheckEnabled(store, false);
    EXPECT_EQ(content(),
              "kolory=dword:1\n[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\n"
              "pomijaj=sz:\nsprawdzaj=dword:0\n");
    // Storing the switch also left a readable update state behind.
    ASSERT_TRUE(readUpdateState(store));
    EXPECT_FALSE(updateCheckEnabled(store));

    // With the group present, the switch is stored beside pomijaj and leaves it as it was.
    storeSkippedLine(store, "Wersja 2");
    storeUpdateCheckEnabled(store, true);
    EXPECT_TRUE(updateCheckEnabled(store));
    EXPECT_EQ(readUpdateState(store)->pomijaj, "Wersja 2");
}
