// tests/export/pdf/pdf_rich_text_test.cpp: stored rich text as the PDF writer's blocks, and the
// roman page numbers.
#include "tests/export/pdf/pdf_book_fixture.h"
#include "tests/support/qt_printers.h"

#include "export/pdf/pdf_rich_text.h"

#include <gtest/gtest.h>

namespace brevadine::exporter::testing {
namespace {

// Tests how pdfRichText turns a stored delta, a JSON list of inserts, into paragraph and space
// blocks, and how PdfGenerator::romanize writes numbers. styles() supplies five faces that can be
// told apart by family and style name, and shape() flattens the blocks into one line of text, so
// that a table of cases can compare whole results. The tests after the table look at what shape()
// leaves out: faces, decorations, alignment, spacing, footnote markers and drop caps.
PdfTextStyles styles()
{
    PdfTextStyles styles;
    styles.regular = {QStringLiteral("r.ttf"), QStringLiteral("Body"), QStringLiteral("Regular")};
    styles.bold = {QStringLiteral("b.ttf"), QStringLiteral("Body"), QStringLiteral("Bold"), QFont::Bold};
    styles.italic = {QStringLiteral("i.ttf"), QStringLiteral("Body"), QStringLiteral("Italic"), QFont::Normal, true};
    styles.boldItalic = {QStringLiteral("bi.ttf"), QStringLiteral("Body"), QStringLiteral("Bold Italic"), QFont::Bold, true};
    styles.heading = {QStringLiteral("h.ttf"), QStringLiteral("Head"), QStringLiteral("Bold"), QFont::Bold};
    return styles;
}

// A short picture of the blocks: P(text) for a paragraph, H20(text) for a heading, S for space.
QString shape(const std::vector<PdfBlock> &blocks)
{
    QStringList parts;
    for (const PdfBlock &block : blocks) {
        if (const auto *paragraph = std::get_if<PdfParagraph>(&block)) {
            QString text;
            for (const PdfRun &run : paragraph->runs)
                text += run.text;
            // The family Head belongs to the heading face alone, so the first run decides. A
            // paragraph without runs shows as P(), which means that a heading without text has to
            // carry an empty run to come out as H14().
            const bool heading = !paragraph->runs.empty() && paragraph->runs.front().font.family() == u"Head";
            parts << (heading ? QStringLiteral("H%1(%2)").arg(paragraph->runs.front().font.pointSizeF()).arg(text)
                              : QStringLiteral("P(%1)").arg(text));
        } else if (std::holds_alternative<PdfSpace>(block)) {
            // A block of any further kind would add nothing here and so go unnoticed in the
            // comparison.
            parts << QStringLiteral("S");
        }
    }
    return parts.join(u' ');
}

struct ConversionCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char *name;
    std::optional<QString> stored;
    QString shape;
    bool unreadable;
};

class PdfRichTextConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PdfRichTextConversion, GivesTheBlocksOfTheText)
{
    const PdfRichText text = pdfRichText(GetParam().stored, styles());
    EXPECT_EQ(shape(text.blocks), GetParam().shape);
    EXPECT_EQ(text.unreadable, GetParam().unreadable);
}

// The attributes of a line break style the line it ends, which is why the header levels sit on the
// inserts with "\n". In "one\n\ntwo\n" the first break ends "one", the second ends an empty line
// and gives S, the third ends "two". Level 5 gets the same 14 points as level 3. Unknown list
// entries are passed over, but a wrong type for the list, the attributes or the header makes the
// whole text unreadable and leaves no blocks.
INSTANTIATE_TEST_SUITE_P(Rows, PdfRichTextConversion, ::testing::Values(
    ConversionCase{"absent", std::nullopt, "", false},
    ConversionCase{"blank", QStringLiteral("  "), "", false},
    ConversionCase{"word_two_breaks_word", QStringLiteral(R"([{"insert":"one\n\ntwo\n"}])"), "P(one) S P(two)", false},
    ConversionCase{"last_line_without_break", QStringLiteral(R"([{"insert":"one\ntail"}])"), "P(one) P(tail)", false},
    ConversionCase{"heading_levels", QStringLiteral(R"([{"insert":"A"},{"insert":"\n","attributes":{"header":1}},{"insert":"B"},{"insert":"\n","attributes":{"header":2}},{"insert":"C"},{"insert":"\n","attributes":{"header":5}},{"insert":"\n","attributes":{"header":3}}])"),
                   "H20(A) H16(B) H14(C) H14()", false},
    ConversionCase{"embeds_and_retains_skipped", QStringLiteral(R"([{"insert":{"image":"x.png"}},{"retain":3},7,{"insert":"kept\n"}])"), "P(kept)", false},
    ConversionCase{"object_instead_of_list", QStringLiteral(R"({"ops":[{"insert":"x\n"}]})"), "", true},
    ConversionCase{"header_as_text", QStringLiteral(R"([{"insert":"x"},{"insert":"\n","attributes":{"header":"1"}}])"), "", true},
    ConversionCase{"attributes_not_a_map", QStringLiteral(R"([{"insert":"x\n","attributes":[1]}])"), "", true},
    ConversionCase{"no_json", QStringLiteral("plain words"), "", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PdfRichText, RunsTakeTheirFacesDecorationsAndAlignment)
{
    const QString stored = QStringLiteral(R"([{"insert":"b","attributes":{"bold":true}},{"insert":"i","attributes":{"italic":true}},)"
                                          R"({"insert":"bi","attributes":{"bold":true,"italic":true,"underline":true,"strike":true}},)"
                                          R"({"insert":"n","attributes":{"bold":"yes"}},{"insert":"\n","attributes":{"align":"right"}},)"
                                          R"({"insert":"d\n"}])");
    PdfTextStyles withJustify = styles();
    // The first paragraph names its own alignment and must keep it; the second names none and must
    // fall back to this one.
    withJustify.defaultAlignment = Qt::AlignJustify;
    const PdfRichText text = pdfRichText(stored, withJustify);
    ASSERT_EQ(text.blocks.size(), 2u);
    const auto &first = std::get<PdfParagraph>(text.blocks[0]);
    // One run for each of b, i, bi and n; the line break that ends the paragraph adds none.
    ASSERT_EQ(first.runs.size(), 4u);
    EXPECT_EQ(first.runs[0].font.styleName(), u"Bold");
    EXPECT_EQ(first.runs[1].font.styleName(), u"Italic");
    EXPECT_EQ(first.runs[2].font.styleName(), u"Bold Italic");
    EXPECT_TRUE(first.runs[2].underline && first.runs[2].strike);
    EXPECT_EQ(first.runs[3].font.styleName(), u"Regular");   // only a true bold counts
    EXPECT_EQ(first.alignment, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(first.lineGapPt, 6);      // 12 x (1.5 - 1)
    EXPECT_DOUBLE_EQ(first.spaceAfterPt, 6);
    EXPECT_EQ(std::get<PdfParagraph>(text.blocks[1]).alignment, Qt::AlignJustify);
}

TEST(PdfRichText, FootnoteMarkersFollowTheirRunAndCountOnFromTheChapter)
{
    // Two notes are already in the list, so the new one is appended as the third and its marker
    // reads 3. The options hold a pointer to the list, which therefore has to outlive the call.
    std::vector<QString> notes{QStringLiteral("earlier one"), QStringLiteral("earlier two")};
    PdfTextOptions options;
    options.footnotes = &notes;
    const PdfRichText text = pdfRichText(QStringLiteral(R"([{"insert":"word","attributes":{"footnote":"A note."}},{"insert":" on\n"}])"),
                                         styles(), options);
    const auto &paragraph = std::get<PdfParagraph>(text.blocks.at(0));
    // The runs are "word", the marker and " on".
    ASSERT_EQ(paragraph.runs.size(), 3u);
    EXPECT_EQ(paragraph.runs[1].text, u"3");
    EXPECT_DOUBLE_EQ(paragraph.runs[1].font.pointSizeF(), 12 * 0.7);
    EXPECT_EQ(notes.back(), u"A note.");
    EXPECT_EQ(notes.size(), 3u);
}

TEST(PdfRichText, TheDropCapGoesToTheFirstParagraphAndIsSizedByItsLines)
{
    PdfTextOptions options;
    options.dropCap = PdfDropCapOption{styles().heading, 3};
    const PdfRichText text = pdfRichText(QStringLiteral(R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},)"
                                                        R"({"insert":"\nOnce\nAgain\n"}])"), styles(), options);
    // The break that opens the second insert ends an empty line, hence the S. The cap takes the O
    // out of "Once", which leaves "nce", and the heading before it is passed over.
    EXPECT_EQ(shape(text.blocks), u"H20(Title) S P(nce) P(Again)");
    const auto &first = std::get<PdfParagraph>(text.blocks[2]);
    ASSERT_TRUE(first.dropCap);
    EXPECT_EQ(first.dropCap->letter, u"O");
    // Comes to about 63.4 points for three lines, and the raise below to about 10.3.
    const double size = (2 * 1.5 / 0.7 + 1) * 12;
    EXPECT_DOUBLE_EQ(first.dropCap->font.pointSizeF(), size);
    EXPECT_DOUBLE_EQ(first.dropCap->raisePt, (size - 12) * 0.2);
    EXPECT_FALSE(std::get<PdfParagraph>(text.blocks[3]).dropCap);
}

struct RomanCase
{
    int number;
    const char *text;
};

TEST(PdfGeneratorRomanize, WritesLowerCaseNumeralsAndDecimalBelowOne)
{
    // 1994 is m, cm, xc, iv, which covers the subtractive pairs; 0 and -3 have no numeral and stay
    // decimal.
    for (const RomanCase &row : {RomanCase{1, "i"}, RomanCase{4, "iv"}, RomanCase{14, "xiv"}, RomanCase{49, "xlix"},
                                 RomanCase{1994, "mcmxciv"}, RomanCase{3999, "mmmcmxcix"}, RomanCase{0, "0"}, RomanCase{-3, "-3"}})
        EXPECT_EQ(PdfGenerator::romanize(row.number), QLatin1String(row.text)) << row.number;
}

} // namespace
} // namespace brevadine::exporter::testing
