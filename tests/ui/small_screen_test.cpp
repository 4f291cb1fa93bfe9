/*
 * Checks where the main window starts on a 1024 x 600 screen, both on a first start with no
 * settings and on a start that finds a stored size and place. Each test runs only the creation
 * handler, without showing the window, and then compares the window's geometry and the settings it
 * wrote.
 */
#include "support/config_home.h"
#include "ui/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;

// Runs on a screen 1024 x 600 pixels (data/small_screen.json).
class SmallScreen : public ConfigHome {
protected:
    void SetUp() override {
        ConfigHome::SetUp();
        // Every expected number below is computed from this screen, so the test stops here if the
        // screen is different.
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 600));
    }
};

TEST_F(SmallScreen, TheFirstStartFillsTheScreenHeightLess40AtTheTop) {
    Tform1 form;
    form.FormCreate();
    // An outer height of 560 with the layout's frame of 24.
    EXPECT_EQ(form.size(), QSize(496, 536));
    // Centring divides up the room left by an outer width of 510 rather than the client's 496:
    // (1024 - 510) / 2 = 257.
    EXPECT_EQ(form.pos(), QPoint((1024 - 510) / 2, 0));
    // The height cap is the screen height less the same frame of 24.
    EXPECT_EQ(form.maximumHeight(), 600 - 24);
    EXPECT_NE(content().find("wysokosc=dword:536\n"), std::string::npos);
    EXPECT_NE(content().find("top=dword:0\n"), std::string::npos);
}

TEST_F(SmallScreen, LaterStartsTakeTheStoredSizeAndPlace) {
    writeFile("kolory=dword:1\nkroj=dword:1\nzamiana=dword:1\nslesz=dword:0\n"
              "interpunkcja=dword:1\nformat=dword:0\nkopia=dword:0\nfps=dword:2\ntyp=dword:0\n"
              "wysokosc=dword:480\nszerokosc=dword:496\ntop=dword:30\nleft=dword:40\n");
    Tform1 form;
    form.FormCreate();
    EXPECT_EQ(form.size(), QSize(496, 480));
    EXPECT_EQ(form.pos(), QPoint(40, 30));
}
