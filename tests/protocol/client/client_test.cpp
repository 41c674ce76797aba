// tests/protocol/client/client_test.cpp: the client's endpoint objects, their order and names,
// the module callers, and what the authentication endpoints send.
#include "protocol/client/client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/fake_key_provider.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/protocol/client/test_http_server.h"
#include "tests/support/qt_printers.h"

namespace brevadine::protocol::testing {
namespace {

// The server's endpoint table, in its order.
const std::vector<QString> kEndpointTable{
    "emailIdp", "jwtRefresh", "author", "comicBook", "coverComposition", "activityLog", "admin", "aiChat", "aiEditor",
    "aiGenerate", "backup", "blog", "bookFormat", "bookPart", "bugReport", "build", "chat", "cli", "cloudStorage",
    "colorScheme", "connectorOAuth", "coverArtGenerator", "discussion", "downloadAccess", "fileUpload", "illustration",
    "manuscriptAnalysis", "marketingProfile", "nameGenerator", "notificationPreferences", "notificationUpdates",
    "notifications", "plotThread", "plugins", "presence", "projectUpdates", "releaseUpdates", "releases",
    "sceneRevisions", "search", "social", "sshRelay", "supportTicket", "supportTicketPublic", "task", "team",
    "userApiKeys", "worldNodeMention", "greeting", "pictureBook", "mindMap", "note", "planningFolder", "plot",
    "researchBoard", "timeline", "collaborator", "comment", "creativeProgress", "creativeReview", "frontMatter",
    "projects", "sceneTags", "screenplay", "quest", "storyAssist", "world"};

std::vector<QString> keysOf(const NamedList<EndpointBase> &lookup)
{
    std::vector<QString> keys;
    for (const auto &[key, endpoint] : lookup) {
        EXPECT_EQ(key, endpoint->name());
        keys.push_back(key);
    }
    return keys;
}

TEST(ClientEndpoints, AreTheTableInItsOrderKeyedByTheirNames)
{
    ManualClock clock;
    Client client(QStringLiteral("http://127.0.0.1:1"), clock);
    EXPECT_EQ(keysOf(client.endpointRefLookup()), kEndpointTable);
    EXPECT_EQ(client.baseUrl(), u"http://127.0.0.1:1/");
    EXPECT_EQ(&client.author.client(), &client);
    EXPECT_EQ(&findOnlyOfType<EmailIdpEndpointBase>(client.endpointRefLookup(), "e-mail endpoint"), &client.emailIdp);
    EXPECT_EQ(&findOnlyOfType<JwtRefreshEndpointBase>(client.endpointRefLookup(), "refresh endpoint"), &client.jwtRefresh);
}

TEST(ClientEndpoints, ModuleCallersComeInTheirOrderWithPrefixedEndpointNames)
{
    ManualClock clock;
    Client client(QStringLiteral("http://127.0.0.1:1/"), clock);
    std::vector<QString> modules;
    for (const auto &[key, caller] : client.moduleLookup()) {
        modules.push_back(key);
        EXPECT_EQ(&caller->serverClient(), &client);
    }
    EXPECT_EQ(modules, (std::vector<QString>{"auth_idp", "auth", "auth_core"}));
    EXPECT_TRUE(client.modules.authIdp.endpoints().empty());

    std::vector<QString> legacy;
    for (const EndpointBase *endpoint : client.modules.auth.endpoints())
        legacy.push_back(endpoint->name());
    EXPECT_EQ(legacy, (std::vector<QString>{"auth.admin", "auth.apple", "auth.email", "auth.firebase", "auth.google",
                                            "auth.status", "auth.user"}));
    EXPECT_EQ(client.modules.authCore.status.name(), u"auth_core.status");
    EXPECT_EQ(client.modules.authCore.userProfileInfo.name(), u"auth_core.userProfileInfo");
    EXPECT_EQ(&findOnlyOfType<AuthCoreModule>(client.moduleLookup(), "core module"), &client.modules.authCore);
}

TEST(ClientEndpoints, FindingByTypeWantsExactlyOne)
{
    ManualClock clock;
    Client client(QStringLiteral("http://127.0.0.1:1/"), clock);
    NamedList<EndpointBase> lookup = client.endpointRefLookup();
    EXPECT_THROW(findOnlyOfType<EndpointChat>(NamedList<EndpointBase>{lookup.begin() + 2, lookup.begin() + 10}, "chat"),
                 std::logic_error);
    lookup.emplace_back(QStringLiteral("jwtRefresh"), &client.jwtRefresh);
    EXPECT_THROW(findOnlyOfType<JwtRefreshEndpointBase>(lookup, "refresh endpoint"), std::logic_error);
}

TEST(ClientEndpoints, TheTokenRefreshGoesWithoutAuthorizationAndModuleCallsToTheirPrefixedUrl)
{
    TestHttpServer server;
    ManualClock clock;
    FakeKeyProvider keys;
    Client client(server.baseUrl(), clock);
    client.setKeyProvider(&keys);
    server.script(QStringLiteral("/jwtRefresh"),
                  Answer{200, AuthSuccess{.authStrategy = "jwt", .token = "t", .authUserId = Uuid(), .scopeNames = {"a"}}
                                  .toString().toUtf8()});
    server.script(QStringLiteral("/auth_core.status"), Answer{200, "true"});

    EXPECT_EQ(finish(client.jwtRefresh.refreshAccessToken(QStringLiteral("r"))).scopeNames, std::vector<QString>{"a"});
    EXPECT_TRUE(finish(client.modules.authCore.status.isSignedIn()));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].header("authorization"), std::nullopt);
    EXPECT_EQ(server.requests()[1].path, u"/auth_core.status");
    EXPECT_EQ(server.requests()[1].body.toStdString(), R"({"method":"isSignedIn"})");
    EXPECT_EQ(server.requests()[1].header("authorization"), QByteArray("Bearer first-token"));
}

} // namespace
} // namespace brevadine::protocol::testing
