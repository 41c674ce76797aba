// tests/tools/ai_editor_test.cpp: the AI Editor driven as an author would, through the Tools
// section against the local server: the review on the server with no platform and with a chosen
// one, on a model server of the author's that the server cannot reach (a fenced reply, a reply
// with no JSON, a failing server), suggestions applied one by one and all at once, the quick
// style check and its report card, leaving during a run, and the narrow layout.
#include "app/ai/ai_platform_views.h"
#include "app/tools/ai_editor_cards.h"
#include "app/writing_aids/ai_prompts.h"
#include "tests/tools/tools_fixture.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using protocol::AiPlatform;

// Nine words, three to a sentence, which the word counts below rely on. "The cat sat" stands in it
// twice on purpose, so that two suggestions with the same original text can each find a place of
// their own.
const QString kExcerpt = QStringLiteral("The cat sat. The cat sat. She was sad.");
// Five entries, each there for a case. The first two share one original text, the fourth quotes
// text the excerpt does not hold and names no severity, and the fifth has an empty replacement and
// is dropped. That is why the tests expect 4 suggestions and not 5.
const QString kReview = QStringLiteral(
    R"({"summary":"Vivid, but the middle drags.","suggestions":[)"
    R"({"type":"clarity","original":"The cat sat","suggested":"A cat sat","explanation":"Less stiff.","severity":"moderate"},)"
    R"({"type":"clarity","original":"The cat sat","suggested":"One cat sat","explanation":"Count it.","severity":"minor"},)"
    R"({"type":"show_vs_tell","original":"She was sad","suggested":"Her shoulders sank","explanation":"Show it.","severity":"significant"},)"
    R"({"type":"tone","original":"nowhere in the text","suggested":"x"},)"
    R"({"original":"dropped","suggested":""}]})");
// Differs from the server's default key, so the bearer the fake model provider receives tells
// whose key paid for a call.
const QString kEditorKey = QStringLiteral("sk-good-key-98765");

// Adds what the editor tests share to the tools fixture. The helpers look widgets up by object
// name or dynamic property at each call, so they show the screen as it is after the last key
// press; renaming an object in the screen breaks them here and not at compile time.
class AiEditorTest : public ToolsFixture
{
protected:
    // Only fills in the excerpt and starts nothing, so a test can still queue an answer or choose
    // a platform before the run.
    AiEditorScreen *editorWith(const QString &text)
    {
        AiEditorScreen *screen = openEditor();
        typeExcerpt(screen, text);
        return screen;
    }
    // Analyze pressed from the keyboard, and the run waited for.
    void analyze(AiEditorScreen *screen)
    {
        // The wait looks only for the end of loading, so it counts on the press having started the
        // run by the time it returns. Tests that want to look at the loading state press the
        // button themselves. A timeout in the assertion below leaves this helper alone; the
        // calling test goes on with its next line.
        pressKey(screen->analyzeButton());
        ASSERT_TRUE(spinUntil([&] { return !screen->isLoading(); }));
    }
    QWidget *outputPage(AiEditorScreen *screen) const
    {
        // The page in front tells the outcome of a run: the tests compare its object name with
        // "aiEditorResults" or "aiEditorError".
        return screen->findChild<QStackedWidget *>(QStringLiteral("aiEditorOutput"))->currentWidget();
    }
    QPushButton *applyAll(AiEditorScreen *screen) const { return in<QPushButton>(screen, "applyAll"); }
    // The filter chips' labels and counts, in order.
    QStringList chips(AiEditorScreen *screen) const
    {
        // Each chip becomes its label, a space and its count, as in "Clarity 2". Both come from
        // the chip's properties and not from its drawn text, and a chip without a count would read
        // 0.
        QStringList shown;
        for (QPushButton *chip : screen->findChild<QWidget *>(QStringLiteral("filterChipRow"))->findChildren<QPushButton *>(QStringLiteral("filterChip")))
            shown << chip->property("chipLabel").toString() + u' ' + QString::number(chip->property("chipCount").toInt());
        return shown;
    }
    QPushButton *chip(AiEditorScreen *screen, const QString &label) const
    {
        // Gives back the first chip with exactly this label. A missing one is recorded with
        // ADD_FAILURE, since a fatal assertion cannot be used in a function that returns a value.
        for (QPushButton *each : screen->findChildren<QPushButton *>(QStringLiteral("filterChip")))
            if (each->property("chipLabel").toString() == label)
                return each;
        ADD_FAILURE() << "no chip " << label.toStdString();
        return nullptr;
    }
    // Only the cards the current filter lets through, so the size of this list is how the tests
    // see a filter work.
    std::vector<SuggestionCard *> cards(AiEditorScreen *screen) const { return screen->visibleCards(); }
};

// Walks through one whole run in the order an author meets it: nothing typed, blanks, a real
// excerpt, loading, results. No key is saved here, so the review has to come from the server with
// its own default.
TEST_F(AiEditorTest, TheServerReviewsWithItsDefaultWhenNoPlatformIsActive)
{
    AiEditorScreen *screen = openEditor();
    EXPECT_FALSE(screen->analyzeButton()->isEnabled());
    EXPECT_FALSE(screen->styleCheckButton()->isEnabled());
    EXPECT_FALSE(in<QLabel>(screen, "excerptWordCount")->isVisible()) << "no count for an empty excerpt";
    EXPECT_FALSE(screen->platformChoice()->isOffered()) << "no platform of the author's";
    EXPECT_EQ(screen->excerptField()->font().family(), QStringLiteral("Lora"));
    EXPECT_EQ(textOf(screen, "emptyHint"), QStringLiteral("The AI Editor will review your excerpt and surface\nspecific, actionable improvements."));
    shootWindow(QStringLiteral("ai-editor-01-empty"));

    // Three blanks bring up the count, which an empty field hides, yet it stays at 0 and the
    // button stays off: what enables the run is text other than white space, not a field that
    // holds something.
    typeExcerpt(screen, QStringLiteral("   "));
    EXPECT_EQ(textOf(screen, "excerptWordCount"), QStringLiteral("0 words"));
    EXPECT_FALSE(screen->analyzeButton()->isEnabled()) << "blank is no excerpt";
    screen->excerptField()->clear();
    typeExcerpt(screen, kExcerpt);
    EXPECT_EQ(textOf(screen, "excerptWordCount"), QStringLiteral("9 words"));
    EXPECT_TRUE(screen->analyzeButton()->isEnabled());

    // Clarity and Style are on from the start. Dialogue makes three; the press on Pacing is then
    // ignored, so the selection stops at three and keeps the order shown.
    pressKey(screen->focusChip(QStringLiteral("Dialogue")));
    pressKey(screen->focusChip(QStringLiteral("Pacing")));
    EXPECT_EQ(screen->focusAreas(), (QStringList{QStringLiteral("Clarity"), QStringLiteral("Style"), QStringLiteral("Dialogue")}));
    screen->genreField()->setFocus();
    // The blanks around the genre are typed on purpose. This test only looks for the words
    // somewhere in the prompt; the local model test compares the whole prompt and so proves the
    // trimming.
    QTest::keyClicks(screen->genreField(), QStringLiteral("  literary fantasy  "));

    // The words before the JSON make sure that a reply which does not begin with its object is
    // still read.
    Answer slow = Answer::chat(QStringLiteral("Here you go: ") + kReview);
    // The delay holds the run open for the loading checks below; with an immediate answer they
    // would race against the end of the run.
    slow.delay = std::chrono::milliseconds(1500);
    fake.answerNext(QStringLiteral("/v1/chat/completions"), slow);
    pressKey(screen->analyzeButton());
    ASSERT_TRUE(spinUntil([&] { return screen->isLoading(); }));
    EXPECT_EQ(screen->analyzeButton()->text(), QStringLiteral("Analyzing..."));
    EXPECT_FALSE(screen->analyzeButton()->isEnabled());
    EXPECT_FALSE(screen->styleCheckButton()->isEnabled());
    EXPECT_EQ(textOf(screen, "waitingText"), QStringLiteral("The review is being written.")) << "no vendor named";
    ASSERT_TRUE(screen->stats().has_value()) << "the figures come before the AI answers";
    EXPECT_EQ(screen->stats()->wordCount, 9);
    shootWindow(QStringLiteral("ai-editor-02-loading"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoading(); }));

    ASSERT_EQ(chats().size(), 1u);
    // The server's own key, so the call was made with the server's default and not with anything
    // of the author's.
    EXPECT_EQ(chats().front().bearer(), server::testing::kDefaultKey);
    EXPECT_NE(chats().front().prompt().indexOf(kExcerpt), -1);
    EXPECT_NE(chats().front().prompt().indexOf(u"literary fantasy"), -1);
    EXPECT_EQ(screen->errorText(), std::nullopt);
    EXPECT_EQ(outputPage(screen)->objectName(), u"aiEditorResults");
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("4 Suggestions")) << "the one without a replacement is dropped";
    EXPECT_EQ(textOf(screen, "resultsSubtitle"), QStringLiteral("Vivid, but the middle drags."));
    EXPECT_EQ(applyAll(screen)->text(), QStringLiteral("Apply All (4)"));
    // "All" comes first, then one chip for each type found, in the order of the review: 2 + 1 + 1
    // = 4. Types without a suggestion get no chip.
    EXPECT_EQ(chips(screen), (QStringList{QStringLiteral("All 4"), QStringLiteral("Clarity 2"), QStringLiteral("Show vs Tell 1"),
                                          QStringLiteral("Tone 1")}));
    // A review shows the style figures as well as its suggestions, so the report card has to be
    // there next to the four cards.
    EXPECT_NE(screen->findChild<StyleReportCard *>(), nullptr);
    EXPECT_EQ(cards(screen).size(), 4u);
    shootWindow(QStringLiteral("ai-editor-03-results-wide"));
}

// Follows the excerpt through each replacement. The card pointers are taken once and used to the
// end, so the screen has to keep its cards alive while suggestions are applied and filters change.
TEST_F(AiEditorTest, SuggestionsApplyOneByOneAndAllAtOnce)
{
    // Queued before the run is started, so that the review's request finds this answer waiting.
    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::chat(kReview));
    AiEditorScreen *screen = editorWith(kExcerpt);
    analyze(screen);
    ASSERT_EQ(cards(screen).size(), 4u);

    // The tags and dots of each card, in the type's and the severity's colours.
    const std::vector<SuggestionCard *> all = cards(screen);
    const auto tag = [](SuggestionCard *card) { return card->findChild<QLabel *>(QStringLiteral("suggestionTag")); };
    const auto dot = [](SuggestionCard *card) { return card->findChild<QLabel *>(QStringLiteral("severityDot")); };
    EXPECT_EQ(tag(all[2])->text(), QStringLiteral("SHOW VS TELL"));
    // The colour is read from a property of the label, which spares the test from looking at drawn
    // pixels.
    EXPECT_EQ(tag(all[2])->property("color").value<QColor>(), QColor(0x5C, 0x8A, 0x64));
    EXPECT_EQ(tag(all[3])->text(), QStringLiteral("TONE"));
    EXPECT_EQ(tag(all[3])->property("color").value<QColor>(), QColor(0x96, 0x98, 0xB4));
    EXPECT_EQ(dot(all[0])->toolTip(), QStringLiteral("Moderate severity"));
    EXPECT_EQ(dot(all[3])->toolTip(), QStringLiteral("Minor severity")) << "no severity: minor";
    // The explanation is looked at only after the card has been expanded from the keyboard.
    pressKey(all[0]->expandButton());
    EXPECT_TRUE(all[0]->findChild<QLabel *>(QStringLiteral("suggestionExplanation"))->isVisible());

    // One: the first occurrence only.
    pressKey(all[0]->applyButton());
    EXPECT_EQ(excerpt(screen), QStringLiteral("A cat sat. The cat sat. She was sad."));
    EXPECT_TRUE(all[0]->isApplied());
    EXPECT_FALSE(all[0]->applyButton()->isVisible());
    // The button counts what is still open: 4 suggestions less the one just applied.
    EXPECT_EQ(applyAll(screen)->text(), QStringLiteral("Apply All (3)"));

    // A filter shows its type; the counts keep the applied ones.
    pressKey(chip(screen, QStringLiteral("Clarity")));
    EXPECT_EQ(screen->typeFilter(), QStringLiteral("clarity"));
    EXPECT_EQ(cards(screen).size(), 2u);
    // Index 1, as "All" is at 0. One of the two clarity suggestions is applied by now and the
    // count is still 2, unlike the count on the Apply All button.
    EXPECT_EQ(chips(screen).at(1), QStringLiteral("Clarity 2"));
    pressKey(chip(screen, QStringLiteral("All")));
    EXPECT_EQ(screen->typeFilter(), std::nullopt);
    // This filter leaves a single card in view before Apply All is pressed, so the clarity change
    // below can only come from a suggestion that is filtered out at that moment.
    pressKey(chip(screen, QStringLiteral("Show vs Tell")));
    EXPECT_EQ(cards(screen).size(), 1u);

    // All, whatever the filter: the same original text replaces the next occurrence; one that is
    // no longer there stays open.
    pressKey(applyAll(screen));
    // The first sentence already reads "A cat sat", so the second suggestion's search for "The cat
    // sat" lands on the second sentence. "She was sad" follows, and "nowhere in the text" matches
    // nothing, which leaves 1 open.
    EXPECT_EQ(excerpt(screen), QStringLiteral("A cat sat. One cat sat. Her shoulders sank."));
    EXPECT_TRUE(all[1]->isApplied());
    EXPECT_TRUE(all[2]->isApplied());
    EXPECT_FALSE(all[3]->isApplied());
    EXPECT_EQ(applyAll(screen)->text(), QStringLiteral("Apply All (1)"));
    pressKey(all[3]->applyButton());
    EXPECT_FALSE(all[3]->isApplied()) << "nothing to replace";
    EXPECT_EQ(excerpt(screen), QStringLiteral("A cat sat. One cat sat. Her shoulders sank."));
    pressKey(chip(screen, QStringLiteral("All")));
    // The fade takes time, so the test waits for its end value of 0.45 and compares with a
    // tolerance because the opacity is a floating-point number. The card that was not applied
    // stays at full opacity.
    ASSERT_TRUE(spinUntil([&] { return std::abs(all[2]->opacity() - 0.45) < 1e-6; })) << "an applied card fades";
    EXPECT_EQ(all[3]->opacity(), 1.0);
    shootWindow(QStringLiteral("ai-editor-04-applied"));

    // The author's own undo takes back all of one "Apply All" in one step, then the single one.
    screen->excerptField()->setFocus();
    // The field needs the focus to receive the keys. Apply All made two replacements; if each were
    // an undo step of its own, the first Ctrl+Z would bring back only one of them and this text
    // would not match.
    QTest::keyClick(screen->excerptField(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(excerpt(screen), QStringLiteral("A cat sat. The cat sat. She was sad."));
    QTest::keyClick(screen->excerptField(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(excerpt(screen), kExcerpt);
}

// Two platforms are saved with the author's key and the second is chosen. The request that reaches
// the fake provider then has to carry that key and that platform's model.
TEST_F(AiEditorTest, AChosenPlatformGoesToTheServerByName)
{
    // Both keys are accepted, so a call made with the wrong one would still be answered and would
    // show up in the bearer check at the end, not as a failed run.
    fake.acceptKeys({kEditorKey, server::testing::kDefaultKey});
    finish(apiKeysProvider.notifier(*container).save(AiPlatform::anthropic, kEditorKey));
    finish(apiKeysProvider.notifier(*container).save(AiPlatform::openAi, kEditorKey));
    AiEditorScreen *screen = editorWith(kExcerpt);
    // The saved platforms reach the screen some time after it opens, so the box is used only once
    // the choice is offered.
    ASSERT_TRUE(spinUntil([&] { return screen->platformChoice()->isOffered(); }));
    QComboBox *box = screen->platformChoice()->box();
    EXPECT_EQ(box->currentText(), QStringLiteral("Anthropic"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), QStringLiteral("OpenAI"));
    // The choice is stored as the preference for this tool. Waiting for it keeps the run from
    // starting while the former choice is still the stored one.
    ASSERT_TRUE(spinUntil([&] { return currentToolPlatformPrefs(*container).value(aiTools::kAiEditor) == AiPlatform::openAi; }));

    Answer slow = Answer::chat(kReview);
    slow.delay = std::chrono::milliseconds(800);
    fake.answerNext(QStringLiteral("/v1/chat/completions"), slow);
    pressKey(screen->analyzeButton());
    ASSERT_TRUE(spinUntil([&] { return screen->isLoading(); }));
    EXPECT_EQ(textOf(screen, "waitingText"), QStringLiteral("OpenAI is writing the review."));
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoading(); }));
    ASSERT_EQ(chats().size(), 1u);
    // A request without a model would yield the empty default here and fail the comparison.
    EXPECT_EQ(chats().front().json().value("model", std::string()), "fake-gpt");
    EXPECT_EQ(chats().front().bearer(), kEditorKey);
    EXPECT_EQ(screen->suggestions().size(), 4u);
}

// Runs five requests one after another on the same screen: a good reply, one without JSON, an
// empty review, a failing server and a reply of the wrong type. Each run has to replace what the
// one before left on the page.
TEST_F(AiEditorTest, ALocalModelTheServerCannotReachRunsOnTheDevice)
{
    // The address ends in "/v1/" while the answers below wait at "/v1/chat/completions", so the
    // request path has to be joined without a doubled slash or a second "v1".
    finish(apiKeysProvider.notifier(*container).saveLocalConnection(AiPlatform::lmStudio, fake.baseUrl() + QStringLiteral("/v1/"),
                                                                    QStringLiteral("local-model"), std::nullopt, false, true, std::nullopt));
    // Line breaks and blanks surround the excerpt; the prompt expected below is built from the
    // bare kExcerpt, so they must be gone before it is sent.
    AiEditorScreen *screen = editorWith(QStringLiteral("\n  ") + kExcerpt + QStringLiteral("  \n"));
    screen->genreField()->setFocus();
    QTest::keyClicks(screen->genreField(), QStringLiteral(" cosy mystery "));
    ASSERT_TRUE(spinUntil([&] { return screen->platformChoice()->isOffered(); }));
    EXPECT_EQ(screen->platformChoice()->box()->currentText(), QStringLiteral("LM Studio"));

    // The JSON sits in a code fence with chatter before and after it, so the reader has to cut it
    // out of the reply.
    Answer fenced = Answer::chat(QStringLiteral("Sure! Here is my review:\n```json\n") + kReview + QStringLiteral("\n```\nHope it helps."));
    fenced.delay = std::chrono::milliseconds(800);
    fake.answerNext(QStringLiteral("/v1/chat/completions"), fenced);
    pressKey(screen->analyzeButton());
    ASSERT_TRUE(spinUntil([&] { return screen->isLoading(); }));
    EXPECT_EQ(textOf(screen, "waitingText"), QStringLiteral("LM Studio is writing the review."));
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoading(); }));
    ASSERT_EQ(chats().size(), 1u);
    // Held in a variable so that the reference taken from it stays valid through all the checks
    // that follow.
    const std::vector<FakeModelProvider::Request> requests = chats();
    const FakeModelProvider::Request &request = requests.front();
    EXPECT_TRUE(request.header("authorization").isEmpty());
    EXPECT_EQ(request.json().value("model", std::string()), "local-model");
    EXPECT_EQ(request.json().value("max_tokens", 0), 4096);
    // Compares the whole prompt, which covers the trimmed excerpt, the trimmed genre and the focus
    // areas at once.
    EXPECT_EQ(request.prompt(), AiPrompts::buildEditorPrompt(kExcerpt, screen->focusAreas(), QStringLiteral("cosy mystery"), QString()));
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("4 Suggestions"));

    // No JSON in the reply: the failure in place, the figures kept behind it, and Try Again.
    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::chat(QStringLiteral("I would rather not review this.")));
    analyze(screen);
    EXPECT_EQ(outputPage(screen)->objectName(), u"aiEditorError");
    EXPECT_EQ(textOf(screen, "errorText"), QStringLiteral("The AI's answer could not be read. Try again."));
    EXPECT_TRUE(screen->stats().has_value());
    // The four suggestions of the run before must not survive a failure, while the style figures
    // do, as they do not depend on the AI.
    EXPECT_TRUE(screen->suggestions().empty());
    shootWindow(QStringLiteral("ai-editor-05-failed"));
    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::chat(QStringLiteral("{\"suggestions\": []}")));
    pressKey(in<QPushButton>(screen, "tryAgain"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoading(); }));
    // The fenced reply, the refusal and now Try Again: the button sends a new request and does not
    // read the old reply a second time.
    EXPECT_EQ(chats().size(), 3u);
    // An empty list is a valid review and no failure. With neither suggestions nor a summary, the
    // title falls back to that of the style report.
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("Style Report")) << "no summary";
    EXPECT_FALSE(applyAll(screen)->isVisible());

    // A failing model server: its status and a bounded quote of its body.
    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::raw(503, QByteArray(6000, 'z')));
    analyze(screen);
    const QString failure = textOf(screen, "errorText");
    EXPECT_TRUE(failure.startsWith(u"Local model error 503: zzz")) << failure.left(80).toStdString();
    EXPECT_LE(failure.size(), 2001);
    // A reply whose suggestion holds a number where a text belongs.
    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::chat(QStringLiteral("{\"suggestions\": [{\"original\": 5, \"suggested\": \"b\"}]}")));
    analyze(screen);
    EXPECT_EQ(textOf(screen, "errorText"), QStringLiteral("The AI's answer could not be read. Try again."));
}

// Shows that the style check works without a request and reads its figures from the report card's
// tiles and pills.
TEST_F(AiEditorTest, TheQuickStyleCheckReportsOnTheDeviceAlone)
{
    // Four sentences of 5, 5, 4 and 3 words: 17 in all, on average 4.25, shown as 4. "Suddenly"
    // four times and "softly" once make 5 adverbs; "was opened" and "was stopped" are the 2
    // passives.
    AiEditorScreen *screen = editorWith(QStringLiteral(
        "Suddenly the door was opened. Suddenly the wind was stopped. Suddenly it rained softly. Suddenly everything ended."));
    // No wait follows the press: the report has to be complete when the key has been handled.
    pressKey(screen->styleCheckButton());
    EXPECT_TRUE(chats().empty()) << "no AI asked";
    EXPECT_FALSE(screen->isLoading());
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("Style Report"));
    EXPECT_EQ(textOf(screen, "resultsSubtitle"), AiEditorScreen::statsSubtitle(screen->stats()));
    // Checks only the end of the line, which leaves the readability figure before it open.
    EXPECT_TRUE(textOf(screen, "resultsSubtitle").endsWith(u" readability · 17 words · avg 4 words/sentence"));
    EXPECT_FALSE(applyAll(screen)->isVisible());
    EXPECT_FALSE(in<QWidget>(screen, "filterChips")->isVisible());

    auto *report = screen->findChild<StyleReportCard *>();
    ASSERT_NE(report, nullptr);
    // Finds a tile by its "metric" property. The return type is spelled out because the returns of
    // a QFrame pointer and of nullptr would not deduce to one type.
    const auto metricOf = [&](const char *label) -> QFrame * {
        for (QFrame *tile : report->findChildren<QFrame *>(QStringLiteral("styleMetric")))
            if (tile->property("metric").toString() == QLatin1String(label))
                return tile;
        ADD_FAILURE() << "no tile " << label;
        return nullptr;
    };
    EXPECT_EQ(metricOf("Adverbs")->property("value").toString(), QStringLiteral("5"));
    EXPECT_TRUE(metricOf("Adverbs")->property("warning").toBool());
    EXPECT_EQ(metricOf("Passive voice")->property("value").toString(), QStringLiteral("2"));
    EXPECT_TRUE(metricOf("Passive voice")->property("warning").toBool()) << "2 of 4 sentences";
    EXPECT_EQ(metricOf("Avg sentence")->property("value").toString(), QStringLiteral("4 words"));
    QStringList pills;
    for (QLabel *pill : report->findChildren<QLabel *>(QStringLiteral("style-pill")))
        pills << pill->text();
    // "Suddenly" appears twice because it is listed both as an overused word and as an adverb. The
    // adverb pills add up to the tile above: 4 + 1 = 5.
    EXPECT_EQ(pills, (QStringList{QStringLiteral("suddenly ×4"), QStringLiteral("suddenly ×4"), QStringLiteral("softly")}))
        << "an overused word always shows its count, an adverb used once its bare word";
    shootWindow(QStringLiteral("ai-editor-06-style-report"));

    // A text with no letters: no words, so no report card.
    screen->excerptField()->selectAll();
    typeExcerpt(screen, QStringLiteral("1234 — 5678!"));
    pressKey(screen->styleCheckButton());
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("Style Report"));
    EXPECT_EQ(textOf(screen, "resultsSubtitle"), QStringLiteral("Instant on-device style stats."));
    // findChild also finds hidden widgets, so the former report card has to be deleted and not
    // merely hidden.
    EXPECT_EQ(screen->findChild<StyleReportCard *>(), nullptr);
    // The pieces are "1234", the dash and "5678!". The style figures want letters in a word and
    // find none, so the two counts differ here.
    EXPECT_EQ(textOf(screen, "excerptWordCount"), QStringLiteral("3 words")) << "the header splits at white space";
}

// Goes back while the model is still answering and then waits until that answer has come and gone,
// to show that it neither reopens the tool nor touches the deleted screen.
TEST_F(AiEditorTest, LeavingDuringARunChangesNothing)
{
    Answer slow = Answer::chat(kReview);
    slow.delay = std::chrono::milliseconds(1200);
    fake.answerNext(QStringLiteral("/v1/chat/completions"), slow);
    // A QPointer turns null when its object is deleted, which is how the test can watch the screen
    // go without touching freed memory.
    QPointer<AiEditorScreen> screen = editorWith(kExcerpt);
    pressKey(screen->analyzeButton());
    // Waits for the request at the model and not for the loading state, so that the author leaves
    // with the call truly under way.
    ASSERT_TRUE(spinUntil([&] { return chats().size() == 1; }));
    pressKey(screen->backButton());
    EXPECT_TRUE(tools->openTool().isEmpty());
    ASSERT_TRUE(spinUntil([&] { return screen.isNull(); }));
    // The fake provider is done with the slow call once it holds no connection; only then does the
    // short wait for the late answer make sense.
    ASSERT_TRUE(spinUntil([&] { return fake.openConnections() == 0; }));
    QTest::qWait(300);   // the client's answer reaches a screen that is gone
    EXPECT_TRUE(tools->openTool().isEmpty());
    EXPECT_EQ(tools->toolScreen(), nullptr);
}

// Both panes exist throughout and only their visibility changes, so the pointers taken at the
// start serve the whole test.
TEST_F(AiEditorTest, TheNarrowWindowShowsOnePaneAtATime)
{
    // Made narrow before the tool opens, so the screen is laid out for this width from the
    // beginning.
    window.resize(480, 760);
    AiEditorScreen *screen = editorWith(kExcerpt);
    ASSERT_TRUE(spinUntil([&] { return screen->isNarrow(); }));
    QWidget *input = in<QWidget>(screen, "aiEditorInput");
    QWidget *output = in<QWidget>(screen, "aiEditorOutput");
    EXPECT_TRUE(input->isVisible());
    EXPECT_FALSE(output->isVisible());
    shootWindow(QStringLiteral("ai-editor-07-narrow-input"));

    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::chat(kReview));
    analyze(screen);
    // A run that succeeds moves on to the results by itself, unlike the failed one further down.
    EXPECT_FALSE(input->isVisible());
    EXPECT_TRUE(output->isVisible());
    QToolButton *editText = in<QToolButton>(screen, "editText");
    EXPECT_TRUE(editText->isVisible());
    shootWindow(QStringLiteral("ai-editor-08-narrow-results"));
    pressKey(editText);
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(window.width(), 480) << "one pane at a time never makes the window grow to hold two";
    EXPECT_TRUE(in<QPushButton>(screen, "viewResults")->isVisible());
    // The word count gives way while "View Results" is shown; the last lines check the reverse,
    // with the button gone and the count back.
    EXPECT_FALSE(in<QLabel>(screen, "excerptWordCount")->isVisible());
    pressKey(in<QPushButton>(screen, "viewResults"));
    EXPECT_TRUE(output->isVisible());

    // A failed run leaves the input shown; "View Results" leads to the failure.
    pressKey(editText);
    // Starts from the input pane with the earlier results still there, so the failure has to
    // replace them behind the scenes.
    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::error(500, QStringLiteral("overloaded")));
    analyze(screen);
    ASSERT_TRUE(screen->errorText().has_value());
    EXPECT_TRUE(input->isVisible());
    pressKey(in<QPushButton>(screen, "viewResults"));
    EXPECT_EQ(outputPage(screen)->objectName(), u"aiEditorError");

    // The quick check on a narrow window switches to its report too; the way back offers no results.
    QToolButton *backFromFailure = in<QToolButton>(screen, "errorEditText");
    // The failure page has a button of its own, apart from the "editText" one on the results page.
    EXPECT_TRUE(backFromFailure->isVisible()) << "the failure has a way back to the text as well";
    pressKey(backFromFailure);
    EXPECT_TRUE(input->isVisible());
    pressKey(screen->styleCheckButton());
    EXPECT_TRUE(output->isVisible());
    pressKey(editText);
    EXPECT_FALSE(in<QPushButton>(screen, "viewResults")->isVisible()) << "a style report has no summary";
    EXPECT_TRUE(in<QLabel>(screen, "excerptWordCount")->isVisible());
}

} // namespace
} // namespace brevadine::app::testing
