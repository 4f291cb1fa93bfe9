#pragma once

#include "ui/application.h"

#include <QObject>
#include <functional>
#include <utility>

namespace trelomat {

// An event filter made of a function: sees each event of the objects it is installed on and
// returns whether it took the event; one that throws took it, and its error is shown. It is a
// child of `owner` and ends with it.
class EventHook final : public QObject {
public:
    using Handler = std::function<bool(QObject* receiver, QEvent* event)>;

    EventHook(QObject* owner, Handler handler) : QObject(owner), handler_(std::move(handler)) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        bool taken = true;
        runHandler([&] { taken = handler_(receiver, event); });
        return taken;
    }

private:
    Handler handler_;
};

} // namespace trelomat
