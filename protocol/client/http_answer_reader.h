// protocol/client/http_answer_reader.h: reads one HTTP/1.1 answer from the bytes a connection
// receives, in whatever pieces they come: the status, the headers the transport needs, and the
// body by its length, in chunks, or up to the end of the connection.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brevadine::protocol {

class HttpAnswerReader
{
public:
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;   // a longer header block is no answer of ours

    // Takes the next bytes; once malformed or complete, more bytes change nothing.
    void feed(QByteArrayView bytes);
    // The peer closed the connection: completes an answer whose body runs to the end.
    void endOfInput();
    void reset() { *this = HttpAnswerReader(); }

    [[nodiscard]] bool hasStarted() const { return m_started; }
    [[nodiscard]] bool hasHeaders() const { return m_phase > Phase::Headers; }
    [[nodiscard]] bool isComplete() const { return m_phase == Phase::Complete; }
    [[nodiscard]] bool isMalformed() const { return m_phase == Phase::Malformed; }

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QByteArray &body() const { return m_body; }
    // The connection may carry the next request: HTTP/1.1 without "Connection: close" (or 1.0
    // with keep-alive), a body of known length, and no bytes beyond the answer.
    [[nodiscard]] bool keepsConnection() const;

private:
    enum class Phase { Headers, FixedBody, ChunkSize, ChunkData, ChunkEnd, Trailers, BodyToEnd, Complete, Malformed };

    void advance();
    bool readHeaderBlock();
    bool readChunkLine();
    void fail() { m_phase = Phase::Malformed; }

    Phase m_phase = Phase::Headers;
    QByteArray m_pending;      // received and not yet read
    QByteArray m_body;
    qint64 m_remaining = 0;    // of the body or the current chunk
    int m_status = 0;
    bool m_started = false;
    bool m_keepAlive = false;
    bool m_extraBytes = false;
};

} // namespace brevadine::protocol
