/*
 * Exercises the main window's behaviour on the ShownMainWindow fixture: resizing, the banner's
 * corner menu and link region, where dialogs open, an update notice over each dialog, Ctrl+S, and
 * saving, reloading and failing to save settings. ModalWatcher reports whether a dialog was shown,
 * with its name, title, frame and text, and UrlRecorder collects opened URLs. Settings are read
 * back through the fixture's content() and file(). home_ and config_ are fixture folders the tests
 * write into.
 */
#include "modal_watcher.h"
#include "shown_window.h"
#include "ui/about_dialog.h"
#include "ui/colours.h"
#include "ui/glyph_button.h"
#include "ui/links.h"
#include "ui/main_window.h"
#include "ui/new_version_dialog.h"
#include "ui/options_dialog.h"
#include "ui/preview_window.h"
#include "ui/saved_dialog.h"
#include "url_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

using namespace trelomat;

namespace {

// The window as the program start shows it, with its two dialogs.
class WindowBehaviour : public ShownMainWindow {
protected:
    // Returns the screen size as a point so callers can subtract from x and y directly.
    QPoint screenSize() const {
        const QSize size = form->screen()->geometry().size();
        return {size.width(), size.height()};
    }

    // Where the dialog belongs over the main window, by outer sizes.
    QPoint centredOnForm(const QRect& dialog) const {
        // Centres by outer frames with integer division; a 600-wide frame at left 100 and a
        // 221-wide dialog give (600 − 221) / 2 + 100 = 189 + 100 = 289.
        const QRect window = form->frameGeometry();
        return {(window.width() - dialog.width()) / 2 + window.left(),
                (window.height() - dialog.height()) / 2 + window.top()};
    }
};

// The menu entries show their highlight through this palette colour.
QColor background(QLabel* label) {
    return label->palette().color(QPalette::Window);
}

} // namespace

TEST_F(WindowBehaviour, TheLowerControlsFollowTheClientHeight) {
    // Each case gives the asked height, the resulting height, and the y of the buttons and kopia
    // and the list's height. Asking 100 is raised to the 426 minimum, 166 less than 592, so the
    // buttons move to 533 − 166 = 367 and the list shrinks to 213 − 166 = 47.
    const struct {
        int asked;
        int height;
        int buttons, kopia, list;
    } cases[] = {
        {592, 592, 533, 536, 213},
        {100, 426, 367, 370, 47}, // the smallest window
        {700, 700, 641, 644, 321},
    };
    for (const auto& c : cases) {
        // The width of 800 is asked but must come out as 496.
        form->resize(800, c.asked);
        EXPECT_EQ(form->size(), QSize(496, c.height)) << c.asked;
        for (TGlyphButton* button : {form->start, form->GlyphButton1, form->GlyphButton2})
            EXPECT_EQ(button->y(), c.buttons) << c.asked;
        EXPECT_EQ(form->kopia->y(), c.kopia) << c.asked;
        EXPECT_EQ(form->ScrollBox1->height(), c.list) << c.asked;
        EXPECT_EQ(form->ScrollBox1->width(), 465) << c.asked;
        EXPECT_EQ(form->start->x(), 16) << c.asked;
    }
}

TEST_F(WindowBehaviour, TheBannerCornerOpensTheMenuAndTheRestClosesIt) {
    // The menu opens only for x below 40 and y below 10, and moving anywhere else closes it. The
    // hand cursor covers x 61 to 429 and y up to 114, so (60, 50), (430, 50) and (61, 115) keep
    // the arrow.
    const struct {
        QPoint at;
        bool menu;
        bool hand;
    } moves[] = {
        {{39, 9}, true, false},    {{40, 9}, false, false},   {{0, 0}, true, false},
        {{39, 10}, false, false},  {{60, 50}, false, false},  {{61, 50}, false, true},
        {{429, 114}, false, true}, {{430, 50}, false, false}, {{61, 115}, false, false},
    };
    for (const auto& move : moves) {
        // Calls the handler directly with banner coordinates, with no mouse event involved.
        form->Image1MouseMove(move.at);
        EXPECT_EQ(form->Panel1->isVisible(), move.menu) << move.at.x() << "," << move.at.y();
        EXPECT_EQ(form->Image1->cursor().shape(),
                  move.hand ? Qt::PointingHandCursor : Qt::ArrowCursor)
            << move.at.x() << "," << move.at.y();
    }

    // The real mouse: the corner opens the menu, and the entries light up under it.
    QTest::mouseMove(form->Image1, {200, 60});
    // Real mouse moves through QTest, first away from the corner and then into it.
    QTest::mouseMove(form->Image1, {5, 5});
    EXPECT_TRUE(form->Panel1->isVisible());
    // The move is in the entry's own coordinates, and only the entry under the mouse takes the
    // highlight.
    QTest::mouseMove(form->Panel4, {50, 10});
    EXPECT_EQ(background(form->Panel4), toQColor(kMenuHighlight));
    EXPECT_EQ(background(form->Panel2), toQColor(kWindowBackground));
    EXPECT_EQ(background(form->Panel3), toQColor(kWindowBackground));
    QTest::mouseMove(form->Panel2, {50, 10});
    EXPECT_EQ(background(form->Panel2), toQColor(kMenuHighlight));
    EXPECT_EQ(background(form->Panel4), toQColor(kWindowBackground));
    // Leaving the menu keeps the colours.
    QTest::mouseMove(form->Image1, {300, 60});
    // Moving back over the banner hides the menu, but Panel2 keeps its highlight.
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_EQ(background(form->Panel2), toQColor(kMenuHighlight));
}

TEST_F(WindowBehaviour, ABannerClickInsideTheLinkOpensTheWebSite) {
    // browser.opened collects the URLs opened for the web site's scheme.
    UrlRecorder browser(webSiteUrl().scheme());
    // Each point lies just outside the link region (left of x 61, below y 114, right of x 429), so
    // none of them may open anything.
    for (const QPoint at : {QPoint(60, 50), QPoint(61, 115), QPoint(430, 20)})
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, at);
    EXPECT_TRUE(browser.opened.empty());
    // A left click and a right click inside both open the site, giving two equal URLs.
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, {61, 50});
    QTest::mouseClick(form->Image1, Qt::RightButton, {}, {200, 114});
    EXPECT_EQ(browser.opened, std::vector<QUrl>(2, webSiteUrl()));
}

TEST_F(WindowBehaviour, ABannerLinkThatCannotOpenIsIgnored) {
    ModalWatcher watcher;
    // (100, 50) lies in the link region; no dialog may appear within 20 ms when the link cannot
    // open.
    form->Image1MouseDown({100, 50});
    QTest::qWait(20);
    EXPECT_FALSE(watcher.shown);
}

TEST_F(WindowBehaviour, AboutOpensCentredOnTheWindow) {
    form->Image1MouseMove({5, 5});
    // The callback runs while About is shown and checks that the menu has already hidden.
    ModalWatcher watcher([this](QDialog&) { EXPECT_FALSE(form->Panel1->isVisible()); });
    QTest::mouseClick(form->Panel3, Qt::LeftButton, {}, {50, 10});
    ASSERT_TRUE(watcher.shown);
    EXPECT_EQ(watcher.name, QStringLiteral("Form2"));
    EXPECT_EQ(watcher.title, QStringLiteral("About :)"));
    EXPECT_EQ(watcher.frame.topLeft(), centredOnForm(watcher.frame));
}

TEST_F(WindowBehaviour, ADialogThatWouldLeaveTheScreenIsCentredOnTheScreen) {
    const QPoint screen = screenSize();
    // Sticking out at the right or bottom, and at the top or left: a dialog is always wholly on
    // the screen.
    for (const QPoint window : {QPoint(screen.x() - 300, 100), QPoint(100, screen.y() - 200),
                                QPoint(-300, 100), QPoint(100, -400), QPoint(-300, -400)}) {
        // The five positions push the window past the right, bottom, left and top edges and past
        // both top and left; each time the dialog must be centred on the screen instead of on the
        // window.
        form->move(window);
        ModalWatcher watcher;
        // Opens About directly, without going through the menu.
        form->Panel3Click();
        ASSERT_TRUE(watcher.shown);
        const QRect& dialog = watcher.frame;
        EXPECT_EQ(dialog.topLeft(),
                  QPoint((screen.x() - dialog.width()) / 2, (screen.y() - dialog.height()) / 2))
            << window.x() << "," << window.y();
    }
}

TEST_F(WindowBehaviour, TheUpdateNoticeOverEveryDialogWorksAndEitherClosesFirst) {
    // One subtitle file gives previewEntry(0) an entry to show.
    home_.write("a.txt", "{1}{2}a\r\n");
    form->DirectoryListBox1Change();
    ASSERT_EQ(form->pliki().size(), 1u);
    // Each row names a dialog, says how to open it, and gives the dialog and its OK button.
    const struct {
        const char* name;
        std::function<void()> open;
        QDialog* dialog;
        TGlyphButton* ok;
    } dialogs[] = {
        {"About", [&] { form->Panel3Click(); }, form->Form2, form->Form2->GlyphButton1},
        {"the confirmation", [&] { form->Panel2Click(); }, form->Form5, form->Form5->GlyphButton1},
        {"the options", [&] { form->Panel4Click(); }, form->optionsDialog,
         form->optionsDialog->GlyphButton1},
        {"the preview", [&] { form->previewEntry(0); }, form->previewWindow,
         form->previewWindow->GlyphButton1},
    };
    TForm3 notice;
    const NewVersionNotice announcement{QStringLiteral("Wersja 9.9.9\r\nNowa!"), {}};
    for (const auto& opened : dialogs) {
        // Each dialog is run twice, closing the dialog first and then the notice first.
        for (const bool dialogFirst : {true, false}) {
            const std::string what = std::string(opened.name) + (dialogFirst ? ", it first" : "");
            bool noticeOnTop = false;
            bool escapeKeptIt = false;
            bool dialogClosed = false;
            bool noticeClosed = false;
            // The notice arrives while the dialog runs; the dialog's OK and the notice's OK both
            // work at once.
            QTimer::singleShot(0, [&] {
                // The outer timer runs once the dialog's loop is running and shows the notice;
                // this inner timer runs after PokazNowaWersje has been called, inside whichever
                // event loop is then running.
                QTimer::singleShot(0, [&] {
                    // Waits, up to qWaitFor's default timeout, for the notice to become the active
                    // window.
                    noticeOnTop = notice.isVisible() && QTest::qWaitFor([&] {
                                      return QApplication::activeWindow() == &notice;
                                  });
                    // Escape must not close the notice.
                    QTest::keyClick(&notice, Qt::Key_Escape);
                    escapeKeptIt = notice.isVisible();
                    const auto closeDialog = [&] {
                        // (20, 10) lies inside any of the 71 by 25 buttons.
                        QTest::mouseClick(opened.ok, Qt::LeftButton, {}, {20, 10});
                        dialogClosed = !opened.dialog->isVisible();
                    };
                    const auto closeNotice = [&] {
                        QTest::mouseClick(notice.GlyphButton2, Qt::LeftButton, {}, {20, 10});
                        noticeClosed = !notice.isVisible();
                    };
                    if (dialogFirst) {
                        closeDialog();
                        closeNotice();
                    } else {
                        closeNotice();
                        closeDialog();
                    }
                    // A failing test must not hang.
                    notice.close();
                    // Both windows are closed anyway, so opened.open() returns even after a failed
                    // check.
                    opened.dialog->close();
                });
                notice.PokazNowaWersje(announcement);
            });
            // Returns once the dialog has closed, and only then are the flags checked.
            opened.open();
            EXPECT_TRUE(noticeOnTop) << what;
            EXPECT_TRUE(escapeKeptIt) << what;
            EXPECT_TRUE(dialogClosed) << what;
            EXPECT_TRUE(noticeClosed) << what;
            // Nothing is left blocked: the main window takes clicks again.
            const bool before = form->kolory->isChecked();
            // kolory toggling on a click shows that no window still blocks input to the main
            // window.
            QTest::mouseClick(form->kolory, Qt::LeftButton, {}, {5, 5});
            EXPECT_NE(form->kolory->isChecked(), before) << what;
        }
    }
}

TEST_F(WindowBehaviour, CtrlSSavesAndConfirmsOtherKeysDoNot) {
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->kopia->setChecked(true);
    const std::string before = content();
    // Ctrl+Shift+S, Ctrl+Alt+S and plain S must neither show a dialog nor change the settings
    // file.
    for (const auto modifiers :
         {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier,
          Qt::KeyboardModifiers(Qt::NoModifier)}) {
        ModalWatcher watcher;
        // A null widget sends the key to the active window.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_S, modifiers);
        QTest::qWait(5);
        EXPECT_FALSE(watcher.shown);
        EXPECT_EQ(content(), before);
    }

    ModalWatcher watcher;
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(watcher.shown);
    EXPECT_EQ(watcher.name, QStringLiteral("Form5"));
    EXPECT_EQ(watcher.frame.topLeft(), centredOnForm(watcher.frame));
    // kopia is ticked before the save, so the file must now hold it as dword:1.
    EXPECT_NE(content().find("kopia=dword:1\n"), std::string::npos);
}

TEST_F(WindowBehaviour, SavedOptionsComeBackAndLaterChangesDoNot) {
    // Opens the menu first so that the click reaches Panel2.
    form->Image1MouseMove({5, 5});
    form->slesz->setChecked(true);
    form->format->setChecked(true);
    // fps index 5 is "29.970" and typ index 1 is "MPL2".
    form->fps->setCurrentIndex(5);
    form->typ->setCurrentIndex(1);
    form->resize(496, 500);
    form->move(33, 44);
    {
        ModalWatcher watcher;
        QTest::mouseClick(form->Panel2, Qt::LeftButton, {}, {50, 10});
        EXPECT_TRUE(watcher.shown);
        EXPECT_FALSE(form->Panel1->isVisible());
    }
    // Changed, not saved.
    form->slesz->setChecked(false);
    // These changes are made after the save, so the next window must not see them.
    form->fps->setCurrentIndex(0);

    Tform1 next;
    // A second Tform1 reads the saved settings back when FormCreate runs.
    next.FormCreate();
    EXPECT_TRUE(next.slesz->isChecked());
    EXPECT_TRUE(next.format->isChecked());
    // fps must be shown because format was saved ticked.
    EXPECT_TRUE(next.fps->isVisibleTo(&next));
    EXPECT_EQ(next.fps->currentIndex(), 5);
    EXPECT_EQ(next.typ->currentIndex(), 1);
    EXPECT_EQ(next.size(), QSize(496, 500));
    // The position saved was form's own, set earlier with move(33, 44).
    EXPECT_EQ(next.pos(), form->pos());
    EXPECT_EQ(next.shownDirectory(), home());
}

TEST_F(WindowBehaviour, ASaveThatCannotWriteIsShownInsteadOfTheConfirmation) {
    // Another process holds the settings file's lock past the save's wait: the save gives up,
    // says so and changes nothing.
    {
        const std::string before = content();
        form->kopia->setChecked(!form->kopia->isChecked());
        // The settings lock sits in a file named after the settings file with ".lock" appended.
        const std::string lockPath = file().string() + ".lock";
        const int other = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(other, 0);
        // An exclusive lock held by this test keeps the save from taking its own lock.
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        form->Image1MouseMove({5, 5});
        ModalWatcher watcher;
        QTest::mouseClick(form->Panel2, Qt::LeftButton, {}, {50, 10});
        // The error names 'kolory', and no confirmation follows it.
        EXPECT_EQ(watcher.text, QStringLiteral("Failed to set data for 'kolory'"));
        ::close(other);
        // Releasing the lock afterwards must not complete the save; the file stays as it was.
        EXPECT_EQ(content(), before);
        ModalWatcher confirmation;
        QTest::qWait(20);
        EXPECT_FALSE(confirmation.shown);
    }
    // A file where the settings folder belongs.
    std::filesystem::remove_all(config_.path() / "Trelomat");
    // A plain file named Trelomat takes the settings folder's place, so the save fails with the
    // same message.
    config_.write("Trelomat", "");
    // The earlier click hid the menu, so it is opened again.
    form->Image1MouseMove({5, 5});
    {
        ModalWatcher watcher;
        QTest::mouseClick(form->Panel2, Qt::LeftButton, {}, {50, 10});
        EXPECT_EQ(watcher.text, QStringLiteral("Failed to set data for 'kolory'"));
    }
    ModalWatcher confirmation;
    QTest::qWait(20);
    // No confirmation may follow the failed save within 20 ms.
    EXPECT_FALSE(confirmation.shown);
}
