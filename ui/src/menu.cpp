#include "dialog_layout.h"
#include "event_hook.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit5.h"
#include "ui/colours.h"
#include "ui/links.h"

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
bool wLinku(QPoint p) {
    return p.x() > 60 && p.x() < 430 && p.y() < 115;
}

bool wRoguMenu(QPoint p) {
    return p.x() < 40 && p.y() < 10;
}

void ustawTlo(QLabel* wpis, TColor kolor) {
    QPalette palette = wpis->palette();
    palette.setColor(QPalette::Window, toQColor(kolor));
    wpis->setPalette(palette);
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
        if (widget == (focusWidget() != nullptr ? focusWidget() : this))
            FormKeyDown(*static_cast<QKeyEvent*>(event));
        return false;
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
        } else if (klikniecie(receiver, event)) {
            if (receiver == Panel2)
                Panel2Click();
            else if (receiver == Panel3)
                Panel3Click();
        }
        return false;
    });
    for (QLabel* wpis : {Panel2, Panel3, Panel4}) {
        wpis->setMouseTracking(true);
        wpis->installEventFilter(menu);
    }
}

void Tform1::FormKeyDown(const QKeyEvent& event) {
    const auto modyfikatory =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (event.key() == Qt::Key_S && modyfikatory == Qt::ControlModifier)
        Panel2Click();
}

void Tform1::Image1MouseMove(QPoint position) {
    Panel1->hide();
    if (wLinku(position))
        Image1->setCursor(Qt::PointingHandCursor);
    else
        Image1->unsetCursor();
    if (wRoguMenu(position))
        Panel1->show();
}

void Tform1::Image1MouseDown(QPoint position) {
    if (!wLinku(position))
        return;
    // The web site is a courtesy: a desktop that cannot open it is not an error.
    QDesktopServices::openUrl(adresStrony());
}

void Tform1::podswietlMenu(QLabel* wskazany) {
    for (QLabel* wpis : {Panel2, Panel3, Panel4})
        ustawTlo(wpis, wpis == wskazany ? kPodswietlenie : kTloOkna);
}

void Tform1::Panel2MouseMove() {
    podswietlMenu(Panel2);
}

void Tform1::Panel3MouseMove() {
    podswietlMenu(Panel3);
}

void Tform1::Panel4MouseMove() {
    podswietlMenu(Panel4);
}

void Tform1::Panel2Click() {
    Panel1->hide();
    ZapiszUstawienia();
    umiescDialog(*Form5);
    Form5->exec();
}

void Tform1::Panel3Click() {
    umiescDialog(*Form2);
    Panel1->hide();
    Form2->exec();
}

void Tform1::umiescDialog(QWidget& dialog) const {
    // Outer sizes; a dialog not shown yet is taken to have the main window's frame.
    const QRect okno = frameGeometry();
    const QSize rozmiar = dialog.size() + (okno.size() - size());
    int left = (okno.width() - rozmiar.width()) / 2 + okno.left();
    int top = (okno.height() - rozmiar.height()) / 2 + okno.top();
    // Only the bottom and right edges are kept on the screen; past them the dialog is centred
    // on the screen instead.
    const QRect ekran = screen()->geometry();
    if (!(top < ekran.top() + ekran.height() - rozmiar.height() &&
          left < ekran.left() + ekran.width() - rozmiar.width())) {
        top = ekran.top() + (ekran.height() - rozmiar.height()) / 2;
        left = ekran.left() + (ekran.width() - rozmiar.width()) / 2;
    }
    dialog.move(left, top);
}

} // namespace trelomat
