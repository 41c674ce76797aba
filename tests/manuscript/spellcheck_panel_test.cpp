// tests/manuscript/spellcheck_panel_test.cpp: the writing toolbar's spelling beside a real editor
// whose checker uses the application's service and built-in dictionary, driven from the keyboard:
// a suggestion replaces the word, a chip pressed after the text moved replaces nothing, learned
// and ignored words leave the list, the underline switch reaches the editor and survives a
// restart, and the panel follows the focused scene. The panel leaves a picture.
#include "app/components/snack_bar.h"
#include "app/spell_check/spell_underlines.h"
#include "app/writing_panels/panel_chips.h"
#include "app/writing_panels/spellcheck_panel.h"
#include "tests/manuscript/writing_panel_host.h"
#include "tests/support/qt_printers.h"

#include <QCheckBox>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class SpellingOnServer : public WritingPanelHost
{
protected:
    // The checker's pause after typing, and the check it starts.
    void pauseTyping()
    {
        protocol::testing::settle();
        editorClock.advance(RichSpellChecker::kDebounce);
        protocol::testing::settle();
    }
    static QStringList words(const SpellcheckPanel &panel)
    {
        QStringList shown;
        for (const SpellErrorCard *card : panel.cards())
            shown << card->word();
        return shown;
    }
    static bool listShows(const SpellcheckPanel &panel, const QStringList &expected)
    {
        const bool shown = spinUntil([&] { return words(panel) == expected && panel.message().isEmpty() == !expected.isEmpty(); });
        if (!shown)
            ADD_FAILURE() << "shown: " << words(panel).join(u',').toStdString() << " / " << panel.message().toStdString();
        return shown;
    }
    static PanelChip *chipReading(const SpellErrorCard &card, const QString &text)
    {
        for (PanelChip *chip : card.suggestionChips())
            if (chip->text() == text)
                return chip;
        return nullptr;
    }
    SpellcheckPanel *openSpelling(const QString &typed)
    {
        type(editor->state(), scenes[0], typed);
        pauseTyping();
        return openTool<SpellcheckPanel>(WritingTool::spellcheck);
    }
};

TEST_F(SpellingOnServer, ASuggestionReplacesTheWordUnlessTheTextHasMovedOn)
{
    openHost(scenes[0]);
    SpellcheckPanel *panel = openSpelling(u" A whte hrse."_s);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(listShows(*panel, {u"whte"_s, u"hrse"_s}));
    SpellErrorCard *first = panel->cards()[0];
    ASSERT_TRUE(spinUntil([&] { return chipReading(*first, u"white"_s) != nullptr; }));
    EXPECT_FALSE(first->showsNoSuggestions());
    screenshot(u"spellcheck_panel"_s);

    press(chipReading(*first, u"white"_s));
    EXPECT_EQ(textOf(editor->state(), scenes[0]), u"The road was white. A white hrse.\n"_s);
    EXPECT_TRUE(editor->state().isDirty(scenes[0]));
    pauseTyping();
    ASSERT_TRUE(listShows(*panel, {u"hrse"_s}));
    SpellErrorCard *left = panel->cards()[0];
    ASSERT_TRUE(spinUntil([&] { return chipReading(*left, u"horse"_s) != nullptr; }));

    // The author types before the card has caught up: the chip they press replaces nothing.
    richtext::RichController &controller = editor->state().controllerFor(scenes[0]);
    controller.replaceText(0, 0, u"So "_s, richtext::TextSelection::collapsed(3));
    press(chipReading(*left, u"horse"_s));
    EXPECT_EQ(textOf(editor->state(), scenes[0]), u"So The road was white. A white hrse.\n"_s);
    ASSERT_NE(SnackBar::current(panel), nullptr);
    EXPECT_EQ(SnackBar::current(panel)->text(), u"Nothing was replaced: the text there has changed."_s);
    // It checks again at once, and the card moves with the word.
    protocol::testing::settle();
    ASSERT_TRUE(listShows(*panel, {u"hrse"_s}));
    EXPECT_EQ(panel->cards()[0]->range().start, 31);
}

TEST_F(SpellingOnServer, LearnedAndIgnoredWordsLeaveTheListAndTheSwitchHidesUnderlinesForGood)
{
    openHost(scenes[0]);
    SpellcheckPanel *panel = openSpelling(u" ossric met tamsk."_s);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(listShows(*panel, {u"ossric"_s, u"tamsk"_s}));

    press(panel->cards()[0]->learnButton(), Qt::Key_Return);
    ASSERT_TRUE(listShows(*panel, {u"tamsk"_s}));
    press(panel->cards()[0]->ignoreButton());
    ASSERT_TRUE(listShows(*panel, QStringList()));
    EXPECT_EQ(panel->message(), u"No spelling errors found."_s);
    type(editor->state(), scenes[0], u" ossric again."_s);
    pauseTyping();
    EXPECT_TRUE(listShows(*panel, QStringList())) << "both stay known for this run";

    type(editor->state(), scenes[0], u" A wrod."_s);
    pauseTyping();
    ASSERT_TRUE(listShows(*panel, {u"wrod"_s}));
    RichSpellChecker *checker = editor->state().activeSpellChecker();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->underlinesEnabled());
    press(panel->underlinesBox());
    EXPECT_FALSE(panel->underlinesBox()->isChecked());
    EXPECT_FALSE(checker->underlinesEnabled());
    EXPECT_EQ(words(*panel), QStringList{u"wrod"_s}) << "the list stays";

    // A restart: the switch is read back off, the learned word is still known, the ignored one is not.
    protocol::testing::settle();
    host.reset();
    startApp();
    container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
    openHost(scenes[0]);
    ASSERT_TRUE(spinUntil([&] { return !container->read(spellUnderlinesProvider); }));
    pauseTyping();
    panel = openTool<SpellcheckPanel>(WritingTool::spellcheck);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->underlinesBox()->isChecked());
    ASSERT_NE(editor->state().activeSpellChecker(), nullptr);
    EXPECT_FALSE(editor->state().activeSpellChecker()->underlinesEnabled());
    type(editor->state(), scenes[0], u" ossric met tamsk."_s);
    pauseTyping();
    EXPECT_TRUE(listShows(*panel, {u"tamsk"_s}));
}

TEST_F(SpellingOnServer, FollowsTheFocusedSceneAndNeedsAWritableOne)
{
    openHost(std::nullopt);   // the whole chapter
    editor->state().onSceneFocused(scenes[0]);
    type(editor->state(), scenes[0], u" frst."_s);
    type(editor->state(), scenes[1], u" secnd."_s);
    pauseTyping();
    SpellcheckPanel *panel = openTool<SpellcheckPanel>(WritingTool::spellcheck);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(listShows(*panel, {u"frst"_s}));
    // A scene's checker starts with its first focus and checks after the usual pause.
    editor->state().onSceneFocused(scenes[1]);
    pauseTyping();
    ASSERT_TRUE(listShows(*panel, {u"secnd"_s}));
    editor->state().onSceneFocused(scenes[2]);
    pauseTyping();
    EXPECT_TRUE(listShows(*panel, QStringList()));
    EXPECT_EQ(panel->message(), u"No spelling errors found."_s);

    // A reader's editor has no checker, and no editor at all says the same.
    host.reset();
    openHost(scenes[0], [](DocumentEditorServices &, DocumentEditorInputs &inputs) { inputs.readOnly = true; });
    panel = openTool<SpellcheckPanel>(WritingTool::spellcheck);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(spinUntil([&] { return panel->message() == u"Open a scene to check spelling."_s; }));
    key->attach(nullptr);
    WritingToolbarInputs inputs = toolbar->inputs();
    inputs.editorRef = std::make_shared<GlobalKeyEditorRef>(std::make_shared<DocumentEditorKey>());
    toolbar->setInputs(inputs);
    EXPECT_TRUE(spinUntil([&] { return panel->message() == u"Open a scene to check spelling."_s && panel->cards().isEmpty(); }));
}

} // namespace
} // namespace brevadine::app::testing
