// tests/protocol/client/http_answer_reader_test.cpp: HTTP answers read whole and one byte at a
// time (as a slow socket hands them over): status, body, whether the connection can carry the
// next call, and what is no HTTP answer.
#include "protocol/client/http_answer_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brevadine::protocol::testing {
namespace {

// Feeds raw HTTP bytes to HttpAnswerReader and checks what it makes of them. Each AnswerCase row
// is read by two fresh readers, one given all bytes at once and one a byte at a time, and
// expectRead applies the same checks to both, so the outcome must not depend on how the input is
// split. Input comes first, then endOfInput if the connection closes, then the questions about the
// result. Separate tests cover answers cut short, the header limit and reuse after reset.
struct AnswerCase
{
    const char *name;
    QByteArray bytes;
    // Matters most for a body with no length: body_to_the_end is complete only once the reader is
    // told that the input has ended.
    bool closeAfter;            // the server closes the connection after the bytes
    // When this is empty, body and keepsConnection are not compared, so their values in such a row
    // have no effect.
    std::optional<int> status;  // none: malformed
    QByteArray body;
    bool keepsConnection;
};

void PrintTo(const AnswerCase &row, std::ostream *out)
{
    *out << row.name;
}

class HttpAnswers : public ::testing::TestWithParam<AnswerCase> {};

// A failed ASSERT leaves only this function, not the calling test, so the byte-by-byte reading is
// still checked after the whole one fails.
void expectRead(const HttpAnswerReader &reader, const AnswerCase &row)
{
    if (!row.status) {
        EXPECT_TRUE(reader.isMalformed());
        EXPECT_FALSE(reader.isComplete());
        return;
    }
    ASSERT_TRUE(reader.isComplete());
    EXPECT_TRUE(reader.hasHeaders());
    EXPECT_EQ(reader.status(), *row.status);
    EXPECT_EQ(reader.body().toStdString(), row.body.toStdString());
    EXPECT_EQ(reader.keepsConnection(), row.keepsConnection);
}

TEST_P(HttpAnswers, ReadsTheSameWholeOrByteByByte)
{
    const AnswerCase &row = GetParam();
    HttpAnswerReader whole;
    whole.feed(row.bytes);
    if (row.closeAfter)
        whole.endOfInput();
    expectRead(whole, row);

    HttpAnswerReader pieces;
    // The view points at the loop variable and is good only during the call, so the reader has to
    // copy what it wants to keep.
    for (const char byte : row.bytes)
        pieces.feed(QByteArrayView(&byte, 1));
    if (row.closeAfter)
        pieces.endOfInput();
    expectRead(pieces, row);
}

// In the chunked row, "4;ext=1" announces four bytes, the opening quote and abc, with the
// extension ignored; three more, de and the closing quote, complete the body, and the trailer adds
// nothing. In chunk_without_its_line_end, size 2 takes "ok" and then meets "XY" where the line end
// must be. Surplus bytes, as in "{}extra", leave the answer valid but rule out another call on
// that connection.
INSTANTIATE_TEST_SUITE_P(Answers, HttpAnswers, ::testing::Values(
    AnswerCase{"content_length", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 7\r\n\r\n\"hello\"",
               false, 200, "\"hello\"", true},
    AnswerCase{"header_names_any_case", "HTTP/1.1 404 Not Found\r\ncontent-LENGTH:2\r\n\r\nno", false, 404, "no", true},
    AnswerCase{"empty_body", "HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\n\r\n", false, 401, "", true},
    AnswerCase{"reason_left_out", "HTTP/1.1 500\r\nContent-Length: 1\r\n\r\nx", false, 500, "x", true},
    AnswerCase{"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;ext=1\r\n\"abc\r\n3\r\nde\"\r\n0\r\nTrailer: t\r\n\r\n",
               false, 200, "\"abcde\"", true},
    AnswerCase{"chunked_wins_over_length", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
               false, 200, "ok", true},
    AnswerCase{"interim_answer_skipped", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}",
               false, 200, "{}", true},
    AnswerCase{"no_content", "HTTP/1.1 204 No Content\r\n\r\n", false, 204, "", true},
    AnswerCase{"redirect_is_an_answer", "HTTP/1.1 302 Found\r\nLocation: https://elsewhere.example/\r\nContent-Length: 0\r\n\r\n",
               false, 302, "", true},
    AnswerCase{"connection_close", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\n{}", false, 200, "{}", false},
    AnswerCase{"http_1_0", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n{}", false, 200, "{}", false},
    AnswerCase{"http_1_0_keep_alive", "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\n{}", false, 200, "{}", true},
    AnswerCase{"body_to_the_end", "HTTP/1.1 200 OK\r\n\r\n\"until close\"", true, 200, "\"until close\"", false},
    AnswerCase{"bare_line_feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\n{}", false, 200, "{}", true},
    AnswerCase{"bytes_beyond_the_answer", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}extra", false, 200, "{}", false},
    AnswerCase{"not_http", "<html>maintenance</html>\r\n\r\n", false, std::nullopt, "", false},
    AnswerCase{"not_http_without_line_ends", "<html>maintenance", true, std::nullopt, "", false},
    AnswerCase{"status_not_numeric", "HTTP/1.1 2x0 OK\r\n\r\n", false, std::nullopt, "", false},
    AnswerCase{"lengths_disagree", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}", false, std::nullopt, "", false},
    AnswerCase{"negative_length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, std::nullopt, "", false},
    AnswerCase{"bad_chunk_size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, std::nullopt, "", false},
    AnswerCase{"chunk_without_its_line_end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokXY0\r\n\r\n", false,
               std::nullopt, "", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HttpAnswerReader, AnAnswerCutShortIsNeitherCompleteNorMalformed)
{
    // The cuts fall inside a header name, after two of five body bytes, and after two of five
    // chunk bytes.
    for (const QByteArray &cut : {QByteArray("HTTP/1.1 200 OK\r\nContent-Len"), QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab"),
                                 QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab")}) {
        HttpAnswerReader reader;
        reader.feed(cut);
        reader.endOfInput();   // only a body without a length ends with the connection
        EXPECT_FALSE(reader.isComplete()) << cut.toStdString();
        EXPECT_FALSE(reader.isMalformed()) << cut.toStdString();
        // Together with the two checks above this marks a third state, an answer begun but never
        // finished, distinct from a connection that delivered nothing.
        EXPECT_TRUE(reader.hasStarted());
    }
}

TEST(HttpAnswerReader, AHeaderBlockWithoutEndIsRefusedPastItsLimit)
{
    HttpAnswerReader reader;
    reader.feed("HTTP/1.1 200 OK\r\n");
    // Each line is 1012 bytes: ten for the name, colon and blank, 1000 of filler and two for the
    // line end.
    const QByteArray header = "X-Filler: " + QByteArray(1000, 'a') + "\r\n";
    // The bound ends the loop even if the reader never objects. By then the filler alone has
    // passed kMaxHeaderBytes, so the check below holds whatever the status line counts for.
    for (qsizetype sent = 0; sent <= HttpAnswerReader::kMaxHeaderBytes && !reader.isMalformed(); sent += header.size())
        reader.feed(header);
    EXPECT_TRUE(reader.isMalformed());
}

TEST(HttpAnswerReader, ResetReadsTheNextAnswerOfTheConnection)
{
    HttpAnswerReader reader;
    // Status, length and body all differ from the second answer's, so anything left over after the
    // reset would show in the checks below.
    reader.feed("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 3\r\n\r\nbad");
    ASSERT_TRUE(reader.isComplete());
    reader.reset();
    EXPECT_FALSE(reader.hasStarted());
    reader.feed("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    ASSERT_TRUE(reader.isComplete());
    EXPECT_EQ(reader.status(), 200);
    EXPECT_EQ(reader.body(), QByteArray("{}"));
}

} // namespace
} // namespace brevadine::protocol::testing
