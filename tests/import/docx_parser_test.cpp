// tests/import/docx_parser_test.cpp
#include "import/docx/docx_parser.h"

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

struct Expected
{
    QString title;
    QString json;
    SectionKind kind;
};

struct DocxCase
{
    const char *name;
    QByteArray bytes;
    std::vector<Expected> sections;
};

class DocxParserTest : public ::testing::TestWithParam<DocxCase> {};

TEST_P(DocxParserTest, GivesTheSections)
{
    const std::vector<DocxSection> sections = DocxParser::parse(GetParam().bytes);
    const std::vector<Expected> &expected = GetParam().sections;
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

const QByteArray k61 = QByteArray(61, 'x');
const QByteArray k60 = QByteArray(60, 'y');

INSTANTIATE_TEST_SUITE_P(DocxParser, DocxParserTest, ::testing::Values(
    DocxCase{"NotAZip", "plain bytes", {}},
    DocxCase{"NoDocumentPart", makeZip({{"word/document2.xml", documentXml(para("x"))}}), {}},
    DocxCase{"NotWellFormed", makeZip({{"word/document.xml", "<w:document><w:body>"}}), {}},
    DocxCase{"OtherPrefixFindsNoBody",
             makeZip({{"word/document.xml", R"(<x:document xmlns:x="u"><x:body><x:p><x:r><x:t>a</x:t></x:r></x:p></x:body></x:document>)"}}), {}},
    DocxCase{"LaterEntryOfOneNameWins",
             makeZip({{"word/document.xml", documentXml(para("old"))}, {"word/document.xml", documentXml(para("new"))}}),
             {{"new", ops(text("new") + "," + kLine), SectionKind::scene}}},
    DocxCase{"BodyWithoutHeadingCutsLongTitle", docx(para(k61)),
             {{QString(k61.left(57)) + QChar(0x2026), ops(text(k61) + "," + kLine), SectionKind::scene}}},
    DocxCase{"SixtyStaysWholeAndEmptyParagraphsVanish", docx("<w:p/>" + para(k60) + "<w:p/>"),
             {{QString(k60), ops(text(k60) + "," + kLine), SectionKind::scene}}},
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
             {{"abcde f",
               R"([{"insert":"a","attributes":{"bold":true,"italic":true}},)"
               R"({"insert":"b","attributes":{"underline":true,"strike":true}},{"insert":"c"},)"
               R"({"insert":"d","attributes":{"underline":true}},{"insert":"e","attributes":{"underline":true}},)"
               R"({"insert":"\n"},{"insert":"f","attributes":{"underline":true}},{"insert":"\n"}])",
               SectionKind::scene}}},
    DocxCase{"LinksAndInsertionsStayDeletionsAndTablesGo",
             docx("<w:p><w:hyperlink><w:r><w:t>link </w:t></w:r></w:hyperlink><w:ins><w:r><w:t>ins</w:t></w:r></w:ins>"
                  "<w:del><w:r><w:delText>gone</w:delText></w:r></w:del></w:p>"
                  "<w:tbl><w:tr><w:tc>" + para("cell") + "</w:tc></w:tr></w:tbl>"),
             {{"link ins", ops(text("link ") + "," + text("ins") + "," + kLine), SectionKind::scene}}}),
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

TEST(DocxParser, MalformedAndHostileInputGivesNothing)
{
    QByteArray truncated = docx(para("x"));
    truncated.chop(30);
    EXPECT_TRUE(DocxParser::parse(truncated).empty());
    EXPECT_TRUE(DocxParser::parse({}).empty());
    // An external entity is never loaded: the document fails to parse or keeps no such text.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                "<w:document " + kNamespace + "><w:body>" + para("&e;") + "</w:body></w:document>";
    for (const DocxSection &section : DocxParser::parse(makeZip({{"word/document.xml", external}})))
        EXPECT_FALSE(section.deltaJson.contains(QStringLiteral("root")));
    const QByteArray deep = documentXml(QByteArray(100000, '<').replace("<", "<w:x>") + para("deep"));
    EXPECT_TRUE(DocxParser::parse(makeZip({{"word/document.xml", deep}})).empty());
}

} // namespace
} // namespace brevadine::importer
