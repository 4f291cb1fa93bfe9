/*
 * Tests how the main window takes files dragged onto its file list. firstDroppedFile and
 * hasTxtExtension are checked on their own against tables of inputs. A Tform1 is then created,
 * FormCreate turns on drops for the list's viewport, and drag and drop events are sent to that
 * viewport. Only the first file of a drop joins the list, once, and only if it is a .txt file
 * holding subtitles.
 */
#include "support/config_home.h"
#include "ui/main_window.h"
#include "ui/uri_list.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QSysInfo>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace trelomat;
using testing_support::ConfigHome;

TEST(DroppedFiles, TheFirstLocalFileOfTheUriListIsTakenByteForByte) {
    const std::string host = QSysInfo::machineHostName().toStdString();
    const struct {
        std::string uriList;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\nfile:///tmp/c.txt\r\n", "/tmp/a.txt"},
        {"# from a file manager\r\nfile:///home/ola/Film%201.TXT\r\n", "/home/ola/Film 1.TXT"},
        // Names that are not UTF-8 keep their bytes.
        {"file:///f/%B1%E6.txt\n", "/f/\xB1\xE6.txt"},
        {"file://localhost/f/a.txt", "/f/a.txt"},
        {"FILE:///f/a.txt", "/f/a.txt"},
        {"file://" + host + "/f/a.txt", "/f/a.txt"},
        {"file:///f/100%.txt", "/f/100%.txt"},
        {"file://inny-komputer/f/a.txt", std::nullopt},
        {"http://example.org/a.txt\r\nfile:///f/a.txt\r\n", std::nullopt},
        {"file:///f/a%00b.txt", std::nullopt},
        {"", std::nullopt},
    };
    // Only the first URI counts, so a list led by http gives nothing even with a file URI after
    // it. Comment lines are skipped. Percent escapes decode to raw bytes, and a percent sign
    // starting no valid escape stays literal. The host may be empty, localhost or this machine's
    // name. An escaped NUL or another host gives nothing.
    for (const auto& c : cases)
        EXPECT_EQ(firstDroppedFile(c.uriList), c.path) << c.uriList;
}

TEST(DroppedFiles, OnlyTextFilesInAnyLetterCase) {
    const struct {
        const char* path;
        bool txt;
    } cases[] = {
        {"/f/a.txt", true}, {"/f/a.TXT", true},      {"/f/a.Txt", true},
        {"/f/.txt", true},  {"/f/a.txt.avi", false}, {"/f/a.srt", false},
        {"/f/atxt", false}, {"/f.txt/a", false},     {"/f/a.txt~", false},
    };
    // Only a final .txt on the last path component counts, in any letter case; a bare .txt name
    // counts too.
    for (const auto& c : cases)
        EXPECT_EQ(hasTxtExtension(c.path), c.txt) << c.path;
}

namespace {

// Runs the drop tests under ConfigHome, which gives them home() and home_.
class DropTarget : public ConfigHome {};

// Whether the file list takes a drag carrying `format`.
bool takesDrag(Tform1& form, const QString& format) {
    QMimeData data;
    data.setData(format, "file:///tmp/a.txt\r\n");
    QWidget* target = form.ScrollBox1->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared first so that isAccepted reports only what the viewport's handler decided.
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    return enter.isAccepted();
}

} // namespace

TEST_F(DropTarget, TheListTakesFileDragsOnceTheWindowIsCreated) {
    Tform1 form;
    EXPECT_FALSE(form.ScrollBox1->viewport()->acceptDrops());
    form.FormCreate();
    EXPECT_TRUE(form.ScrollBox1->viewport()->acceptDrops());
    EXPECT_TRUE(takesDrag(form, QStringLiteral("text/uri-list")));
    EXPECT_FALSE(takesDrag(form, QStringLiteral("text/plain")));
}

namespace {

// Drops `paths` on the file list, as a file manager would.
void drop(Tform1& form, const std::vector<std::filesystem::path>& paths) {
    QByteArray uris;
    for (const auto& path : paths)
        uris += QUrl::fromLocalFile(QString::fromStdString(path.string())).toEncoded() + "\r\n";
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uris);
    // Qt hands a drop only to the widget that took the drag's entry.
    QWidget* target = form.ScrollBox1->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

std::vector<std::string> names(const Tform1& form) {
    std::vector<std::string> result;
    for (const plik& entry : form.pliki())
        result.push_back(entry.nazwa);
    return result;
}

} // namespace

TEST_F(DropTarget, ADroppedSubtitleFileJoinsTheListOnce) {
    const auto inny = home() / "inny";
    const auto a = home_.write("inny/a.txt", "{1}{2}a\n");
    const auto b = home_.write("inny/B.TXT", "[1][2]b\n");
    const auto c = home_.write("inny/c.txt", "[1][2]c\n");
    const auto notes = home_.write("inny/notes.txt", "not subtitles\n");
    const auto srt = home_.write("inny/d.srt", "{1}{2}d\n");
    // The symlink gives a second path to the same a.txt, used below to check that the list keys on
    // the file and not on the path.
    std::filesystem::create_directory_symlink(inny, home() / "skrot");
    Tform1 form;
    form.FormCreate();
    ASSERT_TRUE(form.pliki().empty());

    drop(form, {a, b, c}); // only the first file of a drop is taken
    EXPECT_EQ(names(form), (std::vector<std::string>{"a.txt"}));
    // With a single entry the tick buttons stay hidden.
    EXPECT_FALSE(form.tickButtonsShown());
    drop(form, {a}); // never listed twice, whatever path names the file
    drop(form, {home() / "skrot" / "a.txt"});
    drop(form, {inny / "." / "a.txt"});
    drop(form, {notes}); // not a subtitle file
    drop(form, {srt});   // not a ".txt" file
    EXPECT_EQ(names(form), (std::vector<std::string>{"a.txt"}));

    drop(form, {b}); // ".TXT" is a text file too; two entries show the tick buttons
    EXPECT_EQ(names(form), (std::vector<std::string>{"a.txt", "B.TXT"}));
    // katalog holds the dropped file's directory, ending with a slash.
    EXPECT_EQ(form.pliki()[1].katalog, inny.string() + "/");
    EXPECT_TRUE(form.tickButtonsShown());
    EXPECT_EQ(form.StatusBarPanels[1]->text(), QStringLiteral("  Zaznaczono : 0/2"));

    form.DirectoryListBox1Change(); // dropped entries vanish at the next rescan
    EXPECT_TRUE(form.pliki().empty());
}
