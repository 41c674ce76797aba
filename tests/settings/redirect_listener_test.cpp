// tests/settings/redirect_listener_test.cpp: the loopback listener of the cloud-storage sign-in fed
// raw requests, as a browser, a probe or an attacker on the same machine might send them: it
// never ends the wait for anything but the provider's answer, tells the browser what happened,
// drops slow senders on the clock it is given and frees its port however it ends. Also the PKCE
// values and the texts of the backup card.
#include "app/settings/backup_texts.h"
#include "app/settings/cloud_backup_oauth.h"
#include "app/settings/redirect_listener.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/qt_printers.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace std::chrono_literals;
using protocol::testing::spinUntil;

// The state each listener in these tests is made with; an answer must carry the same one to
// deliver its code.
const QString kState = QStringLiteral("state-0123456789abcdef");

// What the listener answered one connection: the status line's code, or 0 when it dropped it.
struct Exchange
{
    // Stays 0 when the connection closed without a reply.
    int status = 0;
    QByteArray body;
};

// Sends the bytes on a connection of its own and spins the event loop until the other side closes
// it. The listener runs on this same thread, so a blocking read here would keep it from ever
// answering.
Exchange send(quint16 port, const QByteArray &bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(10'000));
    socket.write(bytes);
    socket.flush();
    QByteArray reply;
    // The end of the reply is the closing of the connection; no Content-Length is looked at. A
    // listener that answered but kept the connection open would fail here.
    EXPECT_TRUE(spinUntil([&] {
        reply += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    // Takes up bytes that came in together with the closing.
    reply += socket.readAll();
    const qsizetype space = reply.indexOf(' ');
    // In "HTTP/1.1 200 OK" the first space is at index 8, so the three characters from 9 give 200.
    // With an empty reply there is no space and the status is 0; the body is then empty too.
    return Exchange{space > 0 ? reply.mid(space + 1, 3).toInt() : 0, reply.mid(reply.indexOf("\r\n\r\n") + 4)};
}

// Tries to listen on the port itself; the probe lets go of it again on return, so asking does not
// occupy it.
bool portIsFree(quint16 port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

// One raw request and its outcome. code and failure are compared only where ends is true; the
// other cases finish with the real answer the test sends afterwards.
struct RawCase
{
    const char *name;
    QByteArray request;
    int status;                    // what the sender is answered
    bool ends;                     // whether the sign-in stops waiting
    std::optional<QString> code;   // the code it ends with
    QString failure;               // or the failure
};

class RedirectListenerFuzz : public ::testing::TestWithParam<RawCase> {};

// A request that does not end the wait is followed by a proper redirect on the same listener, so
// every case ends as Redirected, and the verdict tells whose answer was taken.
TEST_P(RedirectListenerFuzz, AnswersAndEndsOnlyForTheProvidersRedirect)
{
    const RawCase &row = GetParam();
    protocol::testing::ManualClock clock;
    // Port 0 lets the system pick a free one, so the tests do not depend on a fixed port; port()
    // gives the number chosen.
    RedirectListener listener(0, kState, clock);
    const quint16 port = listener.port();
    const Exchange exchange = send(port, row.request);
    EXPECT_EQ(exchange.status, row.status);
    if (!row.ends) {
        EXPECT_EQ(listener.ending(), RedirectListener::Ending::Waiting);
        // Still there for the real answer.
        const Exchange real = send(port, "GET /?code=c0de&state=" + kState.toLatin1() + " HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(real.status, 200);
        EXPECT_TRUE(real.body.contains("You're connected"));
    }
    EXPECT_EQ(listener.ending(), RedirectListener::Ending::Redirected);
    const RedirectVerdict verdict = listener.verdict();
    // For a case that does not end the wait, the code must be that of the second request and
    // nothing from the first.
    EXPECT_EQ(verdict.code, row.ends ? row.code : std::optional(QStringLiteral("c0de")));
    EXPECT_EQ(verdict.failure, row.ends ? row.failure : QString());
    // A refused sign-in is also answered with 200, so only the text of the page shows that the
    // browser was not told of a success.
    if (row.ends && !row.code)
        EXPECT_FALSE(exchange.body.contains("connected")) << exchange.body.toStdString();
    // The listener object still exists at this point: the port is released by the ending, not by
    // the destructor.
    EXPECT_TRUE(portIsFree(port));
}

// The rest of a request after its target. The Host line names a fixed port, although the listener
// sits on whichever port it was given.
const QByteArray kHead = " HTTP/1.1\r\nHost: 127.0.0.1:53682\r\n\r\n";

// 400 and 404 leave the listener waiting, 200 ends the wait. A parameter repeated with the same
// value is accepted, with different values it is a 400. In a%2Fb%2Bc+d the bare plus is a space
// and %2B a plus, giving "a/b+c d". An empty code counts as none. The garbage case passes its
// length because its first byte is zero, where a plain C string would end.
INSTANTIATE_TEST_SUITE_P(Requests, RedirectListenerFuzz, ::testing::Values(
    RawCase{"garbage", QByteArray("\x00\x01\xff garbage\r\n\r\n", 16), 400, false, {}, {}},
    RawCase{"no_request_line", "\r\n\r\n", 400, false, {}, {}},
    RawCase{"no_query", "GET /" + kHead, 404, false, {}, {}},
    RawCase{"favicon", "GET /favicon.ico" + kHead, 404, false, {}, {}},
    RawCase{"other_parameters", "GET /?utm=1&x" + kHead, 404, false, {}, {}},
    RawCase{"huge_line", "GET /?" + QByteArray(20'000, 'x') + kHead, 400, false, {}, {}},
    RawCase{"two_different_codes", "GET /?code=a&code=b&state=" + kState.toLatin1() + kHead, 400, false, {}, {}},
    RawCase{"two_different_states", "GET /?code=a&state=x&state=" + kState.toLatin1() + kHead, 400, false, {}, {}},
    RawCase{"repeated_alike", "GET /?code=a&code=a&state=" + kState.toLatin1() + "&state=" + kState.toLatin1() + kHead, 200, true,
            QStringLiteral("a"), {}},
    RawCase{"percent_encoded", "GET /?code=a%2Fb%2Bc+d&state=" + QUrl::toPercentEncoding(kState) + kHead, 200, true,
            QStringLiteral("a/b+c d"), {}},
    RawCase{"post_with_a_body", "POST /?code=p&state=" + kState.toLatin1() + " HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 200, true,
            QStringLiteral("p"), {}},
    RawCase{"bare_newlines", "GET /?code=n&state=" + kState.toLatin1() + " HTTP/1.0\n\n", 200, true, QStringLiteral("n"), {}},
    RawCase{"denied", "GET /?error=access_denied&state=" + kState.toLatin1() + kHead, 200, true, std::nullopt,
            QStringLiteral("Authorization was denied (access_denied).")},
    RawCase{"forged_state", "GET /?code=a&state=forged" + kHead, 200, true, std::nullopt,
            QStringLiteral("Security check failed (state mismatch).")},
    RawCase{"state_without_code", "GET /?state=" + kState.toLatin1() + kHead, 200, true, std::nullopt,
            QStringLiteral("No authorization code was returned.")},
    RawCase{"empty_code", "GET /?code=&state=" + kState.toLatin1() + kHead, 200, true, std::nullopt,
            QStringLiteral("No authorization code was returned.")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RedirectListener, DropsASlowSenderOnItsClockAndKeepsWaiting)
{
    protocol::testing::ManualClock clock;
    RedirectListener listener(0, kState, clock);
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, listener.port());
    ASSERT_TRUE(slow.waitForConnected(10'000));
    // Stops in the middle of the query, so the request head is never finished.
    slow.write("GET /?code=abc&sta");
    slow.flush();
    // Lets the listener accept the connection and take in the bytes first; otherwise the clock
    // would move on before there was a sender to time.
    protocol::testing::settle();
    clock.advance(RedirectListener::kSlowSenderLimit + 1s);
    ASSERT_TRUE(spinUntil([&] { return slow.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(listener.ending(), RedirectListener::Ending::Waiting);
    // A new connection to the same port is served as usual: dropping the slow sender cost only
    // that one connection.
    EXPECT_EQ(send(listener.port(), "GET /?code=late&state=" + kState.toLatin1() + kHead).status, 200);
    EXPECT_EQ(listener.verdict().code, QStringLiteral("late"));
}

TEST(RedirectListener, ATimeOutOrAClosingEndsTheWaitAndFreesThePortAtOnce)
{
    protocol::testing::ManualClock clock;
    // Both ways to end without an answer must behave alike except for the ending they report.
    for (const bool timesOut : {true, false}) {
        RedirectListener listener(0, kState, clock);
        const quint16 port = listener.port();
        QTcpSocket idle;   // a connection open meanwhile is dropped with it
        idle.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(idle.waitForConnected(10'000));
        protocol::testing::settle();
        bool ended = false;
        // Connected before the time-out starts, so that the signal cannot be missed.
        QObject::connect(&listener, &RedirectListener::ended, [&] { ended = true; });
        listener.startTimeout(CloudBackupOAuth::kWait);
        if (timesOut) {
            // One second short of the limit nothing may have ended; the further second reaches it
            // exactly, which is enough.
            clock.advance(CloudBackupOAuth::kWait - 1s);
            EXPECT_FALSE(ended);
            clock.advance(1s);
        } else {
            listener.close();
        }
        // Checked without spinning the event loop in between: the signal has to come during
        // advance() or close().
        EXPECT_TRUE(ended);
        EXPECT_EQ(listener.ending(), timesOut ? RedirectListener::Ending::TimedOut : RedirectListener::Ending::Closed);
        // Asked before the idle connection is seen to close, so an open connection must not hold
        // the port back.
        EXPECT_TRUE(portIsFree(port));
        EXPECT_TRUE(spinUntil([&] { return idle.state() == QAbstractSocket::UnconnectedState; }));
    }
}

TEST(RedirectListener, APortInUseFailsAtOnceSayingSo)
{
    QTcpServer taken;
    // Takes a port the system chose and keeps it for the whole test, on the same address the
    // listener uses.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    protocol::testing::ManualClock clock;
    try {
        // The constructor itself must throw; reaching the next line is the failure.
        RedirectListener listener(taken.serverPort(), kState, clock);
        ADD_FAILURE() << "listened on a port in use";
    } catch (const SignInError &error) {
        // The message has to name the port, so that the user can tell which one is taken.
        EXPECT_TRUE(error.message().contains(QStringLiteral("Port %1").arg(taken.serverPort()))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("in use")));
    }
}

TEST(RedirectRequestReader, ReadsARequestFedAByteAtATimeAndRefusesAHeadBeyondItsLimit)
{
    RedirectRequestReader reader;
    const QByteArray request = "GET /?code=x%41&state=s HTTP/1.1\r\nHost: h\r\n\r\n";
    // Feeds everything but the last byte. Each step must ask for more, including those within the
    // blank line that ends the head.
    for (qsizetype i = 0; i + 1 < request.size(); ++i)
        EXPECT_EQ(reader.feed(request.mid(i, 1)), RedirectRequestReader::Reading::Incomplete);
    // The final newline completes the head. Escapes are decoded only as a whole by then: %41 came
    // in as three separate bytes and still gives "xA".
    EXPECT_EQ(reader.feed(request.right(1)), RedirectRequestReader::Reading::Complete);
    EXPECT_EQ(reader.parameters().value(QStringLiteral("code")), QStringLiteral("xA"));
    EXPECT_TRUE(reader.isAnswer());

    RedirectRequestReader flooded;
    RedirectRequestReader::Reading reading = RedirectRequestReader::Reading::Incomplete;
    // Feeds at most 100 times 1024 bytes, 102400 in all, with no line end among them. The loop
    // stops at the first result other than Incomplete, so the limit must lie below that amount.
    for (int i = 0; i < 100 && reading == RedirectRequestReader::Reading::Incomplete; ++i)
        reading = flooded.feed(QByteArray(1024, 'h'));
    EXPECT_EQ(reading, RedirectRequestReader::Reading::Malformed);
}

TEST(CloudBackupOAuth, MakesUrlSafeTokensOfTheLengthsPkceNeedsAndTheS256Challenge)
{
    // The argument counts random bytes, not characters. Unpadded base64 needs 4 characters for 3
    // bytes: 64 bytes give 86 and 24 give 32, while the 32 bytes of a SHA-256 digest give 43.
    const QString verifier = CloudBackupOAuth::randomUrlToken(64);
    const QString state = CloudBackupOAuth::randomUrlToken(24);
    EXPECT_EQ(verifier.size(), 86);
    EXPECT_EQ(state.size(), 32);
    EXPECT_EQ(CloudBackupOAuth::codeChallenge(verifier).size(), 43);
    // The URL-safe alphabet without "=", so the tokens can go into a query without escaping.
    const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]+$"));
    EXPECT_TRUE(alphabet.match(verifier).hasMatch());
    EXPECT_TRUE(alphabet.match(state).hasMatch());
    EXPECT_NE(verifier, CloudBackupOAuth::randomUrlToken(64));
    // The example of RFC 7636, appendix B.
    EXPECT_EQ(CloudBackupOAuth::codeChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    EXPECT_EQ(CloudBackupOAuth::redirectUri(CloudBackupOAuth::kPort), QStringLiteral("http://127.0.0.1:53682"));
}

struct SummaryCase
{
    const char *name;
    protocol::BackupSchedule schedule;
    QString expected;
};

class ScheduleSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(ScheduleSummary, ReadsTheCadenceInUtcTheFormatsAndTheKeepCount)
{
    EXPECT_EQ(scheduleSummary(GetParam().schedule), GetParam().expected);
}

using protocol::BackupFrequency;
using protocol::BackupSchedule;

// The daily case sets nothing but the frequency and so shows the defaults: 02:00, ZIP only, keep
// 10. Day 7 is Sunday, a monthly schedule without a day reads as day 1, and hour and minute are
// padded to two digits, as in 23:05.
INSTANTIATE_TEST_SUITE_P(Schedules, ScheduleSummary, ::testing::Values(
    SummaryCase{"daily", BackupSchedule{.frequency = BackupFrequency::daily}, QStringLiteral("Daily at 02:00 UTC  ·  ZIP  ·  keep 10")},
    SummaryCase{"weekly_sunday", BackupSchedule{.frequency = BackupFrequency::weekly, .hourUtc = 2, .dayOfWeek = 7, .includeZip = false,
                                                .includePdf = true, .retentionCount = 3},
                QStringLiteral("Weekly on Sunday at 02:00 UTC  ·  PDF  ·  keep 3")},
    SummaryCase{"monthly_without_day", BackupSchedule{.frequency = BackupFrequency::monthly, .hourUtc = 23, .minuteUtc = 5,
                                                      .includePdf = true},
                QStringLiteral("Monthly on day 1 at 23:05 UTC  ·  ZIP · PDF  ·  keep 10")},
    SummaryCase{"no_formats", BackupSchedule{.frequency = BackupFrequency::daily, .includeZip = false},
                QStringLiteral("Daily at 02:00 UTC  ·  No formats selected  ·  keep 10")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BackupTexts, WeekdaysClampAndTheMinuteChoicesHoldAStoredOddValueInItsPlace)
{
    // Days run from 1 for Monday to 7 for Sunday; 0 is raised to 1 and 9 lowered to 7.
    EXPECT_EQ(weekdayName(0), QStringLiteral("Monday"));
    EXPECT_EQ(weekdayName(3), QStringLiteral("Wednesday"));
    EXPECT_EQ(weekdayName(9), QStringLiteral("Sunday"));
    QStringList minutes;
    // Steps of 5 from 0 to 55 make 12 choices. The stored 17 is not among them and is put in
    // between 15 and 20, so an odd value can still be shown as selected.
    for (const auto &[value, text] : numberChoices(55, 5, QStringLiteral("m"), 17))
        minutes << text;
    EXPECT_EQ(minutes.join(u','), QStringLiteral("00m,05m,10m,15m,17m,20m,25m,30m,35m,40m,45m,50m,55m"));
    // 0 to 23 in steps of 1 already contains 4, so nothing is added and there are 24.
    EXPECT_EQ(numberChoices(23, 1, QStringLiteral("h"), 4).size(), 24u);
    const protocol::CloudStorageConnectionStatus dropbox{.provider = protocol::CloudStorageProvider::dropbox,
                                                         .accountLabel = QStringLiteral("me@example.com")};
    EXPECT_EQ(connectionLabel(dropbox), QStringLiteral("Dropbox · me@example.com"));
    // The random id matches none of the connections passed in, so the general label stands in for
    // the account's name.
    EXPECT_EQ(scheduleAccountLabel(BackupSchedule{.connectionId = protocol::Uuid::random()}, {dropbox}), QStringLiteral("Storage account"));
}

} // namespace
} // namespace brevadine::app::testing
