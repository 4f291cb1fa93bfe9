/*
 * Table-driven check that the main window and three dialogs open with the expected title, size,
 * size limits, title-bar buttons, fonts and control placement. Each Layout entry lists what the
 * shared loop compares, and optional fields left unset are skipped. A `more` callback adds checks
 * that belong to one window only. The main window is the fixture's `form`, already shown, while
 * the dialogs are built here and must still be hidden.
 */
#include "shown_window.h"
#include "trelomat/version.h"
#include "ui/about_dialog.h"
#include "ui/colours.h"
#include "ui/glyph_button.h"
#include "ui/main_window.h"
#include "ui/new_version_dialog.h"
#include "ui/saved_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace trelomat;

namespace {

// A control where the layout puts it; a place of width 0 checks only its top-left corner
// (labels size themselves).
struct Control {
    const char* name;
    QRect place;
    const char* text = nullptr; // a label's or check box's text
    int pixelSize = 0;          // the font's, when not 0
};

// A window as it opens: its frame, its controls and whatever else belongs to its layout.
struct Layout {
    const char* name;
    QWidget* window;
    bool shown; // a dialog is made hidden; the window that uses it shows it
    const char* title;
    QSize size;
    // Compared only when set; the new-version entry leaves both limits unset.
    std::optional<QSize> minimum;
    std::optional<QSize> maximum;
    // When unset, the close-button hint is not checked at all.
    std::optional<bool> closeButton;
    bool minimizeButton;
    bool maximizeButton;
    std::optional<int> pixelSize; // the window's font
    std::vector<Control> controls;
    std::function<void()> more; // the rest of the window's layout
};

// Returns the caption for labels and check boxes only; any other widget gives an empty string, so
// a text expectation on one would fail.
QString textOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        return box->text();
    return {};
}

// Requires the dialog's window colour to be kWindowBackground and every label under it, at any
// depth, to draw its text white.
void expectDialogColours(QWidget& dialog) {
    EXPECT_EQ(dialog.palette().color(QPalette::Window), toQColor(kWindowBackground));
    for (auto* label : dialog.findChildren<QLabel*>())
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white))
            << label->objectName().toStdString();
}

} // namespace

using WindowLayout = ShownMainWindow;

TEST_F(WindowLayout, EachWindowOpensAsLaidOut) {
    TForm2 about;
    TForm5 confirmation;
    TForm3 newVersion;
    // `version` must outlive `layouts`, because the about entry's Label2 keeps only its c_str
    // pointer.
    const std::string version = std::string(" wersja ") + kVersion;
    // The main window's maximum height is the screen height less 24, and its closeButton is
    // nullopt so that hint goes unchecked; its control list is empty and its extra check does
    // nothing.
    const std::vector<Layout> layouts = {
        {"main window",
         form.get(),
         true,
         "Trelomat Zorozoz ver. 1.3   powered by: Velbarn :)",
         {496, 592},
         QSize(496, 426),
         QSize(496, form->screen()->geometry().height() - 24),
         std::nullopt,
         true,
         false,
         11,
         {},
         [] {}},
        {"about",
         &about,
         false,
         "About :)",
         {221, 166},
         QSize(221, 166),
         QSize(221, 166),
         true,
         false,
         false,
         std::nullopt,
         {{"Label1", {15, 8, 0, 0}, "TRELOMAT NAPISÓW", 16},
          {"Label2", {12, 32, 0, 0}, version.c_str(), 11},
          {"Label3", {15, 64, 0, 0}, "Programowanie:", 13},
          {"Label4", {15, 88, 0, 0}, "Grafika:", 13},
          {"Label5", {136, 64, 0, 0}, "Velbarn", 13},
          {"Label6", {136, 88, 0, 0}, "Drumlek", 13},
          {"GlyphButton1", {88, 128, 52, 25}}},
         [&] {
             expectDialogColours(about);
             for (auto* label : about.findChildren<QLabel*>()) {
                 // Every about label is bold and its right edge stays within the dialog's
                 // 221-pixel width.
                 EXPECT_TRUE(label->font().bold()) << label->objectName().toStdString();
                 // Each text fits the dialog.
                 EXPECT_LE(label->geometry().right(), 221) << label->objectName().toStdString();
             }
             // Label5 and Label6 show a pointing-hand cursor.
             EXPECT_EQ(about.Label5->cursor().shape(), Qt::PointingHandCursor);
             EXPECT_EQ(about.Label6->cursor().shape(), Qt::PointingHandCursor);
         }},
        {"confirmation",
         &confirmation,
         false,
         "Ustawienia zapisano",
         {201, 98},
         QSize(201, 98),
         QSize(201, 98),
         true,
         false,
         false,
         std::nullopt,
         {{"Label1", {0, 16, 201, 16}, "Ustawienia zapisane", 13},
          {"GlyphButton1", {64, 56, 71, 25}}},
         [&] {
             expectDialogColours(confirmation);
             // The mask accepts any alignment that includes horizontal centring, whatever its
             // vertical part.
             EXPECT_TRUE(confirmation.findChild<QLabel*>(QStringLiteral("Label1"))->alignment() &
                         Qt::AlignHCenter);
         }},
        {"new version",
         &newVersion,
         false,
         "Nowa wersja trelomata",
         {401, 424},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         false,
         std::nullopt,
         {{"Memo1", {8, 8, 385, 321}},
          {"niepowiadamiaj", {8, 344, 225, 17}, "Nie powiadamiaj mnie więcej o tej wersji."},
          {"GlyphButton2", {56, 376, 71, 25}},
          {"GlyphButton1", {272, 376, 71, 25}}},
         [&] {
             // The memo must be read-only, wrap at its width with neither scroll bar, take no
             // focus and open empty.
             EXPECT_TRUE(newVersion.Memo1->isReadOnly());
             EXPECT_EQ(newVersion.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
             EXPECT_EQ(newVersion.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
             EXPECT_EQ(newVersion.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
             EXPECT_EQ(newVersion.Memo1->focusPolicy(), Qt::NoFocus);
             EXPECT_TRUE(newVersion.Memo1->toPlainText().isEmpty());
             // The check box opens unticked and takes no focus.
             EXPECT_FALSE(newVersion.niepowiadamiaj->isChecked());
             EXPECT_EQ(newVersion.niepowiadamiaj->focusPolicy(), Qt::NoFocus);
         }},
    };
    for (const Layout& layout : layouts) {
        // Prefixes every failure in this pass with the window's name, since the expectation
        // messages name only the control.
        SCOPED_TRACE(layout.name);
        QWidget* window = layout.window;
        // Only the main window has been shown by the fixture; the dialogs must still be hidden
        // here.
        EXPECT_EQ(window->isVisible(), layout.shown);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(layout.title));
        EXPECT_EQ(window->size(), layout.size);
        if (layout.minimum) {
            EXPECT_EQ(window->minimumSize(), *layout.minimum);
        }
        if (layout.maximum) {
            EXPECT_EQ(window->maximumSize(), *layout.maximum);
        }
        const Qt::WindowFlags flags = window->windowFlags();
        if (layout.closeButton) {
            // The flag is converted to bool so a set hint compares equal to true rather than to
            // its bit value.
            EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), *layout.closeButton);
        }
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), layout.minimizeButton);
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), layout.maximizeButton);
        if (layout.pixelSize) {
            EXPECT_EQ(window->font().pixelSize(), *layout.pixelSize);
        }
        for (const Control& expected : layout.controls) {
            // findChild searches all descendants by object name; a missing control is recorded as
            // a failure and the rest of the list is still checked.
            auto* control = window->findChild<QWidget*>(QLatin1String(expected.name));
            if (control == nullptr) {
                ADD_FAILURE() << "no control " << expected.name;
                continue;
            }
            // Width 0 marks a self-sizing label, so only the position is compared; Label1 at {15,
            // 8, 0, 0} must sit at (15, 8) whatever its size.
            if (expected.place.width() == 0) {
                EXPECT_EQ(control->pos(), expected.place.topLeft()) << expected.name;
            } else {
                EXPECT_EQ(control->geometry(), expected.place) << expected.name;
            }
            if (expected.text != nullptr) {
                EXPECT_EQ(textOf(control), QString::fromUtf8(expected.text)) << expected.name;
            }
            if (expected.pixelSize != 0) {
                // A pixelSize of 0 in the table means the control's font is not checked.
                EXPECT_EQ(control->font().pixelSize(), expected.pixelSize) << expected.name;
            }
        }
        // Runs the window's own extra checks after the shared ones.
        layout.more();
    }
}
