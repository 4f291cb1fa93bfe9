// The main window's banner link, its hidden menu with the dialogs it opens, and Ctrl+S.

#include "dialogs/dialog_layout.h"
#include "event_hook.h"
#include "ui/about_dialog.h"
#include "ui/colours.h"
#include "ui/links.h"
#include "ui/main_window.h"
#include "ui/modal_run.h"
#include "ui/options_dialog.h"
#include "ui/preview_window.h"
#include "ui/restore_dialog.h"
#include "ui/saved_dialog.h"
#include "ui/shift_dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace trelomat {

namespace {

// The banner's link: 60 < X < 430 and Y < 115; the menu's trigger corner: X < 40 and Y < 10.
bool onLink(QPoint p) {
    return p.x() > 60 && p.x() < 430 && p.y() < 115;
}

bool inMenuCorner(QPoint p) {
    return p.x() < 40 && p.y() < 10;
}

// Ctrl+S, without Shift or Alt.
bool isSaveKey(const QKeyEvent& event) {
    const auto modifiers =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return event.key() == Qt::Key_S && modifiers == Qt::ControlModifier;
}

void setBackground(QLabel* entry, TColor colour) {
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    entry->setPalette(palette);
}

} // namespace

void Tform1::createWindowBehaviour() {
    // Key preview: the window sees each key before the focused control does.
    qApp->installEventFilter(new EventHook(this, [this](QObject* receiver, QEvent* event) {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (event->type() != QEvent::KeyPress || widget == nullptr || widget->window() != this)
            return false;
        // A key goes to the window's focused control first, then on to its parents while they
        // ignore it: take it at the first.
        if (widget != (focusWidget() != nullptr ? focusWidget() : this))
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        FormKeyDown(key);
        // The confirmation moves the focus while it shows, so the save key ends here rather
        // than be taken again on its way to the parents.
        return isSaveKey(key);
    }));

    Image1->setMouseTracking(true);
    Image1->installEventFilter(new EventHook(this, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::MouseMove)
            Image1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonPress)
            Image1MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    }));

    auto* menu = new EventHook(this, [this](QObject* receiver, QEvent* event) {
        if (event->type() == QEvent::MouseMove) {
            if (receiver == Panel2)
                Panel2MouseMove();
            else if (receiver == Panel3)
                Panel3MouseMove();
            else
                Panel4MouseMove();
        } else if (isClick(receiver, event)) {
            if (receiver == Panel2)
                Panel2Click();
            else if (receiver == Panel3)
                Panel3Click();
            else
                Panel4Click();
        }
        return false;
    });
    for (QLabel* entry : {Panel2, Panel3, Panel4}) {
        entry->setMouseTracking(true);
        entry->installEventFilter(menu);
    }
}

void Tform1::createDialogs() {
    // Created once, hidden, and shown again on each use.
    Form2 = new TForm2(this);
    Form5 = new TForm5(this);
    optionsDialog = new TOptionsDialog(this);
    previewWindow = new TPreviewWindow(this);
    restoreDialog = new TRestoreDialog(this);
    shiftDialog = new TShiftDialog(this);
}

void Tform1::FormKeyDown(const QKeyEvent& event) {
    if (isSaveKey(event))
        Panel2Click();
}

void Tform1::Image1MouseMove(QPoint position) {
    Panel1->hide();
    if (onLink(position))
        Image1->setCursor(Qt::PointingHandCursor);
    else
        Image1->unsetCursor();
    if (inMenuCorner(position))
        Panel1->show();
}

void Tform1::Image1MouseDown(QPoint position) {
    if (!onLink(position))
        return;
    // The web site is a courtesy: a desktop that cannot open it is not an error.
    QDesktopServices::openUrl(webSiteUrl());
}

void Tform1::highlightMenuEntry(QLabel* pointed) {
    for (QLabel* entry : {Panel2, Panel3, Panel4})
        setBackground(entry, entry == pointed ? kMenuHighlight : kWindowBackground);
}

void Tform1::Panel2MouseMove() {
    highlightMenuEntry(Panel2);
}

void Tform1::Panel3MouseMove() {
    highlightMenuEntry(Panel3);
}

void Tform1::Panel4MouseMove() {
    highlightMenuEntry(Panel4);
}

void Tform1::Panel2Click() {
    Panel1->hide();
    ZapiszUstawienia();
    placeDialog(*Form5);
    runModal(*Form5);
}

void Tform1::Panel3Click() {
    placeDialog(*Form2);
    Panel1->hide();
    runModal(*Form2);
}

void Tform1::Panel4Click() {
    Panel1->hide();
    optionsDialog->FormShow();
    placeDialog(*optionsDialog);
    if (runModal(*optionsDialog) == QDialog::Accepted)
        options_.utf8 = optionsDialog->utf8->isChecked();
}

void Tform1::placeDialog(QWidget& dialog) const {
    // Outer sizes; a dialog not shown yet is taken to have the main window's frame.
    const QRect frame = frameGeometry();
    const QSize outer = dialog.size() + (frame.size() - size());
    int left = (frame.width() - outer.width()) / 2 + frame.left();
    int top = (frame.height() - outer.height()) / 2 + frame.top();
    // A dialog that would not show wholly on the screen is centred on the screen instead.
    const QRect screenArea = screen()->geometry();
    if (!(top < screenArea.top() + screenArea.height() - outer.height() &&
          left < screenArea.left() + screenArea.width() - outer.width() &&
          top >= screenArea.top() && left >= screenArea.left())) {
        top = screenArea.top() + (screenArea.height() - outer.height()) / 2;
        left = screenArea.left() + (screenArea.width() - outer.width()) / 2;
    }
    dialog.move(left, top);
}

} // namespace trelomat
