// tests/server/unimplemented_methods_test.cpp: the methods the client declares that this server
// does not serve yet. They answer "not found"; the list is printed so that the gap stays in view
// (it is no failure), and one of them is called to show the answer.
#include "protocol/client/call_errors.h"
#include "tests/server/server_fixture.h"

#include <iostream>

namespace brevadine::server::testing {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DeclaredMethods : public ServerFixture {};

TEST_F(DeclaredMethods, ThoseNotServedYetAnswerNotFound)
{
    const std::vector<DeclaredMethod> missing = server->unimplementedMethods();
    std::cout << missing.size() << " declared methods are not served yet:\n";
    for (const DeclaredMethod &method : missing)
        std::cout << "  " << method.endpoint << '.' << method.method << '\n';
    // With nothing missing there is no method to call, and the test passes here.
    if (missing.empty())
        return;

    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const DeclaredMethod &first = missing.front();
    // The call goes out by name with no arguments, so "not found" must come before the server
    // looks at any. The names are string views, which need not end in a zero byte, so their
    // lengths are passed too.
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallNotFound>(ann->client->call<void>(
        QString::fromUtf8(first.endpoint.data(), qsizetype(first.endpoint.size())),
        QString::fromUtf8(first.method.data(), qsizetype(first.method.size())), {})));
}

TEST_F(DeclaredMethods, EveryManuscriptAndPlanningMethodIsServed)
{
    // The check runs from the list of unserved methods: one that belongs to an endpoint named here
    // fails, with the method's name in the message. An empty list passes. The names must be spelt
    // as the endpoints are declared, since a misspelt one matches nothing and so passes unnoticed.
    for (const DeclaredMethod &method : server->unimplementedMethods()) {
        for (std::string_view endpoint : {"projects", "bookPart", "frontMatter", "sceneRevisions", "sceneTags", "comment",
                                          "search", "emailIdp", "jwtRefresh", "plot", "plotThread", "timeline", "world",
                                          "worldNodeMention", "note", "mindMap", "screenplay",
                                          "researchBoard", "planningFolder", "task", "bookFormat", "releases",
                                          "downloadAccess"})
            EXPECT_NE(method.endpoint, endpoint) << method.method;
    }
}

TEST_F(DeclaredMethods, EveryMethodOfThePeopleAroundTheAuthorIsServed)
{
    for (const DeclaredMethod &method : server->unimplementedMethods()) {
        for (std::string_view endpoint : {"author", "team", "collaborator", "chat", "social", "blog", "discussion",
                                          "notifications", "notificationPreferences", "quest", "activityLog", "colorScheme"})
            EXPECT_NE(method.endpoint, endpoint) << method.method;
        EXPECT_NE(method.endpoint, "admin") << method.method;
        EXPECT_NE(method.endpoint, "connectorOAuth") << method.method;
        // This endpoint is checked by method, not as a whole, because its uploads belong to
        // different groups: the avatar here, the picture book illustration in the next test.
        EXPECT_FALSE(method.endpoint == "fileUpload" && method.method == "uploadAvatar");
    }
}

TEST_F(DeclaredMethods, EveryVisualBookAndCreativeDocumentMethodIsServed)
{
    for (const DeclaredMethod &method : server->unimplementedMethods()) {
        // These four endpoints must be served completely, whereas the two below are held to the
        // methods named.
        for (std::string_view endpoint : {"comicBook", "pictureBook", "creativeReview", "creativeProgress"})
            EXPECT_NE(method.endpoint, endpoint) << method.method;
        EXPECT_FALSE(method.endpoint == "fileUpload" && method.method == "uploadPictureBookIllustration");
        // Of the illustration endpoint, the studios read the references; the rest is the AI's.
        EXPECT_FALSE(method.endpoint == "illustration" && (method.method == "listStyleBibles" || method.method == "listCharacterSheets"))
            << method.method;
    }
}

TEST_F(DeclaredMethods, EveryAiMethodIsServed)
{
    // An unserved method of an endpoint outside this list, for example "backup", is left to the
    // other tests.
    for (const DeclaredMethod &method : server->unimplementedMethods())
        for (std::string_view endpoint : {"userApiKeys", "aiGenerate", "aiChat", "aiEditor", "manuscriptAnalysis", "nameGenerator",
                                          "coverArtGenerator"})
            EXPECT_NE(method.endpoint, endpoint) << method.method;
}

TEST_F(DeclaredMethods, EveryBackupAndCloudStorageMethodIsServed)
{
    // True unless the endpoint is one of the two, so a method of either fails the test and is
    // printed by name.
    for (const DeclaredMethod &method : server->unimplementedMethods())
        EXPECT_TRUE(method.endpoint != "backup" && method.endpoint != "cloudStorage") << method.method;
}

} // namespace
} // namespace brevadine::server::testing
