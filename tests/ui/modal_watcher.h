#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <functional>

// Notes the first modal dialog shown while it lives and closes it with accept(), after running
// `whileShown` on it.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QDialog&)> whileShown = {})
        : whileShown_(std::move(whileShown)) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                before_.insert(window);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The dialogs the program runs modally itself (runModal) are not Qt's modal ones.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (dialog == nullptr && window->isVisible() && !before_.contains(window))
                    dialog = qobject_cast<QDialog*>(window);
            if (dialog == nullptr)
                return;
            timer_.stop();
            shown = true;
            name = dialog->objectName();
            title = dialog->windowTitle();
            frame = dialog->frameGeometry();
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                text = box->text();
                icon = box->icon();
            }
            if (whileShown_)
                whileShown_(*dialog);
            dialog->accept();
        });
        timer_.start(1);
    }

    bool shown = false;
    QString name;
    QString title;
    QString text;                                 // a message box's text
    QMessageBox::Icon icon = QMessageBox::NoIcon; // and its icon
    QRect frame;

private:
    std::function<void(QDialog&)> whileShown_;
    QSet<QWidget*> before_; // the windows already shown
    QTimer timer_;
};
