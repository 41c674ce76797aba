// export/screenplay/script_editor_controller.cpp
#include "export/screenplay/script_editor_controller.h"

#include <QDateTime>

namespace brevadine::screenplay {

// Edits a script held as a list of blocks, with the focus kept as a block id rather than a
// position, so it follows a block that moves. Each edit finds its block by id, returns early when
// there is nothing to do, calls checkpoint, changes a copy of the list and hands it to setBlocks.
// checkpoint has to come before setBlocks, because it stores the state that undo brings back. Ids
// must be unique, since a lookup stops at the first match.
ScriptEditorController::ScriptEditorController(ScriptDocument document, MicrosecondClock now)
    : m_document(std::move(document)), m_rules(&ScriptProfileRules::forProfile(m_document.profile)), m_now(std::move(now))
{
    // Milliseconds times 1000 give microseconds in steps of 1000, so two calls can get the same
    // number; uniqueId then tells the ids apart.
    if (!m_now)
        m_now = [] { return QDateTime::currentMSecsSinceEpoch() * 1000; };
    if (!m_document.blocks.isEmpty())
        m_focusedBlockId = m_document.blocks.first().id;
}

int ScriptEditorController::indexOf(const QString &id) const
{
    for (qsizetype i = 0; i < m_document.blocks.size(); ++i)
        if (m_document.blocks[i].id == id)
            return int(i);
    return -1;
}

// -1 both when nothing has the focus and when the focused id is not in the document.
int ScriptEditorController::focusedIndex() const
{
    return m_focusedBlockId ? indexOf(*m_focusedBlockId) : -1;
}

bool ScriptEditorController::idTaken(const QString &id) const
{
    return indexOf(id) >= 0;
}

// Counts up from 2 until the id is free: if "b1-next" is taken it tries "b1-next-2", then
// "b1-next-3".
QString ScriptEditorController::uniqueId(const QString &base) const
{
    QString id = base;
    for (int n = 2; idTaken(id); ++n)
        id = base + u'-' + QString::number(n);
    return id;
}

QString ScriptEditorController::timeId(const char *suffix) const
{
    return uniqueId(QString::number(m_now()) + QLatin1String(suffix));
}

// Called only after an edit's own checks, because a call that changes nothing would otherwise add
// an undo step and lose the redo steps. At kUndoDepth the oldest step goes. Redo is cleared since
// its states do not follow from the new edit.
void ScriptEditorController::checkpoint()
{
    if (m_undoStack.size() >= kUndoDepth)
        m_undoStack.removeFirst();
    m_undoStack.push_back(Snapshot{m_document, m_focusedBlockId});
    m_redoStack.clear();
}

void ScriptEditorController::setBlocks(QList<ScriptBlock> blocks, std::optional<QString> focus)
{
    m_document = m_document.copyWithBlocks(std::move(blocks));
    m_focusedBlockId = std::move(focus);
}

void ScriptEditorController::restore(const Snapshot &snapshot)
{
    m_document = snapshot.document;
    m_focusedBlockId = snapshot.focusedBlockId;
}

void ScriptEditorController::focusBlock(const QString &id)
{
    if (idTaken(id))
        m_focusedBlockId = id;
}

// Wraps at both ends. The remainder of a negative number is negative in C++, hence the added
// count: from block 0 of 5 with delta -1, (-1 + 5) % 5 gives 4. Without a focus it counts from the
// first block. This makes no undo step.
void ScriptEditorController::moveFocus(int delta)
{
    const int count = int(m_document.blocks.size());
    if (count == 0)
        return;
    const int current = std::max(focusedIndex(), 0);
    const int target = ((current + delta) % count + count) % count;
    m_focusedBlockId = m_document.blocks[target].id;
}

void ScriptEditorController::insertNewBlockAfter(const QString &id)
{
    const int at = indexOf(id);
    if (at < 0)
        return;
    checkpoint();
    const ScriptBlock block{uniqueId(id + QStringLiteral("-next")), m_rules->nextAfter(m_document.blocks[at].type), {}, {}};
    QList<ScriptBlock> blocks = m_document.blocks;
    blocks.insert(at + 1, block);
    setBlocks(std::move(blocks), block.id);
}

void ScriptEditorController::insertBlockAt(int index, ScriptElementType type)
{
    checkpoint();
    const ScriptBlock block{timeId("_block"), type, {}, {}};
    QList<ScriptBlock> blocks = m_document.blocks;
    // The size itself is a valid position and appends; -3 becomes 0.
    blocks.insert(std::clamp(index, 0, int(blocks.size())), block);
    setBlocks(std::move(blocks), block.id);
}

void ScriptEditorController::removeBlock(const QString &id)
{
    const int at = indexOf(id);
    if (at < 0)
        return;
    checkpoint();
    QList<ScriptBlock> blocks = m_document.blocks;
    blocks.removeAt(at);
    std::optional<QString> focus;
    // The focus goes to the block that moved into the gap, or to the new last one. Removing the
    // third of three blocks gives min(2, 1), the second. An emptied script has no focus.
    if (!blocks.isEmpty())
        focus = blocks[std::min(at, int(blocks.size()) - 1)].id;
    setBlocks(std::move(blocks), std::move(focus));
}

void ScriptEditorController::moveBlock(const QString &id, int delta)
{
    const int at = indexOf(id);
    const int target = at + delta;
    // An unknown id gives -1, which could still produce a valid target, so both positions are
    // checked.
    if (delta == 0 || at < 0 || target < 0 || target >= int(m_document.blocks.size()))
        return;
    checkpoint();
    QList<ScriptBlock> blocks = m_document.blocks;
    blocks.move(at, target);
    setBlocks(std::move(blocks), m_focusedBlockId);
}

void ScriptEditorController::duplicateBlock(const QString &id)
{
    const int at = indexOf(id);
    if (at < 0)
        return;
    checkpoint();
    // The copy needs an id of its own, or lookups by id would keep finding the original.
    const ScriptBlock copy = m_document.blocks[at].copyWith({.id = timeId("_duplicate")});
    QList<ScriptBlock> blocks = m_document.blocks;
    blocks.insert(at + 1, copy);
    setBlocks(std::move(blocks), copy.id);
}

void ScriptEditorController::changeType(const QString &id, ScriptElementType type)
{
    const int at = indexOf(id);
    if (at < 0 || m_document.blocks[at].type == type)
        return;
    checkpoint();
    QList<ScriptBlock> blocks = m_document.blocks;
    blocks[at] = blocks[at].copyWith({.type = type});
    setBlocks(std::move(blocks), m_focusedBlockId);
}

void ScriptEditorController::cycleTypeForward()
{
    const int at = focusedIndex();
    // changeType makes the undo step, and makes none when the rules give back the same type.
    if (at >= 0)
        changeType(m_document.blocks[at].id, m_rules->nextElement(m_document.blocks[at].type));
}

void ScriptEditorController::cycleTypeBackward()
{
    const int at = focusedIndex();
    if (at >= 0)
        changeType(m_document.blocks[at].id, m_rules->previousElement(m_document.blocks[at].type));
}

void ScriptEditorController::replaceText(const QString &id, const QString &text)
{
    const int at = indexOf(id);
    // Unchanged text makes no undo step; every other call makes one.
    if (at < 0 || m_document.blocks[at].text == text)
        return;
    checkpoint();
    QList<ScriptBlock> blocks = m_document.blocks;
    blocks[at] = blocks[at].copyWith({.text = text});
    setBlocks(std::move(blocks), m_focusedBlockId);
}

void ScriptEditorController::updateBlock(const QString &id, const ScriptBlock &block)
{
    const int at = indexOf(id);
    if (at < 0)
        return;
    checkpoint();
    QList<ScriptBlock> blocks = m_document.blocks;
    blocks[at] = block;
    setBlocks(std::move(blocks), m_focusedBlockId);
}

// Moves a scene with all its blocks; targetIndex counts scenes, not blocks. With scenes starting
// at 0, 3 and 5 in 8 blocks, moving the first to index 1 takes out 3 blocks and inserts them at 5
// - 3 = 2, right after the second scene's two blocks. Blocks before the first scene stay where
// they are.
void ScriptEditorController::moveScene(const QString &id, int targetIndex)
{
    // A reference into the document, also read by spanEnd, so setBlocks must come last.
    const QList<ScriptBlock> &blocks = m_document.blocks;
    QList<int> starts;
    for (qsizetype i = 0; i < blocks.size(); ++i)
        if (isSceneStart(blocks[i].type))
            starts.push_back(int(i));
    const int sceneCount = int(starts.size());
    int moved = -1;
    for (int k = 0; k < sceneCount; ++k)
        if (blocks[starts[k]].id == id)
            moved = k;
    if (moved < 0 || targetIndex < 0 || targetIndex >= sceneCount || targetIndex == moved)
        return;
    // The last scene runs to the end of the script.
    const auto spanEnd = [&](int k) { return k + 1 < sceneCount ? starts[k + 1] : int(blocks.size()); };
    checkpoint();
    const QList<ScriptBlock> span = blocks.mid(starts[moved], spanEnd(moved) - starts[moved]);
    QList<ScriptBlock> rest = blocks;
    rest.remove(starts[moved], span.size());
    // Positions in `rest`: scenes before the moved one keep theirs, later ones shift back.
    const int insertAt = targetIndex < moved ? starts[targetIndex] : spanEnd(targetIndex) - int(span.size());
    for (qsizetype i = 0; i < span.size(); ++i)
        rest.insert(insertAt + i, span[i]);
    setBlocks(std::move(rest), id);
}

void ScriptEditorController::undo()
{
    if (m_undoStack.isEmpty())
        return;
    // Pushed by hand, as checkpoint would clear the redo steps that undo is building.
    m_redoStack.push_back(Snapshot{m_document, m_focusedBlockId});
    restore(m_undoStack.takeLast());
}

void ScriptEditorController::redo()
{
    if (m_redoStack.isEmpty())
        return;
    // Needs no depth check: each redo puts back one step that an undo took off.
    m_undoStack.push_back(Snapshot{m_document, m_focusedBlockId});
    restore(m_redoStack.takeLast());
}

// Renames ids in the current state and in every undo and redo step, so that going back does not
// bring an old id to life. Each block is looked up once, so even a swap of "a" and "b" comes out
// right. It is no undo step itself.
void ScriptEditorController::adoptIds(const QHash<QString, QString> &renamed)
{
    if (renamed.isEmpty())
        return;
    const auto adopt = [&](ScriptDocument &document, std::optional<QString> &focus) {
        // Reads first: a step that holds none of the blocks keeps sharing its list.
        for (qsizetype n = 0; n < document.blocks.size(); ++n)
            if (const auto it = renamed.constFind(std::as_const(document.blocks)[n].id); it != renamed.cend())
                document.blocks[n].id = *it;
        if (focus)
            if (const auto it = renamed.constFind(*focus); it != renamed.cend())
                focus = *it;
    };
    adopt(m_document, m_focusedBlockId);
    for (Snapshot &snapshot : m_undoStack)
        adopt(snapshot.document, snapshot.focusedBlockId);
    for (Snapshot &snapshot : m_redoStack)
        adopt(snapshot.document, snapshot.focusedBlockId);
}

} // namespace brevadine::screenplay
