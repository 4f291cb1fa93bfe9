/*
 * Tests the error box. runHandler shows an exception's message in a critical box titled Trelomat
 * Zorozoz and returns false, or returns true with no box when the handler ends normally.
 * Exceptions from an event handler or a button's click handler that reach the event loop are shown
 * the same way, and later events are still handled.
 */
#include "core/errors.h"
#include "modal_watcher.h"
#include "ui/application.h"
#include "ui/glyph_button.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace trelomat;

namespace {

// An object whose handling of a user event throws, as any handler may.
class ThrowingObject final : public QObject {
public:
    int handled = 0;
    // Only User events throw, after being counted; all others go to QObject as usual.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        throw std::runtime_error("Failed to get data for 'kolory'");
    }
};

} // namespace

TEST(ErrorBox, ShowsTheMessageWithTheRuleForTheFullStop) {
    ModalWatcher watcher;
    EXPECT_FALSE(runHandler([] { throw IoError(kDiskFull); }));
    EXPECT_TRUE(watcher.shown);
    EXPECT_EQ(watcher.title, QStringLiteral("Trelomat Zorozoz"));
    EXPECT_EQ(watcher.text, QStringLiteral("Disk full."));
    EXPECT_EQ(watcher.icon, QMessageBox::Critical);
}

TEST(ErrorBox, AHandlerThatEndsNormallyShowsNothing) {
    ModalWatcher watcher;
    int ran = 0;
    EXPECT_TRUE(runHandler([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    // A box shown without its own loop would appear only once events run.
    QTest::qWait(50);
    EXPECT_FALSE(watcher.shown);
}

TEST(ErrorBox, AnExceptionReachingTheEventLoopIsShownAndTheProgramGoesOn) {
    ThrowingObject object;
    {
        ModalWatcher watcher;
        QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
        // The throw happens inside processEvents, and the box is shown from there.
        QCoreApplication::processEvents();
        EXPECT_TRUE(watcher.shown);
        EXPECT_EQ(watcher.text, QStringLiteral("Failed to get data for 'kolory'"));
        EXPECT_EQ(watcher.title, QStringLiteral("Trelomat Zorozoz"));
    }
    ModalWatcher watcher;
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // The second event is handled too, so the first exception did not stop event handling.
    EXPECT_EQ(object.handled, 2);
    EXPECT_TRUE(watcher.shown);
}

TEST(ErrorBox, AnExceptionFromAClickHandlerIsShown) {
    QWidget host;
    host.resize(100, 50);
    auto* button = new TGlyphButton(&host);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    button->setBild_Button(image);
    QObject::connect(button, &TGlyphButton::clicked, [] { throw IoError(kFileAccessDenied); });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    ModalWatcher watcher;
    // A child widget sits at its parent's top-left corner, so a click at (10, 10) on the host
    // window lands on the button.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(watcher.shown);
    EXPECT_EQ(watcher.text, QStringLiteral("File access denied."));
}
