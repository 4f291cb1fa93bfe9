// The main window's creation handler: the first directory, the size limits and the place, the
// settings, the command-line argument, the hooks and the first listing.

#include "core/home_directory.h"
#include "event_hook.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <system_error>

namespace trelomat {

namespace {

// The layout was made for a window frame that adds this much to the client area.
constexpr int kFrameWidth = 14;
constexpr int kFrameHeight = 24;
constexpr int kOuterWidth = 510;
constexpr int kSmallestOuterHeight = 450;
// On a screen this low or lower the window takes the screen's height less 40, at the top.
constexpr int kSmallScreenHeight = 620;
constexpr int kSmallScreenMargin = 40;

// Whether a frame at `left`, `top` of `outer` size shows at least in part on some screen; the
// values may be anywhere in int's range.
bool partlyOnScreen(long long left, long long top, QSize outer) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        if (left < area.x() + static_cast<long long>(area.width()) &&
            area.x() < left + outer.width() &&
            top < area.y() + static_cast<long long>(area.height()) &&
            area.y() < top + outer.height())
            return true;
    }
    return false;
}

} // namespace

void Tform1::placeStored(int left, int top, int width, int height) {
    // The size limits hold the size to what the screen can show.
    resize(std::clamp(width, minimumWidth(), maximumWidth()),
           std::clamp(height, minimumHeight(), maximumHeight()));
    const QSize outer = size() + QSize(kFrameWidth, kFrameHeight);
    if (partlyOnScreen(left, top, outer)) {
        move(left, top);
        return;
    }
    // Nowhere to be seen (a screen since removed, a value out of reach): centred.
    const QRect area = screen()->geometry();
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + std::max(0, (area.height() - outer.height()) / 2));
}

void Tform1::FormCreate() {
    std::error_code error;
    std::filesystem::current_path(homeDirectory(), error);
    showDirectory(std::filesystem::current_path(error));

    // The outer width is fixed; the height runs from the smallest up to the screen's.
    const QRect screenArea = screen()->geometry();
    setMinimumSize(kOuterWidth - kFrameWidth, kSmallestOuterHeight - kFrameHeight);
    setMaximumSize(kOuterWidth - kFrameWidth, screenArea.height() - kFrameHeight);

    int top = (screenArea.height() - (height() + kFrameHeight)) / 2;
    const int left = (screenArea.width() - kOuterWidth) / 2;
    if (screenArea.height() <= kSmallScreenHeight) {
        resize(width(), screenArea.height() - kSmallScreenMargin - kFrameHeight);
        top = 0;
    }
    move(left, top);

    loadSettings();

    if (commandLineArgument) {
        // A file shows its directory; a path that names nothing shows the nearest directory.
        const bool directory = std::filesystem::is_directory(*commandLineArgument, error);
        if (directory)
            std::filesystem::current_path(*commandLineArgument, error);
        showDirectory(directory ? *commandLineArgument : commandLineArgument->parent_path());
    }

    qApp->installEventFilter(new EventHook(this, [this](QObject* receiver, QEvent* event) {
        ObslugaKomunikatow(receiver, event);
        return false;
    }));
    acceptDrops();

    DirectoryListBox1Change();

    // The file named on the command line is ticked, even when the user could not tick it,
    // whatever path (a linked folder) names it.
    if (commandLineArgument)
        if (const auto entry = pliki_.find(commandLineArgument->string()))
            pliki_.setTicked(*entry, true);
}

} // namespace trelomat
