// tests/support/fake_model_provider.cpp
#include "tests/support/fake_model_provider.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace brevadine::testing {

namespace {

QByteArray jsonBytes(const nlohmann::json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// A status without a phrase of its own still gets a word, so a test can script any number and the
// status line stays complete.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// What a connection has read so far of its one request.
struct Reading
{
    QByteArray buffer;
    // Once set, further bytes on the connection are gathered but no longer read as a request, so
    // each connection gets one answer.
    bool answered = false;
};

// The first balanced "{...}" of the text, braces inside strings not counted; empty without one.
QString firstObjectIn(const QString &text)
{
    const qsizetype start = text.indexOf(u'{');
    if (start < 0)
        return {};
    // Traced on "{a{b}}", the depth goes 1, 2, 1, 0, and the last brace ends the object. In
    // {"a":"}"} the inner brace lies inside a string and does not count.
    int depth = 0;
    bool inString = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return text.mid(start, i - start + 1);
        }
    }
    // Reached when the text ends before the first brace is closed; a part of an object is not
    // returned.
    return {};
}

} // namespace

QString FakeModelProvider::Request::bearer() const
{
    const QByteArray value = header("authorization");
    // Empty both without the header and with another scheme.
    return value.startsWith("Bearer ") ? QString::fromUtf8(value.mid(7)) : QString();
}

nlohmann::json FakeModelProvider::Request::json() const
{
    // The false turns exceptions off: a body that is not JSON gives a discarded value, which is
    // not an object, so prompt() returns an empty text for it.
    return nlohmann::json::parse(body.toStdString(), nullptr, false);
}

QString FakeModelProvider::Request::prompt() const
{
    const nlohmann::json parsed = json();
    // Chat requests are read from their first message only; a plain "prompt" field is the second
    // choice. A request with neither gives an empty text.
    if (parsed.is_object() && parsed.contains("messages") && parsed["messages"].is_array() && !parsed["messages"].empty())
        return QString::fromStdString(parsed["messages"][0].value("content", std::string()));
    if (parsed.is_object() && parsed.contains("prompt") && parsed["prompt"].is_string())
        return QString::fromStdString(parsed["prompt"].get<std::string>());
    return {};
}

FakeModelProvider::Answer FakeModelProvider::Answer::chat(const QString &content)
{
    // The content goes in as a string, so an object given as reply is escaped inside the outer
    // JSON and the client has to parse twice.
    nlohmann::json message = {{"role", "assistant"}, {"content", content.toStdString()}};
    nlohmann::json choice = {{"index", 0}, {"message", message}, {"finish_reason", "stop"}};
    nlohmann::json body = {{"id", "chatcmpl-fake"}, {"object", "chat.completion"}, {"choices", nlohmann::json::array({choice})}};
    return Answer{.body = jsonBytes(body)};
}

FakeModelProvider::Answer FakeModelProvider::Answer::followingPrompt()
{
    // The body stays empty here because the prompt is known only once a request arrives; serve()
    // fills it in.
    return Answer{.promptedShape = true};
}

FakeModelProvider::Answer FakeModelProvider::Answer::emptyChoices()
{
    // Valid JSON with status 200 but no reply inside, to reach the client's handling of a missing
    // choice.
    nlohmann::json body = {{"id", "chatcmpl-fake"}, {"choices", nlohmann::json::array()}};
    return Answer{.body = jsonBytes(body)};
}

FakeModelProvider::Answer FakeModelProvider::Answer::models(const QStringList &ids)
{
    nlohmann::json data = nlohmann::json::array();
    for (const QString &id : ids)
        data.push_back({{"id", id.toStdString()}, {"object", "model"}});
    nlohmann::json body = {{"object", "list"}, {"data", data}};
    return Answer{.body = jsonBytes(body)};
}

FakeModelProvider::Answer FakeModelProvider::Answer::ollamaTags(const QStringList &names)
{
    nlohmann::json list = nlohmann::json::array();
    for (const QString &name : names)
        list.push_back({{"name", name.toStdString()}});
    nlohmann::json body = {{"models", list}};
    return Answer{.body = jsonBytes(body)};
}

FakeModelProvider::Answer FakeModelProvider::Answer::image(const QByteArray &bytes)
{
    // Base64, since JSON strings cannot carry arbitrary bytes.
    nlohmann::json entry = {{"b64_json", bytes.toBase64().toStdString()}};
    nlohmann::json body = {{"created", 1}, {"data", nlohmann::json::array({entry})}};
    return Answer{.body = jsonBytes(body)};
}

FakeModelProvider::Answer FakeModelProvider::Answer::error(int status, const QString &message)
{
    nlohmann::json error = {{"message", message.toStdString()}, {"type", "fake_error"}};
    nlohmann::json body = {{"error", error}};
    return Answer{.status = status, .body = jsonBytes(body)};
}

FakeModelProvider::Answer FakeModelProvider::Answer::raw(int status, QByteArray body, QByteArray contentType)
{
    // The body goes out as given, so it may be broken JSON or no JSON at all.
    return Answer{.status = status, .body = std::move(body), .contentType = std::move(contentType)};
}

FakeModelProvider::Answer FakeModelProvider::Answer::redirect(QByteArray location)
{
    return Answer{.status = 302, .contentType = "text/plain", .location = std::move(location)};
}

FakeModelProvider::FakeModelProvider(QObject *parent) : QObject(parent)
{
    // Port 0 asks the system for a free port, which baseUrl() reads back; a client must take the
    // address from there.
    connect(&m_server, &QTcpServer::newConnection, this, &FakeModelProvider::onConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString FakeModelProvider::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void FakeModelProvider::answerNext(const QString &path, Answer answer)
{
    // Each path has its own queue, served first in, first out. When it is used up, answerFor()
    // returns to the default answer for that path.
    m_scripted[path].push_back(std::move(answer));
}

std::vector<FakeModelProvider::Request> FakeModelProvider::requestsTo(const QString &path) const
{
    std::vector<Request> matching;
    for (const Request &request : m_requests)
        if (request.path == path)
            matching.push_back(request);
    return matching;
}

QByteArray FakeModelProvider::smallPng()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
}

void FakeModelProvider::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Counts connections from acceptance until they disconnect, whichever side closes first.
        ++m_open;
        auto reading = std::make_shared<Reading>();
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --m_open;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, reading] {
            reading->buffer += socket->readAll();
            const qsizetype end = reading->buffer.indexOf("\r\n\r\n");
            if (reading->answered || end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = reading->buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = QString::fromLatin1(first.value(0));
            // The request target is kept whole, query included, so "/v1/models?x=1" matches
            // neither the scripts nor the requests filed under "/v1/models".
            request.path = QString::fromLatin1(first.value(1));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.header("content-length").toLongLong();
            if (reading->buffer.size() < end + 4 + length)
                return;   // the body is still on its way
            request.body = reading->buffer.mid(end + 4, length);
            reading->answered = true;
            // Recorded once complete and before it is answered, so requests refused for their key
            // or still waiting on a delay are found by requestsTo() too.
            m_requests.push_back(request);
            serve(socket, request);
        });
    }
}

FakeModelProvider::Answer FakeModelProvider::answerFor(const Request &request)
{
    // The key is checked first, so a refused request does not use up a scripted answer. With no
    // accepted keys set, every request passes this step.
    if (!m_acceptedKeys.isEmpty() && !m_acceptedKeys.contains(request.bearer()))
        return Answer::error(401, QStringLiteral("Incorrect API key provided"));
    if (auto scripted = m_scripted.find(request.path); scripted != m_scripted.end() && !scripted->empty()) {
        // Moved out before the pop, which destroys the element in the queue.
        Answer answer = std::move(scripted->front());
        scripted->pop_front();
        return answer;
    }
    if (request.path == u"/v1/models")
        return Answer::models({QStringLiteral("fake-model")});
    if (request.path == u"/api/tags")
        return Answer::ollamaTags({QStringLiteral("fake-model")});
    if (request.path == u"/v1/chat/completions")
        return Answer::chat(QStringLiteral("{\"summary\":\"Fake reply\"}"));
    if (request.path == u"/v1/images/generations")
        return Answer::image(smallPng());
    return Answer::error(404, QStringLiteral("No such path"));
}

void FakeModelProvider::serve(QTcpSocket *socket, const Request &request)
{
    Answer answer = answerFor(request);
    if (answer.promptedShape)
        answer.body = Answer::chat(firstObjectIn(request.prompt())).body;
    // A request counts as being answered from here until send(), so the peak shows how many
    // overlapped: two that arrive together with a delay give 2, while requests sent strictly one
    // after another give 1.
    m_mostAnswering = std::max(m_mostAnswering, ++m_answering);
    if (answer.delay.count() > 0) {
        // The socket is the timer's context, so if it is deleted during the delay the call is
        // dropped and does not reach a dead socket. The answer is captured by copy because the
        // local one ends with this function.
        QTimer::singleShot(answer.delay, socket, [this, socket, answer] { send(socket, answer); });
        return;
    }
    send(socket, answer);
}

void FakeModelProvider::send(QTcpSocket *socket, const Answer &answer)
{
    --m_answering;
    // The stated length is that of the full body even when cutAfter shortens what is sent. With
    // 100 bytes cut after 40, the client is promised 100, receives 40 and sees the connection
    // close early.
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status)
                            + "\r\nContent-Type: " + answer.contentType + "\r\nContent-Length: "
                            + QByteArray::number(answer.body.size())
                            + (answer.location.isEmpty() ? QByteArray() : "\r\nLocation: " + answer.location)
                            + "\r\nConnection: close\r\n\r\n";
    const QByteArray body = answer.cutAfter ? answer.body.left(*answer.cutAfter) : answer.body;
    if (answer.trickleBytes <= 0) {
        socket->write(head + body);
        socket->disconnectFromHost();   // after what was written has gone out
        return;
    }
    socket->write(head);
    // Shared because it has to outlive this function and shrink from tick to tick. The timer
    // belongs to the socket and goes with it.
    auto rest = std::make_shared<QByteArray>(body);
    auto *timer = new QTimer(socket);
    const int piece = answer.trickleBytes;
    connect(timer, &QTimer::timeout, socket, [socket, timer, rest, piece] {
        // A body of 10 bytes in pieces of 4 goes out as 4, 4 and 2, the first after one interval,
        // and the connection closes on the third tick. An empty body closes on the first.
        socket->write(rest->left(piece));
        rest->remove(0, piece);
        if (rest->isEmpty()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(answer.trickleInterval);
}

} // namespace brevadine::testing
