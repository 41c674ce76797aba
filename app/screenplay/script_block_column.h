// app/screenplay/script_block_column.h: the script's block views in order, held in groups of a
// few dozen, each group a widget of its own. A view that grows or shrinks (a label shown, a line
// wrapped, a block added) lays out its group and moves the groups below it, not each of the
// thousands of views below it in a long script.
#pragma once

#include <QList>

class QVBoxLayout;
class QWidget;

namespace brevadine::app {

class ScriptBlockWidget;

class ScriptBlockColumn
{
public:
    static constexpr int kGroupSize = 48;

    // The groups go at the top of `column`, before what it holds already.
    ScriptBlockColumn(QWidget *sheet, QVBoxLayout *column);

    // The views in the column, in order.
    [[nodiscard]] QList<ScriptBlockWidget *> views() const;
    [[nodiscard]] qsizetype count() const;
    // Takes the views at [from, to) out of the column; each stays where it is, unshown by no
    // one, until it is put back or deleted (later: it may be running the key that took it).
    void take(qsizetype from, qsizetype to);
    // Puts the views in at `at`, in order, shown. A view that changes group keeps the keyboard.
    void insert(qsizetype at, const QList<ScriptBlockWidget *> &views);

private:
    struct Group
    {
        QWidget *widget;
        QVBoxLayout *layout;
    };
    Group &makeGroup(qsizetype index);
    // Moves the group's views from `offset` on into a new group after it.
    void split(qsizetype group, int offset);
    void put(Group &group, int offset, ScriptBlockWidget *view);
    // Groups left without views go, later, with the views that left the script in them.
    void dropEmptyGroups();
    // Each group's layout and the column's lay out once for a batch of changes.
    void hold(bool held);

    QWidget *m_sheet;
    QVBoxLayout *m_column;
    QList<Group> m_groups;
};

} // namespace brevadine::app
