// tests/import/markdown_parser_test.cpp
#include "import/markdown/markdown_parser.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::importer {
namespace {

// Checks how Markdown becomes sections and how it becomes the editor's delta. parseFile cuts one
// text at headings and rules, parseFiles makes one section of each file and takes its title and
// kind from the file name, and splitOnHr cuts at rules alone. toRichDelta turns Markdown into
// delta JSON, which is compared as text, so the order of keys and the spacing count. Sections keep
// their Markdown marks; the marks are dealt with in titles, in the word count and in the delta.
struct Expected
{
    // Taken from the heading's words, else from the first line of the text, else from the title
    // given for the file.
    QString title;
    // Still Markdown, with emphasis and code fences as written, but without the heading that gave
    // the title and without blank lines at the ends.
    QString text;
    // Chapter for a single # or a line underlined with =, scene for the rest.
    SectionKind kind;
};

struct ParseCase
{
    const char *name;
    QString markdown;
    std::vector<Expected> sections;
};

class ParseFileTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFileTest, GivesTheSections)
{
    const ParseCase &c = GetParam();
    // "File" is the title of last resort: only the case "[]()", whose first line has no words to
    // show, should come out with it.
    const std::vector<ParsedSection> sections = MarkdownParser::parseFile(c.markdown, QStringLiteral("File"));
    // Has to end the test on a difference, since the loop reads the expected list by the index of
    // the result.
    ASSERT_EQ(sections.size(), c.sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sections[i].id, QString::number(i));
        EXPECT_EQ(sections[i].title, c.sections[i].title);
        EXPECT_EQ(sections[i].text, c.sections[i].text);
        EXPECT_EQ(sections[i].kind, c.sections[i].kind);
    }
}

// A title of 60 characters stays whole, so this one and the next stand on either side of the cut.
const QString k60 = QString(60, QLatin1Char('a'));
// Gives a title of 57 characters and an ellipsis; the section's text keeps its 61.
const QString k61 = QString(61, QLatin1Char('b'));

// Front matter needs something between its marks: two rules in a row are plain rules and, with no
// text before them, make no empty section. A # heading needs the mark in the first column, then a
// space and words; "#One" stays text, though the title made from it drops the mark. ***, * * * and
// - - - split scenes, but "------   -----" does not, since groups of dashes with a wide gap are a
// table's ruler. Inside a code fence neither # nor --- has a meaning.
INSTANTIATE_TEST_SUITE_P(MarkdownParser, ParseFileTest, ::testing::Values(
    ParseCase{"FrontMatterClosedByDashes", "---\ntitle: x\nauthor: y\n---\n# One\nBody",
              {{"One", "Body", SectionKind::chapter}}},
    ParseCase{"FrontMatterClosedByDots", "---\ntitle: x\n...\nText here", {{"Text here", "Text here", SectionKind::scene}}},
    ParseCase{"TwoRulesFirstAreKept", "---\n---\nText", {{"Text", "Text", SectionKind::scene}}},
    // Without a line end after it the closing line is no front-matter end but underlines the line
    // above it as a heading, as CommonMark reads it.
    ParseCase{"FrontMatterClosedOnTheLastLineStays", "---\ntitle: x\n---", {{"title: x", "", SectionKind::scene}}},
    ParseCase{"UnderlinedHeadingsAsPandocWritesThem",
              "The Harbour\n===========\n\nArrival\n-------\n\nShe came.\n\nTwo\nlines\n---\n\nLast\n\n-----\n\nAfter",
              {{"The Harbour", "", SectionKind::chapter}, {"Arrival", "She came.", SectionKind::scene},
               {"Two lines", "Last", SectionKind::scene}, {"After", "After", SectionKind::scene}}},
    ParseCase{"ClosingHashesAndFencedCode", "## Title ##\n```\n# not a heading\n---\n```\nend",
              {{"Title", "```\n# not a heading\n---\n```\nend", SectionKind::scene}}},
    ParseCase{"ChapterThenScene", "# Chapter\n## Scene\nText\r\n",
              {{"Chapter", "", SectionKind::chapter}, {"Scene", "Text", SectionKind::scene}}},
    ParseCase{"DeepHeadingIsAScene", "#### Deep\nx", {{"Deep", "x", SectionKind::scene}}},
    ParseCase{"NoSpaceIndentedOrBareMarksAreText", "#One\n # Two\n###",
              {{"One", "#One\n # Two\n###", SectionKind::scene}}},
    ParseCase{"TextBeforeHeadingTitledFromFirstLine", "**Intro** line\nmore\n# A\nb",
              {{"Intro line", "**Intro** line\nmore", SectionKind::scene}, {"A", "b", SectionKind::chapter}}},
    ParseCase{"LongFirstLineIsCut", k61, {{k61.left(57) + QChar(0x2026), k61, SectionKind::scene}}},
    ParseCase{"SixtyCharactersStayWhole", k60, {{k60, k60, SectionKind::scene}}},
    ParseCase{"RuleSplitsScenes", "First\n\n***\n\nSecond\n* * *\nThird\n- - -\nFourth\n------   -----\nFifth",
              {{"First", "First", SectionKind::scene}, {"Second", "Second", SectionKind::scene},
               {"Third", "Third", SectionKind::scene}, {"Fourth", "Fourth\n------   -----\nFifth", SectionKind::scene}}},
    // Two spaces at a line's end are a line break within the paragraph; one is only a space.
    ParseCase{"TrailingSpacesGoButAHardBreakStays", "Line one  \nLine two \nthree",
              {{"Line one", "Line one  \nLine two\nthree", SectionKind::scene}}},
    // A heading's title is what the reader sees: escapes resolved, emphasis gone, a number kept.
    ParseCase{"HeadingTitlesAreTheirWords", "# Chapter \\#2: The Morning\n## The \\*Long\\* Night\nx\n## The *Long* Night\ny\n## 1. The Start\nz",
              {{"Chapter #2: The Morning", "", SectionKind::chapter}, {"The *Long* Night", "x", SectionKind::scene},
               {"The Long Night", "y", SectionKind::scene}, {"1. The Start", "z", SectionKind::scene}}},
    ParseCase{"MarksOnlyFallsBackToFileTitle", "[]()", {{"File", "[]()", SectionKind::scene}}},
    ParseCase{"BlankGivesNothing", "\n  \n\n", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A file is not split here. "Chapter One", "ch.2 start" and "Part 3" become chapters by their
// names, while "chapel" only begins with similar letters and is a scene. The ending goes whether
// written .md or .MD, and a name with nothing before it gives "Untitled".
TEST(MarkdownParser, ParseFilesTakesKindAndTitleFromTheName)
{
    const std::vector<MarkdownFile> files = {
        {"Chapter One.md", "# Kept\n\ntext\n"}, {"ch.2 start.MD", "x"}, {"Part 3.md", "y"},
        {"notes.md", "z"}, {".md", "w"}, {"chapel.md", "v"}};
    const std::vector<ParsedSection> sections = MarkdownParser::parseFiles(files);
    ASSERT_EQ(sections.size(), 6u);
    const std::vector<std::pair<QString, SectionKind>> expected = {
        {"Chapter One", SectionKind::chapter}, {"ch.2 start", SectionKind::chapter},
        {"Part 3", SectionKind::chapter}, {"notes", SectionKind::scene}, {"Untitled", SectionKind::scene},
        {"chapel", SectionKind::scene}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sections[i].id, QString::number(i));
        EXPECT_EQ(sections[i].title, expected[i].first);
        EXPECT_EQ(sections[i].kind, expected[i].second);
    }
    // The file's own heading stays in the text, as the title comes from the name; only the line
    // end after the text is trimmed.
    EXPECT_EQ(sections[0].text, QStringLiteral("# Kept\n\ntext"));
}

// A text that leaves no piece, such as a lone rule or two spaces, comes back unchanged as the only
// piece, so a caller still gets something.
TEST(MarkdownParser, SplitOnHr)
{
    using Pieces = std::vector<QString>;
    EXPECT_EQ(MarkdownParser::splitOnHr("---"), Pieces{"---"});
    // The parentheses around the list are for the macro: the preprocessor would take the comma
    // inside the braces for the start of another argument.
    EXPECT_EQ(MarkdownParser::splitOnHr("One\n\n---\n\nTwo\nlines\n"), (Pieces{"One", "Two\nlines"}));
    EXPECT_EQ(MarkdownParser::splitOnHr("  "), Pieces{"  "});
    EXPECT_EQ(MarkdownParser::splitOnHr("a\n* * *\nb"), (Pieces{"a", "b"}));
}

struct DeltaCase
{
    const char *name;
    QString markdown;
    // The JSON of the whole text, which ends with a line break even when the Markdown is empty.
    QString json;
};

class ToRichDeltaTest : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(ToRichDeltaTest, GivesTheDelta)
{
    EXPECT_EQ(MarkdownParser::toRichDelta(GetParam().markdown), GetParam().json);
}

// Marks count only where Markdown gives them a meaning: "#1 fan", "-5 degrees" and the stars in "2
// * 3 * 4" stay as written. Bullet, quote and heading marks go and leave plain lines, but a list's
// numbers stay, so one that starts at 3 keeps "3." and "4.". A hard break gives the same insert as
// a paragraph's end. An empty cell keeps the bar before it: "| Bo | |" becomes "Bo | ".
INSTANTIATE_TEST_SUITE_P(MarkdownParser, ToRichDeltaTest, ::testing::Values(
    DeltaCase{"Empty", "", R"([{"insert":"\n"}])"},
    DeltaCase{"Blank", " \n\n ", R"([{"insert":"\n"}])"},
    DeltaCase{"BoldWordInTheMiddle", "a **b** c",
              R"([{"insert":"a "},{"insert":"b","attributes":{"bold":true}},{"insert":" c"},{"insert":"\n"}])"},
    DeltaCase{"AllEmphasis", "a ***x*** ~~y~~ _z_ __w__",
              R"([{"insert":"a "},{"insert":"x","attributes":{"bold":true,"italic":true}},{"insert":" "},)"
              R"({"insert":"y","attributes":{"strike":true}},{"insert":" "},{"insert":"z","attributes":{"italic":true}},)"
              R"({"insert":" "},{"insert":"w","attributes":{"bold":true}},{"insert":"\n"}])"},
    // A soft line break is the space it stands for; a blank line ends the paragraph.
    DeltaCase{"ParagraphsAndLines", "one\ntwo\n\n\nthree",
              R"([{"insert":"one two"},{"insert":"\n"},{"insert":"three"},{"insert":"\n"}])"},
    DeltaCase{"EmphasisAcrossAWrappedLine", "She said *nobody on the quay\nwould meet her eye* for long.",
              R"([{"insert":"She said "},{"insert":"nobody on the quay would meet her eye","attributes":{"italic":true}},)"
              R"({"insert":" for long."},{"insert":"\n"}])"},
    DeltaCase{"ParagraphStartingWithEmphasis", "**bold** rest\n\n*it* too",
              R"([{"insert":"bold","attributes":{"bold":true}},{"insert":" rest"},{"insert":"\n"},)"
              R"({"insert":"it","attributes":{"italic":true}},{"insert":" too"},{"insert":"\n"}])"},
    DeltaCase{"UnderscoresInsideAWordStay", "snake_case_name and _word_",
              R"([{"insert":"snake_case_name and "},{"insert":"word","attributes":{"italic":true}},{"insert":"\n"}])"},
    DeltaCase{"LinesStartingWithMarksThatAreNoMarks", "-5 degrees\n\n#1 fan\n\n+x",
              R"([{"insert":"-5 degrees"},{"insert":"\n"},{"insert":"#1 fan"},{"insert":"\n"},{"insert":"+x"},{"insert":"\n"}])"},
    DeltaCase{"StrayMarksStayAsText", "2 * 3 * 4 and a*",
              R"([{"insert":"2 * 3 * 4 and a*"},{"insert":"\n"}])"},
    DeltaCase{"ListsQuotesAndHeadingsAreLines", "- item\n- next\n\n3. third\n4. fourth\n\n> quoted\n\n## Title",
              R"([{"insert":"item"},{"insert":"\n"},{"insert":"next"},{"insert":"\n"},{"insert":"3. third"},{"insert":"\n"},)"
              R"({"insert":"4. fourth"},{"insert":"\n"},{"insert":"quoted"},{"insert":"\n"},{"insert":"Title"},{"insert":"\n"}])"},
    DeltaCase{"CodeAndLinksKeepTheirText", "`x` [a](b) &amp;",
              R"j([{"insert":"x a &"},{"insert":"\n"}])j"},
    DeltaCase{"CodeBlockKeepsItsLines", "```\nline one\n\nline two\n```",
              R"([{"insert":"line one"},{"insert":"\n"},{"insert":"\n"},{"insert":"line two"},{"insert":"\n"}])"},
    DeltaCase{"HardLineBreakStays", "one  \ntwo", R"([{"insert":"one"},{"insert":"\n"},{"insert":"two"},{"insert":"\n"}])"},
    // A comment is the writer's note: never in the book. Other markup gives the text it holds.
    DeltaCase{"HtmlCommentsGoAndTagsLeaveTheirText", "Before <!-- note to self --> after\n\n<!--\nsecret\n-->\n\n<div>Kept</div>",
              R"([{"insert":"Before  after"},{"insert":"\n"},{"insert":"Kept"},{"insert":"\n"}])"},
    // The editor holds no tables: each row is a line of its cells, the heading row in bold.
    DeltaCase{"PipeTableRowsAreLines", "Before\n\n| Name | Age |\n|:-----|----:|\n| *Ann* | 30 |\n| Bo | |\n\nAfter",
              R"([{"insert":"Before"},{"insert":"\n"},{"insert":"Name","attributes":{"bold":true}},{"insert":" | "},)"
              R"({"insert":"Age","attributes":{"bold":true}},{"insert":"\n"},{"insert":"Ann","attributes":{"italic":true}},)"
              R"({"insert":" | 30"},{"insert":"\n"},{"insert":"Bo | "},{"insert":"\n"},{"insert":"After"},{"insert":"\n"}])"},
    // As GitHub shows it: a table written right under a paragraph's line is a table of its own.
    DeltaCase{"PipeTableRightUnderAParagraph", "The manifest:\n| Ship | Cargo |\n| --- | --- |\n| Wren | Salt \\| pepper |\nGull | Tea",
              R"([{"insert":"The manifest:"},{"insert":"\n"},{"insert":"Ship","attributes":{"bold":true}},{"insert":" | "},)"
              R"({"insert":"Cargo","attributes":{"bold":true}},{"insert":"\n"},{"insert":"Wren | Salt | pepper"},{"insert":"\n"},)"
              R"({"insert":"Gull | Tea"},{"insert":"\n"}])"},
    // Lines with a bar but no ruler under them, and a table in code, stay as written.
    DeltaCase{"BarsThatMakeNoTable", "either | or\nneither | nor\n\n```\nx\n| a |\n| - |\n```",
              R"([{"insert":"either | or neither | nor"},{"insert":"\n"},)"
              R"({"insert":"x"},{"insert":"\n"},{"insert":"| a |"},{"insert":"\n"},{"insert":"| - |"},{"insert":"\n"}])"},
    DeltaCase{"CarriageReturnLineEnds", "a\r\n\r\nb", R"([{"insert":"a"},{"insert":"\n"},{"insert":"b"},{"insert":"\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

// A text saved whole (a file gathered into "Chapter 1") keeps each rule it would be split on as
// a scene-break line; a table's ruler, which splits nothing, is no break.
TEST(MarkdownParser, ATextSavedWholeKeepsItsSceneBreaks)
{
    // A rule comes out as "* * *" however it was written, so --- does too. The grouped dashes
    // under "Ship  Cargo" vanish, and the rows around them become plain lines.
    EXPECT_EQ(MarkdownParser::toRichDeltaKeepingBreaks("one\n\n* * *\n\ntwo\n\n---\n\nthree\n\n  Ship  Cargo\n  ----- -----\n  Wren  Salt"),
              QStringLiteral(R"([{"insert":"one"},{"insert":"\n"},{"insert":"* * *"},{"insert":"\n"},{"insert":"two"},{"insert":"\n"},)"
                             R"({"insert":"* * *"},{"insert":"\n"},{"insert":"three"},{"insert":"\n"},{"insert":"Ship  Cargo"},{"insert":"\n"},)"
                             R"({"insert":"Wren  Salt"},{"insert":"\n"}])"));
    // A break parts two pieces, so a rule with nothing before it or nothing after it is dropped,
    // and the result equals that of the words alone.
    EXPECT_EQ(MarkdownParser::toRichDeltaKeepingBreaks("---\n\nonly\n\n***"), MarkdownParser::toRichDelta("only"));
}

// A piece made of marks alone is no word: "**Two** words # ##" has four parts between its spaces,
// and only two of them hold letters.
TEST(MarkdownParser, WordCountIgnoresMarks)
{
    EXPECT_EQ((ParsedSection{"0", "t", "**Two** words # ##", SectionKind::scene}).wordCount(), 2);
    EXPECT_EQ((ParsedSection{"0", "t", " ** ", SectionKind::scene}).wordCount(), 0);
}

} // namespace
} // namespace brevadine::importer
