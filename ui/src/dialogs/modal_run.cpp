#include "ui/modal_run.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace trelomat {

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The dialogs being run modally, outermost first.
QList<QPointer<QDialog>> runningDialogs;

// Qt's own modality would also refuse the blocked windows' close requests, so the windows open
// before the dialog are shut off from input here instead. Another dialog already running stays
// usable: a dialog that opens on its own, such as the update notice, must not lock the one the
// user opened, and the two may be closed in either order.
class InputBlock final : public QObject {
public:
    explicit InputBlock(QDialog& dialog) : dialog_(&dialog) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const bool running = std::any_of(runningDialogs.begin(), runningDialogs.end(),
                                             [window](const auto& d) { return d == window; });
            if (window != &dialog && window->isVisible() && !running) {
                blocked_.insert(window);
                if (window->windowHandle())
                    blocked_.insert(window->windowHandle());
            }
        }
        qApp->installEventFilter(this);
    }
    ~InputBlock() override { qApp->removeEventFilter(this); }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!isInput(event->type()) || !blocked_.contains(windowOf(receiver)))
            return false;
        if (event->type() == QEvent::MouseButtonPress && dialog_) {
            // A click on a blocked window brings the dialog forward, as a modal dialog does.
            dialog_->raise();
            dialog_->activateWindow();
        }
        return true;
    }

private:
    static const QObject* windowOf(const QObject* receiver) {
        if (receiver->isWidgetType())
            return static_cast<const QWidget*>(receiver)->window();
        return receiver;
    }

    QPointer<QDialog> dialog_;
    QSet<const QObject*> blocked_;
};

} // namespace

int runModal(QDialog& dialog) {
    const InputBlock block(dialog);
    runningDialogs.append(&dialog);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.setResult(0);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // A dialog opened over another one returns only once both are closed, as its loop runs
    // inside the other's; closing the outer one first just ends its loop early.
    if (dialog.isVisible())
        loop.exec(QEventLoop::DialogExec);
    runningDialogs.removeAll(&dialog);
    return dialog.result();
}

} // namespace trelomat
