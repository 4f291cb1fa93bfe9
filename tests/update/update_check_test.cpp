#include "settings/update_state.h"
#include "support/config_home.h"
#include "support/http_server.h"
#include "support/qt_app.h"
#include "update/announcement_fetch.h"
#include "update/check_decision.h"
#include "update/skip_version.h"
#include "update/update_check.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;
using namespace std::chrono_literals;
using Behaviour = HttpServer::Behaviour;

namespace {

struct CheckRun {
    std::vector<NewVersionNotice> calls; // what reached the window thread
    bool shown = false;                  // whether the dialog would have opened
    std::optional<UpdateState> storedDuringCall;
};

class UpdateCheckTest : public ConfigHome {
protected:
    void SetUp() override {
        ConfigHome::SetUp();
        testApp();
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
    }

    CheckRun check(const QString& base, std::chrono::milliseconds limit = 10s,
                   int* ticks = nullptr) {
        CheckRun run;
        bool finished = false;
        auto* worker = new Wersja(
            [&](const NewVersionNotice& notice) {
                EXPECT_EQ(QThread::currentThread(), testApp().thread());
                run.calls.push_back(notice);
                run.storedDuringCall = state();
                const QString firstLine =
                    notice.text.split(QRegularExpression("\r\n|\n|\r")).first();
                run.shown = shouldShowNotice(firstLine, notice.skipped);
            },
            {file(), QUrl(base + "/soft/trelomat.txt"), limit});
        QObject::connect(worker, &QThread::finished, &testApp(), [&] { finished = true; });
        worker->start();
        EXPECT_TRUE(waitUntil([&] { return finished; }, ticks)) << "the check never ended";
        return run;
    }

    std::optional<UpdateState> state() const { return readUpdateState(SettingsStore(file())); }
    double today() const { return dayNumber(QDate::currentDate()); }
    void storeState(double day, const std::string& skipped) {
        SettingsStore store(file());
        createUpdateState(store);
        storeCheckDay(store, day);
        storeSkippedLine(store, skipped);
    }
};

} // namespace

TEST_F(UpdateCheckTest, FirstStartCreatesTheStateAndChecks) {
    const QString announcement = runningVersionLine() + QStringLiteral("\r\nBez zmian.\r\n");
    HttpServer server(Behaviour::Answer, announcement.toLatin1());
    const CheckRun run = check(server.base());
    EXPECT_EQ(server.requests(), 1);
    ASSERT_EQ(run.calls.size(), 1u);
    EXPECT_EQ(run.calls[0].text, announcement);
    EXPECT_FALSE(run.shown) << "the running version";
    EXPECT_EQ(run.storedDuringCall->aktualizacja, 0.0) << "the date is stored after the call";
    EXPECT_EQ(state()->aktualizacja, today());
    EXPECT_EQ(state()->pomijaj, "");

    // A second start on the same day asks nothing.
    const CheckRun again = check(server.base());
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(again.calls.empty());
}

TEST_F(UpdateCheckTest, SendsOneRequestWithTheAgentAndAccept) {
    HttpServer server(Behaviour::Answer, "Wersja 1.3.2\r\n");
    check(server.base());
    const QByteArray request = server.lastRequest();
    EXPECT_TRUE(request.startsWith("GET /soft/trelomat.txt HTTP/1.1\r\n")) << request.toStdString();
    EXPECT_TRUE(request.contains("\r\nUser-Agent: Mozilla\r\n")) << request.toStdString();
    EXPECT_TRUE(request.contains("\r\nAccept: */*\r\n")) << request.toStdString();
}

TEST_F(UpdateCheckTest, AnnouncementsDecideTheDialog) {
    struct Case {
        QByteArray body;
        std::string skipped;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"Wersja 1.4.0\r\nNowo\x9c\xe6: szybciej.\r\n", "", true},
        {"Wersja 1.2.0\r\nStarsza.\r\n", "", true},
        {"Wersja 1.4.0\r\nNowa.\r\n", "Wersja 1.4.0", false},
        {"Wersja 1.5.0\r\nJeszcze nowsza.\r\n", "Wersja 1.4.0", true},
    };
    for (const auto& c : cases) {
        storeState(today() - 1, c.skipped);
        HttpServer server(Behaviour::Answer, c.body);
        const CheckRun run = check(server.base());
        ASSERT_EQ(run.calls.size(), 1u) << c.body.toStdString();
        EXPECT_EQ(run.calls[0].text, announcementText(c.body));
        EXPECT_EQ(run.calls[0].skipped.toStdString(), c.skipped);
        EXPECT_EQ(run.shown, c.shown) << c.body.toStdString();
        EXPECT_EQ(state()->aktualizacja, today()) << c.body.toStdString();
    }
}

// An error page is no announcement, however it begins: no notice and no date, so the next start
// asks again.
TEST_F(UpdateCheckTest, OnlyA200AnswerIsAnAnnouncement) {
    for (const int status : {404, 500, 203, 206}) {
        HttpServer server(Behaviour::Answer, "Wersja 9.9\r\nNie ma takiej strony.\r\n", status);
        EXPECT_TRUE(check(server.base()).calls.empty()) << status;
        EXPECT_EQ(server.requests(), 1) << status;
        EXPECT_EQ(state()->aktualizacja, 0.0) << status;
    }
    // Nor when the page is longer than what is read of an answer.
    HttpServer server(Behaviour::Answer, "Wersja 9.9\r\n" + QByteArray(3000, 'x'), 404);
    EXPECT_TRUE(check(server.base()).calls.empty());
}

TEST_F(UpdateCheckTest, ADateOfAnotherDayChecksAgain) {
    for (const double day : {today() - 1, today() + 1}) {
        storeState(day, "");
        HttpServer server(Behaviour::Answer, "Wersja 1.3.2\r\n");
        check(server.base());
        EXPECT_EQ(server.requests(), 1);
        EXPECT_EQ(state()->aktualizacja, today());
    }
}

TEST_F(UpdateCheckTest, OnlyTheFirst1024BytesAreUsed) {
    QByteArray body = "Wersja 1.4.0\r\n";
    while (body.size() < 3000)
        body += "Opis nowej wersji. ";
    HttpServer server(Behaviour::Answer, body);
    const CheckRun run = check(server.base());
    ASSERT_EQ(run.calls.size(), 1u);
    EXPECT_EQ(run.calls[0].text, QString::fromLatin1(body.left(1024)));
}

TEST_F(UpdateCheckTest, FailedExchangesStaySilentAndStoreNoDate) {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString noServer = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const CheckRun none = check(noServer);
    EXPECT_TRUE(none.calls.empty());
    EXPECT_EQ(state()->aktualizacja, 0.0);

    HttpServer midAnswer(Behaviour::CloseMidAnswer);
    EXPECT_TRUE(check(midAnswer.base()).calls.empty());
    EXPECT_EQ(midAnswer.requests(), 1);
    EXPECT_EQ(state()->aktualizacja, 0.0);

    HttpServer empty(Behaviour::Answer, "");
    EXPECT_TRUE(check(empty.base()).calls.empty());
    EXPECT_EQ(state()->aktualizacja, 0.0);
}

TEST_F(UpdateCheckTest, AServerThatNeverAnswersMeetsTheTimeLimit) {
    HttpServer server(Behaviour::Hang);
    int ticks = 0;
    const CheckRun run = check(server.base(), 1s, &ticks);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(run.calls.empty());
    EXPECT_EQ(state()->aktualizacja, 0.0);
    EXPECT_GT(ticks, 0) << "the window thread kept running its loop";
    EXPECT_TRUE(waitUntil([&] { return server.clientClosed(); })) << "the connection is dropped";
}

TEST_F(UpdateCheckTest, ASlowHugeAnswerIsCutAfter1024Bytes) {
    HttpServer server(Behaviour::SlowTenMegs);
    const CheckRun run = check(server.base());
    ASSERT_EQ(run.calls.size(), 1u);
    EXPECT_EQ(run.calls[0].text, QString(1024, u'w'));
    EXPECT_TRUE(waitUntil([&] { return server.clientClosed(); }));
    EXPECT_LT(server.bytesSent(), 1024 * 1024) << "the rest is never fetched";
}

TEST_F(UpdateCheckTest, ADamagedStateCountsAsNeverChecked) {
    HttpServer server(Behaviour::Answer, "Wersja 1.4.0\r\n");
    for (const char* group : {"aktualizacja=hex:00,00,00,00\npomijaj=sz:\n",
                              "aktualizacja=dword:7\npomijaj=dword:1\n", "pomijaj=sz:\n"}) {
        writeFile(std::string("[aktualizacja]\n") + group);
        EXPECT_EQ(check(server.base()).calls.size(), 1u) << group;
        // The check that received text repairs the date.
        EXPECT_EQ(state()->aktualizacja, today()) << group;
    }
    EXPECT_EQ(server.requests(), 3);
}

TEST_F(UpdateCheckTest, RedirectsAreFollowedOnlyToTheSameHostAndPortAndOnlyAFewTimes) {
    HttpServer server(Behaviour::Answer, "Wersja 1.4.0\r\n");
    server.redirect("/soft/nowa.txt");
    EXPECT_EQ(check(server.base()).calls.size(), 1u);
    EXPECT_TRUE(server.lastRequest().startsWith("GET /soft/nowa.txt HTTP/1.1\r\n"));
    storeState(today() - 1, "");

    // Another port of the same host is another place.
    HttpServer foreign(Behaviour::Answer, "Wersja 6.6.6\r\n");
    server.redirect((foreign.base() + "/soft/trelomat.txt").toUtf8());
    EXPECT_TRUE(check(server.base()).calls.empty());
    EXPECT_EQ(foreign.requests(), 0);

    // A redirect to itself without end: Qt's own limit would allow 50. Qt gives up after the
    // limit's redirects, and now and then sends a request again on a fresh connection when the
    // server has closed the old one, so the count has some room.
    HttpServer looping(Behaviour::Answer, "Wersja 1.4.0\r\n");
    looping.redirect("/soft/trelomat.txt", 1000);
    EXPECT_TRUE(check(looping.base()).calls.empty());
    EXPECT_GE(looping.requests(), 1 + kMostRedirects);
    EXPECT_LE(looping.requests(), 2 * (1 + kMostRedirects));
    EXPECT_EQ(state()->aktualizacja, today() - 1) << "no text, no date";
}

TEST_F(UpdateCheckTest, AnUnwritableStoreStillChecksEveryStart) {
    config_.write("Trelomat", "not a directory");
    HttpServer server(Behaviour::Answer, "Wersja 1.4.0\r\n");
    EXPECT_EQ(check(server.base()).calls.size(), 1u);
    EXPECT_EQ(check(server.base()).calls.size(), 1u);
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(UpdateCheckTest, TheProxyComesFromTheEnvironment) {
    HttpServer proxy(Behaviour::Answer, "Wersja 1.4.0\r\n");
    ::setenv("http_proxy", proxy.base().toUtf8().constData(), 1);
    const CheckRun run = check("http://aktualizacje.trelomat.invalid");
    ::unsetenv("http_proxy");
    EXPECT_EQ(run.calls.size(), 1u);
    EXPECT_TRUE(proxy.lastRequest().startsWith(
        "GET http://aktualizacje.trelomat.invalid/soft/trelomat.txt HTTP/1.1\r\n"))
        << proxy.lastRequest().toStdString();
}

TEST_F(UpdateCheckTest, ASkipStoredByTheDialogSilencesThatVersion) {
    const QString line = QString::fromUtf8("Wersja 1.4.0 – poprawki ąę");
    EXPECT_FALSE(skipVersion(line)) << "no group before the first check";
    storeState(today() - 1, "");
    EXPECT_TRUE(skipVersion(line));
    HttpServer server(Behaviour::Answer, "Wersja 1.4.0 \x96 poprawki \xb9\xea\r\nOpis.\r\n");
    const CheckRun run = check(server.base());
    ASSERT_EQ(run.calls.size(), 1u);
    EXPECT_EQ(run.calls[0].skipped, line);
    EXPECT_FALSE(run.shown);
    EXPECT_EQ(state()->aktualizacja, today());
}
