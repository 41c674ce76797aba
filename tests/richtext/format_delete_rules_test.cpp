// tests/richtext/format_delete_rules_test.cpp: what formatting and deleting do to a document: inline
// and line formats, links at the caret, merged lines, embeds' line breaks and the final line break.
#include "richtext_test_support.h"

#include "richtext/document/errors.h"

#include <gtest/gtest.h>

namespace richtext_test {
namespace {


// Checks what Document::format and Document::remove leave behind. Each table row holds a Delta as
// JSON, one edit and the Delta expected afterwards; the fixture parses the first into a document,
// makes the edit, compares the result with the last and then asks treeFault for a fault in the
// tree. The plain tests cover two edits that must change nothing, a format that fails and a
// deletion of length 0, and also look at the undo list. Tests share only constants, so they can
// run in any order.
struct FormatCase
{
    const char *name;
    const char *before;
    // Counts characters, line breaks and embeds alike, one position each: in "ab\ncd\n" the first
    // line break is 2 and "c" is 3.
    qsizetype index;
    // With 0 the row formats at a caret; index then lies between two positions, before the one it
    // names.
    qsizetype length;
    Attribute attribute;
    const char *after;
};

class FormatRules : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatRules, GiveTheDocumentAfter)
{
    Document doc = document(GetParam().before);
    doc.format(GetParam().index, GetParam().length, GetParam().attribute);
    EXPECT_EQ(doc.toDelta(), delta(GetParam().after));
    // The Delta can be right while the tree behind it is not, so the tree gets a check of its own;
    // an empty string means no fault was found.
    EXPECT_EQ(treeFault(doc), "");
}

// The dereference needs a key and value that fromKeyValue accepts.
const Attribute kNewLink = *Attribute::fromKeyValue(keys::link, "https://new.org");
// Positions for the caret rows: "a " is 0 and 1, "word" 2 to 5, " b" 6 and 7, the line break 8.
// Caret 4 is thus inside the word and caret 6 right behind its last letter.
const char *const kWordWithOldLink = R"([{"insert":"a "},{"insert":"word","attributes":{"link":"https://old.org"}},{"insert":" b\n"}])";
const char *const kRelinkedWord = R"([{"insert":"a "},{"insert":"word","attributes":{"link":"https://new.org"}},{"insert":" b\n"}])";

// Inline formats go on text and embeds, not on line breaks: the range 1 to 3 of "ab\ncd\n" is "b",
// the break and "c", and the break stays plain. A link at a caret has no range of its own, so it
// takes the whole linked run it touches; between plain letters there is none, and the document
// stays as it was.
INSTANTIATE_TEST_SUITE_P(Inline, FormatRules, ::testing::Values(
    FormatCase{"bold_over_two_lines_skips_the_line_break", R"([{"insert":"ab\ncd\n"}])", 1, 3, Attribute::bold(),
               R"([{"insert":"a"},{"insert":"b","attributes":{"bold":true}},{"insert":"\n"},{"insert":"c","attributes":{"bold":true}},{"insert":"d\n"}])"},
    FormatCase{"bold_over_an_image_formats_the_embed", R"([{"insert":"a"},{"insert":{"image":"p.png"}},{"insert":"\n"}])", 0, 2, Attribute::bold(),
               R"([{"insert":"a","attributes":{"bold":true}},{"insert":{"image":"p.png"},"attributes":{"bold":true}},{"insert":"\n"}])"},
    FormatCase{"link_at_a_caret_inside_the_word_rewrites_the_run", kWordWithOldLink, 4, 0, kNewLink, kRelinkedWord},
    FormatCase{"link_at_a_caret_right_after_the_word_rewrites_it", kWordWithOldLink, 6, 0, kNewLink, kRelinkedWord},
    FormatCase{"link_at_a_caret_between_plain_letters_changes_nothing", R"([{"insert":"ab\n"}])", 1, 0, kNewLink, R"([{"insert":"ab\n"}])"},
    FormatCase{"style_goes_on_the_embed_at_index", R"([{"insert":{"image":"p.png"}},{"insert":"\n"}])", 0, 1,
               *Attribute::fromKeyValue(keys::style, "width: 40"),
               R"([{"insert":{"image":"p.png"},"attributes":{"style":"width: 40"}},{"insert":"\n"}])"}),
    rowName);

// A line format is stored on the break that ends the line, even where the range stops short of it.
// In "aa\nbb\ncc\ndd\n" the range 1 to 6 reaches only the first "c", yet the break at 8 becomes a
// bullet too. A heading replaces a list, while an indent joins a heading.
INSTANTIATE_TEST_SUITE_P(Lines, FormatRules, ::testing::Values(
    FormatCase{"bullet_inside_one_line_formats_that_line", R"([{"insert":"one\ntwo\n"}])", 1, 1, Attribute::bulletList(),
               R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"two\n"}])"},
    FormatCase{"bullet_from_line_one_to_three_formats_all_three", R"([{"insert":"aa\nbb\ncc\ndd\n"}])", 1, 6, Attribute::bulletList(),
               R"([{"insert":"aa"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"bb"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"cc"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"dd\n"}])"},
    FormatCase{"caret_formats_its_own_line", R"([{"insert":"one\ntwo\n"}])", 5, 0, Attribute::header(1),
               R"([{"insert":"one\ntwo"},{"insert":"\n","attributes":{"header":1}}])"},
    FormatCase{"heading_on_a_bullet_line_removes_the_bullet", R"([{"insert":"x"},{"insert":"\n","attributes":{"list":"bullet"}}])", 0, 0,
               Attribute::header(2), R"([{"insert":"x"},{"insert":"\n","attributes":{"header":2}}])"},
    FormatCase{"indent_on_a_heading_keeps_the_heading", R"([{"insert":"x"},{"insert":"\n","attributes":{"header":1}}])", 0, 0,
               Attribute::indentLevel(1), R"([{"insert":"x"},{"insert":"\n","attributes":{"header":1,"indent":1}}])"},
    FormatCase{"unsetting_the_list_keeps_the_quote", R"([{"insert":"x"},{"insert":"\n","attributes":{"blockquote":true,"list":"bullet"}}])",
               0, 0, Attribute::unset(keys::list), R"([{"insert":"x"},{"insert":"\n","attributes":{"blockquote":true}}])"}),
    rowName);

TEST(FormatRuleEngine, AnAttributeNoRuleTakesFailsAndChangesNothing)
{
    Document doc = document(R"([{"insert":{"image":"p.png"}},{"insert":"\n"}])");
    try {
        doc.format(0, 1, *Attribute::fromKeyValue(keys::width, 40));
        // Reached only if format did not throw; FAIL also returns, so the checks below are then
        // skipped.
        FAIL() << "no format error";
    } catch (const FormatError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Apply delta rules failed. No matching rule found for type: RuleType.format"));
    }
    EXPECT_EQ(doc.toDelta(), delta(R"([{"insert":{"image":"p.png"}},{"insert":"\n"}])"));
    // A failed format must leave no undo step, since there is no change for it to take back.
    EXPECT_FALSE(doc.hasUndo());
}

struct DeleteCase
{
    const char *name;
    const char *before;
    qsizetype index;
    qsizetype length;
    const char *after;
};

class DeleteRules : public ::testing::TestWithParam<DeleteCase> {};

// Looks only at the document; the Delta that remove returns is checked in the empty range test.
TEST_P(DeleteRules, GiveTheDocumentAfter)
{
    Document doc = document(GetParam().before);
    doc.remove(GetParam().index, GetParam().length);
    EXPECT_EQ(doc.toDelta(), delta(GetParam().after));
    EXPECT_EQ(treeFault(doc), "");
}

// The image is position 0, its line break 1, "abc" 2 to 4 and the final break 5.
const char *const kImageLine = R"([{"insert":{"image":"p.png"}},{"insert":"\nabc\n"}])";

// A document keeps a final line break whatever is deleted: in "ab\ncd\n" the range 4 to 5 covers
// "d" and the last break, but only "d" goes. The break after an image stays when the range goes on
// into the next line's text, and goes when it is the whole range.
INSTANTIATE_TEST_SUITE_P(Ranges, DeleteRules, ::testing::Values(
    DeleteCase{"whole_document_leaves_one_empty_line", R"([{"insert":"ab"},{"insert":"\n","attributes":{"header":1}},{"insert":"cd\n"}])", 0, 6,
               R"([{"insert":"\n"}])"},
    DeleteCase{"only_the_final_line_break_does_nothing", R"([{"insert":"ab\n"}])", 2, 1, R"([{"insert":"ab\n"}])"},
    DeleteCase{"range_to_the_end_keeps_the_final_line_break", R"([{"insert":"ab\ncd\n"}])", 4, 2, R"([{"insert":"ab\nc\n"}])"},
    DeleteCase{"range_from_a_line_break_to_the_end_keeps_the_final_one", R"([{"insert":"ab\ncd\n"}])", 2, 4, R"([{"insert":"ab\n"}])"},
    DeleteCase{"range_after_an_image_keeps_its_line_break", kImageLine, 1, 3, R"([{"insert":{"image":"p.png"}},{"insert":"\nc\n"}])"},
    DeleteCase{"the_line_break_after_an_image_alone_merges_the_lines", kImageLine, 1, 1,
               R"([{"insert":{"image":"p.png"}},{"insert":"abc\n"}])"}),
    rowName);

// When two lines merge, the upper line's style wins, plain style included, unless the upper line
// is empty and the lower has text. So deleting position 2 of "a\n\nHead" keeps the heading, while
// with both lines empty the upper one's plain style stays.
INSTANTIATE_TEST_SUITE_P(Backspace, DeleteRules, ::testing::Values(
    DeleteCase{"plain_line_below_a_heading_becomes_heading",
               R"([{"insert":"Head"},{"insert":"\n","attributes":{"header":1}},{"insert":"body\n"}])", 4, 1,
               R"([{"insert":"Headbody"},{"insert":"\n","attributes":{"header":1}}])"},
    DeleteCase{"heading_below_an_empty_line_stays_a_heading",
               R"([{"insert":"a\n\nHead"},{"insert":"\n","attributes":{"header":1}}])", 2, 1,
               R"([{"insert":"a\nHead"},{"insert":"\n","attributes":{"header":1}}])"},
    DeleteCase{"plain_line_below_a_quote_becomes_quote",
               R"([{"insert":"q"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"p\n"}])", 1, 1,
               R"([{"insert":"qp"},{"insert":"\n","attributes":{"blockquote":true}}])"},
    DeleteCase{"quote_line_below_plain_text_becomes_plain",
               R"([{"insert":"p\nq"},{"insert":"\n","attributes":{"blockquote":true}}])", 1, 1, R"([{"insert":"pq\n"}])"},
    // The lower line's text and line break in one operation: its text still counts.
    DeleteCase{"plain_line_below_an_empty_heading_keeps_its_style",
               R"([{"insert":"a\n"},{"insert":"\n","attributes":{"header":1}},{"insert":"body\n"}])", 2, 1, R"([{"insert":"a\nbody\n"}])"},
    DeleteCase{"selection_from_an_empty_bullet_into_the_plain_line_below",
               R"([{"insert":"one"},{"insert":"\n\n","attributes":{"list":"bullet"}},{"insert":"two\n"}])", 4, 2,
               R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"wo\n"}])"},
    DeleteCase{"empty_bullet_below_an_empty_line_takes_the_plain_style",
               R"([{"insert":"a\n\n"},{"insert":"\n","attributes":{"list":"bullet"}}])", 2, 1, R"([{"insert":"a\n\n"}])"}),
    rowName);

TEST(DeleteRuleEngine, AnEmptyRangeChangesNothing)
{
    // At a heading's line break the merge rule alone would make the next line a heading.
    const char *const start = R"([{"insert":"Head"},{"insert":"\n","attributes":{"header":1}},{"insert":"body\n"}])";
    Document doc = document(start);
    // Position 4 is the heading's break; the same index with length 1 merges the two lines in the
    // Backspace table.
    EXPECT_TRUE(doc.remove(4, 0).isEmpty());
    EXPECT_EQ(doc.toDelta(), delta(start));
    EXPECT_FALSE(doc.hasUndo());
}

} // namespace
} // namespace richtext_test
