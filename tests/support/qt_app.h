#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// The application object every update test runs its event loop on.
inline QCoreApplication& testApp() {
    static int argc = 1;
    static char name[] = "update_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until `done` holds; false when it still does not after a generous while,
// which means something hangs. `ticks`, when given, counts the turns of a timer of this thread,
// showing that the thread stayed responsive meanwhile.
inline bool waitUntil(const std::function<bool()>& done, int* ticks = nullptr) {
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [ticks] {
        if (ticks)
            ++*ticks;
    });
    timer.start(20);
    while (!done()) {
        if (clock.hasExpired(30000))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
