// tests/richtext/html_paste_test.cpp: pasted HTML prepared by the paste passes and converted to a
// Delta, from word-processor and browser clipboards; deep nesting and oversized input.
#include "richtext_test_support.h"

#include "richtext/paste/html_paste_passes.h"
#include "richtext/paste/html_to_delta.h"
#include "richtext/paste/paste_limits.h"

#include <QFile>

#include <gtest/gtest.h>

namespace richtext_test {
namespace {


// The tree as compact HTML, attributes left out: what the passes did is what a row shows.
QString outline(const HtmlNode &node)
{
    // Text comes out unescaped and untrimmed, so a row's expected string must match blanks and
    // line breaks exactly.
    if (node.isText())
        return node.text();
    QString out = QStringLiteral("<") + node.tag() + QStringLiteral(">");
    for (const auto &child : node.children())
        out += outline(*child);
    // br and img have no content and so get no end tag; an empty element of another kind still
    // gets one.
    return node.tag() == u"br" || node.tag() == u"img" ? out : out + QStringLiteral("</") + node.tag() + QStringLiteral(">");
}

// Starts at the children, so the body's own tag does not appear in the rows. The pointer must not
// be null; the caller keeps ownership.
QString bodyOutline(const std::unique_ptr<HtmlNode> &body)
{
    QString out;
    for (const auto &child : body->children())
        out += outline(*child);
    return out;
}

struct PassCase
{
    const char *name;
    const char *html;
    const char *expected;   // the body's content after the passes
};

class HtmlPastePasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(HtmlPastePasses, PrepareTheBody)
{
    std::unique_ptr<HtmlNode> body = parseHtmlBody(QString::fromUtf8(GetParam().html));
    // Works on the tree in place, so the outline must be taken after this call.
    preparePastedHtml(*body);
    EXPECT_EQ(bodyOutline(body), QString::fromUtf8(GetParam().expected));
}

// A paragraph gets a closing br when the next sibling, blanks skipped, is text or another
// paragraph. In "<p>a</p><p>b</p>" only "a" gets one, since nothing follows "b". Lists, headings,
// alignment, right-to-left text, an existing final br and blank content prevent it. An indent
// becomes four spaces if its value is above zero or a single class name contains "indent" in any
// case. Line breaks in text turn into br, with those at the ends dropped: "\none\n\ntwo\n" gives
// "one<br><br>two". Text of blanks alone, script and style stay as they are.
INSTANTIATE_TEST_SUITE_P(Paragraphs, HtmlPastePasses, ::testing::Values(
    PassCase{"paragraphs_in_a_row_get_a_break", "<p>a</p><p>b</p>", "<p>a<br></p><p>b</p>"},
    PassCase{"each_of_many_siblings_looks_past_blanks", "<p>a</p>\n<p>b</p> <p>c</p>\n<ul><li>d</li></ul><p>e</p>",
             "<p>a<br></p>\n<p>b<br></p> <p>c</p>\n<ul><li>d</li></ul><p>e</p>"},
    PassCase{"text_after_a_paragraph_counts", "<p>a</p>tail", "<p>a<br></p>tail"},
    PassCase{"white_space_is_no_next_content", "<div><p>a</p> \n </div>", "<div><p>a</p> \n </div>"},
    PassCase{"before_a_list_none", "<p>a</p><ul><li>b</li></ul>", "<p>a</p><ul><li>b</li></ul>"},
    PassCase{"before_a_heading_none", "<p>a</p><h3>b</h3>", "<p>a</p><h3>b</h3>"},
    PassCase{"right_aligned_none", "<p align=right>a</p><p>b</p>", "<p>a</p><p>b</p>"},
    PassCase{"text_align_style_none", "<p style='TEXT-ALIGN:center'>a</p><p>b</p>", "<p>a</p><p>b</p>"},
    PassCase{"right_to_left_none", "<p dir=RTL>a</p><p>b</p>", "<p>a</p><p>b</p>"},
    PassCase{"direction_style_none", "<p style='direction: rtl'>a</p><p>b</p>", "<p>a</p><p>b</p>"},
    PassCase{"last_of_its_parent_none", "<div><p>a</p></div><p>b</p>", "<div><p>a</p></div><p>b</p>"},
    PassCase{"already_ends_in_a_break", "<p>a<br></p><p>b</p>", "<p>a<br></p><p>b</p>"},
    PassCase{"empty_paragraph_none", "<p> </p><p>b</p>", "<p> </p><p>b</p>"},
    PassCase{"left_margin_indents", "<p style='margin-left:36pt'>a</p>", "<p>    a</p>"},
    PassCase{"text_indent_indents", "<p style='text-indent: 1.5em'>a</p>", "<p>    a</p>"},
    PassCase{"indent_class_in_any_case", "<p class='Body FirstIndent'>a</p>", "<p>    a</p>"},
    PassCase{"indent_split_over_two_classes_no", "<p class='in dent'>a</p>", "<p>a</p>"},
    PassCase{"negative_text_indent_alone_no", "<p style='text-indent:-18pt'>a</p>", "<p>a</p>"},
    PassCase{"indent_declared_after_others", "<p style='color:red; TEXT-INDENT : 2em'>a</p>", "<p>    a</p>"},
    PassCase{"indent_inside_another_value_no", "<p style='font-family:x-text-indent:5pt'>a</p>", "<p>a</p>"},
    PassCase{"empty_indent_then_a_margin", "<p style='text-indent:;text-indent: ;margin-left:5pt'>a</p>", "<p>    a</p>"},
    PassCase{"blank_indent_value_no", "<p style='text-indent: '>a</p>", "<p>a</p>"},
    PassCase{"zero_margin_no", "<p style='margin-left:0cm'>a</p>", "<p>a</p>"},
    PassCase{"indented_but_empty_no", "<p style='margin-left:36pt'> </p>", "<p> </p>"},
    PassCase{"line_break_in_a_span", "<span>one\ntwo</span>", "<span>one<br>two</span>"},
    PassCase{"blank_lines_give_breaks_in_a_row", "<span>\none\n\ntwo\n</span>", "<span>one<br><br>two</span>"},
    PassCase{"line_breaks_among_siblings", "<b>x</b>one\ntwo<i>y</i>three\r\nfour", "<b>x</b>one<br>two<i>y</i>three<br>four"},
    PassCase{"white_space_between_elements_stays", "<b>a</b>\n  \n<i>b</i>", "<b>a</b>\n  \n<i>b</i>"},
    PassCase{"script_and_style_untouched", "<div><script>x\ny</script><style>p\n{}</style></div>",
             "<div><script>x\ny</script><style>p\n{}</style></div>"}),
    rowName);

struct ConvertCase
{
    const char *name;
    const char *html;
    const char *expected;   // the Delta's JSON
};

class HtmlToDeltaTable : public ::testing::TestWithParam<ConvertCase> {};

// deltaFromPastedHtml takes the raw HTML and runs the passes itself, so these rows show the br
// elements the passes add. The JSON is compared as text: the order of attributes and the way text
// is split into operations count as well.
TEST_P(HtmlToDeltaTable, ConvertsThePreparedBody)
{
    EXPECT_EQ(json(deltaFromPastedHtml(QString::fromUtf8(GetParam().html))), GetParam().expected);
}

// Inline tags become attributes of the text, block tags attributes of the line break that ends the
// line. In the paragraph row the passes add a br after "b" and after "c"; with each paragraph's
// own line end that makes "\n\n", an empty line between paragraphs, while the br inside the first
// gives a single break. Indent counts list levels from 0 and is left out at the top, so only the
// inner item has "indent":1. Empty input gives an empty Delta without a line break; the other rows
// end in one.
INSTANTIATE_TEST_SUITE_P(Elements, HtmlToDeltaTable, ::testing::Values(
    ConvertCase{"empty", "", "[]"},
    ConvertCase{"bare_text_ends_its_line", "hello", R"([{"insert":"hello\n"}])"},
    ConvertCase{"inline_tags", "<b>b</b><i>i</i><u>u</u><s>s</s><code>c</code><sup>2</sup>",
                R"([{"insert":"b","attributes":{"bold":true}},{"insert":"i","attributes":{"italic":true}},)"
                R"({"insert":"u","attributes":{"underline":true}},{"insert":"s","attributes":{"strike":true}},)"
                R"({"insert":"c","attributes":{"code":true}},{"insert":"2","attributes":{"script":"super"}},{"insert":"\n"}])"},
    ConvertCase{"style_takes_back_an_outer_tag", "<b>a<span style='font-weight:normal'>b</span></b>",
                R"([{"insert":"a","attributes":{"bold":true}},{"insert":"b\n"}])"},
    ConvertCase{"headings", "<h1>One</h1><h3>Three</h3>",
                R"([{"insert":"One"},{"insert":"\n","attributes":{"header":1}},{"insert":"Three"},{"insert":"\n","attributes":{"header":3}}])"},
    ConvertCase{"line_break_versus_paragraphs", "<p>a<br>b</p><p>c</p><p>d</p>",
                R"([{"insert":"a\nb\n\nc\n\nd\n"}])"},
    ConvertCase{"nested_list_indents", "<ul><li>a<ol><li>b</li></ol></li></ul>",
                R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"ordered","indent":1}}])"},
    ConvertCase{"link_and_image", "<p><a href=' https://e.org/x '>go</a> <img src='p.png'></p>",
                R"([{"insert":"go","attributes":{"link":"https://e.org/x"}},{"insert":" "},{"insert":{"image":"p.png"}},{"insert":"\n"}])"},
    ConvertCase{"image_without_source_is_dropped", "<p><img>x</p>", R"([{"insert":"x\n"}])"},
    ConvertCase{"rule_on_a_line_of_its_own", "a<hr>b", R"([{"insert":"a\n"},{"insert":{"divider":"hr"}},{"insert":"\nb\n"}])"},
    ConvertCase{"quote_and_code", "<blockquote>q</blockquote><pre>x = 1\n  y</pre>",
                R"([{"insert":"q"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"x = 1"},{"insert":"\n","attributes":{"code-block":true}},)"
                R"({"insert":"  y"},{"insert":"\n","attributes":{"code-block":true}}])"},
    ConvertCase{"alignment", "<p style='text-align:center'>c</p>", R"([{"insert":"c"},{"insert":"\n","attributes":{"align":"center"}}])"},
    ConvertCase{"head_and_scripts_are_no_text", "<html><head><title>t</title></head><body><script>s()</script>x</body></html>",
                R"([{"insert":"x\n"}])"}),
    rowName);

QString fixture(const char *name)
{
    // RICHTEXT_FIXTURES must be a string literal set by the build, because it is joined to "/" at
    // compile time.
    QFile file(QStringLiteral(RICHTEXT_FIXTURES "/") + QString::fromLatin1(name));
    // ASSERT_TRUE would not compile in a function that returns a value. After a failed open the
    // function therefore goes on and returns an empty string, which converts to "[]", so the row's
    // comparison fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

struct ClipboardCase
{
    const char *name;
    // A name inside the fixtures folder, without a path.
    const char *file;
    const char *expected;
};

class HtmlClipboards : public ::testing::TestWithParam<ClipboardCase> {};

TEST_P(HtmlClipboards, PasteWithTheirStyles)
{
    EXPECT_EQ(json(deltaFromPastedHtml(fixture(GetParam().file))), GetParam().expected);
}

// Whole clipboards show the rules working together: "word.\n\nNext" has the empty line between two
// paragraphs, ".\nfirst" only one break because a list follows, and the word processor's second
// paragraph starts with the four spaces of an indent. The nested bullet carries indent 1 under an
// ordered list, and the link in a list item keeps its underline beside the link attribute.
INSTANTIATE_TEST_SUITE_P(Sources, HtmlClipboards, ::testing::Values(
    ClipboardCase{"word_processor", "word_processor.html",
                  R"([{"insert":"Chapter One"},{"insert":"\n","attributes":{"header":1}},{"insert":"It was "},)"
                  R"({"insert":"bold","attributes":{"bold":true}},{"insert":" and "},{"insert":"quiet","attributes":{"italic":true}},)"
                  R"({"insert":".\n\n    The second paragraph.\n\n"},{"insert":"Styled","attributes":{"bold":true}},)"
                  R"({"insert":" run\nafter a break.\n"}])"},
    ClipboardCase{"online_word_processor", "google_docs.html",
                  R"([{"insert":"Plain and "},{"insert":"strong","attributes":{"bold":true}},{"insert":" slanted","attributes":{"italic":true}},)"
                  R"({"insert":"\nFirst"},{"insert":"\n","attributes":{"list":"bullet"}},)"
                  R"({"insert":"Second","attributes":{"link":"https://example.org/a","underline":true}},{"insert":"\n","attributes":{"list":"bullet"}}])"},
    ClipboardCase{"browser", "browser.html",
                  R"([{"insert":"Notes"},{"insert":"\n","attributes":{"header":2}},{"insert":"One "},{"insert":"strong","attributes":{"bold":true}},)"
                  R"({"insert":" word.\n\nNext paragraph with "},{"insert":"a link","attributes":{"link":"https://example.org/"}},)"
                  R"({"insert":".\nfirst"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"second"},{"insert":"\n","attributes":{"list":"ordered"}},)"
                  R"({"insert":"nested"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},{"insert":{"image":"https://example.org/cat.png"}},)"
                  R"({"insert":"\nQuoted"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"let a = 1;"},{"insert":"\n","attributes":{"code-block":true}},)"
                  R"({"insert":"let b = 2;"},{"insert":"\n","attributes":{"code-block":true}},{"insert":{"divider":"hr"}},{"insert":"\nLine one\nline two\n"}])"}),
    rowName);

// One level of recursion for each element could use up the stack at this depth, so the nesting has
// to be cut without losing the text at the bottom.
TEST(HtmlPasteLimits, DeepNestingIsFlattenedAndKeepsItsText)
{
    const int depth = 100000;
    QString html;
    // Even steps open an em and odd ones a span, starting with an em, and none is closed. The text
    // added next is therefore inside all of them and must come out italic.
    for (int i = 0; i < depth; ++i)
        html += i % 2 ? QStringLiteral("<span>") : QStringLiteral("<em>");
    html += QStringLiteral("deep");
    const Delta pasted = deltaFromPastedHtml(html);
    EXPECT_EQ(json(pasted), R"([{"insert":"deep","attributes":{"italic":true}},{"insert":"\n"}])");
}

// The same for block elements, which affect lines and not only text: 20000 open quotes must give
// one quoted line, with no empty lines for the levels that hold no text of their own.
TEST(HtmlPasteLimits, DeepBlocksAreFlattenedToo)
{
    QString html;
    for (int i = 0; i < 20000; ++i)
        html += QStringLiteral("<blockquote>");
    html += QStringLiteral("q");
    EXPECT_EQ(json(deltaFromPastedHtml(html)), R"([{"insert":"q"},{"insert":"\n","attributes":{"blockquote":true}}])");
}

TEST(HtmlPasteLimits, OversizedInputIsRefusedWithAMessage)
{
    // QString holds two bytes a character, so the x's alone come to the limit and the three
    // characters of "<p>" add 6 bytes to pass it. Counted at one byte a character, the same input
    // would be only about half the limit and no error would come.
    const QString html = QStringLiteral("<p>") + QString(kMaxPasteBytes / 2, u'x');
    try {
        (void)deltaFromPastedHtml(html);
        // Runs only when the input was accepted; the result is cast to void above because only the
        // exception matters here.
        FAIL() << "no error";
    } catch (const PasteTooLargeError &error) {
        // The full text is compared, so a change to the limit that alters the wording has to be
        // made here too.
        EXPECT_EQ(error.message(), QStringLiteral("The clipboard content is too large to paste (more than 8 MB)."));
    }
}

} // namespace
} // namespace richtext_test
