// tests/server/ai_request_line_test.cpp: the requests to one model provider go a set number at a
// time and the rest wait in line. A request's time limit counts from when it is sent, so a slow
// provider's answers all arrive however long the line; one that waits in line too long is told
// the server is busy, is never sent, and nothing blames the provider for it.
#include "protocol/client/call_errors.h"
#include "tests/server/ai_fixture.h"

namespace brevadine::server::testing {
namespace {

using Answer = FakeModelProvider::Answer;
using protocol::testing::start;

// One request at a time; generations are limited to 3 seconds (ai_fixture.h) unless a test says.
class AiRequestLine : public WithFakeProvider<AnnAndBobFixture>
{
protected:
    explicit AiRequestLine(std::chrono::milliseconds queueLimit) { setRequestLine(1, queueLimit); }

    // Every author's call at once, each a chat the provider answers after `delay`.
    std::vector<std::shared_ptr<protocol::testing::Outcome<QString>>> askAtOnce(int authors, std::chrono::milliseconds delay)
    {
        m_more.clear();
        for (int i = 2; i < authors; ++i)
            m_more.push_back(registerAuthor(QStringLiteral("author%1@example.com").arg(i)));
        std::vector<SignedInAuthor *> everyone{ann.get(), bob.get()};
        for (const auto &author : m_more)
            everyone.push_back(author.get());
        std::vector<std::shared_ptr<protocol::testing::Outcome<QString>>> outcomes;
        for (SignedInAuthor *author : everyone) {
            Answer answer = Answer::chat(QStringLiteral("{\"summary\":\"In its turn\"}"));
            answer.delay = delay;
            fake.answerNext(QStringLiteral("/v1/chat/completions"), answer);
            outcomes.push_back(start(author->client->aiEditor.analyzeText(QStringLiteral("It rained."), std::vector<QString>(),
                                                                          QString(), std::nullopt)));
        }
        EXPECT_TRUE(spinUntil([&] { return std::ranges::all_of(outcomes, [](const auto &each) { return each->done; }); }));
        return outcomes;
    }

private:
    std::vector<std::unique_ptr<SignedInAuthor>> m_more;
};

class AiRequestLineOfPatience : public AiRequestLine
{
protected:
    AiRequestLineOfPatience() : AiRequestLine(std::chrono::seconds(60)) {}
};

class AiRequestLineOfOneSecond : public AiRequestLine
{
protected:
    // The provider's own limit far above its two and a half seconds: only the line's second counts.
    AiRequestLineOfOneSecond() : AiRequestLine(std::chrono::seconds(1)) { setGenerationLimit(std::chrono::seconds(10)); }
};

// Four calls of a second each, one after another: the last is sent after three seconds in line,
// the generation limit, and is answered all the same.
TEST_F(AiRequestLineOfPatience, TheTimeInLineDoesNotCountAgainstTheProvider)
{
    for (const auto &outcome : askAtOnce(4, std::chrono::seconds(1))) {
        try {
            EXPECT_TRUE(outcome->get().contains(u"In its turn"));
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what();
        }
    }
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/v1/chat/completions")).size(), 4U);
    EXPECT_EQ(fake.mostAtOnce(), 1);
}

// The first call holds the provider for two and a half seconds; the two behind it give up after
// one second in line, are told the server is busy, and never reach the provider.
TEST_F(AiRequestLineOfOneSecond, ACallThatWaitedTooLongIsToldTheServerIsBusy)
{
    int answered = 0;
    int busy = 0;
    for (const auto &outcome : askAtOnce(3, std::chrono::milliseconds(2500))) {
        try {
            EXPECT_TRUE(outcome->get().contains(u"In its turn"));
            ++answered;
        } catch (const ServerCallException &refused) {
            EXPECT_EQ(refused.statusCode(), 503);
            EXPECT_TRUE(refused.body().startsWith(u"The server is busy with other AI requests")) << refused.body().toStdString();
            EXPECT_FALSE(refused.body().contains(u"provider")) << refused.body().toStdString();
            ++busy;
        }
    }
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(busy, 2);
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/v1/chat/completions")).size(), 1U);
}

} // namespace
} // namespace brevadine::server::testing
