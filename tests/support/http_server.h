#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP server on 127.0.0.1 for the update tests, run by the test's own event loop.
class HttpServer final : public QObject {
public:
    enum class Behaviour {
        Answer,         // the status line, the headers and the whole body
        Hang,           // accept, read the request and never answer
        SlowTenMegs,    // announce 10 MB and send them a little at a time
        CloseMidAnswer, // announce a body and close after part of it
    };

    explicit HttpServer(Behaviour behaviour, QByteArray body = {}, int status = 200);

    QString base() const;
    // The next `times` requests are answered "302 Found" with this Location.
    void redirect(QByteArray location, int times = 1) {
        location_ = std::move(location);
        redirects_ = times;
    }
    qsizetype requests() const { return requests_.size(); }
    // The request's line and headers, as they came.
    QByteArray lastRequest() const { return requests_.isEmpty() ? QByteArray() : requests_.last(); }
    qint64 bytesSent() const { return bytesSent_; }
    bool clientClosed() const { return clientClosed_; }

private:
    void answer(QTcpSocket* socket);
    void sendSlowly(QTcpSocket* socket);

    QTcpServer server_;
    Behaviour behaviour_;
    QByteArray body_;
    int status_;
    QList<QByteArray> requests_;
    qint64 bytesSent_ = 0;
    bool clientClosed_ = false;
    QByteArray location_;
    int redirects_ = 0;
};
