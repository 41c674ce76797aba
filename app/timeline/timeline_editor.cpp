// app/timeline/timeline_editor.cpp: the editor's screen; its commands are in
// timeline_commands.cpp.
#include "app/timeline/timeline_editor.h"

#include "app/components/flow_layout.h"
#include "app/state/live_reload.h"
#include "app/state/tab_host.h"
#include "app/state/timeline_normal_form.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "app/timeline/timeline_layout.h"
#include "app/timeline/timeline_painter.h"
#include "app/timeline/timeline_widget.h"
#include "common/icons/icon.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

using protocol::Timeline;
using protocol::TimelineEvent;
using protocol::TimelineLane;

constexpr QRgb kDanger = 0xFF8A4A4A;
constexpr QRgb kSage = 0xFF6F8A7A;
constexpr QRgb kPaper = 0xFFF4F1EA;   // the light ground of the planning editors
constexpr QRgb kInkBlack = 0xFF0A0B12;

// The opacity replaces the alpha of the given colour and is not multiplied with it, so
// faded(kInkBlack, 0.6) is the ink with an alpha of 0x99, whatever alpha the constant had. It must
// lie between 0 and 1.
QColor faded(QRgb color, double opacity)
{
    QColor shown = QColor::fromRgba(color);
    shown.setAlphaF(float(opacity));
    return shown;
}

// Sizes are in pixels, not points, because the cards work out their text widths in pixels and cut
// their text with the metrics of these same fonts.
QFont timelineEditorPixelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The text is set before the font and format, but nothing is drawn until later, so the order is
// free. The layout that takes the label becomes its owner's way in: without a parent here, the
// label gets one when its layout is set on a widget.
QLabel *textLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    // Names, titles and descriptions are typed by the author. Left to detect the format itself,
    // QLabel would read text such as "<b>x</b>" as markup and hide the tags.
    label->setTextFormat(Qt::PlainText);
    // HexArgb keeps the alpha, which the faded colours need: ink at 0.6 becomes "#990a0b12", where
    // a plain name() would give the opaque "#0a0b12".
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return label;
}

// The button shows only an icon, so the tip is also its accessible name; without it a screen
// reader would have nothing to say. It has no parent until a layout places it in a widget.
QToolButton *iconButton(const char *icon, const QColor &color, const QString &tip, const char *name, int size = 20)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(common::Icon(QString::fromLatin1(icon), color, size));
    button->setIconSize(QSize(size, size));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 6px; padding: 4px; }"
                                         "QToolButton:hover, QToolButton:focus { background: #14000000; }"));
    return button;
}

// A dot of the lane's colour, as the chips and the cards show it.
QLabel *dot(const QColor &color, int radius)
{
    auto *shown = new QLabel;
    QPixmap picture(radius * 2, radius * 2);
    // A new pixmap holds undefined pixels, so it is cleared first; otherwise the corners outside
    // the circle could show noise.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, radius * 2, radius * 2));
    // Painting has to end before the label takes the pixmap, as a pixmap should not be copied
    // while a painter is still active on it.
    painter.end();
    shown->setPixmap(picture);
    shown->setFixedSize(radius * 2, radius * 2);
    return shown;
}

// Cut after `lines` lines with "…".
QString firstLines(const QString &text, const QFont &font, int width, int lines)
{
    // Breaks the text by hand, since QLabel can wrap but not stop after a given number of lines.
    // The font must be the one the label draws with, or the measured breaks will not match the
    // card. Empty text, or a limit of zero, gives an empty string.
    const QFontMetrics metrics(font);
    QStringList kept;
    // The author's own line breaks and runs of spaces become single spaces, so paragraphs run
    // together and the only breaks in the result are those made below.
    QString rest = text.simplified();
    while (!rest.isEmpty() && int(kept.size()) < lines) {
        // The last permitted line takes all that is left, and elidedText shortens it only if it is
        // too wide. A remainder that already fits goes through the same call unchanged and ends
        // the loop early.
        if (int(kept.size()) == lines - 1 || metrics.horizontalAdvance(rest) <= width) {
            kept << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // The cut moves back from space to space until the part before it fits. With room for
        // "alpha beta", the text "alpha beta gamma" starts with a cut of 16, moves to the space at
        // 10 and keeps "alpha beta"; "gamma" goes on to the next line. A word too wide on its own
        // is shortened one character at a time. The cut never drops below 1, so each pass consumes
        // something and the outer loop ends even for a tiny width.
        int cut = int(rest.size());
        while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > width)
            cut = rest.lastIndexOf(u' ', cut - 1) > 0 ? int(rest.lastIndexOf(u' ', cut - 1)) : cut - 1;
        kept << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    return kept.join(u'\n');
}

std::optional<TimelineCoordinate> startOf(const Timeline &timeline, const TimelineEvent &event)
{
    // The timeline's mode, not the event, decides which start counts. The result is empty when the
    // event has no start of that kind, and callers must allow for this.
    return timelineEventStart(event, timeline.coordinateMode == protocol::TimelineCoordinateMode::numeric);
}

} // namespace

// The header and the body create the widgets that showTimeline() fills, so both must be built
// before it runs; the label, layout and view pointers have no value until then. The record is
// normalized before it is stored, as in setTimeline(), so the rest of the class works on the
// normal form only.
TimelineEditor::TimelineEditor(ProviderContainer &container, TabHost *workspace, protocol::Uuid projectId, Timeline timeline,
                               std::function<void()> onDeleted, QString tabId, QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_projectId(projectId),
      m_timeline(normalizeTimelineForStudio(timeline)), m_onDeleted(std::move(onDeleted)), m_tabId(std::move(tabId))
{
    setObjectName(QStringLiteral("timelineEditor"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor::fromRgba(kPaper));
    setPalette(ground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHeader(column);
    column->addWidget(buildBody(), 1);
    // The editor also works without a workspace. When there is one, the registration under this
    // tab's id is undone in the destructor with the same id.
    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    // Later, not inside the command that ends: reading the tab anew hands this editor a record.
    m_running->settled = [this] {
        // The editor is the context object of the queued call, so Qt drops the call if the editor
        // is destroyed before the event loop reaches it. The lambda's own use of this relies on
        // that.
        QMetaObject::invokeMethod(
            this, [this] { liveReloadProvider.notifier(m_container).settledTab(m_tabId); }, Qt::QueuedConnection);
    };
    showTimeline();
}

TimelineEditor::~TimelineEditor()
{
    // The callback holds a plain pointer to the editor, while the count is shared and may live
    // longer; leaving the callback set would let a late command call into a destroyed object.
    m_running->settled = nullptr;   // commands that outlive the editor end without it
    // The QPointer reads as null if the tab host was destroyed first, so the editor and its host
    // may go in either order.
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
}

// The name and save labels start empty; showTimeline() and showSaving() fill them.
void TimelineEditor::buildHeader(QVBoxLayout *column)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("timelineHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(32, 24, 32, 12);
    row->setSpacing(12);
    m_name = textLabel(QString(), displayFont(38, QFont::DemiBold), QColor::fromRgba(kInkBlack));
    m_name->setObjectName(QStringLiteral("timelineName"));
    // With an ignored width a long name cannot force the header wider. The label takes the space
    // left over, down to 120 pixels, and its tooltip carries the full name.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setMinimumWidth(120);
    row->addWidget(m_name, 1);
    m_savedIcon = new QLabel;
    m_savedIcon->setObjectName(QStringLiteral("saveIndicatorIcon"));
    row->addWidget(m_savedIcon);
    m_savedText = textLabel(QString(), timelineEditorPixelFont(13, QFont::Medium), QColor::fromRgba(kSage));
    m_savedText->setObjectName(QStringLiteral("saveIndicator"));
    row->addWidget(m_savedText);
    row->addSpacing(16);
    QToolButton *exportButton = iconButton("download", QColor::fromRgba(kInkBlack), tr("Export as image"), "exportImageButton");
    QToolButton *settings = iconButton("edit", QColor::fromRgba(kInkBlack), tr("Edit timeline settings"), "editSettingsButton");
    QToolButton *remove = iconButton("delete", QColor::fromRgba(kDanger), tr("Delete timeline"), "deleteTimelineButton");
    // Each click starts a coroutine and drops the returned task. QCoro runs the body at once and
    // lets it carry on after the task object is gone, so nothing here waits for the command.
    connect(exportButton, &QToolButton::clicked, this, [this] { exportImage(); });
    connect(settings, &QToolButton::clicked, this, [this] { editSettings(); });
    connect(remove, &QToolButton::clicked, this, [this] { deleteTimeline(); });
    for (QToolButton *button : {exportButton, settings, remove})
        row->addWidget(button);
    column->addWidget(header);
}

QWidget *TimelineEditor::buildBody()
{
    const QColor accent = QColor::fromRgba(m_container.read(accentColorProvider));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("timelineBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, which lets the chips and cards wrap into more
    // rows. With the horizontal bar off, content wider than the viewport would be cut, not
    // scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(32, 8, 32, 32);
    column->setSpacing(12);
    // Each call appends to the column at once, so the order of the calls and of the addWidget()
    // lines between them is the order on screen. A null button leaves the title alone on its line.
    const auto sectionTitle = [&](const QString &text, QWidget *button) {
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(textLabel(text, timelineEditorPixelFont(24, QFont::Bold), QColor::fromRgba(kInkBlack)));
        if (button)
            line->addWidget(button);
        line->addStretch();
        column->addLayout(line);
    };

    auto *addLaneButton = new QPushButton(common::Icon("add", QColor::fromRgba(kInkBlack), 18), tr("Add Lane"));
    addLaneButton->setObjectName(QStringLiteral("addLaneButton"));
    addLaneButton->setCursor(Qt::PointingHandCursor);
    addLaneButton->setStyleSheet(QStringLiteral("QPushButton { color: #0A0B12; background: transparent; border: 1px solid #550A0B12; border-radius: 8px; padding: 6px 12px; font-size: 13px; }"
                                                "QPushButton:hover, QPushButton:focus { background: #0F000000; border-color: #0A0B12; }"));
    connect(addLaneButton, &QPushButton::clicked, this, [this] { addLane(); });
    sectionTitle(tr("Lanes"), addLaneButton);
    m_noLanes = textLabel(tr("No lanes yet. Add lanes to group events into parallel tracks (e.g. per character or plot thread)."),
                          timelineEditorPixelFont(13), faded(kInkBlack, 0.6));
    m_noLanes->setObjectName(QStringLiteral("noLanesText"));
    m_noLanes->setWordWrap(true);
    column->addWidget(m_noLanes);
    m_lanes = new QWidget;
    m_lanes->setObjectName(QStringLiteral("laneChips"));
    m_laneChips = new FlowLayout(8, m_lanes);
    m_laneChips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_lanes);
    column->addSpacing(16);

    auto *addEventButton = new QPushButton(common::Icon("place", Qt::white, 18), tr("Add Event"));
    addEventButton->setObjectName(QStringLiteral("addEventButton"));
    addEventButton->setCursor(Qt::PointingHandCursor);
    // The focus border takes its room from the padding: 5 + 2 and 12 + 2 pixels equal the usual 7
    // and 14, so the button keeps its size when it gains focus. Change these numbers together.
    addEventButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px; padding: 7px 14px; font-size: 13px; font-weight: 600; }"
                                                 "QPushButton:focus { border: 2px solid #0A0B12; padding: 5px 12px; }")
                                      .arg(accent.name()));
    // From this button nothing is known in advance, so lane, date and value are all empty; a click
    // on the view's line passes the position it hit.
    connect(addEventButton, &QPushButton::clicked, this, [this] { addEvent(std::nullopt, std::nullopt, std::nullopt); });
    sectionTitle(tr("Timeline Events"), addEventButton);
    m_noEvents = textLabel(tr("No events added yet."), timelineEditorPixelFont(13), faded(kInkBlack, 0.6));
    m_noEvents->setObjectName(QStringLiteral("noEventsText"));
    column->addWidget(m_noEvents);
    m_events = new QWidget;
    m_events->setObjectName(QStringLiteral("eventCards"));
    m_eventCards = new FlowLayout(12, m_events);
    m_eventCards->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_events);
    column->addSpacing(16);

    sectionTitle(tr("View"), nullptr);
    QLabel *hint = textLabel(tr("Click the line to add an event, click a dot to edit it, or long-press and drag a dot to reschedule."),
                             timelineEditorPixelFont(13), faded(kInkBlack, 0.6));
    hint->setWordWrap(true);
    column->addWidget(hint);
    m_view = new TimelineWidget(m_container);
    // The kind of the coordinate picks the prefill: an instant fills the date and leaves the value
    // empty, a number does the reverse. At most one of the two is ever set.
    m_view->onEmptyTap = [this](const TimelineCoordinate &coordinate, const std::optional<protocol::Uuid> &laneId) {
        if (coordinate.isTimestamp())
            addEvent(laneId, coordinate.instant(), std::nullopt);
        else
            addEvent(laneId, std::nullopt, coordinate.numericValue());
    };
    m_view->onEventTap = [this](const TimelineEvent &event) { editEvent(event); };
    m_view->onEventMoved = [this](const TimelineEvent &event, const TimelineCoordinate &start) { moveEvent(event, start); };
    column->addWidget(m_view);
    column->addStretch();
    scroll->setWidget(body);
    // QScrollArea::setWidget() turns the automatic background of its widget on, so it must be
    // turned off again after that call. The viewport is cleared too, and the paper ground of the
    // editor shows through both.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// The working copy is replaced whole, not merged, and every chip and card is rebuilt from it.
void TimelineEditor::setTimeline(const Timeline &timeline)
{
    m_timeline = normalizeTimelineForStudio(timeline);
    showTimeline();
}

// Redraws everything from m_timeline and m_saving, so a change to the working copy becomes visible
// only once this, or the matching part of it, has run.
void TimelineEditor::showTimeline()
{
    m_name->setText(m_timeline.name);
    m_name->setToolTip(m_timeline.name);
    showSaving();
    showLanes();
    showEvents();
    m_view->setTimeline(m_timeline);
}

void TimelineEditor::showSaving()
{
    if (m_saving) {
        m_savedIcon->setPixmap(common::Icon("sync", faded(kInkBlack, 0.5), 16).pixmap());
        m_savedText->setText(tr("Saving…"));
        // This replaces the whole style sheet the label was made with. The faded ink needs the
        // form with alpha; the sage below is opaque, so its plain name is enough.
        m_savedText->setStyleSheet(QStringLiteral("color: %1;").arg(faded(kInkBlack, 0.5).name(QColor::HexArgb)));
    } else {
        m_savedIcon->setPixmap(common::Icon("cloud_done", QColor::fromRgba(kSage), 16).pixmap());
        m_savedText->setText(tr("Saved"));
        m_savedText->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kSage).name()));
    }
}

void TimelineEditor::showLanes()
{
    // takeAt() hands over the layout item and returns null once the layout is empty, which ends
    // the loop. Deleting an item does not delete its widget, so both are deleted; otherwise the
    // old chips would stay visible as children of m_lanes.
    while (QLayoutItem *item = m_laneChips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A timeline without a lane list is shown like one with an empty list: the hint appears and
    // the chip area is hidden, so it takes no space.
    const protocol::RecordList<TimelineLane> lanes = m_timeline.lanes.value_or(protocol::RecordList<TimelineLane>{});
    m_noLanes->setVisible(lanes.empty());
    m_lanes->setVisible(!lanes.empty());
    for (const TimelineLane &lane : lanes) {   // in the stored order; the view sorts by sortOrder
        auto *chip = new QPushButton;
        chip->setObjectName(QStringLiteral("laneChip"));
        chip->setProperty("laneId", lane.id.toString());
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QPushButton#laneChip { background: white; border: 1px solid #1A0A0B12; border-radius: 16px; }"
                                           "QPushButton#laneChip:hover, QPushButton#laneChip:focus { border-color: #0A0B12; }"));
        auto *line = new QHBoxLayout(chip);
        line->setContentsMargins(10, 4, 4, 4);
        line->setSpacing(8);
        line->addWidget(dot(parseTimelineLaneColor(lane.color), 8));
        QLabel *name = textLabel(lane.name, timelineEditorPixelFont(13, QFont::Medium), QColor::fromRgba(kInkBlack));
        name->setObjectName(QStringLiteral("laneChipName"));
        line->addWidget(name);
        // The close button lies on top of the chip and takes its own mouse clicks, so deleting a
        // lane does not also open it for editing.
        QToolButton *close = iconButton("close", faded(kInkBlack, 0.6), tr("Delete lane"), "deleteLaneButton", 14);
        line->addWidget(close);
        // A push button sizes itself by its own text and icon, of which the chip has none, and
        // ignores a layout inside it. Without this minimum the chip would be too small for the
        // dot, the name and the close button.
        chip->setMinimumSize(line->sizeHint());
        // The lane is captured by value, because m_timeline may be replaced while the chip is on
        // screen. The command therefore gets the lane as it was when the chip was made.
        connect(chip, &QPushButton::clicked, this, [this, lane] { editLane(lane); });
        connect(close, &QToolButton::clicked, this, [this, lane] { deleteLane(lane); });
        m_laneChips->addWidget(chip);
    }
}

void TimelineEditor::showEvents()
{
    while (QLayoutItem *item = m_eventCards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const protocol::RecordList<TimelineEvent> stored = m_timeline.events.value_or(protocol::RecordList<TimelineEvent>{});
    // Sorting works on a copy, so the stored order in m_timeline stays as it is.
    std::vector<TimelineEvent> events(stored.begin(), stored.end());
    // By start; an event without a start of the timeline's kind goes last, where the author can
    // still open it and give it one (the view says why it cannot draw it).
    std::ranges::stable_sort(events, [&](const TimelineEvent &a, const TimelineEvent &b) {
        const std::optional<TimelineCoordinate> x = startOf(m_timeline, a);
        const std::optional<TimelineCoordinate> y = startOf(m_timeline, b);
        // A missing start counts as greater than a present one, and two missing starts as equal,
        // which keeps the ordering consistent and leaves such events in their stored order. Starts
        // of none, 5 and 3 come out as 3, 5, none.
        if (!x || !y)
            return x.has_value() && !y.has_value();
        return *x < *y;
    });
    m_noEvents->setVisible(events.empty());
    m_events->setVisible(!events.empty());
    for (const TimelineEvent &event : events)
        m_eventCards->addWidget(eventCard(event));
}

// Only the fields of the timeline's own kind are read: in timestamp mode an event with just a
// numeric start shows "No start". An end is shown only after a start; an end alone is left out.
QString TimelineEditor::positionText(const TimelineEvent &event) const
{
    if (m_timeline.coordinateMode == protocol::TimelineCoordinateMode::timestamp) {
        if (!event.startTimestamp)
            return tr("No start");
        QString text = formatTimelineTimestamp(*event.startTimestamp);
        if (event.endTimestamp)
            text += QStringLiteral(" – ") + formatTimelineTimestamp(*event.endTimestamp);
        return text;
    }
    if (!event.startValue)
        return tr("No start");
    // Only the timeline's prefix and suffix matter for the text, not its bounds.
    const TimelineScale words = TimelineScale::numeric(0, 0, m_timeline.valuePrefix.value_or(QString()), m_timeline.valueSuffix.value_or(QString()));
    QString text = words.format(TimelineCoordinate::numeric(*event.startValue));
    if (event.endValue)
        text += QStringLiteral(" – ") + words.format(TimelineCoordinate::numeric(*event.endValue));
    return text;
}

QWidget *TimelineEditor::eventCard(const TimelineEvent &event)
{
    const QColor accent = QColor::fromRgba(m_container.read(accentColorProvider));
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("eventCard"));
    card->setProperty("eventId", event.id.toString());
    // A plain QWidget needs this attribute to paint the background and border from its style
    // sheet. The selector names the card, so the labels inside do not get a border of their own.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#eventCard { background: white; border: 1px solid #140A0B12; border-radius: 12px; }"));
    // The widths used for cutting text below are worked out from this 250 and the margins of 14
    // and 8, so they must change along with it.
    card->setFixedWidth(250);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 8, 12);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(2);
    const QFont titleFont = timelineEditorPixelFont(16, QFont::Bold);
    // 250 - 14 - 8 - 60 leaves 168 pixels for the title. The 60 is for the two buttons: each has
    // an 18 pixel icon with 4 pixels of padding on both sides, about 26, plus the spacing of 2
    // before each. The tooltip holds the uncut title.
    QLabel *title = textLabel(QFontMetrics(titleFont).elidedText(event.title, Qt::ElideRight, 250 - 14 - 8 - 60), titleFont,
                              QColor::fromRgba(kInkBlack));
    title->setObjectName(QStringLiteral("eventTitle"));
    title->setToolTip(event.title);
    top->addWidget(title, 1);
    QToolButton *edit = iconButton("edit", faded(kInkBlack, 0.7), tr("Edit event"), "editEventButton", 18);
    QToolButton *remove = iconButton("delete", QColor(0xC6, 0x28, 0x28), tr("Delete event"), "deleteEventButton", 18);
    // The card keeps its own copy of the event, so the buttons do not depend on the sorted list in
    // showEvents(), which is gone by the time of a click.
    connect(edit, &QToolButton::clicked, this, [this, event] { editEvent(event); });
    connect(remove, &QToolButton::clicked, this, [this, event] { deleteEvent(event); });
    top->addWidget(edit);
    top->addWidget(remove);
    column->addLayout(top);
    QLabel *position = textLabel(positionText(event), timelineEditorPixelFont(12), accent);
    position->setObjectName(QStringLiteral("eventPosition"));
    position->setWordWrap(true);   // two instants do not fit one line of a card
    column->addWidget(position);
    // The event stores only the lane's id; name and colour are looked up in the working copy. An
    // id with no matching lane adds no line, and the card is otherwise complete.
    if (event.laneId && m_timeline.lanes) {
        const auto lane = std::ranges::find(*m_timeline.lanes, *event.laneId, &TimelineLane::id);
        if (lane != m_timeline.lanes->end()) {
            auto *line = new QHBoxLayout;
            line->setSpacing(6);
            line->addWidget(dot(parseTimelineLaneColor(lane->color), 5));
            QLabel *name = textLabel(lane->name, timelineEditorPixelFont(11, QFont::DemiBold), faded(kInkBlack, 0.7));
            name->setObjectName(QStringLiteral("eventLane"));
            line->addWidget(name);
            line->addStretch();
            column->addLayout(line);
        }
    }
    for (const protocol::TimelineEventSceneLink &link : event.sceneLinks.value_or(protocol::RecordList<protocol::TimelineEventSceneLink>{})) {
        // A link may come without its scene record; then there is no title to show and nothing to
        // hand to openScene(), so it gets no button.
        if (!link.scene)
            continue;
        // Copied for the click handler, since the list being looped over may be a temporary that
        // ends with the loop.
        const protocol::Scene scene = *link.scene;
        QFont font = timelineEditorPixelFont(11, QFont::DemiBold);
        font.setUnderline(true);
        // The prefix and title are cut together to 200 pixels, which leaves room for the 14 pixel
        // icon within the card's inner width of 228.
        auto *open = new QPushButton(common::Icon("movie", QColor::fromRgba(kSage), 14),
                                     QFontMetrics(font).elidedText(tr("Open scene: ") + scene.title, Qt::ElideRight, 200));
        open->setObjectName(QStringLiteral("openSceneLink"));
        open->setFont(font);
        open->setCursor(Qt::PointingHandCursor);
        open->setStyleSheet(QStringLiteral("QPushButton { color: #6F8A7A; background: transparent; border: none; text-align: left; padding: 0; }"));
        connect(open, &QPushButton::clicked, this, [this, scene] { openScene(scene); });
        column->addWidget(open);
    }
    if (!event.description.isEmpty()) {
        const QFont font = timelineEditorPixelFont(13);
        // The description may use the full inner width, 250 - 14 - 8 = 228 pixels, on at most two
        // lines. The label does not wrap by itself; it shows the line break that firstLines() put
        // in, measured with this same font.
        QLabel *description = textLabel(firstLines(event.description, font, 250 - 14 - 8, 2), font, faded(kInkBlack, 0.75));
        description->setObjectName(QStringLiteral("eventDescription"));
        column->addWidget(description);
    }
    return card;
}

} // namespace brevadine::app

#include "moc_timeline_editor.cpp"
