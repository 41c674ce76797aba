// tests/export/screenplay/screenplay_paginator_test.cpp: the page estimate of scripts built to
// land on a page boundary, so that each rule (the blank line between elements, wrapping,
// headings kept with what follows, speeches split with the cue carried) moves the count when it
// is wrong; and random scripts, which must all end in a finite number of pages.
#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/stored_script.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace brevadine::screenplay {
namespace {

using Type = ScriptElementType;

ScriptBlock block(Type type, const QString &text)
{
    return ScriptBlock{QString(), type, text, {}};
}

// A text of `lines` lines at `width` characters: one word filling each line.
QString linesOf(int lines, int width)
{
    QStringList words;
    for (int line = 0; line < lines; ++line)
        words.push_back(QString(width, u'x'));
    return words.join(u' ');
}

QList<ScriptBlock> actions(int count)
{
    return QList<ScriptBlock>(count, block(Type::action, QStringLiteral("She waits.")));
}

QList<ScriptBlock> joined(QList<ScriptBlock> first, const QList<ScriptBlock> &then)
{
    first.append(then);
    return first;
}

ScriptDocument script(QList<ScriptBlock> blocks)
{
    return ScriptDocument{ScriptFormatProfile::screen, std::move(blocks)};
}

struct PageCase
{
    const char *name;
    QList<ScriptBlock> blocks;
    int pages;
};

class ScriptPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(ScriptPages, AreCountedAsTheScriptLayoutSetsThem)
{
    EXPECT_EQ(ScreenplayPaginator::pageCount(script(GetParam().blocks)), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptPages, ::testing::Values(
    PageCase{"no_blocks", {}, 1},
    PageCase{"an_empty_block", {block(Type::action, QString())}, 1},
    // 28 one-line blocks and 27 blank lines fill the 55 lines exactly.
    PageCase{"a_full_page", actions(28), 1},
    PageCase{"one_more", actions(29), 2},
    // Two 20-character words take one action line but two of dialogue, which wraps at 35; and
    // without a cue the speeches are not split.
    PageCase{"actions_of_two_words", QList<ScriptBlock>(28, block(Type::action, linesOf(2, 20))), 1},
    PageCase{"dialogue_wraps_narrower", QList<ScriptBlock>(28, block(Type::dialogue, linesOf(2, 20))), 2},
    PageCase{"a_long_action_split_55_55_10", {block(Type::action, linesOf(120, 60))}, 3},
    PageCase{"a_61_character_word_takes_two_lines", QList<ScriptBlock>(18, block(Type::action, QString(61, u'w'))), 1},
    PageCase{"and_a_19th_does_not_fit", QList<ScriptBlock>(19, block(Type::action, QString(61, u'w'))), 2},
    // 26 actions take 51 lines; the heading would fit at 53, but its 3-line action would not, so
    // both open page 2, where the 26 actions after them no longer fit.
    PageCase{"a_heading_goes_with_its_action",
             joined(joined(actions(26), {block(Type::sceneHeading, QStringLiteral("INT. HALL - NIGHT")),
                                         block(Type::action, linesOf(3, 60))}), actions(26)), 3},
    // 160 lines of speech: 53 under the cue on page 1, then the cue again and 53, 53 and 1.
    PageCase{"a_long_speech_carries_its_cue",
             {block(Type::character, QStringLiteral("MARA")), block(Type::dialogue, linesOf(160, 35))}, 4},
    // With exactly two lines left after the cue there is no room to split: the cue ends page 1
    // and the whole speech fills page 2.
    PageCase{"no_split_with_one_line_of_room",
             joined(actions(26), {block(Type::character, QStringLiteral("MARA")), block(Type::dialogue, linesOf(55, 35))}), 2},
    // A heading before a block that fills a page takes that page alone rather than none.
    PageCase{"a_heading_before_a_full_block",
             {block(Type::sceneHeading, QStringLiteral("EXT. ROAD")), block(Type::action, linesOf(54, 60))}, 2},
    // A heading longer than a page, which keeps with what follows: split like any block rather
    // than leaving a page that takes nothing.
    PageCase{"an_overlong_heading_is_split",
             {block(Type::sceneHeading, linesOf(60, 60)), block(Type::action, QStringLiteral("Rain."))}, 2},
    // Once the speech is over the cue is no longer carried: after the page that continues it,
    // 28 actions fill a page as they would any page.
    PageCase{"the_cue_is_carried_once",
             joined({block(Type::character, QStringLiteral("MARA")), block(Type::dialogue, linesOf(60, 35))}, actions(51)), 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScriptPageFragments, NameTheCueOnTheSplitPageAndTheOneThatContinuesIt)
{
    const QList<PageFragment> pages = ScreenplayPaginator::paginate(
        script(joined({block(Type::character, QStringLiteral("MARA")), block(Type::dialogue, linesOf(60, 35))}, actions(24))));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].continuedCharacter, QStringLiteral("MARA"));
    EXPECT_EQ(pages[1].continuedCharacter, QStringLiteral("MARA"));
    EXPECT_EQ(pages[2].continuedCharacter, std::nullopt);
}

TEST(ScriptText, WrapsWordsWholeAndCutsThoseLongerThanALine)
{
    EXPECT_EQ(ScreenplayPaginator::wrapText(QString(), 60), QStringList{QString()});
    EXPECT_EQ(ScreenplayPaginator::wrapText(QStringLiteral("  one   two "), 7), QStringList{QStringLiteral("one two")});
    EXPECT_EQ(ScreenplayPaginator::wrapText(QStringLiteral("one two three"), 7),
              (QStringList{QStringLiteral("one two"), QStringLiteral("three")}));
    EXPECT_EQ(ScreenplayPaginator::wrapText(QStringLiteral("ab ") + QString(12, u'c'), 5),
              (QStringList{QStringLiteral("ab"), QStringLiteral("ccccc"), QStringLiteral("ccccc"), QStringLiteral("cc")}));
    EXPECT_EQ(ScreenplayPaginator::wrapText(QString(5, u'd'), 5), QStringList{QStringLiteral("ddddd")});
    // The author's line breaks stay; blank lines in the middle too, those at the end go.
    EXPECT_EQ(ScreenplayPaginator::wrapText(QStringLiteral("one\ntwo three\n\nfour\n\n"), 7),
              (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QString(), QStringLiteral("four")}));
}

// Random scripts of every type and of blocks from empty to several pages long: each ends, in
// no more pages than its lines could fill one to a page.
TEST(ScriptPages, EveryRandomScriptEndsInFinitePages)
{
    QRandomGenerator random(20261228);
    for (int run = 0; run < 400; ++run) {
        QList<ScriptBlock> blocks;
        int lines = 0;
        const int count = random.bounded(1, 40);
        for (int i = 0; i < count; ++i) {
            const auto type = Type(random.bounded(kScriptElementTypeCount));
            const int blockLines = random.bounded(4) == 0 ? random.bounded(40, 140) : random.bounded(0, 4);
            const QString text = linesOf(blockLines, ScreenplayPaginator::charsPerLine(type));
            lines += int(ScreenplayPaginator::wrapText(text, ScreenplayPaginator::charsPerLine(type)).size());
            blocks.push_back(block(type, text));
        }
        for (qsizetype i = 0; i < blocks.size(); ++i)
            blocks[i].id = QString::number(i);
        const QList<PageFragment> pages = ScreenplayPaginator::paginate(script(blocks));
        EXPECT_GE(pages.size(), 1);
        EXPECT_LE(pages.size(), lines + 1) << "run " << run;
        // Every word is on a page once, in order: the pieces of a split block joined give its
        // words, and a carried cue repeats a cue already placed.
        static const QRegularExpression kSpace(QStringLiteral("\\s+"));
        QMap<QString, QStringList> placed;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QList<ScriptBlock> &on = pages[p].blocks;
            const bool carried = p > 0 && on.size() > 1 && on[0].type == Type::character && on[1].type == Type::dialogue
                && !pages[p - 1].blocks.isEmpty() && pages[p - 1].blocks.last().id == on[1].id;
            for (qsizetype b = carried ? 1 : 0; b < on.size(); ++b)
                placed[on[b].id] += on[b].text.split(kSpace, Qt::SkipEmptyParts);
        }
        for (const ScriptBlock &each : blocks)
            ASSERT_EQ(placed.value(each.id), each.text.split(kSpace, Qt::SkipEmptyParts)) << "run " << run << " block " << each.id.toStdString();
    }
}

TEST(StoredScriptPages, CountTheStoredBlocksAsTheEditorDoes)
{
    std::vector<protocol::ScreenplayBlock> stored;
    for (const ScriptBlock &each : joined(actions(28), {block(Type::character, QStringLiteral("MARA")), block(Type::dialogue, linesOf(60, 35))})) {
        protocol::ScreenplayBlock row;
        row.elementType = elementTypeName(each.type);
        row.text = each.text;
        stored.push_back(row);
    }
    const ScriptDocument read = scriptFromStored(QStringLiteral("screen"), stored);
    EXPECT_EQ(storedPageCount(stored), ScreenplayPaginator::pageCount(read));
    EXPECT_EQ(storedPageCount(stored), 3);
    // A type the editor does not know is counted as action rather than refusing the save: the
    // speech, set as action, is no longer split under its cue and takes two pages of its own.
    stored.back().elementType = QStringLiteral("montage");
    EXPECT_EQ(storedPageCount(stored), 4);
    EXPECT_THROW((void)scriptFromStored(QStringLiteral("screen"), stored), StoredScriptError);
}

} // namespace
} // namespace brevadine::screenplay
