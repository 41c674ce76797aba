// richtext/document/document.h: the rich text that every editor edits.
// A document holds its content twice, as the tree of lines and leaves (node.h, line.h) that views
// and style queries read, and as the operation list that is stored; every change goes through
// compose(), which keeps the two in step, tells the history and then the change stream.
// insert(), remove() and format() first ask the editing rules (richtext/rules/) what the edit
// means, so that line styles, blocks and links behave as the editor promises.
// Used from the user-interface thread only.
#pragma once

#include "richtext/document/doc_change.h"
#include "richtext/document/history.h"
#include "richtext/document/search_config.h"
#include "richtext/document/line.h"

#include <QList>

#include <memory>
#include <optional>
#include <variant>

namespace brevadine::richtext {

// The line that holds a document offset and the offset inside it; none outside the document.
struct LineQuery
{
    const Line *line = nullptr;
    qsizetype offset = 0;
    [[nodiscard]] bool isEmpty() const { return line == nullptr; }
};

struct SegmentQuery
{
    const Line *line = nullptr;
    const Leaf *leaf = nullptr;   // none at a line's newline
};

// Walks a change through a tree: each insert, delete and format reaches the tree at its offset.
// The document composes every change this way; the tree's own tests drive it directly.
void applyToTree(Root &root, const Delta &change);

class Document
{
public:
    // An empty document: one empty line, whose operation list is the single insert "\n". The clock
    // is the history's (tests pass their own).
    explicit Document(History::Clock clock = History::systemClock());
    // The decoded JSON array of the stored format, read strictly and normalised (stored_format.h).
    static Document fromJson(const Json &json, History::Clock clock = History::systemClock());
    // An operation list of inserts, loaded as it is: ArgumentError for an empty list or an operation
    // that is no insert.
    static Document fromDelta(const Delta &delta, History::Clock clock = History::systemClock());

    Document(Document &&) noexcept;
    Document &operator=(Document &&) noexcept;
    ~Document();

    // Reading. Offsets and lengths count UTF-16 code units, an embed 1, each line's newline 1.
    [[nodiscard]] Delta toDelta() const { return m_operations.toDelta(); }   // a copy of the operation list
    // The same without the copy, for reading with an OperationIterator (the editing rules do).
    [[nodiscard]] const OperationChunks &operations() const { return m_operations; }
    [[nodiscard]] const Root &root() const { return tree(); }
    [[nodiscard]] qsizetype length() const { return m_root ? m_root->length() : m_operations.length(); }
    [[nodiscard]] bool isEmpty() const;   // one empty line, whatever its line attributes
    [[nodiscard]] QString toPlainText() const;   // every line ends in "\n", an embed is U+FFFC
    // Lets go of the plain text kept since it was first read (a scene out of view needs none);
    // the next read builds it anew.
    void releasePlainText() const { m_plainText.reset(); }
    // Lets go of the tree of lines, which a document no view lays out needs only when read (a
    // scene far from the view); the next read builds it anew from the operation list. Whoever
    // holds a line of it (an editor's layout) must be gone first.
    void releaseTree() const { m_root.reset(); }
    // The same, handing the tree over to be freed elsewhere: a long one takes milliseconds.
    [[nodiscard]] std::unique_ptr<Root> takeTree() const { return std::move(m_root); }
    [[nodiscard]] QString getPlainText(qsizetype index, qsizetype length) const;
    // An offset equal to the length finds the last line, just after its newline.
    [[nodiscard]] LineQuery queryChild(qsizetype offset) const;
    [[nodiscard]] SegmentQuery querySegmentLeafNode(qsizetype offset) const;

    // The attributes common to a range; for a caret (length 0), the style typing there takes: the
    // character before it without a link the caret has left, and on an empty line the inline style
    // with which the text above ends.
    [[nodiscard]] Style collectStyle(qsizetype index, qsizetype length) const;
    [[nodiscard]] QList<Style> collectAllStyles(qsizetype index, qsizetype length) const;
    [[nodiscard]] QList<OffsetValue> collectAllStylesWithOffsets(qsizetype index, qsizetype length) const;
    [[nodiscard]] QList<OffsetValue> collectAllIndividualStylesAndEmbed(qsizetype index, qsizetype length) const;

    // Document offsets of every match in document order, overlapping ones included. The text is
    // taken literally; whole words are told by ASCII letters, digits and the underscore.
    [[nodiscard]] QList<qsizetype> search(const QString &text, bool caseSensitive, bool wholeWord) const;
    // Set by the editor built for the document last; none outside an editor.
    [[nodiscard]] const std::optional<RichSearchConfig> &searchConfig() const { return m_searchConfig; }
    void setSearchConfig(std::optional<RichSearchConfig> config) { m_searchConfig = config; }

    // Changing. Every change is composed, recorded and broadcast; each returns the change made.
    // compose applies any Delta that stays inside the document and keeps its final newline;
    // RangeError for one that does not (nothing changes), StateError on a closed document. A
    // local change is a step of the history, a silent one none, unless the entry says otherwise.
    Delta compose(Delta delta, ChangeSource source);
    Delta compose(Delta delta, ChangeSource source, HistoryEntry entry);
    // Inserts data at index; with replaceLength, the content goes after [index, index +
    // replaceLength), which the caller deletes next (replace() does both).
    Delta insert(qsizetype index, const LeafValue &data, qsizetype replaceLength = 0);
    Delta remove(qsizetype index, qsizetype length);   // `delete` is a keyword; nothing for length 0
    // An attribute of the ignore scope other than "style" has no rule: FormatError, nothing changes.
    Delta format(qsizetype index, qsizetype length, const Attribute &attribute);
    // Text or an embed goes through the rules; a ready Delta (a paste) is taken as it is.
    Delta replace(qsizetype index, qsizetype length, const LeafValue &data);
    Delta replace(qsizetype index, qsizetype length, const Delta &data);

    HistoryChanged undo();
    HistoryChanged redo();
    [[nodiscard]] bool hasUndo() const { return m_history.hasUndo(); }
    [[nodiscard]] bool hasRedo() const { return m_history.hasRedo(); }
    [[nodiscard]] const History &history() const { return m_history; }

    [[nodiscard]] ChangeStream &changes() { return m_changes; }
    // Ends the change stream and forgets the history; a closed document takes no more changes.
    void close();
    [[nodiscard]] bool isClosed() const { return m_changes.isClosed(); }

private:
    friend class History;   // applies its steps through composeChange

    Document(std::unique_ptr<Root> root, Delta delta, History::Clock clock);
    [[nodiscard]] const Root &tree() const;   // built anew after releaseTree()
    // A video stands on a line of its own; unlike a stored text's reading, what follows a change's
    // last operation is the document's content, not the end.
    [[nodiscard]] Delta withVideoLines(Delta delta) const;
    [[nodiscard]] bool followedByLineBreak(const std::vector<Operation> &operations, size_t from, qsizetype position) const;
    [[nodiscard]] bool lineBreakAt(qsizetype offset) const;
    // Composes a change as it is: the history's steps restore an earlier content exactly.
    Delta composeChange(Delta change, ChangeSource source, HistoryEntry entry);

    mutable std::unique_ptr<Root> m_root;   // none after releaseTree() until it is read
    // Never changed in place: each change makes a new version sharing most chunks with the old
    // one, which is handed out as the change's "before".
    OperationChunks m_operations;
    History m_history;
    std::optional<RichSearchConfig> m_searchConfig;
    ChangeStream m_changes;
    mutable std::optional<QString> m_plainText;   // once read, each change updates it
};

} // namespace brevadine::richtext
