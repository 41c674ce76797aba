// tests/import/docx_parser_test.cpp
#include "import/docx/docx_parser.h"

#include "import/errors.h"
#include "tests/import/zip_fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::importer {
namespace {

using testing_zip_fixture::makeZip;

const QByteArray kNamespace = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

QByteArray documentXml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + kNamespace + "><w:body>" + body
           + "<w:sectPr/></w:body></w:document>";
}

QByteArray stylesXml(const QByteArray &styles)
{
    return "<w:styles " + kNamespace + ">" + styles + "</w:styles>";
}

QByteArray para(const QByteArray &text, const QByteArray &properties = {})
{
    return "<w:p>" + (properties.isEmpty() ? QByteArray() : "<w:pPr>" + properties + "</w:pPr>")
           + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

QByteArray styled(const QByteArray &styleId, const QByteArray &text)
{
    return para(text, "<w:pStyle w:val=\"" + styleId + "\"/>");
}

QByteArray docx(const QByteArray &body, const QByteArray &styles = {})
{
    testing_zip_fixture::Entries entries = {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", documentXml(body)}};
    if (!styles.isEmpty())
        entries.push_back({"word/styles.xml", stylesXml(styles)});
    return makeZip(entries);
}

struct DocxExpected
{
    QString title;
    QString json;
    SectionKind kind;
};

struct DocxCase
{
    const char *name;
    QByteArray bytes;
    std::vector<DocxExpected> sections;
};

class DocxParserTest : public ::testing::TestWithParam<DocxCase> {};

TEST_P(DocxParserTest, GivesTheSections)
{
    const std::vector<DocxSection> sections = DocxParser::parse(GetParam().bytes);
    const std::vector<DocxExpected> &expected = GetParam().sections;
    ASSERT_EQ(sections.size(), expected.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sections[i].id, QString::number(i));
        EXPECT_EQ(sections[i].title, expected[i].title);
        EXPECT_EQ(sections[i].deltaJson, expected[i].json);
        EXPECT_EQ(sections[i].kind, expected[i].kind);
    }
}

const QString kLine = R"({"insert":"\n"})";
QString ops(const QString &inner)
{
    return "[" + inner + "]";
}
QString text(const QString &value)
{
    return R"({"insert":")" + value + R"("})";
}

const QByteArray kDocx61 = QByteArray(61, 'x');
const QByteArray kDocx60 = QByteArray(60, 'y');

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

TEST(DocxParser, CountsWordsAndCharacters)
{
    const std::vector<DocxSection> sections = DocxParser::parse(docx(para("hello world")));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].wordCount(), 2);
    EXPECT_EQ(sections[0].charCount(), 11);
    const DocxSection broken{"0", "t", "not json", SectionKind::scene};
    EXPECT_EQ(broken.wordCount(), 0);
    EXPECT_EQ(broken.charCount(), 0);
}

TEST(DocxParser, FootnotesAndEndnotesBecomeTheEditorsFootnotes)
{
    const QByteArray notes = "<w:footnotes " + kNamespace + R"(><w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>)"
                             R"(<w:footnote w:id="2"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> First line</w:t></w:r></w:p>)"
                             R"(<w:p><w:r><w:t>second.</w:t></w:r></w:p></w:footnote></w:footnotes>)";
    const QByteArray endnotes = "<w:endnotes " + kNamespace + R"(><w:endnote w:id="1"><w:p><w:r><w:t>End.</w:t></w:r></w:p></w:endnote></w:endnotes>)";
    const QByteArray body = R"(<w:p><w:r><w:t>Word</w:t></w:r><w:r><w:footnoteReference w:id="2"/></w:r>)"
                            R"(<w:r><w:t xml:space="preserve"> and </w:t></w:r><w:r><w:endnoteReference w:id="1"/></w:r>)"
                            R"(<w:r><w:footnoteReference w:id="9"/></w:r></w:p>)";
    const std::vector<DocxSection> sections = DocxParser::parse(makeZip(
        {{"word/document.xml", documentXml(body)}, {"word/footnotes.xml", notes}, {"word/endnotes.xml", endnotes}}));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].deltaJson,
              QStringLiteral(R"([{"insert":"Word"},{"insert":"*","attributes":{"footnote":"First line\nsecond."}},{"insert":" and "},)"
                             R"({"insert":"*","attributes":{"footnote":"End."}},{"insert":"\n"}])"));
    EXPECT_EQ(sections[0].title, QStringLiteral("Word and"));
}

struct BadFileCase
{
    const char *name;
    QByteArray bytes;
    QString message;
};

class DocxBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(DocxBadFileTest, SaysWhatIsWrong)
{
    try {
        (void)DocxParser::parse(GetParam().bytes);
        ADD_FAILURE() << "no error";
    } catch (const ImportError &error) {
        EXPECT_EQ(error.message(), GetParam().message);
    }
}

QByteArray truncatedDocx()
{
    QByteArray bytes = docx(para("x"));
    bytes.chop(30);
    return bytes;
}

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

TEST(DocxParser, HostileInputIsRefusedOrReadAsText)
{
    // An external entity is never loaded: the document fails to parse or keeps no such text.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                "<w:document " + kNamespace + "><w:body>" + para("&e;") + "</w:body></w:document>";
    try {
        for (const DocxSection &section : DocxParser::parse(makeZip({{"word/document.xml", external}})))
            EXPECT_FALSE(section.deltaJson.contains(QStringLiteral("root")));
    } catch (const ImportError &) {
    }
    const QByteArray deep = documentXml(QByteArray(100000, '<').replace("<", "<w:x>") + para("deep"));
    EXPECT_THROW((void)DocxParser::parse(makeZip({{"word/document.xml", deep}})), ImportError);
    // Tables nested far past any real document: the words below the bound still come through.
    QByteArray nested = para("deep");
    for (int i = 0; i < 200; ++i)
        nested = "<w:tbl><w:tr><w:tc>" + nested + "</w:tc></w:tr></w:tbl>";
    const std::vector<DocxSection> sections = DocxParser::parse(docx(nested));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].wordCount(), 1);
}

} // namespace
} // namespace brevadine::importer
