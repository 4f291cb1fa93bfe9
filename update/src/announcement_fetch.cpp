#include "update/announcement_fetch.h"

#include "update/proxy.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace trelomat {
namespace {

// Whether the answer is complete: the body ended without a broken connection. An HTTP error
// status still carries a body, the server's error page.
bool answerComplete(const QNetworkReply& reply) {
    const auto error = reply.error();
    const bool httpStatus = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const bool contentOrServerError =
        (error >= QNetworkReply::ContentAccessDenied &&
         error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    return error == QNetworkReply::NoError || (httpStatus && contentOrServerError);
}

} // namespace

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

    const bool full = reply->bytesAvailable() >= kAnnouncementBufferSize;
    const bool complete = full || (reply->isFinished() && answerComplete(*reply));
    QByteArray body = complete ? reply->read(kAnnouncementBufferSize) : QByteArray();
    reply->abort();
    return body;
}

} // namespace trelomat
