// tests/export/pdf/pdf_generator_test.cpp: whole books through the PDF writer, read back with
// pdfinfo, pdffonts, pdftotext and qpdf as a reader's tools see them.
#include "tests/export/pdf/pdf_book_fixture.h"
#include "tests/export/pdf/pdf_reading.h"
#include "tests/support/qt_printers.h"

#include "export/errors.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brevadine::exporter::testing {
namespace {

using protocol::BookMatterPlacement;

// Encodes a plain picture as PNG in memory, the form in which the run options take cover and scene
// break images. The buffer writes straight into bytes, so nothing has to be copied out before the
// return.
QByteArray pngImage(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives the printed page number as the lowest word of the page, if that word begins in the last 92
// points. On a page 792 high the limit is 700: a word at 725 is the footer, one at 400 is body
// text and gives an empty string, as does a page without words.
QString footerOf(const PdfPageWords &page)
{
    const PdfWord *word = page.lowest();
    return word && word->yMin > page.height - 72 - 20 ? word->text : QString();
}

// The page counts from 1 here, unlike the index into pages(): page 2 is pages[1]. mkpath also
// succeeds when the folder is already there, so screenshots can be saved in any order.
void saveScreenshot(const PdfReading &reading, int page, const QString &name)
{
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    reading.renderPage(page, QStringLiteral(BREVADINE_SCREENSHOT_DIR "/") + name);
}

// One book with every kind of page, in this order: cover, title page, two front matter pages, part
// page, chapter, back matter. The indexes into pages below rest on that order and on each piece of
// matter filling exactly one page.
TEST(ProsePdf, ReadersSeeEveryPageFontAndTheAuthor)
{
    BookFixture fixture;
    fixture.book.subtitle = QStringLiteral("A Novel");
    fixture.addMatter(BookMatterPlacement::front, paragraphsDelta({QStringLiteral("For Ines, who kept the bees.")}));
    fixture.addMatter(BookMatterPlacement::front, paragraphsDelta({QStringLiteral("Copyright notice")}));
    fixture.addMatter(BookMatterPlacement::back, paragraphsDelta({QStringLiteral("About the author")}));
    const protocol::Uuid part = fixture.addPart(QStringLiteral("Spring"));
    protocol::Chapter &first = fixture.addChapter(QStringLiteral("The Frost"), part);
    // The scene mixes plain, italic and bold runs so that three faces of the body font must be
    // embedded. The footnote is an attribute of the word it belongs to, not a piece of text of its
    // own.
    fixture.addScene(first, delta(common::Json::array({
        {{"insert", "The orchard "}}, {{"insert", "slept"}, {"attributes", {{"italic", true}}}},
        {{"insert", " under frost, and the "}}, {{"insert", "bees"}, {"attributes", {{"bold", true}, {"footnote", "Apis mellifera."}}}},
        {{"insert", " waited.\n"}}})));
    // A second scene is needed for a scene break to be drawn at all; the ornament between the two
    // brings in the symbol font.
    fixture.addScene(first, paragraphsDelta(longParagraphs(6)));

    FormatSpec spec;
    spec.frontMatterRomanNumerals = true;
    spec.dropCapEnabled = true;
    spec.sceneBreakStyle = SceneBreakStyle::ornament;
    spec.sceneBreakOrnamentKey = QStringLiteral("fleuron");
    PdfRunOptions run;
    run.includeCover = true;
    run.coverImage = pngImage(QSize(300, 450), QColor(40, 70, 110));
    const ProsePdfResult result = generatePdf(fixture, spec, run);

    const PdfReading reading(result.bytes);
    // The generator's own page count is held against what an outside reader finds in the file.
    EXPECT_EQ(reading.pageCount(), result.automaticPageCount);
    EXPECT_TRUE(reading.check().contains(QStringLiteral("No syntax or stream encoding errors"))) << reading.check().toStdString();

    // name type encoding emb sub uni object ID, one line per font. Qt embeds subsets but does
    // not tag their names, so pdffonts cannot tell; the size of the file shows it instead.
    const QStringList fonts = reading.fontLines();
    QStringList names;
    for (const QString &line : fonts) {
        const QStringList columns = line.simplified().split(u' ');
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        // Columns are counted from the end because a font type may itself hold a space. "Name CID
        // TrueType Identity-H yes no yes 12 0" has 9 columns, and index 9 - 5 = 4 is the "emb"
        // one. The size check above keeps that index in range.
        EXPECT_EQ(columns.at(columns.size() - 5), u"yes") << "embedded: " << line.toStdString();
        names << columns.front();
    }
    // Sorted, so that the order in which the fonts appear in the file does not matter to the
    // comparison.
    names.sort();
    EXPECT_EQ(names, QStringList({"LiberationSerif", "LiberationSerif-Bold", "LiberationSerif-Italic", "NotoSansSymbols2-Regular"}));
    qint64 fontFileBytes = 0;
    for (const char *file : {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf", "NotoSansSymbols2-Regular.ttf"})
        fontFileBytes += QFileInfo(fontFolder() + u'/' + QLatin1String(file)).size();
    // The whole file, cover image included, must stay under a tenth of the four font files
    // together, which it could not do if even one large font were embedded complete.
    EXPECT_LT(result.bytes.size(), fontFileBytes / 10);

    const QString xmp = reading.metadata();
    EXPECT_TRUE(xmp.contains(QRegularExpression(QStringLiteral("<dc:creator>\\s*<rdf:Seq>\\s*<rdf:li>Ada Quill</rdf:li>"))))
        << xmp.toStdString();

    const std::vector<PdfPageWords> pages = reading.pages();
    ASSERT_EQ(int(pages.size()), result.automaticPageCount);
    EXPECT_TRUE(pages[0].words.empty());   // the cover is only its image
    // Exact equality also shows that the title page carries no page number, since a footer would
    // add a word to the text.
    EXPECT_EQ(pages[1].text(), QStringLiteral("Winter Orchard A Novel by Ada Quill"));
    // Cover and title page are not counted, so the first front matter page is "i". The part page
    // at index 4 prints no number and takes none from the chapters: the page after it is still
    // "1".
    EXPECT_EQ(footerOf(pages[2]), QStringLiteral("i"));
    EXPECT_EQ(footerOf(pages[3]), QStringLiteral("ii"));
    EXPECT_EQ(pages[4].text(), QStringLiteral("Spring"));
    EXPECT_EQ(footerOf(pages[5]), QStringLiteral("1"));
    EXPECT_TRUE(pages[5].text().contains(QStringLiteral("\u2767")));   // the fleuron between the scenes
    EXPECT_TRUE(pages.back().text().startsWith(QStringLiteral("About the author")));
    // The notes close the chapter, on its last page.
    const PdfPageWords &lastChapterPage = pages[pages.size() - 2];
    EXPECT_TRUE(lastChapterPage.text().contains(QStringLiteral("Notes 1. Apis mellifera.")));
    // The spec leaves the trim size at its default, which is 612 x 792 points, or 8.5 x 11 inches.
    EXPECT_FLOAT_EQ(pages[5].width, 612);
    EXPECT_FLOAT_EQ(pages[5].height, 792);

    saveScreenshot(reading, 2, QStringLiteral("pdf_title_page"));
    saveScreenshot(reading, 6, QStringLiteral("pdf_chapter_opening"));
}

// One row of the numbering test. An empty string in footers stands for a page that prints no
// number.
struct NumberingCase
{
    const char *name;
    bool roman;
    QStringList footers;   // of pages 1 (cover) to 5 (the chapter)
};

class PageNumbering : public ::testing::TestWithParam<NumberingCase> {};

// The book is kept to five pages: cover, title page, two pieces of front matter and a chapter
// short enough for one page. With Roman numerals the chapter starts again at 1; without them it
// carries on from the front matter, so the same page is 3.
TEST_P(PageNumbering, CountsFrontMatterAndChapters)
{
    BookFixture fixture;
    fixture.addMatter(BookMatterPlacement::front, paragraphsDelta({QStringLiteral("Dedication")}));
    fixture.addMatter(BookMatterPlacement::front, paragraphsDelta({QStringLiteral("Epigraph")}));
    fixture.addScene(fixture.addChapter(QStringLiteral("One")), paragraphsDelta({QStringLiteral("Short.")}));
    FormatSpec spec;
    spec.frontMatterRomanNumerals = GetParam().roman;
    PdfRunOptions run;
    run.includeCover = true;
    run.coverImage = pngImage(QSize(20, 30), Qt::darkRed);
    const ProsePdfResult result = generatePdf(fixture, spec, run);
    const std::vector<PdfPageWords> pages = PdfReading(result.bytes).pages();
    // The footers are compared as a list by position, so a chapter running onto a sixth page would
    // otherwise show up as a confusing mismatch of numbers.
    ASSERT_EQ(pages.size(), 5u);
    QStringList footers;
    for (const PdfPageWords &page : pages)
        footers << footerOf(page);
    EXPECT_EQ(footers, GetParam().footers);
}

// The last argument builds the test names from the rows; without it they would only be numbered.
// Such names may hold only letters, digits and underscores, and no two rows of a suite may share
// one.
INSTANTIATE_TEST_SUITE_P(Rows, PageNumbering, ::testing::Values(
    NumberingCase{"roman_front_matter", true, {"", "", "i", "ii", "1"}},
    NumberingCase{"one_decimal_count", false, {"", "", "1", "2", "3"}}),
    [](const auto &info) { return std::string(info.param.name); });

// One page to look at and the side its number must stand on.
struct OuterCase
{
    const char *name;
    int page;          // in the document, from 1
    bool rightEdge;
};

class FooterOuter : public ::testing::TestWithParam<OuterCase> {};

// There is no cover, so page 1 is the title page, page 2 the dedication and page 3 the chapter
// opening. The side follows the place in the document and not the printed number: page 3 prints
// "2" and still has it on the right.
TEST_P(FooterOuter, PutsTheNumberOnTheOutsideEdge)
{
    BookFixture fixture;
    fixture.addMatter(BookMatterPlacement::front, paragraphsDelta({QStringLiteral("Dedication")}));
    fixture.addScene(fixture.addChapter(QStringLiteral("Long")), paragraphsDelta(longParagraphs(40)));
    FormatSpec spec;
    spec.pageNumberPosition = PageNumberPosition::footerOuter;
    const std::vector<PdfPageWords> pages = PdfReading(generatePdf(fixture, spec).bytes).pages();
    // The rows look as far as page 6, so the chapter must be long enough to reach it.
    ASSERT_GE(int(pages.size()), 6);
    const PdfPageWords &page = pages[size_t(GetParam().page - 1)];
    const PdfWord *number = page.lowest();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text, QString::number(GetParam().page - 1));   // counted from the dedication
    // The number has to touch the margin on its side, within a point: on a page 612 wide it ends
    // near 540 on the right or begins near 72 on the left.
    if (GetParam().rightEdge)
        EXPECT_NEAR(number->xMax, page.width - 72, 1.0);
    else
        EXPECT_NEAR(number->xMin, 72, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Rows, FooterOuter, ::testing::Values(
    OuterCase{"matter_page_2_left", 2, false},
    OuterCase{"chapter_page_3_right", 3, true},
    OuterCase{"page_5_right", 5, true},
    OuterCase{"page_6_left", 6, false}),
    [](const auto &info) { return std::string(info.param.name); });

// One page of a book and the words expected at its top. An author of nullopt is a book exported
// without an author name.
struct HeaderCase
{
    const char *name;
    RunningHeaderContent content;
    std::optional<QString> author;
    int page;
    QString firstWords;   // the top of the page
};

class RunningHeader : public ::testing::TestWithParam<HeaderCase> {};

// Page 1 is the title page and page 2 the chapter opening, so running headers can first appear on
// page 3. The test reads the top line back from the word positions, whether that line is a header,
// a heading or body text.
TEST_P(RunningHeader, ShowsItsContentAfterTheOpeningPage)
{
    BookFixture fixture;
    fixture.addScene(fixture.addChapter(QStringLiteral("Thaw")), paragraphsDelta(longParagraphs(30)));
    FormatSpec spec;
    spec.runningHeaderEnabled = true;
    spec.runningHeaderContent = GetParam().content;
    PdfRunOptions run;
    run.author = GetParam().author;
    const std::vector<PdfPageWords> pages = PdfReading(generatePdf(fixture, spec, run).bytes).pages();
    ASSERT_GE(int(pages.size()), 4);
    const PdfPageWords &page = pages[size_t(GetParam().page - 1)];
    std::vector<PdfWord> words = page.words;
    // Rounding the tops lets words of one line that differ by a fraction of a point compare as
    // equal, and the stable sort then leaves them in reading order. A plain sort could swap "Ada"
    // and "Quill".
    std::ranges::stable_sort(words, {}, [](const PdfWord &word) { return std::round(word.yMin); });
    // The number of words to take comes from the expected text: "Winter Orchard" has one space and
    // so asks for two words. For "lorem" only the first word of a full body line is taken.
    const qsizetype wanted = GetParam().firstWords.count(u' ') + 1;
    QStringList top;
    for (const PdfWord &word : words) {
        // Stops at the first word more than 2 points below the top line, so a header shorter than
        // expected is not filled up with words of the body.
        if (word.yMin > words.front().yMin + 2 || top.size() == wanted)
            break;
        top << word.text;
    }
    EXPECT_EQ(top.join(u' '), GetParam().firstWords);
}

// The rows without a header still expect text: the chapter title on the opening page and the first
// body word when the content is none. An even page without an author falls back to the book title.
INSTANTIATE_TEST_SUITE_P(Rows, RunningHeader, ::testing::Values(
    HeaderCase{"opening_page_has_none", RunningHeaderContent::authorTitle, QStringLiteral("Ada Quill"), 2, "Thaw"},
    HeaderCase{"odd_page_book_title", RunningHeaderContent::authorTitle, QStringLiteral("Ada Quill"), 3, "Winter Orchard"},
    HeaderCase{"even_page_author", RunningHeaderContent::authorTitle, QStringLiteral("Ada Quill"), 4, "Ada Quill"},
    HeaderCase{"even_page_without_author", RunningHeaderContent::authorTitle, std::nullopt, 4, "Winter Orchard"},
    HeaderCase{"chapter_title", RunningHeaderContent::chapter, QStringLiteral("Ada Quill"), 4, "Thaw"},
    HeaderCase{"none", RunningHeaderContent::none, QStringLiteral("Ada Quill"), 3, "lorem"}),
    [](const auto &info) { return std::string(info.param.name); });

// The first chapter has two notes in one scene and one in the next, which must be numbered 1 to 3
// and listed together at its end. The second chapter shows that the count starts again at 1.
TEST(ProsePdf, FootnotesCountOnAcrossTheScenesOfAChapter)
{
    BookFixture fixture;
    protocol::Chapter &chapter = fixture.addChapter(QStringLiteral("Bees"));
    fixture.addScene(chapter, delta(common::Json::array({
        {{"insert", "First"}, {"attributes", {{"footnote", "Note one."}}}},
        {{"insert", " and second"}, {"attributes", {{"footnote", "Note two."}}}},
        {{"insert", ".\n"}}})));
    fixture.addScene(chapter, delta(common::Json::array({
        {{"insert", "Third"}, {"attributes", {{"footnote", "Note three."}}}}, {{"insert", " here.\n"}}})));
    protocol::Chapter &next = fixture.addChapter(QStringLiteral("Again"));
    fixture.addScene(next, delta(common::Json::array({
        {{"insert", "Anew"}, {"attributes", {{"footnote", "Fresh count."}}}}, {{"insert", "\n"}}})));
    const std::vector<PdfPageWords> pages = PdfReading(generatePdf(fixture, FormatSpec()).bytes).pages();
    // The title page and one page for each chapter, so pages[1] and pages[2] hold all the text and
    // notes of their chapter.
    ASSERT_EQ(pages.size(), 3u);
    const QString text = pages[1].text();
    EXPECT_TRUE(text.contains(QStringLiteral("Third 3 here."))) << text.toStdString();   // the marker is a word of its own size
    EXPECT_TRUE(text.contains(QStringLiteral("Notes 1. Note one. 2. Note two. 3. Note three."))) << text.toStdString();
    EXPECT_TRUE(pages[2].text().contains(QStringLiteral("Notes 1. Fresh count."))) << pages[2].text().toStdString();
}

// One row of the drop cap test; ops is the content of the chapter's first scene only.
struct DropCapCase
{
    const char *name;
    bool enabled;
    common::Json ops;
    QString letter;   // empty: no drop cap
    QString after;    // the word beside it
};

class DropCap : public ::testing::TestWithParam<DropCapCase> {};

// Finds the drop cap by size, as the tallest word of the chapter page, and then checks where its
// neighbours stand. The second scene is there in every row, although only the chapter's opening
// text may get a large letter.
TEST_P(DropCap, TakesTheFirstParagraphWithTextBesideIt)
{
    BookFixture fixture;
    protocol::Chapter &chapter = fixture.addChapter(QStringLiteral("Opening"));
    fixture.addScene(chapter, delta(GetParam().ops));
    fixture.addScene(chapter, paragraphsDelta({QStringLiteral("Second scene starts plainly.")}));
    FormatSpec spec;
    spec.dropCapEnabled = GetParam().enabled;
    spec.textAlign = FormatTextAlign::left;
    const std::vector<PdfPageWords> pages = PdfReading(generatePdf(fixture, spec).bytes).pages();
    ASSERT_EQ(pages.size(), 2u);
    const auto tallest = std::ranges::max_element(pages[1].words, {}, &PdfWord::height);
    // On a page without words max_element returns end, which must not be dereferenced below.
    ASSERT_NE(tallest, pages[1].words.end());
    if (GetParam().letter.isEmpty()) {
        // With no drop cap the tallest word is ordinary text or the chapter heading, and both must
        // stay under 30 points. The gap up to the 40 asked of a drop cap keeps the two cases
        // apart.
        EXPECT_LT(tallest->height(), 30) << tallest->text.toStdString();
        return;
    }
    EXPECT_EQ(tallest->text, GetParam().letter);
    EXPECT_GT(tallest->height(), 40);   // three lines of 12 points at 1.5
    // The letter is cut off its word and read back as a word of its own, so "Once" appears as "O"
    // and "nce".
    const PdfWord *beside = pages[1].find(GetParam().after);
    ASSERT_NE(beside, nullptr);
    EXPECT_GT(beside->xMin, tallest->xMax);   // the text starts right of the letter
    EXPECT_LT(beside->yMin, tallest->yMax);   // on the letter's first line, not under it
    // The lines beside it keep their column: the third line of the paragraph is indented too.
    for (const PdfWord &word : pages[1].words) {
        // Only words whose top lies above the bottom of the letter share its height. Lines further
        // down may return to the left margin and are not checked.
        if (word.text == u"lorem" && word.yMin < tallest->yMax) {
            EXPECT_GT(word.xMin, tallest->xMax);
        }
    }
}

// In a delta the heading attribute sits on the line break that ends the line, not on its text. The
// fifty words after "Once" make the paragraph long enough to have several lines beside the letter.
const common::Json kHeadingThenParagraph = common::Json::array({
    {{"insert", "Arrival"}}, {{"insert", "\n"}, {"attributes", {{"header", 2}}}},
    {{"insert", ("Once " + QStringList(50, QStringLiteral("lorem")).join(u' ')).toStdString() + "\n"}}});

// The first two rows show what is passed over on the way to the letter: a heading in the one, an
// empty paragraph in the other. The last row has the same text as the first, so only the switch
// makes the difference.
INSTANTIATE_TEST_SUITE_P(Rows, DropCap, ::testing::Values(
    DropCapCase{"after_a_heading", true, kHeadingThenParagraph, "O", "nce"},
    DropCapCase{"after_a_blank_line", true, common::Json::array({{{"insert", "\nIn the lorem lorem lorem lorem\n"}}}), "I", "n"},
    DropCapCase{"disabled", false, kHeadingThenParagraph, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// One book given as the part of each chapter in turn, with the text of each page that must come
// out.
struct PartsCase
{
    const char *name;
    std::vector<int> partOfChapter;   // index into the parts A, B; -1 none, 9 an id no part has
    QStringList pageTexts;            // after the title page
};

class PartPages : public ::testing::TestWithParam<PartsCase> {};

// Chapters get a title and a scene without content, so each takes one page whose whole text is its
// title. That lets the test compare the order of part and chapter pages as a plain list of
// strings.
TEST_P(PartPages, StandBeforeAChapterWhosePartChanges)
{
    BookFixture fixture;
    const std::array parts{fixture.addPart(QStringLiteral("PartA")), fixture.addPart(QStringLiteral("PartB"))};
    int number = 0;
    for (const int part : GetParam().partOfChapter) {
        // Each 9 draws a new random id, so two such chapters in a row do not share a part either.
        // -1 is tested first because it must not reach the array index.
        const std::optional<protocol::Uuid> id = part < 0 ? std::nullopt
                                                 : part == 9 ? std::optional(protocol::Uuid::random())
                                                             : std::optional(parts[size_t(part)]);
        fixture.addScene(fixture.addChapter(QStringLiteral("Ch%1").arg(++number), id), std::nullopt);
    }
    FormatSpec spec;
    // With page numbers on, the text of a chapter page would end in its number and no longer equal
    // the bare title.
    spec.pageNumbersEnabled = false;
    const std::vector<PdfPageWords> pages = PdfReading(generatePdf(fixture, spec).bytes).pages();
    QStringList texts;
    // Starts at 1 to leave out the title page.
    for (size_t i = 1; i < pages.size(); ++i)
        texts << pages[i].text();
    EXPECT_EQ(texts, GetParam().pageTexts);
}

// A part that comes back gets its page again, as PartA does before Ch4. A chapter with no part, or
// with an id no part has, gets no part page and is simply printed in its place.
INSTANTIATE_TEST_SUITE_P(Rows, PartPages, ::testing::Values(
    PartsCase{"parts_A_A_B_A", {0, 0, 1, 0}, {"PartA", "Ch1", "Ch2", "PartB", "Ch3", "PartA", "Ch4"}},
    PartsCase{"no_part_then_A", {-1, 0, -1}, {"Ch1", "PartA", "Ch2", "Ch3"}},
    PartsCase{"unknown_part", {9, 9, 0}, {"Ch1", "Ch2", "PartA", "Ch3"}}),
    [](const auto &info) { return std::string(info.param.name); });

// One setting of the mirror switch and the left edge that the text must then keep.
struct MarginCase
{
    const char *name;
    bool mirror;
    double expectedLeft;
};

class BodyMargins : public ::testing::TestWithParam<MarginCase> {};

// The inside and outside margins, 36 and 90, both differ from 72, so the left edge tells which
// setting was used. Without mirroring both are ignored.
TEST_P(BodyMargins, FollowThePrintMarginsOnlyWhenMirrored)
{
    BookFixture fixture;
    fixture.addScene(fixture.addChapter(QStringLiteral("Edges")), paragraphsDelta(longParagraphs(30)));
    FormatSpec spec;
    spec.mirrorMargins = GetParam().mirror;
    spec.marginInsidePt = 36;
    spec.marginOutsidePt = 90;
    spec.marginTopPt = 36;
    spec.marginBottomPt = 36;
    spec.textAlign = FormatTextAlign::left;
    spec.pageNumbersEnabled = false;
    const std::vector<PdfPageWords> pages = PdfReading(generatePdf(fixture, spec).bytes).pages();
    // The loop reads pages[2] and pages[3]; the title page and the chapter opening come before
    // them.
    ASSERT_GE(pages.size(), 4u);
    for (size_t i = 2; i < 4; ++i) {   // an odd and an even chapter page
        // The leftmost word of the page marks the margin, since an indented first line starts
        // further right than the lines that follow it.
        const auto leftmost = std::ranges::min_element(pages[i].words, {}, &PdfWord::xMin);
        EXPECT_NEAR(leftmost->xMin, GetParam().expectedLeft, 1.0) << "page " << i + 1;
    }
}

// When mirrored, 36 is expected on the odd and the even page alike: the inside margin stays on the
// left and does not change sides.
INSTANTIATE_TEST_SUITE_P(Rows, BodyMargins, ::testing::Values(
    MarginCase{"plain_margins_are_72", false, 72},
    MarginCase{"mirrored_inside_on_every_page", true, 36}),
    [](const auto &info) { return std::string(info.param.name); });

// One book is written again in each trim size the library lists, so a row added to trimSizeRows()
// is tested without a change here.
TEST(ProsePdf, TrimSizesGiveTheirExactPagesInAFileQpdfAccepts)
{
    BookFixture fixture;
    fixture.addScene(fixture.addChapter(QStringLiteral("One")), paragraphsDelta(longParagraphs(12)));
    FormatSpec spec;
    for (const TrimSizeRow &row : trimSizeRows()) {
        spec.trimSize = row.size;
        const PdfReading reading(generatePdf(fixture, spec).bytes);
        const std::vector<PdfPageWords> pages = reading.pages();
        ASSERT_GT(pages.size(), 2u) << row.name;
        for (const PdfPageWords &page : pages) {   // A4 is 595.28 x 841.89, not rounded to 595 x 842
            // A tolerance of 0.005 accepts the rounding to two decimals in a page box, yet fails
            // on a size rounded to whole points: 595 for 595.28 is off by 0.28.
            EXPECT_NEAR(page.width, row.widthPt, 0.005) << row.name;
            EXPECT_NEAR(page.height, row.heightPt, 0.005) << row.name;
        }
        // The page boxes were rewritten after the engine: the cross references must still hold.
        const QString check = reading.check();
        EXPECT_TRUE(check.contains(QStringLiteral("No syntax or stream encoding errors"))) << row.name << check.toStdString();
        // qpdf can rebuild a damaged cross reference table by itself and then reports a WARNING,
        // so that word is looked for as well.
        EXPECT_FALSE(check.contains(QStringLiteral("WARNING"))) << row.name << check.toStdString();
    }
}

// The step is called after each chapter with the number done and the total, here 5. Its answer
// decides whether writing goes on, and a false gives nullopt instead of a shortened book.
TEST(ProsePdf, WritingStopsWhenTheStepAnswersFalse)
{
    BookFixture fixture;
    for (int i = 0; i < 5; ++i)
        fixture.addScene(fixture.addChapter(QStringLiteral("Chapter %1").arg(i + 1)), paragraphsDelta(longParagraphs(3)));
    PdfFontCache fonts;
    FolderFontLoader loader(fontFolder());
    PdfGenerator generator(loader, fonts);
    // Loading the faces is a separate step that must be finished first: write is static, takes the
    // loaded faces and asks no loader for anything.
    const PdfFaces faces = protocol::testing::finish(generator.loadFaces(FormatSpec()));
    ProsePdfInput input;
    input.book = fixture.book;
    input.chapters = fixture.chapters;
    input.sceneContents = fixture.contents;

    std::vector<std::pair<int, int>> steps;
    const std::optional<ProsePdfResult> stopped = PdfGenerator::write(faces, input, [&steps](int done, int total) {
        steps.emplace_back(done, total);
        // True for 1 and false for 2, so exactly two steps are recorded and chapters 3 to 5 are
        // never reported.
        return done < 2;
    });
    EXPECT_FALSE(stopped);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}}));

    // The list is shared by both runs. The second run uses the same faces and input, which shows
    // that a stopped run leaves them fit for use.
    steps.clear();
    const std::optional<ProsePdfResult> whole = PdfGenerator::write(faces, input, [&steps](int done, int total) {
        steps.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(whole);
    EXPECT_EQ(steps.size(), 5u);
    EXPECT_EQ(PdfReading(whole->bytes).pageCount(), whole->automaticPageCount);
}

// A long book is written in parts at once and joined: the reader sees the same pages, numbers,
// headers and part pages as in a book written in one go, in a file qpdf accepts.
struct JoinCase
{
    const char *name;
    bool roman;
    bool frontMatter;
};
class JoinedParts : public ::testing::TestWithParam<JoinCase> {};

// Writes the same input twice, with 1 and with 3 as the last argument of write, and compares the
// two files page by page. The single run is the reference, so no page numbers or header texts are
// spelled out here.
TEST_P(JoinedParts, ReadLikeTheBookWrittenWhole)
{
    BookFixture fixture;
    const protocol::Uuid first = fixture.addPart(QStringLiteral("Spring"));
    const protocol::Uuid second = fixture.addPart(QStringLiteral("Autumn"));
    for (int i = 0; i < 9; ++i) {
        protocol::Chapter &chapter = fixture.addChapter(QStringLiteral("Chapter %1").arg(i + 1), i < 5 ? first : second);
        // Each chapter has its own filler word and a length of 4, 5 or 6 paragraphs in turn, so a
        // page that is lost, doubled or out of order changes the text at its place.
        fixture.addScene(chapter, paragraphsDelta(longParagraphs(4 + i % 3, QStringLiteral("word%1").arg(i))));
        fixture.addScene(chapter, paragraphsDelta(longParagraphs(2)));
    }
    if (GetParam().frontMatter) {
        fixture.addMatter(BookMatterPlacement::front, paragraphsDelta({QStringLiteral("For Ada")}));
        fixture.addMatter(BookMatterPlacement::back, paragraphsDelta(longParagraphs(2, QStringLiteral("about"))));
    }
    FormatSpec spec;
    spec.trimSize = TrimSize::a4;
    spec.frontMatterRomanNumerals = GetParam().roman;
    spec.runningHeaderEnabled = true;
    spec.runningHeaderContent = RunningHeaderContent::authorTitle;
    // The outer footer makes the x position depend on whether the page is odd or even in the whole
    // book. A part that counted its pages from its own start could put the right number on the
    // wrong side.
    spec.pageNumberPosition = PageNumberPosition::footerOuter;

    PdfFontCache fonts;
    FolderFontLoader loader(fontFolder());
    PdfGenerator generator(loader, fonts);
    const PdfFaces faces = protocol::testing::finish(generator.loadFaces(spec));
    ProsePdfInput input;
    input.authorName = QStringLiteral("Ada Quill");
    input.book = fixture.book;
    input.chapters = fixture.chapters;
    input.spec = spec;
    // Despite the field's name, all matter goes in here, back matter too; the placement of each
    // piece decides where it is printed.
    input.frontMatter = fixture.matter;
    input.parts = fixture.parts;
    input.sceneContents = fixture.contents;
    const std::optional<ProsePdfResult> whole = PdfGenerator::write(faces, input, {}, 1);
    const std::optional<ProsePdfResult> joined = PdfGenerator::write(faces, input, {}, 3);
    ASSERT_TRUE(whole && joined);
    EXPECT_EQ(joined->automaticPageCount, whole->automaticPageCount);

    const PdfReading wholeReading(whole->bytes);
    const PdfReading joinedReading(joined->bytes);
    EXPECT_EQ(joinedReading.pageCount(), whole->automaticPageCount);
    const std::vector<PdfPageWords> wholePages = wholeReading.pages();
    const std::vector<PdfPageWords> joinedPages = joinedReading.pages();
    ASSERT_EQ(joinedPages.size(), wholePages.size());
    // Without matter the book has a title page, two part pages and nine chapters, at least 12
    // pages. More than 12 means that some chapter runs over its first page, so pages with a
    // running header are compared too.
    ASSERT_GT(wholePages.size(), 12u);
    for (size_t i = 0; i < wholePages.size(); ++i) {
        EXPECT_EQ(joinedPages[i].text(), wholePages[i].text()) << "page " << i + 1;
        const PdfWord *wholeFooter = wholePages[i].lowest();
        const PdfWord *joinedFooter = joinedPages[i].lowest();
        // Both pages must have a lowest word or both must lack one; this has to hold before the
        // pointers are followed below.
        ASSERT_EQ(bool(wholeFooter), bool(joinedFooter)) << "page " << i + 1;
        if (wholeFooter)
            EXPECT_NEAR(joinedFooter->xMin, wholeFooter->xMin, 0.01) << "page " << i + 1;   // outer edge kept
        // The exact A4 width must survive the joining on every page, not only in the first part.
        EXPECT_NEAR(joinedPages[i].width, 595.28, 0.005);
    }
    const QString check = joinedReading.check();
    EXPECT_TRUE(check.contains(QStringLiteral("No syntax or stream encoding errors"))) << check.toStdString();
    EXPECT_FALSE(check.contains(QStringLiteral("WARNING"))) << check.toStdString();
    EXPECT_TRUE(joinedReading.metadata().contains(u"Ada Quill")) << "the first part's metadata stays";
}

INSTANTIATE_TEST_SUITE_P(Rows, JoinedParts, ::testing::Values(
    JoinCase{"roman_front_matter", true, true},
    JoinCase{"one_count", false, true},
    JoinCase{"no_matter", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Serves the real fonts from the folder but fails for one chosen file, either by throwing or by
// handing out other bytes. It also counts the requests, which shows whether a cache asked again.
class RefusingLoader : public FontLoader
{
public:
    // An empty replacement means that the load of the refused file throws; anything else is
    // returned as if it were the font.
    explicit RefusingLoader(QString refused, QByteArray replacement = {})
        : m_refused(std::move(refused)), m_replacement(std::move(replacement)) {}
    // The file name is taken by value: a coroutine keeps its own copy of such a parameter, which
    // stays valid while the folder's load is awaited.
    QCoro::Task<QByteArray> load(QString fileName) override
    {
        // Counted before the refusal, so a failed request is a load as well.
        ++loads;
        if (fileName == m_refused && m_replacement.isEmpty())
            throw ExportError(QStringLiteral("no such asset"));
        if (fileName == m_refused)
            co_return m_replacement;
        co_return co_await m_folder.load(fileName);
    }
    int loads = 0;
private:
    QString m_refused;
    QByteArray m_replacement;
    FolderFontLoader m_folder{fontFolder()};
};

// Covers both ways a font can fail: the load throws, or it succeeds with bytes that are no font.
// The loader's own message does not name the file, so the quoted name in the error must be added
// by the code that asked for it.
TEST(ProsePdf, AFontThatCannotBeLoadedFailsTheExportNamingIt)
{
    BookFixture fixture;
    FormatSpec spec;
    spec.headingFont = FontLibrary::byKey(QStringLiteral("lora"));
    for (const QByteArray &bytes : {QByteArray(), QByteArray("not a font at all")}) {
        // A new cache for each round, so the second round depends on nothing that the first one
        // loaded.
        PdfFontCache fonts;
        RefusingLoader loader(QStringLiteral("Lora-Bold.ttf"), bytes);
        try {
            (void)generatePdf(fixture, spec, fonts, loader);
            ADD_FAILURE() << "no error";
        } catch (const ExportError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("\"Lora-Bold.ttf\""))) << error.what();
        }
    }
}

// The refused name matches no font file, so the loader only counts here. Both exports share one
// cache, and the second must reach the same page count without a single new load.
TEST(ProsePdf, TheFontCacheReadsEachFileOnce)
{
    BookFixture fixture;
    fixture.addScene(fixture.addChapter(QStringLiteral("One")), paragraphsDelta({QStringLiteral("Text.")}));
    PdfFontCache fonts;
    RefusingLoader loader(QStringLiteral("none"));
    const ProsePdfResult first = generatePdf(fixture, FormatSpec(), fonts, loader);
    EXPECT_EQ(loader.loads, 5);   // four body faces (the heading's bold among them) and the symbols
    const ProsePdfResult second = generatePdf(fixture, FormatSpec(), fonts, loader);
    EXPECT_EQ(loader.loads, 5);
    EXPECT_EQ(second.automaticPageCount, first.automaticPageCount);
}

// A Qt message handler is a plain function pointer and cannot capture anything, so the warnings
// have to be gathered in a global.
QStringList g_warnings;

// While this is installed, messages of other types are dropped without being printed.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// Two scenes are damaged in different ways: one has an empty list of operations, the other a
// heading level stored as the string "1" instead of a number. The second loses its readable words
// too, since a scene is taken whole or not at all.
TEST(ProsePdf, UnreadableStoredTextPrintsEmptyWithAWarning)
{
    BookFixture fixture;
    protocol::Chapter &chapter = fixture.addChapter(QStringLiteral("Damaged"));
    fixture.addScene(chapter, QStringLiteral("{\"ops\": []}"));
    fixture.addScene(chapter, delta(common::Json::array({{{"insert", "Lost words"}}, {{"insert", "\n"}, {"attributes", {{"header", "1"}}}}})));
    fixture.addScene(chapter, paragraphsDelta({QStringLiteral("Still here.")}));
    // The list is global and may hold warnings from an earlier run of this test in the same
    // process.
    g_warnings.clear();
    // The handler is in place only while the book is written, so warnings from the reading tools
    // are not counted among the two expected below.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const ProsePdfResult result = generatePdf(fixture, FormatSpec());
    qInstallMessageHandler(previous);
    const std::vector<PdfPageWords> pages = PdfReading(result.bytes).pages();
    ASSERT_EQ(pages.size(), 2u);
    // Both breaks are drawn; the damaged scenes add no words.
    EXPECT_EQ(pages[1].text(), QStringLiteral("Damaged * * * * * * Still here. 1"));
    EXPECT_EQ(g_warnings.size(), 2);
    // as_const keeps the loop from detaching the shared list, which would copy it.
    for (const QString &warning : std::as_const(g_warnings))
        EXPECT_TRUE(warning.contains(QStringLiteral("cannot be read"))) << warning.toStdString();
}

// The picture takes the place of the break between the two scenes, so the text of the page must
// run from "Before." to "After." with no asterisks between them, and the file must hold exactly
// one image.
TEST(ProsePdf, ACustomSceneBreakImageReplacesTheText)
{
    BookFixture fixture;
    protocol::Chapter &chapter = fixture.addChapter(QStringLiteral("Pictures"));
    fixture.addScene(chapter, paragraphsDelta({QStringLiteral("Before.")}));
    fixture.addScene(chapter, paragraphsDelta({QStringLiteral("After.")}));
    FormatSpec spec;
    spec.sceneBreakStyle = SceneBreakStyle::custom;
    PdfRunOptions run;
    run.sceneBreakImage = pngImage(QSize(60, 12), Qt::darkGreen);
    const PdfReading reading(generatePdf(fixture, spec, run).bytes);
    EXPECT_EQ(reading.pages()[1].text(), QStringLiteral("Pictures Before. After. 1"));
    const ToolRun images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), reading.path()});
    EXPECT_EQ(images.output.split(u'\n', Qt::SkipEmptyParts).size(), 3) << images.output.toStdString();   // heading, rule, one image
}

} // namespace
} // namespace brevadine::exporter::testing
