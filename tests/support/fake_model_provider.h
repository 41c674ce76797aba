// tests/support/fake_model_provider.h: a model provider on a loopback port for the tests of the
// AI methods. It speaks the chat completions, the image generations and the model lists
// ("/v1/models" and Ollama's "/api/tags"), records every request, and answers what a test
// scripts: any status, any body, an empty choice list, a PNG or something else, slowly,
// trickled a few bytes at a time, or cut off half way.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

namespace brevadine::testing {

class FakeModelProvider : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString method;
        QString path;
        QMap<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray body;

        [[nodiscard]] QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
        [[nodiscard]] QString bearer() const;               // the token of "Authorization: Bearer ...", or empty
        [[nodiscard]] nlohmann::json json() const;          // the body; null when it is no JSON
        [[nodiscard]] QString prompt() const;               // a chat's first message, or an image's prompt
    };

    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        std::chrono::milliseconds delay{0};                 // before anything is sent
        int trickleBytes = 0;                               // > 0: the body in pieces of this size ...
        std::chrono::milliseconds trickleInterval{50};      // ... this far apart
        std::optional<qsizetype> cutAfter;                  // close after this much of the body
        QByteArray location;                                // a redirect's target
        bool promptedShape = false;                         // the body is the JSON shape the prompt asks for

        static Answer chat(const QString &content);         // one choice holding the text
        // One choice holding the first JSON object written in the prompt, its placeholder texts
        // kept: a model that answers exactly the shape it was asked for.
        static Answer followingPrompt();
        static Answer emptyChoices();
        static Answer models(const QStringList &ids);       // "/v1/models"
        static Answer ollamaTags(const QStringList &names); // "/api/tags"
        static Answer image(const QByteArray &bytes);       // data[0].b64_json
        static Answer error(int status, const QString &message);
        static Answer raw(int status, QByteArray body, QByteArray contentType = "text/plain");
        static Answer redirect(QByteArray location);        // 302
    };

    explicit FakeModelProvider(QObject *parent = nullptr);

    // Listens on 127.0.0.1, a free port.
    [[nodiscard]] QString baseUrl() const;
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }

    // The next request to a path gets this answer (in the order given); without one, the
    // default: a chat reply {"summary":"Fake reply"}, a model list of "fake-model", a small PNG.
    void answerNext(const QString &path, Answer answer);
    // Only these keys pass; any other bearer (or none) gets 401. Empty: every key passes.
    void acceptKeys(QStringList keys) { m_acceptedKeys = std::move(keys); }

    [[nodiscard]] const std::vector<Request> &requests() const { return m_requests; }
    [[nodiscard]] std::vector<Request> requestsTo(const QString &path) const;
    [[nodiscard]] int openConnections() const { return m_open; }
    // The most requests it held at once, received and not yet answered.
    [[nodiscard]] int mostAtOnce() const { return m_mostAnswering; }

    static QByteArray smallPng();   // a 1x1 PNG

private:
    void onConnection();
    void serve(class QTcpSocket *socket, const Request &request);
    void send(class QTcpSocket *socket, const Answer &answer);
    Answer answerFor(const Request &request);

    QTcpServer m_server;
    std::vector<Request> m_requests;
    QMap<QString, std::deque<Answer>> m_scripted;
    QStringList m_acceptedKeys;
    int m_open = 0;
    int m_answering = 0;
    int m_mostAnswering = 0;
};

} // namespace brevadine::testing
