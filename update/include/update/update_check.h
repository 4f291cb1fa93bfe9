#pragma once

#include <QString>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>

namespace trelomat {

// What the check hands to the window thread when the server sent text.
struct NewVersionNotice {
    QString text;    // the announcement, all of it
    QString skipped; // the version line the user chose to skip; empty when none
};

// The window side of the check (TForm3::PokazNowaWersje): fills the dialog's memo with `text`,
// takes its first visual line L and shows the dialog modally when shouldShowNotice(L, skipped)
// says so. It runs on
// the thread that started the worker while the worker waits for it to return.
using NoticeHandler = std::function<void(const NewVersionNotice&)>;

struct UpdateCheckConfig {
    std::filesystem::path
        settingsFile; // the settings file; SettingsStore::defaultFile() when empty
    QUrl url;         // the announcement; announcementUrl() when empty
    std::chrono::milliseconds limit = std::chrono::seconds(10); // for the whole exchange
};

// The update check of one start, on a thread of its own: at most once a day it fetches the
// announcement and hands it to the window thread. Every failure is silent. Create it with new
// on the window thread and start() it; it deletes itself when it has finished, and nothing
// waits for it: a process ending through endProcess() leaves it wherever it is.
class Wersja final : public QThread {
    Q_OBJECT

public:
    explicit Wersja(NoticeHandler show, UpdateCheckConfig config = {});

protected:
    void run() override;

private:
    NoticeHandler show_;
    UpdateCheckConfig config_;
};

} // namespace trelomat
