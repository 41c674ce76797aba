// tests/protocol/client/test_http_server.h: a small HTTP server on a loopback port that
// records every request and answers from a script: per path, canned answers in order (the last
// one repeats), or a held answer that the test releases later.
#pragma once

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHostAddress>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brevadine::protocol::testing {

// Takes each routed request through handle(), which records it, looks up the script for its path,
// and either writes the answer at once or parks the responder until release(). Scripts must be set
// before the request arrives, or it gets a 404. Everything runs on the event loop of the server's
// thread without locks, so a test has to keep that loop running while it waits.
struct Answer
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    bool hold = false;            // keep the request open until release()
};

struct RecordedRequest
{
    QString path;
    QByteArray body;
    std::map<QByteArray, QByteArray> headers;   // names in lower case
    // The lookup is exact and the stored names are in lower case, so ask for "content-type";
    // "Content-Type" finds nothing.
    [[nodiscard]] std::optional<QByteArray> header(const QByteArray &name) const
    {
        const auto it = headers.find(name);
        return it == headers.end() ? std::nullopt : std::make_optional(it->second);
    }
};

class TestHttpServer
{
public:
    TestHttpServer()
    {
        auto handler = [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            handle(request, std::move(responder));
        };
        // Each placeholder matches one path segment, and the handler must take one argument for
        // each. "/a" and "/a/b" reach handle(); "/a/b/c" matches neither route and is not
        // recorded.
        m_server.route("/<arg>", [handler](const QString &, const QHttpServerRequest &request,
                                           QHttpServerResponder &&responder) { handler(request, std::move(responder)); });
        m_server.route("/<arg>/<arg>", [handler](const QString &, const QString &, const QHttpServerRequest &request,
                                                 QHttpServerResponder &&responder) { handler(request, std::move(responder)); });
        // Port 0 lets the system pick a free port, so test programs running side by side do not
        // collide.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }

    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

    // Answers for requests to this path, in order; the last one repeats.
    void script(const QString &path, std::deque<Answer> answers) { m_scripts[path] = std::move(answers); }
    // A single answer is also the last one, so it serves every request to the path until the
    // script is replaced.
    void script(const QString &path, Answer answer) { script(path, std::deque<Answer>{std::move(answer)}); }

    // The reference follows later requests, but a reference to one element may dangle once another
    // request is recorded; requestsTo() returns copies.
    [[nodiscard]] const std::vector<RecordedRequest> &requests() const { return m_requests; }
    [[nodiscard]] std::vector<RecordedRequest> requestsTo(const QString &path) const
    {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest &request : m_requests) {
            if (request.path == path)
                found.push_back(request);
        }
        return found;
    }
    [[nodiscard]] size_t heldCount() const { return m_held.size(); }
    // Answers the oldest held request.
    void release(const Answer &answer)
    {
        // Something must be held: front() on an empty deque is undefined, so wait for heldCount()
        // to be above zero first. The hold flag of the answer given here is not looked at.
        std::unique_ptr<QHttpServerResponder> responder = std::move(m_held.front());
        m_held.pop_front();
        write(*responder, answer);
    }

private:
    void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder)
    {
        // Only the path is kept, without the query: "/a?x=1" is recorded and looked up as "/a".
        // Script keys therefore need the leading slash.
        RecordedRequest recorded{request.url().path(), request.body(), {}};
        for (const auto &[name, value] : request.headers())
            recorded.headers[name.toLower()] = value;
        // Recorded before an answer is chosen, so held requests and those answered with 404 are
        // listed too.
        m_requests.push_back(recorded);

        // Used when the path has no script or an empty one.
        Answer answer{404, {}};
        if (const auto it = m_scripts.find(recorded.path); it != m_scripts.end() && !it->second.empty()) {
            answer = it->second.front();
            // The last answer is never removed. A script of 500 then 200 gives 500 once and 200
            // from then on.
            if (it->second.size() > 1)
                it->second.pop_front();
        }
        if (answer.hold) {
            // Moving the responder to the heap keeps it alive after this handler returns, so the
            // request can be answered later.
            m_held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
            return;
        }
        write(responder, answer);
    }

    static void write(QHttpServerResponder &responder, const Answer &answer)
    {
        responder.write(answer.body, answer.contentType, static_cast<QHttpServerResponder::StatusCode>(answer.status));
    }

    QHttpServer m_server;
    quint16 m_port = 0;
    std::map<QString, std::deque<Answer>> m_scripts;
    std::vector<RecordedRequest> m_requests;
    std::deque<std::unique_ptr<QHttpServerResponder>> m_held;
};

} // namespace brevadine::protocol::testing
