// The update server's answer and what is decided from it. The announcement is the Windows-1250
// text up to the first zero byte, one character a byte; a version line the user chose to skip is
// stored, read back and never shown again, and this build's own version line never is.

#include "fuzz_scratch.h"
#include "settings/store.h"
#include "settings/update_state.h"
#include "update/check_decision.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using namespace trelomat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch;
    FuzzedDataProvider input(data, size);
    const QDate today =
        QDate::fromJulianDay(input.ConsumeIntegralInRange<qint64>(2415000, 2600000));
    const std::string received = input.ConsumeRemainingBytesAsString();

    const QString text =
        announcementText(QByteArrayView(received.data(), qsizetype(received.size())));
    const std::string_view sent = std::string_view(received).substr(0, received.find('\0'));
    fuzz::check(text.size() == qsizetype(sent.size()) && !text.contains(QChar(0)),
                "one character a byte, up to the first zero byte");
    if (!text.contains(QChar::ReplacementCharacter)) {
        QStringEncoder cp1250("windows-1250");
        const QByteArray back = cp1250(text);
        fuzz::check(std::string_view(back.constData(), size_t(back.size())) == sent,
                    "the text is the bytes the server sent");
    }

    const QString firstLine = text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    fuzz::check(!shouldShowNotice(runningVersionLine(), firstLine),
                "this build's own version is never news");
    const bool news = shouldShowNotice(firstLine, QString());
    fuzz::check(news == (!firstLine.isEmpty() && firstLine != runningVersionLine()),
                "any other line is news");

    SettingsStore store(scratch.path() / "Trelomat.ini");
    std::filesystem::remove(store.file());
    createUpdateState(store);
    fuzz::check(storeCheckDay(store, dayNumber(today)) &&
                    storeSkippedLine(store, firstLine.toStdString()),
                "the group was created");
    const auto state = readUpdateState(store);
    fuzz::check(state && !shouldShowNotice(firstLine, QString::fromStdString(state->pomijaj)),
                "a skipped line is not shown again");
    fuzz::check(!checkDueToday(state, today) && checkDueToday(state, today.addDays(1)) &&
                    checkDueToday(std::nullopt, today),
                "the server is asked once a day");
    return 0;
}
