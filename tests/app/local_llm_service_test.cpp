// tests/app/local_llm_service_test.cpp: the device's local model client against the fake model
// provider on loopback: the paths, headers and bodies of each platform, the error texts of a
// refused list and a failed generation, replies of the wrong shape, a reply that trickles past
// the limit of the whole exchange and one too large to read; the base address cleaned as a
// table and from random input.
#include "app/ai/local_llm_service.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/fake_model_provider.h"
#include "tests/support/qt_printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using brevadine::testing::FakeModelProvider;
using protocol::AiPlatform;
using protocol::testing::finish;
using Answer = FakeModelProvider::Answer;

// The text of what the task threw; empty when it did not throw.
template<typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        // The task's value is dropped, so only an exception leaves a trace here. An exception with
        // an empty message would look like success, which is why a check for a non-empty result
        // proves both that the task threw and that it gave a text.
        finish(std::move(task));
    } catch (const std::exception &error) {
        // Read as UTF-8 so that accented letters and the ellipsis in a message compare as
        // characters. Anything thrown that is not a std::exception passes through and fails the
        // test.
        return QString::fromUtf8(error.what());
    }
    return {};
}

// GoogleTest builds a new fixture for each test, so every test queues its answers on a provider of
// its own.
class LocalLlmServiceTest : public ::testing::Test
{
protected:
    FakeModelProvider fake;
};

TEST_F(LocalLlmServiceTest, EachPlatformListsItsModelsFromItsOwnPathWithTheTrimmedKey)
{
    fake.answerNext(QStringLiteral("/v1/models"), Answer::models({"qwen2.5-7b", "", "llama-3.1-8b"}));
    // The typed address ends in "/v1/ ". The space goes first, then the slash, then "/v1", and the
    // request path brings its own "/v1" back. If the suffix stayed, the request would go to
    // /v1/v1/models and the count below would be 0.
    const QStringList lmStudio = finish(LocalLlmService::listModels(AiPlatform::lmStudio, fake.baseUrl() + QStringLiteral("/v1/ "),
                                                                    QStringLiteral("  lm-secret ")));
    EXPECT_EQ(lmStudio, (QStringList{"qwen2.5-7b", "llama-3.1-8b"})) << "an empty id is left out";
    // An assertion that stops the test, because front() on an empty list is undefined. The exact
    // count also shows that listing takes a single request.
    ASSERT_EQ(fake.requestsTo(QStringLiteral("/v1/models")).size(), 1u);
    const FakeModelProvider::Request listing = fake.requestsTo(QStringLiteral("/v1/models")).front();
    EXPECT_EQ(listing.method, QStringLiteral("GET"));
    EXPECT_EQ(listing.header("Authorization"), QByteArray("Bearer lm-secret"));

    fake.answerNext(QStringLiteral("/api/tags"), Answer::ollamaTags({"llama3.1:8b", "mistral:7b"}));
    const QStringList ollama = finish(LocalLlmService::listModels(AiPlatform::ollama, fake.baseUrl() + QStringLiteral("//"),
                                                                  QStringLiteral("   ")));
    EXPECT_EQ(ollama, (QStringList{"llama3.1:8b", "mistral:7b"}));
    ASSERT_EQ(fake.requestsTo(QStringLiteral("/api/tags")).size(), 1u);
    EXPECT_TRUE(fake.requestsTo(QStringLiteral("/api/tags")).front().header("Authorization").isEmpty())
        << "a key of spaces sends no header";
}

TEST_F(LocalLlmServiceTest, ModelListsOfTheWrongShape)
{
    // The rows separate a list that is absent from one that cannot be read. An object without the
    // expected member counts as a successful connection with no models, while a body that is no
    // JSON object, or a member of the wrong kind, is a failure.
    const struct
    {
        const char *name;
        AiPlatform platform;
        const char *path;
        QByteArray body;
        QStringList models;   // when it is read
        bool fails;
    } rows[] = {
        {"ollama_without_models", AiPlatform::ollama, "/api/tags", R"({"other":[]})", {}, false},
        {"ollama_entries_without_names", AiPlatform::ollama, "/api/tags", R"({"models":[{"size":1},{"name":""},{"name":"phi3"}]})", {"phi3"}, false},
        {"openai_without_data", AiPlatform::lmStudio, "/v1/models", R"({"object":"list"})", {}, false},
        {"not_json", AiPlatform::lmStudio, "/v1/models", "<html>LM Studio</html>", {}, true},
        {"json_but_no_object", AiPlatform::ollama, "/api/tags", "[1,2]", {}, true},
        {"list_of_the_wrong_kind", AiPlatform::lmStudio, "/v1/models", R"({"data":"qwen"})", {}, true},
    };
    for (const auto &row : rows) {
        // Every row goes out with status 200 and a JSON content type, even the HTML one, so only
        // the body can decide the outcome.
        fake.answerNext(QString::fromLatin1(row.path), Answer::raw(200, row.body, "application/json"));
        const LocalConnectResult result = finish(LocalLlmService::connect(row.platform, fake.baseUrl(), std::nullopt));
        // Success and error text exclude each other: ok is true exactly when error is empty. The
        // model list is empty on failure, but also for a server that has no models, so it cannot
        // stand in for ok.
        EXPECT_EQ(result.ok, !row.fails) << row.name;
        EXPECT_EQ(result.models, row.models) << row.name;
        EXPECT_EQ(result.error.has_value(), row.fails) << row.name;
    }
}

TEST_F(LocalLlmServiceTest, ARefusedListIsAFailedConnectionThatQuotesTheStatusAndABoundedBody)
{
    fake.answerNext(QStringLiteral("/v1/models"), Answer::raw(404, "Not Found: no route /v1/models"));
    const LocalConnectResult refused = finish(LocalLlmService::connect(AiPlatform::lmStudio, fake.baseUrl(), std::nullopt));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.models.isEmpty());
    EXPECT_EQ(refused.error, QStringLiteral("HTTP 404: Not Found: no route /v1/models"));

    // A misbehaving server's megabyte of body is not copied into the message.
    fake.answerNext(QStringLiteral("/api/tags"), Answer::raw(502, QByteArray(1'000'000, 'x')));
    const LocalConnectResult huge = finish(LocalLlmService::connect(AiPlatform::ollama, fake.baseUrl(), std::nullopt));
    ASSERT_TRUE(huge.error);
    EXPECT_TRUE(huge.error->startsWith(QStringLiteral("HTTP 502: xxxx")));
    // "HTTP 502: " takes 10 characters, so the sum allows 2000 characters of quoted body, the
    // prefix and 10 to spare.
    EXPECT_LE(huge.error->size(), 2000 + 20);

    // Nothing is expected to listen on port 1, so the connection itself fails. The wording comes
    // from below the HTTP layer, hence only its presence is checked; value_or turns a missing
    // error into an empty string, which fails the check.
    const LocalConnectResult nobody = finish(LocalLlmService::connect(AiPlatform::ollama, QStringLiteral("http://127.0.0.1:1"), std::nullopt));
    EXPECT_FALSE(nobody.ok);
    EXPECT_FALSE(nobody.error.value_or(QString()).isEmpty());
    // An address that is no URL must also come back as a result with ok false. An exception out of
    // connect() would end the test here.
    const LocalConnectResult garbled = finish(LocalLlmService::connect(AiPlatform::ollama, QStringLiteral("not an address"), std::nullopt));
    EXPECT_FALSE(garbled.ok);
}

TEST_F(LocalLlmServiceTest, GenerationPostsTheChatWithTheTrimmedKeyAndReturnsTheFirstChoice)
{
    // The key list stays in force for the whole test: the first request passes with the trimmed
    // key, and the later one without a key gets the 401.
    fake.acceptKeys({QStringLiteral("lm-secret")});   // a server that refuses every request without its key
    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::chat(QStringLiteral("  The ice sang.\n")));
    const QString text = finish(LocalLlmService::generateText(fake.baseUrl() + QStringLiteral("/v1"), 512,
                                                              QStringLiteral("llama3.1:8b"), QStringLiteral("Write “one” line"),
                                                              QStringLiteral(" lm-secret ")));
    EXPECT_EQ(text, QStringLiteral("  The ice sang.\n")) << "returned unchanged";
    // The count and the copy of the request are taken before the keyless call further down, which
    // posts to the same path.
    ASSERT_EQ(fake.requestsTo(QStringLiteral("/v1/chat/completions")).size(), 1u);
    const FakeModelProvider::Request chat = fake.requestsTo(QStringLiteral("/v1/chat/completions")).front();
    EXPECT_EQ(chat.method, QStringLiteral("POST"));
    EXPECT_EQ(chat.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(chat.header("Authorization"), QByteArray("Bearer lm-secret"));
    EXPECT_TRUE(failureOf(LocalLlmService::generateText(fake.baseUrl(), 64, QStringLiteral("m"), QStringLiteral("Hi"))).startsWith(u"Local model error 401"))
        << "without the key the server refuses";
    const nlohmann::json body = chat.json();
    ASSERT_TRUE(body.is_object());
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    // nlohmann::json sorts member names, so it would show max_tokens, messages, model, stream
    // whatever was sent. ordered_json keeps the order of the body's text, which is what the next
    // check compares.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(chat.body.toStdString());
    std::vector<std::string> order;
    for (auto it = ordered.begin(); it != ordered.end(); ++it)
        order.push_back(it.key());
    EXPECT_EQ(order, (std::vector<std::string>{"model", "max_tokens", "stream", "messages"}));
    EXPECT_EQ(body["model"], "llama3.1:8b");
    EXPECT_EQ(body["max_tokens"], 512);
    EXPECT_EQ(body["stream"], false);
    EXPECT_EQ(body["messages"], nlohmann::json::parse(R"([{"role":"user","content":"Write “one” line"}])"));
}

TEST_F(LocalLlmServiceTest, FailedGenerationsSayWhy)
{
    const QString path = QStringLiteral("/v1/chat/completions");
    fake.answerNext(path, Answer::raw(500, "model 'llama' not loaded"));
    EXPECT_EQ(failureOf(LocalLlmService::generateText(fake.baseUrl(), 64, QStringLiteral("llama"), QStringLiteral("Hi"))),
              QStringLiteral("Local model error 500: model 'llama' not loaded"));
    // The body in the character set its reply names.
    fake.answerNext(path, Answer::raw(503, QByteArray("Mod\xe8le occup\xe9"), "text/plain; charset=ISO-8859-1"));
    // The bytes E8 and E9 are è and é in ISO-8859-1 but malformed as UTF-8 in this place, so
    // ignoring the charset would put replacement characters into the message.
    EXPECT_EQ(failureOf(LocalLlmService::generateText(fake.baseUrl(), 64, QStringLiteral("m"), QStringLiteral("Hi"))),
              QStringLiteral("Local model error 503: Modèle occupé"));
    // A long body is quoted up to a bound, which never falls inside a surrogate pair.
    LocalLlmLimits quote;
    // The limit counts UTF-16 units. The emoji takes the fifth and sixth, so a cut at 5 would
    // split it; the quote stops after the four letters and the ellipsis marks the cut.
    quote.quotedBodyChars = 5;
    fake.answerNext(path, Answer::raw(500, QStringLiteral("abcd\U0001F600ef").toUtf8()));
    EXPECT_EQ(failureOf(LocalLlmService::generateText(fake.baseUrl(), 64, QStringLiteral("m"), QStringLiteral("Hi"), std::nullopt, quote)),
              QStringLiteral("Local model error 500: abcd…"));
    fake.answerNext(path, Answer::emptyChoices());
    EXPECT_FALSE(failureOf(LocalLlmService::generateText(fake.baseUrl(), 64, QStringLiteral("m"), QStringLiteral("Hi"))).isEmpty());
    fake.answerNext(path, Answer::raw(200, "Sure! Here is your text"));
    EXPECT_EQ(failureOf(LocalLlmService::generateText(fake.baseUrl(), 64, QStringLiteral("m"), QStringLiteral("Hi"))),
              QStringLiteral("Unexpected response format"));
    // Valid JSON of the right outline, but the content is a number. It has to fail instead of
    // being turned into the text "42".
    fake.answerNext(path, Answer::raw(200, R"({"choices":[{"message":{"content":42}}]})", "application/json"));
    EXPECT_FALSE(failureOf(LocalLlmService::generateText(fake.baseUrl(), 64, QStringLiteral("m"), QStringLiteral("Hi"))).isEmpty());

    // An empty address and model still make a request, which then fails as the exchange does.
    EXPECT_FALSE(failureOf(LocalLlmService::generateText(QString(), 64, QString(), QStringLiteral("Hi"))).isEmpty());
}

TEST_F(LocalLlmServiceTest, TheLimitCoversTheWholeExchangeAndTheReplySize)
{
    // A reply that keeps trickling is never idle, yet it runs past the limit of the exchange.
    Answer slow = Answer::chat(QString(400, u'a'));
    // The 400 letters alone need 50 pieces of 8 bytes, and at 60 ms each that is about 3 seconds,
    // twice the limit set below. No single pause comes near the limit, so a timer restarted by
    // each piece would never fire.
    slow.trickleBytes = 8;
    slow.trickleInterval = std::chrono::milliseconds(60);
    fake.answerNext(QStringLiteral("/v1/chat/completions"), slow);
    LocalLlmLimits limits;
    limits.generating = std::chrono::milliseconds(1500);
    EXPECT_EQ(failureOf(LocalLlmService::generateText(fake.baseUrl(), 64, QStringLiteral("m"), QStringLiteral("Hi"), std::nullopt, limits)),
              QStringLiteral("The local model server did not answer within 1.5 seconds"));

    LocalLlmLimits small;
    small.maxReplyBytes = 64 * 1024;
    // Blanks alone are not a JSON document and would fail to parse anyway, so the check for
    // "larger than" is what shows that the 64 KiB limit ended the reading.
    fake.answerNext(QStringLiteral("/v1/models"), Answer::raw(200, QByteArray(200 * 1024, ' '), "application/json"));
    const LocalConnectResult tooLarge = finish(LocalLlmService::connect(AiPlatform::lmStudio, fake.baseUrl(), std::nullopt, small));
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_TRUE(tooLarge.error->contains(QStringLiteral("larger than"))) << tooLarge.error->toStdString();
}

struct BaseUrlCase
{
    // Also becomes the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    QString typed;
    QString cleaned;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BaseUrlCase.
void PrintTo(const BaseUrlCase &row, std::ostream *out)
{
    *out << row.name;
}

class NormalizeBaseUrl : public ::testing::TestWithParam<BaseUrlCase> {};

TEST_P(NormalizeBaseUrl, DropsWhiteSpaceTrailingSlashesAndOneV1)
{
    EXPECT_EQ(LocalLlmService::normalizeBaseUrl(GetParam().typed), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(Addresses, NormalizeBaseUrl, ::testing::Values(
    BaseUrlCase{"plain", "http://localhost:1234", "http://localhost:1234"},
    BaseUrlCase{"spaces_and_v1_slash", "  http://localhost:1234/v1/ \n", "http://localhost:1234"},
    BaseUrlCase{"many_slashes", "http://box:11434///", "http://box:11434"},
    BaseUrlCase{"v1_twice", "http://box/v1/v1", "http://box/v1"},
    BaseUrlCase{"slash_before_v1_stays", "http://box//v1", "http://box/"},
    BaseUrlCase{"v1_ending_a_word", "http://box/apiv1", "http://box/apiv1"},
    BaseUrlCase{"v10_is_not_v1", "http://box/v10", "http://box/v10"},
    BaseUrlCase{"only_v1", "/v1", ""},
    BaseUrlCase{"empty", "", ""},
    BaseUrlCase{"blank", "   ", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NormalizeBaseUrlFuzz, RandomAddressesComeOutAsTheTrimmedTextLessItsSlashesAndOneV1)
{
    // Few characters, chiefly those the cleaning reacts to, so that short random strings often
    // contain "/v1", runs of slashes and outer white space.
    const QString alphabet = QStringLiteral(" /v1:ab.\t\n");
    // The fixed seed gives the same addresses on every run, so a failure can be repeated.
    QRandomGenerator random(20261229);
    for (int round = 0; round < 20000; ++round) {
        QString typed;
        // The bound is exclusive: lengths run from 0 to 13, the empty address included.
        const int length = random.bounded(14);
        for (int i = 0; i < length; ++i)
            typed += alphabet.at(random.bounded(alphabet.size()));
        // Trimming happens once, before the slashes go. "a /" therefore becomes "a " and keeps the
        // space that the slash had covered.
        QString expected = typed.trimmed();
        while (expected.endsWith(u'/'))
            expected.chop(1);
        const QString cleaned = LocalLlmService::normalizeBaseUrl(typed);
        // The suffix is added back to the result instead of being cut from the expectation:
        // "b/v1/v1/" is expected as "b/v1/v1", and the cleaned "b/v1" plus "/v1" must equal it.
        if (expected.endsWith(QStringLiteral("/v1")))
            ASSERT_EQ(cleaned + QStringLiteral("/v1"), expected) << typed.toStdString();
        else
            ASSERT_EQ(cleaned, expected) << typed.toStdString();
        ASSERT_FALSE(cleaned.size() > typed.size());
    }
}

} // namespace
} // namespace brevadine::app
