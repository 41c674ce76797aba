// export/screenplay/script_editor_controller.h: one script while it is edited: the document,
// the focused block and 100 steps of undo. A plain object: it tells nobody and saves nothing;
// the caller rebuilds its views and schedules the save after each call. Operations that do not
// apply (an unknown id, a position outside the list) change nothing and take no undo step.
#pragma once

#include "export/screenplay/script_model.h"
#include "export/screenplay/script_profile_rules.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace brevadine::screenplay {

class ScriptEditorController
{
public:
    static constexpr int kUndoDepth = 100;
    using MicrosecondClock = std::function<qint64()>;

    // Focuses the first block. `now` makes the ids of inserted and duplicated blocks; the
    // system clock when not given.
    explicit ScriptEditorController(ScriptDocument document, MicrosecondClock now = {});

    [[nodiscard]] const ScriptDocument &document() const { return m_document; }
    [[nodiscard]] const ScriptProfileRules &rules() const { return *m_rules; }
    [[nodiscard]] const std::optional<QString> &focusedBlockId() const { return m_focusedBlockId; }
    [[nodiscard]] int focusedIndex() const;
    [[nodiscard]] bool canUndo() const { return !m_undoStack.isEmpty(); }
    [[nodiscard]] bool canRedo() const { return !m_redoStack.isEmpty(); }
    [[nodiscard]] int undoDepth() const { return int(m_undoStack.size()); }

    void focusBlock(const QString &id);
    void moveFocus(int delta);   // wraps at both ends
    void insertNewBlockAfter(const QString &id);
    void insertBlockAt(int index, ScriptElementType type);
    void removeBlock(const QString &id);
    void moveBlock(const QString &id, int delta);
    void duplicateBlock(const QString &id);
    void changeType(const QString &id, ScriptElementType type);
    void cycleTypeForward();
    void cycleTypeBackward();
    void replaceText(const QString &id, const QString &text);
    void updateBlock(const QString &id, const ScriptBlock &block);
    // Moves the scene opened by block `id` so that it becomes scene number `targetIndex`.
    void moveScene(const QString &id, int targetIndex);
    void undo();
    void redo();
    // Takes the ids the server stores blocks made here under (old id to new), in the document,
    // the focus and every undo and redo step, so that no step brings an old id back. Not a step
    // of its own.
    void adoptIds(const QHash<QString, QString> &renamed);

private:
    struct Snapshot
    {
        ScriptDocument document;
        std::optional<QString> focusedBlockId;
    };

    [[nodiscard]] int indexOf(const QString &id) const;
    [[nodiscard]] bool idTaken(const QString &id) const;
    // `base` when no block has it yet, else `base` with a counter.
    [[nodiscard]] QString uniqueId(const QString &base) const;
    [[nodiscard]] QString timeId(const char *suffix) const;
    void checkpoint();
    void setBlocks(QList<ScriptBlock> blocks, std::optional<QString> focus);
    void restore(const Snapshot &snapshot);

    ScriptDocument m_document;
    const ScriptProfileRules *m_rules;
    MicrosecondClock m_now;
    std::optional<QString> m_focusedBlockId;
    QList<Snapshot> m_undoStack;   // oldest first
    QList<Snapshot> m_redoStack;
};

} // namespace brevadine::screenplay
