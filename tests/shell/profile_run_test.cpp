// tests/shell/profile_run_test.cpp: the profile card at the rail's foot in the running
// application: an administrator views the system as another author through it, sees the banner
// and leaves with "Exit"; "Log Out" ends the session; and a start for a connector's consent
// shows the consent, with its scopes, in front of the page.
#include "app/profile/impersonate_author_dialog.h"
#include "app/profile/impersonation_banner.h"
#include "app/profile/oauth_consent_screen.h"
#include "app/profile/profile_card.h"
#include "app/screens/sign_in_form.h"
#include "app/shell/navigation_rail.h"
#include "app/state/author_profile_state.h"
#include "app/state/session_state.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/operations/connector_consents.h"
#include "server/storage/database.h"
#include "tests/shell/shell_run_fixture.h"

#include <QKeyEvent>
#include <QPushButton>

namespace brevadine::app {
namespace {

using namespace shell_run;
using protocol::testing::finish;

// Drives the profile card with synthetic clicks and menu actions against the application's
// embedded server. The second author lives in the fixture's own client, store and session manager,
// so signing them up leaves the application's own session alone.
class ProfileRun : public ShellRun
{
protected:
    // Another author, registered on the embedded server with a client of its own.
    void registerOther(server::LocalServer &server, const QString &email, const QString &penName)
    {
        otherClient = std::make_unique<protocol::Client>(server.baseUrl());
        otherStore = std::make_unique<protocol::testing::MemorySessionStore>();
        otherSessions = std::make_unique<protocol::SessionManager>(*otherStore);
        otherSessions->attach(*otherClient);
        protocol::EmailSignIn flow(*otherClient, *otherSessions);
        finish(flow.startRegistration(email));
        QFile log(server.logPath());
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        QString code;
        // The last match wins: if the log holds several codes for the address, the newest line's
        // code is used.
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        finish(flow.verifyRegistrationCode(code));
        finish(flow.finishRegistration(QString::fromLatin1(kPassword)));
        // updateProfile takes the profile's id, while the session knows only the account's, so the
        // profile is fetched first. The pen name set here is the one the search, the banner and
        // the card are later checked against.
        const std::optional<protocol::AuthorProfile> profile =
            finish(otherClient->author.getAuthorProfile(otherSessions->session()->authUserId));
        finish(otherClient->author.updateProfile(profile->id, penName, std::nullopt, std::nullopt, std::nullopt, false));
    }

    static ProfileCard *card(MainApp &app) { return app.window().findChild<MyHomePage *>()->rail()->profileCard(); }

    // Clicks the card, waits until its menu shows and returns the action texts in menu order. The
    // menu pointer is tested before its visibility because it may still be null while waiting.
    static QStringList openMenu(MainApp &app)
    {
        ProfileCard *profileCard = card(app);
        QTest_click(profileCard);
        EXPECT_TRUE(spinUntil([&] { return profileCard->menu() && profileCard->menu()->isVisible(); }));
        QStringList entries;
        for (QAction *action : profileCard->menu()->actions())
            entries << action->text();
        return entries;
    }

    // Sends a left press and release straight to the widget at its local point (10, 10), so the
    // widget must be larger than that. The release passes NoButton as the held buttons, since by
    // then none is down.
    static void QTest_click(QWidget *widget)
    {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &up);
    }

    // Triggers the entry with exactly this text. The menu must already exist, so call openMenu
    // first. A missing entry records a failure but does not stop the test.
    static void choose(MainApp &app, const QString &entry)
    {
        for (QAction *action : card(app)->menu()->actions())
            if (action->text() == entry) {
                // The popup is closed before the action runs, so it is not still open over
                // whatever the action shows. Returning right after the trigger keeps the loop away
                // from a menu the action may have changed.
                card(app)->menu()->close();
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
    }

    std::unique_ptr<protocol::Client> otherClient;
    std::unique_ptr<protocol::testing::MemorySessionStore> otherStore;
    std::unique_ptr<protocol::SessionManager> otherSessions;
};

TEST_F(ProfileRun, AnAdministratorViewsAsAnotherAuthorSeesTheBannerAndExitEndsIt)
{
    auto app = start();
    enter(*app);
    server::LocalServer &server = *app->bootstrap().embeddedServer().server();
    registerOther(server, QStringLiteral("robin@example.com"), QStringLiteral("Robin Hale"));
    // The scope is written straight into the account's row, and before the card's menu is first
    // opened, because that opening starts the check that reads it.
    server.database().run(QStringLiteral("UPDATE accounts SET scopes = ? WHERE email = ?"), {QStringLiteral("admin"), QString::fromLatin1(kEmail)});
    const QString ownName = card(*app)->penName();

    // The first opening starts the administrator check and does not wait for it.
    EXPECT_EQ(openMenu(*app), (QStringList{QStringLiteral("Edit Profile"), QStringLiteral("Log Out")}));
    // openMenu waits for a visible menu, so one left open would satisfy it at once with the old
    // two entries.
    card(*app)->menu()->close();
    // This waits for the check to answer, whichever way; the three entries expected next show that
    // the answer was yes.
    ASSERT_TRUE(spinUntil([&] { return app->container().read(isAdminProvider).hasData(); }));
    EXPECT_EQ(openMenu(*app), (QStringList{QStringLiteral("Edit Profile"), QStringLiteral("Impersonate Author"), QStringLiteral("Log Out")}));
    screenshot(app->window(), QStringLiteral("profile-card-menu"));
    choose(*app, QStringLiteral("Impersonate Author"));
    ImpersonateAuthorDialog *dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (dialog = app->window().findChild<ImpersonateAuthorDialog *>()) && dialog->isVisible(); }));
    type(dialog->searchField(), QStringLiteral("robin"));
    // Waiting for exactly one row means the filter has taken effect, so front() is the searched
    // author and not the first of a longer list.
    ASSERT_TRUE(spinUntil([&] { return dialog->authorRows().size() == 1; }));
    dialog->authorRows().front()->click();

    auto *banner = app->window().findChild<MyHomePage *>()->impersonationBanner();
    // Banner and card are awaited together, as they need not change in the same turn of the event
    // loop.
    ASSERT_TRUE(spinUntil([&] { return banner->isVisible() && card(*app)->penName() == u"Robin Hale"; }));
    EXPECT_EQ(banner->text(), u"Viewing as Robin Hale — changes are saved to their account.");
    screenshot(app->window(), QStringLiteral("impersonation-running"));

    banner->exitButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !banner->isVisible() && card(*app)->penName() == ownName; }));

    openMenu(*app);
    choose(*app, QStringLiteral("Log Out"));
    // Logging out must do both: take the main window away and clear the session text in the
    // fixture's store.
    ASSERT_TRUE(spinUntil([&] { return !showsMainWindow(*app) && !sessions->text; }));
}

TEST_F(ProfileRun, AStartForAConnectorsConsentShowsItsScopesInFrontOfThePage)
{
    // Declared outside the block because the id is needed after the first application has been
    // destroyed at the block's end, before the second one starts.
    protocol::Uuid requestId;
    {
        auto first = start();
        enter(*first);
        server::ConnectorConsentRequest request{QStringLiteral("claude-desktop"), QStringLiteral("https://studio.example/mcp"),
                                                {QStringLiteral("workspace:read"), QStringLiteral("workspace:delete")},
                                                QStringLiteral("http://127.0.0.1:7777/callback"), QStringLiteral("s"),
                                                QStringLiteral("challenge")};
        requestId = first->bootstrap().embeddedServer().server()->requestConnectorConsent(request);
    }
    // Started again by the consent link: the session is kept, the consent shows first.
    adjust = [requestId](StartOptions &options) {
        // The id is put into the link in capitals, so finding the request also depends on it being
        // read without regard to case.
        options.startAddress = QUrl(QStringLiteral("brevadine://connect?connector_oauth_request=") + requestId.toString().toUpper());
    };
    auto app = start();
    OAuthConsentGate *gate = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        gate = app->window().findChild<OAuthConsentGate *>();
        return gate && gate->consentScreen() && gate->consentScreen()->isVisible();
    }));
    // The lines follow the order of the requested scopes. The delete permission also names its
    // scope in brackets, while the read permission is given in words alone.
    EXPECT_EQ(gate->consentScreen()->permissionLines(),
              (QStringList{QStringLiteral("• Read your Brevadine workspace"),
                           QStringLiteral("• Permanently delete Brevadine content (workspace:delete)")}));
    screenshot(app->window(), QStringLiteral("consent-on-start"));
    gate->consentScreen()->denyButton()->click();
    QPushButton *onward = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (onward = gate->findChild<QPushButton *>(QStringLiteral("continueButton"))) && onward->isVisible(); }));
    onward->click();
    // Denying the consent does not end the session: continuing leads to the main window without a
    // new sign-in.
    EXPECT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
}

} // namespace
} // namespace brevadine::app
