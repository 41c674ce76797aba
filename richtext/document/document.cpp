// richtext/document/document.cpp
#include "richtext/document/document.h"

#include "richtext/document/errors.h"
#include "richtext/document/stored_format.h"
#include "richtext/rules/rule.h"

#include <QRegularExpression>

namespace brevadine::richtext {

namespace {

// Applies a change to the cached plain text in place. On "ab\n", retain 1, insert "x", delete 1
// gives "axb\n" and then "ax\n".
void applyToPlainText(QString &text, const Delta &change)
{
    // The plain text has one unit per offset: an embed is U+FFFC, a line's end its line break.
    qsizetype offset = 0;
    for (const Operation &operation : change.operations()) {
        if (operation.isTextInsert())
            text.insert(offset, operation.text());
        else if (operation.isInsert())
            text.insert(offset, QChar(0xFFFC));
        else if (operation.isDelete())
            text.remove(offset, operation.length());
        // After a delete the text behind it has moved up to offset, so the offset stays.
        if (!operation.isDelete())
            offset += operation.length();
    }
}

const QString kNewLine = QStringLiteral("\n");

// Even an empty document holds one line break: composeChange() refuses to delete the last one, and
// inserts need a position before the end.
Delta emptyDocument()
{
    Delta delta;
    delta.insert(kNewLine);
    return delta;
}

// Only the first unit counts, so the span may be longer. Embeds, retains and deletes are no line
// breaks.
bool spanIsLineBreak(const Operation &span)
{
    return span.isTextInsert() && span.text().startsWith(QLatin1Char('\n'));
}

LineQuery lineAt(const Root &root, qsizetype offset)
{
    // A block is entered one level down and the offset becomes relative to the line found. The
    // cast below relies on what is reached, in the root or in a block, being a line.
    ChildQuery query = root.queryChild(offset, true);
    if (!query.isEmpty() && query.node->type() == NodeType::Block)
        query = static_cast<const Block *>(query.node)->queryChild(query.offset, true);
    if (query.isEmpty())
        return {};
    return {static_cast<const Line *>(query.node), query.offset};
}

// Picks the attributes of one scope, leaving out a single key, for the style at the start of a
// line in collectStyle().
Style withScope(const Style &style, AttributeScope scope, QStringView except)
{
    Style kept;
    for (const Attribute &attribute : style.attributes()) {
        if (attribute.scope() == scope && attribute.key() != except)
            kept = kept.put(attribute);
    }
    return kept;
}

} // namespace

Document::Document(History::Clock clock) : Document(Root::fromDelta(emptyDocument()), emptyDocument(), std::move(clock)) {}

// Root and delta must hold the same content, as later changes are applied to both separately.
Document::Document(std::unique_ptr<Root> root, Delta delta, History::Clock clock)
    : m_root(std::move(root)), m_operations(delta), m_history(std::move(clock))
{
}

Document Document::fromJson(const Json &json, History::Clock clock)
{
    Delta delta = readStoredDelta(json);
    // The tree is built from delta before delta is moved into the document.
    std::unique_ptr<Root> root = Root::fromDelta(delta);
    return Document(std::move(root), std::move(delta), std::move(clock));
}

Document Document::fromDelta(const Delta &delta, History::Clock clock)
{
    return Document(Root::fromDelta(delta), delta, std::move(clock));
}

const Root &Document::tree() const
{
    // The tree can be absent and is then rebuilt from the operation list, which holds the full
    // content. References into an earlier tree do not carry over to the new one.
    if (!m_root)
        m_root = Root::fromDelta(m_operations.toDelta());
    return *m_root;
}

Document::Document(Document &&) noexcept = default;
Document &Document::operator=(Document &&) noexcept = default;
Document::~Document() = default;

bool Document::isEmpty() const
{
    // Attributes are not compared, so a single line break counts as empty even when it carries
    // formatting.
    if (tree().childCount() != 1)
        return false;
    const Delta only = tree().first()->toDelta();
    return only.size() == 1 && only.at(0).isTextInsert() && only.at(0).text() == kNewLine;
}

QString Document::toPlainText() const
{
    // Built on first use. composeChange() then edits the cached text along with the tree, while
    // undo() and redo() drop it.
    if (!m_plainText) {
        m_plainText = tree().toPlainText();
        m_plainText->squeeze();   // grown by appending: the room it grew into would stay with it
    }
    return *m_plainText;
}

QString Document::getPlainText(qsizetype index, qsizetype length) const
{
    // The line is found first, then asked with the offset inside it; an index without a line gives
    // an empty string.
    const LineQuery query = queryChild(index);
    return query.isEmpty() ? QString() : query.line->getPlainText(query.offset, length);
}

LineQuery Document::queryChild(qsizetype offset) const
{
    return lineAt(tree(), offset);
}

SegmentQuery Document::querySegmentLeafNode(qsizetype offset) const
{
    const LineQuery query = queryChild(offset);
    if (query.isEmpty())
        return {};
    const ChildQuery leaf = query.line->queryChild(query.offset, false);
    return {query.line, static_cast<const Leaf *>(leaf.node)};
}

// For a selection the line answers for the range. For a bare caret the result is the style that
// typed text would take, drawn from the character before it or, at a line's start, from the text
// above.
Style Document::collectStyle(qsizetype index, qsizetype length) const
{
    const LineQuery query = queryChild(index);
    if (query.isEmpty())
        return {};
    const Line &line = *query.line;
    const qsizetype offset = query.offset;
    if (length > 0)
        return line.collectStyle(offset, length);
    if (offset > 0) {
        const Style before = line.collectStyle(offset - 1, 0);
        const Attribute *link = before.attribute(keys::link);
        if (link == nullptr)
            return before;
        if (offset != line.childrenLength()) {
            const Attribute *linkAfter = line.collectStyle(offset, 0).attribute(keys::link);
            if (linkAfter != nullptr && linkAfter->value() == link->value())
                return before;   // inside the link
        }
        return before.removeKeys({keys::link.toString()});   // at its end: typing does not extend it
    }
    // At a line's start: the line's own block style, the inline style of the nearest text above.
    const Style lineStyle = line.collectStyle(0, 0);
    LineQuery source = query;
    // Steps back one unit at a time while the line is empty. In "ab\n\n\n" from index 4 it passes
    // 3 and stops at 2, the line of "ab"; at index 0 it gives up and uses the line it has.
    qsizetype at = index;
    while (source.line->isEmpty() && at >= 1) {
        --at;
        source = queryChild(at);
    }
    const Style characters = source.line->collectStyle(source.offset, 0);
    // A link and a heading are left out, so neither is carried into what is typed at the start of
    // a line.
    return withScope(characters, AttributeScope::Inline, keys::link).mergeAll(withScope(lineStyle, AttributeScope::Block, keys::header));
}

QList<Style> Document::collectAllStyles(qsizetype index, qsizetype length) const
{
    const LineQuery query = queryChild(index);
    return query.isEmpty() ? QList<Style>() : query.line->collectAllStyles(query.offset, length);
}

QList<OffsetValue> Document::collectAllStylesWithOffsets(qsizetype index, qsizetype length) const
{
    const LineQuery query = queryChild(index);
    return query.isEmpty() ? QList<OffsetValue>() : query.line->collectAllStylesWithOffsets(query.offset, length);
}

QList<OffsetValue> Document::collectAllIndividualStylesAndEmbed(qsizetype index, qsizetype length) const
{
    const LineQuery query = queryChild(index);
    return query.isEmpty() ? QList<OffsetValue>() : query.line->collectAllIndividualStylesAndEmbed(query.offset, length);
}

QList<qsizetype> Document::search(const QString &text, bool caseSensitive, bool wholeWord) const
{
    QList<qsizetype> found;
    if (text.isEmpty())
        return found;
    // Escaped so that the text is matched literally: "a.b" does not find "axb".
    QString pattern = QRegularExpression::escape(text);
    if (wholeWord)
        pattern = QStringLiteral("\\b") + pattern + QStringLiteral("\\b");
    // Without Unicode properties "\b" sees ASCII word characters only, as the search bar promises.
    const QRegularExpression expression(pattern, caseSensitive ? QRegularExpression::NoPatternOption
                                                               : QRegularExpression::CaseInsensitiveOption);
    // The sum of the lengths of the lines before, which turns a place in a line into an offset in
    // the document. As each line is matched alone, no match spans two lines.
    qsizetype lineStart = 0;
    for (const Line *line = lineAt(tree(), 0).line; line != nullptr; line = line->nextLine()) {
        const QString lineText = line->toPlainText();
        // Goes on one unit after each match's start and not after its end: "aa" in "aaa" is found
        // at 0 and at 1.
        for (qsizetype from = 0; from < lineText.size();) {
            const QRegularExpressionMatch match = expression.match(lineText, from);
            if (!match.hasMatch())
                break;
            found.append(lineStart + match.capturedStart());
            from = match.capturedStart() + 1;   // matches may overlap
            // A start between the two halves of a surrogate pair is no character boundary, which
            // matching needs, so the second half is skipped too.
            if (from < lineText.size() && lineText.at(from).isLowSurrogate())
                ++from;
        }
        lineStart += line->length();
    }
    return found;
}

bool Document::lineBreakAt(qsizetype offset) const
{
    // Reads the operation list and not the tree, so a tree that is absent need not be built for
    // this.
    OperationIterator it(m_operations);
    it.skip(offset);
    return spanIsLineBreak(it.next(1));
}

Delta Document::withVideoLines(Delta delta) const
{
    // This refers into delta, so delta has to stay in place until the rule has run.
    const std::vector<Operation> &operations = delta.operations();
    if (!holdsVideo(operations))
        return delta;   // nothing to add: a long paste is not copied once more
    return applyVideoRule(operations, [&](size_t next, qsizetype position) {
        return followedByLineBreak(operations, next, position);
    });
}

// Here position is an offset in the document before the change, and from is the first operation
// still to look at. A video typed into "\n" at 0 has no operation after it, so the document's unit
// at 0 decides, and it is a line break.
bool Document::followedByLineBreak(const std::vector<Operation> &operations, size_t from, qsizetype position) const
{
    // What follows in the document after the change: the change's next insert, else the content
    // it keeps, which is what a video typed onto an empty line is followed by.
    for (size_t i = from; i < operations.size(); ++i) {
        const Operation &operation = operations[i];
        if (operation.isInsert())
            return spanIsLineBreak(operation);
        if (operation.isRetain())
            break;
        // Deleted content will not follow the video, so the look ahead moves past it in the
        // document.
        position += operation.length();
    }
    // The length is checked first, so that nothing is read past the document's end.
    return position < length() && lineBreakAt(position);
}

Delta Document::compose(Delta delta, ChangeSource source)
{
    // By default a local change becomes a step of the history and a silent one stays outside it.
    // The overload below lets the caller choose.
    return compose(std::move(delta), source, source == ChangeSource::Local ? HistoryEntry::Step : HistoryEntry::Outside);
}

Delta Document::compose(Delta delta, ChangeSource source, HistoryEntry entry)
{
    // Trimmed before the bounds are checked, so a last plain retain reaching past the end does no
    // harm. The result can differ from the delta given, since the video rule may add to it;
    // callers should go on with what is returned.
    delta.trim();
    return composeChange(withVideoLines(std::move(delta)), source, entry);
}

Delta Document::composeChange(Delta change, ChangeSource source, HistoryEntry entry)
{
    // Checked before anything is touched, so a refused change leaves the document as it was.
    if (isClosed())
        throw StateError(QStringLiteral("A closed document takes no changes"));
    // The tree and the operation list must stay one content: a change that reaches past the end or
    // takes the final line break away is refused before either is touched.
    qsizetype position = 0;   // in the document before the change
    for (const Operation &operation : change.operations()) {
        // An insert covers nothing of the old document, so it has no extent here. With "hello\n",
        // length 6, delete 5 at 0 fits and delete 6 does not, while retain 6 may format the last
        // line break. An insert fits at 5 but not at 6.
        const qsizetype end = operation.isInsert() ? position : position + operation.length();
        const bool fits = operation.isInsert() ? position < length()
                                               : end < length() || (end == length() && operation.isRetain());
        if (!fits)
            throw RangeError(QStringLiteral("A change of %1 at %2 does not fit a document of length %3")
                                 .arg(kindName(operation.kind()))
                                 .arg(position)
                                 .arg(length()));
        position = end;
    }
    // Taken before the list is replaced below, because listeners and the history receive the
    // content from before the change.
    OperationChunks before = m_operations;
    (void)tree();   // a released tree is built again before the change reaches it
    applyToTree(*m_root, change);
    m_operations = m_operations.composed(change);
    if (m_plainText)
        applyToPlainText(*m_plainText, change);
    DocChange docChange(std::move(before), change, source);
    // The history reads docChange before add() takes it over by move. Listeners called in step run
    // inside add(), when the tree, the operations, the cached text and the history are already up
    // to date.
    m_history.handleDocChange(docChange, entry);
    m_changes.add(std::move(docChange));
    return change;
}

// Offsets refer to the tree as changed so far, so inserts and retains advance and a delete does
// not. A retain without attributes touches no node.
void applyToTree(Root &root, const Delta &change)
{
    qsizetype offset = 0;
    for (const Operation &operation : change.operations()) {
        std::optional<Style> style;
        if (operation.hasAttributes())
            style = Style::fromJson(operation.attributes());
        if (operation.isInsert()) {
            if (operation.isEmbedInsert())
                root.insert(offset, *operation.embed(), style);
            else
                root.insert(offset, operation.text(), style);
            offset += operation.length();
        } else if (operation.isDelete()) {
            root.deleteAt(offset, operation.length());
        } else {
            if (style)
                root.retain(offset, operation.length(), style);
            offset += operation.length();
        }
    }
}

Delta Document::insert(qsizetype index, const LeafValue &data, qsizetype replaceLength)
{
    // Empty text returns before the rules run, even when replaceLength is above 0: nothing is
    // deleted here, and replace() does that with remove().
    if (const auto *text = std::get_if<QString>(&data); text != nullptr && text->isEmpty())
        return {};
    const Delta delta = Rules::instance().apply(RuleType::Insert, *this, index, replaceLength, data);
    return compose(delta, ChangeSource::Local);
}

Delta Document::remove(qsizetype index, qsizetype length)
{
    if (length <= 0)
        return {};   // the merge rule would restyle the next line without deleting anything
    const Delta delta = Rules::instance().apply(RuleType::Delete, *this, index, length);
    // When the rules yield nothing, nothing is composed, so no listener is called and the history
    // gains no step.
    if (!delta.isEmpty())
        return compose(delta, ChangeSource::Local);
    return delta;
}

Delta Document::format(qsizetype index, qsizetype length, const Attribute &attribute)
{
    const Delta delta = Rules::instance().apply(RuleType::Format, *this, index, length, std::nullopt, attribute);
    if (delta.isEmpty())
        return delta;
    return compose(delta, ChangeSource::Local);
}

Delta Document::replace(qsizetype index, qsizetype length, const LeafValue &data)
{
    // Inserting and deleting are composed as two changes, so listeners receive two. Only the
    // returned delta joins them into one.
    Delta inserted;
    if (const auto *text = std::get_if<QString>(&data); text == nullptr || !text->isEmpty())
        inserted = insert(index, data, length);
    if (length <= 0)
        return inserted;
    // Uses the same index and length after the insert, so it counts on the new content lying
    // behind the replaced range and not at index.
    const Delta deleted = remove(index, length);
    return inserted.isEmpty() ? deleted : inserted.compose(deleted);
}

Delta Document::replace(qsizetype index, qsizetype length, const Delta &data)
{
    // Applies the delta without the insert and delete rules. concat() pushes each operation, so
    // insert "x" after retain 3, delete 2 ends up in front of the delete; a retain leading data
    // counts from behind the deleted range.
    Delta delta;
    delta.retain(index).remove(length);
    return compose(delta.concat(data), ChangeSource::Local);
}

HistoryChanged Document::undo()
{
    // Dropped rather than kept in step; the next toPlainText() reads the tree anew.
    m_plainText.reset();
    return m_history.undo(*this);
}

HistoryChanged Document::redo()
{
    m_plainText.reset();
    return m_history.redo(*this);
}

void Document::close()
{
    // Closing only stops new changes from being handed out: deliveries already posted to listeners
    // are still made.
    m_changes.close();
    m_history.clear();
}

} // namespace brevadine::richtext
