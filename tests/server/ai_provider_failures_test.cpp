// tests/server/ai_provider_failures_test.cpp: a provider that fails answers the caller with an
// error that says so, never with a success: a bad status, a body that is no JSON, no choice, a
// reply too slow or too large, one cut off, a redirect (never followed), an image that is no
// PNG. A slow provider holds up nobody else: another author's calls are answered meanwhile.
#include "protocol/client/call_errors.h"
#include "tests/server/ai_fixture.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;
using Answer = FakeModelProvider::Answer;

class AiProviderFailures : public WithFakeProvider<AnnAndBobFixture> {};

Answer slowly(Answer answer, std::chrono::milliseconds delay)
{
    answer.delay = delay;
    return answer;
}

Answer trickled(Answer answer)
{
    answer.trickleBytes = 2;
    answer.trickleInterval = std::chrono::milliseconds(100);
    return answer;
}

Answer cutOff(Answer answer)
{
    answer.cutAfter = answer.body.size() / 2;
    return answer;
}

Answer huge()
{
    // A text answer of 30 MB: well-formed, only too large to take.
    const QByteArray filler(30 * 1024 * 1024, 'a');
    return Answer{.body = "{\"choices\":[{\"message\":{\"content\":\"" + filler + "\"}}]}"};
}

struct FailingReply
{
    const char *name;
    std::function<Answer()> answer;
    const char *says;
};

class FailingReplies : public AiProviderFailures, public ::testing::WithParamInterface<FailingReply> {};

TEST_P(FailingReplies, AnswerTheCallerWithAnErrorThatSaysSo)
{
    fake.answerNext(QStringLiteral("/v1/chat/completions"), GetParam().answer());
    const auto refused = failureOf<ServerCallBadRequest>(ann->client->aiEditor.analyzeText(
        QStringLiteral("It was a dark night."), std::vector<QString>(), QString(), std::nullopt));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->body().contains(QString::fromUtf8(GetParam().says))) << refused->body().toStdString();
    EXPECT_FALSE(refused->body().contains(kDefaultKey));
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/v1/chat/completions")).size(), 1u);   // nothing was retried or redirected
}

INSTANTIATE_TEST_SUITE_P(Replies, FailingReplies, ::testing::Values(
    FailingReply{"status_500", [] { return Answer::error(500, QStringLiteral("The model is overloaded")); },
                 "answered with status 500: The model is overloaded"},
    FailingReply{"not_json", [] { return Answer::raw(200, "<html>Gateway</html>", "text/html"); }, "is not JSON"},
    FailingReply{"empty_choices", [] { return Answer::emptyChoices(); }, "holds no text"},
    FailingReply{"no_json_review", [] { return Answer::chat(QStringLiteral("I would rather not.")); }, "holds no JSON object"},
    FailingReply{"after_the_limit", [] { return slowly(Answer::chat(QStringLiteral("{}")), std::chrono::seconds(4)); },
                 "did not answer within 3 seconds"},
    FailingReply{"trickled_past_the_limit", [] { return trickled(Answer::chat(QStringLiteral("{\"summary\":\"Slow and steady\"}"))); },
                 "did not answer within 3 seconds"},
    FailingReply{"of_30_mb", huge, "larger than 24 MB"},
    FailingReply{"cut_off", [] { return cutOff(Answer::chat(QStringLiteral("{\"summary\":\"Half\"}"))); }, "cut off"},
    FailingReply{"redirected", [] { return Answer::redirect("/v1/chat/completions?again=1"); }, "answered with status 302"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AiProviderFailures, AnImageThatIsNoPngIsRefused)
{
    fake.answerNext(QStringLiteral("/v1/images/generations"), Answer::image(QByteArray("GIF89a not a png at all")));
    finish(ann->client->userApiKeys.saveKey(AiPlatform::openAi, QStringLiteral("sk-ann-openai-0123456789")));
    const auto refused = failureOf<ServerCallBadRequest>(ann->client->coverArtGenerator.generateCoverArt(
        QStringLiteral("Fantasy"), QString(), QString(), QString(), QString(), QStringLiteral("Square"), std::nullopt, std::nullopt,
        AiPlatform::openAi));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->body().contains(u"is not a PNG")) << refused->body().toStdString();
    EXPECT_TRUE(finish(ann->client->coverArtGenerator.getHistory()).empty());
}

// Long enough for Bob's calls on a loaded machine, short enough for the test's hang guard.
class ASlowProvider : public WithFakeProvider<AnnAndBobFixture>
{
protected:
    ASlowProvider() { setGenerationLimit(std::chrono::seconds(10)); }
};

TEST_F(ASlowProvider, TimesOutWhileOtherAuthorsCallsAreAnswered)
{
    fake.answerNext(QStringLiteral("/v1/chat/completions"), slowly(Answer::chat(QStringLiteral("[\"Too late (x)\"]")), std::chrono::seconds(60)));
    const auto waiting = protocol::testing::start(ann->client->nameGenerator.generateNames(
        QStringLiteral("Character"), QStringLiteral("Fantasy"), QString(), QString(), 1, std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return !fake.requestsTo(QStringLiteral("/v1/chat/completions")).empty(); }));

    // Ann's call waits for the provider with no transaction open: Bob writes and reads meanwhile.
    const Project bobs = finish(bob->client->projects.createProject(NewProjectRequest{.authorProfile = bob->profile, .name = QStringLiteral("Spring")}));
    finish(bob->client->userApiKeys.setToolPreference(QStringLiteral("ai_chat"), AiPlatform::openAi));
    EXPECT_EQ(finish(bob->client->projects.getProjectsForAuthor(bob->profile)).size(), 1u);
    finish(ann->client->userApiKeys.listKeys());
    EXPECT_FALSE(waiting->done);
    (void)bobs;

    ASSERT_TRUE(spinUntil([&] { return waiting->done; }));
    try {
        waiting->get();
        ADD_FAILURE() << "a call whose provider never answered succeeded";
    } catch (const ServerCallBadRequest &refused) {
        EXPECT_TRUE(refused.body().contains(u"did not answer within 10 seconds")) << refused.body().toStdString();
    }
    EXPECT_TRUE(finish(ann->client->nameGenerator.getHistory()).empty());   // a failed run is not recorded
}

} // namespace
} // namespace brevadine::server::testing
