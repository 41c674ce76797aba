// richtext/controller/rich_controller.cpp: selection, editing, formatting, indent, copy and cut.
// Paste is in rich_controller_paste.cpp.
#include "richtext/controller/rich_controller.h"

#include "richtext/controller/shared_clipboard.h"
#include "richtext/controller/text_diff.h"
#include "richtext/document/leaf.h"
#include "richtext/document/node.h"

#include <QtConcurrent/QtConcurrentRun>

namespace brevadine::richtext {

namespace {

// Turns editor commands into document changes and keeps the selection, toggled style and listeners
// in step with them. An edit reaches the document first; replaceText and compose then offer a
// local change to the tracker, and the selection moves through the edit and its follow-up before
// the listeners are called. Setting a selection through applySelection drops the toggled style, so
// edits read or save it beforehand. Copy and cut also fill the cache shared between editors.
constexpr qsizetype kTreeFreedOnAWorker = 200'000;   // characters: below it freeing takes well under a millisecond

constexpr int kDeepestIndent = 5;

// The next indent for a current value: none when there is nothing to do.
std::optional<Attribute> indentStep(const Attribute *current, bool isIncrease)
{
    // A missing, unset or non-numeric indent counts as level 0: an increase gives 1, a decrease
    // gives nothing to do.
    if (!current || current->isUnset() || !current->value().is_number())
        return isIncrease ? std::optional(Attribute::indentLevel(1)) : std::nullopt;
    const int level = current->value().get<int>();
    // Level 4 goes to 5; at 5 an increase yields none.
    if (isIncrease)
        return level < kDeepestIndent ? std::optional(Attribute::indentLevel(level + 1)) : std::nullopt;
    // Level 1 steps down to an unset attribute, not to a stored 0, so the key is removed.
    if (level <= 1)
        return Attribute::unset(keys::indent);
    return Attribute::indentLevel(level - 1);
}

// True for a lone line break only; longer text that ends in one does not count.
bool isNewLine(const ReplaceData &data)
{
    const QString *text = std::get_if<QString>(&data);
    return text && *text == u"\n";
}

} // namespace

RichController::RichController(std::shared_ptr<Document> document, std::shared_ptr<SharedClipboard> clipboard, bool readOnly)
    : m_document(std::move(document)), m_clipboard(std::move(clipboard)), m_readOnly(readOnly)
{
}

RichController::~RichController() = default;

void RichController::setDocument(std::shared_ptr<Document> document)
{
    // Holding the old document here keeps it alive while the listeners switch to the new one.
    std::shared_ptr<Document> replaced = std::exchange(m_document, std::move(document));
    m_selection = TextSelection::collapsed(0);
    setDocumentSearchProperties();
    notifyListeners();
    // A long text's tree of lines takes tens of milliseconds to free: once the views have let go
    // of it, and nothing else holds the text, a worker frees it.
    if (replaced && replaced.use_count() == 1 && replaced->length() >= kTreeFreedOnAWorker)
        if (std::shared_ptr<const Root> tree = replaced->takeTree())
            (void)QtConcurrent::run([tree = std::move(tree)]() mutable { tree.reset(); });
}

void RichController::setDocumentSearchProperties()
{
    m_document->setSearchConfig(m_editorConfig ? std::optional(RichSearchConfig{}) : std::nullopt);
}

PlainTextEditingValue RichController::plainTextEditingValue() const
{
    return {m_document->toPlainText(), m_selection};
}

void RichController::updateSelection(const TextSelection &selection)
{
    applySelection(selection, false);
    notifyListeners();
}

void RichController::applySelection(const TextSelection &selection, bool afterNewLine, const Style &carried)
{
    // For a document of length 6, an offset of 6 is brought back to 5.
    const qsizetype last = m_document->length() - 1;   // no selection passes the final line break
    m_selection = selection.withOffsets(std::min(selection.base(), last), std::min(selection.extent(), last));
    // Toggled attributes belong to the caret they were chosen at, so even setting an equal
    // selection here drops them.
    m_toggledStyle = Style();
    if (afterNewLine && m_selection.start() > 0) {
        // The new line goes on in the inline style of the text before the break, without its link.
        QList<Attribute> dropped;
        // After "ab" and a break the caret is at 3, so the style is queried at 2, the offset of
        // the break itself.
        const Style before = m_document->collectStyle(m_selection.start() - 1, 0);
        for (const Attribute &attribute : before.attributes())
            if (attribute.scope() != AttributeScope::Inline || attribute.key() == keys::link)
                dropped.append(attribute);
        m_toggledStyle = before.removeAll(dropped);
        // What the author turned on or off at the caret before the break holds on the new line:
        // bold turned off after a heading-like "Steps:" stays off below it.
        for (const Attribute &attribute : carried.attributes())
            if (attribute.scope() == AttributeScope::Inline && attribute.key() != keys::link)
                m_toggledStyle = m_toggledStyle.put(attribute);
    }
}

void RichController::replaceText(qsizetype index, qsizetype length, const ReplaceData &data, std::optional<TextSelection> selection)
{
    const QString *text = std::get_if<QString>(&data);
    const Style toggled = m_toggledStyle;   // the new selection resets it
    const OperationChunks before = m_document->operations();   // shares its chunks: no copy of the text
    Delta change;
    // Replacing nothing with empty text skips the document, but the selection is still applied and
    // the listeners still called.
    const bool changes = length > 0 || !text || !text->isEmpty();
    if (changes) {
        if (const Delta *fragment = std::get_if<Delta>(&data))
            change = m_document->replace(index, length, *fragment);
        else if (text)
            change = m_document->replace(index, length, LeafValue(*text));
        else
            change = m_document->replace(index, length, LeafValue(std::get<Embeddable>(data)));
    }

    if (!change.isEmpty()) {
        // A style toggled at the caret goes onto what was just put in; block attributes formatted
        // the line when they were chosen.
        QList<Attribute> blockScoped;
        for (const Attribute &attribute : m_toggledStyle.attributes())
            if (attribute.scope() == AttributeScope::Block)
                blockScoped.append(attribute);
        const Style style = m_toggledStyle.removeAll(blockScoped);
        const qsizetype operations = change.size();
        // A change of three or more operations, or one that ends in a delete or retain, does not
        // take the toggled style.
        bool reapply = style.isNotEmpty() && (operations == 1 || operations == 2) && change.operations().back().isInsert();
        // An all-inline style is not put on a lone break; applySelection carries it to the new
        // line instead when a selection is set.
        if (reapply && operations == 2 && change.operations().back().text() == u"\n")
            reapply = std::ranges::any_of(style.attributes(), [](const Attribute &a) { return a.scope() != AttributeScope::Inline; });
        if (reapply) {
            Delta format;
            // Three characters put in at 10 give retain 10, then retain 3 with the attributes.
            format.retain(index).retain(replaceDataLength(data), style.toJson());
            // Folding the format into the change lets the tracker and the selection shift below
            // see a single edit.
            change = change.compose(m_document->compose(format, ChangeSource::Local));
        }
    }
    const Delta followUp = change.isEmpty() ? Delta() : followChange(before, change);

    std::optional<TextSelection> target = selection;
    // The caller's selection is shifted by the same amount at both ends, so its length is kept.
    if (selection && !change.isEmpty()) {
        const qsizetype shift = getPositionDelta(index, length, data, change);
        target = selection->withOffsets(selection->base() + shift, selection->extent() + shift);
    }
    // A follow-up moves the current selection even when the caller gave none.
    if (!followUp.isEmpty()) {
        // The caret stays before what the follow-up puts back at it (a struck deletion).
        const TextSelection from = target.value_or(m_selection);
        target = from.withOffsets(followUp.transformPosition(from.base(), true), followUp.transformPosition(from.extent(), true));
    }
    // With no target, the selection and the toggled style both stay as they were.
    if (target)
        applySelection(*target, !change.isEmpty() && isNewLine(data), toggled);
    notifyListeners();
    // Cleared only after the listeners have run, so they can still read the flag during this edit.
    ignoreFocusOnTextChange = false;
}

void RichController::compose(const Delta &delta, ChangeSource source, std::optional<HistoryEntry> entry)
{
    Delta moves = delta;
    if (!delta.isEmpty()) {
        const OperationChunks before = m_document->operations();
        const Delta change = entry ? m_document->compose(delta, source, *entry) : m_document->compose(delta, source);
        // Changes from any other source are not offered to the tracker. Composing the follow-up
        // into the moves lets one transform carry the selection through both.
        if (source == ChangeSource::Local)
            moves = moves.compose(followChange(before, change));
    }
    // A caret exactly where the change inserts stays before the inserted content.
    const TextSelection moved = m_selection.withOffsets(moves.transformPosition(m_selection.base(), true),
                                                        moves.transformPosition(m_selection.extent(), true));
    // An unmoved selection skips applySelection and so keeps its toggled style.
    if (moved != m_selection)
        applySelection(moved, false);
    notifyListeners();
}

Delta RichController::followChange(const OperationChunks &before, const Delta &change)
{
    if (!m_changeTracker)
        return {};
    std::optional<Delta> followUp = m_changeTracker(before, change);
    if (!followUp || followUp->isEmpty())
        return {};
    // Composed on the document directly, not through this controller's compose, so the tracker is
    // not called for its own follow-up.
    m_document->compose(*followUp, ChangeSource::Silent, HistoryEntry::FollowUp);   // undone with the edit
    return *followUp;
}

void RichController::formatText(qsizetype index, qsizetype length, const Attribute &attribute)
{
    // A caret has no characters to format, so the attribute waits for the next typed text; a link
    // is never held this way.
    if (length == 0 && attribute.key() != keys::link)
        m_toggledStyle = m_toggledStyle.put(attribute);
    // Runs for a zero length too, since a block attribute chosen at a caret formats its line.
    const Delta change = m_document->format(index, length, attribute);
    const TextSelection moved = m_selection.withOffsets(change.transformPosition(m_selection.base()),
                                                        change.transformPosition(m_selection.extent()));
    // Applying an unmoved selection would wipe the attribute just toggled above.
    if (moved != m_selection)
        applySelection(moved, false);
    notifyListeners();
}

void RichController::formatSelection(const Attribute &attribute)
{
    formatText(m_selection.start(), m_selection.end() - m_selection.start(), attribute);
}

void RichController::formatTextStyle(qsizetype index, qsizetype length, const Style &style)
{
    // The listeners hear of each attribute separately; an empty style changes and notifies
    // nothing.
    for (const Attribute &attribute : style.attributes())
        formatText(index, length, attribute);
}

void RichController::forceToggledStyle(const Style &style)
{
    // Replaces the whole toggled style instead of adding to it, and holds until a selection is
    // next applied.
    m_toggledStyle = style;
    notifyListeners();
}

void RichController::clear()
{
    // With "abc" and its final break the size is 4, so 3 characters are removed.
    replaceText(0, m_document->toPlainText().size() - 1, QString(), TextSelection::collapsed(0));
}

void RichController::indentSelection(bool isIncrease)
{
    // At a caret the current level includes a toggled indent, and formatSelection does the
    // notifying; with no step to take, nobody is told.
    if (m_selection.isCollapsed()) {
        const Style style = getSelectionStyle();
        if (const std::optional<Attribute> step = indentStep(style.attribute(keys::indent), isIncrease))
            formatSelection(*step);
        return;
    }
    const qsizetype start = m_selection.start();
    const qsizetype end = m_selection.end();
    // Each record steps from its own level, so a selection over levels 1 and 3 ends at 2 and 4 on
    // an increase.
    for (const OffsetValue &record : m_document->collectAllStylesWithOffsets(start, end - start)) {
        const Style *style = std::get_if<Style>(&record.value);
        const std::optional<Attribute> step = indentStep(style ? style->attribute(keys::indent) : nullptr, isIncrease);
        if (!step)
            continue;
        // Clips the record to the selection: a record at 5 of length 10, with 8 to 12 selected,
        // formats only 8 to 12.
        const qsizetype from = std::max(record.offset, start);
        const qsizetype to = std::min(record.offset + record.length, end);
        // Goes straight to the document so the listeners are called once, after the loop.
        m_document->format(from, to - from, *step);
    }
    notifyListeners();
}

bool RichController::clipboardSelection(bool copy)
{
    // Nothing selected: the clipboard and the last copy stay as they are, so what the author
    // copied before can still be pasted.
    if (m_selection.isCollapsed())
        return false;
    const qsizetype start = m_selection.start();
    const qsizetype length = m_selection.end() - start;
    // All three parts must be read before a cut removes the range, and from the same selection, so
    // that they describe the same content.
    PasteCache &cache = m_clipboard->pasteCache;
    cache.plainText = m_document->getPlainText(start, length);
    cache.stylesAndEmbeds = getAllIndividualSelectionStylesAndEmbed();
    cache.delta = m_document->toDelta().slice(start, m_selection.end());
    m_clipboard->native.instance().setPlainText(cache.plainText);
    if (copy)
        return true;
    // By now the cache and the clipboard are filled, so a read-only cut copies the text yet
    // returns false.
    if (m_readOnly)
        return false;
    // Cutting through replaceText gives it the same tracking and selection handling as any other
    // deletion.
    replaceText(start, length, QString(), TextSelection::collapsed(start));
    return true;
}

void RichController::undo()
{
    const HistoryChanged result = m_document->undo();
    // When nothing was undone the selection stays and no listener is called.
    if (result.changed)
        updateSelection(TextSelection::collapsed(result.offset));
}

void RichController::redo()
{
    const HistoryChanged result = m_document->redo();
    if (result.changed)
        updateSelection(TextSelection::collapsed(result.offset));
}

Style RichController::getSelectionStyle() const
{
    return m_document->collectStyle(m_selection.start(), m_selection.end() - m_selection.start()).mergeAll(m_toggledStyle);
}

QList<Style> RichController::getAllSelectionStyles() const
{
    QList<Style> styles = m_document->collectAllStyles(m_selection.start(), m_selection.end() - m_selection.start());
    // Added even when empty, so the list is never empty.
    styles.append(m_toggledStyle);
    return styles;
}

QList<OffsetValue> RichController::getAllIndividualSelectionStylesAndEmbed() const
{
    return m_document->collectAllIndividualStylesAndEmbed(m_selection.start(), m_selection.end() - m_selection.start());
}

const Leaf *RichController::queryNode(qsizetype offset) const
{
    return m_document->querySegmentLeafNode(offset).leaf;
}

RichController::ListenerId RichController::addListener(Listener listener)
{
    // Real ids start at 1, so 0 marks a refused listener.
    if (m_disposed)
        return 0;
    const ListenerId id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void RichController::removeListener(ListenerId id)
{
    if (!m_disposed)
        m_listeners.erase(id);
}

void RichController::dispose()
{
    // A repeated call returns here, so the document is closed once by this controller.
    if (m_disposed)
        return;
    m_document->close();
    m_disposed = true;
    m_listeners.clear();
}

void RichController::notifyListeners()
{
    // A copy: a listener may remove itself or another while being called.
    const std::map<ListenerId, Listener> listeners = m_listeners;
    // Listeners run in the order they were added. One removed during the round is still called
    // from the copy; one added waits for the next round.
    for (const auto &[id, listener] : listeners)
        listener();
}

} // namespace brevadine::richtext
