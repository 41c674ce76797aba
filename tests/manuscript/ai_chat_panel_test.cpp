// tests/manuscript/ai_chat_panel_test.cpp: the AI chat panel beside a real editor against the
// local server and the fake model provider, driven from the keyboard: the chips of the characters
// the scene mentions, the picker's search and a character picked from the project, the bubbles,
// the history that leaves the oldest message out past 20, Clear chat, both routes, and a reply
// that comes after the panel has gone. Each state leaves a picture.
#include "app/components/bottom_sheet.h"
#include "app/writing_panels/ai_chat_panel.h"
#include "app/writing_panels/ai_panel_parts.h"
#include "app/writing_aids/ai_prompts.h"
#include "tests/manuscript/ai_panel_host.h"
#include "tests/support/qt_printers.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// The contents are the numbers 1 to 21, so the ends of the returned list tell which message was
// left out.
TEST(ChatHistory, KeepsTheLast20Messages)
{
    std::vector<ChatMessage> messages;
    // Odd numbers are the author's. Number 21 is then an author's message, as in the panel, where
    // a request goes out right after the author has written.
    for (int i = 1; i <= 21; ++i)
        messages.push_back(ChatMessage{i % 2 ? u"user"_s : u"assistant"_s, QString::number(i)});
    // Exactly 20 is the edge: the list passes whole, and the cut begins with the 21st message.
    const std::vector<ChatMessage> twenty(messages.begin(), messages.begin() + 20);
    EXPECT_EQ(chatHistoryToSend(twenty).size(), 20u);
    const std::vector<ChatMessage> sent = chatHistoryToSend(messages);
    ASSERT_EQ(sent.size(), 20u);
    // Message 2 has the role "assistant", so the cut goes by count alone and the history may begin
    // with a reply whose question is gone.
    EXPECT_EQ(sent.front().content, u"2"_s);
    EXPECT_EQ(sent.back().content, u"21"_s);
}

// The profile is one line for each part, and a part that is blank after trimming gives no line at
// all.
TEST(ChatPersona, ProfileHasTheNameTheNotesAndTheFilledFieldsInOrder)
{
    WorldNode mara{.name = u"Mara"_s, .notes = u"  Keeps the well. "_s, .type = WorldNodeType::character};
    // " 41 " loses its outer spaces, while "home" holds nothing but spaces and so must leave no
    // "home:" line between age and eyes.
    mara.extraFields = StringMap{{u"age"_s, u" 41 "_s}, {u"home"_s, u"  "_s}, {u"eyes"_s, u"grey"_s}};
    EXPECT_EQ(personaFor(mara), u"Name: Mara\nKeeps the well.\nage: 41\neyes: grey"_s);
    // Blank notes add no empty line, and the text ends right after the name without a line end.
    EXPECT_EQ(personaFor(WorldNode{.name = u"Tomas"_s, .notes = u" "_s, .type = WorldNodeType::character}), u"Name: Tomas"_s);
}

class ChatOnServer : public AiPanelHost
{
protected:
    // Tests check the pointer with ASSERT_NE before they use it. A test may call this again after
    // closing the panel.
    AiChatPanel *openChat()
    {
        waitForRouting();
        return openTool<AiChatPanel>(WritingTool::aiChat);
    }
    // Typed into the composer and sent with Enter; true once the reply or the error is in.
    static bool sendTyped(AiChatPanel *panel, const QString &text)
    {
        typeInto(panel->composer(), text);
        QTest::keyClick(panel->composer(), Qt::Key_Return);
        // This relies on the panel turning busy within the key press itself; if it did so later,
        // the wait would end before the request had begun. An error ends the wait as well, so a
        // caller that needs the reply has to look at messages() or errorText().
        return spinUntil([&] { return !panel->isBusy(); });
    }
    // The texts come in the order of the row and include the fixed chips "Assistant" and "More…",
    // so a comparison with a list also checks where each chip stands.
    static QStringList chipTexts(const AiChatPanel *panel)
    {
        QStringList texts;
        for (const ChoiceChip *chip : panel->personaChips())
            texts << chip->text();
        return texts;
    }
    // Gives null while no chip has that text, which lets a test wait for one to appear. Tests look
    // a chip up again for each press, because the row changes when mentions arrive or a character
    // is picked.
    static ChoiceChip *chip(const AiChatPanel *panel, const QString &text)
    {
        for (ChoiceChip *chip : panel->personaChips())
            if (chip->text() == text)
                return chip;
        return nullptr;
    }
    // Reads the accessible name of each row, which the tests expect to be the character's name and
    // nothing more.
    static QStringList rowNames(const CharacterPickerSheet *sheet)
    {
        QStringList names;
        for (const QAbstractButton *row : sheet->rows())
            names << row->accessibleName();
        return names;
    }
};

// One conversation goes through the states empty, awaiting, answered, failed and cleared. Each
// step starts from what the one before it left, so the message counts below add up across the
// steps.
TEST_F(ChatOnServer, TheStoryAssistantAnswersThroughTheServerInBubbles)
{
    openHost(scenes[1]);
    AiChatPanel *panel = openChat();
    ASSERT_NE(panel, nullptr);
    // This test adds no characters to the project, so nothing stands between the two fixed chips.
    EXPECT_EQ(chipTexts(panel), (QStringList{u"Assistant"_s, u"More…"_s}));
    EXPECT_TRUE(chip(panel, u"Assistant"_s)->isChecked());
    EXPECT_EQ(panel->emptyStateText(), u"Ask about your plot, characters, or what to write next."_s);
    EXPECT_EQ(panel->composer()->placeholderText(), u"Ask your story assistant…"_s);
    EXPECT_TRUE(panel->clearButton()->isHidden());
    screenshot(u"ai-chat-01-empty"_s);

    // Only spaces: nothing is sent and the spaces stay.
    typeInto(panel->composer(), u"   "_s);
    QTest::keyClick(panel->composer(), Qt::Key_Return);
    EXPECT_TRUE(panel->messages().empty());
    EXPECT_EQ(panel->composer()->toPlainText(), u"   "_s);
    panel->composer()->clear();

    AiAnswer slow = AiAnswer::chat(u"  Let the thaw come early.  "_s);
    // The delay holds the awaiting state open for the checks below, up to the wait for the reply.
    // The spaces around the reply are there for the trimming check after it.
    slow.delay = std::chrono::milliseconds(300);
    fake.answerNext(u"/v1/chat/completions"_s, slow);
    typeInto(panel->composer(), u"What should happen next?"_s);
    QTest::keyClick(panel->composer(), Qt::Key_Return);
    ASSERT_TRUE(panel->isBusy());
    // The composer empties when the message is sent, not when the reply comes, so the author can
    // already write the next one.
    EXPECT_EQ(panel->composer()->toPlainText(), QString());
    EXPECT_EQ(panel->bubbleLabels(), (QStringList{u"YOU"_s, u"ASSISTANT"_s}));   // the "…" bubble
    EXPECT_TRUE(panel->sendButton()->isHidden());
    // A second send while the reply is awaited does nothing.
    typeInto(panel->composer(), u"Hello?"_s);
    QTest::keyClick(panel->composer(), Qt::Key_Return);
    // Two bubbles but one message: the waiting bubble is display only and is not part of the
    // conversation that later requests carry.
    EXPECT_EQ(panel->messages().size(), 1u);
    screenshot(u"ai-chat-02-awaiting"_s);
    ASSERT_TRUE(spinUntil([&] { return !panel->isBusy(); }));
    // Whatever the refused send left in the composer must not mix with the next question, which is
    // compared word for word below.
    panel->composer()->clear();
    ASSERT_EQ(panel->messages().size(), 2u);
    EXPECT_EQ(panel->messages()[1].content, u"Let the thaw come early."_s);
    EXPECT_EQ(panel->bubbleLabels(), (QStringList{u"YOU"_s, u"ASSISTANT"_s}));
    EXPECT_FALSE(panel->clearButton()->isHidden());

    const FakeModelProvider::Request sent = chats().back();
    EXPECT_EQ(sent.json()["model"], "fake-claude");
    // Chat asks for at most 1024 tokens on this route and on the local one.
    EXPECT_EQ(sent.json()["max_tokens"], 1024);
    // The conversation reaches the provider as a transcript inside one prompt, each line led by
    // its speaker, with the closing instruction naming who is to reply.
    for (const QString &carried : {u"You are a sharp, encouraging writing collaborator"_s, u"Scene so far:\nWind came at noon.\n"_s,
                                   u"Author: What should happen next?"_s, u"Reply as Assistant with a single message."_s})
        EXPECT_TRUE(sent.prompt().contains(carried)) << carried.toStdString() << "\n" << sent.prompt().toStdString();
    screenshot(u"ai-chat-03-answered"_s);

    // A failure keeps the author's message and shows the reason.
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::error(500, u"model overloaded"_s));
    ASSERT_TRUE(sendTyped(panel, u"And then?"_s));
    // Two messages from the first exchange and the unanswered question make three. The failure is
    // held apart in errorText() and adds no message.
    EXPECT_EQ(panel->messages().size(), 3u);
    EXPECT_EQ(panel->messages().back().content, u"And then?"_s);
    EXPECT_TRUE(panel->errorText().has_value());
    screenshot(u"ai-chat-04-failed"_s);

    // Clearing has to drop the error together with the messages, or the old failure would stand
    // above an empty conversation.
    press(panel->clearButton());
    EXPECT_TRUE(panel->messages().empty());
    EXPECT_EQ(panel->errorText(), std::nullopt);
    EXPECT_FALSE(panel->emptyStateText().isEmpty());
}

TEST_F(ChatOnServer, The21stMessageLeavesTheFirstOutOfTheHistory)
{
    openHost(scenes[1]);
    AiChatPanel *panel = openChat();
    ASSERT_NE(panel, nullptr);
    // Request n carries 2n - 1 messages: the earlier questions and answers and the new question.
    // The tenth has 19 and fits; the eleventh has 21, one over the limit.
    for (int turn = 1; turn <= 11; ++turn) {
        // The numbers are padded to two digits because the checks search for text: "Question 1"
        // would also be found inside "Question 10" and "Question 11", so its absence could not be
        // shown.
        fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"Answer %1"_s.arg(turn, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(sendTyped(panel, u"Question %1"_s.arg(turn, 2, 10, QLatin1Char('0'))));
    }
    ASSERT_EQ(chats().size(), 11u);
    const QString tenth = chats()[9].prompt();
    EXPECT_TRUE(tenth.contains(u"Author: Question 01"_s));   // 19 messages: all of them
    const QString last = chats().back().prompt();
    EXPECT_FALSE(last.contains(u"Question 01"_s)) << last.toStdString();
    // The history now begins with the answer to the dropped question, which shows that one message
    // was cut and not the whole first exchange.
    EXPECT_TRUE(last.contains(u"Assistant: Answer 01\nAuthor: Question 02"_s)) << last.toStdString();
    EXPECT_TRUE(last.contains(u"Author: Question 11"_s));
    EXPECT_EQ(panel->messages().size(), 22u);   // the panel keeps them all
    screenshot(u"ai-chat-05-long"_s);
}

TEST_F(ChatOnServer, MentionedCharactersAreChipsAndAnyCharacterCanBePickedFromTheProject)
{
    const WorldNode mara = addNode(u"Mara"_s, WorldNodeType::character, u"A well-keeper who never sleeps."_s);
    // A location that the scene mentions too: it must show up neither among the chips nor in the
    // picker.
    addNode(u"Frostmere"_s, WorldNodeType::location);
    const WorldNode tomas = addNode(u"Tomas"_s, WorldNodeType::character, u"The ferryman.\nHe hums."_s);
    // Never mentioned in the scene, so no chip is expected, but the picker lists it. The name
    // shares its first three letters with Mara, which gives the search below two matches.
    addNode(u"Marek"_s, WorldNodeType::character);
    openHost(scenes[1]);
    mention(scenes[1], u" Mara crossed Frostmere."_s);
    AiChatPanel *panel = openChat();
    ASSERT_NE(panel, nullptr);
    // The chips of mentioned characters may arrive after the panel has opened, so the row is
    // awaited, not read once.
    ASSERT_TRUE(spinUntil([&] { return chipTexts(panel) == QStringList{u"Assistant"_s, u"Mara"_s, u"More…"_s}; }))
        << chipTexts(panel).join(u',').toStdString();

    press(chip(panel, u"Mara"_s));
    ASSERT_TRUE(panel->persona());
    EXPECT_EQ(panel->persona()->id, mara.id);
    EXPECT_EQ(panel->emptyStateText(), u"Interview Mara — ask them anything."_s);
    EXPECT_EQ(panel->composer()->placeholderText(), u"Ask Mara…"_s);
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"I keep the well."_s));
    ASSERT_TRUE(sendTyped(panel, u"Who are you?"_s));
    // The bubble is labelled with the character's name in capitals in place of "ASSISTANT".
    EXPECT_EQ(panel->bubbleLabels(), (QStringList{u"YOU"_s, u"MARA"_s}));
    EXPECT_TRUE(lastPrompt().contains(u"You are roleplaying as Mara"_s)) << lastPrompt().toStdString();
    screenshot(u"ai-chat-06-character"_s);
    // The chosen chip tapped again keeps the conversation.
    press(chip(panel, u"Mara"_s));
    EXPECT_EQ(panel->messages().size(), 2u);

    press(chip(panel, u"More…"_s));
    // Waits for the rows as well as the sheet, since the names are read straight after.
    ASSERT_TRUE(spinUntil([&] { return panel->openSheet() && !rowNames(panel->openSheet()).isEmpty(); }));
    CharacterPickerSheet *sheet = panel->openSheet();
    EXPECT_TRUE(sheet->searchField()->hasFocus());
    QStringList every = rowNames(sheet);
    // Sorted first, so the check does not depend on the order in which the picker lists them.
    every.sort();
    EXPECT_EQ(every, (QStringList{u"Mara"_s, u"Marek"_s, u"Tomas"_s}));
    // Capitals and outer spaces must not matter: " MAR " finds Mara and Marek and leaves Tomas
    // out.
    QTest::keyClicks(sheet->searchField(), u" MAR "_s);
    EXPECT_EQ(rowNames(sheet).size(), 2);
    EXPECT_FALSE(rowNames(sheet).contains(u"Tomas"_s));
    screenshot(u"ai-chat-07-picker-search"_s);
    // Key clicks add to what the field holds, so each new search term needs an empty field.
    sheet->searchField()->clear();
    QTest::keyClicks(sheet->searchField(), u"zz"_s);
    EXPECT_TRUE(rowNames(sheet).isEmpty());
    EXPECT_EQ(sheet->message(), u"No matching characters. Add characters in World Building."_s);
    sheet->searchField()->clear();
    QTest::keyClicks(sheet->searchField(), u"tom"_s);
    // An ASSERT, because the next step presses the first row and needs it to exist and to be
    // Tomas.
    ASSERT_EQ(rowNames(sheet), QStringList{u"Tomas"_s});
    press(sheet->rows().front());
    ASSERT_TRUE(spinUntil([&] { return !panel->openSheet(); }));

    // Not mentioned in the scene: shown right after "Assistant"; a new persona, a new conversation.
    ASSERT_TRUE(panel->persona());
    EXPECT_EQ(panel->persona()->id, tomas.id);
    EXPECT_TRUE(panel->messages().empty());
    EXPECT_EQ(chipTexts(panel), (QStringList{u"Assistant"_s, u"Tomas"_s, u"Mara"_s, u"More…"_s}));
    EXPECT_TRUE(chip(panel, u"Tomas"_s)->isChecked());
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"The river is high."_s));
    ASSERT_TRUE(sendTyped(panel, u"How is the river?"_s));
    EXPECT_EQ(panel->bubbleLabels(), (QStringList{u"YOU"_s, u"TOMAS"_s}));
    EXPECT_TRUE(lastPrompt().contains(u"You are roleplaying as Tomas"_s)) << lastPrompt().toStdString();
    screenshot(u"ai-chat-08-picked"_s);

    press(chip(panel, u"Assistant"_s));
    // No persona stands for the assistant. Going back to it starts a new conversation, just as
    // picking a character does.
    EXPECT_EQ(panel->persona(), std::nullopt);
    EXPECT_TRUE(panel->messages().empty());
}

TEST_F(ChatOnServer, TheLocalModelGetsTheDevicesOwnPromptWithTheBibleAndTheProfile)
{
    addNode(u"Mara"_s, WorldNodeType::character, u"A well-keeper who never sleeps."_s);
    addNode(u"Frostmere"_s, WorldNodeType::location);
    // Set up before the panel opens, so that the panel's requests go to the device's own model
    // server.
    useLocalModel(u"lm-secret-4242"_s);
    openHost(scenes[1]);
    mention(scenes[1], u" Mara crossed Frostmere."_s);
    AiChatPanel *panel = openChat();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(spinUntil([&] { return chip(panel, u"Mara"_s) != nullptr; }));
    press(chip(panel, u"Mara"_s));
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"I keep the well."_s));
    ASSERT_TRUE(sendTyped(panel, u"Who are you?"_s));
    // A second turn puts an earlier reply into the history, so the prompt is checked with both
    // roles in it.
    fake.answerNext(u"/v1/chat/completions"_s, AiAnswer::chat(u"Since the flood."_s));
    ASSERT_TRUE(sendTyped(panel, u"Since when?"_s));
    ASSERT_EQ(panel->messages().size(), 4u);
    const FakeModelProvider::Request sent = chats().back();
    EXPECT_EQ(sent.json()["model"], "local-model");
    EXPECT_EQ(sent.json()["max_tokens"], 1024);
    EXPECT_EQ(sent.bearer(), u"lm-secret-4242"_s) << "the key this device keeps for its model server";
    // Mara has notes and gets them after a colon, while Frostmere has none and ends with the name.
    // Mara stays in the bible although she is also the persona, so her notes are in the prompt
    // twice.
    const QString bible = u"Story Bible (keep the writing consistent with these canon details):\n- Character — Mara: A well-keeper who "
                          "never sleeps.\n- Location — Frostmere\n"_s;
    // Three of the panel's four messages: the second request left before "Since the flood."
    // existed.
    const std::vector<AiChatMessage> history{{.role = u"user"_s, .content = u"Who are you?"_s},
                                             {.role = u"assistant"_s, .content = u"I keep the well."_s},
                                             {.role = u"user"_s, .content = u"Since when?"_s}};
    const QString scene = *editor->state().getPlainText();
    // Without this check, a mention that never reached the editor would be absent from both sides
    // of the comparison below and go unnoticed.
    ASSERT_TRUE(scene.contains(u"Mara crossed Frostmere."_s));
    // The expected text comes from the same builder, so this checks what the panel hands over,
    // namely history, bible, name, profile and scene, and not the wording of the prompt.
    EXPECT_EQ(sent.prompt(), AiPrompts::buildChatPrompt(history, bible, u"Mara"_s, u"Name: Mara\nA well-keeper who never sleeps."_s, scene));
    EXPECT_TRUE(sent.prompt().contains(u"Scene so far:\n"_s + scene.trimmed() + u'\n')) << "the scene the chat is about, as the server's chat reads it";
}

TEST_F(ChatOnServer, AReplyAfterThePanelClosedTouchesNothing)
{
    openHost(scenes[1]);
    AiChatPanel *panel = openChat();
    ASSERT_NE(panel, nullptr);
    AiAnswer slow = AiAnswer::chat(u"Too late."_s);
    slow.delay = std::chrono::milliseconds(500);
    fake.answerNext(u"/v1/chat/completions"_s, slow);
    typeInto(panel->composer(), u"Anyone there?"_s);
    QTest::keyClick(panel->composer(), Qt::Key_Return);
    // The panel is deleted during the test. A QPointer turns null at that moment, while the plain
    // pointer would be left dangling.
    QPointer<AiChatPanel> shown(panel);
    ASSERT_TRUE(shown->isBusy());
    press(toolbar->toolPanel()->header()->closeButton());
    ASSERT_TRUE(spinUntil([&] { return !shown; }));
    // The order matters: first the provider has answered and its connections are closed, then a
    // round trip to the server follows, and then the client settles. This gives the late reply
    // time to arrive before the checks.
    ASSERT_TRUE(spinUntil([&] { return chats().size() == 1 && fake.openConnections() == 0; }));
    finish(author->client->activityLog.getActivitiesForAuthor(author->profile.id));
    protocol::testing::settle();
    // Opened again: a new, empty conversation.
    AiChatPanel *again = openChat();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->messages().empty());
}

// Built directly, with empty inputs and neither editor nor server. Without a scene the panel
// creates no composer, so composer() is null and code that uses it must allow for that.
TEST(ChatWithoutScene, ShowsOnlyItsLine)
{
    ProviderContainer container;
    const ToolbarLook look;
    AiChatPanel panel(container, look, ToolPanelInputs{});
    EXPECT_EQ(panel.message(), u"Open a scene to chat with your story."_s);
    EXPECT_EQ(panel.composer(), nullptr);
}

} // namespace
} // namespace brevadine::app::testing
