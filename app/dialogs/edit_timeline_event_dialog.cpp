// app/dialogs/edit_timeline_event_dialog.cpp
#include "app/dialogs/edit_timeline_event_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/dialogs/searchable_checklist.h"
#include "app/dialogs/timeline_fields.h"
#include "app/dialogs/timeline_values.h"
#include "app/local/clock_provider.h"
#include "app/state/project_state.h"
#include "app/state/world_state.h"
#include "protocol/client/notice_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

using protocol::Timestamp;
using protocol::Uuid;

// An outlined button with a small label over its value, content to the left.
QPushButton *dateTimeButton(const BrevadineDialog &dialog, const QString &objectName)
{
    // The button is created without a parent; the layout it is later added to gives it one. Its
    // text is filled in by showTimes(), which puts the label and the value on two lines of the
    // same button, hence the left alignment.
    auto *button = new QPushButton;
    button->setObjectName(objectName);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: 1px solid %1; border-radius: 8px; "
                                         "padding: 12px; text-align: left; font-size: 14px; color: %2; }"
                                         "QPushButton:focus { border: 1px solid %3; }")
                              .arg(cssColor(dialog.theme().outlinedButtonBorder), cssColor(QColor::fromRgba(dialog.colors().inkBlack)),
                                   cssColor(dialog.theme().primary)));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Puts two widgets side by side with equal stretch, so date and time share the width evenly. The
// returned widget takes over both as children, so hiding it hides the pair; showTimes() relies on
// that for the end row.
QWidget *row(QWidget *left, QWidget *right)
{
    auto *shown = new QWidget;
    auto *layout = new QHBoxLayout(shown);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    return shown;
}

} // namespace

// The base class is initialised before the members, so the window title reads inputs.event before
// inputs is moved into m_inputs. From there on the body must use m_inputs, since inputs has been
// moved from.
EditTimelineEventDialog::EditTimelineEventDialog(ProviderContainer &container, TimelineEventDialogInputs inputs,
                                                 std::shared_ptr<std::optional<EditTimelineEventResult>> result, QWidget *parent)
    : BrevadineDialog(container, inputs.event ? tr("Edit Event") : tr("Add Event"), 560, parent), m_inputs(std::move(inputs)),
      m_result(std::move(result)), m_zone(QTimeZone::systemTimeZone()),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Event Title"), tr("e.g., The Journey Begins"), {}})),
      m_description(new QPlainTextEdit), m_lane(new DialogChoiceField(*this, FieldDecoration{tr("Lane"), {}, {}})),
      m_scenes(nullptr)
{
    const std::optional<protocol::TimelineEvent> &event = m_inputs.event;
    const Timestamp now = container.read(clockProvider)->currentTime();
    // The first value present wins: the event's own start, then the spot the user started from,
    // then the timeline's start, then the current time. An event being edited therefore ignores
    // prefillDate as long as it has a start of its own.
    m_start = localTime(event && event->startTimestamp ? *event->startTimestamp
                        : m_inputs.prefillDate        ? *m_inputs.prefillDate
                                                      : m_inputs.startTimestamp.value_or(now),
                        m_zone);
    if (event && event->endTimestamp)
        m_end = localTime(*event->endTimestamp, m_zone);
    // Whether there is an end is judged by the field that belongs to the mode. In numeric mode an
    // event counts as a range when endValue is set, even though m_end plays no part there.
    m_hasEnd = event && (isTimestamp() ? event->endTimestamp.has_value() : event->endValue.has_value());
    m_laneId = event ? event->laneId : m_inputs.prefillLaneId;

    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    m_title->edit()->setText(event ? event->title : QString());
    m_title->setCheck([](const QString &text) { return checkName(text, tr("Please enter a title")); });
    // Enter in the title just drops the focus; this handler does not save.
    connect(m_title->edit(), &QLineEdit::returnPressed, m_title->edit(), [this] { m_title->edit()->clearFocus(); });

    auto *description = new QWidget;
    auto *descriptionColumn = new QVBoxLayout(description);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    descriptionColumn->setSpacing(6);
    auto *descriptionLabel = new QLabel(tr("Description"));
    descriptionLabel->setProperty("fieldLabel", true);
    descriptionColumn->addWidget(descriptionLabel);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_description->setPlaceholderText(tr("Describe what happens..."));
    m_description->setPlainText(event ? event->description : QString());
    m_description->setTabChangesFocus(true);
    // Room for three lines of text in the field's font plus 24 px for its surroundings. With a
    // line spacing of 17 px the field is 17 * 3 + 24 = 75 px high.
    m_description->setFixedHeight(QFontMetrics(m_description->font()).lineSpacing() * 3 + 24);
    descriptionColumn->addWidget(m_description);

    m_lane->box()->setObjectName(QStringLiteral("laneField"));
    // "Main" stands for having no lane. It is added first and without an id, so it sits at index 0
    // and its item data reads back as an empty string.
    m_lane->addChoice(tr("Main"));
    for (const protocol::TimelineLane &lane : m_inputs.lanes)
        m_lane->addChoice(lane.name, lane.id.toString());
    if (m_laneId && m_lane->box()->findData(m_laneId->toString()) < 0)
        m_lane->addChoice(tr("Other lane"), m_laneId->toString());   // not among the given lanes: kept as it is
    // This comes after the fallback entry above, so findData() finds an entry for any lane id that
    // is set. Without the fallback it would return -1 and leave the box with nothing selected.
    m_lane->box()->setCurrentIndex(m_laneId ? m_lane->box()->findData(m_laneId->toString()) : 0);
    // Connected after the initial index is set, so opening the dialog does not run the handler. An
    // empty id, as "Main" has, turns into no lane instead of being parsed as a Uuid.
    connect(m_lane->box(), &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString id = m_lane->box()->itemData(index).toString();
        m_laneId = id.isEmpty() ? std::nullopt : std::optional(Uuid::parse(id));
    });

    std::vector<Uuid> scenes;
    std::vector<Uuid> worldNodes;
    // The link lists are optional on an event, so each is tested before it is walked. An absent
    // list and an empty one both give a checklist that starts with no links.
    if (event && event->sceneLinks)
        for (const protocol::TimelineEventSceneLink &link : *event->sceneLinks)
            scenes.push_back(link.sceneId);
    if (event && event->worldNodeLinks)
        for (const protocol::TimelineEventWorldNodeLink &link : *event->worldNodeLinks)
            worldNodes.push_back(link.worldNodeId);
    m_scenes = new SearchableChecklist(tr("Scenes"), tr("Search scenes"), scenes);
    m_scenes->setObjectName(QStringLiteral("sceneList"));
    std::vector<SearchableChecklist::Item> sceneItems;
    // The project's scenes are read once, while the dialog is being built. The world nodes differ:
    // buildWorldNodes() listens for them, because they can arrive or fail after the dialog has
    // opened.
    for (const protocol::Scene &scene : container.read(allScenesProvider(std::optional(m_inputs.projectId))))
        sceneItems.push_back({scene.id, scene.title});
    m_scenes->setItems(std::move(sceneItems));
    m_worldNodes = new SearchableChecklist(tr("World nodes"), tr("Search world nodes"), worldNodes);
    m_worldNodes->setObjectName(QStringLiteral("worldNodeList"));

    // One of the two blocks is built, so the widgets of the other mode stay null for the life of
    // the dialog. Code that touches m_startValue, m_endRow or their neighbours must first ask
    // isTimestamp().
    QWidget *bounds = isTimestamp() ? buildTimestampFields() : buildNumericFields();
    // buildWorldNodes() places m_worldNodes in its layout and hides it, so the checklist has to be
    // created before this call.
    setContent(dialogForm({}, {m_title, description, m_lane, bounds, m_scenes, buildWorldNodes()}, true));
    setFirstFocus(m_title->edit());
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *save = addAction(event ? tr("Save Changes") : tr("Add Event"), true);
    // Cancel leaves *m_result untouched. It is still empty then, and show() hands that on to its
    // caller as "nothing to store".
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
}

// The result lives in a shared holder that both this coroutine and the dialog own. After run()
// ends it is read from the holder and not through the dialog pointer, so the dialog need not exist
// any more. The inputs are taken by value because a coroutine can outlast the expression that
// called it.
QCoro::Task<std::optional<EditTimelineEventResult>> EditTimelineEventDialog::show(ProviderContainer &container, QWidget *parent,
                                                                                  TimelineEventDialogInputs inputs)
{
    auto result = std::make_shared<std::optional<EditTimelineEventResult>>();
    auto *dialog = new EditTimelineEventDialog(container, std::move(inputs), result, parent);
    co_await dialog->run();
    co_return *result;
}

QWidget *EditTimelineEventDialog::buildTimestampFields()
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_startDate = dateTimeButton(*this, QStringLiteral("startDateButton"));
    m_startTime = dateTimeButton(*this, QStringLiteral("startTimeButton"));
    m_endDate = dateTimeButton(*this, QStringLiteral("endDateButton"));
    m_endTime = dateTimeButton(*this, QStringLiteral("endTimeButton"));
    column->addWidget(row(m_startDate, m_startTime));
    m_endSwitch = new QCheckBox(tr("Add end"));
    m_endSwitch->setObjectName(QStringLiteral("endSwitch"));
    // Set before the toggled signal is connected below; otherwise opening an event that has an end
    // would run toggleEnd() while the block is still being built.
    m_endSwitch->setChecked(m_hasEnd);
    column->addWidget(m_endSwitch);
    m_endRow = row(m_endDate, m_endTime);
    column->addWidget(m_endRow);
    m_timestampError = new QLabel;
    m_timestampError->setObjectName(QStringLiteral("timestampError"));
    m_timestampError->setProperty("fieldError", true);
    m_timestampError->hide();
    column->addWidget(m_timestampError);
    connect(m_startDate, &QPushButton::clicked, this, [this] { selectDate(false); });
    connect(m_startTime, &QPushButton::clicked, this, [this] { selectTime(false); });
    connect(m_endDate, &QPushButton::clicked, this, [this] { selectDate(true); });
    connect(m_endTime, &QPushButton::clicked, this, [this] { selectTime(true); });
    connect(m_endSwitch, &QCheckBox::toggled, this, [this](bool on) { toggleEnd(on); });
    // Has to come last: it writes to all four buttons and shows or hides m_endRow. The row is
    // already in the layout by then, so showing it cannot open it as a window of its own.
    showTimes();
    return block;
}

QWidget *EditTimelineEventDialog::buildNumericFields()
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The bounds are copied into a plain range that the two checks below capture by value. A bound
    // that is not given counts as 0.
    const TimelineValueRange range{m_inputs.startValue.value_or(0), m_inputs.endValue.value_or(0)};
    const std::optional<protocol::TimelineEvent> &event = m_inputs.event;
    m_startValue = new DialogTextField(*this, FieldDecoration{tr("Start value"), {}, {}});
    m_startValue->edit()->setObjectName(QStringLiteral("startValueField"));
    // One number format for the fields and the bounds they are checked against, so that what is
    // shown reads back as the same value: 1e-13 stays 1e-13 instead of becoming 0.
    m_startValue->edit()->setText(formatTimelineNumber(event && event->startValue ? event->startValue
                                                       : m_inputs.prefillValue      ? m_inputs.prefillValue
                                                                                    : m_inputs.startValue));
    m_startValue->setCheck([range](const QString &text) { return checkEventStartValue(text, range); });
    m_endValue = new DialogTextField(*this, FieldDecoration{tr("End value"), {}, {}});
    m_endValue->edit()->setObjectName(QStringLiteral("endValueField"));
    // A new event, or one without an end, starts with no end value here. toggleEnd() fills the
    // field when the end is switched on.
    m_endValue->edit()->setText(formatTimelineNumber(event ? event->endValue : std::nullopt));
    // The start text and m_hasEnd are read when the check runs, not when it is set up, so the end
    // is compared with what the start field holds at that moment. That is why this check captures
    // the dialog while the start check needs just the range.
    m_endValue->setCheck([this, range](const QString &text) { return checkEventEndValue(text, m_startValue->text(), m_hasEnd, range); });
    for (DialogTextField *number : {m_startValue, m_endValue})
        number->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_endSwitch = new QCheckBox(tr("Add end"));
    m_endSwitch->setObjectName(QStringLiteral("endSwitch"));
    // As in the timestamp block, the state is set before the signal is connected, so toggleEnd()
    // does not run during building.
    m_endSwitch->setChecked(m_hasEnd);
    m_endValue->setVisible(m_hasEnd);
    column->addWidget(m_startValue);
    column->addWidget(m_endSwitch);
    column->addWidget(m_endValue);
    connect(m_endSwitch, &QCheckBox::toggled, this, [this](bool on) { toggleEnd(on); });
    return block;
}

// Shows a centred label until the world nodes are there, then swaps it for the checklist. Both
// widgets stay in the same column and take turns being visible.
QWidget *EditTimelineEventDialog::buildWorldNodes()
{
    m_worldNodesArea = new QWidget;
    auto *column = new QVBoxLayout(m_worldNodesArea);
    column->setContentsMargins(0, 0, 0, 0);
    auto *waiting = new QLabel(tr("Loading…"));
    waiting->setAlignment(Qt::AlignCenter);
    column->addWidget(waiting);
    column->addWidget(m_worldNodes);
    m_worldNodes->hide();
    m_worldNodesWatch = container().listen(
        worldNodesProvider(m_inputs.projectId),
        [this, waiting](const AsyncValue<WorldNodeList> *, const AsyncValue<WorldNodeList> &nodes) {
            // An error replaces the list when there is no value to fall back on. If a reload fails
            // but earlier nodes are still held, the second branch goes on showing them. With
            // neither an error nor a value, the label and the list are left as they are.
            if (nodes.hasError() && !nodes.hasValue()) {
                waiting->setText(tr("Could not load world nodes: ") + protocol::noticeText(nodes.errorPtr()));
                waiting->show();
                m_worldNodes->hide();
            } else if (nodes.hasValue()) {
                std::vector<SearchableChecklist::Item> items;
                for (const protocol::WorldNode &node : *nodes.valueOrNull())
                    items.push_back({node.id, node.name});
                m_worldNodes->setItems(std::move(items));
                waiting->hide();
                m_worldNodes->show();
            }
            // Swapping the label for the list changes the height of the content, so the dialog is
            // fitted again after each update.
            refit();
        },
        true);
    return m_worldNodesArea;
}

void EditTimelineEventDialog::showTimes()
{
    const auto show = [](QPushButton *button, const QString &label, const QString &value) {
        button->setText(label + QStringLiteral("\n") + value);
    };
    show(m_startDate, tr("Start date"), timelineDateText(m_start.date()));
    show(m_startTime, tr("Start time"), timelineTimeText(m_start.time()));
    // Without an end the end buttons repeat the start, so they have valid text even while their
    // row is hidden.
    const QDateTime end = m_end.value_or(m_start);
    show(m_endDate, tr("End date"), timelineDateText(end.date()));
    show(m_endTime, tr("End time"), timelineTimeText(end.time()));
    m_endRow->setVisible(m_hasEnd);
}

// Switching the end off discards it and does not merely hide it, so switching it on again begins
// from the current start. In numeric mode, with a start of 12 and an empty end field, turning the
// switch on puts 12 in the end field.
void EditTimelineEventDialog::toggleEnd(bool on)
{
    // Set first, because showTimes() reads it below to decide whether the end row is visible.
    m_hasEnd = on;
    if (isTimestamp()) {
        if (on && !m_end)
            m_end = m_start;
        if (!on)
            m_end.reset();
        // The message may be about an end that has just been added or dropped, so it is cleared
        // and the next save checks again.
        m_timestampError->hide();
        showTimes();
    } else {
        if (on && m_endValue->text().isEmpty())
            m_endValue->edit()->setText(m_startValue->text());
        if (!on)
            m_endValue->edit()->clear();
        m_endValue->setVisible(on);
    }
    refit();
}

QCoro::Task<> EditTimelineEventDialog::selectDate(bool isEnd)
{
    // The dialog can be destroyed while the picker is awaited, and the coroutine would then resume
    // with a dangling this. The guarded pointer turns null in that case, so it is tested before
    // any member is touched.
    QPointer self(this);
    // The value is copied before the wait, and the picked date is combined with this copy. An end
    // that is not set yet is picked starting from the start.
    const QDateTime value = isEnd && m_end ? *m_end : m_start;
    const QDate first = localTime(m_inputs.startTimestamp.value_or(Timestamp()), m_zone).date();
    const QDate last = localTime(m_inputs.endTimestamp.value_or(Timestamp()), m_zone).date();
    const std::optional<QDate> picked = co_await pickTimelineDate(this, value.date(), first, last);
    if (self && picked)
        applyPicked(isEnd, withPickedDate(value, *picked));
}

QCoro::Task<> EditTimelineEventDialog::selectTime(bool isEnd)
{
    // Guards the wait as in selectDate(). The time picker is given no limits from the timeline;
    // the bounds are checked on save.
    QPointer self(this);
    const QDateTime value = isEnd && m_end ? *m_end : m_start;
    const std::optional<QTime> picked = co_await pickTimelineTime(this, value.time());
    if (self && picked)
        applyPicked(isEnd, withPickedTime(value, *picked));
}

void EditTimelineEventDialog::applyPicked(bool isEnd, const QDateTime &value)
{
    // No other value follows: an end before the start is refused on save, not here.
    if (isEnd)
        m_end = value;
    else
        m_start = value;
    // An earlier message described the old values, so it goes away until the next save.
    m_timestampError->hide();
    showTimes();
}

bool EditTimelineEventDialog::validateTimestamps()
{
    // A timeline bound that is not given is replaced by the current time, the same moment for both
    // bounds.
    const Timestamp now = container().read(clockProvider)->currentTime();
    const QString error = checkEventTimestamps(EventTimestamps{m_start, m_end, m_hasEnd,
                                                               localTime(m_inputs.startTimestamp.value_or(now), m_zone),
                                                               localTime(m_inputs.endTimestamp.value_or(now), m_zone)});
    m_timestampError->setText(error);
    m_timestampError->setVisible(!error.isEmpty());
    // The message label has just appeared, changed or vanished, so the dialog's height may no
    // longer fit.
    refit();
    return error.isEmpty();
}

void EditTimelineEventDialog::save()
{
    bool valid = m_title->validate();
    if (!isTimestamp()) {
        // validate() stands to the left of &&, so it runs even when an earlier field has failed.
        // With the operands swapped, an empty title would keep errors in the number fields from
        // showing.
        valid = m_startValue->validate() && valid;
        valid = m_endValue->validate() && valid;
    }
    // The timestamps are checked once the title has passed, so their message does not appear
    // beside a title error. The order also keeps validateTimestamps() out of numeric mode, where
    // m_timestampError is null.
    if (!valid || (isTimestamp() && !validateTimestamps()))
        return;
    const std::optional<protocol::TimelineEvent> &edited = m_inputs.event;
    // An edited event stays on its own timeline, whatever timelineId the inputs carry. Just the
    // fields of the current mode are filled in below.
    protocol::TimelineEvent event{.timelineId = edited ? edited->timelineId : m_inputs.timelineId,
                                  .laneId = m_laneId,
                                  .title = m_title->trimmed(),
                                  .description = m_description->toPlainText().trimmed()};
    if (edited)
        event.id = edited->id;
    if (isTimestamp()) {
        // m_start is local time in m_zone, while the event stores an instant, so it is converted
        // back here.
        event.startTimestamp = instantOf(m_start);
        if (m_hasEnd && m_end)
            event.endTimestamp = instantOf(*m_end);
    } else {
        event.startValue = parseTimelineNumber(m_startValue->text());
        if (m_hasEnd)
            event.endValue = parseTimelineNumber(m_endValue->text());
    }
    // An edit keeps its creation time and passes updatedAt through unchanged; this dialog does not
    // stamp the change. A new event is created as of now and has no update time.
    event.createdAt = edited ? edited->createdAt : container().read(clockProvider)->currentTime();
    event.updatedAt = edited ? edited->updatedAt : std::nullopt;
    *m_result = EditTimelineEventResult{event, m_scenes->chosen(), m_worldNodes->chosen()};
    // The result must be in the holder before the dialog closes, because show() reads it as soon
    // as run() returns.
    closeWith(true);
}

} // namespace brevadine::app
