/*
 * Checks the main window as the program start leaves it on an empty home directory. It covers each
 * control's geometry, caption and visibility, the initial ticks and combo choices, the status
 * bar's three panels, the glyph buttons' images, fitting text, tab order, initial focus and the
 * colours actually painted. Before each test the fixture shows a fresh Tform1 through
 * showMainWindow. Tests then reach controls by object name through `control` or through the form's
 * members. Several tests grab the window or a control into an image and compare single pixels, so
 * they depend on the laid-out sizes.
 */
#include "shown_window.h"
#include "ui/artwork.h"
#include "ui/colours.h"
#include "ui/file_list_view.h"
#include "ui/glyph_button.h"
#include "ui/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace trelomat;

namespace {

// The window as the program start shows it, on an empty home directory: no entries, so
// `brak` shows, the tick buttons hide and `start` is disabled.
class MainWindow : public testing::Test {
protected:
    // ASSERT_NO_FATAL_FAILURE makes a fatal failure inside showMainWindow abort SetUp, so no test
    // body runs without a form.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(showMainWindow(form)); }

    // Finds a control by object name anywhere under the form; a missing one is recorded as a
    // failure and returned as null for the caller to skip.
    QWidget* control(const char* name) const {
        auto* found = form->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QColor shownAt(QPoint point) const { return form->grab().toImage().pixelColor(point); }

    std::unique_ptr<Tform1> form;
};

// One expected control: its geometry relative to its parent, an optional caption, and whether it
// is visible relative to its parent.
struct Placed {
    const char* name;
    QRect place;
    const char* text; // nullptr for controls without a caption
    bool visible;
};

// Group boxes give their title; a widget of any other kind gives an empty string.
QString captionOf(QWidget* widget) {
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        return box->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    return {};
}

} // namespace

// Places are relative to each control's parent, so the five check boxes sit inside GroupBox1,
// Panel2 to Panel4 inside Panel1, and brak inside the scroll area's content. Panel1, fpsNapis, fps
// and both tick buttons start hidden.
TEST_F(MainWindow, EveryControlIsInItsDesignState) {
    // Labels size themselves: their width and height are not checked.
    const std::vector<Placed> controls = {
        {"Image1", {0, 0, 500, 121}, nullptr, true},
        {"Panel1", {0, 0, 110, 79}, nullptr, false},
        {"Panel2", {2, 2, 106, 25}, "Zapisz ustawienia", true},
        {"Panel4", {2, 27, 106, 25}, "Opcje dodatkowe", true},
        {"Panel3", {2, 52, 106, 25}, "About", true},
        {"DirectoryListBox1", {16, 124, 289, 133}, nullptr, true},
        {"DriveComboBox1", {320, 124, 160, 19}, nullptr, true},
        {"GroupBox1", {320, 148, 160, 109}, " Korekta ", true},
        {"kolory", {16, 16, 97, 17}, "Usuń kolory", true},
        {"kroj", {16, 32, 113, 17}, "Usuń krój czcionki", true},
        {"zamiana", {16, 48, 113, 17}, "Zamień {y:i} na /", true},
        {"slesz", {16, 64, 121, 17}, "Usuń pochylenie \"/\"", true},
        {"interpunkcja", {16, 80, 129, 17}, "Popraw interpunkcję", true},
        {"format", {16, 266, 161, 17}, "Kowertuj format napisów na:", true},
        {"typ", {176, 264, 73, 21}, nullptr, true},
        {"fpsNapis", {256, 269, 0, 0}, "Domyślny FPS filmów:", false},
        {"fps", {368, 264, 73, 21}, nullptr, false},
        {"Label1", {16, 292, 0, 0}, "Wybierz napisy do skonwertowania:", true},
        {"podfoldery", {350, 292, 129, 17}, "Uwzględniaj podfoldery", true},
        {"ScrollBox1", {16, 312, 465, 213}, nullptr, true},
        {"brak", {10, 5, 0, 0}, "Brak plików z napisami w podanym katalogu.", true},
        {"start", {16, 533, 71, 25}, nullptr, true},
        {"kopia", {96, 536, 97, 17}, "Utwórz kopie", true},
        {"GlyphButton1", {264, 533, 105, 25}, nullptr, false},
        {"GlyphButton2", {376, 533, 105, 25}, nullptr, false},
        {"StatusBar1", {0, 573, 496, 19}, nullptr, true},
    };
    for (const Placed& expected : controls) {
        // A missing control has already been reported by `control`, so the loop skips it.
        QWidget* widget = control(expected.name);
        if (widget == nullptr)
            continue;
        const QRect place = widget->geometry();
        // Width 0 marks a self-sizing label; only its top-left corner is compared.
        if (expected.place.width() == 0)
            EXPECT_EQ(place.topLeft(), expected.place.topLeft()) << expected.name;
        else
            EXPECT_EQ(place, expected.place) << expected.name;
        if (expected.text != nullptr) {
            EXPECT_EQ(captionOf(widget), QString::fromUtf8(expected.text)) << expected.name;
        }
        // isVisibleTo the parent ignores whether ancestors are on screen, so Panel2 counts as
        // visible although Panel1, its parent, is hidden.
        EXPECT_EQ(widget->isVisibleTo(widget->parentWidget()), expected.visible) << expected.name;
    }
    // brak must belong to the scroll area's content widget, and Panel2 to the Panel1 menu.
    EXPECT_EQ(form->brak->parentWidget(), form->ScrollBox1Content);
    EXPECT_EQ(form->Panel2->parentWidget(), form->Panel1);
}

TEST_F(MainWindow, ChoicesStartAsLaidOut) {
    // Initial ticks: kolory, kroj, zamiana and interpunkcja on; slesz, format, podfoldery and
    // kopia off.
    const std::vector<std::pair<QCheckBox*, bool>> ticks = {
        {form->kolory, true},      {form->kroj, true},         {form->zamiana, true},
        {form->slesz, false},      {form->interpunkcja, true}, {form->format, false},
        {form->podfoldery, false}, {form->kopia, false},
    };
    for (const auto& [box, ticked] : ticks)
        EXPECT_EQ(box->isChecked(), ticked) << box->objectName().toStdString();

    // Collects a combo box's item texts in order so they compare as one list.
    const auto items = [](QComboBox* box) {
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result << box->itemText(i);
        return result;
    };
    EXPECT_EQ(items(form->typ), QStringList({"mDVD", "MPL2", "SRT"}));
    EXPECT_EQ(form->typ->currentIndex(), 0);
    EXPECT_EQ(items(form->fps),
              QStringList({"12.000", "14.998", "23.976", "24.000", "25.000", "29.970", "30.000"}));
    // fps starts on index 2, "23.976", and typ on index 0, "mDVD".
    EXPECT_EQ(form->fps->currentIndex(), 2);
    EXPECT_EQ(form->typ->font().pixelSize(), 8);
    EXPECT_EQ(form->fps->font().pixelSize(), 8);
    // Right-to-left puts the podfoldery box to the right of its caption.
    EXPECT_EQ(form->podfoldery->layoutDirection(), Qt::RightToLeft);

    // The directory list is empty on an empty home, so two items are added and the second row must
    // be 16 pixels high.
    form->DirectoryListBox1->addItems({QStringLiteral("/"), QStringLiteral("home")});
    EXPECT_EQ(form->DirectoryListBox1->visualItemRect(form->DirectoryListBox1->item(1)).height(),
              16);
}

TEST_F(MainWindow, StatusBarHasThreePanelsAndKeepsToTheBottom) {
    EXPECT_EQ(form->StatusBarPanels[0]->text(), QStringLiteral("GOTOWY"));
    EXPECT_EQ(form->StatusBarPanels[0]->alignment(), Qt::AlignCenter);
    // Side by side from the left edge, no gap between them.
    EXPECT_EQ(form->StatusBarPanels[0]->geometry(), QRect(0, 0, 110, 19));
    EXPECT_EQ(form->StatusBarPanels[1]->geometry(), QRect(110, 0, 150, 19));
    EXPECT_EQ(form->StatusBarPanels[2]->geometry(), QRect(260, 0, 50, 19));
    EXPECT_EQ(form->StatusBarPanels[1]->text(), QStringLiteral("  Zaznaczono : 0/0"));
    // At 500 high, the 19-pixel status bar must sit at 500 − 19 = 481, across the full 496-pixel
    // width.
    form->resize(496, 500);
    EXPECT_EQ(form->StatusBar1->geometry(), QRect(0, 481, 496, 19));
}

TEST_F(MainWindow, GlyphButtonsCarryTheirImages) {
    // For all three buttons, the mouse-over image is the normal one, the pressed image differs
    // from it, and Clippingfarbe is 0.
    for (TGlyphButton* button : {form->start, form->GlyphButton1, form->GlyphButton2}) {
        const std::string name = button->objectName().toStdString();
        EXPECT_FALSE(button->Bild_Button().isNull()) << name;
        EXPECT_EQ(button->Bild_MouseOver(), button->Bild_Button()) << name;
        EXPECT_FALSE(button->Bild_Down().isNull()) << name;
        EXPECT_NE(button->Bild_Down(), button->Bild_Button()) << name;
        EXPECT_EQ(button->Clippingfarbe(), 0u) << name;
    }
    // start is disabled and has its own disabled image; GlyphButton1 reuses its normal image when
    // disabled, and GlyphButton2 has none.
    EXPECT_FALSE(form->start->buttonEnabled()); // nothing is ticked
    EXPECT_FALSE(form->start->Bild_Disabled().isNull());
    EXPECT_NE(form->start->Bild_Disabled(), form->start->Bild_Button());
    EXPECT_EQ(form->GlyphButton1->Bild_Disabled(), form->GlyphButton1->Bild_Button());
    EXPECT_TRUE(form->GlyphButton2->Bild_Disabled().isNull());
}

TEST_F(MainWindow, EveryTextFitsItsControl) {
    for (QCheckBox* box : form->findChildren<QCheckBox*>()) {
        QStyleOptionButton option;
        option.initFrom(box);
        // SE_CheckBoxContents is the area beside the indicator where the style draws the caption,
        // and the caption's advance must fit within it.
        const QRect textArea =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), textArea.width())
            << box->text().toStdString();
        EXPECT_LE(box->fontMetrics().height(), box->height()) << box->text().toStdString();
    }
    for (QComboBox* box : {form->typ, form->fps}) {
        for (int i = 0; i < box->count(); ++i)
            EXPECT_LT(box->fontMetrics().horizontalAdvance(box->itemText(i)) + 24, box->width());
    }
    // The three menu entries' preferred widths must fit their fixed widths.
    for (QLabel* label : {form->Panel2, form->Panel3, form->Panel4})
        EXPECT_LE(label->sizeHint().width(), label->width());
    // The labels that size themselves stay clear of their neighbours.
    EXPECT_LE(form->fpsNapis->geometry().right(), form->fps->x());
    EXPECT_LE(form->Label1->geometry().right(), form->podfoldery->x());
    // brak's right edge, in the content widget's coordinates, must stay within the visible
    // viewport's width.
    EXPECT_LE(form->brak->geometry().right(), form->ScrollBox1->viewport()->width());
    // 16 pixels are allowed for the frame around the group box title.
    EXPECT_LE(form->GroupBox1->fontMetrics().horizontalAdvance(form->GroupBox1->title()) + 16,
              form->GroupBox1->width());
}

TEST_F(MainWindow, TabOrderFollowsTheLayout) {
    // Only widgets that accept Tab focus appear here, so the labels, menu entries and glyph
    // buttons are absent.
    const std::vector<QWidget*> expected = {
        form->kolory,         form->kroj,         form->zamiana,
        form->slesz,          form->interpunkcja, form->DirectoryListBox1,
        form->DriveComboBox1, form->fileListView, form->kopia,
        form->format,         form->typ,          form->fps,
        form->podfoldery};
    std::vector<QWidget*> chain;
    QWidget* widget = form->kolory;
    // Walks the focus chain once from kolory, keeping widgets that accept Tab focus; the walk also
    // ends after 40 kept widgets if the chain never returns to kolory.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            chain.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != form->kolory && chain.size() < 40);
    EXPECT_EQ(chain, expected);
}

TEST_F(MainWindow, DirectoryListHasTheFocus) {
    // The window must be active before focusWidget reports its focus, and the wait lets activation
    // complete.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->DirectoryListBox1);
}

TEST_F(MainWindow, ShowsTheBannerAndTheColours) {
    const QImage shown = form->grab().toImage();
    // Also saves the grabbed window to TRELOMAT_SCREENSHOT.
    shown.save(QStringLiteral(TRELOMAT_SCREENSHOT));
    const QImage banner = bannerImage();
    // Three banner points must match bannerImage exactly, which requires the banner to be drawn
    // unscaled from the window's top-left corner.
    for (const QPoint point : {QPoint(100, 40), QPoint(300, 100), QPoint(450, 20)})
        EXPECT_EQ(shown.pixelColor(point), banner.pixelColor(point));
    // (5, 200) and (250, 545) fall outside every shown control, while (150, 250) lies in the
    // directory list and (200, 420) in the scroll box.
    EXPECT_EQ(shown.pixelColor(5, 200), toQColor(kWindowBackground));
    EXPECT_EQ(shown.pixelColor(250, 545), toQColor(kWindowBackground));
    EXPECT_EQ(shown.pixelColor(200, 420), toQColor(kListBackground));
    EXPECT_EQ(shown.pixelColor(150, 250), toQColor(kListBackground));
    EXPECT_EQ(form->kolory->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form->Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form->GroupBox1->palette().color(QPalette::WindowText), QColor(Qt::white));
    // brak keeps the application's default text colour, unlike the white labels.
    EXPECT_EQ(form->brak->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(form->typ->palette().color(QPalette::Button), toQColor(kListBackground));
    EXPECT_EQ(form->DriveComboBox1->palette().color(QPalette::Button), toQColor(kListBackground));
    // The menu panel is in the list colour, while its entries start in the window colour.
    EXPECT_EQ(form->Panel1->palette().color(QPalette::Window), toQColor(kListBackground));
    EXPECT_EQ(form->Panel2->palette().color(QPalette::Window), toQColor(kWindowBackground));
}

// The combo boxes are one flat colour, the lists' own, and so are their pop-up lists.
TEST_F(MainWindow, ComboBoxesAndTheirListsAreFlatInTheListColour) {
    const QColor list = toQColor(kListBackground);
    form->format->setChecked(true);
    for (QComboBox* box : {form->typ, form->fps, form->DriveComboBox1}) {
        const std::string name = box->objectName().toStdString();
        // DriveComboBox1 may have no items, so one is added to give the face and the pop-up
        // something to draw.
        if (box->count() == 0)
            box->addItem(QStringLiteral("/"));
        // The face's top and bottom rows inside the frame, left of the arrow.
        const QImage face = box->grab().toImage();
        QStyleOptionComboBox option;
        option.initFrom(box);
        // The arrow's left edge bounds the sampled face so that the arrow itself is not counted.
        const int arrow =
            box->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box)
                .left();
        int other = 0;
        // Samples rows 2 and height − 3, from x = 2 up to two pixels before the arrow, and counts
        // every pixel that is not exactly the list colour; a single mismatch fails.
        for (const int y : {2, face.height() - 3})
            for (int x = 2; x < arrow - 1; ++x)
                other += face.pixelColor(x, y) != list;
        EXPECT_EQ(other, 0) << name;

        box->showPopup();
        // The view's window is the pop-up's top-level container, which is grabbed whole.
        QWidget* popup = box->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup)) << name;
        const QImage shown = popup->grab().toImage();
        // Beside the text of an item that is not the current one.
        const int row = box->currentIndex() == 0 && box->count() > 1 ? 1 : 0;
        const QRect item = box->view()->visualRect(box->model()->index(row, 0));
        // Maps the item's centre from viewport to pop-up coordinates; the pixel 4 in from the
        // pop-up's right edge on that row must be the list colour.
        const int y = box->view()->viewport()->mapTo(popup, item.center()).y();
        EXPECT_EQ(shown.pixelColor(shown.width() - 4, y), list) << name;
        // Closes each pop-up before the next box opens its own.
        box->hidePopup();
    }
}
