#include "core/errors.h"
#include "ui/GlyphButton.h"
#include "ui/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace trelomat;

namespace {

struct ShownBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads and dismisses the first modal box shown while it lives.
class BoxWatcher {
public:
    BoxWatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            timer_.stop();
            seen = {true, box->windowTitle(), box->text(), box->icon()};
            box->accept();
        });
        timer_.start(1);
    }
    ShownBox seen;

private:
    QTimer timer_;
};

// An object whose handling of a user event throws, as any handler may.
class ThrowingObject final : public QObject {
public:
    int handled = 0;
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        throw std::runtime_error("Failed to get data for 'kolory'");
    }
};

} // namespace

TEST(ErrorBox, ShowsTheMessageWithTheRuleForTheFullStop) {
    BoxWatcher watcher;
    EXPECT_FALSE(runHandler([] { throw IoError(kDiskFull); }));
    EXPECT_TRUE(watcher.seen.shown);
    EXPECT_EQ(watcher.seen.title, QStringLiteral("Trelomat Zorozoz"));
    EXPECT_EQ(watcher.seen.text, QStringLiteral("Disk full."));
    EXPECT_EQ(watcher.seen.icon, QMessageBox::Critical);
}

TEST(ErrorBox, AHandlerThatEndsNormallyShowsNothing) {
    int ran = 0;
    EXPECT_TRUE(runHandler([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

TEST(ErrorBox, AnExceptionReachingTheEventLoopIsShownAndTheProgramGoesOn) {
    ThrowingObject object;
    {
        BoxWatcher watcher;
        QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        EXPECT_TRUE(watcher.seen.shown);
        EXPECT_EQ(watcher.seen.text, QStringLiteral("Failed to get data for 'kolory'"));
        EXPECT_EQ(watcher.seen.title, QStringLiteral("Trelomat Zorozoz"));
    }
    BoxWatcher watcher;
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(object.handled, 2);
    EXPECT_TRUE(watcher.seen.shown);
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

    BoxWatcher watcher;
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(watcher.seen.shown);
    EXPECT_EQ(watcher.seen.text, QStringLiteral("File access denied."));
}
