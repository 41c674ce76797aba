// tests/richtext/insert_rules_test.cpp: what typing, Enter, pasting and embeds do to a document:
// line and block styles carried over, blocks left on empty lines, video lines, links, inline styles.
#include "richtext_test_support.h"

#include <gtest/gtest.h>

namespace richtext_test {
namespace {

// One row is a whole scenario: a stored document, one edit and the document expected from it.
// Adding a rule's case means adding a row, since the single test body below runs them all.
struct InsertCase
{
    // Becomes the last part of the gtest test name, so it may hold only letters, digits and
    // underscores and must be unique within its suite instantiation.
    const char *name;
    const char *before;   // stored document
    // A document offset in which each line break counts as one. In "one\n\n" offset 4 is the caret
    // on the empty second line, before its own break.
    qsizetype index;
    qsizetype replaced;   // the selection typed over, 0 for a caret
    // Either text or an embed; the rows pass both through the same field.
    LeafValue data;
    const char *after;
};

class InsertRules : public ::testing::TestWithParam<InsertCase> {};

// A caret is a replacement of zero characters, so typing, Enter, pasting and embeds all take the
// same path through replace() and need no separate tests.
TEST_P(InsertRules, GiveTheDocumentAfter)
{
    Document doc = document(GetParam().before);
    doc.replace(GetParam().index, GetParam().replaced, GetParam().data);
    EXPECT_EQ(doc.toDelta(), delta(GetParam().after));
    // The Delta shows only the content. The node tree behind it is checked as well, and an empty
    // string is the passing answer.
    EXPECT_EQ(treeFault(doc), "");
}

// Enter reaches the document as a plain insert of one line break, so the rules can tell it from a
// paste only by the text itself.
const QString kEnter = QStringLiteral("\n");
// The two embeds stand for the two layouts: a video takes a line to itself, while an image sits
// among the characters of a line.
const Embeddable kVideo = block_embed::video(QStringLiteral("v.mp4"));
const Embeddable kImage = block_embed::image(QStringLiteral("p.png"));

// A break carries the style of the line it ends, so these rows turn on which break keeps what. In
// "one\n\n", Enter at 4 on the last empty bullet adds no break; it strips the list from the one
// there. With another item below, or with a selection, a bullet break is added instead. Pasting
// "x\ny" at 2 in "Head" gives "Hex" with header and indent, then "yad" with the indent only: the
// old break loses its header. Enter in mid-heading, by contrast, leaves both halves headings, and
// so does Enter over a selection there.
INSTANTIATE_TEST_SUITE_P(Lines, InsertRules, ::testing::Values(
    InsertCase{"enter_at_end_of_heading_starts_a_plain_line",
               R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}}])", 5, 0, kEnter,
               R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"\n"}])"},
    InsertCase{"enter_in_middle_of_heading_gives_two_headings",
               R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}}])", 2, 0, kEnter,
               R"([{"insert":"Ti"},{"insert":"\n","attributes":{"header":1}},{"insert":"tle"},{"insert":"\n","attributes":{"header":1}}])"},
    InsertCase{"enter_on_empty_last_bullet_leaves_the_list",
               R"([{"insert":"one"},{"insert":"\n\n","attributes":{"list":"bullet"}}])", 4, 0, kEnter,
               R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\n"}])"},
    InsertCase{"enter_on_empty_bullet_before_another_item_adds_an_item",
               R"([{"insert":"one"},{"insert":"\n\n","attributes":{"list":"bullet"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"bullet"}}])",
               4, 0, kEnter,
               R"([{"insert":"one"},{"insert":"\n\n\n","attributes":{"list":"bullet"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"bullet"}}])"},
    InsertCase{"enter_over_a_selection_from_the_empty_last_bullet_adds_an_item",
               R"([{"insert":"one"},{"insert":"\n\n","attributes":{"list":"bullet"}},{"insert":"two\n"}])", 4, 2, kEnter,
               R"([{"insert":"one"},{"insert":"\n\n","attributes":{"list":"bullet"}},{"insert":"wo\n"}])"},
    InsertCase{"enter_on_empty_last_quote_line_keeps_its_indent",
               R"([{"insert":"q"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"\n","attributes":{"blockquote":true,"indent":1}}])",
               2, 0, kEnter,
               R"([{"insert":"q"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"\n","attributes":{"indent":1}}])"},
    InsertCase{"enter_inside_a_list_item_starts_a_new_item",
               R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}}])", 1, 0, kEnter,
               R"([{"insert":"o"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"ne"},{"insert":"\n","attributes":{"list":"bullet"}}])"},
    InsertCase{"three_pasted_lines_stay_in_the_quote",
               R"([{"insert":"quote"},{"insert":"\n","attributes":{"blockquote":true}}])", 2, 0, QStringLiteral("a\nb\nc"),
               R"([{"insert":"qua"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"b"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"cote"},{"insert":"\n","attributes":{"blockquote":true}}])"},
    InsertCase{"two_pasted_lines_move_the_heading_up_and_keep_the_indent",
               R"([{"insert":"Head"},{"insert":"\n","attributes":{"header":2,"indent":1}}])", 2, 0, QStringLiteral("x\ny"),
               R"([{"insert":"Hex"},{"insert":"\n","attributes":{"header":2,"indent":1}},{"insert":"yad"},{"insert":"\n","attributes":{"indent":1}}])"},
    InsertCase{"two_lines_pasted_over_a_selection_reset_the_heading_on_the_old_break",
               R"([{"insert":"Head"},{"insert":"\n","attributes":{"header":2,"indent":1}}])", 1, 2, QStringLiteral("x\ny"),
               R"([{"insert":"Hx"},{"insert":"\n","attributes":{"header":2,"indent":1}},{"insert":"yd"},{"insert":"\n","attributes":{"indent":1}}])"},
    InsertCase{"enter_over_a_selection_in_a_heading",
               R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}}])", 1, 3, kEnter,
               R"([{"insert":"T"},{"insert":"\n","attributes":{"header":1}},{"insert":"e"},{"insert":"\n","attributes":{"header":1}}])"}),
    [](const auto &info) { return std::string(info.param.name); });

// At 2 in "abcd" the video brings two breaks with it: a centred one to end "ab" and a plain one
// for its own line, while "cd" keeps the old centred break. On the empty line at 3 in "ab\n\n" the
// break already there ends the video's line, so the document grows by one only. The image splits
// the bold run and takes no bold itself.
INSTANTIATE_TEST_SUITE_P(Embeds, InsertRules, ::testing::Values(
    InsertCase{"video_mid_line_gets_a_line_of_its_own",
               R"([{"insert":"abcd"},{"insert":"\n","attributes":{"align":"center"}}])", 2, 0, kVideo,
               R"([{"insert":"ab"},{"insert":"\n","attributes":{"align":"center"}},{"insert":{"video":"v.mp4"}},{"insert":"\n"},{"insert":"cd"},{"insert":"\n","attributes":{"align":"center"}}])"},
    InsertCase{"video_on_an_empty_line_adds_no_line_break",
               R"([{"insert":"ab\n\n"}])", 3, 0, kVideo, R"([{"insert":"ab\n"},{"insert":{"video":"v.mp4"}},{"insert":"\n"}])"},
    InsertCase{"image_mid_line_sits_inline_without_attributes",
               R"([{"insert":"abcd","attributes":{"bold":true}},{"insert":"\n"}])", 2, 0, kImage,
               R"([{"insert":"ab","attributes":{"bold":true}},{"insert":{"image":"p.png"}},{"insert":"cd","attributes":{"bold":true}},{"insert":"\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Links, InsertRules, ::testing::Values(
    InsertCase{"space_after_an_address_links_it",
               R"([{"insert":"see https://example.com\n"}])", 23, 0, QStringLiteral(" "),
               R"([{"insert":"see "},{"insert":"https://example.com","attributes":{"link":"https://example.com"}},{"insert":" \n"}])"},
    InsertCase{"space_after_a_linked_address_relinks_it_to_its_text",
               R"([{"insert":"https://a.org","attributes":{"link":"https://b.org"}},{"insert":"\n"}])", 13, 0, QStringLiteral(" "),
               R"([{"insert":"https://a.org","attributes":{"link":"https://a.org"}},{"insert":" \n"}])"},
    InsertCase{"space_after_an_ftp_address_adds_only_the_space",
               R"([{"insert":"ftp://x.org\n"}])", 11, 0, QStringLiteral(" "), R"([{"insert":"ftp://x.org \n"}])"},
    InsertCase{"space_typed_over_a_selection_links_the_word_before_it",
               R"([{"insert":"https://x.org abc\n"}])", 13, 4, QStringLiteral(" "),
               R"([{"insert":"https://x.org","attributes":{"link":"https://x.org"}},{"insert":" \n"}])"},
    InsertCase{"letter_after_a_linked_word_does_not_extend_the_link",
               R"([{"insert":"word","attributes":{"link":"https://x.org"}},{"insert":"\n"}])", 4, 0, QStringLiteral("s"),
               R"([{"insert":"word","attributes":{"link":"https://x.org"}},{"insert":"s\n"}])"},
    InsertCase{"letters_after_a_linked_address_relink_the_whole_address",
               R"([{"insert":"https://x.org","attributes":{"link":"https://x.org"}},{"insert":"\n"}])", 13, 0, QStringLiteral("/a"),
               R"([{"insert":"https://x.org/a","attributes":{"link":"https://x.org/a"}},{"insert":"\n"}])"},
    InsertCase{"address_typed_over_a_selection_is_linked_whole",
               R"([{"insert":"see https://x.org/abc now\n"}])", 18, 3, QStringLiteral("zz"),
               R"([{"insert":"see "},{"insert":"https://x.org/zz","attributes":{"link":"https://x.org/zz"}},{"insert":" now\n"}])"},
    InsertCase{"typing_inside_a_link_extends_it",
               R"([{"insert":"word","attributes":{"link":"https://x.org"}},{"insert":"\n"}])", 2, 0, QStringLiteral("x"),
               R"([{"insert":"woxrd","attributes":{"link":"https://x.org"}},{"insert":"\n"}])"},
    InsertCase{"typing_over_a_selected_link_keeps_the_link",
               R"([{"insert":"a "},{"insert":"word","attributes":{"link":"https://x.org"}},{"insert":" b\n"}])", 2, 4, QStringLiteral("new"),
               R"([{"insert":"a "},{"insert":"new","attributes":{"link":"https://x.org"}},{"insert":" b\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

// Typed text normally follows its neighbour, and these rows fix which neighbour. In "abold\n\n"
// offset 6 is the empty line, which takes bold from the text above. At the start of a line with
// text, or of the document, the style comes from the text after the caret. A link is dropped in
// both directions, as otherwise new text would silently point somewhere. The last row puts a
// line-level key on a text run: bold is carried on and that key is not.
INSTANTIATE_TEST_SUITE_P(InlineStyles, InsertRules, ::testing::Values(
    InsertCase{"empty_line_below_bold_text_types_bold",
               R"([{"insert":"a"},{"insert":"bold","attributes":{"bold":true}},{"insert":"\n\n"}])", 6, 0, QStringLiteral("x"),
               R"([{"insert":"a"},{"insert":"bold","attributes":{"bold":true}},{"insert":"\n"},{"insert":"x","attributes":{"bold":true}},{"insert":"\n"}])"},
    InsertCase{"empty_line_below_a_link_types_no_link",
               R"([{"insert":"go","attributes":{"link":"https://x.org"}},{"insert":"\n\n"}])", 3, 0, QStringLiteral("x"),
               R"([{"insert":"go","attributes":{"link":"https://x.org"}},{"insert":"\nx\n"}])"},
    InsertCase{"document_start_takes_the_first_style_without_its_link",
               R"([{"insert":"ab","attributes":{"bold":true,"link":"https://x.org"}},{"insert":"\n"}])", 0, 0, QStringLiteral("x"),
               R"([{"insert":"x","attributes":{"bold":true}},{"insert":"ab","attributes":{"bold":true,"link":"https://x.org"}},{"insert":"\n"}])"},
    InsertCase{"line_start_takes_the_style_of_the_text_after",
               R"([{"insert":"a\n"},{"insert":"b","attributes":{"italic":true}},{"insert":"\n"}])", 2, 0, QStringLiteral("x"),
               R"([{"insert":"a\n"},{"insert":"xb","attributes":{"italic":true}},{"insert":"\n"}])"},
    InsertCase{"line_attributes_never_reach_typed_text",
               R"([{"insert":"a","attributes":{"bold":true,"worldNode":"n"}},{"insert":"\n"}])", 1, 0, QStringLiteral("b"),
               R"([{"insert":"a","attributes":{"bold":true,"worldNode":"n"}},{"insert":"b","attributes":{"bold":true}},{"insert":"\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(InsertRuleEngine, AnEmptyTextChangesNothing)
{
    // The caret is put inside the text, at 1 in "ab", so an empty result comes from the empty
    // string and not from an offset at an edge.
    Document doc = document(R"([{"insert":"ab\n"}])");
    // The returned change is empty, so a caller that applies or forwards it does nothing.
    EXPECT_TRUE(doc.insert(1, QString()).isEmpty());
    // The document is new and has no earlier edits, so any undo step found here could come only
    // from the empty insert. Such a step would make the user's next undo appear to do nothing.
    EXPECT_FALSE(doc.hasUndo());
}

} // namespace
} // namespace richtext_test
