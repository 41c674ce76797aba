// tests/tools/manuscript_analysis_test.cpp: the manuscript analysis driven as an author would,
// through the Tools section against the local server and the fake model provider: the report of
// a seeded book with all its parts, answers of several shapes as the screen shows them, a failed
// analysis with Try Again, a model server that only this device reaches, leaving during an
// analysis, and the narrow window.
#include "app/ai/ai_platform_views.h"
#include "app/tools/manuscript_analysis_screen.h"
#include "tests/tools/tools_fixture.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using protocol::AiPlatform;

// The tests drive the screen from outside: they queue the provider's next answer, press Analyze
// with the keyboard, wait until the run is over and then read the widgets by object name. An
// answer has to be queued before the press, since the press is what starts the request. The body
// is a stack whose current page tells the state (analysisPlaceholder, analysisRunning,
// analysisReport or analysisFailed), so the page is checked along with the texts. Both the
// server's requests and the device's would arrive at the same fake provider, which is why an empty
// chats() rules out both.
const QString kAnalysisChat = QStringLiteral("/v1/chat/completions");
// As models write it: prose around the object, raw line breaks inside its strings.
const QString kAnswer = QStringLiteral(
    "Here is the report you asked for.\n"
    "{\"summary\": \"A taut harbour mystery.\nThe middle sags.\", "
    "\"strengths\": [\"Vivid setting\", 7, null, \"  \"], "
    "\"concerns\": [\"Slow middle\"], "
    "\"sections\": [{\"title\": \"Pacing\", \"assessment\": \"Chapters\tfour to six drag.\"}, {\"assessment\": \"Check the \\\"tide\\\" dates.\"}, "
    "{\"title\": \"Empty\", \"assessment\": \"\"}], "
    "\"nextSteps\": [\"Cut the second flashback\"]}\n"
    "Good luck!");

// Adds to the shared fixture a book with known words in it and short ways to read the screen's two
// stacks and its report cards.
class ManuscriptAnalysisTest : public ToolsFixture
{
protected:
    // The base fixture is constructed first, so its server, project and client can be used here.
    // The sentence is saved straight through the client, before a screen exists, and the first
    // test looks for it in the prompt to prove that the book's text reached the model.
    ManuscriptAnalysisTest()
    {
        const Project tree = *serverTree();
        const Scene *scene = sceneTitled(tree, QStringLiteral("Scene 1"));
        finish(author->client->projects.saveSceneContent(
            scene->id, QStringLiteral("[{\"insert\":\"The tide came in over the harbour wall.\\n\"}]"), 8, 8, 40));
    }
    ManuscriptAnalysisScreen *openAnalysis()
    {
        ManuscriptAnalysisScreen *screen = openTool<ManuscriptAnalysisScreen>(QStringLiteral("Manuscript Analysis"));
        // The book controls change to bookRow once there is a book to choose, so a test that gets
        // the screen back can press Analyze at once. EXPECT is used because the ASSERT macros
        // return nothing and do not compile in a function with a result.
        EXPECT_TRUE(spinUntil([&] { return controlsPage(screen) == u"bookRow"; }));
        return screen;
    }
    void analyze(ManuscriptAnalysisScreen *screen)
    {
        pressKey(screen->analyzeButton());
        // Waiting for the flag to fall only works because it is already up when the key press
        // returns.
        ASSERT_TRUE(spinUntil([&] { return !screen->isAnalyzing(); }));
    }
    static QString controlsPage(ManuscriptAnalysisScreen *screen)
    {
        return screen->findChild<QStackedWidget *>(QStringLiteral("bookControls"))->currentWidget()->objectName();
    }
    static QString bodyPage(ManuscriptAnalysisScreen *screen)
    {
        return screen->findChild<QStackedWidget *>(QStringLiteral("analysisBody"))->currentWidget()->objectName();
    }
    static QStringList textsOf(QWidget *root, const char *name)
    {
        QStringList texts;
        // A missing card gives an empty list instead of a crash, so the comparison fails with a
        // readable difference. The search is recursive: given the whole screen, it gathers the
        // labels of all cards that share the name.
        if (root)
            for (const QLabel *label : root->findChildren<QLabel *>(QString::fromLatin1(name)))
                texts << label->text();
        return texts;
    }
    static QWidget *card(ManuscriptAnalysisScreen *screen, const char *name) { return screen->findChild<QWidget *>(QString::fromLatin1(name)); }
};

TEST_F(ManuscriptAnalysisTest, TheReportOfASeededBookShowsAllItsParts)
{
    ManuscriptAnalysisScreen *screen = openAnalysis();
    ASSERT_TRUE(screen->selectedBook().has_value()) << "the first book is chosen";
    // The optional is compared with a plain value, which is equal only when a book is chosen and
    // it is this one.
    EXPECT_EQ(screen->selectedBook(), serverTree()->books->front().id);
    EXPECT_EQ(screen->bookBox()->currentText(), serverTree()->books->front().title);
    EXPECT_EQ(bodyPage(screen), u"analysisPlaceholder");
    // No platform has been set up by the author yet, so there is nothing to choose between; the
    // test with a local model server sees the opposite.
    EXPECT_FALSE(screen->platformChoice()->isOffered());
    shootWindow(QStringLiteral("manuscript-analysis-01-ready"));

    Answer slow = Answer::chat(kAnswer);
    // The second of delay keeps the run going long enough for the checks of the running state
    // below; an instant answer could be over before they are made.
    slow.delay = std::chrono::milliseconds(1000);
    fake.answerNext(kAnalysisChat, slow);
    pressKey(screen->analyzeButton());
    ASSERT_TRUE(spinUntil([&] { return screen->isAnalyzing(); }));
    EXPECT_EQ(screen->analyzeButton()->text(), QStringLiteral("Analyzing…"));
    EXPECT_FALSE(screen->analyzeButton()->isEnabled());
    EXPECT_FALSE(screen->bookBox()->isEnabled());
    EXPECT_EQ(bodyPage(screen), u"analysisRunning");
    ASSERT_TRUE(spinUntil([&] { return !screen->isAnalyzing(); }));

    ASSERT_EQ(chats().size(), 1u);
    EXPECT_NE(chats().front().prompt().indexOf(u"The tide came in over the harbour wall."), -1) << "the server read the book";
    EXPECT_EQ(bodyPage(screen), u"analysisReport");
    EXPECT_EQ(textOf(screen, "reportSummary"), QStringLiteral("A taut harbour mystery.\nThe middle sags."));
    // Of the four entries in the answer two are left: the number 7 is shown as text, while null
    // and the blank string are dropped.
    EXPECT_EQ(textsOf(card(screen, "strengthsCard"), "cardItem"), (QStringList{QStringLiteral("Vivid setting"), QStringLiteral("7")}));
    EXPECT_EQ(textsOf(card(screen, "strengthsCard"), "cardTitle"), QStringList{QStringLiteral("STRENGTHS")});
    EXPECT_EQ(textsOf(card(screen, "concernsCard"), "cardItem"), QStringList{QStringLiteral("Slow middle")});
    // Three sections come in and two are shown. The one without a title is headed Notes, the one
    // with an empty assessment is left out, and the titles are shown in capitals.
    EXPECT_EQ(textsOf(screen, "sectionTitle"), (QStringList{QStringLiteral("PACING"), QStringLiteral("NOTES")}));
    EXPECT_EQ(textsOf(screen, "sectionAssessment"),
              (QStringList{QStringLiteral("Chapters\tfour to six drag."), QStringLiteral("Check the \"tide\" dates.")}));
    EXPECT_EQ(textsOf(card(screen, "nextStepsCard"), "cardItem"), QStringList{QStringLiteral("Cut the second flashback")});
    EXPECT_EQ(textsOf(card(screen, "nextStepsCard"), "cardTitle"), QStringList{QStringLiteral("NEXT STEPS")});
    shootWindow(QStringLiteral("manuscript-analysis-02-report"));

    // An empty object: an empty report, not the placeholder.
    fake.answerNext(kAnalysisChat, Answer::chat(QStringLiteral("{}")));
    analyze(screen);
    EXPECT_EQ(bodyPage(screen), u"analysisReport");
    // An optional equals a plain report only when it holds one, so this tells an empty report from
    // no report at all.
    EXPECT_EQ(screen->report(), ManuscriptReport{});
    // findChild also finds hidden widgets, so null means that the card of the earlier report is
    // really gone and that an empty list gets no card.
    EXPECT_EQ(card(screen, "strengthsCard"), nullptr);
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("reportSummary")), nullptr);
    // A number as summary: the whole answer is the summary.
    fake.answerNext(kAnalysisChat, Answer::chat(QStringLiteral("{\"summary\": 3, \"strengths\": [\"x\"]}")));
    analyze(screen);
    EXPECT_EQ(textOf(screen, "reportSummary"), QStringLiteral("{\"summary\": 3, \"strengths\": [\"x\"]}"));
    // The strengths list is well formed, yet it is not shown: one field of the wrong kind turns
    // the whole answer into plain text.
    EXPECT_EQ(card(screen, "strengthsCard"), nullptr);
}

TEST_F(ManuscriptAnalysisTest, AModelThatAnswersThePromptedShapeHasItsSectionsShown)
{
    ManuscriptAnalysisScreen *screen = openAnalysis();
    fake.answerNext(kAnalysisChat, Answer::followingPrompt());
    analyze(screen);
    ASSERT_EQ(bodyPage(screen), u"analysisReport");
    // The expected texts come from what Answer::followingPrompt() replies, not from anything
    // written in this test, so they have to change together with the wording of the prompt.
    EXPECT_EQ(textsOf(screen, "sectionTitle"), QStringList{QStringLiteral("A CHAPTER OR PART")});
    EXPECT_EQ(textsOf(screen, "sectionAssessment"), QStringList{QStringLiteral("what works and what does not")});
    EXPECT_EQ(textsOf(card(screen, "nextStepsCard"), "cardItem"), QStringList{QStringLiteral("one concrete revision step per entry")});
    shootWindow(QStringLiteral("manuscript-analysis-05-prompted-shape"));
}

TEST_F(ManuscriptAnalysisTest, AFailedAnalysisShowsInPlaceAndTriesAgain)
{
    ManuscriptAnalysisScreen *screen = openAnalysis();
    fake.answerNext(kAnalysisChat, Answer::error(500, QStringLiteral("overloaded")));
    analyze(screen);
    ASSERT_TRUE(screen->errorText().has_value());
    EXPECT_EQ(bodyPage(screen), u"analysisFailed");
    EXPECT_EQ(textOf(screen, "errorText"), *screen->errorText());
    EXPECT_TRUE(screen->analyzeButton()->isEnabled());
    shootWindow(QStringLiteral("manuscript-analysis-03-failed"));

    fake.answerNext(kAnalysisChat, Answer::chat(QStringLiteral("{\"summary\": \"Second time lucky.\"}")));
    pressKey(in<QPushButton>(screen, "tryAgain"));
    // The failed run left no report, so waiting for one as well makes sure that the retry has
    // delivered and not merely that nothing is running.
    ASSERT_TRUE(spinUntil([&] { return !screen->isAnalyzing() && screen->report().has_value(); }));
    EXPECT_EQ(screen->errorText(), std::nullopt);
    EXPECT_EQ(textOf(screen, "reportSummary"), QStringLiteral("Second time lucky."));

    // Another book clears the report.
    const Book second = finish(author->client->projects.createBook(NewBookRequest{.project = *serverTree(), .title = QStringLiteral("Second Tide")}));
    // The book was created behind the screen's back, through the client. Invalidating the provider
    // makes the list be read again, and the box must hold both books before the Down key can move
    // from the first to the second.
    container->invalidate(projectBooksProvider(std::optional(serverTree()->id)));
    ASSERT_TRUE(spinUntil([&] { return screen->bookBox()->count() == 2; }));
    screen->bookBox()->setFocus();
    QTest::keyClick(screen->bookBox(), Qt::Key_Down);
    EXPECT_EQ(screen->selectedBook(), second.id);
    EXPECT_EQ(screen->report(), std::nullopt);
    EXPECT_EQ(bodyPage(screen), u"analysisPlaceholder");
}

TEST_F(ManuscriptAnalysisTest, AModelServerOnlyThisDeviceReachesIsNotSentTheAnalysis)
{
    // Saved before the screen opens; the chooser still has to be waited for below.
    finish(apiKeysProvider.notifier(*container).saveLocalConnection(AiPlatform::ollama, fake.baseUrl(), QStringLiteral("local-model"),
                                                                    std::nullopt, false, true, std::nullopt));
    ManuscriptAnalysisScreen *screen = openAnalysis();
    ASSERT_TRUE(spinUntil([&] { return screen->platformChoice()->isOffered(); }));
    EXPECT_EQ(screen->platformChoice()->box()->currentText(), QStringLiteral("Ollama"));
    pressKey(screen->analyzeButton());
    // Checked with no wait after the press: the refusal comes at once, without a run being
    // started.
    EXPECT_FALSE(screen->isAnalyzing());
    EXPECT_TRUE(chats().empty()) << "neither the server nor the device asked a model";
    EXPECT_EQ(bodyPage(screen), u"analysisFailed");
    EXPECT_TRUE(textOf(screen, "errorText").contains(u"needs a cloud platform or a local model server the server can reach"));
    EXPECT_TRUE(screen->platformChoice()->isVisible()) << "the chooser is offered beside the message";
}

TEST_F(ManuscriptAnalysisTest, LeavingDuringAnAnalysisChangesNothing)
{
    Answer slow = Answer::chat(kAnswer);
    slow.delay = std::chrono::milliseconds(1000);
    fake.answerNext(kAnalysisChat, slow);
    // The QPointer turns null when the screen is destroyed, which a plain pointer could not tell.
    QPointer<ManuscriptAnalysisScreen> screen = openAnalysis();
    pressKey(screen->analyzeButton());
    // Leaving only counts as leaving during a run once the provider has the request in hand.
    ASSERT_TRUE(spinUntil([&] { return chats().size() == 1; }));
    pressKey(screen->backButton());
    ASSERT_TRUE(spinUntil([&] { return screen.isNull(); }));
    // The provider holds its answer back for a second, so an open connection means the answer is
    // still due. Only when none is left can a late reply do any harm to look for.
    ASSERT_TRUE(spinUntil([&] { return fake.openConnections() == 0; }));
    QTest::qWait(300);   // the answer reaches a screen that is gone
    EXPECT_EQ(tools->toolScreen(), nullptr);
}

TEST_F(ManuscriptAnalysisTest, TheNarrowWindowKeepsOneColumn)
{
    // Resized before the tool opens, so the screen is laid out narrow from the start.
    window.resize(480, 760);
    ManuscriptAnalysisScreen *screen = openAnalysis();
    fake.answerNext(kAnalysisChat, Answer::chat(kAnswer));
    analyze(screen);
    EXPECT_EQ(bodyPage(screen), u"analysisReport");
    EXPECT_EQ(window.width(), 480) << "the long report wraps instead of widening the window";
    EXPECT_TRUE(screen->analyzeButton()->isVisible());
    shootWindow(QStringLiteral("manuscript-analysis-04-narrow"));
}

} // namespace
} // namespace brevadine::app::testing
