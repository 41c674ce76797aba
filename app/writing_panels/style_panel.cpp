// app/writing_panels/style_panel.cpp
#include "app/writing_panels/style_panel.h"

#include "app/components/press_keys.h"
#include "app/screens/startup_screens.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/panel_text.h"
#include "app/writing_panels/wrapping_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Measures the focused scene's text through TextStats and lays the result out as metric tiles,
// word pills and sentence buttons. Control runs from analyze(), which reads the text and stores
// m_stats, to showReport(), which discards the previous report, to buildReport(), which makes the
// widgets and connects the pills and sentences to jumpTo(). jumpTo() reads the editor's text
// afresh and selects the match there. The constructor only queues the first analyze(), so until
// the event loop has run it m_stats is unset and the ring page stays in front.
constexpr Argb kFlagAmber = 0xFFB88A3B;
constexpr double kStylePanelPadding = 16;
constexpr double kTileGap = 8;
constexpr double kPillGap = 6;
// With the gap, a row needs 136 + 8 + 136 = 280, and 312 with the panel's padding on both sides,
// before px() scales it.
constexpr double kTileWidth = 136;   // two to a row of the panel
constexpr double kTilePadding = 10;
constexpr double kPillPadding = 10;

// A word and its count in the theme's primary colour; a tap, Space or Enter selects the word.
class StylePill : public QAbstractButton
{
public:
    StylePill(const ToolbarLook &look, const QString &text, QWidget *parent) : QAbstractButton(parent), m_look(look)
    {
        setText(text);
        setAccessibleName(text);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        QFont made = font();
        made.setPointSizeF(12);
        setFont(made);
    }
    // Depends on the font and the text, and leaves a little slack so that paintEvent() does not
    // elide a pill of its full size. With px() leaving numbers as they are, a text 50 wide asks
    // for 50 + 1 + 20 = 71, and paintEvent() then has 71 - 20 + 1 = 52 to draw in.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 1 + m_look.px(2 * kPillPadding), metrics.height() + m_look.px(10)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool lit = hasFocus() || underMouse() || isDown();
        const double radius = height() / 2.0;
        QColor fill = m_look.accent;
        fill.setAlphaF(lit ? 0.24f : 0.12f);
        QColor edge = m_look.accent;
        edge.setAlphaF(lit ? 0.7f : 0.3f);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(fill);
        // The one-pixel pen is centred on the outline, so the half-pixel inset keeps the whole
        // edge inside the widget. A radius of half the height makes the ends round.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(ToolbarLook::color(kToolbarInk));
        const QRect box = rect().adjusted(m_look.px(kPillPadding), 0, -m_look.px(kPillPadding) + 1, 0);
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return and Enter click at once and the event stops here; Space is left to the base
        // class, which clicks when the key is released.
        if (isReturnOrEnter(event))
            return click();
        QAbstractButton::keyPressEvent(event);
    }
    void changeEvent(QEvent *event) override
    {
        QAbstractButton::changeEvent(event);
        // sizeHint() is measured from the font, so the layout has to be told to ask for it again,
        // or the pill would keep the width of the old font.
        if (event->type() == QEvent::FontChange)
            updateGeometry();
    }

private:
    ToolbarLook m_look;
};

// A long sentence between curly quotes, in italics, wrapped to the panel's width.
class SentenceButton : public QAbstractButton
{
public:
    // The quotes are only for show: the accessible name is the bare sentence, and the click
    // handler in buildReport() holds its own copy, so nothing has to strip them again.
    SentenceButton(const QString &sentence, QWidget *parent) : QAbstractButton(parent)
    {
        setText(QStringLiteral("\u201C") + sentence + QStringLiteral("\u201D"));
        setAccessibleName(sentence);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        QFont italic = font();
        italic.setItalic(true);
        setFont(italic);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // The box is far taller than a sentence needs, so only the width limits the wrapping, and
        // a width of 0 is raised to 1. The 6 added are the 3 pixels that paintEvent() leaves free
        // above and below: three lines of 18 give 54 + 6 = 60.
        return fontMetrics().boundingRect(QRect(0, 0, std::max(width, 1), 100000), flags(), text()).height() + 6;
    }
    [[nodiscard]] QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool lit = hasFocus() || underMouse() || isDown();
        if (lit) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToolbarLook::color(kToolbarInk, 0.08));
            painter.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        painter.setPen(ToolbarLook::color(kToolbarInk, 0.85));
        painter.drawText(rect().adjusted(0, 3, 0, -3), flags(), text());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (isReturnOrEnter(event))
            return click();
        QAbstractButton::keyPressEvent(event);
    }

private:
    // Used both to measure and to draw. If the two differed, the text could wrap into more lines
    // than heightForWidth() made room for.
    static int flags() { return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap; }
};

// Changes WindowText on a copy of the label's palette, so its other colours stay as inherited.
// Wrapping is on by default; a caller that needs a single line turns it off.
QLabel *mutedLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarMutedText));
    label->setPalette(muted);
    return label;
}

} // namespace

StyleMetricTile::StyleMetricTile(const ToolbarLook &look, const StyleTile &tile, QWidget *parent) : QFrame(parent), m_tile(tile)
{
    setObjectName(QStringLiteral("styleTile"));
    setFixedWidth(look.px(kTileWidth));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(look.px(kTilePadding), look.px(8), look.px(kTilePadding), look.px(8));
    column->setSpacing(look.px(2));
    // Only the label shown is in capitals; m_tile, and so tile(), keeps the text as it was given.
    auto *label = mutedLine(tile.label.toUpper(), this);
    QFont small = label->font();
    small.setPointSizeF(9);
    small.setWeight(QFont::Bold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(small);
    column->addWidget(label);
    auto *line = new QHBoxLayout;
    line->setSpacing(look.px(4));
    auto *value = new QLabel(tile.value, this);
    value->setObjectName(QStringLiteral("tileValue"));
    QFont bold = value->font();
    bold.setPointSizeF(13);
    bold.setWeight(QFont::Bold);
    value->setFont(bold);
    QPalette ink = value->palette();
    ink.setColor(QPalette::WindowText, ToolbarLook::color(tile.flagged ? kFlagAmber : kToolbarInk));
    value->setPalette(ink);
    line->addWidget(value);
    if (!tile.suffix.isEmpty()) {
        auto *suffix = mutedLine(tile.suffix, this);
        // The width check below measures the suffix as one line, so it must not wrap.
        suffix->setWordWrap(false);
        QFont smaller = suffix->font();
        smaller.setPointSizeF(9);
        suffix->setFont(smaller);
        // After the value where both fit ("Plain 64/100"), else under it ("Fairly hard", "55/100").
        const int room = look.px(kTileWidth) - 2 * look.px(kTilePadding);
        // With px() leaving numbers as they are, the room is 136 - 2 * 10 = 116. A value 80 wide
        // with a suffix of 30 takes 80 + 4 + 30 = 114 and stays on one line; a value 90 wide takes
        // 124 and sends the suffix below. An exact 116 also goes below.
        if (QFontMetrics(bold).horizontalAdvance(tile.value) + line->spacing() + QFontMetrics(smaller).horizontalAdvance(tile.suffix) < room) {
            line->addWidget(suffix, 0, Qt::AlignBottom);
        } else {
            line->addStretch(1);
            // The value's line joins the column before the suffix, which puts the suffix
            // underneath. The return that follows keeps the end of the constructor from adding the
            // same layout a second time.
            column->addLayout(line);
            column->addWidget(suffix);
            return;
        }
    }
    line->addStretch(1);
    column->addLayout(line);
}

void StyleMetricTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The flag picks both the colour and its strength: amber at 0.45 for the edge and 0.10 for the
    // fill, or ink at 0.10 and 0.04.
    const Argb edge = m_tile.flagged ? kFlagAmber : kToolbarInk;
    painter.setPen(QPen(ToolbarLook::color(edge, m_tile.flagged ? 0.45 : 0.10), 1));
    painter.setBrush(m_tile.flagged ? ToolbarLook::color(kFlagAmber, 0.10) : ToolbarLook::color(kToolbarInk, 0.04));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// Builds the three pages (ring, empty message, report) and leaves the report's scroll area without
// a widget. The panel is the context of the queued analyze(), so the call is dropped if the panel
// is destroyed first.
StylePanel::StylePanel(const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_look(look), m_editor(inputs.editorRef), m_pages(new QStackedLayout(this)),
      m_empty(panelMessage(look, tr("Write something in this scene to see style stats."), this)), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("stylePanel"));
    auto *waiting = new QWidget(this);
    auto *centre = new QVBoxLayout(waiting);
    centre->addStretch(1);
    centre->addWidget(new ProgressRing(look.px(28), 3, look.accent, waiting), 0, Qt::AlignCenter);
    centre->addStretch(1);
    // A stacked layout shows the first page added to it, so the ring must go in before the others.
    m_pages->addWidget(waiting);
    m_pages->addWidget(m_empty);
    // The report takes the viewport's width, which is what makes the tiles, pills and sentences
    // wrap instead of running out sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_pages->addWidget(m_scroll);
    // After the first frame: the panel shows its ring while the scene is measured.
    QTimer::singleShot(0, this, &StylePanel::analyze);
}

// With no editor state, or a state that gives no text, an empty QString is measured. m_stats is
// set in either case, so isAnalyzing() turns false after the first run and stays so.
void StylePanel::analyze()
{
    const DocumentEditorState *editor = m_editor ? m_editor->currentState() : nullptr;
    const std::optional<QString> text = editor ? editor->getPlainText() : std::nullopt;
    m_stats = TextStats::analyze(text.value_or(QString()));
    showReport();
}

void StylePanel::showReport()
{
    // Asked before the old report is taken out and hidden, because hiding it takes the focus away
    // from its button.
    const bool refreshHadFocus = m_refresh && m_refresh->hasFocus();
    // takeWidget() hands the old report over to this method, which must then see to its deletion.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();   // the refresh button that asked for this is inside
    }
    // The old button dies with its report. For an empty scene no new one is made, so
    // refreshButton() returns null while the message shows.
    m_refresh = nullptr;
    if (m_stats->isEmpty()) {
        m_pages->setCurrentWidget(m_empty);
        return;
    }
    m_scroll->setWidget(buildReport());
    // QScrollArea::setWidget() turns background filling on for the widget it is given, so this has
    // to come after it.
    m_scroll->widget()->setAutoFillBackground(false);
    m_pages->setCurrentWidget(m_scroll);
    // buildReport() has set m_refresh to the new button, so someone who refreshed from the
    // keyboard can do so again without tabbing back.
    if (refreshHadFocus)
        m_refresh->setFocus(Qt::OtherFocusReason);
}

// Needs m_stats to be set. The report is made without a parent and belongs to the scroll area once
// showReport() passes it to setWidget(); the widgets made here hang below it and go when it is
// deleted.
QWidget *StylePanel::buildReport()
{
    const TextStats &stats = *m_stats;
    auto *report = new QWidget;
    auto *column = new QVBoxLayout(report);
    const int padding = m_look.px(kStylePanelPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(m_look.px(12));

    auto *header = new QHBoxLayout;
    auto *note = mutedLine(tr("On-device \u2014 no AI, updates when you refresh."), report);
    note->setObjectName(QStringLiteral("styleNote"));
    header->addWidget(note, 1);
    m_refresh = new ActionButton(m_look, QStringLiteral("refresh"), tr("Re-analyze scene"), std::nullopt, report);
    m_refresh->setObjectName(QStringLiteral("reanalyzeScene"));
    connect(m_refresh, &QAbstractButton::clicked, this, &StylePanel::analyze);
    header->addWidget(m_refresh, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *tiles = new QWidget(report);
    auto *tileRow = new WrappingRow(m_look.px(kTileGap), tiles);
    for (const StyleTile &tile : styleTiles(stats))
        tileRow->addWidget(new StyleMetricTile(m_look, tile, tiles));
    column->addWidget(tiles);

    // An empty list adds nothing, not even its title. The object name given to each pill is what
    // overusedPills() and adverbPills() search for, so the two places must agree.
    const auto pills = [&](const QString &title, const std::vector<WordFrequency> &entries, bool countOnce, const QString &name) {
        if (entries.empty())
            return;
        column->addWidget(new SectionLabel(title, report));
        auto *wrap = new QWidget(report);
        auto *row = new WrappingRow(m_look.px(kPillGap), wrap);
        for (const WordFrequency &entry : entries) {
            auto *pill = new StylePill(m_look, stylePillText(entry, countOnce), wrap);
            pill->setObjectName(name);
            // The word is copied into the handler, since entry refers into m_stats, which the next
            // analyze() replaces.
            connect(pill, &QAbstractButton::clicked, this, [this, word = entry.word] { jumpTo(word); });
            row->addWidget(pill);
        }
        column->addWidget(wrap);
    };
    pills(tr("Overused words"), stats.overusedWords, true, QStringLiteral("overusedPill"));
    pills(tr("Adverbs"), stats.topAdverbs, false, QStringLiteral("adverbPill"));

    if (!stats.longSentences.isEmpty()) {
        column->addWidget(new SectionLabel(tr("Long sentences (%1)").arg(stats.longSentences.size()), report));
        for (const QString &sentence : stats.longSentences) {
            auto *line = new SentenceButton(sentence, report);
            line->setObjectName(QStringLiteral("longSentence"));
            // The sentence is passed on as listed; if it ends in an ellipsis, styleJumpTarget()
            // drops that before searching.
            connect(line, &QAbstractButton::clicked, this, [this, sentence] { jumpTo(sentence); });
            column->addWidget(line);
        }
    }
    // Takes up the spare height when the report is shorter than the viewport, so the rows stay
    // together at the top.
    column->addStretch(1);
    return report;
}

// Searches the text as it is now, not as it was measured, so the offsets fit the editor even after
// edits. A word that has since been removed leaves the selection alone. A match from 120 to 126 is
// selected as start 120, length 6.
void StylePanel::jumpTo(const QString &text)
{
    DocumentEditorState *editor = m_editor ? m_editor->currentState() : nullptr;
    const std::optional<QString> sceneText = editor ? editor->getPlainText() : std::nullopt;
    if (!sceneText)
        return;
    if (const std::optional<TextMatch> found = styleJumpTarget(*sceneText, text))
        editor->selectAndScrollToAnchor(found->start, found->end - found->start);
}

// Empty while the ring or a report is in front.
QString StylePanel::message() const
{
    return m_pages->currentWidget() == m_empty ? m_empty->text() : QString();
}

// Looks only inside the present report. The list is empty before the first analysis and for an
// empty scene, when the scroll area holds no widget.
QList<StyleMetricTile *> StylePanel::tiles() const
{
    return m_scroll->widget() ? m_scroll->widget()->findChildren<StyleMetricTile *>() : QList<StyleMetricTile *>();
}

namespace {

// Finds buttons at any depth below the report by the object names that buildReport() gives them;
// with no report the list is empty.
QList<QAbstractButton *> named(QScrollArea *scroll, const QString &name)
{
    return scroll->widget() ? scroll->widget()->findChildren<QAbstractButton *>(name) : QList<QAbstractButton *>();
}

} // namespace

QList<QAbstractButton *> StylePanel::overusedPills() const
{
    return named(m_scroll, QStringLiteral("overusedPill"));
}

QList<QAbstractButton *> StylePanel::adverbPills() const
{
    return named(m_scroll, QStringLiteral("adverbPill"));
}

QList<QAbstractButton *> StylePanel::longSentences() const
{
    return named(m_scroll, QStringLiteral("longSentence"));
}

} // namespace brevadine::app
