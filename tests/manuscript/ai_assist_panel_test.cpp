// tests/manuscript/ai_assist_panel_test.cpp: the AI assist panel beside a real editor against the
// local server and the fake model provider, driven from the keyboard: each mode's checks, the
// server's route (what reaches the provider) and the device's own (the story bible in its
// prompt), the cut of a long scene, Insert, Replace and a passage edited before Replace,
// Regenerate, Copy, the activity entry, and replies that come after the panel or its scene has
// gone. Each state leaves a picture.
#include "app/ai/ai_platform_views.h"
#include "app/components/snack_bar.h"
#include "app/events/activity_logger.h"
#include "app/writing_panels/ai_assist_panel.h"
#include "app/writing_panels/ai_panel_parts.h"
#include "tests/manuscript/ai_panel_host.h"
#include "app/writing_aids/ai_prompts.h"
#include "tests/support/qt_printers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

struct CodePointCutCase
{
    const char *name;
    QString text;
    qsizetype limit;
    QString kept;
};

void PrintTo(const CodePointCutCase &row, std::ostream *out)
{
    *out << row.name;
}

class AssistSceneCut : public ::testing::TestWithParam<CodePointCutCase> {};

TEST_P(AssistSceneCut, KeepsTheEndOfTheSceneAndNeverHalfAPair)
{
    EXPECT_EQ(lastCodePoints(GetParam().text, GetParam().limit), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssistSceneCut, ::testing::Values(
    CodePointCutCase{"one_over_the_limit", u"Q"_s + QString(6000, u'a'), 6000, QString(6000, u'a')},
    CodePointCutCase{"exactly_the_limit", QString(6000, u'a'), 6000, QString(6000, u'a')},
    CodePointCutCase{"shorter", u"snow"_s, 6000, u"snow"_s},
    CodePointCutCase{"pair_at_the_cut_counts_once", u"ab\U0001F600cd"_s, 3, u"\U0001F600cd"_s},
    CodePointCutCase{"pairs_only", u"\U0001F600\U0001F601\U0001F602"_s, 2, u"\U0001F601\U0001F602"_s}),
    [](const auto &info) { return std::string(info.param.name); });

class AssistOnServer : public AiPanelHost
{
protected:
    AiAssistPanel *openAssist()
    {
        waitForRouting();
        return openTool<AiAssistPanel>(WritingTool::aiAssist);
    }
    static void generateFrom(AiAssistPanel *panel, QAbstractButton *button = nullptr)
    {
        press(button ? button : panel->generateButton());
        ASSERT_TRUE(spinUntil([&] { return !panel->isBusy(); }));
    }
    static void chooseMode(AiAssistPanel *panel, const QString &key) { press(panel->modeTile(key)); }
    // The scene's text without the line end every document keeps at its end.
    QString sceneText(int index) { return textOf(editor->state(), scenes[size_t(index)]).chopped(1); }
    // The provider has answered that many requests, and the server has passed the last answer on.
    void waitForAnswers(size_t count)
    {
        ASSERT_TRUE(spinUntil([&] { return chats().size() == count && fake.openConnections() == 0; }));
        finish(author->client->activityLog.getActivitiesForAuthor(author->profile.id));   // a round trip after it
        protocol::testing::settle();
    }
};

TEST_F(AssistOnServer, EachModeChecksItsInputAndSendsNothingWhenItIsMissing)
{
    openHost(scenes[1]);
    AiAssistPanel *panel = openAssist();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->mode().key, u"continue"_s);
    EXPECT_EQ(panel->tone(), u"Neutral"_s);
    EXPECT_TRUE(panel->toneChip(u"Neutral"_s)->isChecked());
    screenshot(u"ai-assist-01-start"_s);

    struct Refusal { QString mode; QString selection; QString error; };
    const std::vector<Refusal> refusals{
        {u"expand"_s, QString(), u"Select the passage you want to expand."_s},
        {u"expand"_s, u"  "_s, u"Select the passage you want to expand."_s},
        {u"describe"_s, QString(), u"Select a subject or type what to describe."_s},
        {u"brainstorm"_s, QString(), u"Type what you want ideas for."_s}};
    for (const Refusal &row : refusals) {
        chooseMode(panel, row.mode);
        if (row.selection.isEmpty()) {
            editor->state().selectAndScrollToAnchor(3, 0);
        } else {
            // Only spaces selected: two spaces typed at the end, then selected.
            type(editor->state(), scenes[1], row.selection);
            const qsizetype end = editor->state().getPlainText()->size() - 1;
            editor->state().selectAndScrollToAnchor(end - row.selection.size(), row.selection.size());
        }
        generateFrom(panel);
        EXPECT_EQ(panel->errorText(), row.error) << row.mode.toStdString();
    }
    screenshot(u"ai-assist-02-refused"_s);
    // A change of mode clears the error.
    chooseMode(panel, u"continue"_s);
    EXPECT_EQ(panel->errorText(), std::nullopt);

    // An empty scene can be continued only from a typed prompt.
    richtext::RichController &controller = editor->state().controllerFor(scenes[1]);
    controller.replaceText(0, controller.document().length() - 1, QString(), std::nullopt);
    generateFrom(panel);
    EXPECT_EQ(panel->errorText(), u"Write something first, or type a prompt."_s);
    EXPECT_TRUE(chats().empty());

    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"The snow began."_s));
    typeInto(panel->requestField(), u"a storm"_s);
    generateFrom(panel);
    EXPECT_EQ(panel->errorText(), std::nullopt);
    EXPECT_EQ(panel->result(), u"The snow began."_s);
    EXPECT_TRUE(lastPrompt().contains(u"The author asks for:\na storm"_s)) << lastPrompt().toStdString();
}

TEST_F(AssistOnServer, DescribeGoesThroughTheServerAndInsertStartsAParagraphAndIsLogged)
{
    activityLogger(*container).listen();
    openHost(scenes[1]);
    AiAssistPanel *panel = openAssist();
    ASSERT_NE(panel, nullptr);
    chooseMode(panel, u"describe"_s);
    EXPECT_EQ(panel->findChild<QLabel *>(u"aiModeDescription"_s)->text(), u"Describes the selection, or the subject you type below."_s);
    EXPECT_EQ(panel->requestField()->placeholderText(), u"e.g. the abandoned lighthouse"_s);
    press(panel->toneChip(u"Ominous"_s));
    EXPECT_EQ(panel->tone(), u"Ominous"_s);
    typeInto(panel->requestField(), u"  the frozen well "_s);
    editor->state().selectAndScrollToAnchor(4, 0);   // the caret after "Wind"

    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"\n  The well gaped, black and patient.  \n"_s));
    press(panel->generateButton());
    EXPECT_TRUE(panel->isBusy());
    EXPECT_FALSE(panel->generateButton()->isEnabled());
    EXPECT_EQ(panel->generateButton()->text(), u"Writing…"_s);
    ASSERT_TRUE(spinUntil([&] { return !panel->isBusy(); }));
    EXPECT_EQ(panel->result(), u"The well gaped, black and patient."_s);
    EXPECT_EQ(panel->insertButton()->text(), u"Insert"_s);
    EXPECT_FALSE(panel->findChild<ToolPlatformDropdown *>()->isOffered());   // no platform of the author's own
    screenshot(u"ai-assist-03-result"_s);

    // At the provider, through the server: the server's default platform and its own prompt from
    // the mode, the subject, the tone and the scene.
    ASSERT_EQ(chats().size(), 1u);
    const FakeModelProvider::Request sent = chats().back();
    EXPECT_EQ(sent.json()["model"], "fake-claude");
    EXPECT_EQ(sent.json()["max_tokens"], 2048);
    for (const QString &carried : {u"Subject:\nthe frozen well"_s, u"Match this tone: Ominous."_s, u"Scene so far:\nWind came at noon."_s})
        EXPECT_TRUE(sent.prompt().contains(carried)) << carried.toStdString() << "\n" << sent.prompt().toStdString();

    press(panel->insertButton());
    EXPECT_EQ(sceneText(1), u"Wind\n\nThe well gaped, black and patient. came at noon."_s);
    EXPECT_EQ(panel->result(), std::nullopt);
    ASSERT_NE(SnackBar::current(panel), nullptr);
    EXPECT_EQ(SnackBar::current(panel)->text(), u"Inserted into scene."_s);
    EXPECT_TRUE(editor->state().isDirty(scenes[1]));   // saved like typed text
    ASSERT_TRUE(spinUntil([&] {
        const RecordList<ActivityLog> logged = finish(author->client->activityLog.getActivitiesForAuthor(author->profile.id));
        return std::ranges::any_of(logged, [](const ActivityLog &entry) { return entry.description == u"Used an AI describe draft"_s; });
    }));
    screenshot(u"ai-assist-04-inserted"_s);
}

TEST_F(AssistOnServer, ALongSceneSendsItsLast6000Characters)
{
    openHost(scenes[1]);
    AiAssistPanel *panel = openAssist();
    ASSERT_NE(panel, nullptr);
    richtext::RichController &controller = editor->state().controllerFor(scenes[1]);
    controller.replaceText(0, controller.document().length() - 1, u"Q"_s + QString(5998, u'a') + u"Z"_s, std::nullopt);
    const QString plain = *editor->state().getPlainText();
    ASSERT_EQ(plain.size(), 6001);
    generateFrom(panel);
    const QString prompt = lastPrompt();
    EXPECT_TRUE(prompt.contains(u"Scene so far:\n"_s + plain.right(6000) + u"\n\n"_s)) << prompt.left(200).toStdString();
    EXPECT_FALSE(prompt.contains(u"Qa"_s));
}

TEST_F(AssistOnServer, ReplaceInExpandPutsTheResultInPlaceOfThePassageItWasMadeFrom)
{
    openHost(scenes[1]);
    AiAssistPanel *panel = openAssist();
    ASSERT_NE(panel, nullptr);
    // Typed in Describe and left there: Expand does not show it and does not send it.
    chooseMode(panel, u"describe"_s);
    typeInto(panel->requestField(), u"a lighthouse"_s);
    chooseMode(panel, u"expand"_s);
    EXPECT_FALSE(panel->showsRequestField());
    select(u"came at noon"_s);
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"howled in at noon, raw and grey"_s));
    generateFrom(panel);
    EXPECT_TRUE(lastPrompt().contains(u"Selected passage:\ncame at noon"_s)) << lastPrompt().toStdString();
    EXPECT_FALSE(lastPrompt().contains(u"lighthouse"_s));
    EXPECT_EQ(panel->insertButton()->text(), u"Replace"_s);
    screenshot(u"ai-assist-05-expand-result"_s);

    press(panel->insertButton());
    EXPECT_EQ(sceneText(1), u"Wind howled in at noon, raw and grey."_s);
}

TEST_F(AssistOnServer, APassageEditedBeforeReplaceKeepsItsWordsAndTheResultGoesInAfterTheCaret)
{
    openHost(scenes[1]);
    AiAssistPanel *panel = openAssist();
    ASSERT_NE(panel, nullptr);
    chooseMode(panel, u"expand"_s);
    select(u"came at noon"_s);
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"howled"_s));
    generateFrom(panel);
    ASSERT_EQ(panel->result(), u"howled"_s);

    // The author changes the passage and leaves the caret at the end of the scene.
    richtext::RichController &controller = editor->state().controllerFor(scenes[1]);
    controller.replaceText(5, 4, u"blew"_s, std::nullopt);
    const qsizetype end = editor->state().getPlainText()->size() - 1;
    editor->state().selectAndScrollToAnchor(end, 0);
    press(panel->insertButton());
    EXPECT_EQ(sceneText(1), u"Wind blew at noon.\n\nhowled"_s);
    ASSERT_NE(SnackBar::current(panel), nullptr);
    EXPECT_EQ(SnackBar::current(panel)->text(), u"The passage has changed since, so the text went in after the cursor."_s);
    screenshot(u"ai-assist-06-passage-changed"_s);

    // The same range selected again, but holding other words, is not the passage either.
    select(u"blew at noon"_s);
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"roared"_s));
    generateFrom(panel);
    controller.replaceText(5, 4, u"rose"_s, std::nullopt);
    select(u"rose at noon"_s);
    press(panel->insertButton());
    EXPECT_EQ(sceneText(1), u"Wind rose at noon\n\nroared.\n\nhowled"_s);
}

TEST_F(AssistOnServer, RegenerateAsksAgainAndCopyPutsTheResultOnTheClipboard)
{
    openHost(scenes[1]);
    AiAssistPanel *panel = openAssist();
    ASSERT_NE(panel, nullptr);
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"First try."_s));
    generateFrom(panel);
    ASSERT_EQ(panel->result(), u"First try."_s);
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"Second try."_s));
    generateFrom(panel, panel->regenerateButton());
    EXPECT_EQ(panel->result(), u"Second try."_s);
    EXPECT_EQ(chats().size(), 2u);

    press(panel->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Second try."_s);
    ASSERT_NE(SnackBar::current(panel), nullptr);
    EXPECT_EQ(SnackBar::current(panel)->text(), u"Copied."_s);

    // Continue: the draft goes in after the caret as a paragraph of its own.
    editor->state().selectAndScrollToAnchor(editor->state().getPlainText()->size() - 1, 0);
    press(panel->insertButton());
    EXPECT_EQ(sceneText(1), u"Wind came at noon.\n\nSecond try."_s);

    // A reply of white space only: an empty result, which Insert does not put in.
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"   "_s));
    generateFrom(panel);
    EXPECT_EQ(panel->result(), QString());
    press(panel->insertButton());
    EXPECT_EQ(sceneText(1), u"Wind came at noon.\n\nSecond try."_s);

    // A failure shows the server's reason and leaves no result.
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::error(500, u"model overloaded"_s));
    generateFrom(panel);
    EXPECT_EQ(panel->result(), std::nullopt);
    EXPECT_TRUE(panel->errorText().has_value());
    screenshot(u"ai-assist-07-failed"_s);
}

TEST_F(AssistOnServer, TheLocalModelGetsAPromptOfTheDevicesOwnWithTheStoryBible)
{
    addNode(u"Mara"_s, WorldNodeType::character, u"A well-keeper who never sleeps."_s);
    addNode(u"Frostmere"_s, WorldNodeType::location);
    useLocalModel(u"lm-secret-4242"_s);
    openHost(scenes[1]);
    mention(scenes[1], u" Mara crossed Frostmere."_s);
    AiAssistPanel *panel = openAssist();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(spinUntil([&] { return panel->findChild<QWidget *>(u"toolPlatformBox"_s) && panel->findChild<QWidget *>(u"toolPlatformBox"_s)->isVisible(); }));
    press(panel->toneChip(u"Wistful"_s));
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"She did not look back."_s));
    generateFrom(panel);
    EXPECT_EQ(panel->result(), u"She did not look back."_s);
    const FakeModelProvider::Request sent = chats().back();
    EXPECT_EQ(sent.json()["model"], "local-model");
    EXPECT_EQ(sent.json()["max_tokens"], 2048);
    EXPECT_EQ(sent.bearer(), u"lm-secret-4242"_s) << "the key this device keeps for its model server";
    const QString expected = AiPrompts::buildGeneratePrompt(
        u"continue"_s, QString(), *editor->state().getPlainText(),
        u"Story Bible (keep the writing consistent with these canon details):\n- Character — Mara: A well-keeper who never sleeps.\n"
        "- Location — Frostmere\n"_s,
        u"Wistful"_s);
    EXPECT_EQ(sent.prompt(), expected);
    screenshot(u"ai-assist-08-local-model"_s);
}

TEST_F(AssistOnServer, AReplyAfterThePanelClosedOrTheSceneChangedTouchesNothing)
{
    openHost(std::nullopt);   // the whole chapter, so another scene can be shown in the same editor
    AiAssistPanel *panel = openAssist();
    ASSERT_NE(panel, nullptr);
    const QString before = textOf(editor->state(), scenes[0]);
    AiAnswer slow = AiAnswer::chat(u"Too late."_s);
    slow.delay = std::chrono::milliseconds(600);
    fake.answerNext(u"/v1/chat/completions"_s, slow);
    press(panel->generateButton());
    QPointer<AiAssistPanel> first(panel);
    ASSERT_TRUE(first->isBusy());
    showScene(scenes[2]);
    ASSERT_TRUE(spinUntil([&] { return !first; }));   // a new scene, a new panel
    AiAssistPanel *second = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        second = toolbar->toolPanel() ? qobject_cast<AiAssistPanel *>(toolbar->toolPanel()->panel()) : nullptr;
        return second != nullptr;
    }));
    EXPECT_FALSE(second->isBusy());
    waitForAnswers(1);
    EXPECT_EQ(second->result(), std::nullopt);
    EXPECT_EQ(textOf(editor->state(), scenes[0]), before);

    fake.answerNext(u"/v1/chat/completions"_s, slow);
    press(second->generateButton());
    QPointer<AiAssistPanel> waiting(second);
    press(toolbar->toolPanel()->header()->closeButton());   // closed while it waits
    ASSERT_TRUE(spinUntil([&] { return !waiting; }));
    waitForAnswers(2);
    EXPECT_EQ(textOf(editor->state(), scenes[0]), before);
}

TEST(AssistWithoutScene, ShowsOnlyItsLine)
{
    ProviderContainer container;
    const ToolbarLook look;
    AiAssistPanel panel(container, look, ToolPanelInputs{});
    EXPECT_EQ(panel.message(), u"Open a scene to use AI Assist."_s);
    EXPECT_EQ(panel.generateButton(), nullptr);
}

} // namespace
} // namespace brevadine::app::testing
