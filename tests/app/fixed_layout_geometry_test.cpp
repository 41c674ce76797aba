// tests/app/fixed_layout_geometry_test.cpp: normalised frames and crops, the layout history and
// the reading order of page items.
#include "app/fixed_layout/layout_history.h"
#include "app/fixed_layout/normalized_rect.h"
#include "app/fixed_layout/reading_order.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>
#include <concepts>
#include <limits>

namespace brevadine::app {
namespace {

// NaN compares unequal to everything, itself included, so a value that slips through a clamp
// unchanged fails any equality check below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ClampCase { const char *name; NormalizedRect input; NormalizedRect expected; };
class RectClamp : public ::testing::TestWithParam<ClampCase> {};
TEST_P(RectClamp, StaysInsideTheUnitSquare)
{
    // EXPECT_DOUBLE_EQ allows a few units in the last place, which the pulled-back origin needs:
    // it comes from a subtraction such as 1 - 0.1. A NaN that survived would still fail.
    const NormalizedRect r = GetParam().input.clamp();
    EXPECT_DOUBLE_EQ(r.x(), GetParam().expected.x());
    EXPECT_DOUBLE_EQ(r.y(), GetParam().expected.y());
    EXPECT_DOUBLE_EQ(r.width(), GetParam().expected.width());
    EXPECT_DOUBLE_EQ(r.height(), GetParam().expected.height());
}
// The size has to be settled before the origin. Width 5 becomes 1, which leaves no room, so x goes
// from 0.4 to 0; width 0.1 leaves room up to 0.9, so x 0.95 becomes 0.9. A size that is not finite
// falls to the minimum 0.01, not to the full 1, and so does a zero or negative one. An origin that
// is not finite becomes 0.
INSTANTIATE_TEST_SUITE_P(Cases, RectClamp, ::testing::Values(
    ClampCase{"inside_unchanged", {0.1, 0.2, 0.3, 0.4}, {0.1, 0.2, 0.3, 0.4}},
    ClampCase{"nan_width", {0.1, 0.1, kNaN, 0.5}, {0.1, 0.1, 0.01, 0.5}},
    ClampCase{"infinite_height", {0.1, 0.1, 0.5, kInf}, {0.1, 0.1, 0.5, 0.01}},
    ClampCase{"nan_origin", {kNaN, -kInf, 0.5, 0.5}, {0, 0, 0.5, 0.5}},
    ClampCase{"huge_width_forces_x_to_zero", {0.4, 0, 5, 0.5}, {0, 0, 1, 0.5}},
    ClampCase{"x_pulled_back", {0.95, 0, 0.1, 0.1}, {0.9, 0, 0.1, 0.1}},
    ClampCase{"negative_origin", {-0.2, -1, 0.2, 0.2}, {0, 0, 0.2, 0.2}},
    ClampCase{"zero_size", {0.5, 0.5, 0, -3}, {0.5, 0.5, 0.01, 0.01}}),
    [](const auto &info) { return std::string(info.param.name); });

// Text that does not parse gives an empty object, so a typing error in a test's JSON would show up
// as the fallback values and not as a parse error.
QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

TEST(NormalizedGeometry, JsonReadsOnlyFiniteNumbersWithEachTypesFallback)
{
    // A frame with no stored size falls back to the smallest one, 0.01, while a crop falls back to
    // the whole square. The two types therefore cannot share one reader with fixed defaults.
    EXPECT_EQ(NormalizedRect::fromJson({}), NormalizedRect(0, 0, 0.01, 0.01));
    EXPECT_EQ(NormalizedCrop::fromJson({}), NormalizedCrop(0, 0, 1, 1));
    // A string that spells a number, a null and a boolean are not numbers.
    EXPECT_EQ(NormalizedRect::fromJson(json(R"({"x":"0.5","y":null,"width":true,"height":0.5})")),
              NormalizedRect(0, 0, 0.01, 0.5));
    // The width is a string, so it takes the crop's fallback 1, and that pulls x from 0.25 back to
    // 0, just as the height does with y.
    EXPECT_EQ(NormalizedCrop::fromJson(json(R"({"x":0.25,"y":0.5,"width":"0.5","height":2})")),
              NormalizedCrop(0, 0, 1, 1));   // height 2 clamps to 1, which pulls y back to 0
    // With real numbers that fit (0.25 + 0.5 and 0.5 + 0.25 are both 0.75) nothing is moved.
    EXPECT_EQ(NormalizedCrop::fromJson(json(R"({"x":0.25,"y":0.5,"width":0.5,"height":0.25})")),
              NormalizedCrop(0.25, 0.5, 0.5, 0.25));

    // The count of four keys would catch an additional field in the stored form; the exact
    // comparison after it shows that writing and reading lose no digits.
    const QJsonObject written = NormalizedRect(0.1, 0.2, 0.3, 0.4).toJson();
    EXPECT_EQ(written.keys().size(), 4);
    EXPECT_EQ(NormalizedRect::fromJson(written), NormalizedRect(0.1, 0.2, 0.3, 0.4));
}

TEST(NormalizedGeometry, ParentMapsBothWaysAndTreatAZeroWideParentAsOneHundredth)
{
    const NormalizedRect parent(0.2, 0.2, 0.6, 0.4);
    const NormalizedRect child(0.5, 0.5, 0.5, 0.5);
    // The child's origin is scaled and shifted, its size only scaled: x = 0.2 + 0.5 * 0.6 = 0.5, y
    // = 0.2 + 0.5 * 0.4 = 0.4, width = 0.5 * 0.6 = 0.3, height = 0.5 * 0.4 = 0.2.
    const NormalizedRect outer = child.toParent(parent);
    EXPECT_DOUBLE_EQ(outer.x(), 0.5);
    EXPECT_DOUBLE_EQ(outer.y(), 0.4);
    EXPECT_DOUBLE_EQ(outer.width(), 0.3);
    EXPECT_DOUBLE_EQ(outer.height(), 0.2);
    // The way back divides, (0.5 - 0.2) / 0.6 = 0.5, and the rounding of both steps adds up, hence
    // the tolerance of 1e-12.
    const NormalizedRect back = outer.fromParent(parent);
    EXPECT_NEAR(back.x(), 0.5, 1e-12);
    EXPECT_NEAR(back.y(), 0.5, 1e-12);
    EXPECT_NEAR(back.width(), 0.5, 1e-12);
    EXPECT_NEAR(back.height(), 0.5, 1e-12);

    const NormalizedRect thin(0.3, 0, 0, 1);
    EXPECT_DOUBLE_EQ(NormalizedRect(0, 0, 1, 1).toParent(thin).width(), 0.01);
    // The child's 0.005 counts as 0.01 as well, so the result is 0.01 / 0.01 = 1; dividing the raw
    // widths would give a half, or infinity for the zero-wide parent.
    EXPECT_DOUBLE_EQ(NormalizedRect(0.3, 0, 0.005, 1).fromParent(thin).width(), 1.0);
    // A child reaching outside its parent is pulled back inside it.
    const NormalizedRect outside = NormalizedRect(0.9, 0.9, 0.1, 0.1).fromParent(parent);
    // Unclamped, x would be (0.9 - 0.2) / 0.6, about 1.17, with a width of about 0.17, so the
    // frame would lie wholly outside.
    EXPECT_LE(outside.x() + outside.width(), 1.0);
    EXPECT_LE(outside.y() + outside.height(), 1.0);
}

TEST(NormalizedGeometry, AFrameAndACropAreDifferentTypes)
{
    // Checked at compile time: a comparison of a frame with a crop must not build, because their
    // numbers refer to different squares.
    static_assert(!std::equality_comparable_with<NormalizedRect, NormalizedCrop>);
    EXPECT_EQ(NormalizedCrop(0.1, 0.1, 0.5, 0.5), NormalizedCrop(0.1, 0.1, 0.5, 0.5));
    EXPECT_NE(NormalizedCrop(0.1, 0.1, 0.5, 0.5).clamp(), NormalizedCrop(0.1, 0.1, 0.5, 0.6));
}

// `copies` is raised only by the copy function handed to the history. An ordinary C++ copy of a
// Counter leaves it as it is, which lets the tests tell the history's own copies from theirs.
struct Counter { int value = 0; int copies = 0; };
LayoutHistory<Counter> countingHistory()
{
    return LayoutHistory<Counter>([](const Counter &c) { return Counter{c.value, c.copies + 1}; });
}

TEST(LayoutHistoryTest, KeepsTheLastFiftyCheckpoints)
{
    LayoutHistory<Counter> history = countingHistory();
    // Checkpoints 0 to 50 are 51 states, one more than the history holds, so the oldest has to go.
    for (int i = 0; i < 51; ++i)
        history.checkpoint({i});
    int reached = -1;
    int undos = 0;
    Counter current{100};
    // Undo hands back 50 first and 1 last. Feeding the returned state in as the current one is
    // what an editor does, and it fills the redo side on the way.
    while (const std::optional<Counter> state = history.undo(current)) {
        reached = state->value;
        current = *state;
        ++undos;
    }
    EXPECT_EQ(undos, 50);
    EXPECT_EQ(reached, 1);   // state 0 was dropped
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.canRedo());
}

TEST(LayoutHistoryTest, UndoRedoRoundTripAndACheckpointClearsRedo)
{
    LayoutHistory<Counter> history = countingHistory();
    // With nothing to step back to, the state passed in must not land on the redo side either.
    EXPECT_FALSE(history.undo({7}).has_value());
    EXPECT_FALSE(history.canRedo());

    history.checkpoint({1});
    const std::optional<Counter> undone = history.undo({2});
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->value, 1);
    EXPECT_EQ(undone->copies, 1);   // copied on the way in; what leaves is handed over
    const std::optional<Counter> redone = history.redo(*undone);
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->value, 2);
    EXPECT_EQ(redone->copies, 0);   // undo was given a temporary: moved in, never copied

    // A state the caller still holds is copied in; one moved in is not.
    Counter moved = *redone;
    // The redo side now holds value 2 with no copy counted. The state coming out has two: one from
    // its checkpoint, one from the redo above.
    const std::optional<Counter> again = history.undo(std::move(moved));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->value, 1);
    EXPECT_EQ(again->copies, 2);    // redo copied *undone, which the test still held
    const std::optional<Counter> back = history.redo(Counter(*again));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value, 2);
    EXPECT_EQ(back->copies, 0);
    Counter kept{9};
    EXPECT_FALSE(history.redo(std::move(kept)).has_value());
    EXPECT_EQ(kept.value, 9);       // nothing to step to: the caller's state stays

    // Puts a state on the redo side again, so that the checkpoint below has something to clear.
    history.undo(*back);
    EXPECT_TRUE(history.canRedo());
    history.checkpoint({3});
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo({3}).has_value());
    history.clear();
    EXPECT_FALSE(history.canUndo());
}

QStringList ids(const QList<ReadingOrderItem> &items)
{
    QStringList out;
    for (const ReadingOrderItem &item : items)
        out << item.id;
    return out;
}

struct OrderCase { const char *name; QList<ReadingOrderItem> items; ReadingDirection direction; QStringList expected; };
class ReadingOrder : public ::testing::TestWithParam<OrderCase> {};
TEST_P(ReadingOrder, RowsTopToBottomThenAlongTheDirection)
{
    const QList<ReadingOrderItem> input = GetParam().items;
    EXPECT_EQ(ids(sortReadingOrder(input, GetParam().direction)), GetParam().expected);
    EXPECT_EQ(input, GetParam().items);
}
// Rows 0.10 and 0.12 are one row, so x decides and "a" comes first; 0.100 and 0.121 are two rows,
// so the higher "b" does. Right to left turns round the order by x, but neither the rows nor the
// order by id among equal positions.
INSTANTIATE_TEST_SUITE_P(Cases, ReadingOrder, ::testing::Values(
    OrderCase{"within_tolerance_same_row", {{"b", 0.6, 0.10}, {"a", 0.1, 0.12}}, ReadingDirection::leftToRight, {"a", "b"}},
    OrderCase{"beyond_tolerance_higher_first", {{"b", 0.6, 0.100}, {"a", 0.1, 0.121}}, ReadingDirection::leftToRight, {"b", "a"}},
    OrderCase{"right_to_left_row", {{"a", 0.1, 0.1}, {"b", 0.6, 0.1}, {"c", 0.3, 0.5}}, ReadingDirection::rightToLeft, {"b", "a", "c"}},
    OrderCase{"ties_by_id_ltr", {{"c", 0.2, 0.2}, {"a", 0.2, 0.2}, {"b", 0.2, 0.2}}, ReadingDirection::leftToRight, {"a", "b", "c"}},
    OrderCase{"ties_by_id_rtl", {{"c", 0.2, 0.2}, {"a", 0.2, 0.2}, {"b", 0.2, 0.2}}, ReadingDirection::rightToLeft, {"a", "b", "c"}},
    OrderCase{"empty", {}, ReadingDirection::leftToRight, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReadingOrderFuzz, AnyInputComesBackAsAPermutation)
{
    // The fixed seed gives the same lists on each run, so the round number in a failure is enough
    // to find its input again.
    QRandomGenerator random(79);
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf, 1e300};
    for (int round = 0; round < 300; ++round) {
        QList<ReadingOrderItem> items;
        // The bound is exclusive: lists have 0 to 39 items, the empty one included.
        const int count = random.bounded(40);
        for (int i = 0; i < count; ++i) {
            // Chains of rows 0.015 apart make the comparison intransitive.
            double y = random.bounded(10) * 0.015;
            double x = random.bounded(5) * 0.1;
            if (random.bounded(8) == 0)
                (random.bounded(2) ? x : y) = odd[random.bounded(4)];
            // Twelve possible ids for up to 39 items make duplicates common.
            items.append({QString::number(random.bounded(12)), x, y});
        }
        // Rows 0 and 0.015 match, and so do 0.015 and 0.03, but 0 and 0.03 do not. std::sort given
        // such a comparison has undefined behaviour and may lose items or read past the end, as it
        // may with NaN.
        const QList<ReadingOrderItem> sorted = sortReadingOrder(items, random.bounded(2) ? ReadingDirection::leftToRight : ReadingDirection::rightToLeft);
        ASSERT_EQ(sorted.size(), items.size());
        QStringList before = ids(items);
        QStringList after = ids(sorted);
        // Both id lists are sorted before comparing, so duplicates are counted too: an item lost
        // and another doubled would show even at equal size.
        std::ranges::sort(before);
        std::ranges::sort(after);
        ASSERT_EQ(before, after) << "round " << round;
    }
}

} // namespace
} // namespace brevadine::app
