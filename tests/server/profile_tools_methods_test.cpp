// tests/server/profile_tools_methods_test.cpp: the administrators' view as another author and its
// audit record, their author search, profile pictures, a repeated addition of a published work,
// and the consents that outside connectors ask for.
#include "server/operations/connector_consents.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "server/uploads/cover_uploads.h"
#include "tests/server/test_images.h"
#include "tests/server/author_fixtures.h"
#include "tests/server/call_outcome.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QUrlQuery>

namespace brevadine::server::testing {
namespace {

// Drives a running server through the typed clients of two signed-in authors, ann and bob, and
// checks both what the calls answer and what the server then holds. Calls expected to succeed go
// through finish, which yields their value, while refusals are compared as an Outcome. Where an
// answer alone would not prove the effect, the tests read the database, the record store or a
// plain HTTP reply. Consent requests enter on the server object itself, and the authors then
// decide them through their clients.
QByteArray png() { return imageBytes("PNG"); }

class ProfileTools : public AnnAndBobFixture
{
protected:
    // Replaces the account's whole scope value in the database. The author stays signed in with
    // the same client, so the tests also rely on the new scope counting without another login.
    void makeAdmin(const SignedInAuthor &author)
    {
        server->database().run(QStringLiteral("UPDATE accounts SET scopes = ? WHERE email = ?"), {QStringLiteral("admin"), author.email});
    }
    // Gives -1 when no row can be read, so a failed count cannot pass for an empty log.
    int auditRows()
    {
        QSqlQuery count = server->database().run(QStringLiteral("SELECT COUNT(*) FROM impersonation_log"));
        return count.next() ? count.value(0).toInt() : -1;
    }
    // The state holds a space and an ampersand on purpose: put unescaped into the return address,
    // it would be cut at the ampersand and come back as "s t".
    ConnectorConsentRequest consentRequest(QString redirect = QStringLiteral("http://127.0.0.1:7777/callback"))
    {
        return {QStringLiteral("mcp-tool"), QStringLiteral("https://studio.example/mcp"),
                {QStringLiteral("workspace:read"), QStringLiteral("workspace:delete")}, std::move(redirect),
                QStringLiteral("s t&ate"), QStringLiteral("challenge")};
    }
};

TEST_F(ProfileTools, AViewAsAnotherAuthorIsRecordedForAnAdministratorAndRefusedToEveryoneElse)
{
    EXPECT_EQ(outcomeOf(ann->client->admin.logImpersonationStart(bob->profile.id)), Outcome::Forbidden);
    EXPECT_EQ(auditRows(), 0);

    makeAdmin(*ann);
    // An unknown target must leave no row either; the check below that the log holds a single row
    // covers this call too.
    EXPECT_EQ(outcomeOf(ann->client->admin.logImpersonationStart(Uuid::random())), Outcome::NotFound);
    finish(ann->client->admin.logImpersonationStart(bob->profile.id));
    QSqlQuery row = server->database().run(QStringLiteral("SELECT admin_profile_id, target_author_id FROM impersonation_log"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), ann->profile.id.toString());
    EXPECT_EQ(row.value(1).toString(), bob->profile.id.toString());
    EXPECT_FALSE(row.next());
}

TEST_F(ProfileTools, AnAdministratorFindsAuthorsByPenNameOrEmail)
{
    finish(bob->client->author.updateProfile(bob->profile.id, QStringLiteral("Robin Hale"), std::nullopt, std::nullopt, std::nullopt, false));
    EXPECT_EQ(outcomeOf(ann->client->admin.searchAuthors(QStringLiteral("rob"))), Outcome::Forbidden);
    makeAdmin(*ann);
    // Each query tests one rule: a name matches whatever its case, so does part of an email
    // address, and surrounding blanks are dropped, since "Robin Hale" has no blank after "Hale".
    for (const QString &query : {QStringLiteral("robin"), QStringLiteral("BOB@example"), QStringLiteral(" hale ")}) {
        const RecordList<AuthorProfile> found = finish(ann->client->admin.searchAuthors(query));
        ASSERT_EQ(found.size(), 1u) << query.toStdString();
        EXPECT_EQ(found.front().id, bob->profile.id);
    }
    EXPECT_EQ(finish(ann->client->admin.searchAuthors(QStringLiteral("example.com"))).size(), 2u);
    // A blank query finds nobody; taken as an empty search text it would match every author.
    EXPECT_TRUE(finish(ann->client->admin.searchAuthors(QStringLiteral("  "))).empty());
}

TEST_F(ProfileTools, AProfilePictureIsStoredUnderTheServersNameAndServedWithItsTypeAndALargeOneIsRefused)
{
    // The name sent climbs out of its folder, so the address must owe nothing to it.
    const QString address = finish(ann->client->fileUpload.uploadAvatar(png(), QStringLiteral("../../me.png")));
    EXPECT_TRUE(address.startsWith(QLatin1String(kAvatarUrlPath)));
    EXPECT_FALSE(address.contains(QLatin1String("me.png")));

    // A bare network manager carries none of ann's sign-in, so the picture has to be served to a
    // plain GET.
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server->baseUrl() + address)));
    ASSERT_TRUE(spinUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->readAll(), png());
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"image/png");
    reply->deleteLater();

    // Starts as a real PNG and exceeds the limit by just the length of that picture, so size is
    // the reason for refusal. The six GIF bytes below are well within the limit and are refused
    // for their type, with a different outcome.
    const QByteArray large = png() + QByteArray(kMaxAvatarBytes, 'x');
    EXPECT_EQ(outcomeOf(ann->client->fileUpload.uploadAvatar(large, QStringLiteral("big.png"))), Outcome::Other);
    EXPECT_EQ(outcomeOf(ann->client->fileUpload.uploadAvatar(QByteArray("GIF89a"), QStringLiteral("a.gif"))), Outcome::BadRequest);
}

TEST_F(ProfileTools, ARepeatedAdditionOfAWorkStoresItOnceAndAnIdOfAnotherAuthorIsNotTaken)
{
    PublishedWork work;
    work.title = QStringLiteral("Tides");
    finish(ann->client->social.addPublishedWork(ann->profile.id, work));
    // The same object goes out again, so both calls carry one id and the second must not add a
    // row.
    finish(ann->client->social.addPublishedWork(ann->profile.id, work));
    EXPECT_EQ(server->records().ofOwner<PublishedWork>(ann->profile.id).size(), 1u);

    // Bob sends the id that ann's work already has: his copy gets another id, and hers stays in
    // place.
    const PublishedWork bobs = finish(bob->client->social.addPublishedWork(bob->profile.id, work));
    EXPECT_NE(bobs.id, work.id);
    EXPECT_EQ(server->records().ofOwner<PublishedWork>(ann->profile.id).size(), 1u);
}

TEST_F(ProfileTools, AConsentIsShownToTheSignedInAuthorAndDecidedOnce)
{
    // The request names no author; whoever is signed in can open and decide it, as ann does here
    // and bob does further down.
    const Uuid allowed = server->requestConnectorConsent(consentRequest());
    const ConnectorOAuthConsent shown = finish(ann->client->connectorOAuth.getPendingConsent(allowed));
    EXPECT_EQ(shown.clientId, u"mcp-tool");
    EXPECT_EQ(shown.resource, u"https://studio.example/mcp");
    EXPECT_EQ(shown.scopes, (std::vector<QString>{QStringLiteral("workspace:read"), QStringLiteral("workspace:delete")}));

    const QUrl back(finish(ann->client->connectorOAuth.approveConsent(allowed)));
    EXPECT_EQ(back.toString(QUrl::RemoveQuery), u"http://127.0.0.1:7777/callback");
    const QUrlQuery query(back);
    EXPECT_GE(query.queryItemValue(QStringLiteral("code")).size(), 40);
    // Full decoding is needed to compare with the original text, because the default form may
    // leave the ampersand percent-encoded.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded), u"s t&ate");
    // Approval uses the consent up: a second approval, which could yield a second code, and a
    // further look both find nothing.
    EXPECT_EQ(outcomeOf(ann->client->connectorOAuth.approveConsent(allowed)), Outcome::NotFound);
    EXPECT_EQ(outcomeOf(ann->client->connectorOAuth.getPendingConsent(allowed)), Outcome::NotFound);

    const Uuid denied = server->requestConnectorConsent(consentRequest());
    EXPECT_EQ(QUrlQuery(QUrl(finish(bob->client->connectorOAuth.denyConsent(denied)))).queryItemValue(QStringLiteral("error")),
              u"access_denied");
    EXPECT_EQ(outcomeOf(bob->client->connectorOAuth.approveConsent(denied)), Outcome::NotFound);

    const Uuid expired = server->requestConnectorConsent(consentRequest());
    // Moves the test's clock one second past the lifetime. Nobody decided this consent, so its age
    // alone makes it unfindable.
    clock.advance(kConsentLifetime + std::chrono::seconds(1));
    EXPECT_EQ(outcomeOf(ann->client->connectorOAuth.getPendingConsent(expired)), Outcome::NotFound);
}

TEST_F(ProfileTools, AConsentRequestWithAReturnAddressElsewhereThanHttpsOrThisMachineIsRefused)
{
    // Plain http passes only for this machine, as the default address of consentRequest shows. The
    // last entry is https and fails for its fragment, since https without one is accepted below.
    for (const QString &redirect : {QStringLiteral("http://evil.example/cb"), QStringLiteral("javascript:alert(1)"),
                                    QStringLiteral("file:///etc/passwd"), QStringLiteral("https://a.example/cb#frag")})
        EXPECT_THROW((void)server->requestConnectorConsent(consentRequest(redirect)), CallFailure) << redirect.toStdString();
    EXPECT_NO_THROW((void)server->requestConnectorConsent(consentRequest(QStringLiteral("https://tool.example/cb"))));
}

TEST_F(ProfileTools, AnInjectedFailureAnswersAsAServerFaultAndWritesNothing)
{
    // Only the next call of this method fails; the identical call at the end goes through.
    server->failNextCall(QStringLiteral("social"), QStringLiteral("addPublishedWork"));
    PublishedWork work;
    work.title = QStringLiteral("Tides");
    EXPECT_EQ(outcomeOf(ann->client->social.addPublishedWork(ann->profile.id, work)), Outcome::Other);
    // Checked before the retry, because a work sent again under the same id is stored once, and a
    // row left by the failed call would then go unnoticed.
    EXPECT_TRUE(server->records().ofOwner<PublishedWork>(ann->profile.id).empty());
    finish(ann->client->social.addPublishedWork(ann->profile.id, work));
    EXPECT_EQ(server->records().ofOwner<PublishedWork>(ann->profile.id).size(), 1u);
}

} // namespace
} // namespace brevadine::server::testing
