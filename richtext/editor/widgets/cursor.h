// richtext/editor/widgets/cursor.h: the editor's caret: its look, its blinking (500 ms on, 500 ms
// off, fading on Apple platforms), the painting of the caret inside a line and of the floating
// caret that follows a floating-caret gesture.
#pragma once

#include "richtext/editor/widgets/text_geometry.h"

#include <QColor>
#include <QObject>
#include <QTimer>
#include <QVariantAnimation>

#include <optional>

class QPainter;

namespace brevadine::richtext {

class RenderParagraphProxy;

struct CursorStyle
{
    QColor color;
    QColor backgroundColor;   // the regular caret while a floating caret is shown
    double width = 2.0;
    std::optional<double> radius;
    std::optional<QPointF> offset;
    bool opacityAnimates = false;
    bool paintAboveText = false;
    friend bool operator==(const CursorStyle &, const CursorStyle &) = default;
};

size_t qHash(const CursorStyle &style, size_t seed = 0);

// The caret controller of one editor. Owned by the editor for its whole life; lines that hold the
// caret listen to cursorColorChanged (a blink repaints that line only) and to styleChanged.
class CursorCont : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBlinkMs = 500;
    static constexpr int kFadeMs = 250;
    static constexpr int kFadeStartMs = 150;   // with fading the first blink waits this much longer

    CursorCont(bool showCursor, CursorStyle style, QObject *parent = nullptr);
    ~CursorCont() override;

    [[nodiscard]] bool showCursor() const { return m_showCursor; }
    void setShowCursor(bool show);
    [[nodiscard]] QColor cursorColor() const { return m_cursorColor; }
    [[nodiscard]] const CursorStyle &style() const { return m_style; }
    void setStyle(const CursorStyle &style);   // an equal style changes nothing

    [[nodiscard]] std::optional<TextPosition> floatingCursorTextPosition() const { return m_floatingPosition; }
    [[nodiscard]] bool isFloatingCursorActive() const { return m_floatingPosition.has_value(); }
    std::optional<TextPosition> setFloatingCursorTextPosition(std::optional<TextPosition> position);

    void startCursorTimer();
    void stopCursorTimer();
    void startOrStopCursorTimerIfNeeded(bool hasFocus, const TextSelection &selection);
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // For tests and the editor: whether a blink runs and where it heads.
    [[nodiscard]] bool isBlinking() const { return m_blinkTimer.isActive(); }
    [[nodiscard]] int blinkInterval() const { return m_blinkTimer.interval(); }
    [[nodiscard]] bool targetVisible() const { return m_targetVisible; }
    [[nodiscard]] double opacity() const { return m_opacity; }

signals:
    void styleChanged();
    void cursorColorChanged();
    void showCursorChanged();
    void floatingCursorTextPositionChanged();

private:
    void onBlinkTimer();
    void cursorTick();
    void setOpacity(double opacity);
    void animateOpacityTo(double target);

    bool m_showCursor;
    CursorStyle m_style;
    QColor m_cursorColor;
    double m_opacity = 1.0;
    QVariantAnimation m_fade;
    QTimer m_blinkTimer;
    bool m_waitingForStart = false;
    bool m_targetVisible = false;
    std::optional<TextPosition> m_floatingPosition;
    bool m_disposed = false;
};

// Paints the caret of one line at a line-local position. Made for each paint; holds references only.
class CursorPainter
{
public:
    CursorPainter(const RenderParagraphProxy &editable, const CursorStyle &style, const QRectF &prototype,
                  const QColor &color, double devicePixelRatio)
        : m_editable(editable), m_style(style), m_prototype(prototype), m_color(color), m_devicePixelRatio(devicePixelRatio) {}

    // The rectangle paint() fills, in the painter's coordinates; none when it cannot be snapped.
    [[nodiscard]] std::optional<QRectF> caretRect(const QPainter &painter, QPointF offset, TextPosition position, bool lineHasEmbed) const;
    void paint(QPainter &painter, QPointF offset, TextPosition position, bool lineHasEmbed) const;

private:
    const RenderParagraphProxy &m_editable;
    const CursorStyle &m_style;
    QRectF m_prototype;
    QColor m_color;
    double m_devicePixelRatio;
};

class FloatingCursorPainter
{
public:
    FloatingCursorPainter(const CursorStyle &style, std::optional<QRectF> rect) : m_style(style), m_rect(rect) {}
    void paint(QPainter &painter) const;

private:
    const CursorStyle &m_style;
    std::optional<QRectF> m_rect;
};

} // namespace brevadine::richtext
