// richtext/editor/widgets/text/line_stack.cpp
#include "richtext/editor/widgets/text/line_stack.h"

#include <QFontMetricsF>

#include <cmath>
#include <optional>
#include <unordered_map>

namespace brevadine::richtext {

namespace {

constexpr double kCodeBlockPadding = 16.0;

// The range a change touched, in the document before it and after it.
struct ChangedRange
{
    qsizetype start = 0;
    qsizetype oldEnd = 0;
    qsizetype newEnd = 0;
};

ChangedRange changedRange(const Delta &change)
{
    ChangedRange range;
    qsizetype oldPosition = 0;
    qsizetype newPosition = 0;
    bool started = false;
    for (const Operation &operation : change.operations()) {
        const bool unchanged = operation.isRetain() && !operation.hasAttributes();
        if (!started && unchanged) {
            oldPosition += operation.length();
            newPosition += operation.length();
            range = {oldPosition, oldPosition, newPosition};
            continue;
        }
        started = true;
        if (!operation.isInsert())
            oldPosition += operation.length();
        if (!operation.isDelete())
            newPosition += operation.length();
        if (!unchanged) {
            range.oldEnd = oldPosition;
            range.newEnd = newPosition;
        }
    }
    return range;
}

bool isOrderedList(const Node &node)
{
    const Attribute *list = node.style().attribute(keys::list);
    return list && list->value() == Json("ordered");
}

std::optional<int> lineStackHeaderLevel(const Style &style)
{
    const Attribute *header = style.attribute(keys::header);
    if (!header || !header->value().is_number())
        return std::nullopt;
    const int level = header->value().is_number_integer() ? int(header->value().get<qint64>())
                                                          : int(std::trunc(header->value().get<double>()));
    return level >= 1 && level <= 6 ? std::optional(level) : std::nullopt;
}

const std::optional<DefaultTextBlockStyle> *lineStackHeaderStyle(const DefaultStyles &styles, const Style &style)
{
    const std::optional<DefaultTextBlockStyle> *headers[] = {&styles.header1, &styles.header2, &styles.header3,
                                                             &styles.header4, &styles.header5, &styles.header6};
    const std::optional<int> level = lineStackHeaderLevel(style);
    return level && *headers[*level - 1] ? headers[*level - 1] : nullptr;
}

VerticalSpacing blockSpacing(const Style &style, const DefaultStyles &styles)
{
    if (style.containsKey(keys::blockQuote) && styles.blockquote)
        return styles.blockquote->verticalSpacing;
    if (style.containsKey(keys::codeBlock) && styles.codeBlock)
        return styles.codeBlock->verticalSpacing;
    if (style.containsKey(keys::indent) && styles.indent)
        return styles.indent->verticalSpacing;
    if (style.containsKey(keys::list) && styles.list)
        return styles.list->verticalSpacing;
    if (style.containsKey(keys::align) && styles.align)
        return styles.align->verticalSpacing;
    return {};
}

} // namespace

LineStack::LineStack(const Document &document, RenderEditor &editor, Shared shared)
    : m_document(document), m_editor(editor), m_shared(std::move(shared))
{
    m_estimate = LineHeightEstimate::of(*m_shared.text.styles);
    m_editor.setBuildChild([this](qsizetype index) { return buildLeftOut(index); });
    rebuildAll();
}

LineStack::~LineStack()
{
    // The editor outlives the stack (a new document builds a new one over it).
    m_editor.setBuildChild({});
}

Qt::LayoutDirection LineStack::directionOf(const Node &node) const
{
    return lineDirection(node, m_shared.textDirection);
}

EditableTextLineConfig LineStack::lineConfig(const Line &line) const
{
    const DefaultStyles &styles = *m_shared.text.styles;
    EditableTextLineConfig config = m_shared.editable;
    config.line = &line;
    config.textDirection = directionOf(line);
    config.selection = m_editor.selection();
    config.hasFocus = m_editor.hasFocus();
    config.indentWidth = {};
    if (const auto *header = lineStackHeaderStyle(styles, line.style())) {
        config.verticalSpacing = (*header)->verticalSpacing;
        config.decoration = (*header)->decoration;
    } else {
        config.verticalSpacing = styles.paragraph ? styles.paragraph->verticalSpacing : VerticalSpacing();
        config.decoration.reset();
    }
    if (styles.inlineCode)
        config.inlineCodeStyle = *styles.inlineCode;
    return config;
}

EditableTextBlockConfig LineStack::blockConfig(const Block &block) const
{
    EditableTextBlockConfig config;
    config.block = &block;
    config.textDirection = directionOf(block);
    config.ambientDirection = m_shared.textDirection;
    config.verticalSpacing = blockSpacing(block.style(), *m_shared.text.styles);
    config.selection = m_editor.selection();
    config.selectionColor = m_shared.editable.selectionColor;
    config.hasFocus = m_editor.hasFocus();
    if (block.style().containsKey(keys::codeBlock))
        config.contentPadding = QMarginsF(kCodeBlockPadding, kCodeBlockPadding, kCodeBlockPadding, kCodeBlockPadding);
    config.text = m_shared.text;
    config.pressedKeys = m_shared.pressedKeys;
    config.cursorController = m_shared.editable.cursorController;
    config.devicePixelRatio = m_shared.editable.devicePixelRatio;
    config.onCheckboxToggle = m_shared.onCheckboxToggle;
    config.checkboxColors = m_shared.checkboxColors;
    return config;
}

double LineStack::estimateHeight(const Node &node) const
{
    return m_estimate.node(node, m_editor.width() > 0 ? m_editor.width() : 600.0);
}

LineHeightEstimate LineHeightEstimate::of(const DefaultStyles &styles)
{
    LineHeightEstimate estimate;
    if (styles.paragraph) {
        const QFontMetricsF metrics(styles.paragraph->style.font());
        estimate.averageCharWidth = std::max(1.0, metrics.averageCharWidth());
        estimate.lineHeight = lineMetrics(styles.paragraph->style).height();
    }
    return estimate;
}

double LineHeightEstimate::node(const Node &node, double width) const
{
    const auto lineHeight = [&](const Node &line) {
        const double rows = std::max(1.0, std::ceil(double(line.length()) * averageCharWidth / width));
        return rows * this->lineHeight;
    };
    if (node.type() == NodeType::Line)
        return lineHeight(node);
    double height = node.style().containsKey(keys::codeBlock) ? 2 * kCodeBlockPadding : 0.0;
    for (const Node *line = static_cast<const Block &>(node).first(); line; line = line->next())
        height += lineHeight(*line);
    return height;
}

double LineHeightEstimate::document(const Document &document, double width) const
{
    double height = 0.0;
    for (const Node *child = document.root().first(); child; child = child->next())
        height += node(*child, width);
    return height;
}

StackIndex::Item LineStack::itemFor(const Node &node, const RenderEditableBox *box, bool fresh) const
{
    return {node.length(), fresh || !box || box->size().isEmpty() ? estimateHeight(node) : box->size().height()};
}

// The numbering as a node takes it up: the restart flag rises after an ordered list ends and at a
// node without attributes. A loose line hands it on as it is; a block numbers its lines with it.
LineStack::Numbering LineStack::enteredBy(const Node &node, Numbering in)
{
    const bool ordered = isOrderedList(node);
    in.restart = in.restart || (in.previousOrdered && !ordered) || node.style().isEmpty();
    in.previousOrdered = ordered;
    return in;
}

void LineStack::leaveUnbuilt(Entry &entry, const Node &node, const Numbering &in)
{
    entry.node = &node;
    entry.in = in;
    entry.out = enteredBy(node, in);
}

std::unique_ptr<RenderEditableBox> LineStack::buildLeftOut(qsizetype index)
{
    // None when the editor asks past the entries or for a built one: the editor throws then.
    if (index < 0 || index >= childCount())
        return nullptr;
    Entry &entry = m_entries[size_t(index)];
    if (entry.isBuilt() || !entry.node)
        return nullptr;
    const Numbering in = entry.in;
    return build(entry, *entry.node, in);
}

std::unique_ptr<RenderEditableBox> LineStack::build(Entry &entry, const Node &node, const Numbering &in)
{
    ++m_buildCount;
    entry.spanGeneration = m_spanGeneration;
    entry.node = &node;
    entry.in = in;
    Numbering state = enteredBy(node, in);
    std::unique_ptr<RenderEditableBox> fresh;
    if (node.type() == NodeType::Block) {
        const Block &block = static_cast<const Block &>(node);
        if (!entry.block) {
            entry.text.reset();
            entry.line = nullptr;
            entry.block = std::make_unique<EditableTextBlock>(blockConfig(block));
            auto render = entry.block->createRenderObject();
            entry.renderBlock = render.get();
            fresh = std::move(render);
        } else {
            entry.block->setConfig(blockConfig(block));
        }
        entry.block->build(*entry.renderBlock, state.counters, state.restart);
        state.restart = false;
    } else {
        const Line &line = static_cast<const Line &>(node);
        const EditableTextLineConfig config = lineConfig(line);
        TextLineConfig text = m_shared.text;
        text.line = &line;
        text.textDirection = config.textDirection;
        if (!entry.text) {
            entry.block.reset();
            entry.renderBlock = nullptr;
            auto render = std::make_unique<RenderEditableTextLine>(config);
            entry.line = render.get();
            // A modifier going down or up changes the links' taps, not the text: the paragraph stays.
            entry.text = std::make_unique<TextLine>(text, m_shared.pressedKeys,
                                                    [render = render.get()](TextLine &rebuilt) { render->setBody(rebuilt.build()); });
            fresh = std::move(render);
        } else {
            entry.line->update(config);
            entry.text->setConfig(text);
        }
        entry.line->setBody(entry.text->build());
    }
    entry.out = std::move(state);
    return fresh;
}

void LineStack::rebuildAll()
{
    m_entries.clear();
    std::vector<Entry> entries;
    std::vector<std::unique_ptr<RenderEditableBox>> boxes;
    std::vector<StackIndex::Item> items;
    const size_t count = size_t(m_document.root().childCount());
    entries.reserve(count);
    boxes.reserve(count);
    items.reserve(count);
    Numbering state;
    for (const Node *node = m_document.root().first(); node; node = node->next()) {
        Entry entry;
        std::unique_ptr<RenderEditableBox> box;
        // A block's lines number on from the blocks before it, so blocks are built in order now.
        if (node->type() == NodeType::Line)
            leaveUnbuilt(entry, *node, state);
        else
            box = build(entry, *node, state);
        state = entry.out;
        items.push_back(itemFor(*node, box.get(), true));
        boxes.push_back(std::move(box));
        entries.push_back(std::move(entry));
    }
    // The entries first: the editor may build a child as it takes them (the one with the preedit).
    m_entries = std::move(entries);
    m_editor.replaceTopLevel(0, m_editor.childCount(), std::move(boxes), items);
    m_buildCount = 0;
}

void LineStack::refreshIfStale(qsizetype index)
{
    // The editor asks while a change is being followed too; entries and children agree again after it.
    if (index < 0 || index >= childCount())
        return;
    Entry &entry = m_entries[size_t(index)];
    if (entry.spanGeneration == m_spanGeneration || !entry.node || !entry.isBuilt())
        return;   // one left unbuilt takes the spans as they are when it is built
    const Numbering in = entry.in;
    build(entry, *entry.node, in);
}

LineStack::Rebuilt LineStack::applyChange(const DocChange &change)
{
    if (m_entries.empty()) {
        rebuildAll();
        return {0, childCount(), true};
    }
    const ChangedRange range = changedRange(change.change());
    const qsizetype count = childCount();
    // The old children the change touched, and one more on each side: a line that takes or drops
    // a block attribute can merge its neighbours' blocks with its own.
    qsizetype first = std::min(m_editor.index().indexAtOffset(range.start), count - 1);
    qsizetype last = std::min(m_editor.index().indexAtOffset(range.oldEnd), count - 1);
    first = std::max<qsizetype>(0, first - 1);
    last = std::min(count - 1, last + 1);
    const qsizetype start = m_editor.childStart(first);
    const qsizetype newEnd = m_editor.childStart(last + 1) + (range.newEnd - range.oldEnd);

    // The old entries by node: a node that is still there keeps its views (and their layouts).
    std::vector<std::unique_ptr<RenderEditableBox>> oldBoxes = m_editor.takeChildren(first, last - first + 1);
    std::unordered_map<const Node *, size_t> kept;
    for (qsizetype i = first; i <= last; ++i)
        kept.emplace(m_entries[size_t(i)].node, size_t(i - first));

    Numbering state = first > 0 ? m_entries[size_t(first - 1)].out : Numbering();
    std::vector<Entry> entries;
    std::vector<std::unique_ptr<RenderEditableBox>> boxes;
    std::vector<StackIndex::Item> items;
    // The new children whose pixels may differ: fresh ones and those their change sends back to
    // layout. The neighbours rebuilt beside the change mostly keep theirs, and are not repainted.
    std::optional<qsizetype> firstRedrawn;
    qsizetype lastRedrawn = 0;
    qsizetype position = start;
    for (const Node *node = m_document.root().queryChild(start, false).node; node && position < newEnd; node = node->next()) {
        Entry entry;
        std::unique_ptr<RenderEditableBox> box;
        if (const auto found = kept.find(node); found != kept.end() && oldBoxes[found->second]) {
            Entry &old = m_entries[size_t(first) + found->second];
            const bool sameKind = (node->type() == NodeType::Block) == bool(old.block);
            if (sameKind) {
                entry = std::move(old);
                box = std::move(oldBoxes[found->second]);
            }
        }
        const bool fresh = !box;
        if (fresh && node->type() == NodeType::Line)
            leaveUnbuilt(entry, *node, state);   // a paste of many lines builds those it shows
        else if (std::unique_ptr<RenderEditableBox> made = build(entry, *node, state))
            box = std::move(made);
        state = entry.out;
        if (fresh || box->needsLayout()) {
            firstRedrawn = firstRedrawn.value_or(qsizetype(boxes.size()));
            lastRedrawn = qsizetype(boxes.size());
        }
        items.push_back(itemFor(*node, box.get(), fresh));
        boxes.push_back(std::move(box));
        entries.push_back(std::move(entry));
        position += node->length();
    }
    const qsizetype added = qsizetype(entries.size());
    m_entries.erase(m_entries.begin() + first, m_entries.begin() + last + 1);
    m_entries.insert(m_entries.begin() + first, std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    m_editor.replaceTopLevel(first, last - first + 1, std::move(boxes), items);

    // Numbering runs on through the nodes after the change until it reaches one built with the
    // numbering it would get now.
    qsizetype end = first + added;
    const qsizetype rebuiltEnd = end;
    for (; end < childCount() && !(m_entries[size_t(end)].in == state); ++end) {
        Entry &entry = m_entries[size_t(end)];
        if (entry.isBuilt())
            build(entry, *entry.node, state);
        else
            leaveUnbuilt(entry, *entry.node, state);
        state = entry.out;
    }
    const bool countChanged = added != last - first + 1;
    if (!firstRedrawn || countChanged)
        return {first, end, countChanged};
    // Renumbered children below the change are all repainted.
    return {first + *firstRedrawn, end > rebuiltEnd ? end : first + lastRedrawn + 1, false};
}

} // namespace brevadine::richtext
