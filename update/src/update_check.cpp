#include "update/update_check.h"

#include "settings/errors.h"
#include "settings/update_option.h"
#include "settings/update_state.h"
#include "update/announcement_fetch.h"
#include "update/check_decision.h"
#include "update/update_address.h"

#include <QDate>

namespace trelomat {

Wersja::Wersja(NoticeHandler show, UpdateCheckConfig config)
    : show_(std::move(show)), config_(std::move(config)) {
    if (config_.settingsFile.empty())
        config_.settingsFile = SettingsStore::defaultFile();
    if (config_.url.isEmpty())
        config_.url = announcementUrl();
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void Wersja::run() {
    SettingsStore store(config_.settingsFile);
    // Switched off, the program asks no server anything; a damaged switch counts as off.
    try {
        if (!updateCheckEnabled(store))
            return;
    } catch (const SettingsError&) {
        return;
    }
    try {
        createUpdateState(store);
    } catch (const SettingsError&) {
        // An unwritable store: check anyway, as if no check had been made yet.
    }
    const std::optional<UpdateState> state = readUpdateState(store);
    if (!checkDueToday(state, QDate::currentDate()))
        return;

    const QString text = announcementText(fetchAnnouncement(config_.url, config_.limit));
    if (text.isEmpty())
        return;

    // This object lives on the window thread for as long as the worker runs, so the call lands
    // there. A call dropped because the application is ending leaves `shown` false.
    bool shown = false;
    const NewVersionNotice notice{text, state ? QString::fromStdString(state->pomijaj) : QString()};
    QMetaObject::invokeMethod(
        this,
        [&] {
            show_(notice);
            shown = true;
        },
        Qt::BlockingQueuedConnection);
    if (!shown)
        return;
    try {
        storeCheckDay(store, dayNumber(QDate::currentDate()));
    } catch (const SettingsError&) {
        // Silent: the next start checks again.
    }
}

} // namespace trelomat
