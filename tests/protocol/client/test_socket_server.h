// tests/protocol/client/test_socket_server.h: a WebSocket server on a loopback port that records
// the frames it receives and plays the server's part of the method-stream protocol as far as a
// test wants: answering the handshake ping and the open commands.
#pragma once

#include "common/json_text.h"

#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>
#include <vector>

namespace brevadine::protocol::testing {

using common::Json;

// Accepts WebSocket clients, stores every text frame they send and answers handshake pings and
// open commands in onFrame(), as the public switches allow. A test plays the rest of the server by
// pushing frames with sendText(), sendFrame() or sendItem(). Those go to the newest socket still
// open, whereas automatic replies go back to the socket that asked. Switches are read as each
// frame arrives, so set them before the client sends. All of it needs a running event loop.
class TestSocketServer : public QObject
{
public:
    TestSocketServer() : m_server(QStringLiteral("test"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            // Drains the queue, since more than one connection may be pending; the call returns
            // null when none is left.
            while (QWebSocket *socket = m_server.nextPendingConnection()) {
                // Takes the socket over from the QWebSocketServer, so that it is a direct child of
                // this object, which is where the destructor looks for it.
                socket->setParent(this);
                m_paths.push_back(socket->requestUrl().path());
                m_sockets.push_back(socket);
                ++m_connections;
                QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                                 [this, socket](const QString &text) { onFrame(socket, text); });
                QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                    // Taken out of the list before deletion, so m_sockets never holds a dangling
                    // pointer. Deletion is deferred because the socket is still emitting this
                    // signal.
                    std::erase(m_sockets, socket);
                    ++m_disconnections;
                    socket->deleteLater();
                });
            }
        });
    }
    ~TestSocketServer() override
    {
        // The sockets are children, deleted after the members their signals reach: a socket
        // closing then must find no one listening.
        for (QWebSocket *socket : findChildren<QWebSocket *>(Qt::FindDirectChildrenOnly))
            socket->disconnect(this);
    }

    [[nodiscard]] QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    // Behaviour: answer "ping" with "pong"; answer open commands with openResult(data).
    bool answerPings = true;
    bool answerOpens = true;
    // Called for each open command that is answered, with that command's data, so a test can
    // accept one stream and refuse another. The returned text becomes the "res" field.
    std::function<QString(const Json &data)> openResult = [](const Json &) { return QStringLiteral("success"); };

    // Does nothing when no client is connected.
    void sendText(const QString &text)
    {
        if (!m_sockets.empty())
            m_sockets.back()->sendTextMessage(text);
    }
    void sendFrame(const Json &frame) { sendText(QString::fromStdString(common::writeJson(frame))); }
    // A stream message with the item envelope for the stream that data (an open command's) names.
    void sendItem(const Json &open, const Json &envelope)
    {
        // The three identifying fields are copied from the open command, so pass its data part as
        // frames("omsc") returns it.
        Json data = Json::object();
        data["en"] = open["en"];
        data["m"] = open["m"];
        data["cid"] = open["cid"];
        data["o"] = envelope;
        sendFrame(Json{{"type", "msm"}, {"data", data}});
    }
    void closeClients()
    {
        for (QWebSocket *socket : m_sockets)
            socket->close();
    }

    [[nodiscard]] const std::vector<QString> &texts() const { return m_texts; }
    // Returns only the data part of the frames of this type, in order of arrival. A frame without
    // data gives a null entry, so the size still counts the frames: three bare pings give three
    // nulls.
    [[nodiscard]] std::vector<Json> frames(const char *type) const
    {
        std::vector<Json> found;
        for (const QString &text : m_texts) {
            // A text that cannot be parsed is passed over here, though texts() still lists it.
            try {
                const Json frame = common::parseJson(text.toUtf8());
                if (frame.value("type", "") == type)
                    found.push_back(frame.contains("data") ? frame["data"] : Json());
            } catch (...) {
            }
        }
        return found;
    }
    [[nodiscard]] int connections() const { return m_connections; }
    [[nodiscard]] int disconnections() const { return m_disconnections; }
    // Sockets open now, which equals connections() minus disconnections(); those two only ever
    // grow.
    [[nodiscard]] size_t openSockets() const { return m_sockets.size(); }
    [[nodiscard]] const std::vector<QString> &paths() const { return m_paths; }

private:
    void onFrame(QWebSocket *socket, const QString &text)
    {
        // Stored before parsing, so malformed text is recorded as well.
        m_texts.push_back(text);
        Json frame;
        try {
            frame = common::parseJson(text.toUtf8());
        } catch (...) {
            return;
        }
        const std::string type = frame.value("type", "");
        if (type == "ping" && answerPings)
            socket->sendTextMessage(QStringLiteral(R"({"type":"pong"})"));
        // With answerOpens off the command is recorded but gets no reply, which leaves the client
        // waiting for its open to be answered.
        if (type == "omsc" && answerOpens) {
            const Json &data = frame["data"];
            // The reply repeats cid, en and m from the command and adds the result.
            Json answer = Json::object();
            answer["cid"] = data["cid"];
            answer["res"] = openResult(data).toStdString();
            answer["en"] = data["en"];
            answer["m"] = data["m"];
            socket->sendTextMessage(QString::fromStdString(common::writeJson(Json{{"type", "omsr"}, {"data", answer}})));
        }
    }

    QWebSocketServer m_server;
    // Not owned through this list: the sockets are QObject children. The order is that of
    // connecting, so back() is the newest.
    std::vector<QWebSocket *> m_sockets;
    std::vector<QString> m_texts;
    std::vector<QString> m_paths;
    int m_connections = 0;
    int m_disconnections = 0;
};

} // namespace brevadine::protocol::testing
