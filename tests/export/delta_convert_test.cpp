// tests/export/delta_convert_test.cpp: stored rich text as HTML and as Markdown, side by side.
#include "export/errors.h"
#include "export/text/delta_convert.h"

#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::exporter {
namespace {

using testing_support::PrintTo;

// Checks the conversion of stored rich text by comparing whole output strings. Each row of the
// table holds one stored JSON text with the HTML and the Markdown it must give, and the two
// parameterised tests run every row through both converters, so a new row must state both results.
// Two plain tests after the table cover input outside it: text with nothing to read, which gives
// an empty result, and attribute values of the wrong kind, which throw.
struct ConvertCase { const char *name; const char *stored; const char *html; const char *markdown; };
// The fixture has no state of its own; it ties the rows to the two tests, which appear in the
// report under the row's name.
class DeltaConvertCases : public ::testing::TestWithParam<ConvertCase> {};

// The stored text and the expectation are both read as UTF-8, and the comparison is exact: the
// line breaks between blocks, the two spaces before a list item and the absence of a final line
// break all count.
TEST_P(DeltaConvertCases, ToHtml)
{
    EXPECT_EQ(DeltaConvert::toHtml(QString::fromUtf8(GetParam().stored)), QString::fromUtf8(GetParam().html));
}

// Markdown is held to the same rows but differs in what it keeps: text is not escaped here, so
// "Tom & Jerry <3" stays as it is, and an empty line that HTML drops remains as a blank line.
TEST_P(DeltaConvertCases, ToMarkdown)
{
    EXPECT_EQ(DeltaConvert::toMarkdown(QString::fromUtf8(GetParam().stored)), QString::fromUtf8(GetParam().markdown));
}

// In the stored form a line's attributes sit on the insert that holds its "\n", so the text comes
// first and its kind after it. For example {"insert":"T"} followed by a "\n" with header 9 is a
// heading whose level is brought into the range 1 to 6, giving h6, while header 0 gives h1. An
// empty line between two ordered items closes the list, so the third item of "a, b, empty, c" is
// numbered 1 again. A value of null counts as an absent attribute.
INSTANTIATE_TEST_SUITE_P(Lines, DeltaConvertCases, ::testing::Values(
    ConvertCase{"title_paragraph_and_lists",
        R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"Para\na"},{"insert":"\n","attributes":{"list":"bullet"}},)"
        R"({"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}}])",
        "<h1>Title</h1>\n<p>Para</p>\n<ul>\n  <li>a</li>\n  <li>b</li>\n</ul>\n<ol>\n  <li>one</li>\n</ol>",
        "# Title\n\nPara\n\n- a\n- b\n1. one"},
    ConvertCase{"ordered_counter_resets_after_another_line",
        R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"ordered"}},)"
        R"({"insert":"\nc"},{"insert":"\n","attributes":{"list":"ordered"}}])",
        "<ol>\n  <li>a</li>\n  <li>b</li>\n</ol>\n<ol>\n  <li>c</li>\n</ol>",
        "1. a\n2. b\n\n1. c"},
    ConvertCase{"bullet_lists_split_by_an_empty_line",
        R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\nb"},{"insert":"\n","attributes":{"list":"bullet"}}])",
        "<ul>\n  <li>a</li>\n</ul>\n<ul>\n  <li>b</li>\n</ul>",
        "- a\n\n- b"},
    ConvertCase{"list_kind_change_opens_a_new_list",
        R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}}])",
        "<ol>\n  <li>a</li>\n</ol>\n<ul>\n  <li>b</li>\n</ul>",
        "1. a\n- b"},
    ConvertCase{"header_level_0", R"([{"insert":"T"},{"insert":"\n","attributes":{"header":0}}])", "<h1>T</h1>", "# T"},
    ConvertCase{"header_level_9", R"([{"insert":"T"},{"insert":"\n","attributes":{"header":9}}])", "<h6>T</h6>", "###### T"},
    ConvertCase{"escapes_text_but_not_quotes", R"([{"insert":"Tom & Jerry's <Best>\n"}])",
        "<p>Tom &amp; Jerry's &lt;Best&gt;</p>", "Tom & Jerry's <Best>"},
    ConvertCase{"tom_and_jerry_less_than_three", R"([{"insert":"Tom & Jerry <3\n"}])", "<p>Tom &amp; Jerry &lt;3</p>", "Tom & Jerry <3"},
    ConvertCase{"bold_italic_nests_strong_inside_em", R"([{"insert":"hi","attributes":{"bold":true,"italic":true}},{"insert":"\n"}])",
        "<p><em><strong>hi</strong></em></p>", "***hi***"},
    ConvertCase{"bold_link", R"([{"insert":"site","attributes":{"bold":true,"link":"https://example.com"}},{"insert":"\n"}])",
        R"(<p><a href="https://example.com"><strong>site</strong></a></p>)", "[**site**](https://example.com)"},
    ConvertCase{"bold_keeps_leading_space_inside", R"([{"insert":"a"},{"insert":" b","attributes":{"bold":true}},{"insert":"\n"}])",
        "<p>a<strong> b</strong></p>", "a** b**"},
    ConvertCase{"inline_order_and_quote", R"([{"insert":"q","attributes":{"code":true}},{"insert":"x","attributes":{"underline":true,"strike":true}},{"insert":"\n","attributes":{"blockquote":true}}])",
        "<blockquote><code>q</code><s><u>x</u></s></blockquote>", "> `q`~~x~~"},
    ConvertCase{"only_exact_true_marks", R"([{"insert":"x","attributes":{"bold":"true","italic":1}},{"insert":"\n"}])", "<p>x</p>", "x"},
    ConvertCase{"empty_list_item", R"([{"insert":"\n","attributes":{"list":"bullet"}}])", "<ul>\n  <li></li>\n</ul>", "-"},
    ConvertCase{"last_stretch_without_line_break", R"([{"insert":"Hello\nWorld"}])", "<p>Hello</p>\n<p>World</p>", "Hello\n\nWorld"},
    ConvertCase{"embed_and_checklist_leave_no_trace",
        R"([{"insert":"A\n"},{"insert":{"image":"x.png"}},{"insert":"\n"},{"insert":"B"},{"insert":"\n","attributes":{"list":"checked"}}])",
        "<p>A</p>\n<p>B</p>", "A\n\n\nB"},
    ConvertCase{"empty_header_last", R"([{"insert":"Para\n"},{"insert":"\n","attributes":{"header":2}}])", "<p>Para</p>\n<h2></h2>", "Para\n\n##"},
    ConvertCase{"stretch_before_break_takes_the_element_attributes_twice", R"([{"insert":"x\n","attributes":{"bold":true,"header":3}}])",
        "<h3><strong>x</strong></h3>", "### **x**"},
    ConvertCase{"markdown_drops_trailing_blanks", R"([{"insert":"a  \n   \nb"}])", "<p>a  </p>\n<p>b</p>", "a\n\n\nb"},
    // Links reach a reader's browser or Markdown viewer: only web and mail targets stay links, and
    // the target cannot close its attribute.
    ConvertCase{"link_quotes_escaped", R"([{"insert":"q","attributes":{"link":"https://x.test/?a=\"1\"&b='2'"}},{"insert":"\n"}])",
        R"(<p><a href="https://x.test/?a=&quot;1&quot;&amp;b=&#39;2&#39;">q</a></p>)", R"([q](https://x.test/?a="1"&b='2'))"},
    ConvertCase{"javascript_link_dropped", R"j([{"insert":"click","attributes":{"link":"javascript:alert(1)","italic":true}},{"insert":"\n"}])j",
        "<p><em>click</em></p>", "*click*"},
    ConvertCase{"data_link_dropped", R"([{"insert":"d","attributes":{"link":"data:text/html,<b>"}},{"insert":"\n"}])", "<p>d</p>", "d"},
    ConvertCase{"spaced_scheme_dropped", R"([{"insert":"s","attributes":{"link":" javascript:x"}},{"insert":"\n"}])", "<p>s</p>", "s"},
    ConvertCase{"relative_link_dropped", R"([{"insert":"r","attributes":{"link":"page.html"}},{"insert":"\n"}])", "<p>r</p>", "r"},
    ConvertCase{"mail_link_any_case", R"([{"insert":"m","attributes":{"link":"MAILTO:a@b.test"}},{"insert":"\n"}])",
        R"(<p><a href="MAILTO:a@b.test">m</a></p>)", "[m](MAILTO:a@b.test)"},
    ConvertCase{"empty_link_ignored", R"([{"insert":"e","attributes":{"link":""}},{"insert":"\n"}])", "<p>e</p>", "e"},
    ConvertCase{"null_attributes_and_values", R"([{"insert":"n","attributes":null},{"insert":"\n","attributes":{"header":null,"list":null}}])",
        "<p>n</p>", "n"}),
    [](const auto &info) { return std::string(info.param.name); });

// Unreadable input is an ordinary case here, not an error: both converters must return without
// throwing, unlike the wrong kinds of value in the next test.
TEST(DeltaConvertInput, NothingReadableGivesTheEmptyText)
{
    // The inputs fail at different depths: no text, blanks, text that does not parse, an object
    // where an array is expected, an empty array, and an array whose entries carry no insert.
    for (const QString &text : {QString(), QStringLiteral(""), QStringLiteral(" \n "), QStringLiteral("not json"),
                                QStringLiteral(R"({"ops":[]})"), QStringLiteral("[]"), QStringLiteral(R"([1, "x", {"delete":3}])")}) {
        // QString compares a null and an empty string as equal, so this accepts either one as the
        // result.
        EXPECT_EQ(DeltaConvert::toHtml(text), QString()) << text.toStdString();
        EXPECT_EQ(DeltaConvert::toMarkdown(text), QString()) << text.toStdString();
    }
}

// The texts here are valid JSON arrays with readable inserts, and still nothing is returned for
// the part that could be read: one bad value makes the whole conversion throw TypeError, and the
// caller decides what to show instead.
TEST(DeltaConvertInput, ValuesOfTheWrongKindThrowForTheCallerToFallBack)
{
    // In turn: attributes that are a string, a header level given as a string, a level given as
    // 1.0 and so not an integer, and a list kind given as a number. Inline marks are more lenient:
    // a bold of "true" or an italic of 1 is ignored in the table above and does not throw.
    for (const char *stored : {R"([{"insert":"x","attributes":"bold"}])",
                               R"([{"insert":"x"},{"insert":"\n","attributes":{"header":"1"}}])",
                               R"([{"insert":"x"},{"insert":"\n","attributes":{"header":1.0}}])",
                               R"([{"insert":"x"},{"insert":"\n","attributes":{"list":5}}])"}) {
        // The result is discarded on purpose, since what counts is the exception. The stored text
        // is printed on failure because the loop gives the cases no names.
        EXPECT_THROW((void)DeltaConvert::toHtml(QString::fromUtf8(stored)), TypeError) << stored;
        EXPECT_THROW((void)DeltaConvert::toMarkdown(QString::fromUtf8(stored)), TypeError) << stored;
    }
}

} // namespace
} // namespace brevadine::exporter
