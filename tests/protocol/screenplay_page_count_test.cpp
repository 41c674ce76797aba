// tests/protocol/screenplay_page_count_test.cpp: the page estimate of scripts built to land on a
// page boundary, so that each rule (the blank line between elements, wrapping, headings kept
// with what follows, speeches split with the cue carried) moves the count when it is wrong.
#include "protocol/screenplay_page_count.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::protocol {
namespace {

ScreenplayBlock block(const char *type, const QString &text)
{
    return ScreenplayBlock{.documentId = Uuid(), .sortOrder = 0, .elementType = QString::fromLatin1(type), .text = text,
                           .createdAt = Timestamp::fromMicrosecondsSinceEpoch(0)};
}

// A text of `lines` lines at `width` characters: one word filling each line.
QString linesOf(int lines, int width)
{
    QStringList words;
    for (int line = 0; line < lines; ++line)
        words.push_back(QString(width, u'x'));
    return words.join(u' ');
}

std::vector<ScreenplayBlock> actions(int count)
{
    return std::vector<ScreenplayBlock>(std::size_t(count), block("action", QStringLiteral("She waits.")));
}

std::vector<ScreenplayBlock> joined(std::vector<ScreenplayBlock> first, const std::vector<ScreenplayBlock> &then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

struct PageCase
{
    const char *name;
    std::vector<ScreenplayBlock> blocks;
    int pages;
};

class ScriptPages : public testing::TestWithParam<PageCase> {};

TEST_P(ScriptPages, AreCountedAsTheScriptLayoutSetsThem)
{
    EXPECT_EQ(screenplayPageCount(GetParam().blocks), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptPages, testing::Values(
    PageCase{"no_blocks", {}, 1},
    PageCase{"an_empty_block", {block("action", QString())}, 1},
    // 28 one-line blocks and 27 blank lines fill the 55 lines exactly.
    PageCase{"a_full_page", actions(28), 1},
    PageCase{"one_more", actions(29), 2},
    // Two 20-character words take one action line but two of dialogue, which wraps at 35; and
    // without a cue the speeches are not split.
    PageCase{"actions_of_two_words", std::vector(28, block("action", linesOf(2, 20))), 1},
    PageCase{"dialogue_wraps_narrower", std::vector(28, block("dialogue", linesOf(2, 20))), 2},
    PageCase{"a_long_action_split_55_55_10", {block("action", linesOf(120, 60))}, 3},
    // 26 actions take 51 lines; the heading would fit at 53, but its 3-line action would not, so
    // both open page 2, where the 26 actions after them no longer fit.
    PageCase{"a_heading_goes_with_its_action",
             joined(joined(actions(26), {block("sceneHeading", QStringLiteral("INT. HALL - NIGHT")),
                                         block("action", linesOf(3, 60))}), actions(26)), 3},
    // 160 lines of speech: 53 under the cue on page 1, then the cue again and 53, 53 and 1.
    PageCase{"a_long_speech_carries_its_cue",
             {block("character", QStringLiteral("MARA")), block("dialogue", linesOf(160, 35))}, 4},
    // With exactly two lines left after the cue there is no room to split: the cue ends page 1
    // and the whole speech fills page 2.
    PageCase{"no_split_with_one_line_of_room",
             joined(actions(26), {block("character", QStringLiteral("MARA")), block("dialogue", linesOf(55, 35))}), 2},
    // A heading before a block that fills a page takes that page alone rather than none.
    PageCase{"a_heading_before_a_full_block", {block("sceneHeading", QStringLiteral("EXT. ROAD")), block("action", linesOf(54, 60))}, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScriptText, WrapsWordsWholeAndCutsThoseLongerThanALine)
{
    EXPECT_EQ(wrapScriptText(QString(), 60), QStringList{QString()});
    EXPECT_EQ(wrapScriptText(QStringLiteral("  one   two "), 7), QStringList{QStringLiteral("one two")});
    EXPECT_EQ(wrapScriptText(QStringLiteral("one two three"), 7), (QStringList{QStringLiteral("one two"), QStringLiteral("three")}));
    EXPECT_EQ(wrapScriptText(QStringLiteral("ab ") + QString(12, u'c'), 5),
              (QStringList{QStringLiteral("ab"), QStringLiteral("ccccc"), QStringLiteral("ccccc"), QStringLiteral("cc")}));
    EXPECT_EQ(wrapScriptText(QString(5, u'd'), 5), QStringList{QStringLiteral("ddddd")});
}

} // namespace
} // namespace brevadine::protocol
