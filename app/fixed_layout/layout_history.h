// app/fixed_layout/layout_history.h: snapshot undo and redo of the fixed-layout studios and the
// cover composer. The editor hands over a copy of its whole state before each change.
#pragma once

#include <QList>

#include <functional>
#include <optional>
#include <utility>

namespace brevadine::app {

template<typename T>
class LayoutHistory
{
public:
    static constexpr qsizetype kLimit = 50;

    // copy is applied to every state that enters the history from the caller's hands, so that
    // callers and the stacks never share mutable state (the studios pass their deep copy of the
    // spread list). A state leaving it is handed over as it is: nobody else holds it.
    explicit LayoutHistory(std::function<T(const T &)> copy) : m_copy(std::move(copy)) {}

    void checkpoint(const T &current)
    {
        m_undo.append(m_copy(current));
        if (m_undo.size() > kLimit)
            m_undo.removeFirst();
        m_redo.clear();
    }

    std::optional<T> undo(const T &current) { return step(m_undo, m_redo, current); }
    // The same with current moved onto the other stack instead of copied, when there is a step to
    // take; otherwise current is left as it was. For a state about to be replaced anyway.
    std::optional<T> undo(T &&current) { return step(m_undo, m_redo, std::move(current)); }
    // No limit check: every redo entry was made by an undo that took one from the undo stack.
    std::optional<T> redo(const T &current) { return step(m_redo, m_undo, current); }
    std::optional<T> redo(T &&current) { return step(m_redo, m_undo, std::move(current)); }

    void clear()
    {
        m_undo.clear();
        m_redo.clear();
    }
    [[nodiscard]] bool canUndo() const { return !m_undo.isEmpty(); }
    [[nodiscard]] bool canRedo() const { return !m_redo.isEmpty(); }

private:
    static std::optional<T> step(QList<T> &from, QList<T> &to, T &&current)
    {
        if (from.isEmpty())
            return std::nullopt;
        to.append(std::move(current));
        return from.takeLast();
    }
    std::optional<T> step(QList<T> &from, QList<T> &to, const T &current)
    {
        if (from.isEmpty())
            return std::nullopt;
        return step(from, to, m_copy(current));
    }

    std::function<T(const T &)> m_copy;
    QList<T> m_undo;   // oldest first
    QList<T> m_redo;   // oldest first
};

} // namespace brevadine::app
