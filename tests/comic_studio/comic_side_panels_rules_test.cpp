// tests/comic_studio/comic_side_panels_rules_test.cpp: the rules under the side panels: the
// sliders' clamps and steps, reading orders rewritten by a drop, element labels, and spreads
// renumbered after a tile is dropped, and a press held by its row through another device's update.
#include "app/comic_studio/comic_labeled_slider.h"
#include "app/comic_studio/comic_page_rail.h"
#include "app/comic_studio/comic_reading_order_panel.h"
#include "app/comic_studio/comic_reorder_list.h"
#include "tests/comic_books/comic_records.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using comic_books::ComicElementData;
using comic_books::ComicElementType;
using comic_books::ComicPageData;
using comic_books::ComicPanelData;
using comic_books::fixtures::testId;

// A fresh slider is built for each case, given the stored value, and read back through its label.
// The label carries the clamped value, while the moved spy must stay empty: a slider that
// signalled here would turn opening a panel into an edit of the comic.
TEST(ComicLabeledSlider, ShowsTheStoredValueClampedIntoItsRangeWithoutChangingIt)
{
    struct Case
    {
        QString label;
        double minimum, maximum;
        // The decimals fix the digits in the label whatever the value: 18 is shown as 18.00 with
        // two and 12 as 12.0 with one.
        int steps, decimals;
        double stored;
        QString shown;
    };
    // Cases fall below, inside and above their ranges: 20 in 0 to 12 shows 12.0, and -40 in -15 to
    // 15 shows -15.0. NaN has its own case because every ordering comparison with it is false, so
    // a clamp made of comparisons alone would let it through to the label.
    const Case cases[] = {
        {u"Border width"_s, 0, 12, 24, 1, 20, u"Border width 12.0"_s},
        {u"Border width"_s, 0, 12, 24, 1, -3, u"Border width 0.0"_s},
        {u"Gutter"_s, 0, 36, 36, 1, 12, u"Gutter 12.0"_s},
        {u"Rotation"_s, -15, 15, 60, 1, 7.5, u"Rotation 7.5"_s},
        {u"Rotation"_s, -15, 15, 60, 1, -40, u"Rotation -15.0"_s},
        {u"Font size"_s, 6, 96, 90, 2, 120, u"Font size 96.00"_s},
        {u"Font size"_s, 6, 96, 90, 2, 18, u"Font size 18.00"_s},
        {u"Tail horizontal"_s, -1, 2, 0, 2, 3.2, u"Tail horizontal 2.00"_s},
        {u"Width"_s, 0.05, 1, 0, 2, 0.01, u"Width 0.05"_s},
        {u"Horizontal"_s, 0, 1, 0, 2, std::nan(""), u"Horizontal 0.00"_s},
    };
    for (const Case &c : cases) {
        ComicLabeledSlider slider(c.label, c.minimum, c.maximum, c.steps, c.decimals);
        // The spy is attached before setValue, otherwise a signal sent by that call would go
        // unrecorded.
        QSignalSpy moved(&slider, &ComicLabeledSlider::moved);
        slider.setValue(c.stored);
        EXPECT_EQ(slider.labelText(), c.shown) << c.label.toStdString() << " " << c.stored;
        EXPECT_TRUE(moved.isEmpty()) << "showing a value is no edit";
    }
}

// One step is the range divided by the step count: (96 - 6) / 90 = 1 for the font size, (15 + 15)
// / 60 = 0.5 for the rotation.
TEST(ComicLabeledSlider, MovesInWholeStepsAndAKeyIsOneGesture)
{
    ComicLabeledSlider size(u"Font size"_s, 6, 96, 90, 2);
    // Positions 0 and 90 are the two ends of the range, giving exactly 6 and 96.
    for (int position : {0, 1, 12, 90})
        EXPECT_DOUBLE_EQ(size.valueAt(position), 6.0 + position);
    ComicLabeledSlider rotation(u"Rotation"_s, -15, 15, 60, 1);
    // The starting value is set before the signals are connected, so the list holds only what the
    // key step causes.
    rotation.setValue(0);
    QList<QString> calls;
    QObject::connect(&rotation, &ComicLabeledSlider::started, [&] { calls << u"start"_s; });
    QObject::connect(&rotation, &ComicLabeledSlider::moved, [&](double value) { calls << QString::number(value); });
    QObject::connect(&rotation, &ComicLabeledSlider::finished, [&] { calls << u"end"_s; });
    // This is the action an arrow key triggers in QSlider. It brings no press or release of the
    // handle, so the start and end around the single move have to come from ComicLabeledSlider
    // itself.
    rotation.slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(calls, (QList<QString>{u"start"_s, u"0.5"_s, u"end"_s}));
}

// The panel's id is not copied into the elements handed in; a caller nesting elements passes the
// same number to element() as their panelId.
ComicPanelData panel(int id, qint64 sortOrder, qint64 readingOrder, QList<ComicElementData> elements = {})
{
    ComicPanelData made;
    made.id = testId(id).toString();
    made.sortOrder = sortOrder;
    made.readingOrder = readingOrder;
    made.elements = std::move(elements);
    return made;
}

// Without a panelId the element belongs to the page itself. An empty text is not assigned, so the
// field keeps its default rather than holding an empty string.
ComicElementData element(int id, qint64 readingOrder, std::optional<int> panelId = std::nullopt,
                         ComicElementType type = ComicElementType::balloon, const QString &text = {})
{
    ComicElementData made;
    made.id = testId(id).toString();
    made.type = type;
    made.readingOrder = readingOrder;
    if (panelId)
        made.panelId = testId(*panelId).toString();
    if (!text.isEmpty())
        made.text = text;
    return made;
}

// The orders come back in the stored sequence of page.panels, not in reading order, so entry 0
// belongs to panel 1 in the test below wherever that panel is read.
QList<qint64> panelOrders(const ComicPageData &page)
{
    QList<qint64> orders;
    for (const ComicPanelData &p : page.panels)
        orders << p.readingOrder;
    return orders;
}

TEST(ComicReadingOrder, PanelsAreListedByReadingOrderAndADropRenumbersThemFromZero)
{
    ComicPageData page;
    // Sort order and reading order disagree on purpose: a list by sort order or by storage would
    // give 1, 2, 3 instead of 2, 3, 1.
    page.panels = {panel(1, 0, 5), panel(2, 1, 0), panel(3, 2, 2)};
    QStringList ids;
    for (const ComicPanelData &p : comicPanelsInReadingOrder(page))
        ids << p.id;
    EXPECT_EQ(ids, (QStringList{testId(2).toString(), testId(3).toString(), testId(1).toString()}));

    // Whatever the drop, the list ends as 0, 1, 2 in the order shown; sort order untouched.
    const ComicPageData same = comicPanelOrderMoved(page, 1, 1);
    // A drop onto the row's own place still closes the gaps: the list 2, 3, 1 had orders 0, 2, 5
    // and now has 0, 1, 2, which reads 2, 0, 1 by stored panel.
    EXPECT_EQ(panelOrders(same), (QList<qint64>{2, 0, 1}));
    // Both arguments are positions in the list as shown, not in page.panels; position 2 is panel
    // 1.
    const ComicPageData moved = comicPanelOrderMoved(page, 2, 0);   // panel 1 first
    EXPECT_EQ(panelOrders(moved), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(moved.panels[0].sortOrder, 0);
    // The target is the row's final position: taking panel 2 out leaves 3, 1, and putting it at 2
    // gives 3, 1, 2.
    const ComicPageData last = comicPanelOrderMoved(page, 0, 2);    // panel 2 last
    EXPECT_EQ(panelOrders(last), (QList<qint64>{1, 2, 0}));
}

TEST(ComicReadingOrder, PageAndPanelElementsFormOneSequenceWithTiesByIdAndPanelsKeepTheirOrder)
{
    ComicPageData page;
    page.panels = {panel(10, 0, 4, {element(3, 1, 10), element(4, 7, 10)})};
    // The page's elements are stored against their reading order, and element 2 ties with element
    // 3 inside the panel, so neither storage nor the container can decide the sequence.
    page.elements = {element(2, 1), element(1, 0)};
    QStringList ids;
    for (const ComicElementData &e : comicElementsInReadingOrder(page))
        ids << e.id;
    // 1 (order 0), then 2 and 3 tied at 1 by id, then 4.
    EXPECT_EQ(ids, (QStringList{testId(1).toString(), testId(2).toString(), testId(3).toString(), testId(4).toString()}));

    // The panel's element 4 dragged to the top, ahead of the page-level ones.
    const ComicPageData moved = comicElementOrderMoved(page, 3, 0);
    // Searches page and panel elements alike. A missing element gives -1, which matches none of
    // the expected orders, so one lost in the move fails the test.
    const auto orderOf = [&](int id) {
        for (const ComicElementData &e : comicElementsInReadingOrder(moved))
            if (e.id == testId(id).toString())
                return e.readingOrder;
        return qint64(-1);
    };
    // The sequence 1, 2, 3, 4 becomes 4, 1, 2, 3 and is numbered from 0, which also ends the tie
    // between 2 and 3.
    EXPECT_EQ(orderOf(4), 0);
    EXPECT_EQ(orderOf(1), 1);
    EXPECT_EQ(orderOf(2), 2);
    EXPECT_EQ(orderOf(3), 3);
    EXPECT_EQ(moved.panels[0].readingOrder, 4) << "panel orders are not touched";
    // Dragging element 4 ahead of the page's elements changes when it is read, not where it lives:
    // it stays in its panel.
    EXPECT_EQ(moved.panels[0].elements.size(), 2);
}

TEST(ComicReadingOrder, LabelsNameTheKindAndAreCutByCodePoints)
{
    const QString fifty = QString(50, u'a');
    const QString emoji = QString(40, u'b') + u"😀😀😀😀😀"_s;   // 40 + 5 code points, 50 UTF-16 units
    // The limit counts the prefix. "Balloon: " is 9 code points, so 35 letters make 44 and stay
    // whole, while anything longer keeps its first 41 and gains the ellipsis. In the last case 9 +
    // 26 + 10 = 45 is cut to 9 + 26 + 6; counting UTF-16 units would leave only three emoji.
    const std::pair<ComicElementData, QString> cases[] = {
        {element(1, 0, {}, ComicElementType::artwork), u"Artwork"_s},
        {element(1, 0, {}, ComicElementType::text), u"Page text"_s},
        {element(1, 0, {}, ComicElementType::caption, u"Dawn"_s), u"Caption: Dawn"_s},
        {element(1, 0, {}, ComicElementType::soundEffect), u"Sound effect: "_s},
        {element(1, 0, {}, ComicElementType::balloon, fifty), u"Balloon: "_s + QString(32, u'a') + u"…"_s},
        {element(1, 0, {}, ComicElementType::balloon, QString(35, u'c')), u"Balloon: "_s + QString(35, u'c')},   // exactly 44
        {element(1, 0, {}, ComicElementType::caption, emoji), u"Caption: "_s + QString(32, u'b') + u"…"_s},
        {element(1, 0, {}, ComicElementType::caption, QString(26, u'd') + u"😀😀😀😀😀😀😀😀😀😀"_s),
         u"Caption: "_s + QString(26, u'd') + u"😀😀😀😀😀😀…"_s},
    };
    for (const auto &[e, label] : cases)
        EXPECT_EQ(comicElementLabel(e), label) << label.toStdString();
}

TEST(ComicPageRail, ADroppedTileRenumbersEverySpreadFromZero)
{
    ComicSpreads spreads;
    for (int i = 0; i < 3; ++i) {
        protocol::ComicBookSpread spread;
        spread.id = testId(100 + i);
        spread.sortOrder = 10 * (2 - i);   // stored out of order: 20, 10, 0
        spreads.push_back(spread);
    }
    // Sorted they are 102, 101, 100; the third (100) dragged to the top.
    const ComicSpreads moved = comicSpreadsMoved(spreads, 2, 0);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].id, testId(100));
    EXPECT_EQ(moved[1].id, testId(102));
    EXPECT_EQ(moved[2].id, testId(101));
    // The old spacing of ten is gone, and each spread's sort order equals its index in the
    // returned list.
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i].sortOrder, qint64(i));
}

// The pointer on a row of a list, as the window system would send it.
void sendMouse(QWidget &widget, QEvent::Type type, QPoint at)
{
    // Qt reports the button that caused the event apart from those held after it: a move is caused
    // by none with the left one held, and a release names the left one with none held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The key is a row's identity: the same key in two lists stands for the same row, whatever its
// index.
QList<ComicReorderRow> rowsKeyed(const QStringList &keys)
{
    QList<ComicReorderRow> rows;
    for (const QString &key : keys)
        rows << ComicReorderRow{key, QString(), key, {}, false};
    return rows;
}

// The press has to be remembered by key, not by index. In the first case b is pressed at 1 and
// ends at 2, where index 1 would now open a; in the third, c is pressed at 2 in a list that
// shrinks to two rows.
TEST(ComicReorderList, APressFollowsItsRowThroughAnUpdateFromAnotherDevice)
{
    struct Case
    {
        const char *name;
        QStringList before;
        int pressed;           // the row pressed, in `before`
        QStringList during;    // the rows another device's update brings while the pointer is down
        int droppedAt;         // a drag onto this row of `during`; -1 for a tap
        QString opened;        // the row a tap opens, or none
        QString moved;         // the row a drag moves, or none
    };
    const Case cases[] = {
        {"a row added above the pressed one, then a tap", {u"a"_s, u"b"_s, u"c"_s}, 1, {u"x"_s, u"a"_s, u"b"_s, u"c"_s}, -1, u"b"_s, {}},
        {"the pressed row removed, then a tap", {u"a"_s, u"b"_s, u"c"_s}, 1, {u"a"_s, u"c"_s}, -1, {}, {}},
        {"a row removed above the dragged one", {u"a"_s, u"b"_s, u"c"_s}, 2, {u"b"_s, u"c"_s}, 0, {}, u"c"_s},
        {"the rows reordered under the dragged one", {u"a"_s, u"b"_s, u"c"_s}, 0, {u"c"_s, u"b"_s, u"a"_s}, 1, {}, u"a"_s},
        {"the dragged row removed", {u"a"_s, u"b"_s, u"c"_s}, 0, {u"b"_s, u"c"_s}, 1, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ComicReorderList list(ComicReorderList::Look::rows);
        list.setRows(rowsKeyed(c.before));
        // No layout sizes the list here, so it gets a width by hand, and the height is read after
        // setRows.
        list.resize(200, list.height());
        QSignalSpy opened(&list, &ComicReorderList::activated);
        QSignalSpy moved(&list, &ComicReorderList::moved);
        const QPoint press = list.rowRect(c.pressed).center();
        sendMouse(list, QEvent::MouseButtonPress, press);
        // This move comes before the update, so the rows change in the middle of a drag and not
        // merely of a press.
        if (c.droppedAt >= 0)
            sendMouse(list, QEvent::MouseMove, press + QPoint(0, 10));   // the drag under way
        list.setRows(rowsKeyed(c.during));
        // A drag's target is measured after the update because droppedAt counts in the new rows; a
        // tap lets go where it pressed, whatever row lies there now.
        const QPoint release = c.droppedAt >= 0 ? list.rowRect(c.droppedAt).center() : press;
        if (c.droppedAt >= 0)
            sendMouse(list, QEvent::MouseMove, release);
        sendMouse(list, QEvent::MouseButtonRelease, release);

        QStringList shown;
        for (const ComicReorderRow &row : list.rows())
            shown << row.key;
        EXPECT_EQ(shown, c.during) << "the update is shown, not held back until the pointer is let go";
        // The signals count in the rows as they are now, which is what the list's owner holds.
        if (c.opened.isEmpty()) {
            EXPECT_EQ(opened.count(), 0);
        } else {
            // The count is asserted before first() is called, since reading from an empty spy is
            // invalid. A failure here ends the whole test, leaving the later cases unrun.
            ASSERT_EQ(opened.count(), 1);
            const int at = opened.first().first().toInt();
            ASSERT_TRUE(at >= 0 && at < c.during.size()) << at;
            EXPECT_EQ(c.during[at], c.opened);
        }
        if (c.moved.isEmpty()) {
            EXPECT_EQ(moved.count(), 0);
        } else {
            ASSERT_EQ(moved.count(), 1);
            const int from = moved.first().at(0).toInt();
            ASSERT_TRUE(from >= 0 && from < c.during.size()) << from;
            EXPECT_EQ(c.during[from], c.moved);
            EXPECT_EQ(moved.first().at(1).toInt(), c.droppedAt);
        }
    }
}

// The same rule seen through the rail, which reports a spread's id instead of an index. Spread 201
// is pressed at 1 and pushed to 2 by the new one; the old index would select 200, and the new
// index looked up in the old spreads would select 202.
TEST(ComicPageRail, ATapOnATileSelectsItsSpreadWhenASpreadWasAddedAboveItMeanwhile)
{
    ComicSpreads spreads;
    for (int i = 0; i < 3; ++i) {
        protocol::ComicBookSpread spread;
        spread.id = testId(200 + i);
        spread.sortOrder = i;
        spreads.push_back(spread);
    }
    ComicPageRail rail;
    rail.setSpreads(spreads, std::nullopt);
    ComicReorderList *tiles = rail.tiles();
    tiles->resize(ComicPageRail::kWidth, tiles->height());
    // Ids are collected in a list rather than a single variable so that a second selection from
    // one tap would show.
    std::vector<protocol::Uuid> selected;
    QObject::connect(&rail, &ComicPageRail::selectSpread, [&](const protocol::Uuid &id) { selected.push_back(id); });
    // The point is taken before the update and used again for the release, so the pointer stays
    // still while the tiles shift.
    const QPoint second = tiles->rowRect(1).center();
    sendMouse(*tiles, QEvent::MouseButtonPress, second);
    protocol::ComicBookSpread added;
    added.id = testId(299);
    // The spread is appended to the vector, so only its sort order puts it above the others.
    added.sortOrder = -1;   // another device put a spread first
    spreads.push_back(added);
    rail.setSpreads(spreads, std::nullopt);
    sendMouse(*tiles, QEvent::MouseButtonRelease, second);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front(), testId(201)) << "the spread whose tile was pressed";
}

} // namespace
} // namespace brevadine::app::testing
