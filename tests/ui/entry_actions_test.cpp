#include "file_list_fixture.h"
#include "support/config_home.h"
#include "ui/glyph_button.h"
#include "ui/restore_dialog.h"
#include "ui/shift_dialog.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <functional>

using namespace trelomat;
using namespace trelomat::ui_test;
using testing_support::namesIn;
using testing_support::readBytes;

namespace {

// Runs `act` on the first visible dialog named `name` (a message box for an empty name) as soon
// as it shows, while this lives.
class DialogDriver {
public:
    DialogDriver(QString name, std::function<void(QDialog&)> act) {
        QObject::connect(&timer_, &QTimer::timeout, [this, name, act] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(window);
                if (dialog == nullptr || !dialog->isVisible() ||
                    (name.isEmpty() ? !qobject_cast<QMessageBox*>(dialog)
                                    : dialog->objectName() != name))
                    continue;
                timer_.stop();
                ++shown;
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                act(*dialog);
                return;
            }
        });
        timer_.start(5);
    }

    int shown = 0;

private:
    QTimer timer_;
};

void clickButton(QDialog& dialog, const char* name) {
    auto* button = dialog.findChild<TGlyphButton*>(QString::fromUtf8(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, {20, 10});
}

class EntryActions : public FileList {
protected:
    // Right-clicks the entry in `row` and chooses `item` of its menu, or closes the menu when it
    // has no such item. Gives the menu's items.
    QStringList chooseFromMenu(std::size_t row, const QString& item) {
        QStringList items;
        QTimer::singleShot(50, [&items, &item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* action : menu->actions())
                items << action->text();
            for (QAction* action : menu->actions()) {
                if (action->text() == item) {
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(action).center());
                    return;
                }
            }
            menu->close();
        });
        // The menu's event as a right click gives it, without a mouse button left held down
        // while the dialogs it opens are clicked.
        const QPoint point = form->fileListView->fieldRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point,
                                form->fileListView->mapToGlobal(point));
        QApplication::sendEvent(form->fileListView, &event);
        QTest::qWait(100);
        return items;
    }
};

const QString kPreview = QStringLiteral("Podgląd zmian");
const QString kShift = QStringLiteral("Przesuń napisy…");
const QString kRestore = QStringLiteral("Przywróć kopię");

} // namespace

// "Przywróć kopię" shows only for an entry with a backup; "Nie" changes nothing, "Tak" puts the
// backup back and the list is rebuilt from what the folder now holds.
TEST_F(EntryActions, RestoreAsksThenPutsTheBackupBack) {
    const auto file = dir.write("a.txt", "{1}{2}nowy\r\n");
    dir.write("a.txt.bak", "[10][20]stary\n");
    dir.write("b.txt", "[10][20]x\r\n");
    showTree();
    ASSERT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(chooseFromMenu(1, {}), (QStringList{kPreview, kShift}));

    QString asked;
    {
        DialogDriver no(QStringLiteral("restoreDialog"), [&asked](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), kRestore);
            asked = static_cast<TRestoreDialog&>(dialog).Label1->text();
            clickButton(dialog, "GlyphButton2");
        });
        EXPECT_EQ(chooseFromMenu(0, kRestore), (QStringList{kPreview, kShift, kRestore}));
        EXPECT_EQ(no.shown, 1);
    }
    EXPECT_EQ(asked, QStringLiteral("Przywrócić kopię pliku a.txt?"));
    EXPECT_EQ(readBytes(file), "{1}{2}nowy\r\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt"}));

    {
        DialogDriver yes(QStringLiteral("restoreDialog"),
                         [](QDialog& dialog) { clickButton(dialog, "GlyphButton1"); });
        chooseFromMenu(0, kRestore);
        EXPECT_EQ(yes.shown, 1);
    }
    EXPECT_EQ(readBytes(file), "[10][20]stary\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
    ASSERT_EQ(form->pliki().size(), 2u);
    EXPECT_EQ(form->pliki()[0].znacznik, SubtitleFormat::Mpl2);
    EXPECT_EQ(chooseFromMenu(0, {}), (QStringList{kPreview, kShift}));
}

// "Przesuń napisy…" rewrites that one entry with only the shift or the retime, "," or "." as
// the decimal mark, keeping a backup as the window's option says; what reads as no number is
// said and the dialog stays.
TEST_F(EntryActions, ShiftRewritesOneEntryWithOnlyItsTimes) {
    const std::string old = "[10][20]{c:$ff}Ala ,ma\r\n";
    const auto file = dir.write("a.txt", old);
    const auto other = dir.write("b.txt", old);
    showTree();
    form->kopia->setChecked(true);
    form->format->setChecked(true); // the run's conversion has no part in it

    const auto shiftBy = [this](const char* seconds, const char* from, const char* to) {
        DialogDriver driver(QStringLiteral("shiftDialog"), [&](QDialog& dialog) {
            auto& shift = static_cast<TShiftDialog&>(dialog);
            EXPECT_EQ(shift.windowTitle(), QStringLiteral("Przesuń napisy"));
            shift.przesuniecie->setText(QString::fromUtf8(seconds));
            shift.zFps->setText(QString::fromUtf8(from));
            shift.naFps->setText(QString::fromUtf8(to));
            clickButton(dialog, "GlyphButton1");
        });
        chooseFromMenu(0, kShift);
        EXPECT_EQ(driver.shown, 1);
    };
    shiftBy("-0,5", "", "");
    EXPECT_EQ(readBytes(file), "[5][15]{c:$ff}Ala ,ma\r\n");
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), old);
    EXPECT_EQ(readBytes(other), old);

    form->kopia->setChecked(false);
    shiftBy("", "25", "23.976"); // 5.21 and 15.64 tenths
    EXPECT_EQ(readBytes(file), "[5][16]{c:$ff}Ala ,ma\r\n");
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), old);

    // A field that is no number is said; "Anuluj" then leaves the file.
    QString said;
    {
        DialogDriver errorBox(QString(), [&said](QDialog& dialog) {
            said = static_cast<QMessageBox&>(dialog).text();
            dialog.accept();
        });
        DialogDriver driver(QStringLiteral("shiftDialog"), [](QDialog& dialog) {
            auto& shift = static_cast<TShiftDialog&>(dialog);
            shift.przesuniecie->setText(QStringLiteral("1"));
            shift.zFps->setText(QStringLiteral("25"));
            shift.naFps->clear();
            clickButton(dialog, "GlyphButton1");
            EXPECT_TRUE(dialog.isVisible());
            clickButton(dialog, "GlyphButton2");
        });
        chooseFromMenu(0, kShift);
        EXPECT_EQ(driver.shown, 1);
        EXPECT_EQ(errorBox.shown, 1);
    }
    EXPECT_EQ(said, QStringLiteral("Liczby klatek na sekundę muszą być od 1 do 1000."));
    EXPECT_EQ(readBytes(file), "[5][16]{c:$ff}Ala ,ma\r\n");
}
