/*
 * Tests the about dialog (TForm2) and the confirmation dialog (TForm5). Clicking the author labels
 * opens mailto links, and a link that cannot open is reported in a box while the dialog stays.
 * Each dialog closes only on the keys or buttons its cases name. execWith runs a dialog modally
 * with a step queued to run inside its loop, and a five-second timer ends any dialog still open.
 */
#include "modal_watcher.h"
#include "ui/about_dialog.h"
#include "ui/glyph_button.h"
#include "ui/links.h"
#include "ui/saved_dialog.h"
#include "url_recorder.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace trelomat;

namespace {

// Shows the dialog as the main window does, modally, and runs `whileShown` in it. A dialog
// still open after five seconds is closed with the result -1.
int execWith(QDialog& dialog, const std::function<void()>& whileShown) {
    // A zero timer fires only once exec has started its loop, so whileShown acts on the dialog
    // while it is shown.
    QTimer::singleShot(0, &dialog, whileShown);
    // Without this guard a dialog that never closes would block the test; the result -1 then fails
    // the Accepted check.
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });
    return dialog.exec();
}

} // namespace

TEST(AboutDialog, TheAuthorsNamesOpenMailToThem) {
    TForm2 dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    UrlRecorder mail(QStringLiteral("mailto"));
    QTest::mouseClick(dialog.Label5, Qt::LeftButton);
    QTest::mouseClick(dialog.Label5, Qt::LeftButton);
    QTest::mouseClick(dialog.Label6, Qt::LeftButton);
    QTest::mouseClick(dialog.Label3, Qt::LeftButton);
    // Four clicks give three recorded links, so one of the clicks on Label6 or Label3 opens no
    // mailto link.
    ASSERT_EQ(mail.opened.size(), 3u);
    const QString subject =
        QStringLiteral("?subject=Wiadomosc_wyslana_z_programu_Trelomat_Napisow");
    EXPECT_EQ(mail.opened[0], mail.opened[1]); // each click opens a new message
    EXPECT_TRUE(mail.opened[0].toString().endsWith(subject));
    EXPECT_TRUE(mail.opened[0].toString().startsWith(QStringLiteral("mailto:")));
    EXPECT_NE(mail.opened[0], mail.opened[2]);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(AboutDialog, AMailLinkThatCannotOpenIsShownAndTheDialogStays) {
    TForm2 dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Offscreen, nothing opens "mailto:" links unless a handler is set.
    ModalWatcher watcher;
    // With no handler registered for mailto, opening fails and the failure is shown in a box.
    QTest::mouseClick(dialog.Label6, Qt::LeftButton);
    EXPECT_EQ(watcher.title, QStringLiteral("Trelomat Zorozoz"));
    EXPECT_EQ(
        watcher.text,
        QStringLiteral("No application is associated with the specified file for this operation."));
    EXPECT_TRUE(dialog.isVisible());
}

// What closes each dialog: the keys of `staysOpen` leave it open, `closes` then ends it as
// accepted.
TEST(Dialogs, OkClosesThemAndOtherKeysDoNot) {
    using Act = std::function<void(QDialog&)>;
    const auto key = [](Qt::Key k) { return [k](QDialog& d) { QTest::keyClick(&d, k); }; };
    const auto keyPress = [](Qt::Key k) { return [k](QDialog& d) { QTest::keyPress(&d, k); }; };
    const auto keyRelease = [](Qt::Key k) { return [k](QDialog& d) { QTest::keyRelease(&d, k); }; };
    const Act clickOk = [](QDialog& d) {
        auto* ok = d.findChild<TGlyphButton*>(QStringLiteral("GlyphButton1"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton, {}, {20, 10});
    };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        std::vector<Act> staysOpen;
        Act closes;
    };
    const auto about = [] { return std::make_unique<TForm2>(); };
    const auto confirmation = [] { return std::make_unique<TForm5>(); };
    const std::vector<Case> cases = {
        {"about: Escape and Enter, then OK",
         about,
         {key(Qt::Key_Escape), key(Qt::Key_Return)},
         clickOk},
        // The confirmation closes when Enter is released, not when it is pressed.
        {"confirmation: Return",
         confirmation,
         {key(Qt::Key_Escape), key(Qt::Key_Space), keyPress(Qt::Key_Return)},
         keyRelease(Qt::Key_Return)},
        {"confirmation: keypad Enter",
         confirmation,
         {key(Qt::Key_Escape), key(Qt::Key_Space), keyPress(Qt::Key_Enter)},
         keyRelease(Qt::Key_Enter)},
        {"confirmation: OK", confirmation, {}, clickOk},
    };
    for (const Case& c : cases) {
        const auto dialog = c.make();
        bool stayed = false;
        // The stays-open steps run inside the modal loop, and visibility is sampled before the
        // closing step.
        const int result = execWith(*dialog, [&] {
            for (const Act& act : c.staysOpen)
                act(*dialog);
            stayed = dialog->isVisible();
            c.closes(*dialog);
        });
        EXPECT_TRUE(stayed) << c.name;
        // Only the closing step may end the dialog, and it must end it as accepted.
        EXPECT_EQ(result, QDialog::Accepted) << c.name;
    }
}
