// tests/server/forced_password_change_test.cpp: an author the server marks must set a new
// password before the server does any other work for them, whatever client asks.
#include "tests/server/server_fixture.h"

#include "server/storage/record_store.h"

namespace brevadine::server::testing {
namespace {

constexpr auto kNewPassword = "Winter-Book-2027!";

class ForcedPasswordChange : public ServerFixture
{
protected:
    void requireChange(SignedInAuthor &author)
    {
        AuthorProfile marked = author.profile;
        marked.mustChangePassword = true;
        server->records().put(marked, RecordPlace{.ownerId = marked.id});
    }

    static int statusOf(const std::function<QCoro::Task<>()> &call)
    {
        try {
            finish(call());
            return 200;
        } catch (const ServerCallException &error) {
            return error.statusCode();
        }
    }
};

TEST_F(ForcedPasswordChange, RefusesWorkUntilTheNewPasswordIsSetThenClearsTheMark)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto annsLaptop = logIn(QStringLiteral("ann@example.com"));
    requireChange(*ann);

    Client &client = *ann->client;
    const AuthorProfile profile = ann->profile;
    const auto listProjects = [&]() -> QCoro::Task<> { co_await client.projects.getProjectsForAuthor(profile); };
    EXPECT_EQ(statusOf(listProjects), 403);
    // What the screen needs to ask for the new password stays open.
    EXPECT_EQ(statusOf([&]() -> QCoro::Task<> { co_await client.author.getAuthorProfile(profile.authUserId); }), 200);
    EXPECT_EQ(statusOf([&]() -> QCoro::Task<> { co_await client.author.setMyPassword(QStringLiteral("short")); }), 400);
    EXPECT_EQ(statusOf(listProjects), 403);

    EXPECT_EQ(statusOf([&]() -> QCoro::Task<> { co_await client.author.setMyPassword(QString::fromLatin1(kNewPassword)); }), 200);
    EXPECT_EQ(statusOf(listProjects), 200);
    EXPECT_FALSE(finish(client.author.getAuthorProfile(profile.authUserId))->mustChangePassword);

    // The other device knew only the old password: it is signed out; the new one signs in.
    EXPECT_EQ(statusOf([&]() -> QCoro::Task<> { co_await annsLaptop->client->projects.getProjectsForAuthor(profile); }), 401);
    const auto again = newClient(QStringLiteral("ann@example.com"));
    EmailSignIn flow(*again->client, *again->sessions);
    finish(flow.login(QStringLiteral("ann@example.com"), QString::fromLatin1(kNewPassword)));
    EXPECT_TRUE(again->sessions->session());
}

TEST_F(ForcedPasswordChange, OneAuthorsMarkLeavesAnotherAuthorAlone)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto bea = registerAuthor(QStringLiteral("bea@example.com"));
    requireChange(*ann);
    const AuthorProfile beasProfile = bea->profile;
    EXPECT_EQ(statusOf([&]() -> QCoro::Task<> { co_await bea->client->projects.getProjectsForAuthor(beasProfile); }), 200);
}

} // namespace
} // namespace brevadine::server::testing
