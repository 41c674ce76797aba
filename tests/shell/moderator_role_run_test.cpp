// tests/shell/moderator_role_run_test.cpp: an author made a moderator while the application runs
// finds the Moderation entry in the Social menu without a restart: the next notification the
// server pushes carries the account as it now stands, and the application reads its profile again.
#include "app/shell/navigation_rail.h"
#include "app/components/rail_items.h"
#include "app/state/navigation_state.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "tests/shell/shell_run_fixture.h"

#include <QTest>

namespace brevadine::app {
namespace {

using namespace shell_run;
using protocol::testing::finish;

QStringList labelsOf(const SocialSubMenu &menu)
{
    QStringList labels;
    for (const SubRailItem *item : menu.items())
        labels << item->text();
    return labels;
}

// Another author on the same server, with a client, session and sign-up of their own.
struct OtherAuthor
{
    OtherAuthor(server::LocalServer &server, const QString &email)
        : client(server.baseUrl(), clock), sessions(store, clock)
    {
        sessions.attach(client);
        protocol::EmailSignIn flow(client, sessions);
        finish(flow.startRegistration(email));
        QFile log(server.logPath());
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        QString code;
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        finish(flow.verifyRegistrationCode(code));
        finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
    }
    protocol::SystemClock clock;
    protocol::Client client;
    protocol::testing::MemorySessionStore store;
    protocol::SessionManager sessions;
};

class ModeratorRole : public ShellRun {};

TEST_F(ModeratorRole, AnAuthorMadeAModeratorFindsModerationWithoutARestart)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    ShellWindow &window = app->window();
    BrevadineNavigationRail *rail = window.findChild<MyHomePage *>()->rail();
    RailItem *social = nullptr;
    for (RailItem *item : rail->items())
        if (item->property("section").toString() == sectionName(BrevadineSection::social))
            social = item;
    ASSERT_NE(social, nullptr);
    social->setFocus(Qt::TabFocusReason);
    QTest::keyClick(social, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return rail->socialSubMenu()->isVisible(); }));
    EXPECT_EQ(labelsOf(*rail->socialSubMenu()), (QStringList{"Authors", "Discussions", "My Blog"}));

    // The service makes the author a moderator; nothing tells the application yet.
    server::LocalServer &server = *app->bootstrap().embeddedServer().server();
    const protocol::Uuid profileId = currentProfile(app->container().read(authorProfileProvider))->id;
    protocol::AuthorProfile stored = *server.records().find<protocol::AuthorProfile>(profileId);
    stored.isModerator = true;
    server.records().put(stored, server::RecordPlace{.ownerId = stored.id});

    // Another author invites them to a team: the notification reaches the running application.
    OtherAuthor bea(server, QStringLiteral("bea@example.com"));
    const protocol::Team team = finish(bea.client.team.createTeam(QStringLiteral("Night Owls"), std::nullopt));
    finish(bea.client.team.inviteMember(team.id, QString::fromLatin1(kEmail), protocol::TeamMemberRole::member));
    ASSERT_TRUE(spinUntil([&] { return labelsOf(*rail->socialSubMenu()).size() == 4; }, std::chrono::seconds(60)));
    EXPECT_EQ(labelsOf(*rail->socialSubMenu()), (QStringList{"Authors", "Discussions", "My Blog", "Moderation"}));
    screenshot(window, QStringLiteral("moderator-01-moderation-in-the-social-menu"));

    // The entry opens the queues from the keyboard.
    SubRailItem *moderation = rail->socialSubMenu()->items().back();
    moderation->setFocus(Qt::TabFocusReason);
    QTest::keyClick(moderation, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return app->container().read(socialSubSectionProvider) == SocialSubSection::moderation; }));
    screenshot(window, QStringLiteral("moderator-02-moderation-queues"));
}

} // namespace
} // namespace brevadine::app
