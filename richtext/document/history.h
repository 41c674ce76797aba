// richtext/document/history.h: the undo and redo steps of one document.
// Each recorded change is kept as the Delta that undoes it; changes that follow the first change of
// a step within the merge window join that step, so a burst of typing undoes as one. Changes the
// program makes by itself (marks, spelling, another device's edits) are no steps: the steps are
// moved over them, so undo and redo still do exactly what the author did.
#pragma once

#include "richtext/document/doc_change.h"

#include <deque>
#include <functional>

namespace brevadine::richtext {

class Document;

// How the history takes one change.
enum class HistoryEntry {
    Step,       // the author's: a step, or part of the step it follows within the merge window
    FollowUp,   // completes the change just recorded (change tracking's marks): joins its step
    Outside,    // the program's own: no step, the steps are rewritten to apply after it
};

// Both lists end with the next step to apply.
struct HistoryStack
{
    std::deque<Delta> undo;
    std::deque<Delta> redo;
};

// What undo and redo did: whether a step was applied, and where the caret goes after it (0 when
// nothing was applied).
struct HistoryChanged
{
    bool changed = false;
    qsizetype offset = 0;
    friend bool operator==(const HistoryChanged &, const HistoryChanged &) = default;
};

class History
{
public:
    using Clock = std::function<qint64()>;   // milliseconds since the epoch

    static constexpr qint64 kMergeInterval = 400;
    static constexpr qsizetype kMaxSteps = 100;

    static Clock systemClock();
    explicit History(Clock clock = systemClock());

    // Every change the document makes; the history's own steps are not recorded.
    void handleDocChange(const DocChange &change, HistoryEntry entry);
    void record(const Delta &change, const OperationChunks &before, bool joinLast = false);
    // Rewrites every step to apply after a change that is no step; a step left empty goes.
    void rebase(const Delta &change);

    HistoryChanged undo(Document &document);
    HistoryChanged redo(Document &document);

    [[nodiscard]] bool hasUndo() const { return !m_stack.undo.empty(); }
    [[nodiscard]] bool hasRedo() const { return !m_stack.redo.empty(); }
    [[nodiscard]] const HistoryStack &stack() const { return m_stack; }
    void clear();

private:
    HistoryChanged apply(Document &document, std::deque<Delta> &source, std::deque<Delta> &target);

    HistoryStack m_stack;
    Clock m_clock;
    bool m_paused = false;
    qint64 m_stepStart = 0;   // when the current step's first change was recorded; 0 after undo and redo
};

} // namespace brevadine::richtext
