/*
 * Tests the utf8 switch, a dword kept in an opcje group of its own. It reads as off when absent,
 * ignores utf8 values in the main or update group, and throws for a value of another type. Storing
 * it appends the opcje group at the end of the file. The window settings load also reads it into
 * WindowOptions, reporting a bad value while keeping the window's current one.
 */
#include "settings/errors.h"
#include "settings/utf8_option.h"
#include "settings/window_settings.h"
#include "support/config_home.h"

#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;

using Utf8OptionTest = ConfigHome;

TEST_F(Utf8OptionTest, OffUnlessStoredOnInAGroupOfItsOwn) {
    SettingsStore store(file());
    EXPECT_FALSE(utf8Enabled(store)) << "no settings file";
    EXPECT_FALSE(WindowOptions{}.utf8) << "the window's default";
    writeFile("kolory=dword:1\nutf8=dword:1\n[aktualizacja]\nutf8=dword:1\n");
    // Same-named values in other groups do not count.
    EXPECT_FALSE(utf8Enabled(store)) << "only the group opcje counts";

    storeUtf8Enabled(store, true);
    EXPECT_TRUE(utf8Enabled(store));
    // A missing opcje group is appended after the existing lines, which all stay.
    EXPECT_EQ(content(), "kolory=dword:1\nutf8=dword:1\n[aktualizacja]\nutf8=dword:1\n"
                         "[opcje]\nutf8=dword:1\n");
    storeUtf8Enabled(store, false);
    EXPECT_FALSE(utf8Enabled(store));

    writeFile("[opcje]\nutf8=sz:1\n");
    EXPECT_THROW(utf8Enabled(store), SettingsError);
}

TEST_F(Utf8OptionTest, TheWindowsLoadReadsIt) {
    SettingsStore store(file());
    WindowSettings settings;
    // The load returns an optional error, which is empty here.
    ASSERT_FALSE(loadWindowSettings(store, settings)) << "a first start";
    EXPECT_FALSE(settings.options.utf8);
    storeUtf8Enabled(store, true);
    ASSERT_FALSE(loadWindowSettings(store, settings));
    EXPECT_TRUE(settings.options.utf8);
    WindowOptions other = settings.options;
    other.utf8 = false;
    // Changing only utf8 makes the options unequal, so equality covers that field.
    EXPECT_FALSE(other == settings.options);

    // A damaged value is reported and keeps what the window held; the others are read.
    std::string damaged = content();
    // 12 is the length of "utf8=dword:1", so exactly that text is replaced.
    damaged.replace(damaged.find("utf8=dword:1"), 12, "utf8=sz:x");
    writeFile(damaged);
    settings.options.utf8 = false;
    const auto error = loadWindowSettings(store, settings);
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), "Invalid data type for 'utf8'");
    // The false set before the load survives the damaged value.
    EXPECT_FALSE(settings.options.utf8);
}
