// richtext/editor/widgets/text/editable_text_line.h: one line of the editor as it is laid out and
// painted: an optional leading mark (a list's bullet or number, drawn by the blocks) beside the
// line's paragraph, inside the line's insets; the caret, the selection and inline-code backgrounds;
// and the position, caret and selection-end queries the editor asks of each of its lines.
#pragma once

#include "richtext/document/line.h"
#include "richtext/editor/widgets/cursor.h"
#include "richtext/editor/widgets/default_styles.h"
#include "richtext/editor/widgets/proxy.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <optional>

namespace brevadine::richtext {

enum class TextLineSlot { Leading, Body };
[[nodiscard]] QString textLineSlotName(TextLineSlot slot);   // "TextLineSlot.leading", "TextLineSlot.body"

// The leading mark of a line: laid out in the line's start inset, no taller than its paragraph.
class LeadingBox
{
public:
    virtual ~LeadingBox() = default;
    virtual QSizeF layout(double width, double maxHeight) = 0;
    virtual void paint(QPainter &painter, QPointF offset) const = 0;
    [[nodiscard]] virtual bool hitTest(QPointF local) const = 0;
    [[nodiscard]] virtual double intrinsicWidth(double height) const = 0;
    // The end side, where marks line up, follows the line's direction.
    virtual void setTextDirection(Qt::LayoutDirection) {}
    // A tap the mark answers (a check box's); false when it does not.
    virtual bool tap(QPointF) { return false; }
};

// What a point on a line reaches: its leading mark, or a span of its text (none between lines).
struct LineHit
{
    bool leading = false;
    const TextSpan *span = nullptr;
};

// The queries of the editor's line and block boxes. Positions are local to the box's node, points
// in the box's coordinates.
class RenderEditableBox
{
public:
    virtual ~RenderEditableBox() = default;
    // Takes the whole width offered; lays out again only what changed.
    virtual void layout(double maxWidth) = 0;
    [[nodiscard]] virtual bool needsLayout() const = 0;
    [[nodiscard]] virtual QSizeF size() const = 0;
    virtual void paint(QPainter &painter, QPointF offset) = 0;
    // A tap at point, in the box's coordinates, that a leading mark answers.
    virtual bool tapLeading(QPointF point) = 0;
    // A tap at point on a run with a tap action (a footnote, a world-node mention), which it runs.
    virtual bool tapSpan(QPointF point) = 0;
    // Selection and focus reach a box only when it is seen or holds a selection end.
    virtual void setTextSelection(const TextSelection &selection) = 0;
    virtual void setHasFocus(bool hasFocus) = 0;
    // The input method's preedit, at a document offset; the line holding it shows it.
    virtual void setPreedit(const Preedit &preedit) = 0;
    // The paragraph layouts the box has made so far, for the tests and benchmarks.
    [[nodiscard]] virtual int layoutCount() const = 0;
    [[nodiscard]] virtual const Node *container() const = 0;
    [[nodiscard]] virtual TextPosition getPositionForOffset(QPointF point) const = 0;
    [[nodiscard]] virtual QPointF getOffsetForCaret(TextPosition position) const = 0;
    [[nodiscard]] virtual std::optional<TextPosition> getPositionAbove(TextPosition position) const = 0;
    [[nodiscard]] virtual std::optional<TextPosition> getPositionBelow(TextPosition position) const = 0;
    [[nodiscard]] virtual TextRange getWordBoundary(TextPosition position) const = 0;
    [[nodiscard]] virtual TextRange getLineBoundary(TextPosition position) const = 0;
    [[nodiscard]] virtual QRectF getLocalRectForCaret(TextPosition position) const = 0;
    [[nodiscard]] virtual QRectF getCaretPrototype(TextPosition position) const = 0;
    [[nodiscard]] virtual TextSelectionPoint getBaseEndpointForSelection(const TextSelection &selection) const = 0;
    [[nodiscard]] virtual TextSelectionPoint getExtentEndpointForSelection(const TextSelection &selection) const = 0;
    [[nodiscard]] virtual double preferredLineHeight(TextPosition position) const = 0;
    [[nodiscard]] virtual TextPosition globalToLocalPosition(TextPosition position) const = 0;
};

struct EditableTextLineConfig
{
    const Line *line = nullptr;
    HorizontalSpacing indentWidth;       // its left is the start inset, the leading mark's room
    VerticalSpacing verticalSpacing;     // top and bottom insets
    Qt::LayoutDirection textDirection = Qt::LeftToRight;
    TextSelection selection;
    QColor selectionColor;
    bool hasFocus = false;
    double devicePixelRatio = 1.0;
    CursorCont *cursorController = nullptr;
    InlineCodeStyle inlineCodeStyle;
    std::optional<BoxDecoration> decoration;
};

class RenderEditableTextLine final : public RenderEditableBox
{
public:
    explicit RenderEditableTextLine(const EditableTextLineConfig &config);
    ~RenderEditableTextLine() override;
    RenderEditableTextLine(const RenderEditableTextLine &) = delete;
    RenderEditableTextLine &operator=(const RenderEditableTextLine &) = delete;

    // Takes every value of a new configuration through the setters, in their order.
    void update(const EditableTextLineConfig &config);
    // Each setter does nothing for an unchanged value (the line and the caret controller compared
    // by identity): it asks for a layout or only for a paint, as the change needs.
    void setLine(const Line *line);
    void setPadding(HorizontalSpacing indentWidth, VerticalSpacing verticalSpacing);
    void setTextDirection(Qt::LayoutDirection direction);
    void setTextSelection(const TextSelection &selection) override;
    void setColor(const QColor &selectionColor);
    void setHasFocus(bool hasFocus) override;
    void setPreedit(const Preedit &preedit) override;
    void setDevicePixelRatio(double ratio);
    void setCursorCont(CursorCont *controller);
    void setInlineCodeStyle(const InlineCodeStyle &style);
    void setDecoration(const std::optional<BoxDecoration> &decoration);
    void setLeading(std::unique_ptr<LeadingBox> leading);
    // The paragraph a text line built; relaid at the next layout only when it changed.
    void setBody(ParagraphContent content);

    // While attached the line asks for paints and layouts through these, and follows the caret.
    void attach(std::function<void()> requestPaint, std::function<void()> requestLayout);
    void detach();
    [[nodiscard]] bool isAttached() const { return m_attached; }

    // Takes the whole width offered. Lays the paragraph out only when it or the width changed.
    void layout(double maxWidth) override;
    [[nodiscard]] bool needsLayout() const override { return m_needsLayout; }
    [[nodiscard]] QSizeF size() const override { return m_size; }
    void paint(QPainter &painter, QPointF offset) override;
    bool tapLeading(QPointF point) override;
    bool tapSpan(QPointF point) override;
    [[nodiscard]] int layoutCount() const override { return m_body.layoutCount(); }
    [[nodiscard]] const LeadingBox *leading() const { return m_leading.get(); }
    [[nodiscard]] LineHit hitTest(QPointF point) const;
    [[nodiscard]] double minIntrinsicWidth(double height) const;
    [[nodiscard]] double maxIntrinsicWidth(double height) const;
    [[nodiscard]] double distanceToBaseline() const;

    [[nodiscard]] const RenderParagraphProxy &body() const { return m_body; }
    [[nodiscard]] QPointF bodyPosition() const { return {m_resolvedLeft, m_verticalSpacing.top}; }
    [[nodiscard]] bool containsCursor() const;
    [[nodiscard]] bool containsTextSelection() const;
    [[nodiscard]] bool listensToCaret() const { return m_listensToCaret; }
    [[nodiscard]] const QList<TextBox> &selectionBoxes() const { return m_selectionBoxes; }
    [[nodiscard]] double cursorWidth() const { return 2.0; }
    [[nodiscard]] double cursorHeight() const { return m_body.preferredLineHeight(); }

    // RenderEditableBox.
    [[nodiscard]] const Node *container() const override { return m_line; }
    [[nodiscard]] TextPosition getPositionForOffset(QPointF point) const override;
    [[nodiscard]] QPointF getOffsetForCaret(TextPosition position) const override;
    [[nodiscard]] std::optional<TextPosition> getPositionAbove(TextPosition position) const override;
    [[nodiscard]] std::optional<TextPosition> getPositionBelow(TextPosition position) const override;
    [[nodiscard]] TextRange getWordBoundary(TextPosition position) const override;
    [[nodiscard]] TextRange getLineBoundary(TextPosition position) const override;
    [[nodiscard]] QRectF getLocalRectForCaret(TextPosition position) const override;
    [[nodiscard]] QRectF getCaretPrototype(TextPosition) const override { return m_caretPrototype; }
    [[nodiscard]] TextSelectionPoint getBaseEndpointForSelection(const TextSelection &selection) const override;
    [[nodiscard]] TextSelectionPoint getExtentEndpointForSelection(const TextSelection &selection) const override;
    [[nodiscard]] double preferredLineHeight(TextPosition) const override { return m_body.preferredLineHeight(); }
    [[nodiscard]] TextPosition globalToLocalPosition(TextPosition position) const override;

private:
    void markNeedsLayout();
    void safeMarkNeedsPaint();
    void resolvePadding();
    void listenToCaret();
    void stopListeningToCaret();
    [[nodiscard]] std::optional<TextPosition> positionAt(TextPosition position, double factor) const;
    [[nodiscard]] TextSelectionPoint endpoint(const TextSelection &selection, bool base) const;
    void paintCaret(QPainter &painter, QPointF bodyOffset) const;

    const Line *m_line;
    HorizontalSpacing m_indentWidth;
    VerticalSpacing m_verticalSpacing;
    Qt::LayoutDirection m_textDirection;
    TextSelection m_selection;
    QColor m_selectionColor;
    bool m_hasFocus;
    double m_devicePixelRatio;
    CursorCont *m_cursorController;
    InlineCodeStyle m_inlineCodeStyle;
    std::optional<BoxDecoration> m_decoration;

    std::unique_ptr<LeadingBox> m_leading;
    QPointF m_leadingPosition;
    RenderParagraphProxy m_body;
    bool m_paddingResolved = false;
    double m_resolvedLeft = 0.0;
    double m_resolvedRight = 0.0;
    mutable std::optional<bool> m_containsCursor;
    QList<TextBox> m_selectionBoxes;
    bool m_selectionBoxesValid = false;
    QRectF m_caretPrototype;
    QSizeF m_size;
    double m_width = -1.0;
    bool m_needsLayout = true;
    mutable std::optional<double> m_maxAboveSteps;

    bool m_attached = false;
    std::function<void()> m_requestPaint;
    std::function<void()> m_requestLayout;
    bool m_listensToCaret = false;
    QMetaObject::Connection m_caretChanged;
    QMetaObject::Connection m_caretColorChanged;
    QMetaObject::Connection m_floatingChanged;
};

} // namespace brevadine::richtext
