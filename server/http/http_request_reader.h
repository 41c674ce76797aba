// server/http/http_request_reader.h: reads one HTTP/1.1 request from the bytes of a connection as
// they arrive. The body limit holds while reading: a declared length above it is refused before
// any of the body is read, and a chunked body is stopped as soon as it passes the limit, so a
// hostile upload never costs more memory than the limit.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>
#include <utility>
#include <vector>

namespace brevadine::server {

struct HttpRequest
{
    QByteArray method;
    QByteArray target;                              // as sent: "/projects"
    QList<QPair<QByteArray, QByteArray>> headers;   // names in lower case, values trimmed
    QByteArray body;
    bool keepAlive = true;

    [[nodiscard]] QByteArray header(const QByteArray &lowerCaseName) const;
    [[nodiscard]] bool hasHeader(const QByteArray &lowerCaseName) const;
};

class HttpRequestReader
{
public:
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

    enum class State {
        Reading,   // wants more bytes
        Head,      // the head is complete and the body not read yet: headersDone()
        Complete,  // request() holds the whole request
        Failed,    // failure() says why; the connection is closed after the answer
    };
    struct Failure
    {
        int status;
        QByteArray reason;
    };

    // A path with a limit of its own (exactly as the request line names it) has that limit instead.
    using TargetLimits = std::vector<std::pair<QByteArray, qsizetype>>;
    explicit HttpRequestReader(qsizetype maxBodyBytes, TargetLimits targetLimits = {})
        : m_maxBodyBytes(maxBodyBytes), m_targetLimits(std::move(targetLimits)), m_limit(maxBodyBytes)
    {
    }

    // Takes what it can use of `bytes` and returns the state; bytes it did not take (the start of
    // a next request) are left in `bytes`. After Head, call again (with no new bytes if need be)
    // to read the body.
    State feed(QByteArray &bytes);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const HttpRequest &request() const { return m_request; }
    [[nodiscard]] const Failure &failure() const { return m_failure; }
    // Ready for the connection's next request.
    void reset();
    // Once the head is read, before any of the body: the body may take at most `maxBytes`
    // (for a caller without a session). Failed (413) when its declared length is more already.
    State lowerLimit(qsizetype maxBytes);
    // The length the head declares; none for a chunked body.
    [[nodiscard]] std::optional<qint64> declaredLength() const
    {
        return m_body == Body::Chunked ? std::nullopt : std::optional<qint64>(m_remaining);
    }
    // What is still to come of the request: the declared length not read yet; the largest number
    // when it is not known (a chunked body not ended, a head that could not be read).
    [[nodiscard]] qint64 unreadBodyBytes() const;

private:
    enum class Body { None, Length, Chunked };
    enum class Chunk { Size, Data, DataEnd, Trailer };

    State fail(int status, QByteArray reason);
    State readHead(QByteArray &bytes);
    State readLengthBody(QByteArray &bytes);
    State readChunkedBody(QByteArray &bytes);

    qsizetype m_maxBodyBytes;
    TargetLimits m_targetLimits;
    qsizetype m_limit;                   // of the request being read
    State m_state = State::Reading;
    HttpRequest m_request;
    Failure m_failure{0, {}};
    QByteArray m_head;
    Body m_body = Body::None;
    qint64 m_remaining = 0;              // of the declared length, or of the current chunk
    Chunk m_chunk = Chunk::Size;
    QByteArray m_line;                   // a chunk-size or trailer line being read
    qsizetype m_trailerBytes = 0;
    bool m_headRead = false;
};

} // namespace brevadine::server
