// tests/protocol/client/stream_test.cpp: the stream handle: kept events, one error, the end,
// cancelling, the mark that the far end has taken it.
#include "protocol/client/call_errors.h"
#include "protocol/client/keep_alive.h"
#include "protocol/client/stream.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::protocol::testing {
namespace {

// Writes items, errors, marks and ends through a StreamController and reads them back through the
// Stream it hands out, collecting what arrives in Seen. Some tests write before listening, to
// check what is kept; others listen first, to check live delivery. Delivery needs no event loop
// here, so expectations directly follow the calls. The keep-alive test runs on a manual clock, so
// its thirty-second periods take no real time.
struct Seen
{
    std::vector<QString> items;
    std::vector<QString> errors;
    int ends = 0;
};

// The callbacks hold seen by reference, so it must still exist whenever an event is delivered.
// Errors are stored as text because two exception_ptr compare equal only when they point to the
// same exception object. A null context ties the listener to no object's lifetime.
void listen(const Stream<QString> &stream, QObject *context, Seen &seen)
{
    stream.listen(
        context, [&seen](const QString &item) { seen.items.push_back(item); },
        [&seen](const std::exception_ptr &error) { seen.errors.push_back(errorText(error)); }, [&seen] { ++seen.ends; });
}

TEST(StreamHandle, KeepsWhatIsWrittenBeforeTheListenerAndEndsAfterTheOneError)
{
    StreamController<QString> controller;
    controller.add(QStringLiteral("a"));
    controller.add(QStringLiteral("b"));
    // The first error closes the stream, so the item and the second error written after it are
    // dropped.
    controller.fail(std::make_exception_ptr(StreamError(StreamError::Kind::SocketClosed)));
    controller.add(QStringLiteral("after the error"));
    controller.fail(std::make_exception_ptr(StreamError(StreamError::Kind::IdleTimeout)));
    // Closed already, although nobody has listened yet: the two items and the error are still
    // waiting to be read.
    EXPECT_TRUE(controller.isClosed());

    QObject context;
    Seen seen;
    listen(controller.stream(), &context, seen);
    EXPECT_EQ(seen.items, (std::vector<QString>{"a", "b"}));
    // This is the text for SocketClosed, so it also shows that the later IdleTimeout did not
    // replace the first error.
    EXPECT_EQ(seen.errors, std::vector<QString>{"Method stream WebSocket connection closed"});
    EXPECT_EQ(seen.ends, 1);
}

TEST(StreamHandle, CancelRunsTheActionOnceAndStopsDelivery)
{
    StreamController<QString> controller;
    const Stream<QString> stream = controller.stream();
    int actions = 0;
    stream.core()->setCancelAction([&actions] { ++actions; });
    QObject context;
    Seen seen;
    stream.listen(&context, [&](const QString &item) {
        seen.items.push_back(item);
        stream.cancel();   // from inside its own handler
    }, {}, [&seen] { ++seen.ends; });

    // The handler cancels during this delivery, so "second" finds the stream closed. The cancel
    // from outside is then a repeat and must not run the action again.
    controller.add(QStringLiteral("first"));
    controller.add(QStringLiteral("second"));
    stream.cancel();
    EXPECT_EQ(seen.items, std::vector<QString>{"first"});
    EXPECT_EQ(seen.ends, 0);   // a cancelled stream does not report an end to the one who cancelled
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(controller.isClosed());
}

TEST(StreamHandle, AListenerWhoseContextIsGoneCancelsTheStream)
{
    StreamController<QString> controller;
    int actions = 0;
    // Each call to stream() gives a handle on the same stream: the action set through this one
    // runs for the listener added through another.
    controller.stream().core()->setCancelAction([&actions] { ++actions; });
    Seen seen;
    {
        QObject context;
        listen(controller.stream(), &context, seen);
        controller.add(QStringLiteral("seen"));
    }
    // Expectations come only after this write, so the test holds whether the cancel happens when
    // the context dies or at the next item.
    controller.add(QStringLiteral("nobody reads this"));
    EXPECT_EQ(seen.items, std::vector<QString>{"seen"});
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(controller.isClosed());
}

TEST(StreamHandle, TellsOnceInOrderWithTheItemsThatTheFarEndTookIt)
{
    StreamController<QString> controller;
    std::vector<QString> seen;
    controller.add(QStringLiteral("before"));
    controller.markLive();
    controller.markLive();
    controller.add(QStringLiteral("after"));
    // Registered before listen(), which hands over the kept events at once. The mark keeps its
    // place among the items, and the second markLive() adds nothing.
    controller.stream().whenLive([&seen] { seen.push_back(QStringLiteral("live")); });
    controller.stream().listen(nullptr, [&seen](const QString &item) { seen.push_back(item); });
    EXPECT_EQ(seen, (std::vector<QString>{"before", "live", "after"}));

    // Marked only after its end, or cancelled before the mark is read: never told.
    for (const bool cancelled : {false, true}) {
        StreamController<QString> other;
        bool live = false;
        other.stream().whenLive([&live] { live = true; });
        if (cancelled) {
            other.markLive();
            other.stream().cancel();
        } else {
            other.close();
            other.markLive();
        }
        // Listening gives a kept mark its chance to be told; without this call the flag could stay
        // false merely because nothing was read.
        other.stream().listen(nullptr, [](const QString &) {});
        EXPECT_FALSE(live) << (cancelled ? "cancelled" : "closed");
    }
}

TEST(StreamHandle, HasOneListener)
{
    StreamController<QString> controller;
    Seen seen;
    listen(controller.stream(), nullptr, seen);
    EXPECT_THROW(listen(controller.stream(), nullptr, seen), std::logic_error);
}

TEST(StreamKeepAliveTest, WritesItsItemEveryThirtySecondsUntilTheStreamCloses)
{
    ManualClock clock;
    StreamController<QString> out;
    Seen seen;
    listen(out.stream(), nullptr, seen);
    {
        StreamKeepAlive keepAlive(out, QStringLiteral("ping"), clock);
        // One millisecond short of the period gives nothing; the next one reaches 30,000 ms and
        // writes the first ping, and a further 30,000 ms the second.
        clock.advance(std::chrono::milliseconds(29'999));
        EXPECT_TRUE(seen.items.empty());
        clock.advance(std::chrono::milliseconds(1));
        clock.advance(std::chrono::milliseconds(30'000));
        EXPECT_EQ(seen.items, (std::vector<QString>{"ping", "ping"}));
        out.close();
        // Two more periods pass, which would bring the count to four if the timer still ran.
        clock.advance(std::chrono::milliseconds(60'000));
        EXPECT_EQ(seen.items.size(), 2u);
        // Checked while keepAlive still exists, so the zero is due to the close and not to its
        // destructor.
        EXPECT_EQ(clock.pendingTimers(), 0u);   // a closed stream stops the keep-alive
    }
}

} // namespace
} // namespace brevadine::protocol::testing
