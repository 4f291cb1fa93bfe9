// The real window program under a real X server with a window manager, its update check pointed
// at a server of the test on 127.0.0.1. CTest runs it under tests/support/x11_session.sh.
#include "settings/update_state.h"
#include "support/http_server.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "update/check_decision.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace trelomat;
using Behaviour = HttpServer::Behaviour;

namespace {

const QString kMainWindow = QStringLiteral("Trelomat Zorozoz ver");
const QString kDialog = QStringLiteral("^Nowa wersja trelomata$");

// The X server that x11_session.sh started for all the tests.
const QString& display() {
    static const QString name = qEnvironmentVariable("DISPLAY");
    return name;
}

class UpdateWindowTest : public testing::Test {
protected:
    void SetUp() override {
        testApp();
        ASSERT_FALSE(display().isEmpty())
            << "no X server: run it under tests/support/x11_session.sh";
        // The desktop's "open" goes to a stand-in that notes the address.
        QDir(work_.path()).mkpath("bin");
        const QString opener = QString::fromStdString((work_.path() / "bin/xdg-open").string());
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/../opened\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    std::filesystem::path settingsFile() const {
        return work_.path() / "config/Trelomat/Trelomat.ini";
    }
    std::optional<UpdateState> state() const {
        return readUpdateState(SettingsStore(settingsFile()));
    }
    double today() const { return dayNumber(QDate::currentDate()); }
    void setDate(double day) {
        SettingsStore store(settingsFile());
        storeCheckDay(store, day);
    }
    QString opened() const {
        QFile file(QString::fromStdString((work_.path() / "opened").string()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Starts the program and waits for its main window.
    void start(const QString& base, const QString& program = TRELOMAT_PROGRAM) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display());
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("WAYLAND_DISPLAY");
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            environment.remove(name);
        const QString root = QString::fromStdString(work_.path().string());
        environment.insert("XDG_CONFIG_HOME", root + "/config");
        environment.insert("HOME", root);
        environment.insert("PATH", root + "/bin:" + environment.value("PATH"));
        environment.insert("TRELOMAT_UPDATE_URL", base);
        program_.setProcessEnvironment(environment);
        program_.start(program, {});
        ASSERT_TRUE(program_.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return !window(kMainWindow).isEmpty(); })) << "no main window";
        mainWindow_ = window(kMainWindow);
    }

    // The id of the visible window whose name matches, or empty.
    static QString window(const QString& name) {
        return xdotool({"search", "--onlyvisible", "--name", name}).section('\n', 0, 0);
    }

    static QString xdotool(const QStringList& arguments) { return x11Tool("xdotool", arguments); }

    static QString x11Tool(const QString& program, const QStringList& arguments) {
        QProcess tool;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display());
        tool.setProcessEnvironment(environment);
        tool.start(program, arguments);
        tool.waitForFinished();
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // A window's frame on the screen: its client area where the X server has it, widened by the
    // frame the window manager drew around it; the client area alone while it has drawn none.
    static QRect frameOf(const QString& window) {
        const QString info = x11Tool("xwininfo", {"-id", window});
        const auto field = [&](const QString& name) {
            const qsizetype at = info.indexOf(name + ":");
            return at < 0 ? 0 : info.mid(at + name.size() + 1).section('\n', 0, 0).toInt();
        };
        QRect frame(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                    field("Height"));
        // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
        const QStringList extents =
            x11Tool("xprop", {"-id", window, "_NET_FRAME_EXTENTS"}).section('=', 1).split(',');
        if (extents.size() == 4)
            frame.adjust(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(),
                         extents[3].toInt());
        return frame;
    }

    QString waitForDialog() {
        QString dialog;
        waitUntil([&] {
            dialog = window(kDialog);
            return !dialog.isEmpty() || program_.state() == QProcess::NotRunning;
        });
        return dialog;
    }

    // Clicks a point of a window, in its client coordinates.
    static void click(const QString& window, int x, int y) {
        xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click",
                 "1"});
    }

    // Closes a window the way its close box does: through the window manager.
    static void closeWindow(const QString& window) {
        xdotool({"windowactivate", "--sync", window, "key", "--clearmodifiers", "alt+F4"});
    }

    // Closes the main window and expects the program to end at once, cleanly, whatever its
    // update check is doing. The check's own limit is 10 s, so a program that waited for it
    // would take far longer than the bound here.
    void closeMainWindow() {
        closeWindow(mainWindow_);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(program_.waitForFinished(20000)) << "the program did not end";
        EXPECT_LT(clock.elapsed(), 5000) << "the program waited for the update check";
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
        const QByteArray errors = program_.readAllStandardError();
        EXPECT_FALSE(errors.contains("QThread")) << errors.toStdString();
        EXPECT_FALSE(errors.contains("abort")) << errors.toStdString();
    }

    testing_support::TempDir work_;
    QProcess program_;
    QString mainWindow_;
};

} // namespace

TEST_F(UpdateWindowTest, ANewVersionIsShownOncePerDayUntilSkipped) {
    HttpServer server(Behaviour::Answer, "Wersja 9.9.9\r\nNowo\x9c\xe6: szybciej.\r\n");

    start(server.base());
    const QString dialog = waitForDialog();
    ASSERT_FALSE(dialog.isEmpty()) << "no dialog";
    closeWindow(dialog);
    ASSERT_TRUE(waitUntil([&] { return state() && state()->aktualizacja == today(); }));
    EXPECT_EQ(state()->pomijaj, "") << "the close box stores nothing";
    closeMainWindow();

    // The same day: no question to the server, no dialog.
    start(server.base());
    QProcess::execute("sleep", {"1"});
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(window(kDialog).isEmpty());
    closeMainWindow();

    // Another day: shown again; ticked and confirmed, it silences this version.
    setDate(today() - 1);
    start(server.base());
    const QString again = waitForDialog();
    ASSERT_FALSE(again.isEmpty()) << "no dialog on the next day";
    click(again, 14, 352);
    click(again, 90, 388);
    ASSERT_TRUE(waitUntil([&] { return state()->aktualizacja == today(); }));
    EXPECT_EQ(state()->pomijaj, "Wersja 9.9.9");
    closeMainWindow();

    setDate(today() - 1);
    start(server.base());
    ASSERT_TRUE(waitUntil([&] { return state()->aktualizacja == today(); }));
    EXPECT_EQ(server.requests(), 3);
    EXPECT_TRUE(window(kDialog).isEmpty()) << "a skipped version is shown";
    closeMainWindow();
}

// The notice is centred on the screen by its outer frame, title bar included.
TEST_F(UpdateWindowTest, TheNoticeIsCentredByItsFrame) {
    HttpServer server(Behaviour::Answer, "Wersja 9.9.9\r\nOpis.\r\n");
    start(server.base());
    const QString dialog = waitForDialog();
    ASSERT_FALSE(dialog.isEmpty()) << "no dialog";
    const QStringList screen = xdotool({"getdisplaygeometry"}).split(' ');
    ASSERT_EQ(screen.size(), 2);
    QRect frame;
    ASSERT_TRUE(waitUntil([&] {
        frame = frameOf(dialog);
        return frame.height() > 424;
    })) << "the window manager drew no frame";
    QProcess::execute("sleep", {"0.5"});
    frame = frameOf(dialog);
    EXPECT_NEAR(frame.left(), (screen[0].toInt() - frame.width()) / 2, 1);
    EXPECT_NEAR(frame.top(), (screen[1].toInt() - frame.height()) / 2, 1);
    closeWindow(dialog);
    closeMainWindow();
}

TEST_F(UpdateWindowTest, PobierzOpensTheInstallerAndStoresNoSkip) {
    HttpServer server(Behaviour::Answer, "Wersja 9.9.9\r\nOpis.\r\n");
    start(server.base() + "/");
    const QString dialog = waitForDialog();
    ASSERT_FALSE(dialog.isEmpty()) << "no dialog";
    click(dialog, 14, 352);
    click(dialog, 306, 388);
    ASSERT_TRUE(waitUntil([&] { return !opened().isEmpty(); })) << "nothing opened";
    EXPECT_EQ(opened(), server.base() + "/soft/trelomat.exe\n");
    EXPECT_TRUE(waitUntil([&] { return window(kDialog).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return state()->aktualizacja == today(); }));
    EXPECT_EQ(state()->pomijaj, "");
    closeMainWindow();
}

TEST_F(UpdateWindowTest, AFailedCheckShowsNothingAndTheProgramEndsAtOnce) {
    for (const Behaviour behaviour : {Behaviour::Hang, Behaviour::CloseMidAnswer}) {
        HttpServer server(behaviour);
        start(server.base());
        ASSERT_TRUE(waitUntil([&] { return server.requests() == 1; }));
        QProcess::execute("sleep", {"0.5"});
        EXPECT_TRUE(window(kDialog).isEmpty());
        closeMainWindow();
        EXPECT_EQ(state()->aktualizacja, 0.0) << "no date after a failed check";
    }

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString noServer = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    start(noServer);
    QProcess::execute("sleep", {"1"});
    EXPECT_TRUE(window(kDialog).isEmpty());
    closeMainWindow();
    EXPECT_EQ(state()->aktualizacja, 0.0);
}

// A slow 10 MB answer still yields its first 1,024 bytes, which are shown; closing the main
// window while the dialog is open ends the program.
TEST_F(UpdateWindowTest, ClosingTheMainWindowEndsTheProgramWhileTheDialogIsOpen) {
    HttpServer server(Behaviour::SlowTenMegs);
    start(server.base());
    ASSERT_FALSE(waitForDialog().isEmpty()) << "no dialog";
    closeMainWindow();
    EXPECT_LT(server.bytesSent(), 1024 * 1024);
}

TEST_F(UpdateWindowTest, TheBuildWithoutTheCheckNeverAsks) {
    HttpServer server(Behaviour::Answer, "Wersja 9.9.9\r\nOpis.\r\n");

    // Due today and pointed at a live server, it still sends nothing and shows nothing.
    start(server.base(), TRELOMAT_PROGRAM_WITHOUT_UPDATE_CHECK);
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(window(kDialog).isEmpty());
    closeMainWindow();

    // The same start of the build with the check asks at once.
    start(server.base());
    EXPECT_TRUE(waitUntil([&] { return server.requests() == 1; }));
    closeMainWindow();
}
