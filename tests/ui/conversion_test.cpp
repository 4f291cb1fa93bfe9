/*
 * Drives the main window's conversion run over a temporary folder and checks what it leaves on
 * disk and on screen. Each test writes subtitle files, lists them with the FileList fixture's
 * showTree, ticks entries and sets the format options. It then starts the run, either by a click
 * on start or by calling GlyphButton3Click directly. The checks cover rewritten bytes, backups and
 * leftover files, the error box a failure shows, which entries stay ticked, the status panels and
 * the cursor. A second press after a failure carries on from the failed file.
 */
#include "file_list_fixture.h"
#include "modal_watcher.h"
#include "support/avi_file.h"
#include "support/subrip_check.h"
#include "ui/glyph_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace trelomat;
using namespace trelomat::ui_test;
using testing_support::aviBytes;
using testing_support::expectFfmpegReadsSame;
using testing_support::readBytes;
namespace fs = std::filesystem;

namespace {

// One parameter set for ConversionRun: whether the kopia option is ticked, which decides whether a
// .bak copy is kept.
struct RunCase {
    bool kopia;
};

class ConversionRun : public FileList, public testing::WithParamInterface<RunCase> {};

} // namespace

TEST_P(ConversionRun, RewritesTheTickedFilesAndRebuildsTheList) {
    const fs::path ticked = dir.write("a.txt", kMdvd);
    const fs::path other = dir.write("b.txt", kMdvd);
    // At 25 fps, MicroDVD frame 10 is 0.4 s, written in MPL2 deciseconds as [4]; frames 20, 30 and
    // 40 likewise become [8], [12] and [16].
    dir.write("a.avi", aviBytes(40000, 1000, 640, 480)); // 25 fps
    showTree();
    form->kopia->setChecked(GetParam().kopia);
    form->format->setChecked(true);
    form->typ->setCurrentIndex(1); // to MPL2
    click(0);
    // Clicking row 0 ticks a.txt alone, which is what enables start; b.txt stays unticked and so
    // is never rewritten.
    ASSERT_TRUE(form->start->buttonEnabled());
    // Created before the press so that every paint of the first status panel during the run is
    // recorded.
    PhaseRecorder recorder(*form);

    QTest::mouseClick(form->start, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(readBytes(ticked), "[4][8]Ala ma kota\r\n[12][16]Drugi wiersz\r\n");
    EXPECT_EQ(readBytes(other), kMdvd);
    // The backup exists exactly when kopia is ticked and then holds the original bytes; the .$$$
    // file must not remain.
    EXPECT_EQ(fs::exists(dir.path() / "a.txt.bak"), GetParam().kopia);
    if (GetParam().kopia) {
        EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), kMdvd);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "a.txt.$$$"));

    ASSERT_FALSE(recorder.phases.empty());
    EXPECT_EQ(recorder.phases.front().word, QStringLiteral("KONWERSJA"));
    EXPECT_TRUE(recorder.phases.front().hourglass);
    // The list is rebuilt after the run: the converted entry now reads as MPL2 and is unticked, so
    // start is disabled again.
    ASSERT_EQ(form->pliki().size(), 2u);
    EXPECT_EQ(form->pliki()[0].znacznik, SubtitleFormat::Mpl2);
    EXPECT_FALSE(form->pliki()[0].zaznaczony);
    EXPECT_FALSE(form->start->buttonEnabled());
    EXPECT_EQ(panel(0), QStringLiteral("GOTOWY"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutBackups, ConversionRun,
                         testing::Values(RunCase{false}, RunCase{true}));

// "SRT" writes FILE.srt beside the ticked file, which stays as it is.
TEST_F(FileList, SrtWritesASubRipFileBesideTheTickedOne) {
    const fs::path ticked = dir.write("a.txt", kMdvd);
    dir.write("a.avi", aviBytes(40000, 1000, 640, 480)); // 25 fps
    showTree();
    form->format->setChecked(true);
    form->typ->setCurrentIndex(2);
    ASSERT_EQ(form->typ->currentText(), QStringLiteral("SRT"));
    click(0);
    QTest::mouseClick(form->start, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(readBytes(ticked), kMdvd);
    // The same 25 fps timing in milliseconds: frame 10 gives 00:00:00,400 and frame 40 gives
    // 00:00:01,600.
    EXPECT_EQ(readBytes(dir.path() / "a.srt"),
              "1\r\n00:00:00,400 --> 00:00:00,800\r\nAla ma kota\r\n\r\n"
              "2\r\n00:00:01,200 --> 00:00:01,600\r\nDrugi wiersz\r\n\r\n");
    expectFfmpegReadsSame(dir.path() / "a.srt");
    EXPECT_EQ(panel(0), QStringLiteral("GOTOWY"));
}

TEST_F(FileList, AFailedRunShowsTheErrorAndLeavesEveryFileAndTheList) {
    const fs::path readOnly = dir.write("a.txt", kMdvd);
    ::chmod(readOnly.c_str(), 0444);
    const fs::path writable = dir.write("b.txt", kMdvd);
    showTree();
    form->pliki().setTicked(0, true);
    form->pliki().setTicked(1, true);
    form->format->setChecked(true);

    bool hourglassWhileShown = true;
    // Records whether the hourglass is still set while the error box is open; it must already be
    // cleared.
    ModalWatcher watcher(
        [&](QDialog&) { hourglassWhileShown = QGuiApplication::overrideCursor() != nullptr; });
    form->GlyphButton3Click();
    EXPECT_EQ(watcher.text, QString::fromStdString(readOnly.string()) + "\nFile access denied.");
    EXPECT_FALSE(hourglassWhileShown);
    EXPECT_EQ(readBytes(readOnly), kMdvd);
    EXPECT_EQ(readBytes(writable), kMdvd);
    // Only the two written files remain, so no backup or temporary file was created.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    // The list is not rebuilt: nothing was done, so both entries are still ticked.
    EXPECT_TRUE(form->pliki()[0].zaznaczony && form->pliki()[1].zaznaczony);
    EXPECT_EQ(panel(0), QStringLiteral("GOTOWY"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FileList, ASecondPressAfterAFailureNeverRedoesAFileOrItsBackup) {
    // The failing file sits in the middle, and its name is Windows-1250, as old names are.
    const std::string failing = "c\xBF\xF3\xB3w.txt"; // "cżółw.txt"
    std::vector<fs::path> files;
    // Entries are listed in byte order, so the Windows-1250 name starting with c is third.
    for (const std::string name : {"a.txt", "b.txt", failing.c_str(), "d.txt", "e.txt"})
        files.push_back(dir.write(name, kMdvd));
    showTree();
    ASSERT_EQ(names()[2], failing);
    // Ticks every entry, as the ticked states checked after the failure show.
    form->GlyphButton2Click();
    form->kopia->setChecked(true);
    form->format->setChecked(true);
    form->typ->setCurrentIndex(1); // to MPL2
    // Listed as a file, then a directory in its place: the run fails there, even for root.
    fs::remove(files[2]);
    fs::create_directory(files[2]);

    ModalWatcher watcher;
    form->GlyphButton3Click();
    // The box shows the name read as Windows-1250, here cżółw.txt, followed by a newline and the
    // reason.
    const QString shownPath = QString::fromStdString(dir.path().string()) + "/cżółw.txt\n";
    EXPECT_TRUE(watcher.text.startsWith(shownPath)) << watcher.text.toStdString();
    EXPECT_GT(watcher.text.size(), shownPath.size() + 1);
    // Files done before the failure are unticked; the failed one and those after it stay ticked,
    // giving 3 of 5.
    const std::vector<bool> ticked = {false, false, true, true, true};
    for (std::size_t i = 0; i < ticked.size(); ++i)
        EXPECT_EQ(form->pliki()[i].zaznaczony, ticked[i]) << i;
    EXPECT_EQ(panel(1), QStringLiteral("  Zaznaczono : 3/5"));
    const std::string converted = readBytes(files[0]);
    EXPECT_EQ(converted.substr(0, 6), "[4][8]");
    EXPECT_EQ(readBytes(files[1]), converted);
    EXPECT_EQ(readBytes(files[3]), kMdvd);

    // The second press goes on from the failing file; the first two keep their backups.
    fs::remove(files[2]);
    dir.write(failing, kMdvd);
    ModalWatcher none;
    form->GlyphButton3Click();
    EXPECT_FALSE(none.shown) << none.text.toStdString();
    // Every .bak still holds kMdvd; had a.txt or b.txt been converted again, its backup would hold
    // the MPL2 text instead.
    for (const fs::path& file : files) {
        EXPECT_EQ(readBytes(file), converted) << file;
        EXPECT_EQ(readBytes(file.string() + ".bak"), kMdvd) << file;
    }
}

// A failure that is no failed call, here a line too long to hold, names its file and leaves the
// files done unticked, as any failure does.
TEST_F(FileList, ALineTooLongToHoldFailsItsFileAlone) {
    const fs::path first = dir.write("a.txt", kMdvd);
    // 64 << 20 is 67,108,864 bytes of x after the frame prefix, so the line exceeds 64 MiB.
    const std::string huge = "{1}{2}" + std::string(64 << 20, 'x') + "\r\n";
    const fs::path tooLong = dir.write("b.txt", huge);
    dir.write("c.txt", kMdvd);
    showTree();
    form->GlyphButton2Click();
    ModalWatcher watcher;
    form->GlyphButton3Click();
    EXPECT_EQ(watcher.text,
              QString::fromStdString(tooLong.string()) + "\nLine longer than 64 MiB.");
    EXPECT_EQ(readBytes(first), kMdvd); // already clean: rewritten all the same
    EXPECT_EQ(fs::file_size(tooLong), huge.size());
    // a.txt was done and is unticked; b.txt failed and c.txt was not reached, so both stay ticked.
    const std::vector<bool> ticked = {false, true, true};
    for (std::size_t i = 0; i < ticked.size(); ++i)
        EXPECT_EQ(form->pliki()[i].zaznaczony, ticked[i]) << i;
    // Three entries: no backup or temporary file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST_F(FileList, NamesAreKeptAsTheFileSystemsBytes) {
    const std::string name = "napisy \xB9\xE6.txt"; // Windows-1250, not valid UTF-8
    const fs::path file = dir.write(name, kMdvd);
    showTree();
    ASSERT_EQ(names(), (std::vector<std::string>{name}));
    // The entry's path is the same byte string the file system holds, not converted to text.
    EXPECT_EQ(form->pliki()[0].sciezka(), file.string());
    form->pliki().setTicked(0, true);
    form->format->setChecked(true);
    form->typ->setCurrentIndex(1); // to MPL2
    form->GlyphButton3Click();
    EXPECT_EQ(readBytes(file).substr(0, 6), "[4][8]");
    ASSERT_EQ(names(), (std::vector<std::string>{name}));
    EXPECT_EQ(form->pliki()[0].znacznik, SubtitleFormat::Mpl2);
}
