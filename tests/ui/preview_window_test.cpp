#include "file_list_fixture.h"
#include "modal_watcher.h"
#include "support/config_home.h"
#include "ui/colours.h"
#include "ui/diff_view.h"
#include "ui/preview_window.h"

#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

using namespace trelomat;
using namespace trelomat::ui_test;

namespace {

class PreviewWindow : public FileList {
protected:
    // Right-clicks `point` of the file list and, when the entry menu opens, chooses its first
    // item. False when no menu opened.
    bool choosePreview(QPoint point) {
        bool opened = false;
        QTimer::singleShot(50, [&opened] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            opened = true;
            EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Podgląd zmian"));
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(menu->actions().front()).center());
        });
        QTest::mouseClick(form->fileListView, Qt::RightButton, {}, point);
        QTest::qWait(100);
        return opened;
    }

    // What the preview window showed for the entry in `row`, chosen through its menu.
    struct Shown {
        bool shown = false;
        QString title, label;
        std::vector<QString> lines;
        std::vector<QColor> backgrounds;
        QImage pixels;
        int lineHeight = 0;
    };
    Shown preview(std::size_t row) {
        Shown seen;
        ModalWatcher watcher([&seen](QDialog& dialog) {
            auto& window = static_cast<TPreviewWindow&>(dialog);
            seen.shown = true;
            seen.title = window.windowTitle();
            seen.label = window.Label1->text();
            for (std::size_t i = 0; i < window.diffView->lineCount(); ++i) {
                seen.lines.push_back(window.diffView->lineText(i));
                seen.backgrounds.push_back(window.diffView->lineBackground(i));
            }
            seen.pixels = window.diffView->viewport()->grab().toImage();
            seen.lineHeight = window.diffView->lineHeight();
        });
        EXPECT_TRUE(choosePreview(form->fileListView->fieldRect(row).center()));
        return seen;
    }
};

} // namespace

// The diff of the entry under the options the window shows, removed and added lines coloured;
// nothing is written.
TEST_F(PreviewWindow, ShowsTheChangesUnderTheOptionsSet) {
    const std::string before = "[10][20]{c:$ff}Ala ,ma\r\n\r\n[30][40]\xBF\xF3\xB3w\r\n";
    const auto path = dir.write("a.txt", before);
    showTree();
    ASSERT_EQ(form->pliki().size(), 1u);

    const Shown plain = preview(0);
    ASSERT_TRUE(plain.shown);
    EXPECT_EQ(plain.title, QStringLiteral("Podgląd zmian"));
    EXPECT_EQ(plain.label, QStringLiteral("a.txt"));
    const QString name = QString::fromStdString(path.string());
    const std::vector<QString> expected = {"--- " + name,
                                           "+++ " + name,
                                           "@@ -1,3 +1,2 @@",
                                           "-[10][20]{c:$ff}Ala ,ma",
                                           "-",
                                           "+[10][20]Ala, ma",
                                           QString::fromUtf8(" [30][40]żółw")};
    EXPECT_EQ(plain.lines, expected);
    const QColor base = toQColor(kListBackground);
    EXPECT_EQ(plain.backgrounds[1], base) << "a header line";
    EXPECT_EQ(plain.backgrounds[3], plain.backgrounds[4]);
    EXPECT_NE(plain.backgrounds[3], base);
    EXPECT_NE(plain.backgrounds[5], base);
    EXPECT_NE(plain.backgrounds[5], plain.backgrounds[3]);
    EXPECT_EQ(plain.backgrounds[6], base);
    // The colours are painted: the right end of each row is its background.
    for (const std::size_t line : {0u, 3u, 5u, 6u})
        EXPECT_EQ(plain.pixels.pixelColor(plain.pixels.width() - 2,
                                          static_cast<int>(line) * plain.lineHeight + 2),
                  plain.backgrounds[line])
            << line;

    // The options currently set, not the stored ones: colours kept, timing converted.
    form->kolory->setChecked(false);
    form->format->setChecked(true);
    form->typ->setCurrentIndex(0);
    form->fps->setCurrentIndex(4); // 25.000
    const Shown converted = preview(0);
    EXPECT_EQ(
        std::vector<QString>(converted.lines.begin() + 6, converted.lines.end()),
        (std::vector<QString>{"+{25}{50}{c:$ff}Ala, ma", QString::fromUtf8("+{75}{100}żółw")}));
    EXPECT_EQ(testing_support::readBytes(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(PreviewWindow, AFileWithoutChangesAndAFailure) {
    dir.write("clean.txt", "[10][20]Ala\r\n");
    const auto gone = dir.write("gone.txt", "[10][20]x\r\n");
    showTree();
    ASSERT_EQ(form->pliki().size(), 2u);

    const Shown clean = preview(0);
    EXPECT_EQ(clean.label, QStringLiteral("clean.txt: bez zmian"));
    EXPECT_TRUE(clean.lines.empty());

    fs::remove(gone);
    ModalWatcher errorBox;
    EXPECT_TRUE(choosePreview(form->fileListView->fieldRect(1).center()));
    EXPECT_TRUE(errorBox.shown);
    EXPECT_EQ(errorBox.text, QStringLiteral("File not found."));
    EXPECT_FALSE(form->previewWindow->isVisible());
}

// A name that is not UTF-8 is headed as the list shows it: read as Windows-1250.
TEST_F(PreviewWindow, TheHeadingShowsTheNameAsTheListDoes) {
    dir.write("\x9Fr\xF3\x64\xB3o.txt", "[10][20]Ala\r\n");
    showTree();
    ASSERT_EQ(form->pliki().size(), 1u);
    EXPECT_EQ(preview(0).label, QString::fromUtf8("źródło.txt: bez zmian"));
}

TEST_F(PreviewWindow, TheMenuBelongsToEntriesOnly) {
    dir.write("a.txt", "[1][2]a\r\n\r\n");
    showTree();
    ASSERT_EQ(form->pliki().size(), 1u);
    // The label opens the entry's menu too; the empty list below the entries opens none.
    {
        ModalWatcher window;
        EXPECT_TRUE(choosePreview(form->fileListView->labelRect(0).center()));
        EXPECT_EQ(window.name, QStringLiteral("previewWindow"));
    }
    EXPECT_FALSE(choosePreview({100, 150}));
}

// A diff of 200,000 lines opens at its top and scrolls by rows and pages.
TEST(DiffView, ALongDiffScrolls) {
    std::string diff = "--- a.txt\n+++ a.txt\n@@ -1,200000 +1,200000 @@\n";
    for (int i = 0; i < 200000; ++i)
        diff += (i % 2 ? "+" : "-") + std::to_string(i) + "\n";
    TDiffView view;
    view.resize(400, 300);
    view.setDiff(std::move(diff));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.lineCount(), 200003u);
    const int rows = view.viewport()->height() / view.lineHeight();
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 200003 - rows);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.verticalScrollBar()->value(), rows);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.verticalScrollBar()->value(), rows + 1);
    EXPECT_EQ(view.lineText(200002), QStringLiteral("+199999"));
}
