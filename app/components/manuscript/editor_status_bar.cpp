// app/components/manuscript/editor_status_bar.cpp
#include "app/components/manuscript/editor_status_bar.h"

#include "app/theme/text_contrast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace brevadine::app {

namespace {
constexpr int kEditorStatusBarHeight = 32;
constexpr int kWordsGap = 16;     // after the word count
constexpr int kSpinnerGap = 8;    // before the spinner
constexpr int kDotGap = 8;        // between the dot and the save state
const QColor kText = QColor::fromRgba(0xFFC4C5DA);
const QColor kUnsaved = QColor::fromRgba(0xFFB88A3B);
const QColor kSaved = QColor::fromRgba(0xFF5C8A64);

// The muted labels fade the text only as far as it still reads on the bar.
QString labelStyle(double alpha, int weight, const QColor &background)
{
    // name() writes #RRGGBB without the alpha, so the fading reaches the style sheet only as far
    // as readableOn has worked it into the colour it returns.
    QColor text = kText;
    text.setAlphaF(float(alpha));
    return QStringLiteral("color: %1; font-size: 11px; font-weight: %2;").arg(readableOn(text, background).name()).arg(weight);
}
} // namespace

// 10 by 10, a turning arc while a save is in flight.
class EditorStatusBar::Spinner : public QWidget
{
public:
    explicit Spinner(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(10, 10);
        m_turn.setInterval(50);
        // Each tick turns the arc 30 degrees, so twelve ticks of 50 ms make a full turn in 600 ms;
        // the modulo keeps the angle in 0 to 359.
        connect(&m_turn, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }
    void setSpinning(bool on)
    {
        // A hidden spinner takes no room in the row, and fitRow() reads this visibility, so it has
        // to be set before the row is measured.
        setVisible(on);
        on ? m_turn.start() : m_turn.stop();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kText, 1.5));
        // drawArc counts in sixteenths of a degree, anticlockwise when positive: the negated angle
        // turns the arc clockwise, and 270 leaves a quarter open. The rectangle is inset by 1 so
        // that the 1.5 wide stroke, reaching 0.75 beyond it, stays inside the 10 by 10 widget.
        painter.drawArc(QRectF(1, 1, 8, 8), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_turn;
    int m_angle = 0;
};

class EditorStatusBar::Dot : public QWidget
{
public:
    explicit Dot(QWidget *parent) : QWidget(parent) { setFixedSize(6, 6); }
    void setColor(QColor color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color = kSaved;
};

// The first state that applies wins: a conflict hides the rest, and unsaved words outrank a queued
// save. With unsaved and queued both set and a difference of 3, the text is "Unsaved changes
// (+3)".
QString saveStateText(const SceneStatus &status, const QLocale &numbers)
{
    if (status.conflicted)
        return EditorStatusBar::tr("Not saved — conflict to resolve");   // as the top bar says it
    if (!status.unsaved && status.queued)
        return EditorStatusBar::tr("Saved on this device, not yet synced");   // the server has not got it
    if (!status.unsaved)
        return EditorStatusBar::tr("All changes saved");
    // A negative number brings its own minus sign from the locale, so only the plus is added by
    // hand.
    const QString sign = status.wordCountDiff < 0 ? QString() : QStringLiteral("+");
    return EditorStatusBar::tr("Unsaved changes (") + sign + numbers.toString(status.wordCountDiff) + u')';
}

EditorStatusBar::EditorStatusBar(QColor background, QColor border, QLocale numbers, QWidget *parent)
    : QWidget(parent), m_background(background), m_border(border), m_numbers(std::move(numbers)),
      m_words(new QLabel(this)), m_lastSaved(new QLabel(this)), m_spinner(new Spinner(this)), m_dot(new Dot(this)),
      m_saveState(new QLabel(this))
{
    setObjectName(QStringLiteral("editorStatusBar"));
    setFixedHeight(kEditorStatusBarHeight);
    m_words->setObjectName(QStringLiteral("wordCount"));
    m_lastSaved->setObjectName(QStringLiteral("lastSaved"));
    m_saveState->setObjectName(QStringLiteral("saveState"));
    m_words->setStyleSheet(labelStyle(1.0, 500, background));
    m_lastSaved->setStyleSheet(labelStyle(0.5, 400, background));
    m_saveState->setStyleSheet(labelStyle(0.5, 400, background));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetNoConstraint);   // the row sets the bar no minimum: minimumSizeHint() does
    row->addWidget(m_words);
    row->addSpacing(kWordsGap);
    row->addWidget(m_lastSaved);
    row->addSpacing(kSpinnerGap);
    row->addWidget(m_spinner);
    row->addStretch(1);
    row->addWidget(m_dot);
    row->addSpacing(kDotGap);
    row->addWidget(m_saveState);
    // Fills the labels from the defaults, "Words: 0" and "All changes saved". It comes after the
    // row is built because fitRow() reads the margins from the layout.
    showStatus(SceneStatus());
}

void EditorStatusBar::showStatus(const SceneStatus &status)
{
    m_words->setText(tr("Words: ") + m_numbers.toString(status.words));
    m_hasLastSaved = status.lastSaved.has_value();
    m_lastSaved->setText(tr("Last Saved: ") + status.lastSaved.value_or(QString()));
    m_spinner->setSpinning(status.saving);
    // The same three flags keep saveStateText() from saying "All changes saved", so the dot and
    // the text agree; a new flag belongs in both.
    m_dot->setColor(status.unsaved || status.queued || status.conflicted ? kUnsaved : kSaved);
    m_saveState->setText(saveStateText(status, m_numbers));
    // Comes last, since it measures the texts and the spinner set above.
    fitRow();
}

void EditorStatusBar::fitRow()
{
    // Measured from the pieces, not the row: hiding and showing the label to ask the row would
    // lay the bar out twice at every key.
    const QMargins margins = layout()->contentsMargins();
    // isVisibleTo() answers for the spinner's own state even while the bar is not on screen yet,
    // when isVisible() would be false.
    const int spinner = m_spinner->isVisibleTo(this) ? m_spinner->width() : 0;
    // The margins and gaps come to 64 and the dot to 6, so the row needs 70 plus the three labels,
    // and 10 more while the spinner shows. The "Last Saved" label is counted even when hidden: the
    // answer then does not depend on its present state, and the label cannot flicker in and out at
    // one width.
    const int needed = margins.left() + margins.right() + kWordsGap + kSpinnerGap + kDotGap + m_words->sizeHint().width()
        + m_lastSaved->sizeHint().width() + spinner + m_dot->width() + m_saveState->sizeHint().width();
    const bool shown = m_hasLastSaved && needed <= width();
    if (m_lastSaved->isVisibleTo(this) != shown)
        m_lastSaved->setVisible(shown);
}

void EditorStatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitRow();
}

QSize EditorStatusBar::minimumSizeHint() const
{
    return {0, kEditorStatusBarHeight};
}

void EditorStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background goes first, as it would otherwise cover the one pixel border along the top
    // edge.
    painter.fillRect(rect(), m_background);
    painter.fillRect(QRect(0, 0, width(), 1), m_border);
}

} // namespace brevadine::app
