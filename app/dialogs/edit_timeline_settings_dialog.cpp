// app/dialogs/edit_timeline_settings_dialog.cpp
#include "app/dialogs/edit_timeline_settings_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/local/clock_provider.h"
#include "app/providers/provider_container.h"
#include "app/state/timeline_main_row.h"

#include <QCheckBox>

namespace brevadine::app {

// The span is first derived from the start, or from now if there is none, and its end is then
// replaced if the timeline has one. Values for both modes are filled in whatever the mode is: a
// timeline without numbers gives 0 to 100, and missing prefixes and suffixes become empty strings.
TimelineBounds EditTimelineSettingsDialog::boundsOf(const protocol::Timeline &timeline, protocol::Timestamp now, const QTimeZone &zone)
{
    TimelineBounds bounds{.mode = timeline.coordinateMode, .span = defaultTimelineSpan(timeline.startTimestamp.value_or(now), zone)};
    if (timeline.endTimestamp)
        bounds.span.end = localTime(*timeline.endTimestamp, zone);
    bounds.startValue = formatTimelineNumber(timeline.startValue.value_or(0));
    bounds.endValue = formatTimelineNumber(timeline.endValue.value_or(100));
    bounds.prefix = timeline.valuePrefix.value_or(QString());
    bounds.suffix = timeline.valueSuffix.value_or(QString());
    return bounds;
}

// The timeline is read during construction and no reference to it is kept; later edits live in the
// form's widgets. The last argument of the bounds form tells it whether the timeline already holds
// events, and an absent event list counts as none.
EditTimelineSettingsDialog::EditTimelineSettingsDialog(ProviderContainer &container, const protocol::Timeline &timeline,
                                                       std::shared_ptr<std::optional<TimelineSettingsResult>> result, QWidget *parent)
    : BrevadineDialog(container, tr("Edit Timeline Settings"), kSmallWidth, parent), m_result(std::move(result)),
      m_name(new DialogTextField(*this, FieldDecoration{tr("Timeline name"), tr("e.g., Main story arc"), "notes"})),
      m_bounds(new TimelineBoundsForm(*this, boundsOf(timeline, container.read(clockProvider)->currentTime(), QTimeZone::systemTimeZone()),
                                      timeline.events && !timeline.events->empty())),
      m_mainRow(new QCheckBox(tr("Show empty Main row on all timelines on this device")))
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->edit()->setText(timeline.name);
    m_name->setCheck([](const QString &text) { return checkName(text); });
    m_mainRow->setObjectName(QStringLiteral("mainRowSwitch"));
    // Set before the connection below, so opening the dialog does not write the setting back.
    m_mainRow->setChecked(container.read(timelineShowMainRowProvider));
    // The switch is the device's, not the timeline's: it applies now and stays on Cancel.
    connect(m_mainRow, &QCheckBox::toggled, this,
            [&container](bool on) { timelineShowMainRowProvider.notifier(container).setShowMainRow(on); });
    setContent(dialogForm({}, {m_name, m_bounds, m_mainRow}, true));
    setFirstFocus(m_name->edit());
    connect(m_bounds, &TimelineBoundsForm::shapeChanged, this, [this] { refit(); });
    // Enter in the name moves on to the next field; this handler does not save.
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *save = addAction(tr("Save"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
}

// The timeline is taken by value, so the coroutine holds its own copy while the dialog is open.
QCoro::Task<std::optional<TimelineSettingsResult>> EditTimelineSettingsDialog::show(ProviderContainer &container, QWidget *parent,
                                                                                    protocol::Timeline timeline)
{
    auto result = std::make_shared<std::optional<TimelineSettingsResult>>();
    auto *dialog = new EditTimelineSettingsDialog(container, timeline, result, parent);
    co_await dialog->run();
    co_return *result;
}

void EditTimelineSettingsDialog::save()
{
    // The name is checked into a variable first, so both checks run and errors in the name and the
    // bounds can show together.
    const bool named = m_name->validate();
    if (!m_bounds->validate() || !named)
        return;
    QString error;
    // Reading the bounds can still fail after the fields have passed their checks. The reason is
    // then shown as a notice and the dialog stays open with its entries.
    const std::optional<NewTimelineResult> bounds = m_bounds->bounds(&error);
    if (!bounds) {
        showNotice(error);
        return;
    }
    // The bounds form supplies everything but the name, which belongs to this dialog and is added
    // before the result is handed over.
    TimelineSettingsResult result{*bounds};
    result.name = m_name->trimmed();
    *m_result = std::move(result);
    closeWith(true);
}

} // namespace brevadine::app
