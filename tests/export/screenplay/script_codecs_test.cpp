// tests/export/screenplay/script_codecs_test.cpp: the Fountain and Markdown codecs: the files
// the writers make (golden files), round trips that keep types, texts and Fountain's ids, the
// reading rules at their edges, and any text at all read without a throw.
#include "export/screenplay/fountain_codec.h"
#include "export/screenplay/markdown_screenplay_codec.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSet>

namespace brevadine::screenplay {
namespace {

using Type = ScriptElementType;

// The id is given as Latin-1, which is enough for the short ASCII ids used here; the last field
// stays empty.
ScriptBlock codecBlock(const char *id, Type type, const QString &text)
{
    return ScriptBlock{QString::fromLatin1(id), type, text, {}};
}

// What the round trips bring back: "type|text" per block, and the ids apart.
QStringList shape(const ScriptDocument &document)
{
    // Ids and the format profile are left out, so a failed comparison shows just types and texts,
    // and the same expectations can serve codecs that number blocks differently.
    QStringList list;
    for (const ScriptBlock &each : document.blocks)
        list << elementTypeName(each.type) + u'|' + each.text;
    return list;
}

QStringList ids(const ScriptDocument &document)
{
    QStringList list;
    for (const ScriptBlock &each : document.blocks)
        list << each.id;
    return list;
}

// One script with types and texts that the writers must change or protect: a lower-case heading, a
// cue in mixed case, a parenthetical without brackets, an action of two lines, and speech with
// characters outside ASCII, one of them a surrogate pair in UTF-16.
ScriptDocument pilot()
{
    return ScriptDocument{ScriptFormatProfile::screen,
        {codecBlock("h1", Type::sceneHeading, QStringLiteral("int. kitchen - night")),
         codecBlock("a1", Type::action, QStringLiteral("Rain on the glass.\nA kettle starts to sing.")),
         codecBlock("c1", Type::character, QStringLiteral("Anna")),
         codecBlock("p1", Type::parenthetical, QStringLiteral("quietly")),
         codecBlock("d1", Type::dialogue, QStringLiteral("Who's there? — «Ça va?» 🌧")),
         codecBlock("c2", Type::character, QStringLiteral("TOM")),
         codecBlock("d2", Type::dialogue, QStringLiteral("Only me.")),
         codecBlock("t1", Type::transition, QStringLiteral("CUT TO:")),
         codecBlock("x1", Type::centeredText, QStringLiteral("THE END"))}};
}

// The file is opened without text mode, so its line ends arrive as stored. The check is an EXPECT
// because ASSERT can't be used in a function that returns a value; if opening fails, the text is
// empty and the caller's comparison fails too.
QString golden(const char *name)
{
    QFile file(QStringLiteral(BREVADINE_SOURCE_DIR "/tests/export/screenplay/golden/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

TEST(FountainCodec, WritesTheGoldenFileAndReadsItBackWithTheIds)
{
    const QString text = FountainCodec::encode(pilot(), ScreenplayTitlePageData{.title = QStringLiteral("  Pilot ")});
    EXPECT_EQ(text, golden("pilot.fountain"));
    const ScriptDocument read = FountainCodec::decode(text);
    // Getting h1 to x1 back shows that the ids travel in the file: blocks without an id comment
    // would be numbered from 1.
    EXPECT_EQ(ids(read), ids(pilot()));
    // The texts are not those of pilot(): Fountain tells headings and cues by their capitals, so
    // both return in upper case, and the parenthetical returns with its brackets.
    EXPECT_EQ(shape(read), (QStringList{
        "sceneHeading|INT. KITCHEN - NIGHT", "action|Rain on the glass.\nA kettle starts to sing.", "character|ANNA",
        "parenthetical|(quietly)", QStringLiteral("dialogue|Who's there? — «Ça va?» 🌧"), "character|TOM", "dialogue|Only me.",
        "transition|CUT TO:", "centeredText|THE END"}));
}

// Whole documents are compared, ids included. If "\r\n" counted as two line ends, a blank line
// would follow each line, and the cues would be cut off from their speech.
TEST(FountainCodec, ReadsEveryLineEndingTheSame)
{
    const QString unix = golden("pilot.fountain");
    QString windows = unix;
    windows.replace(u'\n', QStringLiteral("\r\n"));
    QString oldMac = unix;
    oldMac.replace(u'\n', u'\r');
    EXPECT_EQ(FountainCodec::decode(windows), FountainCodec::decode(unix));
    EXPECT_EQ(FountainCodec::decode(oldMac), FountainCodec::decode(unix));
}

// Shared by the Fountain and the Markdown suites; blocks holds the expected result in the
// "type|text" form of shape().
struct ReadCase
{
    const char *name;
    QString text;
    QStringList blocks;
};

class FountainReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FountainReading, FollowsTheReadingRules)
{
    EXPECT_EQ(shape(FountainCodec::decode(GetParam().text)), GetParam().blocks);
}

// A title page ends at its first blank line, so the later "Contact:" is action. A leading stop
// forces a heading and just that stop is removed: "...THE VOID" gives "..THE VOID", while a stop
// alone stays action. Heading prefixes need their own stop but may be in lower case. A leading ">"
// makes a transition, or centred text if "<" closes the line. Capitals are a cue only with speech
// on the next line, so "ANNA" before a blank line is action and "BEN" is a cue.
INSTANTIATE_TEST_SUITE_P(Lines, FountainReading, ::testing::Values(
    ReadCase{"title_page_at_the_top_only",
             "Title: Pilot\nAuthor: Ann\n    and Ben\n\nEXT. ROAD\n\nContact: the police, she says.\n",
             {"sceneHeading|EXT. ROAD", "action|Contact: the police, she says."}},
    ReadCase{"forced_heading_keeps_two_stops", "...THE VOID\n\n.\n", {"sceneHeading|..THE VOID", "action|."}},
    ReadCase{"not_a_heading_prefix", "INTERIOR ROOM\n\n", {"action|INTERIOR ROOM"}},
    ReadCase{"heading_prefixes", "I/E. CAR\n\nEST. CITY\n\nint./ext. porch\n",
             {"sceneHeading|I/E. CAR", "sceneHeading|EST. CITY", "sceneHeading|int./ext. porch"}},
    ReadCase{"transitions", "CUT TO:\n\nFADE OUT.\n\n> SMASH CUT\n\nDISSOLVE TO: TO:\n",
             {"transition|CUT TO:", "transition|FADE OUT.", "transition|SMASH CUT", "transition|DISSOLVE TO: TO:"}},
    ReadCase{"a_cue_needs_speech", "ANNA\n\nBEN\nHi.\n(beat)\nAgain.\n",
             {"action|ANNA", "character|BEN", "dialogue|Hi.", "parenthetical|(beat)", "dialogue|Again."}},
    ReadCase{"too_long_for_a_cue", QString(46, u'A') + "\nnext line\n", {"action|" + QString(46, u'A') + "\nnext line"}},
    ReadCase{"a_colon_is_no_cue", "NOTE:\nsomething\n", {"action|NOTE:\nsomething"}},
    ReadCase{"action_keeps_indent_and_joins", "  Indented\nnext   \n\nAfter.\n", {"action|  Indented\nnext", "action|After."}},
    ReadCase{"centered", ">  THE END  <\n", {"centeredText|THE END"}},
    ReadCase{"page_breaks_skipped", "===\n***\nRain.\n", {"action|Rain."}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FountainCodec, NumbersBlocksWithoutCommentsAndGivesACommentToOneBlock)
{
    const ScriptDocument read = FountainCodec::decode(QStringLiteral("Rain.\n\n/* @brevadine:keep */\nWind.\n\nSnow.\n\nHail.\n"));
    // A block with an id comment uses up no number: Wind takes "keep", and Snow continues with 2.
    // The comment holds for the next block alone.
    EXPECT_EQ(ids(read), (QStringList{"1", "keep", "2", "3"}));
    // An id met twice, or one that a number already took, is given once.
    const ScriptDocument twice = FountainCodec::decode(QStringLiteral("/* @brevadine:x */\nRain.\n\n/* @brevadine:x */\nWind.\n\n/* @brevadine:1 */\nSnow.\n"));
    // The second "x" needs a replacement id, and the "1" asked for later may be that very
    // replacement. The set holds three ids only if both clashes are resolved.
    const QStringList all = ids(twice);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 3) << all.join(u',').toStdString();
    EXPECT_EQ(all[0], QStringLiteral("x"));
}

// Not everything survives the trip. The empty action leaves no block. "The moon" has no heading
// prefix, so its capitals read back as action. The parenthetical and the speech have no cue above
// them, so their lines join into one action.
TEST(FountainCodec, WritesTheEdgesAsItShould)
{
    const ScriptDocument script{ScriptFormatProfile::screen,
        {codecBlock("e", Type::action, QString()), codecBlock("h", Type::sceneHeading, QStringLiteral("The moon")),
         codecBlock("t", Type::transition, QStringLiteral("SMASH CUT TO:")), codecBlock("p", Type::parenthetical, QStringLiteral("(beat)")),
         codecBlock("d", Type::dialogue, QStringLiteral("One\nTwo"))}};
    const QString text = FountainCodec::encode(script, {});
    EXPECT_FALSE(text.contains(QStringLiteral("Title:")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nSMASH CUT TO:\n")));
    // The transition already ends in "TO:", so the ending must not be added a second time.
    EXPECT_FALSE(text.contains(QStringLiteral("TO: TO:")));
    const ScriptDocument read = FountainCodec::decode(text);
    EXPECT_EQ(shape(read), (QStringList{"action|THE MOON", "transition|SMASH CUT TO:", "action|(beat)\nOne\nTwo"}));
    // A title of blanks counts as none, and a script without blocks still gives a single line end.
    EXPECT_EQ(FountainCodec::encode(ScriptDocument{}, ScreenplayTitlePageData{.title = QStringLiteral("  ")}), QStringLiteral("\n"));
}

TEST(MarkdownScreenplayCodec, WritesTheGoldenFileAndReadsItBack)
{
    const QString text = MarkdownScreenplayCodec::encode(pilot());
    EXPECT_EQ(text, golden("pilot.md"));
    const ScriptDocument read = MarkdownScreenplayCodec::decode(text);
    // The Markdown file carries no ids, so the reader numbers the blocks itself with the prefix
    // "md-".
    EXPECT_EQ(ids(read), (QStringList{"md-1", "md-2", "md-3", "md-4", "md-5", "md-6", "md-7", "md-8", "md-9"}));
    // Here the heading keeps its lower case, since "# " marks it, while the cue is still set in
    // capitals. Markdown has no mark for centred text, so "THE END" returns as action.
    EXPECT_EQ(shape(read), (QStringList{
        "sceneHeading|int. kitchen - night", "action|Rain on the glass.\nA kettle starts to sing.", "character|ANNA",
        "parenthetical|(quietly)", QStringLiteral("dialogue|Who's there? — «Ça va?» 🌧"), "character|TOM", "dialogue|Only me.",
        "transition|CUT TO:", "action|THE END"}));
}

class MarkdownReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MarkdownReading, FollowsTheReadingRules)
{
    EXPECT_EQ(shape(MarkdownScreenplayCodec::decode(GetParam().text)), GetParam().blocks);
}

// A mark needs its blank: "#word" is action, and so are three hashes. One blank after "#" belongs
// to the mark, so "#   INT. A" keeps two, whereas the transition after "@" loses both. Each "> "
// line is a speech of its own, but plain lines join into one action, even across fence lines,
// which are dropped. The last case mixes "\r\n" with a lone "\r".
INSTANTIATE_TEST_SUITE_P(Lines, MarkdownReading, ::testing::Values(
    ReadCase{"hashes_without_a_blank", "#word\n\n### three\n", {"action|#word", "action|### three"}},
    ReadCase{"two_dialogue_lines", "> One.\n> Two.\n", {"dialogue|One.", "dialogue|Two."}},
    ReadCase{"two_plain_lines", "One.\nTwo.\n", {"action|One.\nTwo."}},
    ReadCase{"fences_do_not_end_action", "One.\n---\n```\nTwo.\n", {"action|One.\nTwo."}},
    ReadCase{"heading_keeps_its_blanks", "#   INT. A\n## anna\n(low)\n@  CUT\n",
             {"sceneHeading|  INT. A", "character|ANNA", "parenthetical|(low)", "transition|CUT"}},
    ReadCase{"crlf", "# INT. A\r\n\r\nRain.\r", {"sceneHeading|INT. A", "action|Rain."}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MarkdownScreenplayCodec, WritesTheEdgesAsItShould)
{
    const ScriptDocument script{ScriptFormatProfile::screen,
        {codecBlock("a", Type::dialogue, QStringLiteral("One\nTwo")), codecBlock("b", Type::parenthetical, QStringLiteral("(open")),
         codecBlock("c", Type::action, QStringLiteral("   ")), codecBlock("d", Type::parenthetical, QStringLiteral("bare"))}};
    // Only the first line of a speech gets the mark, so "Two" reads back as action. A
    // parenthetical without both brackets gets a full pair, turning "(open" into "((open)". The
    // action of blanks is not written.
    EXPECT_EQ(MarkdownScreenplayCodec::encode(script), QStringLiteral("> One\nTwo\n\n((open)\n\n(bare)\n"));
    EXPECT_EQ(shape(MarkdownScreenplayCodec::decode(MarkdownScreenplayCodec::encode(script))),
              (QStringList{"dialogue|One", "action|Two", "parenthetical|((open)", "parenthetical|(bare)"}));
    EXPECT_EQ(MarkdownScreenplayCodec::encode(ScriptDocument{ScriptFormatProfile::screen, {codecBlock("x", Type::action, QString())}}),
              QStringLiteral("\n"));
}

// Random texts of script-like lines, control characters, lone surrogates, mixed line ends and
// very long lines: both readers take them, with ids unique in the document.
TEST(ScriptCodecs, ReadAnyTextWithoutThrowing)
{
    // The fixed seed makes the same texts on each execution, so the run number in a failure
    // message is enough to find the text again.
    QRandomGenerator random(1228);
    // Pieces that land side by side can form whole marks, such as an id comment around "x".
    // Repeated ids like that put the uniqueness check below to work.
    const QStringList pieces{"INT. ", "EXT.", ".", "> ", " <", "(", ")", "# ", "## ", "@ ", "/* @brevadine:", " */", "TO:",
                             "Title:", "ANNA", "\n", "\r", "\r\n", "\t", "   ", "---", "```", "===", "x"};
    for (int run = 0; run < 300; ++run) {
        QString text;
        // The upper bound is excluded, so a text has 0 to 199 pieces and may be empty.
        const int count = random.bounded(0, 200);
        for (int i = 0; i < count; ++i) {
            switch (random.bounded(4)) {
            case 0:
                // Codes 0 to 31, which include the tab and both line-end characters.
                text += QChar(char16_t(random.bounded(0, 32)));   // control characters
                break;
            case 1:
                // The range stops at 0xDFFF. Two such draws in a row may also happen to form a
                // valid pair.
                text += QChar(char16_t(random.bounded(0xD800, 0xE000)));   // lone surrogates
                break;
            case 2:
                text += QString(random.bounded(1, 5000), u'W');
                break;
            default:
                text += pieces[random.bounded(qsizetype(pieces.size()))];
            }
        }
        for (const ScriptDocument &read : {FountainCodec::decode(text), MarkdownScreenplayCodec::decode(text)}) {
            const QStringList all = ids(read);
            // The set drops repeats, so equal sizes mean that no id occurs twice; an empty
            // document passes with 0 on both sides.
            EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << "run " << run;
        }
        (void)FountainCodec::titlePageOf(text);
        (void)FountainCodec::encode(FountainCodec::decode(text), ScreenplayTitlePageData{.title = text.left(20)});
    }
}

} // namespace
} // namespace brevadine::screenplay
