// richtext/editor/widgets/text/line_stack.cpp
#include "richtext/editor/widgets/text/line_stack.h"

#include <QPainter>

namespace brevadine::richtext {

namespace {

const Line *firstLine(const Document &document)
{
    return document.queryChild(0).line;
}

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

// A line marked right-to-left reads and is laid out from the right.
Qt::LayoutDirection directionOf(const Line &line)
{
    const Attribute *direction = line.style().attribute(keys::direction);
    return direction && direction->value() == Json("rtl") ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace

LineStack::LineStack(const Document &document, Shared shared) : m_document(document), m_shared(std::move(shared))
{
    qsizetype start = 0;
    for (const Line *line = firstLine(document); line; line = line->nextLine()) {
        m_entries.push_back(makeEntry(line, start));
        start += line->length();
    }
}

LineStack::~LineStack() = default;

LineStack::Entry LineStack::makeEntry(const Line *line, qsizetype start)
{
    Entry entry;
    entry.line = line;
    entry.start = start;
    entry.length = line->length();
    EditableTextLineConfig editable = m_shared.editable;
    editable.line = line;
    editable.textDirection = directionOf(*line);
    entry.render = std::make_unique<RenderEditableTextLine>(editable);
    TextLineConfig text = m_shared.text;
    text.line = line;
    text.textDirection = directionOf(*line);
    // A modifier going down or up changes the links' taps, not the text: the paragraph stays.
    entry.text = std::make_unique<TextLine>(text, m_shared.pressedKeys,
                                            [render = entry.render.get()](TextLine &line) { render->setBody(line.build()); });
    rebuild(entry);
    return entry;
}

void LineStack::rebuild(Entry &entry)
{
    const Qt::LayoutDirection direction = directionOf(*entry.line);
    if (direction != entry.text->config().textDirection) {
        TextLineConfig config = entry.text->config();
        config.textDirection = direction;
        entry.text->setConfig(config);
        entry.render->setTextDirection(direction);
    }
    entry.render->setBody(entry.text->build());
}

void LineStack::applyChange(const DocChange &change)
{
    const ChangedRange range = changedRange(change.change());
    // The old lines the change touched: from the one holding its start to the last one starting
    // at or before its end.
    const auto byStart = [](qsizetype offset, const Entry &entry) { return offset < entry.start; };
    auto first = std::upper_bound(m_entries.begin(), m_entries.end(), range.start, byStart);
    if (first != m_entries.begin())
        --first;
    const auto last = std::upper_bound(first, m_entries.end(), range.oldEnd, byStart);
    const qsizetype firstIndex = first - m_entries.begin();
    const qsizetype start = first->start;
    std::vector<Entry> old;
    std::move(first, last, std::back_inserter(old));
    m_entries.erase(first, last);

    // The lines now over the same stretch; a line that is still there keeps its state.
    std::vector<Entry> replaced;
    qsizetype position = start;
    for (const Line *line = m_document.queryChild(start).line; line && position <= range.newEnd; line = line->nextLine()) {
        const auto kept = std::find_if(old.begin(), old.end(), [line](const Entry &entry) { return entry.line == line; });
        if (kept == old.end()) {
            replaced.push_back(makeEntry(line, position));
        } else {
            replaced.push_back(std::move(*kept));
            Entry &entry = replaced.back();
            entry.start = position;
            entry.length = line->length();
            rebuild(entry);
        }
        position += line->length();
    }
    const qsizetype shift = range.newEnd - range.oldEnd;
    const qsizetype count = qsizetype(replaced.size());
    m_entries.insert(m_entries.begin() + firstIndex, std::make_move_iterator(replaced.begin()),
                     std::make_move_iterator(replaced.end()));
    for (auto it = m_entries.begin() + firstIndex + count; it != m_entries.end(); ++it)
        it->start += shift;
}

void LineStack::layout(double width)
{
    m_width = width;
    for (Entry &entry : m_entries)
        entry.render->layout(width);
}

void LineStack::paint(QPainter &painter, QPointF offset)
{
    double y = offset.y();
    for (Entry &entry : m_entries) {
        entry.render->paint(painter, QPointF(offset.x(), y));
        y += entry.render->size().height();
    }
}

double LineStack::height() const
{
    double height = 0.0;
    for (const Entry &entry : m_entries)
        height += entry.render->size().height();
    return height;
}

int LineStack::layoutCount() const
{
    int count = 0;
    for (const Entry &entry : m_entries)
        count += entry.render->body().layoutCount();
    return count;
}

} // namespace brevadine::richtext
