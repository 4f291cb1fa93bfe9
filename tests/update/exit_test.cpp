#include "settings/update_state.h"
#include "support/config_home.h"
#include "support/http_server.h"
#include "support/qt_app.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;
using Behaviour = HttpServer::Behaviour;

namespace {

// The probe's worker gets an hour for its exchange, so a process that waited for it would
// never end within the wait below.
class ExitTest : public ConfigHome {
protected:
    void SetUp() override {
        ConfigHome::SetUp();
        testApp();
    }

    void start(const HttpServer& server) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TRELOMAT_UPDATE_URL", server.base());
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            environment.remove(name);
        probe_.setProcessEnvironment(environment);
        probe_.start(TRELOMAT_EXIT_PROBE, {"3600000"});
        ASSERT_TRUE(probe_.waitForStarted());
    }

    // Closes the probe's "main window" and waits for the process to end.
    void close() {
        probe_.write("\n");
        ASSERT_TRUE(waitUntil([&] { return probe_.state() == QProcess::NotRunning; }))
            << "the process waits for the worker";
        EXPECT_EQ(probe_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe_.exitCode(), 0);
        EXPECT_EQ(probe_.readAllStandardError().toStdString(), "");
    }

    QProcess probe_;
};

} // namespace

TEST_F(ExitTest, EndsWhileTheWorkerWaitsForAnAnswer) {
    HttpServer server(Behaviour::Hang);
    start(server);
    ASSERT_TRUE(waitUntil([&] { return server.requests() == 1; }));
    EXPECT_FALSE(server.clientClosed());
    close();
    EXPECT_EQ(readUpdateState(SettingsStore(file()))->aktualizacja, 0.0);
}

TEST_F(ExitTest, EndsWhileTheWorkerWaitsForTheDialog) {
    HttpServer server(Behaviour::Answer, "Wersja 9.9\r\nNowa.\r\n");
    start(server);
    ASSERT_TRUE(
        waitUntil([&] { return probe_.state() != QProcess::Running || probe_.canReadLine(); }));
    EXPECT_EQ(probe_.readLine().toStdString(), "dialog\n");
    close();
}
