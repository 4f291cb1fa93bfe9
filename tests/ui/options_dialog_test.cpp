/*
 * Tests the options dialog reached from the main window's hidden panel, using the ShownMainWindow
 * fixture and its settings file. open() shows Panel1, clicks Panel4 and polls until the program's
 * own modal run has the dialog on screen, then runs the test's actions and closes whatever is left
 * open. stored() and content() read back what the dialog wrote, and ModalWatcher catches the error
 * box raised by a damaged value. The last test runs TForm3's update check against a loopback
 * HttpServer with the stored switch off and then on.
 */
#include "modal_watcher.h"
#include "settings/update_option.h"
#include "settings/update_state.h"
#include "shown_window.h"
#include "support/http_server.h"
#include "support/qt_app.h"
#include "ui/glyph_button.h"
#include "ui/main_window.h"
#include "ui/new_version_dialog.h"
#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace trelomat;
using namespace std::chrono_literals;

namespace {

class OptionsDialog : public ShownMainWindow {
protected:
    // Opens the dialog from the hidden menu, runs `act` on it and closes it with the close box
    // when `act` left it open. Returns whether it showed.
    bool open(const std::function<void(TOptionsDialog&)>& act) {
        bool shown = false;
        // Polled from within the dialog's modal run; the lambda captures locals by reference,
        // which stay valid because the click below returns only after that run ends.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The program runs the dialog modally itself: it is not Qt's active modal widget.
            TOptionsDialog* dialog = form->optionsDialog;
            if (!dialog->isVisible() || !QTest::qWaitForWindowExposed(dialog))
                return;
            timer.stop();
            shown = true;
            act(*dialog);
            if (dialog->isVisible())
                dialog->close();
        });
        timer.start(5);
        form->Panel1->show();
        // The click at (5, 5) on Panel4 opens the dialog, and the poll above runs inside its modal
        // run.
        QTest::mouseClick(form->Panel4, Qt::LeftButton, {}, {5, 5});
        return shown;
    }

    // Reads the update switch back from the file, not from the dialog.
    bool stored() const { return updateCheckEnabled(SettingsStore(file())); }
};

} // namespace

TEST_F(OptionsDialog, OkStoresTheCloseBoxDoesNot) {
    ASSERT_TRUE(open([](TOptionsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Opcje dodatkowe"));
        EXPECT_EQ(dialog.size(), QSize(241, 122));
        EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(0x1B, 0x34, 0x39));
        EXPECT_EQ(dialog.sprawdzaj->text(), QStringLiteral("Sprawdzaj aktualizacje przy starcie"));
        EXPECT_TRUE(dialog.sprawdzaj->isChecked()) << "ticked by default";
        dialog.sprawdzaj->click();
        // (30, 12) lies on the OK button, which stores the choice and closes the dialog.
        QTest::mouseClick(dialog.GlyphButton1, Qt::LeftButton, {}, {30, 12});
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_FALSE(stored());
    // The whole section as written, with the switch stored as dword 0.
    EXPECT_NE(content().find("[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\n"
                             "pomijaj=sz:\nsprawdzaj=dword:0\n"),
              std::string::npos)
        << content();

    // Reopening shows the stored choice; this time the close box closes the dialog.
    ASSERT_TRUE(open([](TOptionsDialog& dialog) {
        EXPECT_FALSE(dialog.sprawdzaj->isChecked()) << "the stored choice";
        dialog.sprawdzaj->click();
    }));
    EXPECT_FALSE(stored()) << "the close box stores nothing";
}

TEST_F(OptionsDialog, Utf8IsStoredAndSteersTheWindowsRun) {
    // Before any choice the run keeps the encoding it read.
    EXPECT_EQ(form->runOptions().encoding, WrittenEncoding::AsRead);
    ASSERT_TRUE(open([](TOptionsDialog& dialog) {
        EXPECT_EQ(dialog.utf8->text(), QStringLiteral("Zapisuj napisy w UTF-8"));
        EXPECT_EQ(dialog.utf8->geometry(), QRect(16, 44, 209, 17));
        EXPECT_EQ(dialog.utf8->font(), dialog.sprawdzaj->font()) << "in the dialog's style";
        EXPECT_FALSE(dialog.utf8->isChecked()) << "off by default";
        dialog.utf8->click();
        QTest::mouseClick(dialog.GlyphButton1, Qt::LeftButton, {}, {30, 12});
    }));
    // OK writes the choice to the [opcje] section, and the main window's run options follow it at
    // once.
    EXPECT_NE(content().find("[opcje]\nutf8=dword:1\n"), std::string::npos) << content();
    EXPECT_EQ(form->runOptions().encoding, WrittenEncoding::Utf8);

    ASSERT_TRUE(open([](TOptionsDialog& dialog) {
        EXPECT_TRUE(dialog.utf8->isChecked()) << "the stored choice";
        dialog.utf8->click();
    }));
    EXPECT_EQ(form->runOptions().encoding, WrittenEncoding::Utf8)
        << "the close box changes nothing";
    EXPECT_NE(content().find("[opcje]\nutf8=dword:1\n"), std::string::npos) << content();
}

TEST_F(OptionsDialog, ADamagedValueIsReportedAndShownOff) {
    // A string where a dword is expected.
    writeFile("[aktualizacja]\nsprawdzaj=sz:tak\n");
    // Created before open() so it catches the error box raised while the dialog loads the value.
    ModalWatcher errorBox;
    ASSERT_TRUE(open([](TOptionsDialog& dialog) { EXPECT_FALSE(dialog.sprawdzaj->isChecked()); }));
    EXPECT_TRUE(errorBox.shown);
    EXPECT_EQ(errorBox.text, QStringLiteral("Invalid data type for 'sprawdzaj'"));
}

// The update check against a loopback server: switched off, no request arrives.
TEST_F(OptionsDialog, SwitchedOffTheProgramAsksNoServer) {
    // Any request would be answered, so a zero count below means none was made.
    HttpServer server(HttpServer::Behaviour::Answer, "Wersja 1.3.2\r\n");
    const QUrl url(server.base() + "/soft/trelomat.txt");
    SettingsStore store(file());
    storeUpdateCheckEnabled(store, false);
    const std::string before = content();
    TForm3 off;
    off.FormCreate({file(), url, 10s});
    // Gives a check that was started time to reach the server before counting.
    QTest::qWait(1500);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(content(), before) << "nothing stored either";

    // The same URL with the switch on must get exactly one request.
    storeUpdateCheckEnabled(store, true);
    TForm3 on;
    on.FormCreate({file(), url, 10s});
    EXPECT_TRUE(waitUntil([&] { return server.requests() == 1; }));
    // The check ends by storing its day, before the settings directory goes.
    EXPECT_TRUE(waitUntil([&] { return readUpdateState(store)->aktualizacja != 0.0; }));
}
