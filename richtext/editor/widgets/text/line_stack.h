// richtext/editor/widgets/text/line_stack.h: the editable lines of a document, one per document
// line, stacked in document order and kept in step with the document's changes: a change rebuilds
// only the lines inside its range, and only a line whose paragraph changed is laid out again.
#pragma once

#include "richtext/document/document.h"
#include "richtext/editor/widgets/text/editable_text_line.h"
#include "richtext/editor/widgets/text/text_line.h"

#include <memory>
#include <vector>

namespace brevadine::richtext {

class LineStack
{
public:
    // The values every line shares; each line adds its own Line.
    struct Shared
    {
        TextLineConfig text;
        EditableTextLineConfig editable;
        RichPressedKeys *pressedKeys = nullptr;
    };

    LineStack(const Document &document, Shared shared);
    ~LineStack();

    // Follows one change of the document (call it with each DocChange, in order).
    void applyChange(const DocChange &change);
    void layout(double width);
    void paint(QPainter &painter, QPointF offset);

    [[nodiscard]] qsizetype lineCount() const { return qsizetype(m_entries.size()); }
    [[nodiscard]] RenderEditableTextLine &lineAt(qsizetype index) { return *m_entries[size_t(index)].render; }
    [[nodiscard]] double height() const;
    // The sum of every line's paragraph layouts so far.
    [[nodiscard]] int layoutCount() const;

private:
    struct Entry
    {
        const Line *line = nullptr;
        qsizetype start = 0;
        qsizetype length = 0;
        std::unique_ptr<TextLine> text;
        std::unique_ptr<RenderEditableTextLine> render;
    };

    [[nodiscard]] Entry makeEntry(const Line *line, qsizetype start);
    void rebuild(Entry &entry);

    const Document &m_document;
    Shared m_shared;
    std::vector<Entry> m_entries;
    double m_width = -1.0;
};

} // namespace brevadine::richtext
