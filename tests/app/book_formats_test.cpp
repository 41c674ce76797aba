// tests/app/book_formats_test.cpp: the author's saved formatting themes against the local server:
// filled by the profile load, kept when a load fails, saved and deleted only online, copied from
// the shared ones, and untouched without an author profile in use.
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/book_formats.h"
#include "app/state/preference_store.h"
#include "app/state/project_actions.h"
#include "server/formats/book_formats.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

// Puts themes straight into the server's records, drives the notifier behind bookFormatsProvider,
// and compares its state with what the server lists. A record placed on the server stays unseen by
// the notifier until something loads the list, so tests either call load() first or rely on the
// reload inside an operation. The notifier works for the profile held in appContext, which the
// constructor fills in and the last test clears again.
class BookFormats : public DeviceFixture
{
protected:
    BookFormats() { appContext(*container).authorProfile = author->profile; }

    // Bypasses the client, so `owner` can be an author other than the signed-in one. The returned
    // copy carries the id that later calls need to name the theme.
    BookFormat saveTheme(const QString &name, const Uuid &owner, bool isPublic = false)
    {
        const BookFormat format{.authorId = owner, .name = name, .isPublic = isPublic};
        server->records().put(format, server::formatPlace(format));
        return format;
    }
    BookFormatsNotifier &formats() { return bookFormatsProvider.notifier(*container); }
    // Keeps the order of the notifier's state, so comparisons check the sorting too: Noir is
    // stored before Airy, yet Airy is expected first.
    QStringList names()
    {
        QStringList listed;
        for (const BookFormat &format : formats().state())
            listed << format.name;
        return listed;
    }
};

TEST_F(BookFormats, TheProfileLoadFromTheServerFillsTheList)
{
    saveTheme(QStringLiteral("Noir"), author->profile.id);
    // This container has no profile from the fixture's constructor, so the theme can only arrive
    // through the profile load. It shares the author's client, sessions and cache store but gets a
    // preference file of its own.
    ProviderContainer fresh;
    fresh.overrideWithValue(clientProvider, author->client.get());
    fresh.overrideWithValue(sessionManagerProvider, author->sessions.get());
    fresh.overrideWithValue(cacheStoreProvider, store);
    fresh.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(deviceFolder.filePath(QStringLiteral("p.ini"))));
    installAuthorProfileLoad(fresh);
    EXPECT_TRUE(bookFormatsProvider.notifier(fresh).state().empty());   // nothing before the profile
    ASSERT_TRUE(finish(futureOf(fresh, authorProfileProvider)));
    // The list may fill after the profile future has finished, so the test spins until the theme
    // is there instead of looking once.
    ASSERT_TRUE(spinUntil([&] { return bookFormatsProvider.notifier(fresh).state().size() == 1; }));
    EXPECT_EQ(bookFormatsProvider.notifier(fresh).state().front().name, u"Noir");
}

TEST_F(BookFormats, AFailedLoadKeepsTheListItHad)
{
    saveTheme(QStringLiteral("Noir"), author->profile.id);
    saveTheme(QStringLiteral("Airy"), author->profile.id);
    finish(formats().load());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Airy"), QStringLiteral("Noir")}));
    stopServer();
    // The failure must stay inside load(): an exception coming out of it would fail the test
    // before the names are compared.
    finish(formats().load());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Airy"), QStringLiteral("Noir")}));
}

TEST_F(BookFormats, ADeleteNeedsAConnectionThenReloadsTheListAndTheTree)
{
    const BookFormat noir = saveTheme(QStringLiteral("Noir"), author->profile.id);
    const Uuid bookId = serverTree()->books->front().id;
    // The book takes the theme first, so that the delete further down has a reference to clear.
    finish(ProjectActions::assignBookFormat(*container, bookId, noir.id));
    finish(formats().load());

    setOnline(false);
    // A plain try block instead of EXPECT_THROW, because the wording shown to the author is
    // checked as well as the type.
    try {
        finish(formats().remove(noir.id));
        ADD_FAILURE() << "deleted offline";
    } catch (const NeedsConnectionError &error) {
        EXPECT_STREQ(error.what(), "Deleting a formatting theme needs a connection. Try again when you are online.");
    }
    EXPECT_THROW(finish(ProjectActions::assignBookFormat(*container, bookId, std::nullopt)), NeedsConnectionError);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Noir")});
    // The author's client still reaches the server after setOnline(false), so this reads the
    // server's real list and shows that the refused delete left the record alone.
    EXPECT_EQ(finish(author->client->bookFormat.listMyFormats(author->profile.id)).size(), 1u);

    setOnline(true);
    finish(formats().remove(noir.id));
    EXPECT_TRUE(names().isEmpty());
    // The book that used it falls back to the preset, and the tree is read again to show it.
    const std::optional<Project> tree = finish(futureOf(*container, initialLoadProvider));
    EXPECT_EQ(tree->books->front().formatId, std::nullopt);
}

TEST_F(BookFormats, ACopyOfASharedThemeJoinsTheList)
{
    const Uuid other = Uuid::random();
    const BookFormat shared = saveTheme(QStringLiteral("Shared Serif"), other, true);
    const std::optional<BookFormat> copy = finish(formats().saveCopy(shared.id));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->authorId, author->profile.id);
    // No load() ran in this test, so the name can only be listed because saveCopy brought the list
    // up to date.
    EXPECT_EQ(names(), QStringList{QStringLiteral("Shared Serif")});
}

TEST_F(BookFormats, ASaveNeedsAConnectionThenStoresTheThemeAndReloadsTheList)
{
    saveTheme(QStringLiteral("Noir"), author->profile.id);
    // The draft has its id before it is sent, and the stored theme must come back under that same
    // id.
    const BookFormat drafted{.authorId = author->profile.id, .name = QStringLiteral("Airy"), .dropCapEnabled = true};
    setOnline(false);
    try {
        finish(formats().save(drafted));
        ADD_FAILURE() << "saved offline";
    } catch (const NeedsConnectionError &error) {
        EXPECT_STREQ(error.what(), "Saving a formatting theme needs a connection. Try again when you are online.");
    }
    EXPECT_EQ(finish(author->client->bookFormat.listMyFormats(author->profile.id)).size(), 1u);

    setOnline(true);
    const std::optional<BookFormat> stored = finish(formats().save(drafted));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, drafted.id);
    EXPECT_TRUE(stored->dropCapEnabled);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Airy"), QStringLiteral("Noir")}));   // Noir came with the reload
}

TEST_F(BookFormats, WithoutAProfileInUseNothingIsCalled)
{
    const BookFormat noir = saveTheme(QStringLiteral("Noir"), author->profile.id);
    // The server is still reachable and holds Noir, so it is the missing profile alone that leaves
    // the list empty and makes saveCopy and save return nullopt.
    appContext(*container).authorProfile.reset();
    finish(formats().load());
    EXPECT_TRUE(names().isEmpty());
    finish(formats().remove(noir.id));
    EXPECT_EQ(finish(formats().saveCopy(noir.id)), std::nullopt);
    EXPECT_EQ(finish(formats().save(BookFormat{.authorId = author->profile.id, .name = QStringLiteral("Airy")})), std::nullopt);
    EXPECT_EQ(finish(author->client->bookFormat.listMyFormats(author->profile.id)).size(), 1u);
}

} // namespace
} // namespace brevadine::app::testing
