// richtext/document/history.cpp
#include "richtext/document/history.h"

#include "richtext/document/document.h"

#include <QDateTime>

#include <initializer_list>

namespace brevadine::richtext {

History::Clock History::systemClock()
{
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}

History::History(Clock clock) : m_clock(clock ? std::move(clock) : systemClock()) {}

void History::handleDocChange(const DocChange &change, HistoryEntry entry)
{
    if (m_paused)
        return;
    switch (entry) {
    case HistoryEntry::Step: record(change.change(), change.beforeOperations()); break;
    case HistoryEntry::FollowUp: record(change.change(), change.beforeOperations(), true); break;
    case HistoryEntry::Outside: rebase(change.change()); break;
    }
}

void History::record(const Delta &change, const OperationChunks &before, bool joinLast)
{
    if (change.isEmpty())
        return;
    m_stack.redo.clear();
    Delta undo = before.invert(change);
    const qint64 now = m_clock();
    // The window runs from the step's first change: steady typing still breaks into steps.
    if ((joinLast || now < m_stepStart + kMergeInterval) && !m_stack.undo.empty()) {
        undo = undo.compose(m_stack.undo.back());
        m_stack.undo.pop_back();
    } else {
        m_stepStart = now;
    }
    if (undo.isEmpty())
        return;   // the change undid the step it joined
    m_stack.undo.push_back(std::move(undo));
    if (qsizetype(m_stack.undo.size()) > kMaxSteps)
        m_stack.undo.pop_front();
}

void History::rebase(const Delta &change)
{
    if (change.isEmpty())
        return;
    for (std::deque<Delta> *steps : {&m_stack.undo, &m_stack.redo}) {
        // From the next step back: each older step applies after the newer ones are undone, so the
        // change is carried back through each step on the way.
        Delta over = change;
        for (auto it = steps->rbegin(); it != steps->rend(); ++it) {
            Delta moved = over.transform(*it, false);   // the author's step keeps its attributes
            over = it->transform(over, true);
            *it = std::move(moved);
        }
        std::erase_if(*steps, [](const Delta &step) { return step.isEmpty(); });
    }
}

HistoryChanged History::undo(Document &document)
{
    return apply(document, m_stack.undo, m_stack.redo);
}

HistoryChanged History::redo(Document &document)
{
    return apply(document, m_stack.redo, m_stack.undo);
}

HistoryChanged History::apply(Document &document, std::deque<Delta> &source, std::deque<Delta> &target)
{
    if (source.empty())
        return {};
    const Delta step = std::move(source.back());
    source.pop_back();
    qsizetype caret = 0;   // just after the last content the step inserts or passes over
    for (const Operation &operation : step.operations()) {
        if (!operation.isDelete())
            caret += operation.length();
    }
    target.push_back(document.operations().invert(step));
    m_stepStart = 0;
    m_paused = true;
    try {
        document.composeChange(step, ChangeSource::Local, HistoryEntry::Step);
    } catch (...) {
        m_paused = false;
        target.pop_back();
        source.push_back(step);
        throw;
    }
    m_paused = false;
    return {true, caret};
}

void History::clear()
{
    m_stack.undo.clear();
    m_stack.redo.clear();
}

} // namespace brevadine::richtext
