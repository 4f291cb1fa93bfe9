#include "ui/Unit1.h"
#include "ui/upuszczenie.h"
#include "window_home.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace trelomat;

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
    for (const auto& c : cases)
        EXPECT_EQ(pierwszyPlikUpuszczenia(c.uriList), c.path) << c.uriList;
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
    for (const auto& c : cases)
        EXPECT_EQ(rozszerzenieTxt(c.path), c.txt) << c.path;
}

namespace {

class DropTarget : public WindowHome {};

// Whether the file list takes a drag carrying `format`.
bool takesDrag(Tform1& form, const QString& format) {
    QMimeData data;
    data.setData(format, "file:///tmp/a.txt\r\n");
    QWidget* target = form.ScrollBox1->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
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
