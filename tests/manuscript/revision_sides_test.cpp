// tests/manuscript/revision_sides_test.cpp: what the comparison's two panes hold for a table of
// snapshot and present texts, the marks' colour texts, the closing line break of a side, and the
// snapshot panel's count and word texts.
#include "app/components/manuscript/revision_diff_dialog.h"
#include "app/components/manuscript/revisions_panel.h"
#include "app/state/scene_revisions.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using richtext::Delta;

// A side as text with its marked runs in brackets: "x [y]".
QString sideText(const Delta &side)
{
    QString shown;
    for (const richtext::Operation &op : side.operations())
        shown += op.hasAttributes() ? u'[' + op.text() + u']' : op.text();
    return shown;
}

// One row of the table. Each text may be Delta JSON, plain text, an empty string or absent, and
// the two expected sides are written in the bracket notation of sideText.
struct SidesCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char *name;
    std::optional<QString> snapshot;
    std::optional<QString> current;
    QString left;
    QString right;
};

class RevisionSides : public ::testing::TestWithParam<SidesCase> {};

TEST_P(RevisionSides, MarkWhatEachSideAloneHas)
{
    // Both texts pass through extractText before they are compared, so a row can set JSON against
    // plain text, and formatting such as bold is gone before the diff starts.
    const QList<DiffOp> steps = computeDiff(extractText(GetParam().snapshot), extractText(GetParam().current));
    EXPECT_EQ(sideText(buildLeftDelta(steps)), GetParam().left);
    EXPECT_EQ(sideText(buildRightDelta(steps)), GetParam().right);
}

// The rows also fix the edge cases. A side left with no text holds a lone unmarked line break. The
// closing break of a JSON text is dropped, so "Snow\n" shows as "Snow", while a plain text keeps
// its two closing blanks and has them marked. A changed gap is marked as a whole: one blank
// against two gives "[ ]" and "[  ]".
INSTANTIATE_TEST_SUITE_P(Texts, RevisionSides, ::testing::Values(
    SidesCase{"identical", QStringLiteral(R"([{"insert":"Snow fell.\n"}])"), QStringLiteral(R"([{"insert":"Snow fell.\n"}])"),
              QStringLiteral("Snow fell."), QStringLiteral("Snow fell.")},
    SidesCase{"empty_snapshot", QString(), QStringLiteral(R"([{"insert":"Snow fell.\n"}])"),
              QStringLiteral("\n"), QStringLiteral("[Snow fell.]")},
    SidesCase{"no_current_text", QStringLiteral(R"([{"insert":"Snow fell.\n"}])"), std::nullopt,
              QStringLiteral("[Snow fell.]"), QStringLiteral("\n")},
    SidesCase{"one_word_replaced", QStringLiteral("x y"), QStringLiteral("x z"), QStringLiteral("x [y]"), QStringLiteral("x [z]")},
    SidesCase{"wider_gap", QStringLiteral("a b"), QStringLiteral("a  b"), QStringLiteral("a[ ]b"), QStringLiteral("a[  ]b")},
    SidesCase{"case_only", QStringLiteral("Snow"), QStringLiteral("snow"), QStringLiteral("[Snow]"), QStringLiteral("[snow]")},
    SidesCase{"bold_only", QStringLiteral(R"([{"insert":"Snow "},{"insert":"fell","attributes":{"bold":true}},{"insert":"\n"}])"),
              QStringLiteral(R"([{"insert":"Snow fell\n"}])"), QStringLiteral("Snow fell"), QStringLiteral("Snow fell")},
    SidesCase{"plain_text_keeps_its_end", QStringLiteral("Snow  "), QStringLiteral(R"([{"insert":"Snow\n"}])"),
              QStringLiteral("Snow[  ]"), QStringLiteral("Snow")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RevisionSideMarks, AreTheRedAndGreenWithAFifthOfThemBehind)
{
    // The texts differ in their last word only, so the marked run is the last operation on each
    // side and back() finds it.
    const QList<DiffOp> steps = computeDiff(QStringLiteral("x y"), QStringLiteral("x z"));
    const Delta left = buildLeftDelta(steps);
    const richtext::AttributeMap &removed = left.operations().back().attributes();
    EXPECT_EQ(*removed.find(u"color"), "#EF5350");
    // Qt writes the opacity first, as #AARRGGBB: 0x33 is 51, and 51 of 255 is the fifth in the
    // test's name. The remaining six digits repeat the text colour.
    EXPECT_EQ(*removed.find(u"background"), "#33EF5350");
    const Delta right = buildRightDelta(steps);
    const richtext::AttributeMap &added = right.operations().back().attributes();
    EXPECT_EQ(*added.find(u"color"), "#4CAF50");
    EXPECT_EQ(*added.find(u"background"), "#334CAF50");
}

TEST(RevisionSideDocument, EndsWithOneLineBreak)
{
    // A missing break is added, one already there is not doubled, and a side that is only a break
    // stays a single empty line.
    EXPECT_EQ(buildDocument(Delta().insert(QStringLiteral("x"))).toPlainText(), QStringLiteral("x\n"));
    EXPECT_EQ(buildDocument(Delta().insert(QStringLiteral("x\n"))).toPlainText(), QStringLiteral("x\n"));
    EXPECT_EQ(buildDocument(Delta().insert(QStringLiteral("\n"))).toPlainText(), QStringLiteral("\n"));
    // A marked last run gets a plain break after it, so the mark does not run on.
    Delta marked;
    marked.insert(QStringLiteral("y"), richtext::AttributeMap{{QStringLiteral("color"), "#EF5350"}});
    EXPECT_EQ(buildDocument(marked).toPlainText(), QStringLiteral("y\n"));
}

TEST(SnapshotTexts, CountWordsAndSnapshots)
{
    EXPECT_EQ(snapshotWordCount(std::nullopt), 0);
    EXPECT_EQ(snapshotWordCount(QStringLiteral(" \n\t ")), 0);
    // Leading, doubled and closing blanks make no empty words, so this counts one, two and three.
    // Splitting at each single blank would count more.
    EXPECT_EQ(snapshotWordCount(QStringLiteral("  one  two\nthree  ")), 3);
    EXPECT_EQ(snapshotWordCount(QStringLiteral("one\u00A0two\u2003three")), 3);   // Unicode blanks part words too
    // Only a count of one takes the singular; zero reads as a plural.
    EXPECT_EQ(snapshotCountText(0), QStringLiteral("0 snapshots"));
    EXPECT_EQ(snapshotCountText(1), QStringLiteral("1 snapshot"));
    EXPECT_EQ(snapshotCountText(2), QStringLiteral("2 snapshots"));
}

} // namespace
} // namespace brevadine::app::testing
