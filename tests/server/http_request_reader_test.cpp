// tests/server/http_request_reader_test.cpp: the request reader under the limits: a declared
// length above the body limit is refused from the head alone, a chunked body as soon as it
// passes the limit, and heads that two readers could take differently are refused.
#include "server/http/http_request_reader.h"

#include <gtest/gtest.h>

namespace brevadine::server {
namespace {

// Runs each table row through a new reader twice, handed over whole and then grown byte by byte,
// and expects the same end both ways, so a verdict cannot hang on how the bytes were split. The
// caller owns the buffer and passes the same one to each feed, which takes what it has read off
// the front. A feed that answers Head has stopped before the body and needs another feed to go on.
// The last test keeps one reader across a reset to show where one request ends and the next
// begins.
constexpr qsizetype kLimit = 100;

struct ReaderCase
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    QByteArray bytes;
    HttpRequestReader::State state;
    int status;           // of a failure; 0 otherwise
    QByteArray body;      // of a complete request
};

// Feeds the bytes one at a time, as a slow client would send them.
HttpRequestReader::State readByteByByte(HttpRequestReader &reader, const QByteArray &bytes, QByteArray &rest)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        rest += bytes[i];
        HttpRequestReader::State state = reader.feed(rest);
        // Fed again without a new byte: for a request with no body the head's last byte is also
        // the last one sent, and the loop would otherwise end at Head.
        if (state == HttpRequestReader::State::Head)
            state = reader.feed(rest);
        if (state == HttpRequestReader::State::Complete || state == HttpRequestReader::State::Failed)
            return state;
    }
    // The bytes ran out with the request neither complete nor refused; the caller's comparison
    // then shows the state it stuck in.
    return reader.state();
}

class HttpRequestReaderCase : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(HttpRequestReaderCase, ReadsOrRefusesWithinTheLimit)
{
    for (const bool slowly : {false, true}) {
        HttpRequestReader reader(kLimit);
        QByteArray rest;
        HttpRequestReader::State state;
        if (slowly) {
            state = readByteByByte(reader, GetParam().bytes, rest);
        } else {
            rest = GetParam().bytes;
            state = reader.feed(rest);
            if (state == HttpRequestReader::State::Head)
                state = reader.feed(rest);
        }
        SCOPED_TRACE(slowly ? "byte by byte" : "at once");
        EXPECT_EQ(state, GetParam().state);
        if (state == HttpRequestReader::State::Failed) {
            EXPECT_EQ(reader.failure().status, GetParam().status);
        }
        if (state == HttpRequestReader::State::Complete) {
            EXPECT_EQ(reader.request().body, GetParam().body);
        }
        // Checked for refused requests too: in chunked_past_the_limit the chunks are 0x40 = 64
        // bytes each, so the first fits and the second would make 128, over the limit of 100.
        EXPECT_LE(reader.request().body.size(), kLimit);
    }
}

// Stops after a header line, without the blank line that ends a head, so that each case can add
// its own headers.
const QByteArray kHead = "POST /projects HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";

// The chunked body is 3 + 4 = 7 bytes, with a chunk extension and a trailer that must not reach
// it. Twenty hex digits need 80 bits, more than a 64-bit size holds, hence 400 and not 413. The
// NUL case gives its length, 10, since the literal would otherwise end at the NUL. The oversized
// head has no line end at all, so it must be refused while still unfinished.
INSTANTIATE_TEST_SUITE_P(Requests, HttpRequestReaderCase, ::testing::Values(
    ReaderCase{"declared_length", kHead + "Content-Length: 7\r\n\r\n{\"a\":1}", HttpRequestReader::State::Complete, 0,
               "{\"a\":1}"},
    ReaderCase{"no_body", "GET /v1/websocket HTTP/1.1\r\nHost: x\r\n\r\n", HttpRequestReader::State::Complete, 0, ""},
    ReaderCase{"chunked", kHead + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\n{\"a\r\n4\r\n\":1}\r\n0\r\nT: 1\r\n\r\n",
               HttpRequestReader::State::Complete, 0, "{\"a\":1}"},
    // Refused from the head: none of the 400 MB is waited for.
    ReaderCase{"declared_length_above_the_limit", kHead + "Content-Length: 400000000\r\n\r\n",
               HttpRequestReader::State::Failed, 413, {}},
    ReaderCase{"chunked_past_the_limit", kHead + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + QByteArray(64, 'a')
                   + "\r\n40\r\n" + QByteArray(64, 'a'),
               HttpRequestReader::State::Failed, 413, {}},
    ReaderCase{"huge_chunk_size", kHead + "Transfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\n",
               HttpRequestReader::State::Failed, 400, {}},
    ReaderCase{"length_and_chunked", kHead + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
               HttpRequestReader::State::Failed, 400, {}},
    ReaderCase{"two_lengths", kHead + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n", HttpRequestReader::State::Failed,
               400, {}},
    ReaderCase{"signed_length", kHead + "Content-Length: -1\r\n\r\n", HttpRequestReader::State::Failed, 400, {}},
    ReaderCase{"folded_header", kHead + " folded\r\n\r\n", HttpRequestReader::State::Failed, 400, {}},
    ReaderCase{"nul_in_a_header", kHead + QByteArray("X: a\0b\r\n\r\n", 10), HttpRequestReader::State::Failed, 400, {}},
    ReaderCase{"not_http", "HELLO\r\n\r\n", HttpRequestReader::State::Failed, 400, {}},
    ReaderCase{"head_too_large", kHead + "X: " + QByteArray(70 * 1024, 'a'), HttpRequestReader::State::Failed, 431, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HttpRequestReader, LeavesTheNextRequestForLater)
{
    HttpRequestReader reader(kLimit);
    QByteArray bytes = kHead + "Content-Length: 2\r\nConnection: close\r\n\r\n{}" + "POST /next HTTP/1.1\r\n";
    // Head comes first even though the body is already in the buffer.
    ASSERT_EQ(reader.feed(bytes), HttpRequestReader::State::Head);
    ASSERT_EQ(reader.feed(bytes), HttpRequestReader::State::Complete);
    EXPECT_FALSE(reader.request().keepAlive);
    EXPECT_EQ(reader.request().header("content-type"), "application/json");
    EXPECT_EQ(bytes, "POST /next HTTP/1.1\r\n");
    reader.reset();
    // A request line alone is an unfinished head, so the reader waits for more.
    EXPECT_EQ(reader.feed(bytes), HttpRequestReader::State::Reading);
}

} // namespace
} // namespace brevadine::server
