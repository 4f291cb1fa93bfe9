#include "ui/application.h"

#include "core/error_text.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/layout_font.h"
#include "ui/layout_style.h"
#include "update/wyjscie.h"

#include <QMessageBox>

namespace trelomat {

QString applicationTitle() {
    return QStringLiteral("Trelomat Zorozoz");
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // One look on every platform, drawn from the palettes the windows set.
    setStyle(new LayoutStyle);
    setFont(layoutFont(QStringLiteral("MS Sans Serif"), 11));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showErrorBox(error);
        return false;
    }
}

void showErrorBox(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(),
                    QString::fromUtf8(errorBoxText(error.what())), QMessageBox::Ok);
    box.exec();
}

bool runHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        showErrorBox(error);
        return false;
    }
}

void runProgram(int& argc, char** argv) {
    Application application(argc, argv);
    // The main window is the first window created; closing it ends the event loop.
    Tform1 form1;
    runHandler([&form1] { form1.FormCreate(); });
    // Hidden until the update check has news; creating it starts the check.
    TForm3 Form3;
    Form3.FormCreate();
    form1.show();
    // The update worker may still be connecting or waiting: the process does not wait for it.
    zakonczProces(QApplication::exec());
}

} // namespace trelomat
