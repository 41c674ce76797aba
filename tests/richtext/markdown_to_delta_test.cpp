// tests/richtext/markdown_to_delta_test.cpp: Markdown converted to a Delta: line attributes, inline
// attributes, embeds, and what deep nesting and oversized input do.
#include "richtext_test_support.h"

#include "richtext/markdown/markdown_to_delta.h"
#include "richtext/paste/paste_limits.h"

#include <gtest/gtest.h>

namespace richtext_test {
namespace {

// A row pairs Markdown source with the exact JSON of its Delta, so the order of keys and the
// merging of equal neighbouring inserts are part of what is checked.
struct MarkdownCase
{
    const char *name;
    const char *markdown;
    const char *expected;   // the Delta's JSON
};

class MarkdownTable : public ::testing::TestWithParam<MarkdownCase> {};

TEST_P(MarkdownTable, Converts)
{
    // The source is read as UTF-8, which the "©" in the expected text also relies on.
    EXPECT_EQ(json(deltaFromMarkdown(QString::fromUtf8(GetParam().markdown))), GetParam().expected);
}

// Where blocks nest, the outermost one gives the line its type: a dash item inside a numbered list
// comes out as "ordered" with indent 1, and a list inside a quote is just a quote. Each line of a
// fence gets its own break with the language, and markup inside stays as text. A blank line
// between two quotes becomes a plain break, which keeps them from joining into one.
INSTANTIATE_TEST_SUITE_P(Syntax, MarkdownTable, ::testing::Values(
    MarkdownCase{"empty", "", "[]"},
    MarkdownCase{"heading_one", "# Title", R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}}])"},
    MarkdownCase{"heading_four_is_plain", "#### Small", R"([{"insert":"Small\n"}])"},
    MarkdownCase{"emphasis", "**Bold** plain *it*",
                 R"([{"insert":"Bold","attributes":{"bold":true}},{"insert":" plain "},{"insert":"it","attributes":{"italic":true}},{"insert":"\n"}])"},
    MarkdownCase{"bullet_list", "- a\n- b",
                 R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}}])"},
    MarkdownCase{"nested_list_indents", "1. a\n   - b",
                 R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"b"},{"insert":"\n","attributes":{"indent":1,"list":"ordered"}}])"},
    MarkdownCase{"code_fence_with_language", "```dart\nvar *x* = `y`;\nz\n```",
                 R"([{"insert":"var *x* = `y`;"},{"insert":"\n","attributes":{"code-block":true,"x-md-codeblock-lang":"dart"}},)"
                 R"({"insert":"z"},{"insert":"\n","attributes":{"code-block":true,"x-md-codeblock-lang":"dart"}}])"},
    MarkdownCase{"language_is_after_the_last_dash", "```objective-c\nx\n```",
                 R"([{"insert":"x"},{"insert":"\n","attributes":{"code-block":true,"x-md-codeblock-lang":"c"}}])"},
    MarkdownCase{"inline_code", "a `b` c", R"([{"insert":"a "},{"insert":"b","attributes":{"code":true}},{"insert":" c\n"}])"},
    MarkdownCase{"quotes_apart", "> one\n\n> two",
                 R"([{"insert":"one"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"\ntwo"},{"insert":"\n","attributes":{"blockquote":true}}])"},
    MarkdownCase{"two_source_lines_two_lines", "first\nsecond", R"([{"insert":"first\nsecond\n"}])"},
    MarkdownCase{"hard_break", "first  \nsecond", R"([{"insert":"first\nsecond\n"}])"},
    MarkdownCase{"link", "[site](https://e.org/?a=1&amp;b=2)", R"([{"insert":"site","attributes":{"link":"https://e.org/?a=1&b=2"}},{"insert":"\n"}])"},
    MarkdownCase{"image_alone", "![a cat](cat.png)", R"([{"insert":{"image":"cat.png"}},{"insert":"\n"}])"},
    MarkdownCase{"rule", "a\n\n---\n\nb", R"([{"insert":"a\n"},{"insert":{"divider":"hr"}},{"insert":"\nb\n"}])"},
    MarkdownCase{"entities_decoded", "&copy; &#65; &lt;", R"([{"insert":"© A <\n"}])"},
    MarkdownCase{"outermost_block_wins", "> - q",
                 R"([{"insert":"q"},{"insert":"\n","attributes":{"blockquote":true}}])"},
    MarkdownCase{"raw_html_at_the_end_gets_a_break", "<div>raw</div>", R"([{"insert":"<div>raw</div>\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

// All 50000 markers must be consumed, giving one quote level and no stray ">" in the text, and the
// depth must not exhaust the stack.
TEST(MarkdownLimits, DeepQuotesAreFlattened)
{
    const QString markdown = QString(50000, u'>') + QStringLiteral(" deep");
    EXPECT_EQ(json(deltaFromMarkdown(markdown)), R"([{"insert":"deep"},{"insert":"\n","attributes":{"blockquote":true}}])");
}

TEST(MarkdownLimits, DeepListsAreFlattened)
{
    QString markdown;
    // Each item is indented two more spaces than the last, which places it inside the one before:
    // 1000 levels.
    for (int i = 0; i < 1000; ++i)
        markdown += QString(i * 2, u' ') + QStringLiteral("- i\n");
    const Delta delta = deltaFromMarkdown(markdown);
    EXPECT_FALSE(delta.isEmpty());
    // The last break stands as an operation of its own, so it still has line attributes; a plain
    // one would have merged into the text before it.
    EXPECT_EQ(delta.operations().back().text(), QStringLiteral("\n"));
}

TEST(MarkdownLimits, OversizedInputIsRefused)
{
    // A QString takes two bytes per character, so half the limit plus one is the first length over
    // it.
    EXPECT_THROW((void)deltaFromMarkdown(QString(kMaxPasteBytes / 2 + 1, u'x')), PasteTooLargeError);
}

} // namespace
} // namespace richtext_test
