// Stands in for the window program's main(): starts the update check, keeps the event loop
// running until a line arrives on stdin (the main window closing), then ends as main() does.
// Usage: exit_probe LIMIT_MS. It prints "dialog" when the check hands it an announcement and
// then waits in a nested event loop, as a modal dialog does.
#include "update/process_exit.h"
#include "update/update_check.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    trelomat::UpdateCheckConfig config;
    config.limit = std::chrono::milliseconds(std::atol(argv[1]));
    (new trelomat::Wersja(
         [](const trelomat::NewVersionNotice&) {
             std::puts("dialog");
             std::fflush(stdout);
             QEventLoop dialog;
             dialog.exec();
         },
         config))
        ->start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    trelomat::endProcess(app.exec());
}
