// tests/server/ai_methods_test.cpp: each AI method through the real client against the fake
// provider: the request on the wire (path, bearer, model and what the prompt carries) and the
// answer; the author's named platform with its own key, the server's default provider for a call
// that names none, and the clear refusal when there is neither.
#include "protocol/client/call_errors.h"
#include "tests/server/ai_fixture.h"
#include "tests/server/call_outcome.h"
#include "tests/server/first_chapter.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

const QString kAnnsKey = QStringLiteral("sk-ann-openai-0123456789");

class AiMethods : public WithFakeProvider<AnnAndBobFixture>
{
protected:
    void SetUp() override
    {
        WithFakeProvider::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        finish(ann->client->userApiKeys.saveKey(AiPlatform::openAi, kAnnsKey));
        project = annsProject(QStringLiteral("Winter"));
        book = withFirstChapter(*ann->client,
                                finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("The Frost")})));
        chapter = book.drafts->front().chapters->front();
        scene = chapter.scenes->front();
        finish(ann->client->projects.saveSceneContent(scene.id, QStringLiteral("[{\"insert\":\"Mara waited by the frozen well.\\n\"}]"), 6, 6, 31));
        mara = finish(ann->client->world.createNode(WorldNode{.projectId = project.id, .name = QStringLiteral("Mara"),
                                                               .notes = QStringLiteral("A well-keeper who never sleeps."),
                                                               .type = WorldNodeType::character}));
        const WorldNodeMention mention{.worldNodeId = mara.id, .sceneId = scene.id, .projectId = project.id,
                                       .charLength = 4, .matchedText = QStringLiteral("Mara"), .updatedAt = clock.currentTime()};
        finish(ann->client->worldNodeMention.syncMentions(scene.id, RecordList<WorldNodeMention>({mention})));
    }

    // The one chat request the call made.
    FakeModelProvider::Request lastChat() const
    {
        const auto chats = fake.requestsTo(QStringLiteral("/v1/chat/completions"));
        EXPECT_FALSE(chats.empty());
        return chats.empty() ? FakeModelProvider::Request{} : chats.back();
    }

    Project project;
    Book book;
    Chapter chapter;
    Scene scene;
    WorldNode mara;
};

TEST_F(AiMethods, GenerateSendsTheModeToneAndPassageWithTheScenesStoryBible)
{
    fake.answerNext(QStringLiteral("/v1/chat/completions"), FakeModelProvider::Answer::chat(QStringLiteral("The ice sang under her boots.")));
    const QString text = finish(ann->client->aiGenerate.generate(QStringLiteral("expand"), QStringLiteral("She stepped onto the ice."),
                                                                 QStringLiteral("Mara waited by the frozen well."), scene.id,
                                                                 QStringLiteral("Ominous"), AiPlatform::openAi));
    EXPECT_EQ(text, u"The ice sang under her boots.");
    const FakeModelProvider::Request request = lastChat();
    EXPECT_EQ(request.method, u"POST");
    EXPECT_EQ(request.bearer(), kAnnsKey);
    EXPECT_EQ(request.json().value("model", std::string()), "fake-gpt");
    EXPECT_EQ(request.json().value("stream", true), false);
    const QString prompt = request.prompt();
    for (const char *carried : {"Expand and enrich the selected passage", "She stepped onto the ice.", "Mara waited by the frozen well.",
                                "Match this tone: Ominous", "Character — Mara: A well-keeper who never sleeps."})
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(carried))) << carried << "\n" << prompt.toStdString();
}

TEST_F(AiMethods, ChatSendsTheHistoryAndTheScenesTextAndPlaysTheCharacter)
{
    fake.answerNext(QStringLiteral("/v1/chat/completions"), FakeModelProvider::Answer::chat(QStringLiteral("I keep the well.")));
    const RecordList<AiChatMessage> history({AiChatMessage{.role = QStringLiteral("user"), .content = QStringLiteral("Who are you?")},
                                             AiChatMessage{.role = QStringLiteral("assistant"), .content = QStringLiteral("Nobody.")},
                                             AiChatMessage{.role = QStringLiteral("user"), .content = QStringLiteral("Why the well?")}});
    EXPECT_EQ(finish(ann->client->aiChat.chat(history, scene.id, mara.id, AiPlatform::openAi)), u"I keep the well.");
    const QString prompt = lastChat().prompt();
    for (const char *carried : {"You are roleplaying as Mara", "Name: Mara\nA well-keeper who never sleeps.",
                                "Scene so far:\nMara waited by the frozen well.\n",
                                "Author: Who are you?\nMara: Nobody.\nAuthor: Why the well?", "Reply as Mara with a single message."})
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(carried))) << carried << "\n" << prompt.toStdString();
}

TEST_F(AiMethods, TheEditorSendsTheFocusAreasAndGenreAndAnswersTheReviewObject)
{
    fake.answerNext(QStringLiteral("/v1/chat/completions"),
                    FakeModelProvider::Answer::chat(QStringLiteral("Here it is:\n```json\n{\"summary\":\"Tight.\",\"suggestions\":[]}\n```")));
    const QString review = finish(ann->client->aiEditor.analyzeText(QStringLiteral("The rain fell. It fell hard."),
                                                                    std::vector<QString>{QStringLiteral("pacing"), QStringLiteral("dialogue")},
                                                                    QStringLiteral("Noir"), AiPlatform::openAi));
    EXPECT_EQ(review, u"{\"summary\":\"Tight.\",\"suggestions\":[]}");
    const QString prompt = lastChat().prompt();
    for (const char *carried : {"Focus areas: pacing, dialogue", "Genre/style context: Noir", "Excerpt:\nThe rain fell. It fell hard.",
                                "\"severity\""})
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(carried))) << carried;
}

TEST_F(AiMethods, TheBookAnalysisSendsTheBooksTextWithinTheBudgetItStates)
{
    fake.answerNext(QStringLiteral("/v1/chat/completions"), FakeModelProvider::Answer::chat(
        QStringLiteral("{\"summary\":\"A cold start.\",\"strengths\":[],\"concerns\":[],\"sections\":[],\"nextSteps\":[]}")));
    const QString analysis = finish(ann->client->manuscriptAnalysis.analyzeBook(book.id, AiPlatform::openAi));
    EXPECT_TRUE(analysis.startsWith(u"{\"summary\":\"A cold start.\""));
    const QString prompt = lastChat().prompt();
    const QByteArray chapterTitle = chapter.title.toUtf8();   // kept: the list below points into it
    for (const char *carried : {"\"The Frost\"", "at most 60000 characters", "this is the whole text", chapterTitle.constData(),
                                "Mara waited by the frozen well.", "\"nextSteps\""})
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(carried))) << carried << "\n" << prompt.toStdString();
}

TEST_F(AiMethods, TheNameGeneratorSendsTypeAndCountAndRecordsEachRun)
{
    fake.answerNext(QStringLiteral("/v1/chat/completions"), FakeModelProvider::Answer::chat(
        QStringLiteral("Sure!\n[\"Ilsa Venn (cold-eyed smuggler)\", \"Oren Vale (kind but broken)\"]")));
    const std::vector<QString> names = finish(ann->client->nameGenerator.generateNames(
        QStringLiteral("Character"), QStringLiteral("Fantasy"), QStringLiteral("coastal"), QStringLiteral("Female"), 2, AiPlatform::openAi));
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Ilsa Venn (cold-eyed smuggler)"), QStringLiteral("Oren Vale (kind but broken)")}));
    EXPECT_TRUE(lastChat().prompt().startsWith(
        u"Generate exactly 2 unique and evocative character names (female names) for a Fantasy story in a coastal setting."));

    clock.advance(std::chrono::seconds(1));   // a later run: the history lists the newest first
    finish(ann->client->nameGenerator.recordHistory(QStringLiteral("Place"), QStringLiteral("Noir"), QString(), QStringLiteral("Any"), 1,
                                                    std::vector<QString>{QStringLiteral("Gravesend (damp docks)")}));
    const RecordList<NameGeneratorHistory> runs = finish(ann->client->nameGenerator.getHistory());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].nameType, u"Place");   // newest first
    EXPECT_EQ(runs[1].numRequested, 2);
    EXPECT_EQ(runs[1].setting, QStringLiteral("coastal"));
    EXPECT_EQ(runs[1].results, u"[\"Ilsa Venn (cold-eyed smuggler)\",\"Oren Vale (kind but broken)\"]");
    finish(ann->client->nameGenerator.deleteHistory(runs[0].id));
    EXPECT_EQ(finish(ann->client->nameGenerator.getHistory()).size(), 1u);
    EXPECT_EQ(outcomeOf(ann->client->nameGenerator.generateNames(QStringLiteral("Character"), QStringLiteral("Fantasy"), QString(),
                                                                 QString(), 0, AiPlatform::openAi)),
              Outcome::BadRequest);
}

TEST_F(AiMethods, TheNameAndCoverPromptsReadAsEnglishWhateverTheAuthorTyped)
{
    fake.answerNext(QStringLiteral("/v1/chat/completions"), FakeModelProvider::Answer::chat(QStringLiteral("[\"Wren Hale (net mender)\"]")));
    finish(ann->client->nameGenerator.generateNames(QStringLiteral("Character"), QStringLiteral("Epic Fantasy"),
                                                    QStringLiteral("a foggy fishing harbour"), QString(), 1, AiPlatform::openAi));
    EXPECT_TRUE(lastChat().prompt().contains(u" for an Epic Fantasy story in a foggy fishing harbour setting.")) << lastChat().prompt().toStdString();

    // A title alone is one thing set later; with the author's name they are two.
    const struct
    {
        std::optional<QString> penName;
        const char *reads;
    } covers[] = {{std::nullopt, "Leave clear space for the title \"The Frost\", which is set later."},
                  {QStringLiteral("A. Winter"), "Leave clear space for the title \"The Frost\" and the author name \"A. Winter\", which are set later."}};
    for (const auto &cover : covers) {
        finish(ann->client->coverArtGenerator.generateCoverArt(QStringLiteral("Epic Fantasy"), QString(), QString(), QString(), QString(),
                                                               QStringLiteral("Portrait"), QStringLiteral("The Frost"), cover.penName,
                                                               AiPlatform::openAi, false));
        const QString prompt = fake.requestsTo(QStringLiteral("/v1/images/generations")).back().prompt();
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(cover.reads))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(u"front cover of an Epic Fantasy book")) << prompt.toStdString();
    }
}

TEST_F(AiMethods, CoverArtSendsTheCoverSettingsAndKeepsTheImage)
{
    const QByteArray png = FakeModelProvider::smallPng();
    fake.answerNext(QStringLiteral("/v1/images/generations"), FakeModelProvider::Answer::image(png));
    const QString answer = finish(ann->client->coverArtGenerator.generateCoverArt(
        QStringLiteral("Fantasy"), QStringLiteral("Haunting"), QStringLiteral("Oil painting"), QStringLiteral("Ice blue"),
        QStringLiteral("A frozen well"), QStringLiteral("Portrait"), QStringLiteral("The Frost"), QStringLiteral("A. Winter"),
        AiPlatform::openAi, false));
    const nlohmann::json parsed = nlohmann::json::parse(answer.toStdString());
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(parsed.at("imageBase64").get<std::string>())), png);
    const auto images = fake.requestsTo(QStringLiteral("/v1/images/generations"));
    ASSERT_EQ(images.size(), 1u);
    const nlohmann::json request = images[0].json();
    EXPECT_EQ(images[0].bearer(), kAnnsKey);
    EXPECT_EQ(request.value("model", std::string()), "fake-image");
    EXPECT_EQ(request.value("size", std::string()), "1024x1536");
    EXPECT_EQ(request.value("n", 0), 1);
    EXPECT_EQ(request.value("response_format", std::string()), "b64_json");
    const QString prompt = images[0].prompt();
    EXPECT_EQ(QString::fromStdString(parsed.at("prompt").get<std::string>()), prompt);
    for (const char *carried : {"front cover of a Fantasy book", "Mood: Haunting", "Art style: Oil painting", "Colour palette: Ice blue",
                                "Main subject: A frozen well", "\"The Frost\"", "\"A. Winter\""})
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(carried))) << carried << "\n" << prompt.toStdString();

    const RecordList<CoverArtGeneratorHistory> made = finish(ann->client->coverArtGenerator.getHistory());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].prompt, prompt);
    EXPECT_EQ(made[0].imageSize, u"Portrait");
    EXPECT_EQ(QByteArray::fromBase64(made[0].imageBase64.toLatin1()), png);
    finish(ann->client->coverArtGenerator.deleteHistory(made[0].id));
    EXPECT_TRUE(finish(ann->client->coverArtGenerator.getHistory()).empty());
}

TEST_F(AiMethods, AnImageFromAPlatformThatMakesNoneIsRefused)
{
    const auto refused = failureOf<ServerCallBadRequest>(ann->client->coverArtGenerator.generateCoverArt(
        QStringLiteral("Fantasy"), QString(), QString(), QString(), QString(), QStringLiteral("Square"), std::nullopt, std::nullopt,
        std::nullopt));   // the default provider is Anthropic's
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->body().contains(u"does not make images")) << refused->body().toStdString();
    EXPECT_TRUE(fake.requestsTo(QStringLiteral("/v1/images/generations")).empty());
}

TEST_F(AiMethods, ANamedPlatformUsesTheAuthorsKeyAndNoPlatformTheServersDefault)
{
    finish(ann->client->aiGenerate.generate(QStringLiteral("continue"), QString(), QStringLiteral("Snow."), scene.id,
                                            QStringLiteral("Neutral"), AiPlatform::openAi));
    EXPECT_EQ(lastChat().bearer(), kAnnsKey);
    finish(ann->client->aiGenerate.generate(QStringLiteral("continue"), QString(), QStringLiteral("Snow."), scene.id,
                                            QStringLiteral("Neutral"), std::nullopt));
    EXPECT_EQ(lastChat().bearer(), kDefaultKey);
    EXPECT_EQ(lastChat().json().value("model", std::string()), "fake-claude");
    EXPECT_FALSE(lastChat().prompt().contains(u"Match this tone"));   // "Neutral" is no tone

    // A platform Ann has no key for, or one she switched off, is never replaced by another.
    const std::size_t before = fake.requests().size();
    EXPECT_EQ(outcomeOf(ann->client->aiGenerate.generate(QStringLiteral("continue"), QString(), QStringLiteral("Snow."), scene.id,
                                                         QStringLiteral("Neutral"), AiPlatform::googleGemini)),
              Outcome::BadRequest);
    finish(ann->client->userApiKeys.setEnabled(AiPlatform::openAi, false));
    const auto off = failureOf<ServerCallBadRequest>(ann->client->aiGenerate.generate(
        QStringLiteral("continue"), QString(), QStringLiteral("Snow."), scene.id, QStringLiteral("Neutral"), AiPlatform::openAi));
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->body().contains(u"switched off")) << off->body().toStdString();
    EXPECT_EQ(fake.requests().size(), before);
}

class AiWithoutDefault : public WithFakeProvider<AnnFixture>
{
protected:
    AiWithoutDefault() { withoutDefaultProvider(); }
};

TEST_F(AiWithoutDefault, ACallNamingNoPlatformIsToldToAddAKeyInSettings)
{
    const auto refused = failureOf<ServerCallBadRequest>(ann->client->nameGenerator.generateNames(
        QStringLiteral("Character"), QStringLiteral("Fantasy"), QString(), QString(), 3, std::nullopt));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->body(), u"No AI platform is set up: add an API key in Settings → AI API Keys");
    EXPECT_TRUE(fake.requests().empty());
}

} // namespace
} // namespace brevadine::server::testing
