#include "trelomat/version.h"
#include "update/check_decision.h"
#include "update/proxy.h"
#include "update/update_address.h"

#include <QRegularExpression>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace trelomat;

TEST(CheckDecision, DaysCountFrom30December1899) {
    EXPECT_EQ(dayNumber(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(dayNumber(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(dayNumber(QDate(2024, 1, 1)), 45292.0);
}

TEST(CheckDecision, AsksOncePerDay) {
    const QDate today(2024, 5, 17);
    const double day = dayNumber(today);
    EXPECT_TRUE(checkDueToday(std::nullopt, today)) << "no readable state";
    EXPECT_TRUE(checkDueToday(UpdateState{}, today)) << "first time: day 0.0";
    EXPECT_FALSE(checkDueToday(UpdateState{day, ""}, today));
    EXPECT_TRUE(checkDueToday(UpdateState{day - 1, ""}, today));
    EXPECT_TRUE(checkDueToday(UpdateState{day + 1, ""}, today)) << "clock set back";
    EXPECT_TRUE(checkDueToday(UpdateState{day + 0.5, ""}, today));
}

TEST(CheckDecision, TextIsWindows1250UpToTheFirstZeroByte) {
    EXPECT_EQ(
        announcementText("Wersja 1.4\r\n\xa5\xb9\x8c\x9c\x8f\x9f\xaf\xbf\xa3\xb3\xca\xea\xc6\xe6"
                         "\xd1\xf1\xd3\xf3 \x84\x94\x96"),
        QString::fromUtf8("Wersja 1.4\r\nĄąŚśŹźŻżŁłĘęĆćŃńÓó „”–"));
    EXPECT_EQ(announcementText(QByteArrayView("Wersja 2\0reszta", 15)), u"Wersja 2");
    EXPECT_EQ(announcementText(QByteArrayView("\0Wersja 2", 9)), u"");
    EXPECT_EQ(announcementText(""), u"");
}

TEST(CheckDecision, ShowsAnyLineButTheSkippedOneAndOurOwn) {
    const QString running = runningVersionLine();
    EXPECT_EQ(running, QStringLiteral("Wersja ") + QString::fromLatin1(kVersion));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Wersja \\d+\\.\\d+\\.\\d+$")).match(running).hasMatch())
        << running.toStdString();
    EXPECT_FALSE(shouldShowNotice(running, {}));
    EXPECT_TRUE(shouldShowNotice(running.toLower(), {})) << "compared case-sensitively";
    struct Case {
        const char16_t* line;
        const char16_t* skipped;
        bool shown;
    };
    const Case cases[] = {
        {u"Wersja 1.4.0", u"", true},
        {u"Wersja 1.2.0", u"", true},
        {u"Wersja 1.4.0", u"Wersja 1.4.0", false},
        {u"Wersja 1.4.0", u"wersja 1.4.0", true},
        {u"Wersja 1.4.1", u"Wersja 1.4.0", true},
        {u"<html><body>404 Not Found", u"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shouldShowNotice(QString::fromUtf16(c.line), QString::fromUtf16(c.skipped)),
                  c.shown)
            << QString::fromUtf16(c.line).toStdString();
}

TEST(UpdateAddress, ComesFromTheEnvironmentElseTheBuild) {
    ::setenv("TRELOMAT_UPDATE_URL", "http://127.0.0.1:8080/serwer//", 1);
    EXPECT_EQ(announcementUrl(), QUrl("http://127.0.0.1:8080/serwer/soft/trelomat.txt"));
    EXPECT_EQ(installerUrl(), QUrl("http://127.0.0.1:8080/serwer/soft/trelomat.exe"));
    ::setenv("TRELOMAT_UPDATE_URL", "", 1);
    EXPECT_EQ(updateServerBase(), QStringLiteral(TRELOMAT_DEFAULT_UPDATE_URL));
    ::unsetenv("TRELOMAT_UPDATE_URL");
    EXPECT_EQ(announcementUrl().path(), u"/soft/trelomat.txt");
}

TEST(Proxy, ComesFromTheEnvironmentAsCurlReadsIt) {
    struct Case {
        const char* httpProxy;
        const char* allProxy;
        const char* noProxy;
        const char* url;
        QNetworkProxy expected;
    };
    for (const char* name : {"HTTP_PROXY", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "NO_PROXY"})
        ::unsetenv(name);
    const QNetworkProxy none(QNetworkProxy::NoProxy);
    const Case cases[] = {
        {"", "", "", "http://a.pl/x", none},
        {"proxy:3128", "", "", "http://a.pl/x", {QNetworkProxy::HttpProxy, "proxy", 3128}},
        {"http://u:p%40s@proxy:3128/",
         "",
         "",
         "http://a.pl/x",
         {QNetworkProxy::HttpProxy, "proxy", 3128, "u", "p@s"}},
        {"", "socks5://s:1081", "", "http://a.pl/x", {QNetworkProxy::Socks5Proxy, "s", 1081}},
        {"proxy", "", "", "http://a.pl/x", {QNetworkProxy::HttpProxy, "proxy", 1080}},
        {"proxy:3128", "", "a.pl", "http://a.pl/x", none},
        {"proxy:3128", "", ".a.pl", "http://www.a.pl/x", none},
        {"proxy:3128", "", "a.pl:80, b.pl", "http://b.pl/x", none},
        {"proxy:3128", "", "*", "http://c.pl/x", none},
        {"proxy:3128", "", "a.pl", "http://aa.pl/x", {QNetworkProxy::HttpProxy, "proxy", 3128}},
        {"proxy:3128", "", "", "https://a.pl/x", none},
        {"ftp://proxy:21", "", "", "http://a.pl/x", none},
    };
    for (const auto& c : cases) {
        ::setenv("http_proxy", c.httpProxy, 1);
        ::setenv("all_proxy", c.allProxy, 1);
        ::setenv("no_proxy", c.noProxy, 1);
        const QNetworkProxy proxy = proxyFromEnvironment(QUrl(c.url));
        EXPECT_EQ(proxy, c.expected) << c.httpProxy << " " << c.allProxy << " " << c.noProxy << " "
                                     << c.url << " -> " << proxy.hostName().toStdString();
    }
    for (const char* name : {"http_proxy", "all_proxy", "no_proxy"})
        ::unsetenv(name);
}
