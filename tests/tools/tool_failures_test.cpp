// tests/tools/tool_failures_test.cpp: how the four tool screens tell a failed run, driven as an
// author would through the Tools section against the local server and the fake provider: a
// provider that fails, one that answers something other than what was asked, and a server out of
// reach, on the AI Editor, the name generator, the manuscript analysis and the cover art
// generator. Each says it in words an author reads, the same way on every screen.
#include "app/tools/cover_art_screen.h"
#include "app/tools/manuscript_analysis_screen.h"
#include "app/tools/name_generator_screen.h"
#include "protocol/client/notice_text.h"
#include "tests/tools/tools_fixture.h"

#include <QStackedWidget>

namespace brevadine::app::testing {
namespace {

using protocol::AiPlatform;

enum class FailingTool { editor, names, analysis, coverArt };
enum class Failure { providerFails, answersGarbage, serverOutOfReach };

const QString kFailingChat = QStringLiteral("/v1/chat/completions");
const QString kFailingImages = QStringLiteral("/v1/images/generations");
const QString kFailingRunsKey = QStringLiteral("sk-good-key-98765");

std::string nameOf(FailingTool tool)
{
    switch (tool) {
    case FailingTool::editor: return "AiEditor";
    case FailingTool::names: return "NameGenerator";
    case FailingTool::analysis: return "ManuscriptAnalysis";
    case FailingTool::coverArt: return "CoverArt";
    }
    return {};
}

std::string nameOf(Failure failure)
{
    switch (failure) {
    case Failure::providerFails: return "ProviderFails";
    case Failure::answersGarbage: return "AnswersGarbage";
    case Failure::serverOutOfReach: return "ServerOutOfReach";
    }
    return {};
}

class ToolFailures : public ToolsFixture, public ::testing::WithParamInterface<std::tuple<FailingTool, Failure>>
{
protected:
    ToolFailures()
    {
        // An image platform of the author's for the cover art; the server's own key for the rest.
        fake.acceptKeys({kFailingRunsKey, server::testing::kDefaultKey});
        finish(apiKeysProvider.notifier(*container).save(AiPlatform::openAi, kFailingRunsKey));
        const Project tree = *serverTree();
        const Scene *scene = sceneTitled(tree, QStringLiteral("Scene 1"));   // a book with text to analyse
        finish(author->client->projects.saveSceneContent(
            scene->id, QStringLiteral("[{\"insert\":\"The tide came in over the harbour wall.\\n\"}]"), 8, 8, 40));
    }

    // The answer that breaks the run of that tool.
    void breakNextRun(FailingTool tool, Failure failure)
    {
        const QString path = tool == FailingTool::coverArt ? kFailingImages : kFailingChat;
        switch (failure) {
        case Failure::providerFails:
            fake.answerNext(path, Answer::error(500, QStringLiteral("fake provider failure")));
            break;
        case Failure::answersGarbage:
            if (tool == FailingTool::coverArt)
                fake.answerNext(path, Answer::image(QByteArray("not a picture")));
            else if (tool == FailingTool::analysis)
                fake.answerNext(path, Answer::emptyChoices());   // any text at all would be a report
            else
                fake.answerNext(path, Answer::chat(QStringLiteral("I would rather not.")));
            break;
        case Failure::serverOutOfReach:
            stopServer();
            break;
        }
    }

    // Runs the tool once, from its own button, and gives what the screen shows for the failure.
    QString failedRun(FailingTool tool, Failure failure)
    {
        switch (tool) {
        case FailingTool::editor: {
            AiEditorScreen *screen = openEditor();
            typeExcerpt(screen, QStringLiteral("The cat sat. She was sad."));
            breakNextRun(tool, failure);
            pressKey(screen->analyzeButton());
            EXPECT_TRUE(spinUntil([&] { return !screen->isLoading(); }));
            EXPECT_TRUE(screen->errorText().has_value());
            return textOf(screen, "errorText");
        }
        case FailingTool::names: {
            auto *screen = openTool<NameGeneratorScreen>(QStringLiteral("Name Generator"));
            const auto settled = [&] { return spinUntil([&] { return !screen->isGenerating() && !screen->isHistoryLoading(); }); };
            fake.answerNext(kFailingChat, Answer::chat(QStringLiteral(R"j(["Mira Ashfen (herbalist)", "Corin Vale"])j")));
            pressKey(screen->generateButton());
            EXPECT_TRUE(settled());
            EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("2 Names Generated"));
            breakNextRun(tool, failure);
            pressKey(screen->generateButton());
            EXPECT_TRUE(settled());
            EXPECT_TRUE(screen->errorText().has_value());
            // The failure is what the results side shows now: no count, nothing to copy.
            EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("Results"));
            EXPECT_FALSE(in<QPushButton>(screen, "copyAll")->isVisible());
            return textOf(screen, "errorText");
        }
        case FailingTool::analysis: {
            auto *screen = openTool<ManuscriptAnalysisScreen>(QStringLiteral("Manuscript Analysis"));
            EXPECT_TRUE(spinUntil([&] { return screen->selectedBook().has_value(); }));
            breakNextRun(tool, failure);
            pressKey(screen->analyzeButton());
            EXPECT_TRUE(spinUntil([&] { return !screen->isAnalyzing(); }));
            EXPECT_TRUE(screen->errorText().has_value());
            return textOf(screen, "errorText");
        }
        case FailingTool::coverArt: {
            auto *screen = openTool<CoverArtGeneratorScreen>(QStringLiteral("Cover Art Generator"));
            breakNextRun(tool, failure);
            pressKey(screen->generateButton());
            EXPECT_TRUE(spinUntil([&] { return !screen->isGenerating(); }));
            EXPECT_TRUE(screen->failure().has_value());
            return textOf(screen, "errorText");
        }
        }
        return {};
    }
};

TEST_P(ToolFailures, AreToldInWordsAnAuthorReads)
{
    const auto [tool, failure] = GetParam();
    const QString shown = failedRun(tool, failure);
    shootWindow(QStringLiteral("tool-failure-") + QString::fromStdString(nameOf(tool) + "-" + nameOf(failure)));
    EXPECT_FALSE(shown.trimmed().isEmpty());
    for (const char *programmerText : {"Exception", "statusCode", "Bad request", "Unexpected response format", "Error:"})
        EXPECT_FALSE(shown.contains(QLatin1String(programmerText))) << shown.toStdString();
    switch (failure) {
    case Failure::providerFails:
        EXPECT_TRUE(shown.contains(u"fake provider failure")) << "the provider's own reason: " << shown.toStdString();
        break;
    case Failure::answersGarbage:
        break;
    case Failure::serverOutOfReach:
        EXPECT_EQ(shown, protocol::kUnreachableText);
        restartServer();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryToolScreen, ToolFailures,
                         ::testing::Combine(::testing::Values(FailingTool::editor, FailingTool::names, FailingTool::analysis, FailingTool::coverArt),
                                            ::testing::Values(Failure::providerFails, Failure::answersGarbage,
                                                              Failure::serverOutOfReach)),
                         [](const auto &info) { return nameOf(std::get<0>(info.param)) + nameOf(std::get<1>(info.param)); });

} // namespace
} // namespace brevadine::app::testing
