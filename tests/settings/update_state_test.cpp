#include "settings/errors.h"
#include "settings/update_state.h"
#include "support/config_home.h"

#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;

using UpdateStateTest = ConfigHome;

TEST_F(UpdateStateTest, CreatedOnceWithFirstTimeValues) {
    SettingsStore store(file());
    EXPECT_FALSE(readUpdateState(store));
    createUpdateState(store);
    EXPECT_EQ(content(), "; Trelomat settings. Values: name=dword:<decimal>, name=sz:<text>, "
                         "name=hex:<bytes>\n"
                         "[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\npomijaj=sz:\n");
    EXPECT_TRUE(storeCheckDay(store, 45000.0));
    EXPECT_TRUE(storeSkippedLine(store, "Wersja 1.4.0"));
    createUpdateState(store);
    const auto state = readUpdateState(store);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->aktualizacja, 45000.0);
    EXPECT_EQ(state->pomijaj, "Wersja 1.4.0");
    EXPECT_NE(content().find("aktualizacja=hex:00,00,00,00,00,f9,e5,40\n"), std::string::npos);
}

TEST_F(UpdateStateTest, NothingIsStoredIntoAnAbsentGroup) {
    writeFile("kolory=dword:1\n");
    SettingsStore store(file());
    EXPECT_FALSE(storeCheckDay(store, 45000.0));
    EXPECT_FALSE(storeSkippedLine(store, "Wersja 2"));
    EXPECT_EQ(content(), "kolory=dword:1\n");
}

TEST_F(UpdateStateTest, BadValuesFailTheRead) {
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
    for (const auto& c : cases) {
        writeFile("[aktualizacja]\n" + c.group);
        SettingsStore store(file());
        try {
            readUpdateState(store);
            ADD_FAILURE() << c.error;
        } catch (const SettingsError& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
    writeFile("[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\n");
    EXPECT_EQ(readUpdateState(SettingsStore(file()))->pomijaj, "");
}
