/*
 * Listens on localhost and, for each connection, gathers bytes until the request headers end. It
 * then records those headers and answers once, serving any pending redirects before the chosen
 * behaviour. bytesSent_ and clientClosed_ are shared by all connections.
 */
#include "support/http_server.h"

#include <QTimer>

namespace {

constexpr qint64 kTenMegs = 10 * 1024 * 1024;

QByteArray headers(int status, qint64 length) {
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(length) +
           "\r\nConnection: close\r\n\r\n";
}

} // namespace

HttpServer::HttpServer(Behaviour behaviour, QByteArray body, int status)
    : behaviour_(behaviour), body_(std::move(body)), status_(status) {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            // Fires however the connection ends, including after the server's own
            // disconnectFromHost.
            connect(socket, &QTcpSocket::disconnected, this, [this] { clientClosed_ = true; });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
                // Checked before appending, so a request is answered only on the readyRead that
                // first completes its headers; later bytes, such as a body, are ignored.
                const bool complete = request->contains("\r\n\r\n");
                *request += socket->readAll();
                if (complete || !request->contains("\r\n\r\n"))
                    return;
                requests_.append(request->left(request->indexOf("\r\n\r\n")));
                answer(socket);
            });
        }
    });
}

QString HttpServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void HttpServer::answer(QTcpSocket* socket) {
    if (redirects_ > 0) {
        --redirects_;
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + location_ +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    switch (behaviour_) {
    case Behaviour::Answer:
        // Only this case and the slow sender add to bytesSent_; redirects and CloseMidAnswer do
        // not.
        bytesSent_ += socket->write(headers(status_, body_.size()) + body_);
        socket->disconnectFromHost();
        break;
    case Behaviour::Hang:
        break;
    case Behaviour::SlowTenMegs:
        socket->write(headers(200, kTenMegs));
        sendSlowly(socket);
        break;
    case Behaviour::CloseMidAnswer:
        // Announces 1000 bytes but sends only 100, so the client sees a cut-off body.
        socket->write(headers(200, 1000) + QByteArray(100, 'x'));
        socket->disconnectFromHost();
        break;
    }
}

void HttpServer::sendSlowly(QTcpSocket* socket) {
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [this, socket] {
        // Every 20 ms it sends 256 bytes. Sending stops once 10 MB are counted or the socket is no
        // longer connected, but the timer goes on until its parent socket is deleted.
        if (socket->state() != QAbstractSocket::ConnectedState || bytesSent_ >= kTenMegs)
            return;
        bytesSent_ += socket->write(QByteArray(256, 'w'));
    });
    timer->start(20);
}
