// tests/export/docx_generator_test.cpp: the DOCX package read back as a word processor reads it
// (content types, relationships, every part parsed as XML, footnote references against the
// footnotes part), the body of the fixture book, the paragraphs of stored rich text, page sizes
// and the ornament drawing.
#include "export/docx/docx_generator.h"
#include "export/docx/docx_paragraphs.h"
#include "import/docx/docx_parser.h"

#include "tests/export/prose_book_fixture.h"
#include "tests/export/xml_reading.h"
#include "tests/export/zip_reading.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include "common/json_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <set>

namespace brevadine::exporter {
namespace {

using testing_book::fixtureBook;
using testing_book::tinyPng;
using testing_support::PrintTo;
using testing_xml::parseXml;
using testing_xml::XmlNode;
using testing_zip::readZip;

// Generates DOCX packages and checks them from the outside in. Document unzips a package, parses
// its XML parts and offers them as trees, as raw text and as a list of paragraphs;
// checkConsistent() then follows the references between the parts, and the generator tests compare
// contents with the book they passed in. The paragraph tests skip the package and call
// docx::writeDelta() directly, comparing its XML with strings put together by plainRun() and
// bodyPara(). The last two tests hand the file to other readers, the project's own import and
// LibreOffice.
struct Document
{
    // Kept in archive order, which the maps below lose, so that a test can compare the order of
    // the parts.
    std::vector<QString> names;
    std::map<QString, QByteArray> files;
    // Holds the .xml and .rels entries alone; media is found in files.
    std::map<QString, std::unique_ptr<XmlNode>> parts;

    // Checks in here have to be EXPECT_ ones, because the ASSERT_ macros return from the function
    // and cannot be used in a constructor. A failed check is therefore recorded and reading goes
    // on.
    explicit Document(const QByteArray &bytes)
    {
        for (auto &entry : readZip(bytes)) {
            EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name.toStdString();
            names.push_back(entry.name);
            if (entry.name.endsWith(u".xml") || entry.name.endsWith(u".rels")) {
                // The trailing "<" in the prefix matters: the root element must follow the
                // declaration directly, with nothing between them.
                EXPECT_TRUE(entry.content.startsWith(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><)")) << entry.name.toStdString();
                EXPECT_FALSE(entry.content.contains('\n')) << entry.name.toStdString();
                parts[entry.name] = parseXml(entry.content, entry.name);
                EXPECT_NE(parts[entry.name], nullptr);
            }
            // Moving the content has to be the last step, as the checks and the parser above still
            // read it.
            files[entry.name] = std::move(entry.content);
        }
    }
    // A part that is absent or did not parse comes back as a shared empty node, so a search in it
    // finds nothing and the test fails on its expectation instead of crashing. The reference to a
    // real part lives no longer than the Document.
    [[nodiscard]] const XmlNode &part(const char *name) const
    {
        static const XmlNode empty;
        const auto it = parts.find(QLatin1String(name));
        return it == parts.end() || !it->second ? empty : *it->second;
    }
    // The part as written, for checks on exact markup and on escapes, which are already resolved
    // in the parsed tree.
    [[nodiscard]] QString text(const char *name) const
    {
        const auto it = files.find(QLatin1String(name));
        return it == files.end() ? QString() : QString::fromUtf8(it->second);
    }
    // The body's paragraphs as their texts, page breaks as "<break>".
    [[nodiscard]] std::vector<QString> paragraphs() const
    {
        std::vector<QString> texts;
        const auto bodies = part("word/document.xml").all(QStringLiteral("w:body"));
        if (bodies.empty())
            return texts;
        // Walks the direct children only, so the closing section properties are passed over and
        // paragraphs nested deeper are not listed on their own.
        for (const auto &child : bodies.front()->children) {
            if (child->name != u"w:p")
                continue;
            // A single w:br anywhere in the paragraph makes it count as a break, and any text
            // beside it is not reported.
            const bool pageBreak = !child->all(QStringLiteral("w:br")).empty();
            texts.push_back(pageBreak ? QStringLiteral("<break>") : child->allText());
        }
        return texts;
    }
};

// What a word processor relies on: a content type for every part, every relationship's target
// present, the main document's relationships naming exactly the parts there are, and every
// footnote reference answered by a note.
void checkConsistent(const Document &document)
{
    const XmlNode &types = document.part("[Content_Types].xml");
    std::set<QString> overrides;
    // Part names are written with a leading slash here but without one in the archive:
    // "/word/document.xml" becomes "word/document.xml".
    for (const XmlNode *node : types.all(QStringLiteral("Override")))
        overrides.insert(node->attribute(QStringLiteral("PartName")).mid(1));
    std::set<QString> defaults;
    for (const XmlNode *node : types.all(QStringLiteral("Default")))
        defaults.insert(node->attribute(QStringLiteral("Extension")));
    for (const QString &name : document.names) {
        // The text after the last dot, so "_rels/.rels" gives "rels". A part may be typed by its
        // own name or by this extension.
        const QString extension = name.section(u'.', -1);
        EXPECT_TRUE(overrides.contains(name) || defaults.contains(extension)) << name.toStdString() << " has no content type";
    }
    // The other direction: a type declared for a part that was never packed.
    for (const QString &name : overrides)
        EXPECT_TRUE(document.files.contains(name)) << name.toStdString() << " is typed but missing";

    const XmlNode &root = document.part("_rels/.rels");
    // Needed before the index on the next line. ASSERT_ leaves this helper but not the test that
    // called it, so the test goes on to its own checks.
    ASSERT_EQ(root.all(QStringLiteral("Relationship")).size(), 1u);
    EXPECT_EQ(root.all(QStringLiteral("Relationship"))[0]->attribute(QStringLiteral("Target")), QStringLiteral("word/document.xml"));
    std::set<QString> ids;
    std::set<QString> targets;
    // Targets are relative to the folder of the main document, hence the "word/" put before them
    // to compare with archive names.
    for (const XmlNode *node : document.part("word/_rels/document.xml.rels").all(QStringLiteral("Relationship"))) {
        ids.insert(node->attribute(QStringLiteral("Id")));
        targets.insert(QLatin1String("word/") + node->attribute(QStringLiteral("Target")));
        EXPECT_TRUE(document.files.contains(QLatin1String("word/") + node->attribute(QStringLiteral("Target"))));
    }
    // Each part under word/ has to be reachable from the main document. The main document itself
    // and the relationship files are exempt, since they are not targets of that list.
    for (const QString &name : document.names) {
        if (name.startsWith(u"word/") && !name.startsWith(u"word/_rels/") && name != u"word/document.xml") {
            EXPECT_TRUE(targets.contains(name)) << name.toStdString() << " is not related";
        }
    }
    const XmlNode &body = document.part("word/document.xml");
    // Pictures and footers name their part by relationship id alone, so an id missing from the
    // list would leave them pointing at nothing.
    for (const XmlNode *node : body.all(QStringLiteral("a:blip")))
        EXPECT_TRUE(ids.contains(node->attribute(QStringLiteral("r:embed"))));
    for (const XmlNode *node : body.all(QStringLiteral("w:footerReference")))
        EXPECT_TRUE(ids.contains(node->attribute(QStringLiteral("r:id"))));

    // A set, so two notes sharing an id count once and show up in the size check at the end.
    std::set<QString> noteIds;
    for (const XmlNode *node : document.part("word/footnotes.xml").all(QStringLiteral("w:footnote")))
        noteIds.insert(node->attribute(QStringLiteral("w:id")));
    const auto references = body.all(QStringLiteral("w:footnoteReference"));
    for (const XmlNode *node : references)
        EXPECT_TRUE(noteIds.contains(node->attribute(QStringLiteral("w:id"))));
    // The footnotes part must exist exactly when something refers to it, and so must its
    // relationship, which has the fixed id rId5. A change to how the ids are numbered has to be
    // carried over here.
    EXPECT_EQ(document.files.contains(QStringLiteral("word/footnotes.xml")), !references.empty());
    EXPECT_EQ(ids.contains(QStringLiteral("rId5")), !references.empty());
    if (!references.empty()) {
        // The fixture book has six references, so its footnotes part must hold eight different
        // ids.
        EXPECT_EQ(noteIds.size(), references.size() + 2) << "one note a reference, and the two separators";
    }
}

TEST(DocxGenerator, FixtureBookIsConsistentAndInOrder)
{
    const Document document(DocxGenerator::generate(fixtureBook()));
    checkConsistent(document);
    // The order is compared as well as the names. There is no media entry because the scene breaks
    // of the unchanged fixture are written as "* * *".
    const std::vector<QString> expectedNames{"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/document.xml",
                                             "word/styles.xml", "word/settings.xml", "word/fontTable.xml", "word/footer1.xml",
                                             "word/footnotes.xml"};
    EXPECT_EQ(document.names, expectedNames);
    // Title page; the empty title page and the copyright page; part P opens the body; part Q
    // after a chapter is preceded by two breaks, one empty page.
    const std::vector<QString> expected{
        "Tom & Jerry's <Best>", "A \"Tale\"", "by Ada Quill", "<break>",
        "<break>", "All rights reserved.", "<break>",
        "Part P", "The <first>", "<break>",
        "Arrival", "It was a dark night & cold wind", "A heading", "* * *", "Second scene.", "* * *", "Third scene.", "<break>",
        "Between", "Between", "<break>",
        "<break>", "Part P", "The <first>", "<break>", "Coda", "* * *", "<break>",
        "<break>", "Part Q", "<break>", "Dénouement", "The end.",
        "<break>", "Ada writes."};
    EXPECT_EQ(document.paragraphs(), expected);
    const QString body = document.text("word/document.xml");
    // Escapes are checked on the raw text because the paragraph list above sees them resolved.
    // Ampersands and angle brackets are escaped in text, while quotes stay as they are.
    EXPECT_TRUE(body.contains(u"<w:t>Tom &amp; Jerry's &lt;Best&gt;</w:t>"));
    EXPECT_TRUE(body.contains(u"<w:t>A \"Tale\"</w:t>"));
    // Twips, 1440 to the inch: 8.5 × 1440 = 12240 and 11 × 1440 = 15840, the Letter page.
    EXPECT_TRUE(body.contains(u"<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"));
    const auto bodies = document.part("word/document.xml").all(QStringLiteral("w:body"));
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->children.back()->name, QStringLiteral("w:sectPr")) << "the section properties close the body";
}

TEST(DocxGenerator, FootnotesAreNumberedThroughTheDocument)
{
    const Document document(DocxGenerator::generate(fixtureBook()));
    std::vector<QString> references;
    // Read in document order, so the list also proves that numbering runs on from front matter
    // through the chapters to back matter without starting again.
    for (const XmlNode *node : document.part("word/document.xml").all(QStringLiteral("w:footnoteReference")))
        references.push_back(node->attribute(QStringLiteral("w:id")));
    const std::vector<QString> expectedReferences{"1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(references, expectedReferences);
    std::vector<QString> notes;
    for (const XmlNode *node : document.part("word/footnotes.xml").all(QStringLiteral("w:footnote"))) {
        // The two separator notes carry a w:type and are left out; the remaining ones are the
        // book's own.
        if (node->attribute(QStringLiteral("w:type")).isEmpty())
            notes.push_back(node->attribute(QStringLiteral("w:id")) + u':' + node->allText());
    }
    // The space after the colon belongs to the note: each text starts with a blank that separates
    // it from its number, so "3" + ":" + " North wind." gives the third entry. The blank survives
    // only with xml:space="preserve", which the last check looks for.
    const std::vector<QString> expectedNotes{"1: Front note.", "2: Very cold.", "3: North wind.", "4: A <third> note", "5: Restarted.",
                                             "6: Back note."};
    EXPECT_EQ(notes, expectedNotes);
    EXPECT_TRUE(document.text("word/footnotes.xml").contains(u"<w:t xml:space=\"preserve\"> A &lt;third&gt; note</w:t>"));
}

// A book without notes must leave out the footnotes part and also its type and relationship, which
// checkConsistent() verifies from both sides. The paragraph list shows a break between chapters
// but none after the last one.
TEST(DocxGenerator, NoMatterNoFootnotesNoFootnotesPart)
{
    ProseBookInput input = testing_book::manyChapters(2);
    const Document document(DocxGenerator::generate(input));
    checkConsistent(document);
    EXPECT_FALSE(document.files.contains(QStringLiteral("word/footnotes.xml")));
    const std::vector<QString> expected{"Long Book", "<break>", "Chapter 1", "Words of chapter 1.", "<break>", "Chapter 2",
                                        "Words of chapter 2."};
    EXPECT_EQ(document.paragraphs(), expected);
}

TEST(DocxGenerator, OrnamentDrawingIsRelatedAndTyped)
{
    ProseBookInput input = fixtureBook();
    // Both settings are needed together: the custom style asks for a picture and sceneBreakImage
    // supplies its bytes.
    input.format.sceneBreakStyle = SceneBreakStyle::custom;
    input.sceneBreakImage = tinyPng();
    const Document document(DocxGenerator::generate(input));
    checkConsistent(document);
    EXPECT_EQ(document.names.back(), QStringLiteral("word/media/ornament.png"));
    // The picture is packed byte for byte, not encoded again.
    EXPECT_EQ(document.files.at(QStringLiteral("word/media/ornament.png")), tinyPng());
    const auto extents = document.part("word/document.xml").all(QStringLiteral("wp:extent"));
    // One drawing for each of the three "* * *" lines that the fixture book has otherwise: two in
    // Arrival and one in Coda.
    ASSERT_EQ(extents.size(), 3u);
    // Word measures drawings in EMU, 914400 to the inch, so 274320 is 0.3 inch.
    EXPECT_EQ(extents[0]->attribute(QStringLiteral("cx")), QStringLiteral("274320"));
    // Word refuses drawings that share an id: each break's drawing and picture get their own.
    for (const QString element : {QStringLiteral("wp:docPr"), QStringLiteral("pic:cNvPr")}) {
        std::set<QString> ids;
        for (const auto *node : document.part("word/document.xml").all(element))
            ids.insert(node->attribute(QStringLiteral("id")));
        // A set drops repeats, so three different ids prove that none was shared. The two kinds of
        // element are numbered independently, each from 1 to 3.
        EXPECT_EQ(ids, (std::set<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})) << element.toStdString();
    }
    EXPECT_TRUE(document.text("[Content_Types].xml").contains(u"<Default Extension=\"png\" ContentType=\"image/png\"/>"));
}

// Just the first 24 bytes of a PNG, with no pixels behind them: the width is at offset 16 and the
// height at 20, both big-endian. That is enough for the cases below, which depend on the shape
// alone. Resizing leaves the last eight bytes unset until the two writes fill them.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray bytes = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    bytes.resize(24);
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    return bytes;
}

// The expected width is the attribute's text in EMU; the height is the same for each case and is
// checked in the test itself.
struct OrnamentCase
{
    const char *name;
    QByteArray image;
    QString width;
};

class DocxOrnamentWidth : public ::testing::TestWithParam<OrnamentCase> {};

TEST_P(DocxOrnamentWidth, FollowsThePngShape)
{
    ProseBookInput input = testing_book::manyChapters(1);
    // A second scene gives the only chapter its one scene break. Without it no ornament would be
    // drawn and the count of one below would fail.
    input.chapters[0].scenes->push_back(testing_book::scene(7, 1));
    input.format.sceneBreakStyle = SceneBreakStyle::custom;
    input.sceneBreakImage = GetParam().image;
    const Document document(DocxGenerator::generate(input));
    const auto extents = document.part("word/document.xml").all(QStringLiteral("wp:extent"));
    ASSERT_EQ(extents.size(), 1u);
    EXPECT_EQ(extents[0]->attribute(QStringLiteral("cx")), GetParam().width);
    // The height stays at 0.3 inch whatever the picture, so only the width follows its shape.
    EXPECT_EQ(extents[0]->attribute(QStringLiteral("cy")), QStringLiteral("274320"));
}

// The width is the fixed height times the picture's ratio: 600 by 150 gives 274320 × 4 = 1097280,
// and 100 by 3 gives 274320 × 100 / 3 = 9144000. Where no ratio can be read, the width falls back
// to that of a 4 to 1 picture: with a height of zero, with bytes that are not a PNG, and with 23
// bytes, one short of the end of the height.
INSTANTIATE_TEST_SUITE_P(Images, DocxOrnamentWidth, ::testing::Values(
    OrnamentCase{"wide", pngHeader(600, 150), QStringLiteral("1097280")},
    OrnamentCase{"square", pngHeader(300, 300), QStringLiteral("274320")},
    OrnamentCase{"rounded", pngHeader(100, 3), QStringLiteral("9144000")},
    OrnamentCase{"zero_height", pngHeader(300, 0), QStringLiteral("1097280")},
    OrnamentCase{"not_png", QByteArray("GIF89a...................."), QStringLiteral("1097280")},
    OrnamentCase{"short", pngHeader(300, 300).left(23), QStringLiteral("1097280")}),
    [](const auto &info) { return std::string(info.param.name); });

// pageSize is the whole w:pgSz element, while bodyLine is only the number inside the w:spacing of
// a body paragraph.
struct PageCase
{
    const char *name;
    TrimSize trim;
    double lineHeight;
    QString pageSize;
    QString bodyLine;
};

class DocxPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(DocxPage, SizeInTwipsAndLineSpacing)
{
    ProseBookInput input = testing_book::manyChapters(1);
    input.format.trimSize = GetParam().trim;
    input.format.lineHeight = GetParam().lineHeight;
    const QString body = Document(DocxGenerator::generate(input)).text("word/document.xml");
    EXPECT_TRUE(body.contains(GetParam().pageSize)) << body.toStdString();
    // The long tail ties the spacing to the paragraph that starts with "Words", the chapter's
    // text. A search for the spacing alone could be met by some other paragraph. The size of 24 is
    // in half-points, so 12 pt.
    EXPECT_TRUE(body.contains(QLatin1String("<w:spacing w:line=\"") + GetParam().bodyLine
                              + QLatin1String("\" w:lineRule=\"auto\" w:after=\"0\"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
                                              "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/></w:rPr><w:t>Words")));
}

// Automatic line spacing is counted in 240ths of a line: 1.5 × 240 = 360 and 1.15 × 240 = 276.
// Page sizes are twips again: 6 × 1440 = 8640 and 9 × 1440 = 12960, while the millimetres of A4
// are rounded to whole twips.
INSTANTIATE_TEST_SUITE_P(TrimSizes, DocxPage, ::testing::Values(
    PageCase{"a4", TrimSize::a4, 1.5, QStringLiteral(R"(<w:pgSz w:w="11906" w:h="16838"/>)"), QStringLiteral("360")},
    PageCase{"six_by_nine", TrimSize::s6x9, 1.15, QStringLiteral(R"(<w:pgSz w:w="8640" w:h="12960"/>)"), QStringLiteral("276")},
    PageCase{"letter_single", TrimSize::letter, 1.0, QStringLiteral(R"(<w:pgSz w:w="12240" w:h="15840"/>)"), QStringLiteral("240")}),
    [](const auto &info) { return std::string(info.param.name); });

// delta is the stored JSON handed to the writer, and xml is its complete output, so an unexpected
// extra paragraph fails the case too.
struct ParagraphCase
{
    const char *name;
    QString delta;
    QString xml;
};

class DocxParagraphs : public ::testing::TestWithParam<ParagraphCase> {};

// The font name has to match the "F" that the tests pass to docx::writeDelta().
const QLatin1String kFont(R"(<w:rFonts w:ascii="F" w:hAnsi="F" w:cs="F"/>)");

// Flags go between the font and the size, which suits bold, italic, strike and small caps.
// Underline comes after the size, so the case that combines the flags spells out its run by hand.
// The text goes through docx::textElement(), the writer's own helper, which is why the case on
// spaces and escapes writes its w:t out in full as well.
QString plainRun(const QString &text, const QString &flags = {}, int size = 24)
{
    const QString sizeText = QString::number(size);
    return QLatin1String("<w:r><w:rPr>") + kFont + flags + QLatin1String("<w:sz w:val=\"") + sizeText + QLatin1String("\"/><w:szCs w:val=\"")
        + sizeText + QLatin1String("\"/></w:rPr>") + docx::textElement(text) + QLatin1String("</w:r>");
}

// The line value of 360 repeats the argument given to docx::writeDelta(), and an alignment is
// placed after the spacing.
QString bodyPara(const QString &runs, const QString &jc = {})
{
    return QLatin1String(R"(<w:p><w:pPr><w:spacing w:line="360" w:lineRule="auto" w:after="0"/>)") + jc + QLatin1String("</w:pPr>") + runs
        + QLatin1String("</w:p>");
}

TEST_P(DocxParagraphs, WritesTheRuns)
{
    QString body;
    QStringList notes;
    // No drop cap or run-in is passed, so the lines come out as plain paragraphs. Notes are
    // collected but not compared here.
    docx::writeDelta(body, GetParam().delta, 360, QStringLiteral("F"), notes);
    EXPECT_EQ(body, GetParam().xml);
}

// Header runs are bold and sized in half-points, 40 for level 1 and 28 for level 5; their own
// italics and footnotes are dropped, and an empty header loses its space after. Left alignment
// writes nothing, and "justify" becomes "both". When a value cannot be used, writing stops: of the
// lines a, b with a bad header, and c, only a remains, because b was not yet written and c is
// never reached. Control characters vanish from the text.
INSTANTIATE_TEST_SUITE_P(Texts, DocxParagraphs, ::testing::Values(
    ParagraphCase{"empty", QString(), QString()},
    ParagraphCase{"not_json", QStringLiteral("words"), QString()},
    ParagraphCase{"flags_in_order", QStringLiteral(R"([{"insert":"x","attributes":{"underline":true,"strike":true,"italic":true,"bold":true}},{"insert":"\n"}])"),
                  bodyPara(QLatin1String("<w:r><w:rPr>") + kFont
                           + QLatin1String(R"(<w:b/><w:i/><w:strike/><w:sz w:val="24"/><w:szCs w:val="24"/><w:u w:val="single"/></w:rPr><w:t>x</w:t></w:r>)"))},
    ParagraphCase{"alignments", QStringLiteral(R"([{"insert":"a\n","attributes":{"align":"justify"}},{"insert":"b\n","attributes":{"align":"left"}},{"insert":"c\n","attributes":{"align":"right"}}])"),
                  bodyPara(plainRun(QStringLiteral("a")), QStringLiteral(R"(<w:jc w:val="both"/>)")) + bodyPara(plainRun(QStringLiteral("b")))
                      + bodyPara(plainRun(QStringLiteral("c")), QStringLiteral(R"(<w:jc w:val="right"/>)"))},
    ParagraphCase{"headers", QStringLiteral(R"([{"insert":"H","attributes":{"italic":true,"footnote":"dropped"}},{"insert":"\n","attributes":{"header":1}},{"insert":"S\n","attributes":{"header":5}},{"insert":"\n","attributes":{"header":3}}])"),
                  QLatin1String(R"(<w:p><w:pPr><w:spacing w:line="240" w:lineRule="auto" w:after="120"/></w:pPr>)")
                      + plainRun(QStringLiteral("H"), QStringLiteral("<w:b/>"), 40) + QLatin1String("</w:p>")
                      + QLatin1String(R"(<w:p><w:pPr><w:spacing w:line="240" w:lineRule="auto" w:after="120"/></w:pPr>)")
                      + plainRun(QStringLiteral("S"), QStringLiteral("<w:b/>"), 28) + QLatin1String("</w:p>")
                      + QLatin1String(R"(<w:p><w:pPr><w:spacing w:line="240" w:lineRule="auto" w:after="0"/></w:pPr></w:p>)")},
    ParagraphCase{"lists_and_quotes_plain", QStringLiteral(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"b"},{"insert":"\n","attributes":{"code-block":true}}])"),
                  bodyPara(plainRun(QStringLiteral("a"))) + bodyPara(plainRun(QStringLiteral("b")))},
    ParagraphCase{"empty_line", QStringLiteral(R"([{"insert":"\n"}])"), bodyPara(QString())},
    ParagraphCase{"spaces_preserved_and_escaped", QStringLiteral(R"([{"insert":" a & <b> \"c\" \u0002\n"}])"),
                  bodyPara(QLatin1String("<w:r><w:rPr>") + kFont
                           + QLatin1String(R"(<w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr><w:t xml:space="preserve"> a &amp; &lt;b&gt; "c" </w:t></w:r>)"))},
    ParagraphCase{"fault_keeps_what_came_before", QStringLiteral(R"([{"insert":"a\n"},{"insert":"b"},{"insert":"\n","attributes":{"header":"big"}},{"insert":"c\n"}])"),
                  bodyPara(plainRun(QStringLiteral("a")))},
    ParagraphCase{"header_too_large_for_a_level", QStringLiteral(R"([{"insert":"a\n"},{"insert":"b"},{"insert":"\n","attributes":{"header":1.8e43}},{"insert":"c\n"}])"),
                  bodyPara(plainRun(QStringLiteral("a")))},
    ParagraphCase{"attributes_not_a_map", QStringLiteral(R"([{"insert":"a\n"},{"insert":"b\n","attributes":true}])"),
                  bodyPara(plainRun(QStringLiteral("a")))}),
    [](const auto &info) { return std::string(info.param.name); });

// Asks for a drop cap three lines high and a run-in of three words. The heading is passed over and
// both apply to the first body line: "It was a dark night" gives up its "I" to the drop cap, "t
// was a" becomes small capitals as the three words, and " dark night" stays plain.
TEST(DocxParagraphs, DropCapAndRunInOpenTheFirstBodyLine)
{
    QString body;
    QStringList notes;
    docx::writeDelta(body,
                     QStringLiteral(R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":2}},{"insert":"It was a dark night","attributes":{"footnote":"N"}},{"insert":"\nNext line\n"}])"),
                     360, QStringLiteral("F"), notes, docx::DropCap{QStringLiteral("D"), 3}, 3);
    const QString heading = QLatin1String(R"(<w:p><w:pPr><w:spacing w:line="240" w:lineRule="auto" w:after="120"/></w:pPr>)")
        + plainRun(QStringLiteral("Title"), QStringLiteral("<w:b/>"), 32) + QLatin1String("</w:p>");
    // The letter stands in a framed paragraph of its own ahead of the line it was taken from, in
    // the drop cap's font. Its size is 72 half-points, three lines of 24.
    const QString dropCap = QStringLiteral(R"(<w:p><w:pPr><w:framePr w:dropCap="drop" w:lines="3" w:wrap="around" w:vAnchor="text" w:hAnchor="text"/>)"
                                           R"(<w:spacing w:line="240" w:lineRule="auto"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii="D" w:hAnsi="D" w:cs="D"/>)"
                                           R"(<w:sz w:val="72"/><w:szCs w:val="72"/></w:rPr><w:t>I</w:t></w:r></w:p>)");
    // The reference follows the whole text that carried the note, after both halves of the split
    // run.
    const QString reference = QStringLiteral(R"(<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteReference w:id="1"/></w:r>)");
    const QString first = bodyPara(plainRun(QStringLiteral("t was a"), QStringLiteral("<w:smallCaps/>")) + plainRun(QStringLiteral(" dark night")) + reference);
    EXPECT_EQ(body, heading + dropCap + first + bodyPara(plainRun(QStringLiteral("Next line"))));
    // Only the marker goes into the body; the note's text is handed back through the list, and its
    // place there gives the id, starting at 1.
    EXPECT_EQ(notes, QStringList{QStringLiteral("N")});
}

// The drop cap uses up the first run, "A", leaving an empty run behind with no word for the
// run-in. The bold run after it is not used as a substitute, so the one-word run-in falls to the
// next line and sets "Second" in small capitals.
TEST(DocxParagraphs, OneLetterFirstRunMovesTheRunInToTheNextLine)
{
    QString body;
    QStringList notes;
    docx::writeDelta(body, QStringLiteral(R"([{"insert":"A"},{"insert":" bold start","attributes":{"bold":true}},{"insert":"\nSecond line here\n"}])"), 360,
                     QStringLiteral("F"), notes, docx::DropCap{QStringLiteral("D"), 2}, 1);
    EXPECT_TRUE(body.contains(plainRun(QString()) + plainRun(QStringLiteral(" bold start"), QStringLiteral("<w:b/>"))));
    EXPECT_TRUE(body.contains(plainRun(QStringLiteral("Second"), QStringLiteral("<w:smallCaps/>")) + plainRun(QStringLiteral(" line here"))));
}

// The first letter is a surrogate pair, two QChars for the one character U+1D400. Taking a single
// QChar would split it and leave half a letter in each paragraph, so the drop cap has to hold both
// and the line goes on with "bc".
TEST(DocxParagraphs, DropCapKeepsALetterOutsideTheBasicPlaneWhole)
{
    QString body;
    QStringList notes;
    docx::writeDelta(body, QStringLiteral(R"([{"insert":"\ud835\udc00bc\n"}])"), 360, QStringLiteral("F"), notes, docx::DropCap{QStringLiteral("D"), 3});
    EXPECT_TRUE(body.contains(QStringLiteral("<w:t>\U0001D400</w:t>")));
    EXPECT_TRUE(body.contains(u"<w:t>bc</w:t>"));
}

TEST(DocxGenerator, ChapterTitlesInCapitalsUnlessPlain)
{
    ProseBookInput input = testing_book::manyChapters(1);
    input.chapters[0].title = QStringLiteral("The End");
    input.format.chapterHeadingStyle = ChapterHeadingStyle::smallCaps;
    // The temporary Document may go at the end of this line because text() returns a copy.
    const QString body = Document(DocxGenerator::generate(input)).text("word/document.xml");
    // The small caps heading style is written by turning the title itself into capitals; no small
    // caps property may appear in the body.
    EXPECT_TRUE(body.contains(u"<w:t>THE END</w:t>"));
    EXPECT_FALSE(body.contains(u"smallCaps"));
}

// Our own import reads the file back with the book's chapters in order, each with its scenes'
// text, the drop cap's letter back on its word, and the notes back as the editor's footnotes.
TEST(DocxGenerator, OurImportReadsBackTheChaptersAndTheirText)
{
    ProseBookInput input = fixtureBook();
    // Switched on so that the trip covers the hardest split: the "I" of "It was" stands in a
    // paragraph of its own in the file and has to rejoin its word for the first text check to
    // hold.
    input.format.dropCapEnabled = true;
    std::vector<QString> titles;
    std::vector<QString> texts;
    QStringList notes;
    for (const importer::DocxSection &section : importer::DocxParser::parse(DocxGenerator::generate(input))) {
        // Sections of another kind, such as those around the chapters, are left out, so the
        // indexes below count chapters alone.
        if (section.kind != importer::SectionKind::chapter)
            continue;
        titles.push_back(section.title);
        QString text;
        for (const common::Json &op : common::parseJson(section.deltaJson.toUtf8())) {
            // A footnote comes back as an insert of its own with the note in its attributes.
            // Adding that insert to the text would put a marker in the middle of the sentences
            // compared below.
            if (op.contains("attributes") && op.at("attributes").contains("footnote")) {
                notes << QString::fromStdString(op.at("attributes").at("footnote").get<std::string>());
                continue;   // the note's marker, not text of the scene
            }
            text += QString::fromStdString(op.at("insert").get<std::string>());
        }
        texts.push_back(text);
    }
    EXPECT_TRUE(notes.contains(QStringLiteral("A <third> note"))) << notes.join(u'|').toStdString();
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Arrival"), QStringLiteral("Between"), QStringLiteral("Coda"),
                                            QStringLiteral("Dénouement")}));
    // Stops the test before the indexes up to 3 would read past the end.
    ASSERT_EQ(texts.size(), 4u);
    // Arrival is made of three scenes, and each must be found whole with its line breaks. What the
    // import puts between scenes is left open, which is why this is a search and not a comparison.
    for (const QString &scene : {QStringLiteral("It was a dark night & cold wind\nA heading\n"), QStringLiteral("Second scene.\n"),
                                 QStringLiteral("Third scene.\n")})
        EXPECT_TRUE(texts[0].contains(scene)) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Between\n"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("The end.\n"))) << texts[3].toStdString();
}

// LibreOffice, where it is installed, opens the file and keeps the footnotes.
TEST(DocxGenerator, LibreOfficeOpensItWithItsFootnotes)
{
    // The program is installed under either name, so both are tried before the test is skipped.
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("book.docx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DocxGenerator::generate(fixtureBook()));
    // Closing writes out what is still buffered; the other process could otherwise read an
    // incomplete file.
    file.close();
    QProcess convert;
    // A profile inside the temporary folder keeps the run apart from the user's settings and from
    // a LibreOffice that is already open, and it is removed with the folder.
    convert.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")), QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"), QStringLiteral("odt"), QStringLiteral("--outdir"), dir.path(), file.fileName()});
    // A generous limit of three minutes, as the first start has to create the profile. A program
    // that cannot be started also ends up here as a failure.
    ASSERT_TRUE(convert.waitForFinished(180000));
    QProcess unpack;
    // An ODT file is a ZIP archive with its text in content.xml. The test needs the unzip command
    // on the path, and -p sends the entry to standard output.
    unpack.start(QStringLiteral("unzip"), {QStringLiteral("-p"), dir.filePath(QStringLiteral("book.odt")), QStringLiteral("content.xml")});
    ASSERT_TRUE(unpack.waitForFinished(30000));
    const QString content = QString::fromUtf8(unpack.readAllStandardOutput());
    // Six notes, the same number that the footnote test above finds in the generated file.
    EXPECT_EQ(content.count(u"text:note-class=\"footnote\""), 6) << content.toStdString();
    EXPECT_TRUE(content.contains(u"North wind."));
}

} // namespace
} // namespace brevadine::exporter
