#include "update/announcement_fetch.h"

#include "update/proxy.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace trelomat {

QByteArray fetchAnnouncement(const QUrl& url, std::chrono::milliseconds limit) {
    QNetworkAccessManager manager;
    manager.setProxy(proxyFromEnvironment(url));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla"));
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*"));
    // A redirect may lead only to the same host and port, and only a few times: the answer
    // never comes from a place the address did not name.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMostRedirects);

    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // Only the first bytes are used, so a huge answer is never buffered.
    reply->setReadBufferSize(kAnnouncementBufferSize);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (reply->bytesAvailable() >= kAnnouncementBufferSize)
            loop.quit();
    });
    deadline.start(limit);
    if (!reply->isFinished())
        loop.exec();

    // Only a 200 answer is the announcement; any other body is an error page, a redirect's note
    // or some such, never a version line.
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    const bool full = reply->bytesAvailable() >= kAnnouncementBufferSize;
    const bool complete =
        ok && (full || (reply->isFinished() && reply->error() == QNetworkReply::NoError));
    QByteArray body = complete ? reply->read(kAnnouncementBufferSize) : QByteArray();
    reply->abort();
    return body;
}

} // namespace trelomat
