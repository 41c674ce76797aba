// app/writing_panels/timeline_panel.cpp
#include "app/writing_panels/timeline_panel.h"

#include "app/timeline/timeline_axis.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/writing_tool.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStringList>
#include <QTextLayout>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Timeline;
using protocol::TimelineEvent;

namespace {

// Shows the timeline events linked to one scene as a column of cards, or a centred message when
// there is no scene or nothing is linked. A new scene id enters through setInputs, which has watch
// subscribe to that scene's events; watch and the subscription's callback both end in rebuild,
// which reads the events from the container and remakes the cards. Each card asks
// sceneTimelineCoordinateLabel for the event's place and cuts its texts again when it is resized.
// The message and the scroll area share the panel's space, and rebuild shows one of them at a
// time.
const QString kDash = QStringLiteral(" – ");

// Through the timeline's scale, so the panel writes numbers as the timeline editor does.
QString numericCoordinate(const Timeline &timeline, double value)
{
    // Both bounds are dereferenced unchecked, so the caller must have tested them. Building the
    // scale can throw TimelineArgumentError, which sceneTimelineCoordinateLabel catches.
    const TimelineScale scale = TimelineScale::numeric(*timeline.startValue, *timeline.endValue, timeline.valuePrefix.value_or(QString()),
                                                       timeline.valueSuffix.value_or(QString()));
    return scale.format(TimelineCoordinate::numeric(value));
}

QString dateCoordinate(protocol::Timestamp instant, const QTimeZone &zone)
{
    // The instant is moved to the zone before its date is taken, so the day is the local one:
    // 23:30 UTC on March 5 reads as March 6 in a zone two hours ahead. The C locale keeps the
    // month names English whatever the system language.
    return QLocale::c().toString(instant.toDateTime().toTimeZone(zone).date(), QStringLiteral("MMMM d, yyyy"));
}

class EventMark : public QWidget
{
public:
    EventMark(QColor color, int size, QWidget *parent) : QWidget(parent), m_color(std::move(color)) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        common::Icon(writingToolIconName(WritingTool::timeline), m_color).paint(painter, QRectF(rect()));
    }

private:
    QColor m_color;
};

// The colour goes into the style sheet as HexArgb because the plain name() drops the alpha, and
// the place line relies on its 0.8 opacity.
QLabel *eventLine(const QString &text, double points, QFont::Weight weight, QColor color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

// The text wrapped at the width, cut after `lines` lines with an ellipsis.
QString firstLines(const QString &text, const QFont &font, int width, int lines)
{
    // Lays out at most one line more than asked: with `lines` at 4, a fifth line is the proof that
    // the text overflows. Four or fewer return the text as it came.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QList<QTextLine> laid;
    for (QTextLine line = layout.createLine(); line.isValid() && laid.size() <= lines; line = layout.createLine()) {
        line.setLineWidth(width);
        laid << line;
    }
    layout.endLayout();
    if (laid.size() <= lines)
        return text;
    // The last kept line takes all the text from its start to the end, not just its own words, so
    // that elidedText finds too much for the width and sets the ellipsis. The lines before it are
    // joined with line breaks, trimmed of the space the wrap left at their ends.
    const QTextLine last = laid[lines - 1];
    QString kept;
    for (int n = 0; n < lines - 1; ++n)
        kept += text.mid(laid[n].textStart(), laid[n].textLength()).trimmed() + u'\n';
    return kept + QFontMetrics(font).elidedText(text.mid(last.textStart()), Qt::ElideRight, width);
}

// Keeps its own copy of the event, because the labels hold shortened text that could not be
// widened again. The title and description are cut to size in resizeEvent, once their widths are
// known.
class EventCard : public PanelCard
{
public:
    EventCard(const SceneTimelineEvent &linked, const ToolbarLook &look, QWidget *parent) : PanelCard(look, 14, parent), m_event(linked.event)
    {
        setObjectName(QStringLiteral("timelineEventCard"));
        QVBoxLayout *column = content();
        column->setSpacing(look.px(6));
        auto *top = new QHBoxLayout;
        top->setSpacing(look.px(8));
        top->addWidget(new EventMark(look.accent, look.px(18), this));
        m_title = eventLine(linked.event.title, 14, QFont::ExtraBold, ToolbarLook::color(kToolbarInk), this);
        m_title->setObjectName(QStringLiteral("eventTitle"));
        // Ignored takes the text's length out of the layout's reckoning: the label gets the width
        // that is left over and the title is elided to it. With a policy that honours the size
        // hint, a long title would push the card wider.
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        top->addWidget(m_title, 1);
        column->addLayout(top);
        // An event without a usable place gets no line at all, rather than an empty one.
        if (const std::optional<QString> label = sceneTimelineCoordinateLabel(linked.timeline, linked.event, QTimeZone::systemTimeZone())) {
            QColor tone = look.accent;
            tone.setAlphaF(0.8f);
            auto *place = eventLine(*label, 11, QFont::DemiBold, tone, this);
            place->setObjectName(QStringLiteral("eventPlace"));
            column->addWidget(place);
        }
        // Without a description no label is made and m_description stays null, which resizeEvent
        // tests for.
        if (!linked.event.description.isEmpty()) {
            m_description = eventLine(linked.event.description, 13, QFont::Normal, ToolbarLook::color(look.colors.mist), this);
            m_description->setObjectName(QStringLiteral("eventDescription"));
            m_description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            column->addWidget(m_description);
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        PanelCard::resizeEvent(event);
        // Cut from the stored title, not from the label's present text, so a card made wider shows
        // the words it had dropped. The same holds for the description below, limited to four
        // lines and laid out at a width of at least 1.
        m_title->setText(m_title->fontMetrics().elidedText(m_event.title, Qt::ElideRight, std::max(0, m_title->width())));
        if (m_description)
            m_description->setText(firstLines(m_event.description, m_description->font(), std::max(1, m_description->width()), 4));
    }

private:
    TimelineEvent m_event;
    QLabel *m_title;
    QLabel *m_description = nullptr;
};

} // namespace

std::optional<QString> sceneTimelineCoordinateLabel(const Timeline &timeline, const TimelineEvent &event, const QTimeZone &zone)
{
    // A numeric label needs both of the timeline's bounds, since the scale is built from them, and
    // the event's start. The event's end is optional and turns a single value into a range, with
    // prefix and suffix repeated on both sides of the dash.
    if (timeline.coordinateMode == protocol::TimelineCoordinateMode::numeric) {
        if (!timeline.startValue || !timeline.endValue || !event.startValue)
            return std::nullopt;
        try {
            QString label = numericCoordinate(timeline, *event.startValue);
            if (event.endValue)
                label += kDash + numericCoordinate(timeline, *event.endValue);
            return label;
        } catch (const TimelineArgumentError &) {
            return std::nullopt;   // bounds the scale refuses (reversed, not finite): no place to name
        }
    }
    // Any mode other than numeric is read as calendar dates. Here the timeline's own bounds play
    // no part: the event's start is enough, and an end adds the second date.
    if (!event.startTimestamp)
        return std::nullopt;
    QString label = dateCoordinate(*event.startTimestamp, zone);
    if (event.endTimestamp)
        label += kDash + dateCoordinate(*event.endTimestamp, zone);
    return label;
}

// The message and the scroll area get the same stretch, so whichever one rebuild leaves visible
// fills the panel. watch comes last because it calls rebuild at once, which needs m_message,
// m_column and m_scroll in place.
TimelinePanel::TimelinePanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look), m_sceneId(inputs.sceneId), m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("timelinePanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_message->setObjectName(QStringLiteral("timelineMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(look.px(24), 0, look.px(24), 0);
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(ToolbarLook::color(kToolbarMutedText).name()));
    outer->addWidget(m_message, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With the bar off and the list resizable, cards take the viewport's width, and their texts
    // are elided to it instead of scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(scroll);
    m_column = new QVBoxLayout(m_list);
    m_column->setContentsMargins(look.px(16), look.px(16), look.px(16), look.px(16));
    m_column->setSpacing(look.px(10));
    scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    m_scroll = scroll;
    outer->addWidget(scroll, 1);
    watch();
}

// The same scene returns early, so inputs that differ in other ways leave the cards and the scroll
// position alone.
void TimelinePanel::setInputs(const ToolPanelInputs &inputs)
{
    if (inputs.sceneId == m_sceneId)
        return;
    m_sceneId = inputs.sceneId;
    watch();
}

// Storing the new subscription in m_events replaces the one for the previous scene. The direct
// rebuild shows the present events without waiting for a change to be announced.
void TimelinePanel::watch()
{
    m_events = m_container.listen(sceneTimelineEventsProvider(m_sceneId), [this](const auto *, const auto &) { rebuild(); });
    rebuild();
}

void TimelinePanel::rebuild()
{
    // Empties the column from the front, the closing stretch included. The layout item goes at
    // once but its card only with deleteLater, so for a while an old card is still a child of
    // m_list, and cards() has to sort it out.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const std::vector<SceneTimelineEvent> linked = m_sceneId ? m_container.read(sceneTimelineEventsProvider(m_sceneId))
                                                             : std::vector<SceneTimelineEvent>();
    // The text doubles as the switch: empty means there are cards and the scroll area is shown,
    // anything else shows the message instead.
    QString message;
    if (!m_sceneId)
        message = tr("Select a scene to view linked timeline events");
    else if (linked.empty())
        message = tr("No timeline events linked to this scene.");
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_scroll->setVisible(message.isEmpty());
    for (const SceneTimelineEvent &each : linked)
        m_column->addWidget(new EventCard(each, m_look, m_list));
    // Takes up the spare height, so a few cards stay at the top at their own size.
    m_column->addStretch(1);
}

// isVisibleTo asks whether the label would show if the panel did, so the answer also holds while
// the panel itself is off screen.
QString TimelinePanel::message() const { return m_message->isVisibleTo(this) ? m_message->text() : QString(); }

QList<QWidget *> TimelinePanel::cards() const
{
    QList<QWidget *> shown;
    for (QWidget *card : m_list->findChildren<QWidget *>(QStringLiteral("timelineEventCard"), Qt::FindDirectChildrenOnly))
        if (m_column->indexOf(card) >= 0)   // cards on their way out have left the column
            shown << card;
    return shown;
}

} // namespace brevadine::app
