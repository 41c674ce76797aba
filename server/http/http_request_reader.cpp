// server/http/http_request_reader.cpp
#include "server/http/http_request_reader.h"

#include <algorithm>
#include <limits>

namespace brevadine::server {

namespace {

constexpr qsizetype kMaxChunkLine = 1024;   // a size in hex and any extensions

// Refuses control characters, spaces, separators and non-ASCII bytes. Where char is signed, bytes
// from 0x80 up are negative and caught by the first test; where it is unsigned, the second catches
// them.
bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c <= 0x20 || c >= 0x7f || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    }
    return true;
}

// A header value may hold no control character but tab: no NUL and no bare CR or LF.
bool isFieldValue(const QByteArray &text)
{
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up out of the control range, so UTF-8 text in a value
        // passes on any platform.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
            return false;
    }
    return true;
}

// Names the limit, in MiB when it is a whole number of them, so the sender knows what passes.
QByteArray tooLargeReason(qsizetype limit)
{
    constexpr qsizetype kMebibyte = 1024 * 1024;
    QByteArray reason = QByteArray("The request body is larger than ") + QByteArray::number(limit) + " bytes";
    // 67108864 adds "(64 MiB)"; 65536 is less than one MiB and is given in bytes only.
    if (limit % kMebibyte == 0)
        reason += " (" + QByteArray::number(limit / kMebibyte) + " MiB)";
    return reason;
}

} // namespace

// Names are stored in lower case by readHead(), so the argument must be too. The first match wins.
// An absent header and an empty one both give an empty value; hasHeader() tells them apart.
QByteArray HttpRequest::header(const QByteArray &lowerCaseName) const
{
    for (const auto &[name, value] : headers) {
        if (name == lowerCaseName)
            return value;
    }
    return {};
}

bool HttpRequest::hasHeader(const QByteArray &lowerCaseName) const
{
    for (const auto &entry : headers) {
        if (entry.first == lowerCaseName)
            return true;
    }
    return false;
}

// Needed before the next request, because feed() takes nothing more once the state is Complete or
// Failed. The configured limits stay; a lowered m_limit goes back to the general one.
void HttpRequestReader::reset()
{
    m_state = State::Reading;
    m_request = HttpRequest();
    m_failure = Failure{0, {}};
    m_head.clear();
    m_body = Body::None;
    m_remaining = 0;
    m_chunk = Chunk::Size;
    m_line.clear();
    m_trailerBytes = 0;
    m_headRead = false;
    m_limit = m_maxBodyBytes;
}

// An upper bound on what the client may still send for this request. The maximum stands for
// "unknown": a chunked body, or a head that was not accepted. It still works after a 413, since
// fail() leaves m_body and m_remaining alone.
qint64 HttpRequestReader::unreadBodyBytes() const
{
    if (m_state == State::Complete)
        return 0;
    switch (m_body) {
    case Body::Length: return m_remaining;
    case Body::Chunked: return std::numeric_limits<qint64>::max();
    case Body::None: break;
    }
    return m_headRead ? 0 : std::numeric_limits<qint64>::max();
}

HttpRequestReader::State HttpRequestReader::lowerLimit(qsizetype maxBytes)
{
    // Can only lower the limit. Call it after the head is read, because readHead() sets m_limit
    // afresh.
    m_limit = std::min(m_limit, maxBytes);
    // Bytes read plus bytes remaining are the whole declared length: 70000 against a limit of
    // 65536 fails before more is read. A chunked body is measured against the new limit at its
    // next chunk.
    if (m_state == State::Head && m_request.body.size() + m_remaining > m_limit && m_body == Body::Length)
        return fail(413, tooLargeReason(m_limit));
    return m_state;
}

HttpRequestReader::State HttpRequestReader::fail(int status, QByteArray reason)
{
    m_failure = Failure{status, std::move(reason)};
    // Drops the partial body, so a refused request does not hold its memory until reset().
    m_request.body.clear();
    return m_state = State::Failed;
}

// Takes what it uses from the front of `bytes` and leaves the rest. Each call does one stage:
// after the head it returns Head even if body bytes are already there, which gives the caller its
// chance to refuse the request or lower the limit before feeding again.
HttpRequestReader::State HttpRequestReader::feed(QByteArray &bytes)
{
    switch (m_state) {
    case State::Reading:
        return readHead(bytes);
    case State::Head:
        if (m_body == Body::Length)
            return readLengthBody(bytes);
        if (m_body == Body::Chunked)
            return readChunkedBody(bytes);
        // A request without a body completes on the feed after its head, even with empty `bytes`.
        return m_state = State::Complete;
    case State::Complete:
    case State::Failed:
        break;
    }
    return m_state;
}

HttpRequestReader::State HttpRequestReader::readHead(QByteArray &bytes)
{
    // Blank lines before a request are allowed and skipped.
    if (m_head.isEmpty()) {
        qsizetype skip = 0;
        while (skip < bytes.size() && (bytes[skip] == '\r' || bytes[skip] == '\n'))
            ++skip;
        bytes.remove(0, skip);
    }
    const qsizetype before = m_head.size();
    m_head += bytes;
    // The blank line can be split between two reads, so the search goes back three bytes. With 10
    // bytes held, ending in CR LF CR, and an LF arriving, it starts at 7 and finds the end there.
    const qsizetype end = m_head.indexOf("\r\n\r\n", std::max<qsizetype>(0, before - 3));
    if (end < 0) {
        bytes.clear();
        if (m_head.size() > kMaxHeaderBytes)
            return fail(431, "The request's head is too large");
        return State::Reading;
    }
    // What follows the head is the body or the next request: give it back.
    bytes = m_head.mid(end + 4);
    m_head.truncate(end);
    // The check above sees only unfinished heads. One that is completed by this feed is measured
    // here, without the body bytes that came along.
    if (m_head.size() > kMaxHeaderBytes)
        return fail(431, "The request's head is too large");

    // The head ends before its last CR LF: every line but the last still ends with CR.
    QList<QByteArray> lines = m_head.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].endsWith('\r'))
            return fail(400, "A header line must end with CR LF");
        lines[i].chop(1);
    }
    // Splitting at each single space means a doubled space gives a fourth part and is refused.
    const QList<QByteArray> requestLine = lines.first().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[1].startsWith('/')
        || !requestLine[2].startsWith("HTTP/1."))
        return fail(400, "Not an HTTP/1.1 request");
    m_request.method = requestLine[0];
    m_request.target = requestLine[1];
    // A target's own limit replaces the general one, whether higher or lower. The whole target
    // must match, any query included.
    m_limit = m_maxBodyBytes;
    for (const auto &[target, limit] : m_targetLimits)
        if (target == m_request.target)
            m_limit = limit;
    // HTTP/1.0 closes unless asked to keep the connection; later 1.x versions keep it unless told
    // to close.
    const bool http10 = requestLine[2] == "HTTP/1.0";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        // No folded lines and no space before the colon: both let two readers disagree.
        if (colon <= 0 || !isToken(name))
            return fail(400, "A header line is malformed");
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!isFieldValue(value))
            return fail(400, "A header value holds a control character");
        m_request.headers.append({name, value});
    }

    const QByteArray connection = m_request.header("connection").toLower();
    m_request.keepAlive = http10 ? connection.contains("keep-alive") : !connection.contains("close");

    int lengths = 0;
    for (const auto &entry : m_request.headers)
        lengths += entry.first == "content-length" ? 1 : 0;
    // Tested by presence, so an empty Transfer-Encoding is refused below instead of passing for a
    // request without one.
    const bool chunked = m_request.hasHeader("transfer-encoding");
    if (chunked) {
        // Both, or a coding but chunked: the front and a proxy before it could read the body
        // differently, so neither is served.
        if (lengths > 0 || m_request.header("transfer-encoding").toLower() != "chunked")
            return fail(400, "Only a chunked transfer coding without a length is accepted");
        m_body = Body::Chunked;
    } else if (lengths > 1) {
        return fail(400, "The request declares its length twice");
    } else if (lengths == 1) {
        const QByteArray text = m_request.header("content-length");
        // Digits only, since toLongLong() alone would also take a sign such as "+5". It still
        // clears `ok` when the number does not fit.
        bool ok = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        const qint64 length = ok ? text.toLongLong(&ok) : -1;
        if (!ok)
            return fail(400, "The request's length is not a number");
        // Set before the limit is checked, so that after a 413 unreadBodyBytes() can tell how much
        // is on its way.
        m_body = length > 0 ? Body::Length : Body::None;
        m_remaining = length;   // not reserved ahead: a declared length costs nothing until it arrives
        if (length > m_limit)
            return fail(413, tooLargeReason(m_limit));
    }
    m_headRead = true;
    m_head.clear();
    return m_state = State::Head;
}

HttpRequestReader::State HttpRequestReader::readLengthBody(QByteArray &bytes)
{
    // Bytes past the declared length belong to the next request: with 10 remaining and 25 at hand,
    // 15 stay in `bytes`.
    const qsizetype take = qsizetype(std::min<qint64>(m_remaining, bytes.size()));
    m_request.body += QByteArrayView(bytes).first(take);
    bytes.remove(0, take);
    m_remaining -= take;
    return m_state = m_remaining == 0 ? State::Complete : State::Head;
}

// Walks "4 CRLF abcd CRLF 0 CRLF CRLF" as Size, Data, DataEnd, Size, Trailer, Complete. m_chunk,
// m_line and m_remaining outlive the call, so the input may break off at any byte and go on with
// the next feed.
HttpRequestReader::State HttpRequestReader::readChunkedBody(QByteArray &bytes)
{
    qsizetype at = 0;
    auto takeLine = [&](QByteArray &line) {   // true once a whole line is in `line`
        while (at < bytes.size()) {
            const char c = bytes[at++];
            if (c == '\n') {
                if (line.endsWith('\r'))
                    line.chop(1);
                return true;
            }
            line += c;
            // Also true for an overlong line, so that m_line cannot grow without bound; the caller
            // has to tell the two cases apart.
            if (line.size() > kMaxChunkLine)
                return true;
        }
        return false;
    };
    while (at < bytes.size() && m_state == State::Head) {
        switch (m_chunk) {
        case Chunk::Size: {
            if (!takeLine(m_line))
                break;
            if (m_line.size() > kMaxChunkLine)
                return fail(400, "A chunk's size line is too long");
            const qsizetype extensions = m_line.indexOf(';');
            const QByteArray size = (extensions < 0 ? m_line : m_line.left(extensions)).trimmed();
            m_line.clear();
            // Fifteen hex digits stay below 2^60, so adding the body's size below cannot overflow.
            bool ok = !size.isEmpty() && size.size() <= 15;
            const qint64 length = ok ? size.toLongLong(&ok, 16) : -1;
            if (!ok || length < 0)
                return fail(400, "A chunk's size is not a number");
            // Checked before any of the chunk is stored: with 65000 bytes held and a limit of
            // 65536, a chunk of 400 hex (1024 bytes) is refused.
            if (m_request.body.size() + length > m_limit)
                return fail(413, tooLargeReason(m_limit));
            m_remaining = length;
            m_chunk = length == 0 ? Chunk::Trailer : Chunk::Data;
            break;
        }
        case Chunk::Data: {
            const qsizetype take = qsizetype(std::min<qint64>(m_remaining, bytes.size() - at));
            m_request.body += QByteArrayView(bytes).sliced(at, take);
            at += take;
            m_remaining -= take;
            if (m_remaining == 0)
                m_chunk = Chunk::DataEnd;
            break;
        }
        case Chunk::DataEnd:
            if (!takeLine(m_line))
                break;
            // Only the line end may follow the data. m_line is empty again here, ready for the
            // next size.
            if (!m_line.isEmpty())
                return fail(400, "A chunk does not end where its size says");
            m_chunk = Chunk::Size;
            break;
        case Chunk::Trailer:
            // Trailer fields are read and dropped; an empty line ends the body.
            if (!takeLine(m_line))
                break;
            // An overlong trailer line comes in pieces, and each piece counts towards the limit.
            m_trailerBytes += m_line.size();
            if (m_trailerBytes > kMaxHeaderBytes)
                return fail(431, "The request's trailer is too large");
            // Complete ends the loop, so the bytes of a following request are not touched.
            if (m_line.isEmpty())
                m_state = State::Complete;
            m_line.clear();
            break;
        }
    }
    // Removes only what was walked over; the rest stays with the caller for the next request.
    bytes.remove(0, at);
    return m_state;
}

} // namespace brevadine::server
