// richtext/editor/widgets/default_leading_components.h: the leading marks of list and code lines —
// a bullet, a number (or letter, or roman numeral) followed by ".", a check box — and the three
// builders that make them from a line's LeadingConfig.
#pragma once

#include "richtext/editor/raw_editor/builders/leading_block_builder.h"
#include "richtext/editor/widgets/text/editable_text_line.h"

#include <memory>

namespace brevadine::richtext {

// A text mark lined up on the end side of its box, at the top, padding away from the text.
class RichTextMark : public LeadingBox
{
public:
    RichTextMark(QString text, TextStyle textStyle, double width, double padding);
    QSizeF layout(double width, double maxHeight) override;
    void paint(QPainter &painter, QPointF offset) const override;
    [[nodiscard]] bool hitTest(QPointF local) const override;
    [[nodiscard]] double intrinsicWidth(double height) const override;
    void setTextDirection(Qt::LayoutDirection direction) override;

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const TextStyle &textStyle() const { return m_textStyle; }
    [[nodiscard]] double width() const { return m_width; }
    [[nodiscard]] double padding() const { return m_padding; }

private:
    QString m_text;
    TextStyle m_textStyle;
    double m_width;
    double m_padding;
    QSizeF m_size;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
};

class RichBulletPoint final : public RichTextMark
{
public:
    RichBulletPoint(TextStyle textStyle, double width, double padding);
};

class RichNumberPoint final : public RichTextMark
{
public:
    RichNumberPoint(const QString &index, TextStyle textStyle, double width, double padding);
};

// How the check box looks in one state.
struct CheckboxLook
{
    QColor fill;
    QColor border;
};

class RichCheckboxPoint final : public LeadingBox
{
public:
    RichCheckboxPoint(double size, bool value, bool enabled, std::function<void(bool)> onChanged, CheckboxColors colors);
    QSizeF layout(double width, double maxHeight) override;
    void paint(QPainter &painter, QPointF offset) const override;
    [[nodiscard]] bool hitTest(QPointF local) const override;
    [[nodiscard]] double intrinsicWidth(double height) const override;
    void setTextDirection(Qt::LayoutDirection direction) override;
    bool tap(QPointF local) override;   // a tap on the box reports the opposite of its value

    [[nodiscard]] bool value() const { return m_value; }
    [[nodiscard]] bool enabled() const { return m_enabled; }
    [[nodiscard]] CheckboxLook look() const;
    [[nodiscard]] QRectF boxRect() const { return m_box; }

private:
    double m_size;
    bool m_value;
    bool m_enabled;
    std::function<void(bool)> m_onChanged;
    CheckboxColors m_colors;
    QRectF m_box;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
};

// The builders; each needs the fields its mark shows and answers none without them.
[[nodiscard]] std::unique_ptr<LeadingBox> bulletPointLeading(const LeadingConfig &config);
[[nodiscard]] std::unique_ptr<LeadingBox> codeBlockLineNumberLeading(const LeadingConfig &config);
[[nodiscard]] std::unique_ptr<LeadingBox> checkboxLeading(const LeadingConfig &config);

} // namespace brevadine::richtext
