#ifndef PAGESERVER_H
#define PAGESERVER_H

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

// What the server does with one request.
struct PageAnswer
{
    QByteArray bytes;     // written as they are
    int delay = 0;        // milliseconds before they are written
    bool silent = false;  // writes nothing and keeps the connection open
    bool endless = false; // after bytes, writes filler until the client goes
};

// A small web server on the loopback address. It records the request line
// of every request and answers each with `response`, or with what `answer`
// returns for its request line when that is set. Slow, silent and endless
// answers show how a client copes with a bad server.
class PageServer : public QObject
{
public:
    using Answer = std::function<PageAnswer(const QByteArray &requestLine)>;

    explicit PageServer(const QByteArray &reply = QByteArray())
        : response(reply)
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                serve(socket);
        });
    }

    ~PageServer() override
    {
        // Sockets still open go with the server; they must not call back here.
        const QList<QTcpSocket *> sockets = server.findChildren<QTcpSocket *>();
        for (QTcpSocket *socket : sockets)
            QObject::disconnect(socket, nullptr, this, nullptr);
    }

    QString address() const { return QString("http://127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QByteArray response;
    Answer answer;
    QList<QByteArray> requests; // request lines in the order they came
    int connections = 0;
    int dropped = 0;          // connections the client closed before the answer was complete
    qint64 fillerWritten = 0; // bytes of endless bodies handed to the sockets

private:
    struct Connection
    {
        QByteArray received;
        bool asked = false;
        bool answered = false;
    };

    void serve(QTcpSocket *socket)
    {
        ++connections;
        auto state = std::make_shared<Connection>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::disconnected, this, [this, state] {
            if (state->asked && !state->answered)
                ++dropped;
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, state] {
            state->received += socket->readAll();
            if (state->asked || !state->received.contains("\r\n\r\n"))
                return;
            state->asked = true;
            const QByteArray line = state->received.left(state->received.indexOf("\r\n"));
            requests << line;
            PageAnswer what;
            if (answer)
                what = answer(line);
            else
                what.bytes = response;
            if (what.silent)
                return;
            QPointer<QTcpSocket> guard(socket);
            auto write = [this, guard, state, what] {
                if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                    return;
                guard->write(what.bytes);
                if (what.endless) {
                    writeFiller(guard);
                    return;
                }
                state->answered = true;
                guard->disconnectFromHost();
            };
            if (what.delay > 0)
                QTimer::singleShot(what.delay, socket, write);
            else
                write();
        });
    }

    void writeFiller(QTcpSocket *socket)
    {
        const QByteArray chunk(64 * 1024, 'x');
        auto more = [this, socket, chunk] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size()) {
                socket->write(chunk);
                fillerWritten += chunk.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, this, more);
        more();
    }
};

// A complete HTTP/1.1 answer that closes the connection.
inline QByteArray httpReply(const QByteArray &status, const QByteArray &type, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

#endif
