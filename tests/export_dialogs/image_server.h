// tests/export_dialogs/image_server.h: a plain HTTP server on loopback for the images an export
// downloads. Each path has its answer: a PNG, a JPEG, a 404, a body above any size limit, no
// answer at all (a server that stalls), or a body that never ends.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>

namespace brevadine::app::testing {

struct ImageAnswer
{
    int status = 200;
    QByteArray contentType;   // empty: no Content-Type header
    QByteArray body;
    bool stall = false;       // reads the request and never answers
    bool endless = false;     // sends the head with no length, then body bytes without end
};

class ImageServer : public QTcpServer
{
public:
    ImageServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++m_connected;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this] { --m_connected; });
            }
        });
    }

    void route(const QString &path, ImageAnswer answer) { m_routes[path] = std::move(answer); }
    [[nodiscard]] QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
    [[nodiscard]] int requests() const { return m_requests; }
    // Connections the clients have not closed yet (a stalled answer leaves them to the client).
    [[nodiscard]] int connected() const { return m_connected; }

    static QByteArray png(QColor color = QColor(0x4A, 0x50, 0x78), QSize size = QSize(60, 90))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private:
    void answer(QTcpSocket *socket)
    {
        m_pending[socket] += socket->readAll();
        if (!m_pending[socket].contains("\r\n\r\n"))
            return;
        ++m_requests;
        const QByteArray path = m_pending[socket].split(' ').value(1);
        const auto found = m_routes.find(QString::fromUtf8(path));
        const ImageAnswer answer = found != m_routes.end() ? found->second : ImageAnswer{404, {}, "missing"};
        if (answer.stall)
            return;
        if (answer.endless) {
            socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nConnection: close\r\nContent-Type: " + answer.contentType +
                          "\r\n\r\n" + answer.body);
            // More as the last went out, until the client gives up.
            connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
                if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024)
                    socket->write(QByteArray(256 * 1024, 'x'));
            });
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                          "\r\nConnection: close\r\n";
        if (!answer.contentType.isEmpty())
            head += "Content-Type: " + answer.contentType + "\r\n";
        socket->write(head + "\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    std::map<QString, ImageAnswer> m_routes;
    std::map<QTcpSocket *, QByteArray> m_pending;
    int m_requests = 0;
    int m_connected = 0;
};

} // namespace brevadine::app::testing
