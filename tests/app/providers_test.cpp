// tests/app/providers_test.cpp: the state container: building once, watching, invalidation,
// listening with the previous value, futures, streams, notifiers, families and disposal.
#include "app/providers/providers.h"
#include "tests/protocol/client/async_support.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::testing::finish;
using protocol::testing::settle;

// A future whose answer the test gives when it likes. QCoro copies what it awaits, so the
// awaiter points at the gate.
struct Gate
{
    // The awaiter the compiler drives. It holds no state beyond the pointer, so a copy of it still
    // registers with the one gate the test will release.
    struct Waiter
    {
        Gate *gate;
        // An open gate lets the coroutine run on without suspending, so a read that starts after a
        // release finishes within the call that started it.
        bool await_ready() const { return gate->open; }
        // Several reads may wait at one gate; they are resumed in the order they arrived.
        void await_suspend(std::coroutine_handle<> handle) const { gate->waiting.push_back(handle); }
        void await_resume() const {}
    };
    std::vector<std::coroutine_handle<>> waiting;
    bool open = false;
    Waiter wait() { return Waiter{this}; }
    // Resumes the waiters on the caller's own stack, so a test can check the outcome on the very
    // next line. The gate stays open afterwards; a test that wants the next read to wait must set
    // open back to false first.
    void release()
    {
        // Set before anyone is resumed, so a coroutine that comes back to the gate passes straight
        // through and does not queue again.
        open = true;
        // The list is emptied before the loop starts. A resumed coroutine may run code that adds a
        // new waiter, and growing the vector being walked would invalidate the iteration.
        for (auto handle : std::exchange(waiting, {}))
            handle.resume();
    }
};

TEST(ProviderContainer, BuildsOnceAndRebuildsWatchersOnInvalidation)
{
    int base = 1;
    int builds = 0;
    const Provider<int> source("source", [&](Ref &) { return base; });
    // Watching does two things: it returns the current value and records the dependency, so that
    // invalidating the source later reaches this provider too. The counter shows how often the
    // body really ran.
    const Provider<int> doubled("doubled", [&](Ref &ref) { ++builds; return ref.watch(source) * 2; });

    ProviderContainer container;
    EXPECT_EQ(container.read(doubled), 2);
    EXPECT_EQ(container.read(doubled), 2);
    EXPECT_EQ(builds, 1);

    std::vector<std::pair<std::optional<int>, int>> heard;
    // The previous value comes as a pointer because there may be none. It is copied into an
    // optional here, since the pointer is not known to stay valid after the callback.
    const Subscription subscription = container.listen(doubled, [&](const int *previous, const int &next) {
        heard.emplace_back(previous ? std::optional(*previous) : std::nullopt, next);
    });
    base = 5;
    container.invalidate(source);   // the watcher is listened to, so it rebuilds at once
    EXPECT_EQ(builds, 2);
    // One entry and not two: starting to listen does not report the value already there. The entry
    // holds the old value 2 and the new one, 5 times 2.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::pair(std::optional(2), 10));
}

TEST(ProviderContainer, AListenerThatFailsKeepsTheNewsFromNoOne)
{
    int base = 1;
    const Provider<int> source("source", [&](Ref &) { return base; });
    const Provider<int> doubled("doubled", [&](Ref &ref) { return ref.watch(source) * 2; });

    ProviderContainer container;
    std::vector<int> heard;
    // Registered first on purpose, so that its exception comes before the other listeners have had
    // their turn.
    const Subscription failing = container.listen(source, [](const int *, const int &) { throw std::runtime_error("stale read"); });
    const Subscription later = container.listen(source, [&](const int *, const int &next) { heard.push_back(next); });
    const Subscription watcher = container.listen(doubled, [&](const int *, const int &next) { heard.push_back(next); });

    base = 4;
    EXPECT_THROW(container.invalidate(source), std::runtime_error);   // the caller still learns of it
    // The 4 is the source's own listener and the 8 the doubled watcher, both reached despite the
    // exception. The second round adds 5 and 10, which shows that the failure left no listener
    // detached.
    EXPECT_EQ(heard, (std::vector<int>{4, 8}));
    base = 5;
    EXPECT_THROW(container.invalidate(source), std::runtime_error);   // and the element still works
    EXPECT_EQ(heard, (std::vector<int>{4, 8, 5, 10}));
}

TEST(ProviderContainer, UnwatchedValuesRebuildOnlyOnTheNextRead)
{
    int builds = 0;
    // The value is the number of the build, so a read shows directly which build it came from.
    const Provider<int> counted("counted", [&](Ref &) { return ++builds; });
    ProviderContainer container;
    EXPECT_EQ(container.read(counted), 1);
    container.invalidate(counted);
    // Two invalidations with no read between them cost a single rebuild: the count stays at 1
    // until the next read makes it 2.
    container.invalidate(counted);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(container.read(counted), 2);
}

TEST(ProviderContainer, OverridesReplaceAProviderThatMustBeGiven)
{
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // returning void.
    const Provider<QString> store("store", [](Ref &) -> QString { throw std::logic_error("store must be overridden"); });
    ProviderContainer plain;
    EXPECT_THROW(plain.read(store), std::logic_error);
    EXPECT_THROW(plain.read(store), std::logic_error);   // a failed build is tried again, not kept

    ProviderContainer started;
    started.overrideWithValue(store, QStringLiteral("opened"));
    EXPECT_EQ(started.read(store), "opened");
}

TEST(ProviderContainer, DisposersRunOnInvalidationAndWithTheContainer)
{
    int disposed = 0;
    // The disposer is registered by the build, so each build brings its own. The first runs at the
    // invalidation; the read after it builds again, and that second disposer runs when the
    // container closes, which makes two.
    const Provider<int> owned("owned", [&](Ref &ref) { ref.onDispose([&] { ++disposed; }); return 1; });
    {
        ProviderContainer container;
        (void)container.read(owned);
        container.invalidate(owned);
        EXPECT_EQ(disposed, 1);
        (void)container.read(owned);
    }
    EXPECT_EQ(disposed, 2);
}

TEST(FutureProvider, LoadsThenHoldsDataAndKeepsTheValueThroughAnError)
{
    Gate gate;
    bool fail = false;
    // The flag is looked at after the wait, so the test decides between answer and failure at any
    // time before it releases the gate.
    const FutureProvider<int> future("future", [&](Ref) -> QCoro::Task<int> {
        co_await gate.wait();
        if (fail)
            throw std::runtime_error("server down");
        co_return 7;
    });
    ProviderContainer container;
    std::vector<AsyncValue<int>> heard;
    const Subscription subscription = container.listen(future, [&](const AsyncValue<int> *, const AsyncValue<int> &next) {
        heard.push_back(next);
    });
    EXPECT_TRUE(container.read(future).isLoading());
    gate.release();
    // The loading state that was there when listening began is not reported; the only news so far
    // is the arrival of the value.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.back().value(), 7);

    // The gate has to be closed before the invalidation. The provider is listened to and rebuilds
    // at once, so an open gate would let the new read finish before the loading state could be
    // seen.
    gate.open = false;
    fail = true;
    container.invalidate(future);
    EXPECT_TRUE(container.read(future).isLoading());
    EXPECT_EQ(*container.read(future).valueOrNull(), 7);   // the last value stays while it reloads
    gate.release();
    const AsyncValue<int> failed = container.read(future);
    EXPECT_TRUE(failed.hasError());
    EXPECT_EQ(*failed.valueOrNull(), 7);
    // The two ways of asking differ after a failure: valueOrNull still hands out the last good
    // value, while value() throws the error the read ended with.
    EXPECT_THROW((void)failed.value(), std::runtime_error);
}

TEST(FutureProvider, AnAnswerFromBeforeAnInvalidationIsDropped)
{
    Gate first;
    Gate second;
    int calls = 0;
    const FutureProvider<int> future("future", [&](Ref) -> QCoro::Task<int> {
        // Each read keeps its own number in its frame. The shared counter has already moved on to
        // 2 when the first read resumes, and returning that would hide which of the two answers
        // was taken.
        const int call = ++calls;
        co_await (call == 1 ? first : second).wait();
        co_return call;
    });
    ProviderContainer container;
    const Subscription subscription = container.listen(future, [](const auto *, const auto &) {});
    container.invalidate(future);
    // The newer read is answered first. If the container took whatever arrived last, the value
    // would end as 1.
    second.release();
    first.release();   // the stale answer comes last and must not win
    EXPECT_EQ(container.read(future).value(), 2);
}

// A writer that knows the new value sets it only over settled data: a read in flight (or a failed
// one) would land over it or tell nothing, so the writer is told to invalidate instead.
TEST(FutureProvider, AKnownValueReplacesOnlySettledData)
{
    Gate gate;
    bool fail = false;
    const FutureProvider<int> future("future", [&](Ref) -> QCoro::Task<int> {
        co_await gate.wait();
        if (fail)
            throw std::runtime_error("server down");
        co_return 7;
    });
    // The callback edits the value in place and returns whether it should be published. Returning
    // false leaves the state as it is and tells no listener.
    const auto addOne = [](int &value) {
        ++value;
        return true;
    };
    ProviderContainer container;
    EXPECT_FALSE(replaceSettledData(container, future, addOne));   // never read: nothing to change
    std::vector<int> heard;
    // Only settled values are collected, so the loading and failed states on the way do not show
    // up in the list.
    const Subscription subscription = container.listen(future, [&](const AsyncValue<int> *, const AsyncValue<int> &next) {
        if (next.hasData())
            heard.push_back(next.value());
    });
    EXPECT_FALSE(replaceSettledData(container, future, addOne));   // loading
    gate.release();
    EXPECT_TRUE(replaceSettledData(container, future, addOne));
    EXPECT_FALSE(replaceSettledData(container, future, [](int &) { return false; }));
    // The 7 came from the read and the 8 from the one replacement that was accepted. The refused
    // calls before and after it left no trace.
    EXPECT_EQ(heard, (std::vector<int>{7, 8}));

    gate.open = false;
    container.invalidate(future);
    EXPECT_FALSE(replaceSettledData(container, future, addOne));   // a read in flight would win
    gate.release();
    // The reload's answer overwrites the locally raised 8, which is why a change made during the
    // reload would have been lost.
    EXPECT_EQ(container.read(future).value(), 7);
    gate.open = false;
    fail = true;
    container.invalidate(future);
    gate.release();
    EXPECT_FALSE(replaceSettledData(container, future, addOne));   // failed: the read comes again
    // The old value is still visible after the failure, so having a value is not enough for a
    // replacement: the last read must also have succeeded.
    EXPECT_EQ(*container.read(future).valueOrNull(), 7);
}

// Another author signs in: the profile is reset first, which leaves what nobody listened to
// unbuilt but holding the last author's value; resetting that too must forget it.
TEST(FutureProvider, AResetForgetsAValueAnUnheardInvalidationLeftBehind)
{
    Gate gate;
    gate.open = true;
    int owner = 1;
    // The owner is read by reference at each build, so changing the variable takes effect only
    // once the provider is rebuilt.
    const FutureProvider<int> base("base", [&](Ref) -> QCoro::Task<int> { co_return owner; });
    const FutureProvider<int> derived("derived", [&](Ref ref) -> QCoro::Task<int> {
        // The wait on the base comes before the gate, so the derived read registers its dependency
        // first and then stays loading for as long as the test keeps the gate closed.
        const int who = co_await watchFuture(ref, base);
        co_await gate.wait();
        co_return who * 10;
    });
    ProviderContainer container;
    EXPECT_EQ(finish(futureOf(container, derived)), 10);
    gate.open = false;
    owner = 2;
    // The base goes first, which already marks the derived provider as out of date. The second
    // reset therefore meets an element that is not built yet still holds 10, and it has to clear
    // that value all the same.
    container.reset(base);
    container.reset(derived);
    const AsyncValue<int> next = container.read(derived);
    EXPECT_TRUE(next.isLoading());
    EXPECT_EQ(next.valueOrNull(), nullptr);   // nothing of the last one while the next one loads
    gate.release();
    EXPECT_EQ(container.read(derived).value(), 20);
}

TEST(FutureProvider, AnotherFutureCanAwaitIt)
{
    Gate gate;
    const FutureProvider<int> base("base", [&](Ref) -> QCoro::Task<int> { co_await gate.wait(); co_return 20; });
    const FutureProvider<int> derived("derived", [&](Ref ref) -> QCoro::Task<int> {
        // The inner future is awaited through the ref, so the outer one both waits for its value
        // and depends on it.
        co_return co_await watchFuture(ref, base) + 1;
    });
    ProviderContainer container;
    const auto outcome = protocol::testing::start(futureOf(container, derived));
    EXPECT_FALSE(outcome->done);
    gate.release();
    // Releasing the base's gate carries through both coroutines before release returns: the base
    // gives 20, and the derived one adds 1 and ends.
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->get(), 21);
}

// A read still on its way when its element goes (its container closed, or nothing listens to an
// auto-disposed member) resumes later: what its body captured is still there, and its answer is
// dropped.
TEST(FutureProvider, AReadThatOutlivesItsElementKeepsWhatItsBodyCaptured)
{
    // The two rounds differ in when the element goes: an auto-disposed one at the close of its
    // subscription, the other with the container at the end of the block. In both the gate is
    // still shut at that moment.
    for (const bool autoDispose : {false, true}) {
        SCOPED_TRACE(autoDispose ? "auto-disposed" : "with its container");
        Gate gate;
        // The use count serves as the probe. One reference is the test's own and one belongs to
        // the provider's body; a count above two means the suspended read holds a further one.
        const auto captured = std::make_shared<int>(41);
        std::optional<int> seen;
        const FutureProvider<int> future("future", [&gate, &seen, captured](Ref ref) -> QCoro::Task<int> {
            // Asked for before the wait: once the coroutine resumes, the element that the ref
            // belongs to may already be gone.
            const common::LifetimeToken alive = ref.alive();
            co_await gate.wait();
            seen = *captured + 1;   // the capture, read after the element went
            if (alive.expired())
                co_return 0;
            co_return *captured;
        }, autoDispose);
        {
            ProviderContainer container;
            Subscription subscription = container.listen(future, [](const auto *, const auto &) {});
            subscription.close();
            if (autoDispose)
                EXPECT_FALSE(container.holds(future));
        }
        EXPECT_GT(captured.use_count(), 2) << "the waiting read holds the body";
        gate.release();
        EXPECT_EQ(seen, 42);
        EXPECT_EQ(captured.use_count(), 2) << "let go once the read ended";
    }
}

TEST(StreamProvider, EmitsUntilDisposedAndAFailureKeepsTheLastValue)
{
    // The body hands its emitter out to the test through this variable. It is empty until the
    // first read builds the provider, so nothing can be sent before that.
    std::optional<Emitter<int>> sink;
    bool cancelled = false;
    const StreamProvider<int> stream("stream", [&](Ref &ref, Emitter<int> out) {
        sink = out;
        ref.onDispose([&] { cancelled = true; });
    });
    ProviderContainer container;
    EXPECT_TRUE(container.read(stream).isLoading());
    sink->send(1);
    sink->send(2);
    EXPECT_EQ(container.read(stream).value(), 2);
    sink->fail(std::make_exception_ptr(std::runtime_error("lost")));
    EXPECT_TRUE(container.read(stream).hasError());
    EXPECT_EQ(*container.read(stream).valueOrNull(), 2);

    // Copied now because the next build writes its own emitter into the shared variable, and the
    // test needs the old one to show that it no longer has any effect.
    const Emitter<int> old = *sink;
    // Nobody listens, so the invalidation only runs the disposer. The new subscription starts with
    // the read that follows.
    container.invalidate(stream);
    EXPECT_TRUE(cancelled);
    (void)container.read(stream);
    old.send(99);   // the old subscription's emitter is dead
    EXPECT_FALSE(container.read(stream).hasData());
}

// A state is changed only through setState, which is what stores the new value and tells the
// listeners.
class CountingNotifier : public Notifier<int>
{
public:
    int build() override { return 0; }
    void increment() { setState(state() + 1); }
};

TEST(NotifierProvider, OperationsPublishNewStates)
{
    const NotifierProvider<CountingNotifier> counter("counter");
    ProviderContainer container;
    int heard = 0;
    const Subscription subscription = container.listen(counter, [&](const int *, const int &) { ++heard; });
    counter.notifier(container).increment();
    counter.notifier(container).increment();
    EXPECT_EQ(container.read(counter), 2);
    EXPECT_EQ(heard, 2);
}

// A notifier whose disposer closes what it owns, as the stream notifiers do.
class Holder final : public Notifier<int>
{
public:
    // The log is borrowed, and both the disposer and the destructor write to it, so it must
    // outlive the container that owns the notifier.
    explicit Holder(std::vector<QString> *log) : m_log(log) {}
    ~Holder() override { m_log->push_back(QStringLiteral("notifier gone")); }
    int build() override
    {
        m_resource = std::make_unique<QString>(QStringLiteral("stream"));
        // The disposer reads the resource through the notifier, so it has to run before the
        // notifier is destroyed. The other order would have it read a member that no longer
        // exists.
        ref().onDispose([this] { m_log->push_back(QStringLiteral("closed ") + *m_resource); });
        return 0;
    }
private:
    std::vector<QString> *m_log;
    std::unique_ptr<QString> m_resource;
};

TEST(NotifierProvider, DisposersRunWhileTheNotifierIsStillThere)
{
    std::vector<QString> log;
    // The notifier needs an argument, so a factory makes it. The last parameter turns on
    // auto-disposal, which lets the end of a subscription remove the element.
    const NotifierProvider<Holder> holder("holder", [&] { return std::make_unique<Holder>(&log); }, true);
    ProviderContainer container;
    {
        const Subscription watch = container.listen(holder, [](const int *, const int &) {});
    }   // the last listener leaves: the element goes
    EXPECT_FALSE(container.holds(holder));
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("closed stream"), QStringLiteral("notifier gone")}));
    log.clear();
    {
        const Subscription watch = container.listen(holder, [](const int *, const int &) {});
        container.invalidate(holder);   // the old notifier closes before the new one is made
    }
    // Only the first entry is compared, because by now the log also holds what the second notifier
    // wrote when the listener left the block.
    EXPECT_EQ(log.front(), QStringLiteral("closed stream"));
}

TEST(Family, MembersAreKeyedByValueAndInvalidatedTogether)
{
    int builds = 0;
    // The family makes a provider for each argument, and the container finds the element by the
    // argument's value and not by the provider object at hand.
    const auto family = valueFamily<QString, QString>("family", [&](Ref &, const QString &arg) {
        ++builds;
        return arg.toUpper();
    });
    ProviderContainer container;
    EXPECT_EQ(container.read(family(QStringLiteral("a"))), "A");
    EXPECT_EQ(container.read(family(QString::fromLatin1("a"))), "A");   // made anew, equal: the same member
    EXPECT_EQ(container.read(family(QStringLiteral("b"))), "B");
    EXPECT_EQ(builds, 2);
    container.invalidate(family);
    (void)container.read(family(QStringLiteral("a")));
    (void)container.read(family(QStringLiteral("b")));
    // Invalidating the family reaches both members. Each is rebuilt once by its next read, which
    // brings the two builds to four.
    EXPECT_EQ(builds, 4);
}

TEST(Family, AutoDisposedMembersGoWhenTheLastListenerLeaves)
{
    int disposed = 0;
    const auto chats = valueFamily<int, int>("chats", [&](Ref &ref, const int &team) {
        ref.onDispose([&] { ++disposed; });
        return team;
    }, true);
    ProviderContainer container;
    {
        // Both subscriptions share the one member for team 1. The member survives the first of
        // them to close and goes with the last, so its disposer runs once and not twice.
        const Subscription first = container.listen(chats(1), [](const int *, const int &) {});
        const Subscription second = container.listen(chats(1), [](const int *, const int &) {});
        EXPECT_TRUE(container.holds(chats(1)));
    }
    EXPECT_FALSE(container.holds(chats(1)));
    EXPECT_EQ(disposed, 1);
}

TEST(ProviderContainer, ASelfDependencyIsRefused)
{
    // The body reaches the provider through a pointer that is filled in after the provider exists.
    // It is read only when the container builds the value, by which time it is set.
    const Provider<int> *selfRef = nullptr;
    const Provider<int> loop("loop", [&](Ref &ref) { return ref.watch(*selfRef); });
    selfRef = &loop;
    ProviderContainer container;
    // The build asks for its own value before it has one. The container notices this and throws,
    // where following the request would recurse without end.
    EXPECT_THROW(container.read(loop), CircularDependencyError);
}

} // namespace
} // namespace brevadine::app
