#include "filelist/geometry.h"
#include "modal_watcher.h"
#include "support/avi_file.h"
#include "support/temp_dir.h"
#include "ui/GlyphButton.h"
#include "ui/Unit1.h"
#include "ui/file_list_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace trelomat;
using testing_support::aviBytes;
using testing_support::readBytes;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const char* const kMdvd = "{10}{20}Ala ma kota\r\n{30}{40}Drugi wiersz\r\n";
const char* const kMpl2 = "[10][20]Ala ma kota\r\n";

// What the window showed each time the first status panel was painted during a rescan.
struct Phase {
    QString word;
    bool waiting; // `brak` visible with "Proszę czekać..."
    bool hourglass;
};

class PhaseRecorder final : public QObject {
public:
    PhaseRecorder(Tform1& form) : form_(form) { form.StatusBarPanels[0]->installEventFilter(this); }
    ~PhaseRecorder() override { form_.StatusBarPanels[0]->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            phases.push_back({form_.StatusBarPanels[0]->text(),
                              form_.brak->isVisible() &&
                                  form_.brak->text() == QStringLiteral("Proszę czekać..."),
                              cursor && cursor->shape() == Qt::WaitCursor});
        }
        return false;
    }
    std::vector<QString> words() const {
        std::vector<QString> result;
        for (const Phase& phase : phases)
            result.push_back(phase.word);
        return result;
    }
    std::vector<Phase> phases;

private:
    Tform1& form_;
};

class FileList : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Tform1>();
        form->FormCreate();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Shows the temporary tree's directory `sub`, with or without its subdirectories.
    void showTree(const fs::path& sub = {}, bool subfolders = false) {
        ASSERT_TRUE(form->pokazKatalog(dir.path() / sub));
        form->podfoldery->setChecked(subfolders);
        form->DirectoryListBox1Change();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const plik& entry : form->pliki())
            result.push_back(entry.nazwa);
        return result;
    }

    QString panel(int index) const { return form->StatusBarPanels[index]->text(); }

    void click(std::size_t row) {
        QTest::mouseClick(form->listaPlikow, Qt::LeftButton, {},
                          form->listaPlikow->prostokatPola(row).center());
    }

    // Pixels of exactly this colour in an entry's check box.
    int pixelsOf(std::size_t row, QColor colour) const {
        const QImage image = form->listaPlikow->grab().toImage();
        const QRect field = form->listaPlikow->prostokatPola(row);
        int count = 0;
        for (int y = field.top(); y <= field.bottom(); ++y) {
            for (int x = field.left(); x <= field.right(); ++x)
                count += image.pixelColor(x, y) == colour;
        }
        return count;
    }

    TempDir dir;
    std::unique_ptr<Tform1> form;
};

} // namespace

TEST_F(FileList, RescanWalksInOrderShowingEachPhaseAtOnce) {
    dir.write("a.txt", kMdvd);
    dir.write("X/x.txt", kMpl2);
    dir.write("Y/y.txt", kMdvd);
    dir.write("notes.txt", "not subtitles");
    ASSERT_TRUE(form->pokazKatalog(dir.path()));
    PhaseRecorder recorder(*form);

    form->podfoldery->setChecked(true); // ticking it rescans at once
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "x.txt", "y.txt"}));
    ASSERT_EQ(recorder.phases.size(), 3u);
    EXPECT_EQ(recorder.words(),
              (std::vector<QString>{"KASOWANIE LISTY", "WYSZUKIWANIE", "WYPEŁNIANIE LISTY"}));
    EXPECT_FALSE(recorder.phases[0].hourglass);
    EXPECT_TRUE(recorder.phases[1].waiting);
    EXPECT_TRUE(recorder.phases[1].hourglass);
    EXPECT_FALSE(recorder.phases[2].waiting);
    EXPECT_EQ(panel(0), QStringLiteral("GOTOWY"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->brak->isVisible());
    EXPECT_EQ(form->brak->text(), QStringLiteral("Brak plików z napisami w podanym katalogu."));
    EXPECT_EQ(form->pliki()[1].sciezka(), (dir.path() / "X/x.txt").string());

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

    click(0);
    click(2);
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 2/3"));
    EXPECT_TRUE(form->start->buttonEnabled());
    EXPECT_TRUE(form->pliki()[0].zaznaczony && form->pliki()[2].zaznaczony);

    // The keyboard unticks the current row; a click on the format label ticks nothing.
    QTest::keyClick(form->listaPlikow, Qt::Key_Space);
    EXPECT_FALSE(form->pliki()[2].zaznaczony);
    QTest::mouseClick(form->listaPlikow, Qt::LeftButton, {},
                      form->listaPlikow->prostokatZnacznika(1).center());
    EXPECT_FALSE(form->pliki()[1].zaznaczony);
    QTest::keyClick(form->listaPlikow, Qt::Key_Home);
    QTest::keyClick(form->listaPlikow, Qt::Key_Space);
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/3"));
    EXPECT_FALSE(form->start->buttonEnabled());
}

TEST_F(FileList, HiddenAndReadOnlyFilesAreEntriesNobodyCanTickByHand) {
    dir.write(".ukryty.txt", kMdvd);
    const fs::path readOnly = dir.write("tylko.txt", kMdvd);
    ::chmod(readOnly.c_str(), 0444);
    dir.write("zwykly.txt", kMdvd);
    dir.write(".ukryty/w_ukrytym.txt", kMdvd);
    showTree({}, true);
    ASSERT_EQ(names(), (std::vector<std::string>{".ukryty.txt", "tylko.txt", "zwykly.txt"}));
    EXPECT_FALSE(form->pliki()[0].wlaczony);
    EXPECT_FALSE(form->pliki()[1].wlaczony);
    EXPECT_TRUE(form->pliki()[2].wlaczony);

    click(1);
    form->listaPlikow->setFocus();
    QTest::keyClick(form->listaPlikow, Qt::Key_Space); // the current row is the first, disabled
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/3"));

    form->GlyphButton2Click();
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 1/3"));
    EXPECT_TRUE(form->pliki()[2].zaznaczony);
    EXPECT_TRUE(form->start->buttonEnabled());

    // The program may tick a disabled entry; untick-all clears it too.
    form->zaznaczPlik(0);
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 2/3"));
    form->GlyphButton1Click();
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/3"));
    EXPECT_FALSE(form->start->buttonEnabled());
    // A disabled entry looks disabled: its text is not drawn in black.
    EXPECT_EQ(pixelsOf(1, Qt::black), 0);
    EXPECT_GT(pixelsOf(2, Qt::black), 0);
}

TEST_F(FileList, TickButtonsShowForTwoOrMoreEntriesAndAnEmptyListSaysSo) {
    showTree();
    EXPECT_TRUE(form->brak->isVisible());
    EXPECT_EQ(form->brak->text(), QStringLiteral("Brak plików z napisami w podanym katalogu."));
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/0"));
    EXPECT_FALSE(form->start->buttonEnabled());
    EXPECT_FALSE(form->przyciskiZaznaczaniaWidoczne());

    dir.write("a.txt", kMdvd);
    form->DirectoryListBox1Change();
    EXPECT_FALSE(form->brak->isVisible());
    EXPECT_FALSE(form->przyciskiZaznaczaniaWidoczne());
    EXPECT_FALSE(form->GlyphButton1->isVisible());

    dir.write("b.txt", kMdvd);
    form->DirectoryListBox1Change();
    EXPECT_TRUE(form->przyciskiZaznaczaniaWidoczne());
    EXPECT_TRUE(form->GlyphButton1->isVisible());
    EXPECT_TRUE(form->GlyphButton2->isVisible());

    // The buttons' clicks reach the list.
    QTest::mouseClick(form->GlyphButton2, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 2/2"));
    QTest::mouseClick(form->GlyphButton1, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 0/2"));
}

TEST_F(FileList, UnknownRatesTurnRedWhileTheTimingConversionIsOn) {
    const std::string avi = aviBytes(40000, 1000, 640, 480);
    for (const char* name : {"a", "b", "c", "d", "e"})
        dir.write(std::string(name) + ".txt", kMdvd);
    for (const char* name : {"a", "c", "e"})
        dir.write(std::string(name) + ".avi", avi);
    showTree();
    EXPECT_TRUE(panel(2).isEmpty());
    EXPECT_EQ(form->listaPlikow->kolorTekstu(1), QColor(Qt::black));
    EXPECT_EQ(pixelsOf(1, QColor(255, 0, 0)), 0);

    form->format->setChecked(true);
    EXPECT_FALSE(form->fps->isHidden());
    EXPECT_FALSE(form->fpsNapis->isHidden());
    EXPECT_EQ(panel(2), QStringLiteral("  Nieznane fps: 2/5"));
    for (std::size_t row = 0; row < 5; ++row) {
        const bool unknown = row == 1 || row == 3;
        EXPECT_EQ(form->listaPlikow->kolorTekstu(row),
                  unknown ? QColor(255, 0, 0) : QColor(Qt::black))
            << row;
        EXPECT_EQ(pixelsOf(row, QColor(255, 0, 0)) > 0, unknown) << row;
    }

    form->format->setChecked(false);
    EXPECT_TRUE(form->fps->isHidden());
    EXPECT_TRUE(panel(2).isEmpty());
    EXPECT_EQ(pixelsOf(1, QColor(255, 0, 0)), 0);
}

TEST_F(FileList, RowsSitAtTheirPlacesAndNarrowWhenTheyOverflow) {
    for (int i = 0; i < 13; ++i)
        dir.write("n" + std::to_string(10 + i) + ".txt", kMdvd);
    showTree();
    ASSERT_EQ(form->ScrollBox1->height(), 213);
    TFileListView& view = *form->listaPlikow;
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(view.prostokatPola(row), QRect(10, 5 + 15 * static_cast<int>(row), 395, 13));
        EXPECT_EQ(view.prostokatZnacznika(row).topLeft(),
                  QPoint(415, 5 + 15 * static_cast<int>(row)));
    }
    EXPECT_GT(view.prostokatZnacznika(0).width(), 0);
    QCoreApplication::processEvents(); // the list box shows or hides its scroll bar
    EXPECT_FALSE(form->ScrollBox1->verticalScrollBar()->isVisible());
    // The scroll bar appears exactly where the rows narrow: 15 * 13 + 11 = 206.
    for (const int height : {207, 206}) {
        form->ScrollBox1->resize(form->ScrollBox1->width(), height);
        form->okienkoPlikow();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.szerokoscPola(), height == 207 ? 395 : 375);
        EXPECT_EQ(form->ScrollBox1->verticalScrollBar()->isVisible(), height == 206);
    }
    form->ScrollBox1->resize(form->ScrollBox1->width(), 213);

    dir.write("n23.txt", kMdvd);
    form->DirectoryListBox1Change();
    EXPECT_EQ(view.szerokoscPola(), 375);
    EXPECT_EQ(view.prostokatZnacznika(13).left(), 395);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->ScrollBox1->verticalScrollBar()->isVisible());
    // The last row can be scrolled into view whole.
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_LE(view.prostokatPola(13).bottom() - bar->value(),
              form->ScrollBox1->viewport()->height());
}

TEST_F(FileList, WheelMovesTheListByThreePixels) {
    for (int i = 0; i < 40; ++i)
        dir.write("n" + std::to_string(10 + i) + ".txt", kMdvd);
    showTree();
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    const auto wheel = [this](int delta) {
        const QPoint at = form->listaPlikow->prostokatPola(1).center();
        QWheelEvent event(at, form->listaPlikow->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->listaPlikow, &event);
    };
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(bar->value(), 6);
    wheel(120);
    EXPECT_EQ(bar->value(), 3);
    bar->setValue(bar->maximum());
    wheel(-120);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(FileList, HintCarriesTheDirectoryAndTheMovieData) {
    dir.write("film.txt", kMdvd);
    dir.write("film.avi", aviBytes(40000, 135000, 720, 576));
    dir.write("inny.txt", kMdvd);
    showTree();
    const QString directory = QString::fromStdString(dir.path().string() + "/");
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(form->listaPlikow->podpowiedz(0),
              directory + "\nRozdzielczosc: 720x576\nfps: 25,000\nCzas trwania : 01:30:00");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(form->listaPlikow->podpowiedz(0),
              directory + "\nRozdzielczosc: 720x576\nfps: 25.000\nCzas trwania : 01:30:00");
    EXPECT_EQ(form->listaPlikow->podpowiedz(1), directory);

    // Hovering a check box shows its hint; a directory name is never taken for markup.
    const QPoint at = form->listaPlikow->prostokatPola(1).center();
    QHelpEvent help(QEvent::ToolTip, at, form->listaPlikow->mapToGlobal(at));
    QApplication::sendEvent(form->listaPlikow, &help);
    EXPECT_EQ(QToolTip::text(), Qt::convertFromPlainText(directory, Qt::WhiteSpaceNoWrap));
    QToolTip::hideText();
}

TEST_F(FileList, DirectoryListShowsTheWayDownThenTheSubdirectories) {
    dir.write("A/Beta/b.txt", kMdvd);
    dir.write("A/alfa/a.txt", kMdvd);
    dir.write("A/.ukryty/u.txt", kMdvd);
    dir.write("A/plik.txt", kMdvd);
    PhaseRecorder recorder(*form);
    ASSERT_TRUE(form->pokazKatalog(dir.path() / "A"));
    EXPECT_EQ(recorder.phases.size(), 3u); // the change rescans
    EXPECT_EQ(names(), (std::vector<std::string>{"plik.txt"}));

    QListWidget* list = form->DirectoryListBox1;
    const auto pathOf = [list](int row) {
        return list->item(row)->data(Qt::UserRole).toByteArray().toStdString();
    };
    const std::string a = fs::canonical(dir.path() / "A").string();
    ASSERT_GE(list->count(), 3);
    EXPECT_EQ(pathOf(list->count() - 3), a);
    EXPECT_EQ(list->currentRow(), list->count() - 3);
    EXPECT_EQ(pathOf(list->count() - 2), a + "/alfa");
    EXPECT_EQ(pathOf(list->count() - 1), a + "/Beta");
    EXPECT_EQ(pathOf(0), "/");
    EXPECT_EQ(list->item(list->count() - 1)->text().trimmed(), QStringLiteral("Beta"));

    // Opening a subdirectory shows it and rescans; showing the same directory again does not.
    emit list->itemActivated(list->item(list->count() - 1));
    EXPECT_EQ(form->katalog(), fs::path(a + "/Beta"));
    EXPECT_EQ(names(), (std::vector<std::string>{"b.txt"}));
    recorder.phases.clear();
    EXPECT_TRUE(form->pokazKatalog(dir.path() / "A/Beta/"));
    EXPECT_TRUE(recorder.phases.empty());

    // Choosing the volume already shown does nothing.
    form->DriveComboBox1Change();
    EXPECT_TRUE(recorder.phases.empty());
    EXPECT_EQ(form->katalog(), fs::path(a + "/Beta"));

    EXPECT_FALSE(form->pokazKatalog(dir.path() / "nie_ma"));
    EXPECT_FALSE(form->pokazKatalog(dir.path() / "A/plik.txt"));
    EXPECT_EQ(form->katalog(), fs::path(a + "/Beta"));
}

namespace {

struct RunCase {
    bool kopia;
};

class ConversionRun : public FileList, public testing::WithParamInterface<RunCase> {};

} // namespace

TEST_P(ConversionRun, RewritesTheTickedFilesAndRebuildsTheList) {
    const fs::path ticked = dir.write("a.txt", kMdvd);
    const fs::path other = dir.write("b.txt", kMdvd);
    dir.write("a.avi", aviBytes(40000, 1000, 640, 480)); // 25 fps
    showTree();
    form->kopia->setChecked(GetParam().kopia);
    form->format->setChecked(true);
    form->typ->setCurrentIndex(1); // to MPL2
    click(0);
    ASSERT_TRUE(form->start->buttonEnabled());
    PhaseRecorder recorder(*form);

    QTest::mouseClick(form->start, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(readBytes(ticked), "[4][8]Ala ma kota\r\n[12][16]Drugi wiersz\r\n");
    EXPECT_EQ(readBytes(other), kMdvd);
    EXPECT_EQ(fs::exists(dir.path() / "a.txt.bak"), GetParam().kopia);
    if (GetParam().kopia) {
        EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), kMdvd);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "a.txt.$$$"));

    ASSERT_FALSE(recorder.phases.empty());
    EXPECT_EQ(recorder.phases.front().word, QStringLiteral("KONWERSJA"));
    EXPECT_TRUE(recorder.phases.front().hourglass);
    ASSERT_EQ(form->pliki().size(), 2u);
    EXPECT_EQ(form->pliki()[0].znacznik, SubtitleFormat::Mpl2);
    EXPECT_FALSE(form->pliki()[0].zaznaczony);
    EXPECT_FALSE(form->start->buttonEnabled());
    EXPECT_EQ(panel(0), QStringLiteral("GOTOWY"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutBackups, ConversionRun,
                         testing::Values(RunCase{false}, RunCase{true}));

TEST_F(FileList, AFailedRunShowsTheErrorAndLeavesEveryFileAndTheList) {
    const fs::path readOnly = dir.write("a.txt", kMdvd);
    ::chmod(readOnly.c_str(), 0444);
    const fs::path writable = dir.write("b.txt", kMdvd);
    showTree();
    form->zaznaczPlik(0);
    form->zaznaczPlik(1);
    form->format->setChecked(true);

    bool hourglassWhileShown = true;
    ModalWatcher watcher(
        [&](QDialog&) { hourglassWhileShown = QGuiApplication::overrideCursor() != nullptr; });
    form->GlyphButton3Click();
    EXPECT_EQ(watcher.text, QStringLiteral("File access denied."));
    EXPECT_FALSE(hourglassWhileShown);
    EXPECT_EQ(readBytes(readOnly), kMdvd);
    EXPECT_EQ(readBytes(writable), kMdvd);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    // The list is not rebuilt: both entries are still ticked.
    EXPECT_TRUE(form->pliki()[0].zaznaczony && form->pliki()[1].zaznaczony);
    EXPECT_EQ(panel(0), QStringLiteral("GOTOWY"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FileList, NamesAreKeptAsTheFileSystemsBytes) {
    const std::string name = "napisy \xB9\xE6.txt"; // Windows-1250, not valid UTF-8
    const fs::path file = dir.write(name, kMdvd);
    showTree();
    ASSERT_EQ(names(), (std::vector<std::string>{name}));
    EXPECT_EQ(form->pliki()[0].sciezka(), file.string());
    form->zaznaczPlik(0);
    form->format->setChecked(true);
    form->typ->setCurrentIndex(1); // to MPL2
    form->GlyphButton3Click();
    EXPECT_EQ(readBytes(file).substr(0, 6), "[4][8]");
    ASSERT_EQ(names(), (std::vector<std::string>{name}));
    EXPECT_EQ(form->pliki()[0].znacznik, SubtitleFormat::Mpl2);
}
