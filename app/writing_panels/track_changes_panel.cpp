// app/writing_panels/track_changes_panel.cpp
#include "app/writing_panels/track_changes_panel.h"

#include "app/components/press_keys.h"
#include "app/theme/brevadine_colors.h"
#include "app/writing_panels/panel_cards.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Lists the tracked changes of one scene as cards with accept and reject buttons, under a count
// and a pair of buttons for all of them. The panel keeps no list of its own: rebuild asks the
// editor's change tracking each time and makes the whole body anew. A click travels from a pill
// through the card's signal to the panel, which passes the decision to the editor; the editor's
// revision signal, connected in follow, then brings the next rebuild. The widget pointers the
// accessors use belong to the current body and are null where a state has no such widget.
constexpr double kTrackChangesPanelPadding = 16;
constexpr qsizetype kQuoteLimit = 80;
constexpr Argb kAcceptGreen = 0xFF4CAF50;
constexpr Argb kRejectRed = 0xFFEF5350;

// WindowText is the palette role a label draws its text with. The widget's other colours are
// copied back unchanged.
void trackChangesPanelSetTextColor(QWidget *widget, const QColor &color)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, color);
    widget->setPalette(colours);
}

// The quoted text, wrapped to the card's width; a deletion's lines are struck in the author's colour.
class ChangeQuote : public QWidget
{
public:
    ChangeQuote(const QString &text, bool struck, const QColor &strike, QWidget *parent)
        : QWidget(parent), m_text(text), m_struck(struck), m_strike(strike)
    {
        setObjectName(QStringLiteral("changeQuote"));
        QFont italic = font();
        italic.setItalic(true);
        setFont(italic);
        // The quote's height depends on its width, and both the policy and hasHeightForWidth say
        // so, which makes the card's layout ask heightForWidth instead of settling for the
        // one-line size hint.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Counts the same lines that paintEvent draws and advances by: three lines at a spacing of 18
    // give 54. Both must keep using lines(), or the text would be cut off or leave a gap.
    [[nodiscard]] int heightForWidth(int width) const override { return int(lines(width).size()) * fontMetrics().lineSpacing(); }
    [[nodiscard]] QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_text), fontMetrics().lineSpacing()}; }
    // No minimum width, so the card may be narrower than the text and the quote wraps.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, fontMetrics().lineSpacing()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        const QFontMetrics metrics = fontMetrics();
        int y = 0;
        for (const auto &[start, length] : lines(width())) {
            const QString line = m_text.mid(start, length);
            painter.setPen(ToolbarLook::color(kToolbarInk, 0.85));
            painter.drawText(QPointF(0, y + metrics.ascent()), line);
            if (m_struck) {
                // Half the height of a small x above the baseline: with an ascent of 14 and an
                // x-height of 8, the strike runs 10 below the line's top.
                const double middle = y + metrics.ascent() - metrics.xHeight() / 2.0;
                painter.setPen(QPen(m_strike, 1.4));
                // Trimmed, so the strike does not run on over the space the wrap left at the
                // line's end.
                painter.drawLine(QPointF(0, middle), QPointF(metrics.horizontalAdvance(line.trimmed()), middle));
            }
            y += metrics.lineSpacing();
        }
    }

private:
    // Gives each wrapped line as a start and length within m_text. Nothing is cached, so a changed
    // width or font is taken into account at the next call.
    [[nodiscard]] std::vector<std::pair<qsizetype, qsizetype>> lines(int width) const
    {
        std::vector<std::pair<qsizetype, qsizetype>> found;
        QTextLayout layout(m_text, font());
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);   // a long word breaks too
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A width of zero or less is raised to 1, which still lays out the text, in very short
            // lines.
            line.setLineWidth(std::max(1, width));
            found.emplace_back(line.textStart(), line.textLength());
        }
        layout.endLayout();
        return found;
    }

    QString m_text;
    bool m_struck;
    QColor m_strike;
};

QLabel *trackChangesPanelCentredLine(const ToolbarLook &look, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("trackChangesMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(0, look.px(24), 0, look.px(24));
    trackChangesPanelSetTextColor(label, ToolbarLook::color(kToolbarMutedText));
    return label;
}

} // namespace

// Just 1 goes without the plural: "0 pending changes", "1 pending change", "2 pending changes".
QString pendingChangesText(qsizetype count)
{
    return QObject::tr("%1 pending change").arg(count) + (count == 1 ? QString() : QStringLiteral("s"));
}

QString changeQuoteText(const QString &text)
{
    // Trimmed before measuring, so blanks at the ends do not use up the limit. A change made of
    // nothing but blanks gets a placeholder, since its quote would look empty.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QObject::tr("(whitespace)");
    // Counted in characters, so the cut never halves one written as a surrogate pair.
    const QList<uint> characters = trimmed.toUcs4();
    // Exactly 80 characters pass whole; of 81, the first 80 are kept and the ellipsis is put after
    // them.
    if (characters.size() <= kQuoteLimit)
        return trimmed;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), kQuoteLimit) + u'…';
}

// ---- PillButton

PillButton::PillButton(const ToolbarLook &look, const QString &label, const QColor &color, QWidget *parent)
    : QAbstractButton(parent), m_look(look), m_color(color)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    // Relative to the inherited font, so the pill follows the surrounding text size: 10 points
    // become 9.
    bold.setPointSizeF(bold.pointSizeF() * 0.9);
    setFont(bold);
}

QSize PillButton::sizeHint() const
{
    // At normal scale this leaves 10 on each side of the label and 4 above and below.
    return {fontMetrics().horizontalAdvance(text()) + m_look.px(20), fontMetrics().height() + m_look.px(8)};
}

void PillButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the height as the radius rounds the ends fully, whatever the text size.
    const double radius = height() / 2.0;
    // The border tells of focus and the fill of the mouse, so both can show at once; a pressed
    // button takes the stronger fill even though the mouse is also over it.
    painter.setPen(QPen(withAlpha(m_color, hasFocus() ? 0.8 : 0.35), hasFocus() ? 1.5 : 1));
    painter.setBrush(withAlpha(m_color, isDown() ? 0.3 : (underMouse() ? 0.22 : 0.15)));
    // Inset by half of the widest pen, 1.5, so the focus border is not clipped at the widget's
    // edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// Return and Enter are handled here; Space is left to the base class.
void PillButton::keyPressEvent(QKeyEvent *event)
{
    if (isReturnOrEnter(event))
        return click();
    QAbstractButton::keyPressEvent(event);
}

// ---- ChangeItem

ChangeItem::ChangeItem(const ToolbarLook &look, const TrackedChange &change, const QColor &authorColor, QWidget *parent)
    : QFrame(parent), m_look(look), m_change(change), m_color(authorColor), m_headline(new QLabel(this)),
      m_quote(new ChangeQuote(u'"' + changeQuoteText(change.text) + u'"', !change.isInsertion, authorColor, this)),
      m_accept(new PillButton(look, tr("Accept"), ToolbarLook::color(kAcceptGreen), this)),
      m_reject(new PillButton(look, tr("Reject"), ToolbarLook::color(kRejectRed), this))
{
    setObjectName(QStringLiteral("changeItem"));
    auto *column = new QVBoxLayout(this);
    const int padding = look.px(10);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(look.px(6));
    auto *top = new QHBoxLayout;
    top->setSpacing(look.px(6));
    // An empty widget that merely holds the icon's place in the row. The card's paintEvent finds
    // it by its object name and draws the icon there, so the name has to stay the same in both.
    auto *icon = new QWidget(this);
    icon->setObjectName(QStringLiteral("changeIcon"));
    icon->setFixedSize(look.px(16), look.px(16));
    top->addWidget(icon);
    m_headline->setObjectName(QStringLiteral("changeHeadline"));
    m_headline->setText((change.isInsertion ? tr("Inserted") : tr("Deleted")) + tr(" by ") + change.author);
    QFont strong = m_headline->font();
    strong.setWeight(QFont::DemiBold);
    m_headline->setFont(strong);
    trackChangesPanelSetTextColor(m_headline, authorColor);
    top->addWidget(m_headline, 1);
    column->addLayout(top);
    column->addWidget(m_quote);
    auto *pills = new QHBoxLayout;
    pills->setSpacing(look.px(8));
    m_accept->setObjectName(QStringLiteral("acceptChange"));
    m_reject->setObjectName(QStringLiteral("rejectChange"));
    pills->addWidget(m_accept);
    pills->addWidget(m_reject);
    pills->addStretch(1);
    column->addLayout(pills);
    // The card decides nothing itself: it passes the clicks on, and the panel links them to the
    // scene and the change.
    connect(m_accept, &QAbstractButton::clicked, this, &ChangeItem::acceptRequested);
    connect(m_reject, &QAbstractButton::clicked, this, &ChangeItem::rejectRequested);
}

QString ChangeItem::headline() const
{
    return m_headline->text();
}

QString ChangeItem::quote() const
{
    // The cast holds because the constructor makes m_quote a ChangeQuote. The text comes back as
    // displayed, with its quotation marks and shortened if it was long.
    return static_cast<ChangeQuote *>(m_quote)->text();
}

void ChangeItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(m_color, 0.22), 1));
    painter.setBrush(withAlpha(m_color, 0.07));
    const double radius = m_look.px(8);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The placeholder is a direct child, so its geometry is already in the card's coordinates.
    if (const auto *icon = findChild<QWidget *>(QStringLiteral("changeIcon")))
        common::Icon(m_change.isInsertion ? "add_circle_outline" : "remove_circle_outline", m_color).paint(painter, QRectF(icon->geometry()));
}

// ---- TrackChangesPanel

TrackChangesPanel::TrackChangesPanel(const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_look(look), m_sceneId(inputs.sceneId), m_editorRef(inputs.editorRef)
{
    setObjectName(QStringLiteral("trackChangesPanel"));
    auto *column = new QVBoxLayout(this);
    const int padding = look.px(kTrackChangesPanelPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    // Fills the panel right away; the deferred call below only sets up the following of later
    // revisions.
    rebuild();
    // The editor current once the panel is on screen is the one it follows.
    QTimer::singleShot(0, this, [this] { follow(editor()); });
}

// Takes over the editor reference alone; the scene stays the one given at construction. The list
// is rebuilt only if the reference now leads to another editor state than the one followed.
void TrackChangesPanel::setInputs(const ToolPanelInputs &inputs)
{
    m_editorRef = inputs.editorRef;
    if (editor() != m_followed) {
        follow(editor());
        rebuild();
    }
}

// Resolved anew at each call, since the state behind the reference can change or be gone. Callers
// have to expect null.
DocumentEditorState *TrackChangesPanel::editor() const
{
    return m_editorRef ? m_editorRef->currentState() : nullptr;
}

void TrackChangesPanel::follow(DocumentEditorState *editor)
{
    // The old connection goes first, so one editor at a time can trigger a rebuild. On the first
    // call there is nothing to disconnect, which does no harm.
    disconnect(m_revisionWatch);
    m_followed = editor;
    if (editor)
        m_revisionWatch = connect(editor, &DocumentEditorState::trackedChangesRevisionChanged, this, [this] { rebuild(); });
}

QString TrackChangesPanel::countText() const
{
    return m_count ? m_count->text() : QString();
}

QString TrackChangesPanel::message() const
{
    return m_message ? m_message->text() : QString();
}

QList<ChangeItem *> TrackChangesPanel::items() const
{
    // The search goes through the scroll area down to the cards and returns them in the order they
    // were made, which rebuild relies on when it remembers a position.
    return m_body ? m_body->findChildren<ChangeItem *>() : QList<ChangeItem *>();
}

// Ends in one of three states: a message alone without a scene or editor, a count of zero with a
// message, or the count, the two buttons for all and the scrolling cards.
void TrackChangesPanel::rebuild()
{
    // A decision taken on a card rebuilds the list from inside that card's click: the old body
    // leaves the tree now and is deleted once the click has returned.
    int focusedItem = -1;
    if (m_body) {
        // The position is noted before the old body is hidden, because hiding it moves the focus
        // away. It stays -1 if the focus was not in a card.
        const QList<ChangeItem *> old = items();
        for (int n = 0; n < old.size(); ++n)
            if (old[n]->isAncestorOf(QApplication::focusWidget()))
                focusedItem = n;
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    // These pointed into the old body. Each branch below sets just the ones it creates, and
    // countText and message turn a null into an empty string.
    m_count = nullptr;
    m_message = nullptr;
    m_acceptAll = nullptr;
    m_rejectAll = nullptr;
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_look.px(10));
    layout()->addWidget(m_body);
    // A child added to a panel already on screen starts out hidden.
    m_body->show();

    DocumentEditorState *state = editor();
    if (!m_sceneId || !state) {
        m_message = trackChangesPanelCentredLine(m_look, tr("Select a scene to view tracked changes."), m_body);
        column->addWidget(m_message, 1);
        return;
    }
    // A copy for the click handlers, so each decision goes to the scene its card was made for.
    const protocol::Uuid sceneId = *m_sceneId;
    const QList<TrackedChange> changes = state->changeTracking().getTrackedChanges(sceneId.toQUuid());

    auto *header = new QHBoxLayout;
    m_count = new QLabel(pendingChangesText(changes.size()), m_body);
    m_count->setObjectName(QStringLiteral("pendingCount"));
    trackChangesPanelSetTextColor(m_count, ToolbarLook::color(kToolbarInk, 0.85));
    header->addWidget(m_count, 1);
    // With nothing to decide the two buttons are left out and their pointers stay null.
    if (!changes.isEmpty()) {
        m_acceptAll = new ActionButton(m_look, QStringLiteral("done_all"), tr("Accept all"), ToolbarLook::color(kAcceptGreen), m_body);
        m_rejectAll = new ActionButton(m_look, QStringLiteral("close"), tr("Reject all"), ToolbarLook::color(kRejectRed), m_body);
        // Each decision reads the editor anew: the one followed may have gone meanwhile.
        connect(m_acceptAll, &QAbstractButton::clicked, this, [this, sceneId] {
            if (DocumentEditorState *now = editor())
                now->changeTracking().acceptAllChanges(sceneId.toQUuid());
        });
        connect(m_rejectAll, &QAbstractButton::clicked, this, [this, sceneId] {
            if (DocumentEditorState *now = editor())
                now->changeTracking().rejectAllChanges(sceneId.toQUuid());
        });
        header->addWidget(m_acceptAll);
        header->addWidget(m_rejectAll);
    }
    column->addLayout(header);

    if (changes.isEmpty()) {
        m_message = trackChangesPanelCentredLine(m_look, tr("No pending changes in this scene."), m_body);
        column->addWidget(m_message);
        column->addStretch(1);
        return;
    }
    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    auto *cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(m_look.px(8));
    // Collects the new cards by position, so the focus can return to the remembered one. If the
    // last of three was decided, position 2 is limited to 1, the last of the two left. The focus
    // lands on Accept even if it was on Reject before.
    QList<ChangeItem *> made;
    for (const TrackedChange &change : changes) {
        auto *item = new ChangeItem(m_look, change, authorColor(change.author), list);
        // The change is captured by value: the list it comes from is gone once rebuild returns,
        // long before a click.
        connect(item, &ChangeItem::acceptRequested, this, [this, sceneId, change] {
            if (DocumentEditorState *now = editor())
                now->changeTracking().acceptChange(sceneId.toQUuid(), change);
        });
        connect(item, &ChangeItem::rejectRequested, this, [this, sceneId, change] {
            if (DocumentEditorState *now = editor())
                now->changeTracking().rejectChange(sceneId.toQUuid(), change);
        });
        cards->addWidget(item);
        made.append(item);
    }
    // Keeps a short list at the top instead of stretching its cards over the height.
    cards->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // The keyboard stays in the list: on the card now where the decided one was.
    if (focusedItem >= 0)
        made[std::min<qsizetype>(focusedItem, made.size() - 1)]->acceptButton()->setFocus();
}

} // namespace brevadine::app
