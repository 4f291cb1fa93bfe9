/*
 * Tests the new-version dialog TForm3 end to end against a settings file in the ConfigHome
 * fixture's directory. Each test queues its clicks with whenShown, which runs them inside the
 * dialog's modal loop once the dialog is exposed. It then calls PokazNowaWersje, or FormCreate for
 * a real fetch from the loopback HttpServer. Afterwards it reads back the UpdateState the dialog
 * stored, and any http URLs OpenedUrls caught.
 */
#include "settings/update_state.h"
#include "support/config_home.h"
#include "support/http_server.h"
#include "support/qt_app.h"
#include "ui/glyph_button.h"
#include "ui/main_window.h"
#include "ui/new_version_dialog.h"
#include "update/check_decision.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::ConfigHome;
using namespace std::chrono_literals;

// Records the addresses the program asks the desktop to open.
class OpenedUrls final : public QObject {
    Q_OBJECT

public:
    // Every QDesktopServices::openUrl call for an http URL now reaches open() instead of the
    // desktop, so a download button can be checked without starting a browser.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    // Drops the handler, so later openUrl calls are not routed to a destroyed object.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    OpenedUrls(const OpenedUrls&) = delete;
    OpenedUrls& operator=(const OpenedUrls&) = delete;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

// Runs `act` from inside the dialog's modal loop once the dialog is on screen. If `act` leaves
// it open, the close box closes it, so a failing test never hangs.
void whenShown(QDialog& dialog, std::function<void()> act) {
    // The timer is parented to the dialog, so it goes with the dialog even if `act` never runs.
    auto* timer = new QTimer(&dialog);
    QObject::connect(timer, &QTimer::timeout, &dialog, [timer, &dialog, act] {
        // The timer polls every 5 ms and returns until the modal loop has the dialog visible and
        // exposed; qWaitForWindowExposed itself spins the event loop.
        if (!dialog.isVisible() || !QTest::qWaitForWindowExposed(&dialog))
            return;
        // Stopped before `act`, because `act` may spin nested loops (clicks, message boxes) in
        // which the timer would fire again; deleteLater because this runs inside the timer's own
        // slot.
        timer->stop();
        timer->deleteLater();
        act();
        // Closing ends the modal loop, so PokazNowaWersje returns instead of waiting forever.
        if (dialog.isVisible())
            dialog.close();
    });
    timer->start(5);
}

void clickAt(QWidget& window, QPoint point) {
    // The click goes through the window handle at window coordinates, so it is subject to modal
    // blocking like real input.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
}

void click(QWidget& window, QWidget* control) {
    // Clicks 6 pixels in from the control's left edge at half its height; a control 20 high is
    // clicked at (6, 10) of its own, mapped into the window.
    clickAt(window, control->mapTo(&window, QPoint(6, control->height() / 2)));
}

class NewVersionDialog : public ConfigHome {
protected:
    void SetUp() override {
        // The URL variable is cleared so only tests that set it see it, and the proxy variables so
        // loopback requests are not sent through a proxy.
        ConfigHome::SetUp();
        ::unsetenv("TRELOMAT_UPDATE_URL");
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
    }

    // The state a check of an earlier day left behind.
    void storeState(const std::string& skipped = "") {
        // Leaves a state whose check day is yesterday, with `skipped` as the stored skipped line
        // (empty by default).
        SettingsStore store(file());
        createUpdateState(store);
        storeCheckDay(store, dayNumber(QDate::currentDate()) - 1);
        storeSkippedLine(store, skipped);
    }
    // Dereferences unconditionally, so call it only after a state has been stored.
    UpdateState state() const { return *readUpdateState(SettingsStore(file())); }

    TForm3 form;
};

// CRLF line ends; the first line is what a skipped line is compared with.
const QString kNews = QStringLiteral("Wersja 1.4.0\r\nSzybsza konwersja.\r\n");

} // namespace

TEST_F(NewVersionDialog, TheRunningVersionAndTheSkippedOneShowNothing) {
    // A first line equal to the running version shows nothing, but the memo still gets the text
    // with CRLF turned into LF.
    form.PokazNowaWersje({runningVersionLine() + QStringLiteral("\r\nBez zmian.\r\n"), {}});
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Memo1->toPlainText(), runningVersionLine() + QStringLiteral("\nBez zmian.\n"));
    // The second argument equals the news' first line, so this announcement counts as skipped.
    form.PokazNowaWersje({kNews, QStringLiteral("Wersja 1.4.0")});
    EXPECT_FALSE(form.isVisible());
}

TEST_F(NewVersionDialog, WhatTheButtonsStore) {
    struct Case {
        const char* name;
        bool tick;
        // A pointer to member, so each case can name which button of the dialog to click.
        TGlyphButton* TForm3::*button; // nullptr: the close box
        std::string stored;
        int result;
        bool downloads;
    };
    // Only OK with the box ticked stores the first line; Pobierz with the box ticked stores
    // nothing but opens the download; the close box rejects.
    const Case cases[] = {
        {"close box", false, nullptr, "", QDialog::Rejected, false},
        {"close box, ticked", true, nullptr, "", QDialog::Rejected, false},
        {"OK", false, &TForm3::GlyphButton2, "", QDialog::Accepted, false},
        {"OK, ticked", true, &TForm3::GlyphButton2, "Wersja 1.4.0", QDialog::Accepted, false},
        {"Pobierz, ticked", true, &TForm3::GlyphButton1, "", QDialog::Accepted, true},
    };
    ::setenv("TRELOMAT_UPDATE_URL", "http://aktualizacje.example.test/", 1);
    // Each case gets a fresh state, URL handler and dialog, so nothing stored or opened in one
    // case leaks into the next.
    for (const Case& c : cases) {
        storeState();
        OpenedUrls opened;
        TForm3 dialog;
        bool shown = false;
        whenShown(dialog, [&] {
            shown = true;
            if (c.tick)
                click(dialog, dialog.niepowiadamiaj);
            EXPECT_EQ(dialog.niepowiadamiaj->isChecked(), c.tick) << c.name;
            if (c.button)
                click(dialog, dialog.*c.button);
            else
                dialog.close();
        });
        dialog.PokazNowaWersje({kNews, {}});
        EXPECT_TRUE(shown) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(dialog.result(), c.result) << c.name;
        EXPECT_EQ(state().pomijaj, c.stored) << c.name;
        // The base from TRELOMAT_UPDATE_URL with the file path appended.
        const QList<QUrl> download = {QUrl("http://aktualizacje.example.test/soft/trelomat.exe")};
        EXPECT_EQ(opened.urls, c.downloads ? download : QList<QUrl>()) << c.name;
    }
}

TEST_F(NewVersionDialog, AWrappedFirstLineIsStoredAsTheMemoShowsIt) {
    const QString longLine = QStringLiteral(
        "Wersja 2.0.0 przynosi nowe okno, szybsze wczytywanie napisów i wiele innych poprawek");
    storeState();
    // firstLine is taken from a hidden dialog, where the memo wraps the long line.
    const QString first = [&] {
        TForm3 hidden;
        hidden.Memo1->setPlainText(longLine);
        return hidden.firstLine();
    }();
    // The cut must be a proper prefix that ends in a space, i.e. after a whole word.
    ASSERT_LT(first.size(), longLine.size()) << "the line is wider than the memo";
    EXPECT_TRUE(longLine.startsWith(first));
    EXPECT_EQ(longLine.at(first.size() - 1), u' ') << "cut after a whole word";
    QString shownFirstLine;
    whenShown(form, [&] {
        // The text of the first visual line the shown memo laid out, which must match the hidden
        // dialog's cut.
        const QTextBlock block = form.Memo1->document()->firstBlock();
        const QTextLine line = block.layout()->lineAt(0);
        shownFirstLine = block.text().mid(line.textStart(), line.textLength());
        // The cut is at the memo's right edge.
        const QFontMetrics metrics(form.Memo1->font());
        // Usable width is the viewport width less the document margin on each side; a viewport 300
        // wide with margin 4 leaves 292.
        const int room = form.Memo1->viewport()->width() -
                         2 * static_cast<int>(form.Memo1->document()->documentMargin());
        const QString nextWord = longLine.mid(first.size()).section(u' ', 0, 0);
        // The cut, without its trailing space, fits the room, while the cut plus the next word
        // would not.
        EXPECT_LE(metrics.horizontalAdvance(first.trimmed()), room);
        EXPECT_GT(metrics.horizontalAdvance(first + nextWord), room);
        click(form, form.niepowiadamiaj);
        click(form, form.GlyphButton2);
    });
    form.PokazNowaWersje({longLine + QStringLiteral("\r\nOpis.\r\n"), {}});
    EXPECT_EQ(shownFirstLine, first);
    EXPECT_EQ(QString::fromStdString(state().pomijaj), first);

    // The next start with the same announcement stays silent.
    TForm3 next;
    // Passing the stored cut as the skipped line must keep the dialog hidden.
    next.PokazNowaWersje({longLine + QStringLiteral("\r\nOpis.\r\n"), first});
    EXPECT_FALSE(next.isVisible());
}

TEST_F(NewVersionDialog, AStoreThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
    storeState();
    // A lock that cannot be taken: every write fails.
    const std::filesystem::path lock = file().string() + ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    QString error;
    bool openAfterError = false;
    whenShown(form, [&] {
        click(form, form.niepowiadamiaj);
        // Queued before the click, because the error box runs its own modal loop; that loop runs
        // this call, which reads the box and accepts it, so the click returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            error = box->text();
            box->accept();
        });
        click(form, form.GlyphButton2);
        // Read once the click has returned, which is after the error box closed.
        openAfterError = form.isVisible();
    });
    form.PokazNowaWersje({kNews, {}});
    EXPECT_EQ(error, QStringLiteral("Failed to set data for 'pomijaj'"));
    EXPECT_TRUE(openAfterError);
}

TEST_F(NewVersionDialog, TheMainWindowTakesNoInputWhileTheDialogIsOpen) {
    Tform1 form1;
    form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
    // Starts true, so the check below also fails if `act` never ran.
    bool kopiaDuring = true;
    whenShown(form, [&] {
        // The dialog is modal, so this click must not reach the main window's check box.
        click(form1, form1.kopia);
        kopiaDuring = form1.kopia->isChecked();
        click(form, form.niepowiadamiaj);
        EXPECT_TRUE(form.niepowiadamiaj->isChecked()) << "the dialog itself takes input";
    });
    form.PokazNowaWersje({kNews, {}});
    EXPECT_FALSE(kopiaDuring);
    click(form1, form1.kopia);
    EXPECT_TRUE(form1.kopia->isChecked()) << "input comes back when the dialog closes";
}

// The whole check: the worker fetches from a real server and the dialog shows what came.
TEST_F(NewVersionDialog, AnAnnouncementWithMarkupIsShownAsItsCharacters) {
    // Markup with links and an image to an unused loopback port; it must appear as literal
    // characters and never be fetched or rendered.
    const QByteArray body = "Wersja 9.9 <img src=\"http://127.0.0.1:1/x.png\"><b>x</b>\r\n"
                            "<a href=\"http://127.0.0.1:1/\">link</a> &amp;\r\n";
    HttpServer server(HttpServer::Behaviour::Answer, body);
    QString shownText;
    QString firstLine;
    whenShown(form, [&] {
        shownText = form.Memo1->document()->toPlainText();
        firstLine = form.firstLine();
        form.close();
    });
    // Starts the check in a worker; the dialog shows when the fetched body arrives.
    form.FormCreate({file(), QUrl(server.base() + "/soft/trelomat.txt"), 10s});
    // The stored check day turning into today marks the end of the check.
    ASSERT_TRUE(waitUntil([&] {
        const auto stan = readUpdateState(SettingsStore(file()));
        return stan && stan->aktualizacja == dayNumber(QDate::currentDate());
    })) << "the check never stored its date";
    // The whole body as plain text, with CRLF turned into LF.
    EXPECT_EQ(shownText, QString::fromLatin1(body).replace("\r\n", "\n"));
    EXPECT_TRUE(firstLine.startsWith(QStringLiteral("Wersja 9.9 <img src=\"")))
        << firstLine.toStdString();
    EXPECT_EQ(state().pomijaj, "") << "the close box stores nothing";
}

#include "new_version_dialog_test.moc"
