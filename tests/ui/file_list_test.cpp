/*
 * Drives the main window's file list through the FileList fixture. Each test writes subtitle files
 * into a temporary directory and shows it. It then checks the names listed, the status bar panels,
 * the tick state held in pliki(), and the list view's geometry, colours, hints, scrolling and
 * keys. Ticks made by click, keyboard, the two glyph buttons or the program all land in the same
 * pliki() entries, and the panels and the start button are read back from them. Rescans are
 * started by podfoldery, DirectoryListBox1Change or showDirectory, and PhaseRecorder captures the
 * status each rescan shows on its way.
 */
#include "file_list_fixture.h"
#include "filelist/display_name.h"
#include "filelist/geometry.h"
#include "support/avi_file.h"
#include "support/deep_tree.h"
#include "support/temp_dir.h"
#include "ui/colours.h"
#include "ui/file_list_view.h"
#include "ui/glyph_button.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace trelomat;
using namespace trelomat::ui_test;
using testing_support::aviBytes;
namespace fs = std::filesystem;

TEST_F(FileList, RescanWalksInOrderShowingEachPhaseAtOnce) {
    dir.write("a.txt", kMdvd);
    dir.write("X/x.txt", kMpl2);
    dir.write("Y/y.txt", kMdvd);
    dir.write("notes.txt", "not subtitles");
    ASSERT_TRUE(form->showDirectory(dir.path()));
    // Created after showDirectory, so the three phases it records come from the rescan that
    // ticking podfoldery starts, not from the first scan.
    PhaseRecorder recorder(*form);

    form->podfoldery->setChecked(true); // ticking it rescans at once
    // With subdirectories included, the top file comes first and then each subdirectory's file in
    // turn: a.txt, then X's, then Y's. notes.txt is missing because its content is not subtitles.
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "x.txt", "y.txt"}));
    ASSERT_EQ(recorder.phases.size(), 3u);
    EXPECT_EQ(recorder.words(),
              (std::vector<QString>{"KASOWANIE LISTY", "WYSZUKIWANIE", "WYPEŁNIANIE LISTY"}));
    // Only the second phase both waits and shows the hourglass; the first has no hourglass and the
    // third no longer waits.
    EXPECT_FALSE(recorder.phases[0].hourglass);
    EXPECT_TRUE(recorder.phases[1].waiting);
    EXPECT_TRUE(recorder.phases[1].hourglass);
    EXPECT_FALSE(recorder.phases[2].waiting);
    EXPECT_EQ(panel(0), QStringLiteral("GOTOWY"));
    // Once done, the first panel reads GOTOWY and no override cursor is left behind. brak stays
    // hidden, although its text is already set.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->brak->isVisible());
    EXPECT_EQ(form->brak->text(), QStringLiteral("Brak plików z napisami w podanym katalogu."));
    // sciezka() holds the full path, so the second entry names the file inside X.
    EXPECT_EQ(form->pliki()[1].sciezka(), (dir.path() / "X/x.txt").string());

    // Unticking podfoldery rescans too, and the subdirectories' files drop out.
    form->podfoldery->setChecked(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt"}));
}

TEST_F(FileList, CountsTicksAndEnablesStartOnlyWhileSomethingIsTicked) {
    dir.write("a.txt", kMdvd);
    dir.write("b.txt", kMdvd);
    dir.write("c.txt", kMdvd);
    showTree();
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/3"));
    EXPECT_FALSE(form->start->buttonEnabled());

    // Ticking rows 0 and 2 gives 2/3 and enables start; the panel counts ticks over all entries.
    click(0);
    click(2);
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 2/3"));
    EXPECT_TRUE(form->start->buttonEnabled());
    EXPECT_TRUE(form->pliki()[0].zaznaczony && form->pliki()[2].zaznaczony);

    // The keyboard unticks the current row; a click on the format label ticks nothing.
    QTest::keyClick(form->fileListView, Qt::Key_Space);
    // The current row is 2, the last row clicked, so Space toggles its tick off.
    EXPECT_FALSE(form->pliki()[2].zaznaczony);
    QTest::mouseClick(form->fileListView, Qt::LeftButton, {},
                      form->fileListView->labelRect(1).center());
    EXPECT_FALSE(form->pliki()[1].zaznaczony);
    // Home makes row 0 current and Space toggles its tick off, leaving 0/3 with start disabled
    // again.
    QTest::keyClick(form->fileListView, Qt::Key_Home);
    QTest::keyClick(form->fileListView, Qt::Key_Space);
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/3"));
    EXPECT_FALSE(form->start->buttonEnabled());
}

TEST_F(FileList, HiddenAndReadOnlyFilesAreEntriesNobodyCanTickByHand) {
    dir.write(".ukryty.txt", kMdvd);
    // Mode 0444 leaves the file readable by all and writable by none, so it is listed but wlaczony
    // is false.
    const fs::path readOnly = dir.write("tylko.txt", kMdvd);
    ::chmod(readOnly.c_str(), 0444);
    dir.write("zwykly.txt", kMdvd);
    dir.write(".ukryty/w_ukrytym.txt", kMdvd);
    showTree({}, true);
    // The hidden file at the top is listed, but w_ukrytym.txt inside the hidden directory is not.
    ASSERT_EQ(names(), (std::vector<std::string>{".ukryty.txt", "tylko.txt", "zwykly.txt"}));
    EXPECT_FALSE(form->pliki()[0].wlaczony);
    EXPECT_FALSE(form->pliki()[1].wlaczony);
    EXPECT_TRUE(form->pliki()[2].wlaczony);

    // A click on a disabled row ticks nothing.
    click(1);
    form->fileListView->setFocus();
    QTest::keyClick(form->fileListView, Qt::Key_Space); // the current row is the first, disabled
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/3"));

    // GlyphButton2Click ticks only the entries that may be ticked by hand, one of the three.
    form->GlyphButton2Click();
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 1/3"));
    EXPECT_TRUE(form->pliki()[2].zaznaczony);
    EXPECT_TRUE(form->start->buttonEnabled());

    // The program may tick a disabled entry; untick-all clears it too.
    form->pliki().setTicked(0, true);
    // The count includes a disabled entry the program ticked, so it reads 2/3.
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 2/3"));
    form->GlyphButton1Click();
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/3"));
    EXPECT_FALSE(form->start->buttonEnabled());
    // A disabled entry looks disabled: its text is not drawn in black.
    EXPECT_EQ(pixelsOf(1, Qt::black), 0);
    // Row 2, which is enabled, does draw black, so row 1's zero is not merely a row drawing
    // nothing at all.
    EXPECT_GT(pixelsOf(2, Qt::black), 0);
}

TEST_F(FileList, TickButtonsShowForTwoOrMoreEntriesAndAnEmptyListSaysSo) {
    // With no files, brak shows, the panel reads 0/0, and neither start nor the tick buttons are
    // available.
    showTree();
    EXPECT_TRUE(form->brak->isVisible());
    EXPECT_EQ(form->brak->text(), QStringLiteral("Brak plików z napisami w podanym katalogu."));
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/0"));
    EXPECT_FALSE(form->start->buttonEnabled());
    EXPECT_FALSE(form->tickButtonsShown());

    dir.write("a.txt", kMdvd);
    // DirectoryListBox1Change rescans the shown directory and picks up the file just written.
    form->DirectoryListBox1Change();
    EXPECT_FALSE(form->brak->isVisible());
    // A single entry is not enough to show the tick buttons.
    EXPECT_FALSE(form->tickButtonsShown());
    EXPECT_FALSE(form->GlyphButton1->isVisible());

    dir.write("b.txt", kMdvd);
    form->DirectoryListBox1Change();
    // The second file brings the count to two, the least that shows both buttons.
    EXPECT_TRUE(form->tickButtonsShown());
    EXPECT_TRUE(form->GlyphButton1->isVisible());
    EXPECT_TRUE(form->GlyphButton2->isVisible());

    // The buttons' clicks reach the list.
    QTest::mouseClick(form->GlyphButton2, Qt::LeftButton, {}, {5, 5});
    // GlyphButton2 ticks both entries (2/2), and GlyphButton1 then clears them (0/2).
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 2/2"));
    QTest::mouseClick(form->GlyphButton1, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/2"));
}

TEST_F(FileList, UnknownRatesTurnRedWhileTheTimingConversionIsOn) {
    // One movie header is shared by the three .avi files. Only a, c and e get one, so b and d have
    // no movie beside them.
    const std::string avi = aviBytes(40000, 1000, 640, 480);
    for (const char* name : {"a", "b", "c", "d", "e"})
        dir.write(std::string(name) + ".txt", kMdvd);
    for (const char* name : {"a", "c", "e"})
        dir.write(std::string(name) + ".avi", avi);
    showTree();
    // While format is off, the third panel is empty and no row is red, whether its rate is known
    // or not.
    EXPECT_TRUE(panel(2).isEmpty());
    EXPECT_EQ(form->fileListView->textColour(1), QColor(Qt::black));
    EXPECT_EQ(pixelsOf(1, QColor(255, 0, 0)), 0);

    // Turning format on shows fps and fpsNapis and counts the entries without a known rate: b and
    // d make 2 of 5.
    form->format->setChecked(true);
    EXPECT_FALSE(form->fps->isHidden());
    EXPECT_FALSE(form->fpsNapis->isHidden());
    EXPECT_EQ(panel(2), QStringLiteral("  Nieznane fps: 2/5"));
    // The last panel grows with its text, in its place beside the second.
    const QLabel* last = form->StatusBarPanels[2];
    // x 260 keeps the panel beside the second one. A width of at least its text's advance means
    // the text is never cut.
    EXPECT_EQ(last->x(), 260);
    EXPECT_GE(last->contentsRect().width(), last->fontMetrics().horizontalAdvance(panel(2)));
    // Rows 1 and 3 are b and d. The colour the view reports and the pixels it draws must agree for
    // every row.
    for (std::size_t row = 0; row < 5; ++row) {
        const bool unknown = row == 1 || row == 3;
        EXPECT_EQ(form->fileListView->textColour(row),
                  unknown ? QColor(255, 0, 0) : QColor(Qt::black))
            << row;
        EXPECT_EQ(pixelsOf(row, QColor(255, 0, 0)) > 0, unknown) << row;
    }

    // Turning format off hides fps again, empties the panel and draws row 1 without red.
    form->format->setChecked(false);
    EXPECT_TRUE(form->fps->isHidden());
    EXPECT_TRUE(panel(2).isEmpty());
    EXPECT_EQ(pixelsOf(1, QColor(255, 0, 0)), 0);
}

TEST_F(FileList, RowsSitAtTheirPlacesAndNarrowWhenTheyOverflow) {
    // The names n10 to n22 all have two digits, so their sort order matches their numbers.
    for (int i = 0; i < 13; ++i)
        dir.write("n" + std::to_string(10 + i) + ".txt", kMdvd);
    showTree();
    // The geometry checked below depends on the list box being 213 tall.
    ASSERT_EQ(form->ScrollBox1->height(), 213);
    TFileListView& view = *form->fileListView;
    for (std::size_t row = 0; row < 3; ++row) {
        // Rows are 15 pixels apart, starting at y 5. The field starts at x 10 and is 395 wide and
        // 13 tall. The label starts 10 pixels after the field ends, at 10 + 395 + 10 = 415.
        EXPECT_EQ(view.fieldRect(row), QRect(10, 5 + 15 * static_cast<int>(row), 395, 13));
        EXPECT_EQ(view.labelRect(row).topLeft(), QPoint(415, 5 + 15 * static_cast<int>(row)));
    }
    EXPECT_GT(view.labelRect(0).width(), 0);
    QCoreApplication::processEvents(); // the list box shows or hides its scroll bar
    EXPECT_FALSE(form->ScrollBox1->verticalScrollBar()->isVisible());
    // The scroll bar appears exactly where the rows narrow: 15 * 13 + 11 = 206.
    for (const int height : {207, 206}) {
        // okienkoPlikow lays the rows out again for the new height. At 207 all thirteen rows fit
        // and the field keeps 395; at 206 the bar takes 20 pixels and the field shrinks to 375.
        form->ScrollBox1->resize(form->ScrollBox1->width(), height);
        form->okienkoPlikow();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.fieldWidth(), height == 207 ? 395 : 375);
        EXPECT_EQ(form->ScrollBox1->verticalScrollBar()->isVisible(), height == 206);
    }
    form->ScrollBox1->resize(form->ScrollBox1->width(), 213);

    // A fourteenth row needs 15 * 14 + 11 = 221 pixels, more than the box, so the narrow layout
    // holds. The label moves to 10 + 375 + 10 = 395.
    dir.write("n23.txt", kMdvd);
    form->DirectoryListBox1Change();
    EXPECT_EQ(view.fieldWidth(), 375);
    EXPECT_EQ(view.labelRect(13).left(), 395);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->ScrollBox1->verticalScrollBar()->isVisible());
    // The last row can be scrolled into view whole.
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    // At the maximum scroll, row 13's bottom must lie within the viewport, so the content height
    // covers the last row whole.
    bar->setValue(bar->maximum());
    EXPECT_LE(view.fieldRect(13).bottom() - bar->value(), form->ScrollBox1->viewport()->height());
}

TEST_F(FileList, EachWheelNotchMovesTheListThreeRowsWithinItsEnds) {
    for (int i = 0; i < 40; ++i)
        dir.write("n" + std::to_string(10 + i) + ".txt", kMdvd);
    showTree();
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    // Sends a vertical wheel event to the given widget at its centre. 120 is one notch, and a
    // positive delta scrolls up.
    const auto wheel = [this](QWidget* part, int delta) {
        const QPoint at = part->rect().center();
        QWheelEvent event(at, part->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(part, &event);
    };
    // At the top, scrolling up stays at 0.
    wheel(form->fileListView, 120);
    EXPECT_EQ(bar->value(), 0);
    // One notch down moves three 15-pixel rows, 45 pixels; the next two notches add 90, reaching
    // 135.
    wheel(form->fileListView, -120);
    wheel(form->fileListView, -240); // two notches at once
    EXPECT_EQ(bar->value(), 135);
    // A wheel over the scroll bar itself moves by the same step: 135 - 45 = 90.
    wheel(bar, 120);
    EXPECT_EQ(bar->value(), 90);
    wheel(form->fileListView, 60); // half a notch waits for its other half
    EXPECT_EQ(bar->value(), 90);
    wheel(form->fileListView, 60);
    // The two halves add up to one notch: 90 - 45 = 45.
    EXPECT_EQ(bar->value(), 45);
    // A notch down from 10 below the maximum stops at the maximum rather than going past it.
    bar->setValue(bar->maximum() - 10);
    wheel(form->fileListView, -120);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Likewise, a notch up from 20 stops at 0.
    bar->setValue(20);
    wheel(form->fileListView, 120);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(FileList, TheScrollBarsArrowsStandOutFromTheList) {
    for (int i = 0; i < 40; ++i)
        dir.write("n" + std::to_string(10 + i) + ".txt", kMdvd);
    showTree();
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    // The bar is grabbed as drawn, so the check sees real pixels rather than palette settings.
    const QImage image = bar->grab().toImage();
    // The up arrow's button is the top square of the bar; count the pixels of it that are far
    // darker than the list's colour.
    int dark = 0;
    const int side = bar->width();
    // Only a square as wide as the bar, at its top, is scanned, since that square holds the up
    // arrow.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            dark += image.pixelColor(x, y).lightness() < 90;
    // More than four dark pixels means an arrow is drawn. Since the button colour equals the list
    // background, only the arrow sets the button apart.
    EXPECT_GT(dark, 4);
    EXPECT_EQ(bar->palette().color(QPalette::Button), toQColor(kListBackground));
}

TEST_F(FileList, HintCarriesTheDirectoryAndTheMovieData) {
    dir.write("film.txt", kMdvd);
    dir.write("film.avi", aviBytes(40000, 135000, 720, 576));
    dir.write("inny.txt", kMdvd);
    showTree();
    // Every hint starts with the entry's directory, ending in a slash.
    const QString directory = QString::fromStdString(dir.path().string() + "/");
    // The fps decimal separator follows the default locale: 25,000 under Polish, 25.000 under C.
    // The rest of the hint is the same.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(form->fileListView->hintText(0),
              directory + "\nRozdzielczosc: 720x576\nfps: 25,000\nCzas trwania : 01:30:00");
    // setDefault is process-wide, so the C locale is set back before further checks and tests.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(form->fileListView->hintText(0),
              directory + "\nRozdzielczosc: 720x576\nfps: 25.000\nCzas trwania : 01:30:00");
    // inny.txt has no movie beside it, so its hint is the directory alone.
    EXPECT_EQ(form->fileListView->hintText(1), directory);
}

// Hovering a check box shows its hint: a directory name is never taken for markup, and no line
// wraps, however long.
TEST_F(FileList, TheHintShowsItsLinesUnwrappedAndAsWritten) {
    // The name holds markup-like text and is long enough that a wrapping tooltip would break its
    // line.
    const std::string sub = "Seriale <b>i</b> &amp; filmy z lat dziewięćdziesiątych, "
                            "odcinki od pierwszego do ostatniego";
    fs::create_directories(dir.path() / sub);
    dir.write(sub + "/film.txt", kMdvd);
    dir.write(sub + "/film.avi", aviBytes(40000, 135000, 720, 576));
    showTree(sub);
    const QString hint = form->fileListView->hintText(0);
    const QPoint at = form->fileListView->fieldRect(0).center();
    // A tooltip help event at the centre of row 0's field acts as if the pointer rested there.
    QHelpEvent help(QEvent::ToolTip, at, form->fileListView->mapToGlobal(at));
    QApplication::sendEvent(form->fileListView, &help);
    QLabel* tip = nullptr;
    // The shown hint is found as a visible top-level widget named qtooltip_label.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("qtooltip_label") && window->isVisible())
            tip = qobject_cast<QLabel*>(window);
    ASSERT_NE(tip, nullptr);
    QTextDocument shown;
    // Parsing the tooltip text as HTML gives the hint back. So the name's angle brackets and
    // ampersand were escaped, not read as markup.
    shown.setHtml(tip->text());
    EXPECT_EQ(shown.toPlainText(), hint);
    const QStringList lines = hint.split(u'\n');
    // Four lines: the directory, resolution, fps and duration.
    ASSERT_EQ(lines.size(), 4);
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, tip->fontMetrics().horizontalAdvance(line));
    // Four lines must fit in a width at least as wide as the widest line and a height under five
    // line spacings, so no line wrapped.
    EXPECT_GE(tip->contentsRect().width(), widest);
    EXPECT_LT(tip->height(), 5 * tip->fontMetrics().lineSpacing());
    // Hides the tooltip, which would otherwise stay up after the test.
    QToolTip::hideText();
}

// What lies too deep for a path to name is reported after the rescan, which still lists the rest.
TEST_F(FileList, ARescanReportsWhatLiesTooDeepToReach) {
    dir.write("a.txt", kMdvd);
    // DeepTree places kMdvd files under the test directory, and the report quotes its longName().
    const testing_support::DeepTree tree(dir.path(), kMdvd);
    showTree();
    {
        // The blocker keeps the tick from rescanning at once, so the rescan runs below, inside the
        // try that catches its report.
        const QSignalBlocker quiet(form->podfoldery);
        form->podfoldery->setChecked(true);
    }
    std::string reported;
    try {
        // The rescan throws a runtime_error naming the first unreachable path and counting the
        // others.
        form->DirectoryListBox1Change();
    } catch (const std::runtime_error& error) {
        reported = error.what();
    }
    EXPECT_EQ(reported, tree.longName() + ": path too long to reach, skipped (and 1 more)");
    // The reachable a.txt is still listed and the panel reads GOTOWY, so the report comes after
    // the rescan completed.
    EXPECT_EQ(names(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(panel(0), QStringLiteral("GOTOWY"));
}

TEST_F(FileList, NamesThatAreNotUtf8ShowAsWindows1250) {
    const std::string lodz = "\xA3\xF3\x64\x9F";  // "Łódź" in Windows-1250
    const std::string zolw = "\xBF\xF3\xB3w.txt"; // "żółw.txt"
    // The outer directory's name is UTF-8 and the inner one's is not, so the path mixes both.
    fs::create_directories(dir.path() / "źle" / lodz);
    dir.write("źle/" + lodz + "/" + zolw, kMdvd);
    showTree("źle");
    bool listed = false;
    // The directory list shows the inner directory under its converted name; trimmed() drops the
    // spacing around the item text.
    for (int i = 0; i < form->DirectoryListBox1->count(); ++i)
        listed =
            listed || form->DirectoryListBox1->item(i)->text().trimmed() == QStringLiteral("Łódź");
    EXPECT_TRUE(listed);

    // Showing the inner directory lists the file under its raw bytes; conversion happens only for
    // display.
    showTree(fs::path("źle") / lodz);
    ASSERT_EQ(names(), (std::vector<std::string>{zolw}));
    // A UTF-8 part of the path stays as it is next to a Windows-1250 part.
    EXPECT_EQ(form->fileListView->hintText(0),
              QString::fromStdString(dir.path().string()) + QStringLiteral("/źle/Łódź/"));
    // displayName converts a raw name for display.
    EXPECT_EQ(displayName(zolw), "żółw.txt");
    // A byte with no character in the code page turns into a replacement sequence, while the rest
    // of the name, slash included, is kept.
    EXPECT_EQ(displayName("a\x81"
                          "b/ok"),
              "a\xEF\xBF\xBD"
              "b/ok"); // unassigned byte
}

TEST_F(FileList, KeysMoveTheCurrentRowWithinTheListAndKeepItInView) {
    for (int i = 0; i < 40; ++i)
        dir.write("n" + std::to_string(10 + i) + ".txt", kMdvd);
    showTree();
    TFileListView& view = *form->fileListView;
    // The view needs focus to receive the key clicks.
    view.setFocus();
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    // A page is as many whole rows as the list box shows: 211 / 15.
    ASSERT_EQ(form->ScrollBox1->viewport()->height() / 15, 14);
    // One key press with its modifiers, and the row expected to be current after it.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::size_t current;
    };
    // Worked through: from row 1, Page Down moves 14 rows to 15, then to 29. A third press would
    // reach 43 but is held at the last row, 39, and Page Up from 39 gives 25.
    const std::vector<Step> steps = {
        {Qt::Key_Up, {}, 0}, // at the top it stays
        {Qt::Key_Down, {}, 1},
        {Qt::Key_Down, {}, 2},
        {Qt::Key_Up, {}, 1},
        {Qt::Key_PageDown, {}, 15},
        {Qt::Key_PageDown, {}, 29},
        {Qt::Key_PageDown, {}, 39}, // held at the last row
        {Qt::Key_Down, {}, 39},
        {Qt::Key_PageUp, {}, 25},
        {Qt::Key_Home, {}, 0},
        {Qt::Key_PageUp, {}, 0},
        {Qt::Key_End, {}, 39},
        {Qt::Key_Up, {}, 38},
        {Qt::Key_Home, Qt::ControlModifier, 38}, // Ctrl and Alt leave the keys to others
        {Qt::Key_Down, Qt::AltModifier, 38},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&view, step.key, step.modifiers);
        EXPECT_EQ(view.currentRow(), step.current) << step.key;
        const QRect field = view.fieldRect(view.currentRow());
        EXPECT_GE(field.top() - bar->value(), 0) << step.key;
        EXPECT_LE(field.bottom() - bar->value(), form->ScrollBox1->viewport()->height())
            << step.key;
    }
    // Space ticks the current row, wherever the keys took it.
    QTest::keyClick(&view, Qt::Key_Space);
    // Space ticks row 38, where Up left it, since Ctrl+Home and Alt+Down did not move it.
    EXPECT_TRUE(form->pliki()[38].zaznaczony);
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 1/40"));
}

TEST_F(FileList, TheMenuKeyOpensTheCurrentEntrysMenu) {
    showTree();
    TFileListView& view = *form->fileListView;
    // What the menu offers, and for which row; the preview itself is not opened here.
    QObject::disconnect(&view, &TFileListView::previewRequested, form.get(), nullptr);
    std::vector<std::size_t> requested;
    // requested collects every row the menu asks to preview.
    QObject::connect(&view, &TFileListView::previewRequested,
                     [&requested](std::size_t row) { requested.push_back(row); });
    // Sends a keyboard context-menu event and returns whether a popup menu appeared. The timer
    // fires 50 ms later, checks the menu's name and picks an entry with Down and Return, which
    // closes the menu.
    const auto pressMenuKey = [&view] {
        bool opened = false;
        QTimer::singleShot(50, [&opened] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            opened = true;
            EXPECT_EQ(menu->objectName(), QStringLiteral("entryMenu"));
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, view.rect().center(),
                                view.mapToGlobal(view.rect().center()));
        QApplication::sendEvent(&view, &event);
        // The wait lets the timer run even when no menu opened, so opened is settled before it is
        // returned.
        QTest::qWait(100);
        return opened;
    };
    EXPECT_FALSE(pressMenuKey()); // an empty list has no entry to offer

    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        dir.write(name, kMdvd);
    form->DirectoryListBox1Change();
    view.setFocus();
    // End then Up makes row 1 current among three, so the preview is requested for row 1.
    QTest::keyClick(&view, Qt::Key_End);
    QTest::keyClick(&view, Qt::Key_Up);
    ASSERT_TRUE(pressMenuKey());
    EXPECT_EQ(requested, std::vector<std::size_t>{1});
}
