// bench/community_bench.cpp: the searches of the Social section that run on every keystroke,
// through the real pages offscreen against the local server on loopback holding 10,000 approved
// discussion posts and 2,000 public authors. Run: build/bench/community_bench.
// FeedSearchKeystrokes and DirectorySearchKeystrokes type 20 keystrokes 50 ms apart into the
// feed's and the directory's search field and report "requests" (one a keystroke),
// "final_answer_ms" (from the last keystroke until the list shows the answer to the whole text)
// and "stale_shown" (lists shown that answered an older text while a newer one was typed; the
// goal is 0).
#include "app/platform/app_config.h"
#include "app/social/authors_tab.h"
#include "app/social/discussions_tab.h"
#include "app/state/community_state.h"
#include "app/state/discussion_state.h"
#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/account/discussion_board.h"
#include "server/local_server.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/task_runner.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using protocol::testing::finish;

// Twenty characters; the texts typed on the way match more posts and authors than the whole one.
const QString kTyped = QStringLiteral("dragons of the north");
// Record i takes phrase i % 5, so each phrase stands in 2,000 posts and 400 authors. "d" and "dr"
// match all five phrases, "dragons of the " three, "dragons of the n" two, and the whole text only
// the first.
const std::array kPhrases{QStringLiteral("dragons of the north"), QStringLiteral("dragons of the south"), QStringLiteral("drafting a middle"),
                          QStringLiteral("dry dialogue"), QStringLiteral("dragons of the nile")};

// A local server on a temporary folder, with one account registered through the email flow and the
// records the searches run over.
struct Community
{
    Community()
    {
        server::ServerOptions options;
        options.dataDir = folder.path();
        options.passwordIterations = 1000;
        options.logToStderr = false;
        server = std::make_unique<server::LocalServer>(options);
        server->start();
        client = std::make_unique<protocol::Client>(server->baseUrl());
        sessions.attach(*client);
        const QString email = QStringLiteral("bench@example.org");
        protocol::EmailSignIn flow(*client, sessions);
        // Each step needs the one before: the start makes the server log a code, the code read
        // from that log confirms the address, and the password ends the registration with a
        // session, whose user id finds the profile below.
        finish(flow.startRegistration(email));
        finish(flow.verifyRegistrationCode(codeFromLog(email)));
        finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
        profile = *finish(client->author.getAuthorProfile(sessions.session()->authUserId));
        // The records go straight into the store, all 12,000 in one transaction, instead of one
        // call each through the client.
        server->database().transaction([&] {
            const protocol::Timestamp now = protocol::Timestamp::now();
            for (int i = 0; i < 2000; ++i) {
                protocol::AuthorProfile author;
                author.authUserId = protocol::Uuid::random();
                author.penName = QStringLiteral("Author %1").arg(i);
                // Only the bio carries the phrase: author 7 is "Author 7" and "Writes about
                // drafting a middle."
                author.bio = QStringLiteral("Writes about %1.").arg(kPhrases[size_t(i) % kPhrases.size()]);
                author.isPublic = true;
                server->records().put(author, server::RecordPlace{.ownerId = author.id});
            }
            for (int i = 0; i < 10000; ++i) {
                protocol::DiscussionPost post;
                post.authorId = profile.id;
                post.title = QStringLiteral("Thread %1: %2").arg(i).arg(kPhrases[size_t(i) % kPhrases.size()]);
                post.body = QStringLiteral("Notes.");
                post.status = protocol::DiscussionStatus::approved;
                post.createdAt = now;
                server->records().put(post, server::postPlace(post));
            }
        });
    }
    QString codeFromLog(const QString &email) const
    {
        QFile log(server->logPath());
        log.open(QIODevice::ReadOnly);
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        QString code;
        // Later matches overwrite earlier ones, so the newest code for the address is returned;
        // the text is empty when the log has none. The pattern depends on the wording of the
        // server's log line.
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        return code;
    }
    // To be called before a page is built on the container, so that the page finds the local
    // server's client, the registered author and a settings file in the given folder. The client
    // is only lent: Community keeps owning it.
    void prepare(ProviderContainer &container, const QTemporaryDir &device) const
    {
        container.overrideWithValue(clientProvider, client.get());
        container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<protocol::AuthorProfile>>::data(std::optional(profile)));
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(device.filePath(QStringLiteral("prefs.ini"))));
        container.overrideWithValue(appConfigProvider, AppConfig{.apiUrl = server->baseUrl(), .webUrl = std::nullopt});
    }

    // Declared first and so destroyed last: the server goes before the folder its data is in.
    // Likewise sessions goes before the sessionStore it is built on.
    QTemporaryDir folder;
    std::unique_ptr<server::LocalServer> server;
    std::unique_ptr<protocol::Client> client;
    protocol::testing::MemorySessionStore sessionStore;
    protocol::SessionManager sessions{sessionStore};
    protocol::AuthorProfile profile;
};

// Both benchmarks ask for it before their timed loops, so the one that runs first builds it
// outside its measured time.
Community &community()
{
    static Community made;   // built once: the seeding is not what is measured
    return made;
}

struct Typing
{
    int requests = 0;
    double finalAnswerMs = 0;
    int staleShown = 0;
};

// Types the text into the field 50 ms apart. `matches` says whether a shown list answers the text
// typed so far; `answered` whether the list shown answers the whole text.
template<typename ListOf>
Typing typeSearch(QLineEdit *field, ListOf shownTexts, const std::function<int()> &requests)
{
    Typing typing;
    // Requests made while the page opened are subtracted at the end.
    const int before = requests();
    QString typed;
    for (const QChar letter : kTyped) {
        QTest::keyClicks(field, QString(letter));
        typed += letter;
        // qWait runs the event loop, so answers arrive and lists change between keystrokes; a
        // plain sleep would hold them back until the typing is over.
        QTest::qWait(50);
    }
    const auto last = std::chrono::steady_clock::now();
    bool answered = false;
    while (!answered) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        const std::optional<QStringList> shown = shownTexts();
        // An empty list has to be ruled out by itself, since all_of holds for it. Missing data, or
        // a single text without the typed words, keeps the loop waiting, so the seeded records
        // must hold at least one match.
        answered = shown && !shown->isEmpty() && std::ranges::all_of(*shown, [](const QString &text) { return text.contains(kTyped, Qt::CaseInsensitive); });
    }
    typing.finalAnswerMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count();
    typing.requests = requests() - before;
    return typing;
}

void FeedSearchKeystrokes(benchmark::State &state)
{
    Community &peer = community();
    for (auto _ : state) {
        QTemporaryDir device;
        ProviderContainer container;
        peer.prepare(container, device);
        int requests = 0;
        int stale = 0;
        QString typedSoFar;
        // A request is counted as a change of the filter, not at the server. The counter is
        // declared before the subscription whose callback writes to it, and so outlives it.
        const Subscription filters = container.listen(discussionFeedFilterProvider, [&](const auto *, const auto &) { ++requests; });
        // Every list the feed shows is checked against the text in the field at that moment.
        DiscussionsTab page(container);
        page.resize(1100, 760);
        page.show();
        auto *field = page.findChild<QLineEdit *>(QStringLiteral("postSearch"));
        // Listening begins once the field is known, as the callback reads it; declared after the
        // page, the subscription is also destroyed before it.
        const Subscription shown = container.listen(discussionFeedProvider, [&](const auto *, const auto &feed) {
            if (!feed.hasData() || field->text().isEmpty())
                return;
            // One post that does not match makes the list stale, and the return counts that list
            // once. With "dragons of the no" in the field, a list holding "Thread 4: dragons of
            // the nile" adds 1.
            for (const protocol::DiscussionPost &post : *feed.valueOrNull())
                if (!post.title.contains(field->text(), Qt::CaseInsensitive)) {
                    ++stale;
                    return;
                }
        });
        QTest::qWait(200);
        const Typing typing = typeSearch(
            field,
            [&]() -> std::optional<QStringList> {
                const auto &feed = container.read(discussionFeedProvider);
                if (!feed.hasData())
                    return std::nullopt;
                QStringList titles;
                for (const protocol::DiscussionPost &post : *feed.valueOrNull())
                    titles << post.title;
                return titles;
            },
            [&] { return requests; });
        state.counters["requests"] = typing.requests;
        state.counters["final_answer_ms"] = typing.finalAnswerMs;
        state.counters["stale_shown"] = stale;
    }
}
// Real time, since the run mostly waits and CPU time would leave that out. It includes at least
// 1.2 seconds of set waits (200 ms, then 20 times 50 ms), so the speed of the answer is read from
// final_answer_ms.
BENCHMARK(FeedSearchKeystrokes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void DirectorySearchKeystrokes(benchmark::State &state)
{
    Community &peer = community();
    for (auto _ : state) {
        QTemporaryDir device;
        ProviderContainer container;
        peer.prepare(container, device);
        int requests = 0;
        int stale = 0;
        const Subscription searches = container.listen(authorSearchProvider, [&](const auto *, const auto &) { ++requests; });
        AuthorsTab page(container);
        page.resize(1100, 760);
        page.show();
        auto *field = page.findChild<QLineEdit *>(QStringLiteral("authorSearch"));
        const Subscription shown = container.listen(publicAuthorsProvider, [&](const auto *, const auto &authors) {
            if (!authors.hasData() || field->text().isEmpty())
                return;
            // An author matches by bio or pen name, and a missing one counts as empty text. An
            // author matching by neither makes the list stale.
            for (const protocol::AuthorProfile &author : *authors.valueOrNull())
                if (!author.bio.value_or(QString()).contains(field->text(), Qt::CaseInsensitive)
                    && !author.penName.value_or(QString()).contains(field->text(), Qt::CaseInsensitive)) {
                    ++stale;
                    return;
                }
        });
        QTest::qWait(200);
        const Typing typing = typeSearch(
            field,
            [&]() -> std::optional<QStringList> {
                const auto &authors = container.read(publicAuthorsProvider);
                if (!authors.hasData())
                    return std::nullopt;
                // Bios are enough here, as the seeding puts the phrases there; an author without a
                // bio adds an empty text, which fails the check in typeSearch.
                QStringList bios;
                for (const protocol::AuthorProfile &author : *authors.valueOrNull())
                    bios << author.bio.value_or(QString());
                return bios;
            },
            [&] { return requests; });
        state.counters["requests"] = typing.requests;
        state.counters["final_answer_ms"] = typing.finalAnswerMs;
        state.counters["stale_shown"] = stale;
    }
}
BENCHMARK(DirectorySearchKeystrokes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
