// protocol/client/http_answer_reader.cpp
#include "protocol/client/http_answer_reader.h"

#include <QList>

#include <optional>

namespace brevadine::protocol {
namespace {

// One line without its line end (a bare "\n" is taken too, as most servers' readers do).
QByteArrayView lineOf(QByteArrayView text)
{
    return text.endsWith('\r') ? text.chopped(1) : text;
}

bool hasToken(QByteArrayView list, QByteArrayView token)
{
    for (const QByteArray &part : list.toByteArray().split(',')) {
        // Whole entries are compared: "Upgrade, Close" holds the token "close", while "closed"
        // does not.
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void HttpAnswerReader::feed(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    m_started = true;
    // Bytes after a complete answer are not stored, only noted, so that keepsConnection() refuses
    // to reuse a connection that is out of step.
    if (m_phase == Phase::Complete) {
        m_extraBytes = true;
        return;
    }
    if (m_phase == Phase::Malformed)
        return;
    // No framing is left to look for in this phase, so the bytes skip m_pending.
    if (m_phase == Phase::BodyToEnd) {
        m_body.append(bytes);
        return;
    }
    m_pending.append(bytes);
    advance();
}

void HttpAnswerReader::endOfInput()
{
    // In the other phases the end of input changes nothing, so an answer cut short never turns
    // Complete.
    if (m_phase == Phase::BodyToEnd)
        m_phase = Phase::Complete;
}

bool HttpAnswerReader::keepsConnection() const
{
    // Surplus bytes show in two ways: those that came in the same feed as the end of the answer
    // are still in m_pending, later ones have set m_extraBytes.
    return m_phase == Phase::Complete && m_keepAlive && !m_extraBytes && m_pending.isEmpty();
}

void HttpAnswerReader::advance()
{
    // One feed may bring headers, body and several chunks together, so phases are worked through
    // until one lacks bytes or the answer is complete or malformed.
    for (;;) {
        switch (m_phase) {
        case Phase::Headers:
            if (!readHeaderBlock())
                return;
            break;
        case Phase::FixedBody:
        case Phase::ChunkData: {
            // With 10 bytes remaining and 4 pending, 4 go to the body, 6 remain and the loop waits
            // for the next feed.
            const qsizetype taken = qsizetype(qMin<qint64>(m_remaining, m_pending.size()));
            m_body.append(QByteArrayView(m_pending).first(taken));
            m_pending.remove(0, taken);
            m_remaining -= taken;
            if (m_remaining > 0)
                return;
            // Chunk data is followed by a line end that its size does not count; a fixed body has
            // none.
            m_phase = m_phase == Phase::FixedBody ? Phase::Complete : Phase::ChunkEnd;
            break;
        }
        case Phase::ChunkEnd:
            // A lone '\r' may be the first half of "\r\n", so it waits for the next byte instead
            // of failing.
            if (m_pending.size() < 2 && !m_pending.startsWith('\n'))
                return;
            if (m_pending.startsWith("\r\n"))
                m_pending.remove(0, 2);
            else if (m_pending.startsWith('\n'))
                m_pending.remove(0, 1);
            else
                return fail();
            m_phase = Phase::ChunkSize;
            break;
        case Phase::ChunkSize:
        case Phase::Trailers:
            if (!readChunkLine())
                return;
            break;
        case Phase::BodyToEnd:
            // These are body bytes that arrived together with the headers; feed() appends the
            // later ones directly.
            m_body.append(m_pending);
            m_pending.clear();
            return;
        case Phase::Complete:
            return;
        case Phase::Malformed:
            return;
        }
    }
}

// The status line and headers of one answer; false while they have not all come.
bool HttpAnswerReader::readHeaderBlock()
{
    // A partial start such as "HT" passes and waits for more, and so does an empty buffer after an
    // interim answer.
    if (!QByteArrayView("HTTP/").startsWith(QByteArrayView(m_pending).first(qMin<qsizetype>(m_pending.size(), 5)))) {
        fail();   // known from the first bytes: whatever follows is no HTTP answer
        return false;
    }
    // Nothing is removed until the block is whole, so each call searches from the start again. For
    // "HTTP/1.1 200 OK\r\n\r\n" the newlines are at 16 and 18, the line between them is empty, and
    // end becomes 19.
    qsizetype end = -1;
    qsizetype lineStart = 0;
    while (true) {
        const qsizetype newline = m_pending.indexOf('\n', lineStart);
        if (newline < 0)
            break;
        if (lineOf(QByteArrayView(m_pending).sliced(lineStart, newline - lineStart)).isEmpty() && lineStart > 0) {
            end = newline + 1;
            break;
        }
        lineStart = newline + 1;
    }
    if (end < 0) {
        // Bounds what is buffered while the end of the block has not come.
        if (m_pending.size() > kMaxHeaderBytes)
            fail();
        return false;
    }

    const QList<QByteArray> lines = m_pending.first(end).split('\n');
    m_pending.remove(0, end);
    // A view into lines, which must stay alive and unchanged. Position 7 is the minor version, 8 a
    // space, 9 to 11 the status, and 12 a space or the end of the line, so "HTTP/1.1 200" without
    // a reason passes.
    const QByteArrayView statusLine = lineOf(lines.front());
    // "HTTP/1.1 200 OK": the version, then three digits.
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' '
        || (statusLine.size() > 12 && statusLine[12] != ' ')) {
        fail();
        return false;
    }
    bool numeric = false;
    const int status = statusLine.sliced(9, 3).toInt(&numeric);
    if (!numeric || status < 100) {
        fail();
        return false;
    }
    const bool http10 = statusLine[7] == '0';

    std::optional<qint64> length;
    bool chunked = false;
    bool otherCoding = false;
    std::optional<bool> connectionSays;   // true: keep-alive, false: close
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lineOf(lines[i]);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;   // the closing empty line, or a folded one: nothing the transport reads
        const QByteArrayView name = line.first(colon).trimmed();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 given = value.toLongLong(&ok);
            // A repeated length is accepted when it agrees with the first; two different ones
            // leave the end of the body undecided.
            if (!ok || given < 0 || (length && *length != given)) {
                fail();
                return false;
            }
            length = given;
        } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            const QList<QByteArray> codings = value.toByteArray().split(',');
            // Only the last coding decides the framing: "gzip, chunked" is read by chunks, while
            // "gzip" alone runs to the end of the connection.
            chunked = codings.back().trimmed().compare("chunked", Qt::CaseInsensitive) == 0;
            otherCoding = !chunked;
        } else if (name.compare("connection", Qt::CaseInsensitive) == 0) {
            // When one header lists both tokens, close wins.
            if (hasToken(value, "close"))
                connectionSays = false;
            else if (hasToken(value, "keep-alive"))
                connectionSays = true;
        }
    }

    // The phase is still Headers, so advance() reads the next block as a new answer.
    if (status < 200)
        return true;   // an interim answer (100 Continue): the real one follows
    m_status = status;
    // Without a Connection header, HTTP/1.1 keeps the connection open and HTTP/1.0 closes it.
    m_keepAlive = connectionSays.value_or(!http10);
    // Tested before any length, because these answers have no body: a 304 may still state a
    // Content-Length, and waiting for those bytes would never end.
    if (status == 204 || status == 304) {
        m_phase = Phase::Complete;
    } else if (chunked) {
        // Chunked framing takes precedence over a Content-Length given beside it.
        m_phase = Phase::ChunkSize;
    } else if (otherCoding || !length) {
        m_phase = Phase::BodyToEnd;   // only the end of the connection ends it
        m_keepAlive = false;
    } else {
        m_remaining = *length;
        m_phase = m_remaining > 0 ? Phase::FixedBody : Phase::Complete;
    }
    return true;
}

// A chunk's size line, or one line of the trailers after the last chunk.
bool HttpAnswerReader::readChunkLine()
{
    const qsizetype newline = m_pending.indexOf('\n');
    if (newline < 0) {
        // The limit holds for one unfinished line, not for the trailers together.
        if (m_pending.size() > kMaxHeaderBytes)
            fail();
        return false;
    }
    const QByteArray line = lineOf(QByteArrayView(m_pending).first(newline)).toByteArray();
    m_pending.remove(0, newline + 1);
    if (m_phase == Phase::Trailers) {
        // Trailer lines are dropped; the empty one ends the answer.
        if (line.isEmpty())
            m_phase = Phase::Complete;
        return true;
    }
    const qsizetype extension = line.indexOf(';');   // extensions are ignored
    const QByteArray digits = (extension < 0 ? line : line.first(extension)).trimmed();
    bool ok = false;
    const qint64 size = digits.toLongLong(&ok, 16);
    // "1A;name=x" gives 26. Fifteen hexadecimal digits are 60 bits, which fit a qint64. An empty
    // size line fails the conversion.
    if (!ok || size < 0 || digits.size() > 15) {
        fail();
        return false;
    }
    m_remaining = size;
    // The last chunk has no data and so no ChunkEnd: in "0\r\n\r\n" the second line end is read as
    // the empty line that closes the trailers.
    m_phase = size == 0 ? Phase::Trailers : Phase::ChunkData;
    return true;
}

} // namespace brevadine::protocol
