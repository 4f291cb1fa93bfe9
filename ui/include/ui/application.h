#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace trelomat {

// The application's title: the caption of every error box.
QString applicationTitle();

// The window program's application object. An exception that reaches the event loop from any
// handler ends that handler and is shown in the general error box; the program goes on.
class Application final : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The general error box: an error icon, the application's title and the error's message with a
// full stop appended when its last character sorts after ".", on a line after `file` (UTF-8) when
// the error is about one. Modal; returns when dismissed.
void showErrorBox(const std::exception& error, const std::string& file = {});

// Runs a handler whose exceptions are not caught by the event loop, such as a window's creation
// handler; an exception ends it and is shown in the general error box. Returns whether it ran
// to its end.
bool runHandler(const std::function<void()>& handler);

// `handler` made fit to connect to a signal: an exception it throws is shown in the general error
// box before it can leave the handler. Qt's own code is not built to be unwound through: an
// exception crossing it would skip its clean-up and leave its events and state behind.
template <class Handler> auto guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... arguments) {
        runHandler([&] { handler(std::forward<decltype(arguments)>(arguments)...); });
    };
}

// The program start: the application, the main window first, the event loop until the main
// window is closed; `updateCheck` starts the update check beside it. Does not return: the
// process ends with the loop's status.
[[noreturn]] void runProgram(int& argc, char** argv, bool updateCheck);

} // namespace trelomat
