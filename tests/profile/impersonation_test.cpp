// tests/profile/impersonation_test.cpp: an administrator's search for an author (one request per
// pause in typing, late answers dropped), the view as that author starting only once the server
// has recorded it, the banner and its "Exit", and the look picked meanwhile staying on this device.
#include "app/profile/impersonate_author_dialog.h"
#include "app/profile/impersonation_banner.h"
#include "app/profile/impersonation_controller.h"
#include "app/state/author_profile_state.h"
#include "app/theme/appearance_state.h"
#include "server/storage/record_store.h"
#include "tests/profile/profile_fixture.h"

#include <QSqlQuery>

namespace brevadine::app::testing {
namespace {

class Impersonation : public ProfileFixture
{
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // As a skip in the base SetUp does not end this function, it must stop here before
        // touching a server that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        makeAdmin(author->email);
        robin = namedAuthor(QStringLiteral("robin@example.org"), QStringLiteral("Robin Hale"));
        // Has an account but no pen name, for the row that must show a placeholder instead of an
        // empty line.
        nameless = registerAuthor(QStringLiteral("nameless@example.org"));
        banner = new ImpersonationBanner(*container, &window);
        banner->setGeometry(0, 0, 1200, 40);
    }

    ImpersonateAuthorDialog *openDialog()
    {
        // The dialog's coroutine ends later than this call, so its outcome is kept in the fixture,
        // where a test can wait for it. The result is null if another dialog, or none, is open.
        outcome = open(ImpersonateAuthorDialog::show(*container, &window));
        return qobject_cast<ImpersonateAuthorDialog *>(dialog());
    }
    // Counts from the start of the test, as the log is not cut between steps.
    int searches() const { return int(callsInLog().filter(QStringLiteral("admin.searchAuthors")).size()); }
    int auditRows()
    {
        QSqlQuery count = server->database().run(QStringLiteral("SELECT COUNT(*) FROM impersonation_log"));
        // A count that cannot be read gives -1, so it cannot pass for an empty table.
        return count.next() ? count.value(0).toInt() : -1;
    }

    std::unique_ptr<server::testing::SignedInAuthor> robin;
    std::unique_ptr<server::testing::SignedInAuthor> nameless;
    ImpersonationBanner *banner = nullptr;
    std::shared_ptr<protocol::testing::Outcome<void>> outcome;
};

TEST_F(Impersonation, TypingSearchesOnceAfterThePauseAndPickingShowsTheBannerUntilExit)
{
    ImpersonateAuthorDialog *search = openDialog();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), search->searchField());
    EXPECT_EQ(search->resultsMessage(), u"Start typing to find an author.");
    QTest::keyClicks(search->searchField(), QStringLiteral("ro"));
    // 100 ms is shorter than the pause the search waits for, so the "b" starts that wait anew.
    // "ro" alone sends no request, and the count below stays at one.
    QTest::qWait(100);
    QTest::keyClicks(search->searchField(), QStringLiteral("b"));
    ASSERT_TRUE(spinUntil([&] { return search->authorRows().size() == 1; }));
    EXPECT_EQ(searches(), 1);
    EXPECT_EQ(search->authorRows().front()->accessibleName(), u"Robin Hale");
    screenshot(QStringLiteral("impersonate-dialog"));

    typeInto(search->searchField(), QStringLiteral("nameless"));
    // The row count alone would already be met by Robin's row from the search before, so the wait
    // asks for the name too.
    EXPECT_TRUE(spinUntil([&] {
        return search->authorRows().size() == 1 && search->authorRows().front()->accessibleName() == u"(no pen name)";
    }));
    typeInto(search->searchField(), QStringLiteral("zz-nobody"));
    ASSERT_TRUE(spinUntil([&] { return search->resultsMessage() == u"No authors found."; }));
    // An emptied field brings back the opening hint, not "No authors found.", which is for a
    // search that matched nobody.
    search->searchField()->clear();
    ASSERT_TRUE(spinUntil([&] { return search->resultsMessage() == u"Start typing to find an author."; }));

    typeInto(search->searchField(), QStringLiteral("robin"));
    ASSERT_TRUE(spinUntil([&] {
        return search->authorRows().size() == 1 && search->authorRows().front()->accessibleName() == u"Robin Hale";
    }));
    // Picks the row from the keyboard; the next test does it with a click.
    search->authorRows().front()->setFocus();
    QTest::keyClick(search->authorRows().front(), Qt::Key_Space);
    // The outcome is done once the dialog has finished, and by then the audit row must exist and
    // the provider must hold the picked author.
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_EQ(auditRows(), 1);
    ASSERT_TRUE(container->read(impersonatedProfileProvider));
    EXPECT_EQ(container->read(impersonatedProfileProvider)->id, robin->profile.id);
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), u"Viewing as Robin Hale — changes are saved to their account.");
    QApplication::processEvents();
    {
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(banner->grab().save(folder.filePath(QStringLiteral("impersonation-banner.png"))));
    }

    // Taken right before "Exit", so that any call made by leaving would show as a longer log.
    const int before = int(callsInLog().size());
    click(banner->exitButton());
    EXPECT_FALSE(container->read(impersonatedProfileProvider));
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(int(callsInLog().size()), before);   // leaving tells the server nothing
}

TEST_F(Impersonation, AViewTheServerCannotRecordDoesNotStartAndASearchFailureIsShown)
{
    ImpersonateAuthorDialog *search = openDialog();
    ASSERT_NE(search, nullptr);
    typeInto(search->searchField(), QStringLiteral("robin"));
    ASSERT_TRUE(spinUntil([&] { return search->authorRows().size() == 1; }));
    // Set after the search has answered, so the failure meets the recording of the view and not
    // the search.
    server->failNextCall(QStringLiteral("admin"), QStringLiteral("logImpersonationStart"));
    click(search->authorRows().front());
    ASSERT_TRUE(spinUntil([&] { return search->resultsMessage().startsWith(QStringLiteral("Could not start impersonation: ")); }));
    EXPECT_FALSE(container->read(impersonatedProfileProvider));
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(auditRows(), 0);
    // The dialog stays open with the error in place of the results, so the administrator can try
    // again.
    EXPECT_EQ(dialog(), search);

    // The account's scopes are changed in the database while the client stays signed in, so the
    // server turns the next search down. The new word below makes the dialog send one.
    server->database().run(QStringLiteral("UPDATE accounts SET scopes = '' WHERE email = ?"), {author->email});
    typeInto(search->searchField(), QStringLiteral("hale"));
    ASSERT_TRUE(spinUntil([&] { return search->resultsMessage().startsWith(QStringLiteral("Search failed: ")); }));
    screenshot(QStringLiteral("impersonate-dialog-failed"));
}

TEST_F(Impersonation, TheLookPickedWhileViewingAsAnotherAuthorIsNotWrittenToTheirProfile)
{
    finish(ImpersonationController::start(*container, robin->profile));
    appContext(*container).authorProfile = robin->profile;   // what the profile load puts there while viewing
    finish(accentColorProvider.notifier(*container).setColor(0xFF336699));
    // The two checks belong together: the colour is in use on this device, while Robin's record
    // has none.
    EXPECT_EQ(container->read(accentColorProvider), 0xFF336699u);
    EXPECT_FALSE(server->records().find<AuthorProfile>(robin->profile.id)->accentColor);

    // After the stop the author's own profile goes back into the app context by hand. The second,
    // different colour must then reach the server, which shows that writing was held back by the
    // view and not switched off altogether.
    ImpersonationController::stop(*container);
    appContext(*container).authorProfile = author->profile;
    finish(accentColorProvider.notifier(*container).setColor(0xFF993366));
    EXPECT_EQ(server->records().find<AuthorProfile>(author->profile.id)->accentColor, 0xFF993366);
}

} // namespace
} // namespace brevadine::app::testing
