// app/screenplay/script_block_column.cpp
#include "app/screenplay/script_block_column.h"

#include "app/screenplay/script_block_widget.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace brevadine::app {

namespace {

// A group paints nothing until the column has placed it and its own layout its views: until
// then it lies at the sheet's corner with its views piled on each other, and that frame stayed
// on the screen.
class BlockGroup : public QWidget
{
public:
    explicit BlockGroup(QWidget *parent) : QWidget(parent) { setUpdatesEnabled(false); }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest)
            m_laidOut = true;
        if (!updatesEnabled() && m_laidOut && testAttribute(Qt::WA_Resized))
            setUpdatesEnabled(true);
        return handled;
    }

private:
    bool m_laidOut = false;
};

} // namespace

ScriptBlockColumn::ScriptBlockColumn(QWidget *sheet, QVBoxLayout *column) : m_sheet(sheet), m_column(column) {}

QList<ScriptBlockWidget *> ScriptBlockColumn::views() const
{
    QList<ScriptBlockWidget *> views;
    views.reserve(count());
    for (const Group &group : m_groups)
        for (int n = 0; n < group.layout->count(); ++n)
            views.push_back(static_cast<ScriptBlockWidget *>(group.layout->itemAt(n)->widget()));
    return views;
}

qsizetype ScriptBlockColumn::count() const
{
    qsizetype total = 0;
    for (const Group &group : m_groups)
        total += group.layout->count();
    return total;
}

void ScriptBlockColumn::take(qsizetype from, qsizetype to)
{
    if (from >= to)
        return;
    hold(true);
    qsizetype start = 0;
    for (Group &group : m_groups) {
        const qsizetype end = start + group.layout->count();
        for (qsizetype at = std::min(to, end) - 1; at >= std::max(from, start); --at)
            delete group.layout->takeAt(int(at - start));
        start = end;
        if (start >= to)
            break;
    }
    hold(false);
}

void ScriptBlockColumn::insert(qsizetype at, const QList<ScriptBlockWidget *> &views)
{
    if (views.isEmpty()) {
        dropEmptyGroups();
        return;
    }
    hold(true);
    // The group the place falls in, and the place in it.
    qsizetype group = 0;
    qsizetype offset = at;
    while (group < m_groups.size() && offset > m_groups[group].layout->count()) {
        offset -= m_groups[group].layout->count();
        ++group;
    }
    const qsizetype room = 2 * kGroupSize;
    if (group < m_groups.size() && offset > 0 && offset < m_groups[group].layout->count()) {
        // Inside a group: it takes a few views, and is cut in two for many.
        if (m_groups[group].layout->count() + views.size() <= room) {
            for (qsizetype n = 0; n < views.size(); ++n)
                put(m_groups[group], int(offset + n), views[n]);
            hold(false);
            dropEmptyGroups();
            return;
        }
        split(group, int(offset));
        offset = m_groups[group].layout->count();
    }
    // Between two groups: the one before takes them, else the one after, else new groups.
    qsizetype before = offset > 0 || group >= m_groups.size() ? group : group - 1;
    if (before >= m_groups.size())
        before = m_groups.size() - 1;
    const qsizetype after = before + 1;
    qsizetype next = 0;
    if (before >= 0 && m_groups[before].layout->count() + views.size() <= room) {
        for (; next < views.size(); ++next)
            put(m_groups[before], m_groups[before].layout->count(), views[next]);
    } else if (after < m_groups.size() && m_groups[after].layout->count() + views.size() <= room) {
        for (; next < views.size(); ++next)
            put(m_groups[after], int(next), views[next]);
    } else {
        qsizetype last = before;
        if (last >= 0)
            while (next < views.size() && m_groups[last].layout->count() < kGroupSize)
                put(m_groups[last], m_groups[last].layout->count(), views[next++]);
        while (next < views.size()) {
            Group &made = makeGroup(++last);
            while (next < views.size() && made.layout->count() < kGroupSize)
                put(made, made.layout->count(), views[next++]);
        }
    }
    hold(false);
    dropEmptyGroups();
}

ScriptBlockColumn::Group &ScriptBlockColumn::makeGroup(qsizetype index)
{
    auto *widget = new BlockGroup(m_sheet);
    widget->setObjectName(QStringLiteral("scriptBlockGroup"));
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setEnabled(false);   // held, as the batch that makes it
    m_column->insertWidget(int(index), widget);
    widget->show();
    return *m_groups.insert(index, Group{widget, layout});
}

void ScriptBlockColumn::split(qsizetype group, int offset)
{
    Group &made = makeGroup(group + 1);
    QVBoxLayout *from = m_groups[group].layout;
    while (from->count() > offset) {
        auto *view = static_cast<ScriptBlockWidget *>(from->itemAt(offset)->widget());
        delete from->takeAt(offset);
        put(made, made.layout->count(), view);
    }
}

void ScriptBlockColumn::put(Group &group, int offset, ScriptBlockWidget *view)
{
    // A widget given another parent loses the keyboard: the view that had it takes it back.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool moves = view->parentWidget() != group.widget;
    const bool hadFocus = moves && focus && view->isAncestorOf(focus);
    group.layout->insertWidget(offset, view);
    view->show();
    if (hadFocus && focus && QApplication::focusWidget() != focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void ScriptBlockColumn::dropEmptyGroups()
{
    for (qsizetype n = m_groups.size() - 1; n >= 0; --n) {
        if (m_groups[n].layout->count() > 0)
            continue;
        QWidget *widget = m_groups[n].widget;
        m_column->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
        m_groups.removeAt(n);
    }
}

void ScriptBlockColumn::hold(bool held)
{
    // Each insert or take has asked its own layout for a pass already; a held one waits.
    m_column->setEnabled(!held);
    for (const Group &group : m_groups)
        group.layout->setEnabled(!held);
}

} // namespace brevadine::app
