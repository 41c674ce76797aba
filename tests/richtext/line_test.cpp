// tests/richtext/line_test.cpp: lines taking inserts, formats and deletes, moving into and out of
// blocks, and the styles and text they report over ranges.
#include "richtext_test_support.h"

#include "richtext/document/errors.h"
#include "richtext/document/line.h"

#include <gtest/gtest.h>

namespace richtext_test {
namespace {

// The line holding a document offset, inside blocks too.
const Line *lineAtOffset(const Root &root, qsizetype offset)
{
    // The offset must lie within the document, because the node found is used without a null
    // check.
    ChildQuery query = root.queryChild(offset, true);
    // One step down is enough, since the children of a block are lines. The second query uses the
    // offset within the block that the first one returned, not the document offset.
    if (query.node->type() == NodeType::Block)
        query = static_cast<const Block *>(query.node)->queryChild(query.offset, true);
    return static_cast<const Line *>(query.node);
}

// The insert splits "abcd" at 2: "X" joins the first half, "Y" becomes a line of its own, and "Z"
// goes in front of "cd", which keeps the original break.
TEST(LineInsert, TextWithTwoNewlinesMakesThreeLines)
{
    const auto root = tree(R"([{"insert":"abcd\n"}])");
    root->insert(2, QStringLiteral("X\nY\nZ"), std::nullopt);
    EXPECT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->toPlainText(), QStringLiteral("abX\nY\nZcd\n"));
}

// The inserted break ends "item" and carries the list style, so that line moves into a new block.
// The document's old break is pushed behind it and ends an empty line, which stays plain.
TEST(LineInsert, ListNewlineAtTheEndWrapsTheLineAndNotTheNewOne)
{
    const auto root = tree(R"([{"insert":"item\n"}])");
    root->insert(4, QStringLiteral("\n"), styleOf(R"({"list":"bullet"})"));
    // The style's own toString() is spliced into the expected text, so this pins the layout of the
    // tree without also pinning how a style prints.
    EXPECT_EQ(root->toString(), QStringLiteral("§ {list: \"bullet\"}\n  └ ¶ ⟨item⟩ ⏎ ") + styleOf(R"({"list":"bullet"})").toString()
                                    + QStringLiteral("\n¶  ⏎"));
    EXPECT_EQ(json(root->toDelta()), R"([{"insert":"item"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\n"}])");
}

// A row formats one line break and states the blocks and lines that should be left under the root.
struct LineFormatCase
{
    const char *name;
    const char *document;
    qsizetype newline;   // document offset of the newline formatted
    // A null value removes the key; any other value sets it.
    const char *format;
    // Written in the notation the test builds: B{"list":"bullet"}(LL) is one bullet block holding
    // two lines, and a bare L is a line directly under the root.
    const char *expectedTree;
};

class LineFormat : public ::testing::TestWithParam<LineFormatCase> {};

TEST_P(LineFormat, MovesTheLineBetweenBlocks)
{
    const auto root = tree(GetParam().document);
    // The range is the break alone, so the format applies to the line and leaves its characters
    // untouched.
    root->retain(GetParam().newline, 1, styleOf(GetParam().format));
    QString shape;   // the tree's blocks and lines, one letter each: B( for a block, L for a line
    for (const Node *child = root->first(); child != nullptr; child = child->next()) {
        if (child->type() == NodeType::Line) {
            shape += QLatin1Char('L');
            continue;
        }
        // Only the block's style is printed. A change to a line's own style does not show in the
        // shape, so a row can prove where a line sits but not how it is styled.
        shape += QStringLiteral("B%1(").arg(QString::fromStdString(jsonOf(child->style())));
        for (const Node *line = static_cast<const Block *>(child)->first(); line != nullptr; line = line->next())
            shape += QLatin1Char('L');
        shape += QLatin1Char(')');
    }
    EXPECT_EQ(shape.toStdString(), GetParam().expectedTree);
}

// In "a\nb\nc\n" the breaks are at 1, 3 and 5, so offset 3 formats "b". Unlisting it leaves a
// block on each side; giving a plain line the style of the block above merges it into that block.
// List, quote and code block exclude each other, while align and indent survive the switch. The
// shapes are compared as text, so key order counts: the newly set key comes first, as in
// {"list":"ordered","align":"center"}.
INSTANTIATE_TEST_SUITE_P(Formats, LineFormat, ::testing::Values(
    LineFormatCase{"unlist_middle_line_splits_the_block",
                   R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}},)"
                   R"({"insert":"c"},{"insert":"\n","attributes":{"list":"bullet"}}])",
                   3, R"({"list":null})", R"(B{"list":"bullet"}(L)LB{"list":"bullet"}(L))"},
    LineFormatCase{"other_list_keeps_alignment",
                   R"([{"insert":"a"},{"insert":"\n","attributes":{"align":"center","list":"bullet"}},{"insert":"b"},)"
                   R"({"insert":"\n","attributes":{"align":"center","list":"bullet"}}])",
                   3, R"({"list":"ordered"})", R"(B{"align":"center","list":"bullet"}(L)B{"list":"ordered","align":"center"}(L))"},
    LineFormatCase{"header_stays_in_code_block",
                   R"([{"insert":"a"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"b"},{"insert":"\n","attributes":{"code-block":true}}])",
                   1, R"({"header":2})", R"(B{"code-block":true}(LL))"},
    LineFormatCase{"plain_line_joins_the_list_above",
                   R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b\n"}])",
                   3, R"({"list":"bullet"})", R"(B{"list":"bullet"}(LL))"},
    LineFormatCase{"removing_the_only_shared_key_unwraps",
                   R"([{"insert":"a"},{"insert":"\n","attributes":{"blockquote":true}}])",
                   1, R"({"blockquote":null})", "L"},
    LineFormatCase{"code_block_replaces_list",
                   R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet","indent":1}}])",
                   1, R"({"code-block":true})", R"(B{"code-block":true,"indent":1}(L)B{"list":"bullet","indent":1}(L))"}),
    [](const auto &info) { return std::string(info.param.name); });

// Offset 5 is the break after "Title". With it gone, the joined line ends at the break of "body",
// and that break's plain style wins over the header.
TEST(LineDelete, JoiningAHeadingIntoAPlainLineKeepsThePlainStyle)
{
    const auto root = tree(R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"body\n"}])");
    root->deleteAt(5, 1);
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(static_cast<const Line *>(root->first())->childCount(), 1);   // one leaf: equal character styles
    EXPECT_EQ(json(root->toDelta()), R"([{"insert":"Titlebody\n"}])");
}

// "ab\n" has length 3, and a retain of 5 from offset 1 would reach 6. The call must throw, not
// format what it can and drop the rest.
TEST(LineRetain, PastTheLastLineIsARangeError)
{
    const auto root = tree(R"([{"insert":"ab\n"}])");
    EXPECT_THROW(root->retain(1, 5, Style().put(Attribute::bold())), RangeError);
}

// The four lines force each kind of step: from the root into a block, from one block straight into
// the next, and out again to the root. A null after the last line ends the loop.
TEST(LineNext, WalksAcrossBlocks)
{
    const auto root = tree(R"([{"insert":"a\n"},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"c"},)"
                           R"({"insert":"\n","attributes":{"blockquote":true}},{"insert":"d\n"}])");
    QString order;
    // Each line's text includes its break, which trimmed() takes off so that only the order
    // remains.
    for (const Line *line = lineAtOffset(*root, 0); line != nullptr; line = line->nextLine())
        order += line->toPlainText().trimmed();
    EXPECT_EQ(order, QStringLiteral("abcd"));
}

// The offset counts from the start of the document, while collectStyle() expects one within the
// line, so the test subtracts the line's own offset. The length may run on into later lines.
struct CollectStyleCase
{
    const char *name;
    const char *document;
    qsizetype offset;
    qsizetype length;
    const char *expected;
};

class LineCollectStyle : public ::testing::TestWithParam<CollectStyleCase> {};

TEST_P(LineCollectStyle, ReportsWhatTheRangeShares)
{
    const auto root = tree(GetParam().document);
    const Line *line = lineAtOffset(*root, GetParam().offset);
    EXPECT_EQ(jsonOf(line->collectStyle(GetParam().offset - line->documentOffset(), GetParam().length)), GetParam().expected);
}

// A style is reported only when all the text in the range has it with the same value, so red and
// blue cancel out and the bold around them stays. Breaks and empty lines do not cancel anything:
// over the 6 characters "ab\n\ncd" italic survives. With length 0 at offset 6, the empty line
// after "Title\n" answers with the heading above it, but an empty line that has a header of its
// own answers with that.
INSTANTIATE_TEST_SUITE_P(Ranges, LineCollectStyle, ::testing::Values(
    CollectStyleCase{"bold_then_plain_is_not_bold", R"([{"insert":"ab","attributes":{"bold":true}},{"insert":"cd\n"}])", 0, 4, "{}"},
    CollectStyleCase{"bold_in_two_colours_is_bold", R"([{"insert":"ab","attributes":{"bold":true,"color":"red"}},{"insert":"cd","attributes":{"bold":true,"color":"blue"}},{"insert":"\n"}])",
                     0, 4, R"({"bold":true})"},
    CollectStyleCase{"across_lines", R"([{"insert":"ab","attributes":{"italic":true}},{"insert":"\n\n"},{"insert":"cd","attributes":{"italic":true,"bold":true}},{"insert":"\n"}])",
                     0, 6, R"({"italic":true})"},
    CollectStyleCase{"empty_line_after_heading", R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"\n"}])", 6, 0, R"({"header":1})"},
    CollectStyleCase{"empty_heading_line_is_a_heading", R"([{"insert":"plain\n"},{"insert":"\n","attributes":{"header":2}}])", 6, 0, R"({"header":2})"},
    CollectStyleCase{"line_and_block_style_join", R"([{"insert":"a","attributes":{"bold":true}},{"insert":"\n","attributes":{"list":"ordered"}}])",
                     0, 1, R"({"bold":true,"list":"ordered"})"}),
    [](const auto &info) { return std::string(info.param.name); });

// An embed reads as U+FFFC, one character, so text positions match document offsets. Five
// characters from 1 are "b", the image, the break, "c" and "d", which crosses into the next line.
TEST(LinePlainText, GivesEmbedsAndNewlinesAcrossLines)
{
    const auto root = tree(R"([{"insert":"ab"},{"insert":{"image":"p"}},{"insert":"\ncd\n"}])");
    EXPECT_EQ(lineAtOffset(*root, 0)->getPlainText(1, 5), QString::fromUtf16(u"b\xFFFC\ncd"));
    EXPECT_EQ(lineAtOffset(*root, 0)->toPlainText(), QString::fromUtf16(u"ab\xFFFC\n"));
}

TEST(LineCollectors, ListStylesWithDocumentOffsets)
{
    const auto root = tree(R"([{"insert":"x\n"},{"insert":"ab","attributes":{"bold":true}},{"insert":"c"},{"insert":"\n","attributes":{"list":"bullet"}}])");
    const Line *line = lineAtOffset(*root, 2);
    // The range, 1 to 3 within the line, starts in the middle of "ab". The entries still describe
    // whole nodes at document offsets: the bold leaf is given as 2 with length 2, not cut to the
    // "b".
    const QList<OffsetValue> entries = line->collectAllStylesWithOffsets(1, 2);
    ASSERT_EQ(entries.size(), 4);   // two leaves, the line, its block
    EXPECT_EQ(entries[0].offset, 2);
    EXPECT_EQ(entries[0].length, 2);
    EXPECT_EQ(std::get<Style>(entries[0].value), Style().put(Attribute::bold()));
    EXPECT_EQ(entries[1].offset, 4);
    EXPECT_EQ(entries[2].length, 4);   // the line with its newline
    EXPECT_EQ(std::get<Style>(entries[3].value), styleOf(R"({"list":"bullet"})"));
    // The variant without offsets gives an entry for the same four nodes.
    EXPECT_EQ(line->collectAllStyles(0, 4).size(), 4);
}

TEST(LineCollectors, IndividualStylesAndEmbedsGoOnPastAnEmptyLine)
{
    const auto root = tree(R"([{"insert":"ab","attributes":{"bold":true}},{"insert":"c\n\n"},{"insert":{"image":"p"}},)"
                           R"({"insert":"d","attributes":{"italic":true}},{"insert":"\n","attributes":{"header":1}}])");
    // Unlike the collector above, this one counts from the start of the range and cuts entries to
    // it, so bold has length 1. The unstyled "c" gives no entry.
    const QList<OffsetValue> entries = lineAtOffset(*root, 0)->collectAllIndividualStylesAndEmbed(1, 7);
    // From offset 1: "b" bold at 0; the empty line adds nothing; the image at 4, "d" at 5, then the heading line.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].offset, 0);
    EXPECT_EQ(entries[0].length, 1);
    EXPECT_EQ(std::get<Embeddable>(entries[1].value), block_embed::image(QStringLiteral("p")));
    EXPECT_EQ(entries[1].offset, 4);
    EXPECT_EQ(entries[2].offset, 5);
    EXPECT_EQ(std::get<Style>(entries[3].value), styleOf(R"({"header":1})"));
    // The heading's entry spans its content, the image and "d", without the break.
    EXPECT_EQ(entries[3].offset, 4);
    EXPECT_EQ(entries[3].length, 2);
}

} // namespace
} // namespace richtext_test
