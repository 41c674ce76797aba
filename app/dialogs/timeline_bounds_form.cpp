// app/dialogs/timeline_bounds_form.cpp
#include "app/dialogs/timeline_bounds_form.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/dialogs/timeline_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

using protocol::TimelineCoordinateMode;

// Edits the bounds of a timeline, either as two moments or as two numbers with a prefix and
// suffix, and copies the outcome into timeline records. Both groups of fields are built once, and
// showMode() shows the one that fits m_mode. Moments live in m_span: a pick goes through
// applyPicked(), which replaces the span and has showSpan() write it back to the fields. Numbers
// stay as text until bounds() parses them. bounds() does not run the number checks itself, so
// validate() has to be called first.
QLabel *sectionLabel(const BrevadineDialog &dialog, const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: %1;")
                             .arg(cssColor(withOpacity(QColor::fromRgba(dialog.colors().inkBlack), 0.6))));
    return label;
}

// Two fields side by side, 16 px apart, aligned at their tops.
QWidget *pair(QWidget *left, QWidget *right)
{
    auto *row = new QWidget;
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->addWidget(left, 0, 0, Qt::AlignTop);
    grid->addWidget(right, 0, 1, Qt::AlignTop);
    // Equal stretch lets both columns share the spare width evenly.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return row;
}

// Turns an empty text into none, so an unused prefix or suffix is stored as absent. Only a zero
// length counts: a text of spaces is kept.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

protocol::Timeline newTimelineRecord(const NewTimelineResult &result, const protocol::Uuid &projectId,
                                     std::optional<protocol::Uuid> folderId, protocol::Timestamp now)
{
    protocol::Timeline timeline{.projectId = projectId, .folderId = folderId, .name = result.name, .createdAt = now};
    // The settings are copied by the same function that changes an existing timeline, so a setting
    // added there reaches new records too.
    timeline = withTimelineSettings(timeline, TimelineSettingsResult{result});
    timeline.delineationsCount = 0;
    return timeline;
}

// Overwrites all these settings, including with none. When a timestamp timeline gets a numeric
// result from bounds(), its old timestamps are cleared, because that result leaves them unset.
// Other fields, such as the project, folder and creation time, stay as they were.
protocol::Timeline withTimelineSettings(protocol::Timeline timeline, const TimelineSettingsResult &result)
{
    timeline.name = result.name;
    timeline.coordinateMode = result.coordinateMode;
    timeline.startTimestamp = result.startTimestamp;
    timeline.endTimestamp = result.endTimestamp;
    timeline.startValue = result.startValue;
    timeline.endValue = result.endValue;
    timeline.valuePrefix = result.valuePrefix;
    timeline.valueSuffix = result.valueSuffix;
    return timeline;
}

// Both groups are filled from the given bounds whatever the mode, so switching modes shows the
// values held for the other one. The dialog is kept by reference and must outlive the form.
TimelineBoundsForm::TimelineBoundsForm(BrevadineDialog &dialog, const TimelineBounds &bounds, bool modeLocked, QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_mode(bounds.mode), m_span(bounds.span),
      m_selector(new TimelineCoordinateModeSelector(dialog, bounds.mode, modeLocked)), m_timestampFields(new QWidget),
      m_numericFields(new QWidget),
      m_startDate(new TimelinePickerField(dialog, TimelinePickerField::Kind::Date, tr("Start date"))),
      m_endDate(new TimelinePickerField(dialog, TimelinePickerField::Kind::Date, tr("End date"))),
      m_startTime(new TimelinePickerField(dialog, TimelinePickerField::Kind::Time, tr("Start time"))),
      m_endTime(new TimelinePickerField(dialog, TimelinePickerField::Kind::Time, tr("End time"))),
      m_startValue(new DialogTextField(dialog, FieldDecoration{tr("Start value"), {}, {}})),
      m_endValue(new DialogTextField(dialog, FieldDecoration{tr("End value"), {}, {}})),
      m_prefix(new DialogTextField(dialog, FieldDecoration{tr("Prefix"), tr("e.g., Year"), {}})),
      m_suffix(new DialogTextField(dialog, FieldDecoration{tr("Suffix"), tr("e.g., CE"), {}}))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sectionLabel(dialog, tr("Coordinate mode")));
    column->addSpacing(8);
    column->addWidget(m_selector);
    if (modeLocked) {
        auto *note = new QLabel(tr("Coordinate mode can’t be changed after events have been added."));
        note->setObjectName(QStringLiteral("modeLockNote"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;")
                                .arg(cssColor(withOpacity(QColor::fromRgba(dialog.colors().inkBlack), 0.6))));
        column->addSpacing(8);
        column->addWidget(note);
    }
    column->addSpacing(16);

    auto *timestamp = new QVBoxLayout(m_timestampFields);
    timestamp->setContentsMargins(0, 0, 0, 0);
    timestamp->setSpacing(12);
    timestamp->addWidget(pair(m_startDate, m_endDate));
    timestamp->addWidget(pair(m_startTime, m_endTime));
    m_startDate->box()->setObjectName(QStringLiteral("startDateField"));
    m_endDate->box()->setObjectName(QStringLiteral("endDateField"));
    m_startTime->box()->setObjectName(QStringLiteral("startTimeField"));
    m_endTime->box()->setObjectName(QStringLiteral("endTimeField"));

    auto *numeric = new QVBoxLayout(m_numericFields);
    numeric->setContentsMargins(0, 0, 0, 0);
    numeric->setSpacing(16);
    numeric->addWidget(pair(m_startValue, m_endValue));
    numeric->addWidget(pair(m_prefix, m_suffix));
    m_startValue->edit()->setObjectName(QStringLiteral("startValueField"));
    m_endValue->edit()->setObjectName(QStringLiteral("endValueField"));
    m_prefix->edit()->setObjectName(QStringLiteral("prefixField"));
    m_suffix->edit()->setObjectName(QStringLiteral("suffixField"));
    m_startValue->edit()->setText(bounds.startValue);
    m_endValue->edit()->setText(bounds.endValue);
    m_prefix->edit()->setText(bounds.prefix);
    m_suffix->edit()->setText(bounds.suffix);
    // The hint only suggests a keyboard to the input method and does not stop other characters, so
    // the checks below are still needed.
    for (DialogTextField *number : {m_startValue, m_endValue})
        number->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_startValue->setCheck([](const QString &text) { return checkTimelineNumber(text); });
    // The start text is read each time the check runs, not when it is installed, so the end is
    // compared with what the start field holds at that moment.
    m_endValue->setCheck([this](const QString &text) { return checkTimelineEndValue(text, m_startValue->text()); });
    column->addWidget(m_timestampFields);
    column->addWidget(m_numericFields);

    connect(m_selector, &TimelineCoordinateModeSelector::modeChosen, this, [this](TimelineCoordinateMode mode) {
        m_mode = mode;
        showMode();
    });
    // The flag says which end of the span is being picked: true for the start, false for the end.
    connect(m_startDate, &TimelinePickerField::tapped, this, [this] { pickDate(true); });
    connect(m_endDate, &TimelinePickerField::tapped, this, [this] { pickDate(false); });
    connect(m_startTime, &TimelinePickerField::tapped, this, [this] { pickTime(true); });
    connect(m_endTime, &TimelinePickerField::tapped, this, [this] { pickTime(false); });
    showSpan();
    // This also emits shapeChanged, but whoever creates the form cannot be connected yet and has
    // to do the first fitting without it.
    showMode();
}

// Shows one group and hides the other, then signals, so a listener measures the form with both
// changes made. The hidden fields keep their contents.
void TimelineBoundsForm::showMode()
{
    m_timestampFields->setVisible(m_mode == TimelineCoordinateMode::timestamp);
    m_numericFields->setVisible(m_mode == TimelineCoordinateMode::numeric);
    Q_EMIT shapeChanged();
}

void TimelineBoundsForm::showSpan()
{
    // The date and the time field of one end get the same full moment.
    m_startDate->setValue(m_span.start);
    m_endDate->setValue(m_span.end);
    m_startTime->setValue(m_span.start);
    m_endTime->setValue(m_span.end);
}

bool TimelineBoundsForm::validate()
{
    // Timestamp mode has no text to check; the order of its two moments is tested in bounds().
    if (m_mode != TimelineCoordinateMode::numeric)
        return true;
    // The start result is stored first and the end is validated on the left of &&, so both fields
    // are checked even when the start fails.
    const bool start = m_startValue->validate();
    return m_endValue->validate() && start;
}

// error is written only when the result is none, and it is not tested for null, so the caller must
// pass a valid pointer. The name is not filled in here.
std::optional<NewTimelineResult> TimelineBoundsForm::bounds(QString *error) const
{
    NewTimelineResult result{.coordinateMode = m_mode};
    if (m_mode == TimelineCoordinateMode::timestamp) {
        // Full moments are compared, not just days. Equal ones pass, but an end at 09:00 on the
        // same day as a start at 10:00 is turned down.
        if (m_span.end < m_span.start) {
            *error = tr("End date must be on or after the start date.");
            return std::nullopt;
        }
        result.startTimestamp = instantOf(m_span.start);
        result.endTimestamp = instantOf(m_span.end);
        return result;
    }
    // In numeric mode the timestamps stay unset, just as the timestamp branch leaves the numbers,
    // prefix and suffix unset.
    result.startValue = parseTimelineNumber(m_startValue->text());
    result.endValue = parseTimelineNumber(m_endValue->text());
    result.valuePrefix = unlessEmpty(m_prefix->text());
    result.valueSuffix = unlessEmpty(m_suffix->text());
    return result;
}

QCoro::Task<> TimelineBoundsForm::pickDate(bool isStart)
{
    // The picker is awaited and the form may be destroyed meanwhile, so nothing is applied unless
    // it still exists.
    QPointer self(this);
    const QDateTime value = isStart ? m_span.start : m_span.end;
    // The first and last selectable dates are worked out in the zone of the value being edited, so
    // they are days of the same calendar as value.date().
    const QTimeZone zone = value.timeZone();
    const std::optional<QDate> picked =
        co_await pickTimelineDate(&m_dialog, value.date(), timelineFirstDate(zone).date(), timelineLastDate(zone).date());
    if (self && picked)
        applyPicked(isStart, withPickedDate(value, *picked));
}

QCoro::Task<> TimelineBoundsForm::pickTime(bool isStart)
{
    QPointer self(this);
    const QDateTime value = isStart ? m_span.start : m_span.end;
    const std::optional<QTime> picked = co_await pickTimelineTime(&m_dialog, value.time());
    if (self && picked)
        applyPicked(isStart, withPickedTime(value, *picked));
}

// The helpers return a whole new span, so all four fields are refreshed, not only the one that was
// tapped.
void TimelineBoundsForm::applyPicked(bool isStart, const QDateTime &value)
{
    m_span = isStart ? withPickedStart(m_span, value) : withPickedEnd(m_span, value);
    showSpan();
}

} // namespace brevadine::app
