// tests/writing_aids/ai_prompts_test.cpp: every prompt builder held against a golden file of the
// whole text it writes, for the cases that change its shape. BREVADINE_UPDATE_GOLDEN=1 rewrites
// the files from the code, for a change meant to alter a prompt (read the diff before committing).
#include "app/writing_aids/ai_prompts.h"
#include "protocol/records.h"
#include "tests/support/qt_printers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::AiChatMessage;
using protocol::WorldNode;
using protocol::WorldNodeType;

// A fatal assertion in here returns from this helper only, so the calling test carries on with its
// next golden file after one cannot be opened.
void expectGolden(const char *name, const QString &actual)
{
    // The directory is a string literal supplied as a macro. It is joined to the "/" at compile
    // time, so it cannot be changed when the test runs.
    const QString path = QStringLiteral(BREVADINE_GOLDEN_DIR "/") + QString::fromLatin1(name) + QStringLiteral(".txt");
    QFile file(path);
    // Being set is enough, whatever the value: even 0 rewrites the files. In this mode nothing is
    // compared, so the golden checks pass as long as the files open for writing.
    if (qEnvironmentVariableIsSet("BREVADINE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(actual.toUtf8());
        return;
    }
    // Without this check a missing file would read as empty text and show up as a difference in
    // the prompt, hiding the real cause.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // The file is read as UTF-8, as it was written, and not in text mode, so letters outside ASCII
    // survive and line endings count in the comparison.
    EXPECT_EQ(actual, QString::fromUtf8(file.readAll())) << name;
}

// Notes and fields left out stay nullopt, which is a different input from blank text. The bible
// tests pass both kinds.
WorldNode node(WorldNodeType type, const QString &name, std::optional<QString> notes = std::nullopt,
               std::optional<protocol::StringMap> fields = std::nullopt)
{
    WorldNode made;
    made.type = type;
    made.name = name;
    made.notes = std::move(notes);
    made.extraFields = std::move(fields);
    return made;
}

TEST(AiPromptsGolden, NamePrompts)
{
    const QString character = AiPrompts::buildNamePrompt(QStringLiteral("Character"), QStringLiteral("Fantasy"), QString(),
                                                         QStringLiteral("Female"), 10);
    // The start and end are also checked in code, so these phrases stay fixed even when the golden
    // files are rewritten.
    EXPECT_TRUE(character.startsWith(u"Generate exactly 10 unique and evocative character names (female names) for a Fantasy story."));
    EXPECT_TRUE(character.endsWith(u"Generate 10 names now:"));
    expectGolden("name_character_female", character);
    // "Any" and an empty gender must both leave out the bracketed gender. The line break after
    // "story." in the expected text shows that nothing else, such as a setting, follows the genre.
    for (const char *gender : {"Any", ""})
        EXPECT_TRUE(AiPrompts::buildNamePrompt(QStringLiteral("Character"), QStringLiteral("Fantasy"), QString(), QString::fromLatin1(gender), 10)
                        .startsWith(u"Generate exactly 10 unique and evocative character names for a Fantasy story.\n"))
            << gender;
    expectGolden("name_place_coastal", AiPrompts::buildNamePrompt(QStringLiteral("Place"), QStringLiteral("Mystery"),
                                                                  QStringLiteral("coastal"), QStringLiteral("Male"), 5));
    expectGolden("name_organization", AiPrompts::buildNamePrompt(QStringLiteral("Organization"), QStringLiteral("Science Fiction"),
                                                                 QString(), QString(), 3));
    expectGolden("name_title", AiPrompts::buildNamePrompt(QStringLiteral("Title"), QStringLiteral("Romance"), QString(), QString(), 8));
    expectGolden("name_other_type", AiPrompts::buildNamePrompt(QStringLiteral("Ship"), QStringLiteral("Pirate"),
                                                               QStringLiteral("Caribbean"), QStringLiteral("ÉLAN"), 1));
}

// An article is added only where the setting has none: "ancient Rome" becomes "an ancient Rome",
// while "a foggy fishing harbour" and "The Old West" keep their own. The added article follows the
// next word's first letter, as in "an Epic Fantasy" and "a Mystery".
TEST(AiPrompts, NamePromptsPutOneArticleBeforeTheGenreAndTheSetting)
{
    const struct
    {
        const char *genre;
        const char *setting;
        const char *reads;
    } rows[] = {
        {"Epic Fantasy", "a foggy fishing harbour", " for an Epic Fantasy story in a foggy fishing harbour setting."},
        {"Mystery", "ancient Rome", " for a Mystery story in an ancient Rome setting."},
        {"Western", "The Old West", " for a Western story in The Old West setting."},
        {"Horror", "an abandoned asylum", " for a Horror story in an abandoned asylum setting."},
    };
    // The expected text runs from " for" to the full stop, so a doubled article or a stray word
    // anywhere in the phrase fails the check.
    for (const auto &row : rows) {
        const QString prompt = AiPrompts::buildNamePrompt(QStringLiteral("Place"), QString::fromUtf8(row.genre), QString::fromUtf8(row.setting),
                                                          QString(), 5);
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(row.reads))) << row.setting << "\n" << prompt.toStdString();
    }
}

TEST(AiPromptsGolden, GenerationPrompts)
{
    // Neutral tone, no bible, a blank scene: the opening, the instruction and the closing alone.
    expectGolden("generate_bare_continue",
                 AiPrompts::buildGeneratePrompt(QStringLiteral("continue"), QStringLiteral("ignored"), QStringLiteral(" \n\t"), QString(),
                                                QStringLiteral("Neutral")));
    // The bible comes from the real builder rather than a fixed string, so a change to the layout
    // of the block also shows in the golden prompts that contain it.
    const QString bible = AiPrompts::buildBibleBlock({node(WorldNodeType::character, QStringLiteral("Mira"), QStringLiteral("A herbalist."))});
    const QString scene = QStringLiteral("The harbour lay still.\nMira waited.");
    // The selected text has blanks on both sides, so the golden file also fixes how they are
    // treated.
    expectGolden("generate_expand_full",
                 AiPrompts::buildGeneratePrompt(QStringLiteral("expand"), QStringLiteral("  Mira waited.  "), scene, bible,
                                                QStringLiteral("Ominous")));
    expectGolden("generate_describe",
                 AiPrompts::buildGeneratePrompt(QStringLiteral("describe"), QStringLiteral("the lighthouse"), scene, QString(), QString()));
    // The scene is empty and the tone is a single blank, while the bible is present, so this case
    // shows the block without a scene after it.
    expectGolden("generate_brainstorm",
                 AiPrompts::buildGeneratePrompt(QStringLiteral("brainstorm"), QStringLiteral("ways to end the storm"), QString(), bible,
                                                QStringLiteral(" ")));
    // The mode is a plain string, so a value outside the known ones can be passed. This case pins
    // the prompt that it gets.
    expectGolden("generate_unknown_mode",
                 AiPrompts::buildGeneratePrompt(QStringLiteral("summarise"), QStringLiteral("x"), scene, QString(), QStringLiteral("Wry")));
}

TEST(AiPromptsGolden, BibleBlockKeepsTwelveCharactersFirst)
{
    // No nodes, or nothing but folders, gives an empty string and not a bare heading. An empty
    // string is also what the other tests pass to the prompt builders for "no bible".
    EXPECT_EQ(AiPrompts::buildBibleBlock({}), QString());
    EXPECT_EQ(AiPrompts::buildBibleBlock({node(WorldNodeType::folder, QStringLiteral("People"))}), QString());

    // 2 folders, 3 locations, 5 characters and 10 others, given in no useful order.
    std::vector<WorldNode> nodes{node(WorldNodeType::folder, QStringLiteral("Places"))};
    // "amber" is in lower case and the names are out of order, so an ordering that treats case
    // differently would change the golden text.
    for (const char *name : {"Zed", "amber", "Bram", "Ada", "Yusuf"})
        nodes.push_back(node(WorldNodeType::character, QString::fromLatin1(name)));
    for (const char *name : {"Port Vell", "Ashfen", "the Reach"})
        nodes.push_back(node(WorldNodeType::location, QString::fromLatin1(name)));
    // A second folder sits in the middle of the list, so leaving folders out cannot rest on their
    // being first.
    nodes.push_back(node(WorldNodeType::folder, QStringLiteral("Lore")));
    const std::pair<WorldNodeType, const char *> others[] = {
        {WorldNodeType::historicalEvent, "The Drowning"}, {WorldNodeType::magic, "Tidecall"}, {WorldNodeType::weapon, "Gaff"},
        {WorldNodeType::species, "Selkie"}, {WorldNodeType::food, "Kelp bread"}, {WorldNodeType::culture, "Dockers"},
        {WorldNodeType::government, "Harbour Court"}, {WorldNodeType::flora, "Sea holly"}, {WorldNodeType::war, "Net War"},
        {WorldNodeType::commerce, "Salt trade"}};
    // The list now holds 20 nodes, of which 18 are not folders. That is more than the twelve in
    // the test's name, so the golden file fixes which nodes stay as well as their order.
    for (const auto &[type, name] : others)
        nodes.push_back(node(type, QString::fromLatin1(name)));
    expectGolden("bible_twenty_nodes", AiPrompts::buildBibleBlock(nodes));

    // Notes and fields collapsed and cut at 400 characters; blank values and blank notes left out.
    const QString longNotes = QString(600, u'n') + QStringLiteral("\n\n  ") + QString(394, u'm');
    // A cut at 400 falls inside the 600 n's, so neither the line breaks nor the m's after them
    // should reach the block. Mira keeps two of her three fields, as Eyes is blank. Ashfen has
    // blank notes and one null field, which leaves nothing to write beyond the node itself.
    expectGolden("bible_notes_and_fields",
                 AiPrompts::buildBibleBlock(
                     {node(WorldNodeType::historicalEvent, QStringLiteral("The Drowning"), longNotes),
                      node(WorldNodeType::character, QStringLiteral("Mira"), QStringLiteral("  Warm,\n\tbut   secretive.  "),
                           protocol::StringMap{{QStringLiteral("Age"), QStringLiteral(" 34 ")}, {QStringLiteral("Eyes"), QStringLiteral("  ")},
                                               {QStringLiteral("Trade"), QStringLiteral("herbalist")}}),
                      node(WorldNodeType::location, QStringLiteral("Ashfen"), QStringLiteral(" \n "),
                           protocol::StringMap{{QStringLiteral("Climate"), QString()}})}));
}

TEST(AiPromptsGolden, ChatPrompts)
{
    // The contents have blanks and line breaks at their ends, and the third role is neither user
    // nor assistant, so the golden files fix how the transcript treats both.
    const std::vector<AiChatMessage> messages{{.role = QStringLiteral("user"), .content = QStringLiteral("  Who is Mira?  ")},
                                              {.role = QStringLiteral("assistant"), .content = QStringLiteral("A herbalist.\n")},
                                              {.role = QStringLiteral("system"), .content = QStringLiteral("And her brother?")}};
    // This is the baseline for the equality checks further down: input that should add nothing has
    // to give exactly this text.
    const QString plain = AiPrompts::buildChatPrompt(messages, QString(), std::nullopt, std::nullopt);
    // With no character name the reply is asked for as "Assistant".
    EXPECT_NE(plain.indexOf(u"\n\nReply as Assistant with a single message."), -1);
    expectGolden("chat_assistant", plain);
    const QString bible = AiPrompts::buildBibleBlock({node(WorldNodeType::character, QStringLiteral("Mira"), QStringLiteral("A herbalist."))});
    expectGolden("chat_in_character",
                 AiPrompts::buildChatPrompt(messages, bible, QStringLiteral("Mira"), QStringLiteral("Warm but secretive.")));
    // An empty name is no character; an empty profile adds nothing.
    EXPECT_EQ(AiPrompts::buildChatPrompt(messages, QString(), QString(), QStringLiteral("ignored")), plain);
    // An empty conversation still gives a prompt, here with a bible and a character but an empty
    // profile.
    expectGolden("chat_no_messages", AiPrompts::buildChatPrompt({}, bible, QStringLiteral("Mira"), QString()));
    // The scene's text goes in after the bible, before the conversation; blank text adds nothing.
    EXPECT_EQ(AiPrompts::buildChatPrompt(messages, QString(), std::nullopt, std::nullopt, QStringLiteral(" \n ")), plain);
    // The scene's text is trimmed, so " The well froze.\n" appears as "The well froze.". The
    // string searched for starts with the whole bible block and ends with the conversation's
    // heading, so it proves the order and that nothing stands between the parts.
    const QString withScene = AiPrompts::buildChatPrompt(messages, bible, QStringLiteral("Mira"), QString(), QStringLiteral(" The well froze.\n"));
    EXPECT_NE(withScene.indexOf(bible + QStringLiteral("\nScene so far:\nThe well froze.\n\nConversation so far:\n")), -1) << withScene.toStdString();
}

TEST(AiPromptsGolden, EditorPrompts)
{
    // An empty list of focus areas is written out as "all aspects of the writing" and does not
    // leave the line blank.
    const QString bare = AiPrompts::buildEditorPrompt(QStringLiteral("It was a dark night."), {}, QString(), QString());
    EXPECT_NE(bare.indexOf(u"\nFocus areas: all aspects of the writing\n"), -1);
    expectGolden("editor_no_focus", bare);
    expectGolden("editor_full",
                 AiPrompts::buildEditorPrompt(QStringLiteral("Line one.\n\nLine two."),
                                              {QStringLiteral("Clarity"), QStringLiteral("Show vs Tell"), QStringLiteral("Pacing")},
                                              QStringLiteral("literary fantasy"), QStringLiteral("The author writes for teens.")));
}

TEST(AiPromptsLabels, TypeLabelsAndTruncation)
{
    // The first letter is raised, and a space goes before a capital that follows a small letter:
    // "aBcD" gets one before B and one before D, giving "A Bc D". "ABC" has no small letter before
    // a capital and stays whole. The empty name checks that there need not be a first letter.
    const struct
    {
        const char *name;
        const char *label;
    } labels[] = {{"character", "Character"}, {"historicalEvent", "Historical Event"}, {"aBcD", "A Bc D"}, {"", ""},
                  {"ABC", "ABC"}};
    for (const auto &row : labels)
        EXPECT_EQ(AiPrompts::typeLabel(QString::fromLatin1(row.name)), QString::fromLatin1(row.label)) << row.name;

    // Each run of white space becomes one blank and the ends are trimmed, even when the text is
    // far too short to be cut.
    EXPECT_EQ(AiPrompts::truncate(QStringLiteral("  a\n\n b\t")), QStringLiteral("a b"));
    // Exactly 400 characters is still within the limit, so no ellipsis is added.
    EXPECT_EQ(AiPrompts::truncate(QString(400, u'x')), QString(400, u'x'));
    // The text is 401 characters long and its first 400 end in the blank. Dropping that blank
    // leaves 399 x's before the ellipsis.
    EXPECT_EQ(AiPrompts::truncate(QString(399, u'x') + QStringLiteral(" y")), QString(399, u'x') + QStringLiteral("…"))
        << "the blank before the cut goes";
    // 400 code points of emoji: 800 units, not cut; one more and the cut falls between two of them.
    const QString emoji = QStringLiteral("\U0001F30A");
    // Each emoji takes two UTF-16 units, so a limit counted in units would cut this text after 200
    // of them, and a cut at an odd unit would leave half a character.
    const QString wave = emoji.repeated(400);
    EXPECT_EQ(AiPrompts::truncate(wave), wave);
    EXPECT_EQ(AiPrompts::truncate(wave + emoji), wave + QStringLiteral("…"));
}

} // namespace
} // namespace brevadine::app
