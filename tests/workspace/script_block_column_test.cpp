// tests/workspace/script_block_column_test.cpp: the script's views held in groups stay in the
// order they were put in, shown one below the other, through takes and inserts anywhere: at the
// top, inside a group, between two, at the end, a few views or many.
#include "app/screenplay/script_block_column.h"
#include "app/screenplay/script_block_widget.h"

#include <QApplication>
#include <QLayout>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brevadine::app::testing {
namespace {

class ScriptBlockColumnOrder : public ::testing::Test
{
protected:
    ScriptBlockColumnOrder()
    {
        column = new QVBoxLayout(&sheet);
        column->setSpacing(0);
        column->addStretch(1);
        views = std::make_unique<ScriptBlockColumn>(&sheet, column);
        sheet.resize(400, 600);
        sheet.show();
    }

    ScriptBlockWidget *made()
    {
        auto *view = new ScriptBlockWidget({}, &sheet);
        view->setObjectName(QString::number(++count));
        return view;
    }
    // Compared as vectors: QList's == hands memcmp the null data of two empty lists, which the
    // sanitized build reports.
    static std::vector<ScriptBlockWidget *> order(const QList<ScriptBlockWidget *> &list) { return {list.begin(), list.end()}; }
    // The column shows the model: the same views in the same order, each shown below the last.
    void expectShows(const QList<ScriptBlockWidget *> &model, const char *step)
    {
        SCOPED_TRACE(step);
        ASSERT_EQ(order(views->views()), order(model));
        ASSERT_EQ(views->count(), model.size());
        sheet.layout()->activate();
        for (QWidget *group : sheet.findChildren<QWidget *>(QStringLiteral("scriptBlockGroup"), Qt::FindDirectChildrenOnly))
            if (group->layout())
                group->layout()->activate();
        int previous = -1;
        for (ScriptBlockWidget *view : model) {
            EXPECT_FALSE(view->isHidden()) << view->objectName().toStdString();
            const int top = view->mapTo(&sheet, QPoint(0, 0)).y();
            EXPECT_GT(top, previous) << view->objectName().toStdString();
            previous = top;
        }
    }

    QWidget sheet;
    QVBoxLayout *column;
    std::unique_ptr<ScriptBlockColumn> views;
    int count = 0;
};

TEST_F(ScriptBlockColumnOrder, HoldsTheViewsInOrderThroughTakesAndInsertsAnywhere)
{
    constexpr qsizetype kGroup = ScriptBlockColumn::kGroupSize;
    QList<ScriptBlockWidget *> model;
    const auto insert = [&](qsizetype at, qsizetype many) {
        QList<ScriptBlockWidget *> added;
        for (qsizetype n = 0; n < many; ++n)
            added.push_back(made());
        views->insert(at, added);
        for (qsizetype n = 0; n < many; ++n)
            model.insert(at + n, added[n]);
    };
    // A view moved: taken out and put back elsewhere, as a block moved up or down.
    const auto move = [&](qsizetype from, qsizetype to) {
        ScriptBlockWidget *moved = model.takeAt(from);
        views->take(from, from + 1);
        views->insert(to, {moved});
        model.insert(to, moved);
    };
    insert(0, 150);   // a script opens: its first views
    expectShows(model, "opened");
    insert(model.size(), 200);   // the rest, a chunk later
    expectShows(model, "built");
    insert(kGroup, 1);   // between two groups
    insert(kGroup / 2, 3);   // inside one
    insert(0, 1);   // at the top
    expectShows(model, "a few added");
    insert(kGroup + 5, 3 * kGroup);   // many inside a group, which is cut in two
    expectShows(model, "many added inside a group");
    move(kGroup, kGroup - 1);   // across a group's edge
    move(3, model.size() - 1);
    move(model.size() - 1, 0);
    expectShows(model, "moved");
    views->take(kGroup - 2, 3 * kGroup);   // groups emptied on the way
    model.remove(kGroup - 2, 3 * kGroup - (kGroup - 2));
    expectShows(model, "a span taken");

    QRandomGenerator random(121);   // the same walk each run
    for (int step = 0; step < 300; ++step) {
        const qsizetype size = model.size();
        switch (random.bounded(3)) {
        case 0:
            insert(random.bounded(int(size) + 1), random.bounded(4) == 0 ? random.bounded(1, 3 * int(kGroup)) : 1);
            break;
        case 1:
            if (size > 1)
                move(random.bounded(int(size)), random.bounded(int(size) - 1));
            break;
        default:
            if (size > 0) {
                const qsizetype from = random.bounded(int(size));
                const qsizetype to = std::min(size, from + random.bounded(1, int(kGroup)));
                views->take(from, to);
                model.remove(from, to - from);
            }
        }
        ASSERT_EQ(order(views->views()), order(model)) << "step " << step;
    }
    expectShows(model, "after the walk");
    views->take(0, model.size());
    views->insert(0, {});
    EXPECT_EQ(views->count(), 0);
}

} // namespace
} // namespace brevadine::app::testing
