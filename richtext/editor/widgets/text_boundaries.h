// richtext/editor/widgets/text_boundaries.h: where the caret-movement and deletion actions land,
// over the plain text of the document (an embed is one U+FFFC): the nearest boundary before a
// position (leading) and after it (trailing), by grapheme cluster, white space, word, visual row
// and document, and the three ways the actions combine them. Words and rows come from the render
// editor's own text layout, so they are what the author sees. Built per command, then dropped.
// They read the text in pieces around the position: a move in a long scene never copies all of it.
#pragma once

#include "richtext/controller/rich_controller.h"
#include "richtext/editor/widgets/render_editor.h"

#include <memory>

namespace brevadine::richtext {

// The text the boundaries read, with the selection of the moment: a document's (read in pieces,
// never whole) or a fixed string's.
class EditingText
{
public:
    EditingText(const Document &document, TextSelection selection) : m_document(&document), m_selection(selection) {}
    explicit EditingText(QString text, TextSelection selection = {}) : m_text(std::move(text)), m_selection(selection) {}
    [[nodiscard]] qsizetype length() const { return m_document ? m_document->length() : m_text.size(); }
    // The code units of [from, from + count), clipped to the text.
    [[nodiscard]] QString mid(qsizetype from, qsizetype count) const;
    [[nodiscard]] const TextSelection &selection() const { return m_selection; }

private:
    const Document *m_document = nullptr;   // outlives the command that reads it
    QString m_text;
    TextSelection m_selection;
};

class RichEditorTextBoundary
{
public:
    virtual ~RichEditorTextBoundary() = default;
    [[nodiscard]] virtual const EditingText &textEditingValue() const = 0;
    [[nodiscard]] virtual TextPosition getLeadingTextBoundaryAt(TextPosition position) const = 0;
    [[nodiscard]] virtual TextPosition getTrailingTextBoundaryAt(TextPosition position) const = 0;
    // From the leading to the trailing position, unless a boundary says otherwise.
    [[nodiscard]] virtual TextRange getTextBoundaryAt(TextPosition position) const;
};

using EditingValueRef = std::shared_ptr<const EditingText>;
using BoundaryRef = std::unique_ptr<RichEditorTextBoundary>;

// Extended grapheme clusters (a surrogate pair, a letter with its marks, an emoji sequence).
class RichEditorCharacterBoundary final : public RichEditorTextBoundary
{
public:
    explicit RichEditorCharacterBoundary(EditingValueRef value) : m_value(std::move(value)) {}
    [[nodiscard]] const EditingText &textEditingValue() const override { return *m_value; }
    [[nodiscard]] TextPosition getLeadingTextBoundaryAt(TextPosition position) const override;
    [[nodiscard]] TextPosition getTrailingTextBoundaryAt(TextPosition position) const override;
    [[nodiscard]] TextRange getTextBoundaryAt(TextPosition position) const override;   // the cluster at the position

private:
    EditingValueRef m_value;
};

class RichEditorWhitespaceBoundary final : public RichEditorTextBoundary
{
public:
    explicit RichEditorWhitespaceBoundary(EditingValueRef value) : m_value(std::move(value)) {}
    [[nodiscard]] const EditingText &textEditingValue() const override { return *m_value; }
    [[nodiscard]] TextPosition getLeadingTextBoundaryAt(TextPosition position) const override;
    [[nodiscard]] TextPosition getTrailingTextBoundaryAt(TextPosition position) const override;
    // The code units the word moves skip: not U+0085, U+2028, U+2029 or U+FEFF.
    [[nodiscard]] static bool isWhitespace(char16_t unit);

private:
    EditingValueRef m_value;
};

class RichEditorWordBoundary final : public RichEditorTextBoundary
{
public:
    RichEditorWordBoundary(const RenderEditor &editor, EditingValueRef value) : m_editor(editor), m_value(std::move(value)) {}
    [[nodiscard]] const EditingText &textEditingValue() const override { return *m_value; }
    [[nodiscard]] TextPosition getLeadingTextBoundaryAt(TextPosition position) const override;
    [[nodiscard]] TextPosition getTrailingTextBoundaryAt(TextPosition position) const override;

private:
    const RenderEditor &m_editor;
    EditingValueRef m_value;
};

// The visual row around a position: one laid-out row of a possibly wrapped line.
class RichEditorLineBreak final : public RichEditorTextBoundary
{
public:
    RichEditorLineBreak(const RenderEditor &editor, EditingValueRef value) : m_editor(editor), m_value(std::move(value)) {}
    [[nodiscard]] const EditingText &textEditingValue() const override { return *m_value; }
    [[nodiscard]] TextPosition getLeadingTextBoundaryAt(TextPosition position) const override;
    [[nodiscard]] TextPosition getTrailingTextBoundaryAt(TextPosition position) const override;   // upstream: the row's end

private:
    const RenderEditor &m_editor;
    EditingValueRef m_value;
};

class RichEditorDocumentBoundary final : public RichEditorTextBoundary
{
public:
    explicit RichEditorDocumentBoundary(EditingValueRef value) : m_value(std::move(value)) {}
    [[nodiscard]] const EditingText &textEditingValue() const override { return *m_value; }
    [[nodiscard]] TextPosition getLeadingTextBoundaryAt(TextPosition) const override { return {0}; }
    [[nodiscard]] TextPosition getTrailingTextBoundaryAt(TextPosition) const override;

private:
    EditingValueRef m_value;
};

// White space skipped first (inner), then the word edge there (outer).
class RichEditorExpandedTextBoundary final : public RichEditorTextBoundary
{
public:
    RichEditorExpandedTextBoundary(BoundaryRef inner, BoundaryRef outer) : m_inner(std::move(inner)), m_outer(std::move(outer)) {}
    [[nodiscard]] const EditingText &textEditingValue() const override { return m_outer->textEditingValue(); }
    [[nodiscard]] TextPosition getLeadingTextBoundaryAt(TextPosition position) const override;
    [[nodiscard]] TextPosition getTrailingTextBoundaryAt(TextPosition position) const override;

private:
    BoundaryRef m_inner;
    BoundaryRef m_outer;
};

// For a caret: forward reads the inner boundary at the caret, backward at the character before it.
class RichEditorCollapsedSelectionBoundary final : public RichEditorTextBoundary
{
public:
    RichEditorCollapsedSelectionBoundary(BoundaryRef inner, bool forward) : m_inner(std::move(inner)), m_forward(forward) {}
    [[nodiscard]] const EditingText &textEditingValue() const override { return m_inner->textEditingValue(); }
    [[nodiscard]] TextPosition getLeadingTextBoundaryAt(TextPosition position) const override;
    [[nodiscard]] TextPosition getTrailingTextBoundaryAt(TextPosition position) const override;

private:
    BoundaryRef m_inner;
    bool m_forward;
};

class RichEditorMixedBoundary final : public RichEditorTextBoundary
{
public:
    RichEditorMixedBoundary(BoundaryRef leading, BoundaryRef trailing) : m_leading(std::move(leading)), m_trailing(std::move(trailing)) {}
    [[nodiscard]] const EditingText &textEditingValue() const override { return m_leading->textEditingValue(); }
    [[nodiscard]] TextPosition getLeadingTextBoundaryAt(TextPosition position) const override
    {
        return m_leading->getLeadingTextBoundaryAt(position);
    }
    [[nodiscard]] TextPosition getTrailingTextBoundaryAt(TextPosition position) const override
    {
        return m_trailing->getTrailingTextBoundaryAt(position);
    }

private:
    BoundaryRef m_leading;
    BoundaryRef m_trailing;
};

// The four boundaries the actions use, forward or backward, over the value of this moment.
[[nodiscard]] BoundaryRef characterBoundary(const EditingValueRef &value, bool forward);
[[nodiscard]] BoundaryRef nextWordBoundary(const RenderEditor &editor, const EditingValueRef &value, bool forward);
[[nodiscard]] BoundaryRef linebreakBoundary(const RenderEditor &editor, const EditingValueRef &value, bool forward);
[[nodiscard]] BoundaryRef documentBoundary(const EditingValueRef &value);

} // namespace brevadine::richtext
