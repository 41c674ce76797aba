// tests/server/ai_keys_test.cpp: the author's AI platforms through the real client against a
// fake provider: keys saved, verified by a model list, switched and deleted, listed with a hint
// alone; local model connections the server can reach and those only the device can; and no key
// anywhere in the database or in a debug-level log.
#include "protocol/client/call_errors.h"
#include "tests/server/ai_fixture.h"
#include "tests/server/call_outcome.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

const QString kGoodKey = QStringLiteral("sk-good-4f1e9a7c2b3d8e6f");
const QString kBadKey = QStringLiteral("sk-bad-77aa01bb92cc3ddd");

class AiKeys : public WithFakeProvider<AnnAndBobFixture> {};

TEST_F(AiKeys, AreVerifiedSwitchedAndDeletedAndNeverStoredOrLoggedInTheClear)
{
    fake.acceptKeys({kGoodKey});
    const UserApiKeyStatus good = finish(ann->client->userApiKeys.saveKey(AiPlatform::openAi, QStringLiteral("  ") + kGoodKey));
    EXPECT_TRUE(good.isConfigured);
    EXPECT_TRUE(good.isEnabled);
    EXPECT_EQ(good.isValid, true);
    EXPECT_EQ(good.keyHint, QStringLiteral("8e6f"));
    EXPECT_TRUE(good.lastVerifiedAt);
    ASSERT_EQ(fake.requestsTo(QStringLiteral("/v1/models")).size(), 1u);
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/v1/models")).back().bearer(), kGoodKey);   // trimmed

    const UserApiKeyStatus bad = finish(ann->client->userApiKeys.saveKey(AiPlatform::anthropic, kBadKey));
    EXPECT_EQ(bad.isValid, false);
    ASSERT_TRUE(bad.lastError);
    EXPECT_TRUE(bad.lastError->contains(u"401")) << bad.lastError->toStdString();
    EXPECT_TRUE(bad.lastError->contains(u"Incorrect API key")) << bad.lastError->toStdString();

    // In the platforms' order, whatever order they were saved in.
    RecordList<UserApiKeyStatus> listed = finish(ann->client->userApiKeys.listKeys());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].platform, AiPlatform::anthropic);
    EXPECT_EQ(listed[1].platform, AiPlatform::openAi);

    fake.acceptKeys({kGoodKey, kBadKey});
    EXPECT_EQ(finish(ann->client->userApiKeys.verifyKey(AiPlatform::anthropic)).isValid, true);
    EXPECT_FALSE(finish(ann->client->userApiKeys.setEnabled(AiPlatform::openAi, false)).isEnabled);
    finish(ann->client->userApiKeys.deleteKey(AiPlatform::anthropic));
    listed = finish(ann->client->userApiKeys.listKeys());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].platform, AiPlatform::openAi);
    EXPECT_FALSE(listed[0].isEnabled);
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->userApiKeys.verifyKey(AiPlatform::anthropic)));

    const QByteArray stored = everythingStored();
    for (const QString &key : {kGoodKey, kBadKey}) {
        EXPECT_FALSE(stored.contains(key.toUtf8())) << key.toStdString();
        EXPECT_FALSE(stored.contains(key.toUtf8().toBase64())) << key.toStdString();
    }
    QFile log(server->logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("call userApiKeys.saveKey: 200"));   // the log is at debug level
    EXPECT_FALSE(logged.contains(kGoodKey.toUtf8()));
}

TEST_F(AiKeys, AKeyTheProviderQuotesBackIsNotInTheError)
{
    fake.answerNext(QStringLiteral("/v1/models"), FakeModelProvider::Answer::error(401, QStringLiteral("Incorrect API key provided: ") + kBadKey));
    const UserApiKeyStatus status = finish(ann->client->userApiKeys.saveKey(AiPlatform::openAi, kBadKey));
    ASSERT_TRUE(status.lastError);
    EXPECT_FALSE(status.lastError->contains(kBadKey));
    EXPECT_TRUE(status.lastError->contains(u"Incorrect API key provided"));
}

TEST_F(AiKeys, AnEmptyKeyOrALocalPlatformIsRefused)
{
    EXPECT_EQ(outcomeOf(ann->client->userApiKeys.saveKey(AiPlatform::openAi, QStringLiteral("   "))), Outcome::BadRequest);
    EXPECT_EQ(outcomeOf(ann->client->userApiKeys.saveKey(AiPlatform::ollama, kGoodKey)), Outcome::BadRequest);
    EXPECT_TRUE(finish(ann->client->userApiKeys.listKeys()).empty());
}

// A local model server the server can reach is verified and used by the server itself, with the
// connection's own key; one that only the device reaches is never called by the server.
TEST_F(AiKeys, ALocalConnectionIsReachedByTheServerOnlyWhenMarkedSo)
{
    const QString localKey = QStringLiteral("local-secret-0a0b0c0d");
    const UserApiKeyStatus saved = finish(ann->client->userApiKeys.saveLocalConnection(
        AiPlatform::lmStudio, fake.baseUrl() + QStringLiteral("/v1/"), QStringLiteral("local-model"), localKey, true, false, std::nullopt));
    EXPECT_TRUE(saved.serverReachable);
    EXPECT_FALSE(saved.isValid);
    EXPECT_EQ(saved.model, QStringLiteral("local-model"));
    EXPECT_EQ(finish(ann->client->userApiKeys.verifyKey(AiPlatform::lmStudio)).isValid, true);
    ASSERT_EQ(fake.requestsTo(QStringLiteral("/v1/models")).size(), 1u);
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/v1/models")).back().bearer(), localKey);

    fake.answerNext(QStringLiteral("/v1/chat/completions"), FakeModelProvider::Answer::chat(QStringLiteral("[\"Mara (quiet)\"]")));
    const std::vector<QString> names = finish(ann->client->nameGenerator.generateNames(
        QStringLiteral("Character"), QStringLiteral("Fantasy"), QString(), QStringLiteral("Any"), 1, AiPlatform::lmStudio));
    const auto chats = fake.requestsTo(QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].json().value("model", std::string()), "local-model");

    const std::size_t before = fake.requests().size();
    const UserApiKeyStatus device = finish(ann->client->userApiKeys.saveLocalConnection(
        AiPlatform::ollama, QStringLiteral("http://localhost:11434"), QStringLiteral("llama3.1"), std::nullopt, false, true, std::nullopt));
    EXPECT_FALSE(device.serverReachable);
    EXPECT_EQ(device.isValid, true);   // the device's own test
    EXPECT_EQ(outcomeOf(ann->client->userApiKeys.verifyKey(AiPlatform::ollama)), Outcome::BadRequest);
    const auto refused = failureOf<ServerCallBadRequest>(ann->client->nameGenerator.generateNames(
        QStringLiteral("Place"), QStringLiteral("Fantasy"), QString(), QString(), 2, AiPlatform::ollama));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->body().contains(u"runs on your device")) << refused->body().toStdString();
    const UserApiKeyStatus failed = finish(ann->client->userApiKeys.setLocalVerified(AiPlatform::ollama, false, QStringLiteral("Connection refused")));
    EXPECT_EQ(failed.isValid, false);
    EXPECT_EQ(failed.lastError, QStringLiteral("Connection refused"));
    EXPECT_EQ(fake.requests().size(), before);   // the server never called the device's address

    QFile log(server->logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains(localKey.toUtf8()));
    EXPECT_FALSE(everythingStored().contains(localKey.toUtf8()));
}

TEST_F(AiKeys, AnOllamaConnectionIsVerifiedByItsOwnModelList)
{
    finish(ann->client->userApiKeys.saveLocalConnection(AiPlatform::ollama, fake.baseUrl(), QStringLiteral("llama3.1"),
                                                        std::nullopt, true, false, std::nullopt));
    EXPECT_EQ(finish(ann->client->userApiKeys.verifyKey(AiPlatform::ollama)).isValid, true);
    ASSERT_EQ(fake.requestsTo(QStringLiteral("/api/tags")).size(), 1u);
    EXPECT_TRUE(fake.requestsTo(QStringLiteral("/api/tags"))[0].bearer().isEmpty());
}

struct BadAddress
{
    const char *name;
    QString address;
};

class LocalAddresses : public AiKeys, public ::testing::WithParamInterface<BadAddress> {};

TEST_P(LocalAddresses, OnlyPlainHttpOrHttpsRootsAreStored)
{
    EXPECT_EQ(outcomeOf(ann->client->userApiKeys.saveLocalConnection(AiPlatform::lmStudio, GetParam().address,
                                                                      QStringLiteral("m"), std::nullopt, true, false, std::nullopt)),
              Outcome::BadRequest);
    EXPECT_TRUE(finish(ann->client->userApiKeys.listKeys()).empty());
}

INSTANTIATE_TEST_SUITE_P(Addresses, LocalAddresses, ::testing::Values(
    BadAddress{"file", QStringLiteral("file:///etc/passwd")},
    BadAddress{"ftp", QStringLiteral("ftp://127.0.0.1:21")},
    BadAddress{"no_host", QStringLiteral("http://")},
    BadAddress{"user_info", QStringLiteral("http://me:secret@127.0.0.1:1234")},
    BadAddress{"query", QStringLiteral("http://127.0.0.1:1234/?next=http://elsewhere")},
    BadAddress{"empty", QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AiKeys, AToolPreferenceIsOneRecordPerToolKey)
{
    finish(ann->client->userApiKeys.setToolPreference(QStringLiteral("ai_editor"), AiPlatform::openAi));
    finish(ann->client->userApiKeys.setToolPreference(QStringLiteral("cover_art"), AiPlatform::googleGemini));
    finish(ann->client->userApiKeys.setToolPreference(QStringLiteral("ai_editor"), AiPlatform::anthropic));
    const RecordList<ToolPlatformPreference> preferences = finish(ann->client->userApiKeys.getToolPreferences());
    ASSERT_EQ(preferences.size(), 2u);
    for (const ToolPlatformPreference &preference : preferences)
        EXPECT_EQ(preference.platform, preference.toolKey == u"ai_editor" ? AiPlatform::anthropic : AiPlatform::googleGemini);
    EXPECT_EQ(outcomeOf(ann->client->userApiKeys.setToolPreference(QStringLiteral(" "), AiPlatform::openAi)), Outcome::BadRequest);
}

// What is Ann's stays hers: Bob sees none of it, cannot use her key, and cannot delete any of it.
TEST_F(AiKeys, AnotherAuthorCannotReadUseOrDeleteOnesKeysPreferencesOrHistory)
{
    finish(ann->client->userApiKeys.saveKey(AiPlatform::openAi, kGoodKey));
    finish(ann->client->userApiKeys.setToolPreference(QStringLiteral("name_generator"), AiPlatform::openAi));
    fake.answerNext(QStringLiteral("/v1/chat/completions"), FakeModelProvider::Answer::chat(QStringLiteral("[\"Ilse (wry)\"]")));
    finish(ann->client->nameGenerator.generateNames(QStringLiteral("Character"), QStringLiteral("Noir"), QString(), QString(), 1,
                                                    AiPlatform::openAi));
    finish(ann->client->coverArtGenerator.generateCoverArt(QStringLiteral("Noir"), QStringLiteral("Tense"), QStringLiteral("Ink"),
                                                           QStringLiteral("Grey"), QStringLiteral("A rainy street"),
                                                           QStringLiteral("Square"), std::nullopt, std::nullopt, AiPlatform::openAi));
    const Uuid namesRun = finish(ann->client->nameGenerator.getHistory()).at(0).id;
    const Uuid cover = finish(ann->client->coverArtGenerator.getHistory()).at(0).id;

    EXPECT_TRUE(finish(bob->client->userApiKeys.listKeys()).empty());
    EXPECT_TRUE(finish(bob->client->userApiKeys.getToolPreferences()).empty());
    EXPECT_TRUE(finish(bob->client->nameGenerator.getHistory()).empty());
    EXPECT_TRUE(finish(bob->client->coverArtGenerator.getHistory()).empty());
    const std::size_t chats = fake.requestsTo(QStringLiteral("/v1/chat/completions")).size();
    EXPECT_EQ(outcomeOf(bob->client->nameGenerator.generateNames(QStringLiteral("Place"), QStringLiteral("Noir"), QString(),
                                                                 QString(), 2, AiPlatform::openAi)),
              Outcome::BadRequest);
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/v1/chat/completions")).size(), chats);
    finish(bob->client->userApiKeys.deleteKey(AiPlatform::openAi));
    EXPECT_EQ(outcomeOf(bob->client->userApiKeys.setEnabled(AiPlatform::openAi, false)), Outcome::NotFound);
    EXPECT_EQ(outcomeOf(bob->client->nameGenerator.deleteHistory(namesRun)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(bob->client->coverArtGenerator.deleteHistory(cover)), Outcome::Forbidden);

    const RecordList<UserApiKeyStatus> annsKeys = finish(ann->client->userApiKeys.listKeys());
    ASSERT_EQ(annsKeys.size(), 1u);
    EXPECT_TRUE(annsKeys[0].isEnabled);
    EXPECT_EQ(finish(ann->client->userApiKeys.getToolPreferences()).size(), 1u);
    EXPECT_EQ(finish(ann->client->nameGenerator.getHistory()).size(), 1u);
    EXPECT_EQ(finish(ann->client->coverArtGenerator.getHistory()).size(), 1u);
}

} // namespace
} // namespace brevadine::server::testing
