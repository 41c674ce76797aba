// tests/import/docx_parser_test.cpp
#include "import/docx/docx_parser.h"

#include "import/errors.h"
#include "tests/import/zip_fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::importer {
namespace {

using testing_zip_fixture::makeZip;

// Builds small Word files in memory and checks what DocxParser makes of them. Helpers wrap text in
// paragraphs, runs and fields, docx() packs the parts into a ZIP, and the tables pair those bytes
// with the sections expected. DocxParserTest compares each section's id, title, delta JSON and
// kind, while DocxBadFileTest compares the message of the ImportError. Further tests cover counts,
// notes, and input that nests very deeply or names an outside entity. The helpers insert their
// arguments as raw XML, so a caller must escape text itself.
const QByteArray kNamespace = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// Only the prefix w is declared here, while the text box case also uses mc, wps, wp, a and v, so a
// reader that insisted on declared prefixes would refuse it. The sectPr at the end of the body
// holds page settings and must add no line to the result.
QByteArray documentXml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + kNamespace + "><w:body>" + body
           + "<w:sectPr/></w:body></w:document>";
}

// Takes whatever stands inside w:styles, so a case can pass document defaults along with its
// styles.
QByteArray stylesXml(const QByteArray &styles)
{
    return "<w:styles " + kNamespace + ">" + styles + "</w:styles>";
}

// Empty properties leave out w:pPr altogether, rather than writing an empty element. The xml:space
// attribute asks a reader to keep the spaces at the ends of the text. The text goes in unescaped,
// which lets one test pass the entity reference &e; through here.
QByteArray para(const QByteArray &text, const QByteArray &properties = {})
{
    return "<w:p>" + (properties.isEmpty() ? QByteArray() : "<w:pPr>" + properties + "</w:pPr>")
           + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// Names the style by its id alone; whether that style is defined depends on the styles given to
// docx(). With none given, the parser still takes Heading1 and heading2 for headings by their ids.
QByteArray styled(const QByteArray &styleId, const QByteArray &text)
{
    return para(text, "<w:pStyle w:val=\"" + styleId + "\"/>");
}

// Packs the parts a case needs into one archive. Styles and numbering become entries only when
// given, so a case that passes neither also checks that a file without these parts can be read.
QByteArray docx(const QByteArray &body, const QByteArray &styles = {}, const QByteArray &numbering = {})
{
    testing_zip_fixture::Entries entries = {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", documentXml(body)}};
    if (!styles.isEmpty())
        entries.push_back({"word/styles.xml", stylesXml(styles)});
    if (!numbering.isEmpty())
        entries.push_back({"word/numbering.xml", "<w:numbering " + kNamespace + ">" + numbering + "</w:numbering>"});
    return makeZip(entries);
}

// One run around the given markup. field() and instruction() go through here, which puts each mark
// of a field in a run of its own.
QByteArray run(const QByteArray &inner)
{
    return "<w:r>" + inner + "</w:r>";
}
// One mark of a field. The order counts: begin, the instruction, separate, the result shown, then
// end. Fields may nest, as PAGEREF does inside TOC in kWordContents, so each begin needs an end of
// its own.
QByteArray field(const char *type)
{
    // The QByteArray has to come first: a string literal and the pointer in type cannot be added
    // to each other.
    return run(QByteArray("<w:fldChar w:fldCharType=\"") + type + "\"/>");
}
// The code of a field, which is not text of the document. With " DATE " as the instruction and
// "Monday" as the result, only "Monday" may reach the section.
QByteArray instruction(const QByteArray &text)
{
    return run("<w:instrText xml:space=\"preserve\">" + text + "</w:instrText>");
}

// A table of contents as Word writes it: a field over several paragraphs, each entry a link
// holding a page-number field of its own.
const QByteArray kWordContents =
    "<w:p><w:pPr><w:pStyle w:val=\"TOC1\"/></w:pPr>" + field("begin") + instruction(" TOC \\o \"1-3\" \\h \\z \\u ")
    + field("separate") + "<w:hyperlink w:anchor=\"_Toc1\"><w:r><w:t>Chapter 1: The Harbour</w:t></w:r>" + run("<w:tab/>")
    + field("begin") + instruction(" PAGEREF _Toc1 \\h ") + field("separate") + run("<w:t>2</w:t>") + field("end")
    + "</w:hyperlink></w:p><w:p><w:pPr><w:pStyle w:val=\"TOC2\"/></w:pPr><w:hyperlink>" + run("<w:t>Arrival</w:t>")
    + run("<w:tab/><w:t>3</w:t>") + "</w:hyperlink></w:p><w:p>" + field("end") + "</w:p>";

// As LibreOffice and pandoc write it: inside a content control of the contents gallery, with a
// heading of its own; pandoc puts the field's marks in one run.
const QByteArray kControlContents =
    "<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val=\"Table of Contents\"/><w:docPartUnique/></w:docPartObj></w:sdtPr>"
    "<w:sdtContent>" + styled("TOCHeading", "Contents") + "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/>"
    "<w:instrText xml:space=\"preserve\">TOC \\o \"1-3\"</w:instrText><w:fldChar w:fldCharType=\"separate\"/>"
    "<w:t>One\t4</w:t><w:fldChar w:fldCharType=\"end\"/></w:r></w:p></w:sdtContent></w:sdt>";

// Headings numbered through their style ("Chapter 1: ", then "1.1" with a tab after it), a list
// of two levels, a second list on the same definition that starts again, and bullets.
const QByteArray kNumberingStyles =
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Heading1"/></w:style>)";
// Lists 2 and 3 share definition 1, but list 3 sets the start of level 0 again, so its first item
// is "i." although list 2 has reached "ii.". Heading2 inherits list 1 from Heading1, and its level
// comes from the w:pStyle inside level 1, which is how it shows "1.1". The delimiter x is needed
// where a level's text ends in a bracket followed by a quote, since that pair would end a plain
// raw string early.
const QByteArray kNumbering =
    R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="Chapter %1:"/>)"
    R"(<w:suff w:val="space"/><w:pStyle w:val="Heading1"/></w:lvl><w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
    R"(<w:lvlText w:val="%1.%2"/><w:pStyle w:val="Heading2"/></w:lvl></w:abstractNum>)"
    R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="lowerRoman"/><w:lvlText w:val="%1."/></w:lvl>)"
    R"x(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="upperLetter"/><w:lvlText w:val="%2)"/></w:lvl></w:abstractNum>)x"
    R"(<w:abstractNum w:abstractNumId="2"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/><w:lvlText w:val="&#xF0B7;"/></w:lvl></w:abstractNum>)"
    R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num><w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num>)"
    R"(<w:num w:numId="3"><w:abstractNumId w:val="1"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="1"/></w:lvlOverride></w:num>)"
    R"(<w:num w:numId="4"><w:abstractNumId w:val="2"/></w:num>)";
// Numbers the paragraph directly, without a style. Both numbers are passed as text because they go
// straight into attributes. Levels count from 0, so "1" is the second level.
QByteArray listItem(const char *numId, const char *level, const QByteArray &text)
{
    return para(text, QByteArray("<w:numPr><w:ilvl w:val=\"") + level + "\"/><w:numId w:val=\"" + numId + "\"/></w:numPr>");
}

// A shape's text box, written for new readers and again for old ones; and one for old readers only.
const QByteArray kTextBoxes =
    para("Before") + "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData>"
    "<wps:wsp><wps:txbx><w:txbxContent>" + para("Boxed words") + "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic>"
    "</wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" + para("Boxed words")
    + "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r><w:r><w:t>After</w:t></w:r></w:p>"
    "<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent>" + para("Old box") + "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";

struct DocxExpected
{
    // The heading's words with the number Word shows before them, "Untitled" for an empty heading,
    // or the start of the text where there is no heading. Line breaks and tabs from the text show
    // as spaces here.
    QString title;
    // The whole delta as text, compared character by character, so the order of keys and the lack
    // of spaces count: "insert" comes before "attributes".
    QString json;
    // Chapter for a heading of the first level, scene for a deeper one and for text that stands
    // under no heading.
    SectionKind kind;
};

struct DocxCase
{
    // Last part of the test's name, so letters and digits only, and no two alike.
    const char *name;
    // A whole archive and not just the document part, because some cases also bring styles or
    // numbering, and one holds two entries of the same name.
    QByteArray bytes;
    // Empty when the file should give no section, as when its paragraphs hold no words.
    std::vector<DocxExpected> sections;
};

class DocxParserTest : public ::testing::TestWithParam<DocxCase> {};

TEST_P(DocxParserTest, GivesTheSections)
{
    const std::vector<DocxSection> sections = DocxParser::parse(GetParam().bytes);
    const std::vector<DocxExpected> &expected = GetParam().sections;
    // Ends the test when the counts differ, because the loop reads the expected list by the index
    // of the result and would run past the end of a shorter one.
    ASSERT_EQ(sections.size(), expected.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // Adds the section's index to a failure message, which would otherwise not tell which
        // section went wrong.
        SCOPED_TRACE(i);
        // Ids are positions written as text, starting at "0". They count the sections that come
        // out, so an empty heading that is dropped leaves no gap.
        EXPECT_EQ(sections[i].id, QString::number(i));
        EXPECT_EQ(sections[i].title, expected[i].title);
        EXPECT_EQ(sections[i].deltaJson, expected[i].json);
        EXPECT_EQ(sections[i].kind, expected[i].kind);
    }
}

// A line's end is an insert of its own. In a raw string \n stays a backslash and an n, which is
// how JSON writes a line break.
const QString kLine = R"({"insert":"\n"})";
// The list attribute belongs to the line's end and not to its words: the item "rope" is a plain
// insert followed by this one.
const QString kBulletLine = R"({"insert":"\n","attributes":{"list":"bullet"}})";
// Makes the array around inserts that are already joined by commas. It adds no spaces, since the
// result must match the parser's text exactly.
QString ops(const QString &inner)
{
    return "[" + inner + "]";
}
// Puts the value into the JSON without escaping it. A tab is therefore passed as "\\t": C++ makes
// it a backslash and a t, and JSON reads those two as a tab.
QString text(const QString &value)
{
    return R"({"insert":")" + value + R"("})";
}

// One character over the longest title that stays whole. The title becomes the first 57 characters
// and an ellipsis, 58 in all, while the text keeps its 61.
const QByteArray kDocx61 = QByteArray(61, 'x');
// The limit itself: a title of 60 characters is still whole, with no ellipsis.
const QByteArray kDocx60 = QByteArray(60, 'y');

// The level in a style's name beats the paragraph's outline level, even when it is 0: H0 gives
// body text despite an outline level of 0. Outline levels count from 0, so 0 makes a chapter, 8 a
// scene, and 9 is body text. "heading 10" counts as a first level. An empty heading with no text
// under it gives nothing, while "C", which has words but no text, keeps a section of one empty
// line. Insertions stay in the text and deletions go.
INSTANTIATE_TEST_SUITE_P(DocxParser, DocxParserTest, ::testing::Values(
    DocxCase{"NoTextGivesNothing", docx("<w:p/><w:p><w:r><w:t></w:t></w:r></w:p>"), {}},
    DocxCase{"LaterEntryOfOneNameWins",
             makeZip({{"word/document.xml", documentXml(para("old"))}, {"word/document.xml", documentXml(para("new"))}}),
             {{"new", ops(text("new") + "," + kLine), SectionKind::scene}}},
    DocxCase{"BodyWithoutHeadingCutsLongTitle", docx(para(kDocx61)),
             {{QString(kDocx61.left(57)) + QChar(0x2026), ops(text(kDocx61) + "," + kLine), SectionKind::scene}}},
    DocxCase{"SixtyStaysWholeAndEmptyParagraphsVanish", docx("<w:p/>" + para(kDocx60) + "<w:p/>"),
             {{QString(kDocx60), ops(text(kDocx60) + "," + kLine), SectionKind::scene}}},
    DocxCase{"TextBeforeHeadingThenHeadingsByStyleId",
             docx(para("pre") + styled("Heading1", "One") + para("a") + styled("heading2", "Two") + para("b")),
             {{"pre", ops(text("pre") + "," + kLine), SectionKind::scene},
              {"One", ops(text("a") + "," + kLine), SectionKind::chapter},
              {"Two", ops(text("b") + "," + kLine), SectionKind::scene}}},
    DocxCase{"StyleNameFromStylesPart",
             docx(styled("berschrift1", "Kapitel") + para("a"),
                  R"(<w:style w:styleId="berschrift1"><w:name w:val="heading 1"/></w:style>)"),
             {{"Kapitel", ops(text("a") + "," + kLine), SectionKind::chapter}}},
    DocxCase{"HeadingTenIsLevelOne",
             docx(styled("H10", "Ten") + para("a"), R"(<w:style w:styleId="H10"><w:name w:val="heading 10"/></w:style>)"),
             {{"Ten", ops(text("a") + "," + kLine), SectionKind::chapter}}},
    DocxCase{"StyleLevelZeroIsBodyDespiteOutline",
             docx(para("body", R"(<w:pStyle w:val="H0"/><w:outlineLvl w:val="0"/>)"),
                  R"(<w:style w:styleId="H0"><w:name w:val="Heading 0"/></w:style>)"),
             {{"body", ops(text("body") + "," + kLine), SectionKind::scene}}},
    DocxCase{"OutlineLevelZeroAndNine",
             docx(para("Top", R"(<w:outlineLvl w:val="0"/>)") + para("nine", R"(<w:outlineLvl w:val="9"/>)")
                  + para("Deep", R"(<w:outlineLvl w:val="8"/>)") + para("x")),
             {{"Top", ops(text("nine") + "," + kLine), SectionKind::chapter},
              {"Deep", ops(text("x") + "," + kLine), SectionKind::scene}}},
    DocxCase{"ChapterThenSceneAndEmptyHeadings",
             docx(styled("Heading1", "C") + styled("Heading2", "S") + para("x") + styled("Heading3", "")
                  + styled("Heading2", "") + para("y")),
             {{"C", ops(kLine), SectionKind::chapter}, {"S", ops(text("x") + "," + kLine), SectionKind::scene},
              {"Untitled", ops(text("y") + "," + kLine), SectionKind::scene}}},
    DocxCase{"RunFormats",
             docx("<w:p><w:r><w:rPr><w:b/><w:i w:val=\"1\"/></w:rPr><w:t>a</w:t></w:r>"
                  "<w:r><w:rPr><w:b w:val=\"false\"/><w:u/><w:strike w:val=\"true\"/></w:rPr><w:t>b</w:t></w:r>"
                  "<w:r><w:rPr><w:b w:val=\"0\"/><w:u w:val=\"none\"/></w:rPr><w:t>c</w:t></w:r>"
                  "<w:r><w:rPr><w:u w:val=\"double\"/></w:rPr><w:t>d</w:t><w:tab/><w:t>e</w:t><w:br/><w:t>f</w:t></w:r></w:p>"),
             {{"abcd e f",
               R"([{"insert":"a","attributes":{"bold":true,"italic":true}},)"
               R"({"insert":"b","attributes":{"underline":true,"strike":true}},{"insert":"c"},)"
               R"({"insert":"d","attributes":{"underline":true}},{"insert":"\t","attributes":{"underline":true}},)"
               R"({"insert":"e","attributes":{"underline":true}},)"
               R"({"insert":"\n"},{"insert":"f","attributes":{"underline":true}},{"insert":"\n"}])",
               SectionKind::scene}}},
    DocxCase{"LinksInsertionsAndControlsStayDeletionsGo",
             docx("<w:p><w:hyperlink><w:r><w:t>link </w:t></w:r></w:hyperlink><w:ins><w:r><w:t>ins</w:t></w:r></w:ins>"
                  "<w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
                  "<w:sdt><w:sdtPr/><w:sdtContent><w:r><w:t> ctl</w:t></w:r></w:sdtContent></w:sdt></w:p>"
                  "<w:sdt><w:sdtContent>" + para("block") + "</w:sdtContent></w:sdt>"),
             {{"link ins ctl block", ops(text("link ") + "," + text("ins") + "," + text(" ctl") + "," + kLine + "," + text("block") + "," + kLine),
               SectionKind::scene}}},
    // A row is a line with its cells apart by a tab; a cell's paragraphs, and a table inside it,
    // stay lines of their own; an empty row adds nothing.
    DocxCase{"TablesInDocumentOrder",
             docx(para("before") + "<w:tbl><w:tblPr/><w:tr><w:tc>" + para("a") + "</w:tc><w:tc>" + para("b") + para("b2")
                  + "</w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr><w:sdt><w:sdtContent><w:tr><w:tc><w:tbl><w:tr><w:tc>" + para("in")
                  + "</w:tc><w:tc>" + para("ner") + "</w:tc></w:tr></w:tbl></w:tc></w:tr></w:sdtContent></w:sdt></w:tbl>" + para("after")),
             {{"before a b b2 in ner after",
               ops(text("before") + "," + kLine + "," + text("a") + "," + text("\\t") + "," + text("b") + "," + kLine + "," + text("b2")
                   + "," + kLine + "," + text("in") + "," + text("\\t") + "," + text("ner") + "," + kLine + "," + text("after") + "," + kLine),
               SectionKind::scene}}},
    // A table of contents is page numbers of headings the book makes anyway: left out, in every
    // form, while another field keeps the result it shows.
    DocxCase{"ATableOfContentsIsLeftOut",
             docx(kControlContents + kWordContents + styled("Entry", "Static entry\t7") + styled("Heading1", "The Harbour")
                      + "<w:p>" + field("begin") + instruction(" DATE ") + field("separate") + run("<w:t>Monday</w:t>") + field("end")
                      + "</w:p><w:p><w:fldSimple w:instr=\" TOC \\o \"><w:r><w:t>Simple 5</w:t></w:r></w:fldSimple></w:p>",
                  R"(<w:style w:type="paragraph" w:styleId="Entry"><w:name w:val="toc 1"/></w:style>)"),
             {{"The Harbour", ops(text("Monday") + "," + kLine), SectionKind::chapter}}},
    DocxCase{"HeadingsAndListsKeepTheNumbersWordShows",
             docx(styled("Heading1", "The Harbour") + listItem("2", "0", "first") + listItem("2", "1", "sub") + listItem("2", "0", "second")
                      + listItem("4", "0", "dot") + styled("Heading2", "Arrival") + listItem("3", "0", "again")
                      + para("Epilogue", R"(<w:pStyle w:val="Heading1"/><w:numPr><w:numId w:val="0"/></w:numPr>)") + para("end")
                      + styled("Heading1", "The Storm") + para("rain"),
                  kNumberingStyles, kNumbering),
             {{"Chapter 1: The Harbour",
               ops(text("i. ") + "," + text("first") + "," + kLine + "," + text("A) ") + "," + text("sub") + "," + kLine + "," + text("ii. ")
                   + "," + text("second") + "," + kLine + "," + text("dot") + "," + kBulletLine),
               SectionKind::chapter},
              {"1.1 Arrival", ops(text("i. ") + "," + text("again") + "," + kLine), SectionKind::scene},
              {"Epilogue", ops(text("end") + "," + kLine), SectionKind::chapter},
              {"Chapter 2: The Storm", ops(text("rain") + "," + kLine), SectionKind::chapter}}},
    // Word keeps a list style's levels on one definition (styleLink) and points the lists that
    // use the style at it (numStyleLink), with no levels of their own.
    DocxCase{"AListThroughAListStyleKeepsItsNumbers",
             docx(styled("Heading1", "Sea") + listItem("7", "0", "first") + listItem("7", "1", "inner") + listItem("8", "0", "second"),
                  {},
                  R"(<w:abstractNum w:abstractNumId="10"><w:multiLevelType w:val="multilevel"/><w:styleLink w:val="Steps"/>)"
                  R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="upperRoman"/><w:lvlText w:val="Step %1."/></w:lvl>)"
                  R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1.%2"/></w:lvl></w:abstractNum>)"
                  R"(<w:abstractNum w:abstractNumId="11"><w:numStyleLink w:val="Steps"/></w:abstractNum>)"
                  R"(<w:num w:numId="6"><w:abstractNumId w:val="10"/></w:num><w:num w:numId="7"><w:abstractNumId w:val="11"/></w:num>)"
                  R"(<w:num w:numId="8"><w:abstractNumId w:val="11"/></w:num>)"),
             {{"Sea",
               ops(text("Step I. ") + "," + text("first") + "," + kLine + "," + text("I.1 ") + "," + text("inner") + "," + kLine + ","
                   + text("Step II. ") + "," + text("second") + "," + kLine),
               SectionKind::chapter}}},
    // Bullets are items of the editor's bullet list, an inner level indented; in a table's row
    // the bullet is written out, and a bulleted heading is a title without it.
    DocxCase{"BulletsBecomeTheEditorsBulletList",
             docx(styled("Heading1", "Packing") + listItem("4", "0", "rope") + listItem("4", "1", "spare") + listItem("4", "0", "lamp")
                      + para("after") + "<w:tbl><w:tr><w:tc>" + listItem("4", "0", "cell") + "</w:tc><w:tc>" + para("two")
                      + "</w:tc></w:tr></w:tbl>" + para("Bulleted", R"(<w:pStyle w:val="Heading2"/><w:numPr><w:numId w:val="4"/></w:numPr>)"),
                  R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/></w:style>)"
                  R"(<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/></w:style>)",
                  R"(<w:abstractNum w:abstractNumId="2"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/><w:lvlText w:val="&#xF0B7;"/></w:lvl>)"
                  R"(<w:lvl w:ilvl="1"><w:numFmt w:val="bullet"/><w:lvlText w:val="o"/></w:lvl></w:abstractNum>)"
                  R"(<w:num w:numId="4"><w:abstractNumId w:val="2"/></w:num>)"),
             {{"Packing",
               ops(text("rope") + "," + kBulletLine + "," + text("spare") + "," + R"({"insert":"\n","attributes":{"list":"bullet","indent":1}})"
                   + "," + text("lamp") + "," + kBulletLine + "," + text("after") + "," + kLine + "," + text("• ") + "," + text("cell") + ","
                   + text("\\t") + "," + text("two") + "," + kLine),
               SectionKind::chapter},
              {"Bulleted", ops(kLine), SectionKind::scene}}},
    // A list instance may give a level a definition of its own (lvlOverride holding a lvl), and
    // a legal level shows every number in digits ("1.1" under "I."), as Word does.
    DocxCase{"ALevelOfItsOwnAndLegalNumbers",
             docx(styled("Heading1", "Rules") + listItem("1", "0", "one") + listItem("1", "1", "inner") + listItem("2", "0", "own")
                      + listItem("2", "0", "next") + listItem("2", "1", "kept"),
                  R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/></w:style>)",
                  R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="upperRoman"/><w:lvlText w:val="%1."/></w:lvl>)"
                  R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/><w:isLgl/><w:lvlText w:val="%1.%2"/></w:lvl></w:abstractNum>)"
                  R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl>)"
                  R"x(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerRoman"/><w:lvlText w:val="(%2)"/></w:lvl></w:abstractNum>)x"
                  R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
                  R"(<w:num w:numId="2"><w:abstractNumId w:val="1"/><w:lvlOverride w:ilvl="0"><w:lvl w:ilvl="0"><w:start w:val="3"/>)"
                  R"x(<w:numFmt w:val="upperLetter"/><w:lvlText w:val="%1)"/></w:lvl></w:lvlOverride></w:num>)x"),
             {{"Rules",
               ops(text("I. ") + "," + text("one") + "," + kLine + "," + text("1.1 ") + "," + text("inner") + "," + kLine + ","
                   + text("C) ") + "," + text("own") + "," + kLine + "," + text("D) ") + "," + text("next") + "," + kLine + ","
                   + text("(i) ") + "," + text("kept") + "," + kLine),
               SectionKind::chapter}}},
    DocxCase{"TextBoxesKeepTheirTextOnce", docx(kTextBoxes),
             {{"Before After Boxed words Old box",
               ops(text("Before") + "," + kLine + "," + text("After") + "," + kLine + "," + text("Boxed words") + "," + kLine + ","
                   + text("Old box") + "," + kLine),
               SectionKind::scene}}},
    // Bold from a character style, italic from the paragraph's style through its base, underline
    // from the document defaults; the run's own setting wins over all of them.
    DocxCase{"RunPropertiesThroughStyles",
             docx(R"(<w:p><w:pPr><w:pStyle w:val="Quote"/></w:pPr><w:r><w:rPr><w:rStyle w:val="Strong"/></w:rPr><w:t>s</w:t></w:r>)"
                  R"(<w:r><w:t>q</w:t></w:r><w:r><w:rPr><w:i w:val="0"/><w:u w:val="none"/></w:rPr><w:t>n</w:t></w:r></w:p>)",
                  R"(<w:docDefaults><w:rPrDefault><w:rPr><w:u w:val="single"/></w:rPr></w:rPrDefault></w:docDefaults>)"
                  R"(<w:style w:type="character" w:styleId="Strong"><w:rPr><w:b/></w:rPr></w:style>)"
                  R"(<w:style w:type="paragraph" w:styleId="Base"><w:rPr><w:i/></w:rPr></w:style>)"
                  R"(<w:style w:type="paragraph" w:styleId="Quote"><w:basedOn w:val="Base"/></w:style>)"),
             {{"sqn",
               R"([{"insert":"s","attributes":{"bold":true,"italic":true,"underline":true}},)"
               R"({"insert":"q","attributes":{"italic":true,"underline":true}},{"insert":"n"},{"insert":"\n"}])",
               SectionKind::scene}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Both counts are taken from the delta, so a section can also be made by hand, without a file, as
// broken is.
TEST(DocxParser, CountsWordsAndCharacters)
{
    const std::vector<DocxSection> sections = DocxParser::parse(docx(para("hello world")));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].wordCount(), 2);
    // Five letters, a space and five letters make 11; the insert that ends the line is not
    // counted.
    EXPECT_EQ(sections[0].charCount(), 11);
    // A delta that is not JSON counts as nothing instead of throwing.
    const DocxSection broken{"0", "t", "not json", SectionKind::scene};
    EXPECT_EQ(broken.wordCount(), 0);
    EXPECT_EQ(broken.charCount(), 0);
}

// Both kinds of note end in the same attribute: the reference becomes a "*" that carries the
// note's text. The body refers to footnote 2, endnote 1 and footnote 9; the last is defined
// nowhere, so its reference leaves no mark.
TEST(DocxParser, FootnotesAndEndnotesBecomeTheEditorsFootnotes)
{
    // The separator stands for the line Word draws above the notes; no reference points at it, so
    // nothing of it may show. Footnote 2 has two paragraphs, which come out as one string with a
    // line break between them, and the space after the note's own mark is trimmed.
    const QByteArray notes = "<w:footnotes " + kNamespace + R"(><w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>)"
                             R"(<w:footnote w:id="2"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> First line</w:t></w:r></w:p>)"
                             R"(<w:p><w:r><w:t>second.</w:t></w:r></w:p></w:footnote></w:footnotes>)";
    const QByteArray endnotes = "<w:endnotes " + kNamespace + R"(><w:endnote w:id="1"><w:p><w:r><w:t>End.</w:t></w:r></w:p></w:endnote></w:endnotes>)";
    // The references stand between runs of text, so the delta has to break there: "Word", the
    // first note, " and ", the second note, then the line's end.
    const QByteArray body = R"(<w:p><w:r><w:t>Word</w:t></w:r><w:r><w:footnoteReference w:id="2"/></w:r>)"
                            R"(<w:r><w:t xml:space="preserve"> and </w:t></w:r><w:r><w:endnoteReference w:id="1"/></w:r>)"
                            R"(<w:r><w:footnoteReference w:id="9"/></w:r></w:p>)";
    const std::vector<DocxSection> sections = DocxParser::parse(makeZip(
        {{"word/document.xml", documentXml(body)}, {"word/footnotes.xml", notes}, {"word/endnotes.xml", endnotes}}));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].deltaJson,
              QStringLiteral(R"([{"insert":"Word"},{"insert":"*","attributes":{"footnote":"First line\nsecond."}},{"insert":" and "},)"
                             R"({"insert":"*","attributes":{"footnote":"End."}},{"insert":"\n"}])"));
    // The note marks are left out of the title and the space after "and" is trimmed.
    EXPECT_EQ(sections[0].title, QStringLiteral("Word and"));
}

struct BadFileCase
{
    const char *name;
    QByteArray bytes;
    // The exact wording of the error, so a message changed in the importer has to be changed here
    // as well.
    QString message;
};

class DocxBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

// Passes only when parse() throws an ImportError with this message; a normal return is a failure.
TEST_P(DocxBadFileTest, SaysWhatIsWrong)
{
    // EXPECT_THROW would check the type alone, while here the message has to be read from the
    // caught error. An exception of another type is not caught, and GoogleTest by default reports
    // it as a failure.
    try {
        (void)DocxParser::parse(GetParam().bytes);
        // Reached only when parse() returns. Without it, a bad file that was accepted would pass
        // in silence.
        ADD_FAILURE() << "no error";
    } catch (const ImportError &error) {
        EXPECT_EQ(error.message(), GetParam().message);
    }
}

// Cuts a good archive at its end. A ZIP closes with an end record, 22 bytes long when it has no
// comment, and a reader finds the entries through it. Losing 30 bytes damages that part, while the
// start still looks like an archive, so the expected message is that the file is damaged and not
// that it is no ZIP.
QByteArray truncatedDocx()
{
    QByteArray bytes = docx(para("x"));
    bytes.chop(30);
    return bytes;
}

// The cases go from the outside in: no archive, a damaged one, no document part, XML that does not
// parse, no body. An empty file counts as no archive. "word/document2.xml" shows that the part's
// name must match in full. The last case is well-formed, but its elements have neither the prefix
// w nor Word's namespace, so reading fails only at the search for the body.
INSTANTIATE_TEST_SUITE_P(DocxParser, DocxBadFileTest, ::testing::Values(
    BadFileCase{"NotAZip", "plain bytes", "The file is not a ZIP archive."},
    BadFileCase{"Empty", {}, "The file is not a ZIP archive."},
    BadFileCase{"Truncated", truncatedDocx(), "The ZIP archive is damaged."},
    BadFileCase{"NoDocumentPart", makeZip({{"word/document2.xml", documentXml(para("x"))}}),
                "The file holds no Word document (no word/document.xml in it)."},
    BadFileCase{"NotWellFormed", makeZip({{"word/document.xml", "<w:document><w:body>"}}),
                "The Word document is damaged: its text is not well-formed XML."},
    BadFileCase{"OtherPrefixFindsNoBody",
                makeZip({{"word/document.xml", R"(<x:document xmlns:x="u"><x:body><x:p><x:r><x:t>a</x:t></x:r></x:p></x:body></x:document>)"}}),
                "The Word document has no body text."}),
    [](const auto &info) { return std::string(info.param.name); });

// Three extremes in turn: an entity that points at a file outside, elements opened 100000 deep,
// and tables nested 200 deep. The first may be refused or read without the outside text, the
// second must end in an ImportError, and the third must still give its words.
TEST(DocxParser, HostileInputIsRefusedOrReadAsText)
{
    // An external entity is never loaded: the document fails to parse or keeps no such text.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                "<w:document " + kNamespace + "><w:body>" + para("&e;") + "</w:body></w:document>";
    // Both endings pass: an ImportError, or sections without the outside file's text. The word
    // "root" is looked for because a Unix password file has an entry of that name, and nothing in
    // the document itself contains it.
    try {
        for (const DocxSection &section : DocxParser::parse(makeZip({{"word/document.xml", external}})))
            EXPECT_FALSE(section.deltaJson.contains(QStringLiteral("root")));
    } catch (const ImportError &) {
    }
    // replace() does not look again at what it has put in, so 100000 characters become exactly
    // 100000 opening tags. None of them is closed, so the part is not well-formed either. What
    // counts is that parsing ends in an ImportError and not in a crash, which would take the other
    // tests down with it.
    const QByteArray deep = documentXml(QByteArray(100000, '<').replace("<", "<w:x>") + para("deep"));
    EXPECT_THROW((void)DocxParser::parse(makeZip({{"word/document.xml", deep}})), ImportError);
    // Tables nested far past any real document: the words below the bound still come through.
    QByteArray nested = para("deep");
    // Each pass wraps the result so far in one more table, row and cell. The paragraph ends up 200
    // tables deep, but in markup that is closed properly, unlike the part above.
    for (int i = 0; i < 200; ++i)
        nested = "<w:tbl><w:tr><w:tc>" + nested + "</w:tc></w:tr></w:tbl>";
    const std::vector<DocxSection> sections = DocxParser::parse(docx(nested));
    ASSERT_EQ(sections.size(), 1u);
    // Exactly one word: it has to survive the depth and must not come out twice.
    EXPECT_EQ(sections[0].wordCount(), 1);
}

} // namespace
} // namespace brevadine::importer
