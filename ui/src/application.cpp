#include "ui/application.h"

#include "core/error_text.h"
#include "ui/layout_font.h"
#include "ui/layout_style.h"
#include "ui/main_window.h"
#include "ui/new_version_dialog.h"
#include "update/process_exit.h"

#include <QMessageBox>
#include <filesystem>
#include <system_error>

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

void showErrorBox(const std::exception& error, const std::string& file) {
    std::string text = errorBoxText(error.what());
    if (!file.empty())
        text = file + "\n" + text;
    QMessageBox box(QMessageBox::Critical, applicationTitle(), QString::fromUtf8(text),
                    QMessageBox::Ok);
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

void runProgram(int& argc, char** argv, bool updateCheck) {
    Application application(argc, argv);
    // The main window is the first window created; closing it ends the event loop.
    Tform1 form1;
    if (argc > 1) {
        // Taken as written, against the directory the program was started in.
        std::error_code error;
        const auto path = std::filesystem::absolute(argv[1], error);
        form1.commandLineArgument =
            error ? std::filesystem::path(argv[1]) : path.lexically_normal();
    }
    runHandler([&form1] { form1.FormCreate(); });
    // Hidden until the update check has news; creating it starts the check.
    TForm3 Form3;
    if (updateCheck)
        Form3.FormCreate();

    form1.show();
    // The update worker may still be connecting or waiting: the process does not wait for it.
    endProcess(QApplication::exec());
}

} // namespace trelomat
