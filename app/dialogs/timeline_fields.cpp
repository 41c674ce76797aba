// app/dialogs/timeline_fields.cpp
#include "app/dialogs/timeline_fields.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "common/icons/icon.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <algorithm>
#include <cmath>

namespace brevadine::app {
namespace {

using protocol::TimelineCoordinateMode;

// Relative luminance as the chooser needs it to pick ink or white over the primary colour.
double luminance(const QColor &color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The pickers are drawn light whatever the palette: white surfaces, ink text, the accent on picks.
QString pickerStyle(const BrevadineDialog &dialog)
{
    const QColor primary = dialog.theme().primary;
    return QStringLiteral("QDialog { background: white; } QWidget { color: #0A0B12; background: white; }"
                          "QCalendarWidget QAbstractItemView { selection-background-color: %1; selection-color: white; }"
                          "QCalendarWidget QToolButton { color: #0A0B12; }")
        .arg(cssColor(primary));
}

QDialog *pickerWindow(QWidget *over, const QString &name)
{
    auto *window = new QDialog(over, Qt::Dialog);
    window->setObjectName(name);
    window->setWindowModality(Qt::WindowModal);
    if (auto *dialog = qobject_cast<BrevadineDialog *>(over))
        window->setStyleSheet(pickerStyle(*dialog));
    return window;
}

QDialogButtonBox *pickerButtons(QDialog *window)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window);
    QObject::connect(buttons, &QDialogButtonBox::accepted, window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
    return buttons;
}

} // namespace

QString timelineModeLabel(TimelineCoordinateMode mode)
{
    return mode == TimelineCoordinateMode::timestamp ? QObject::tr("Timestamp") : QObject::tr("Numeric");
}

TimelineCoordinateModeSelector::TimelineCoordinateModeSelector(const BrevadineDialog &dialog, TimelineCoordinateMode mode,
                                                               bool readOnly, QWidget *parent)
    : QWidget(parent), m_mode(mode), m_readOnly(readOnly), m_timestamp(new QPushButton(timelineModeLabel(TimelineCoordinateMode::timestamp))),
      m_numeric(new QPushButton(timelineModeLabel(TimelineCoordinateMode::numeric)))
{
    setObjectName(QStringLiteral("coordinateModeSelector"));
    const QColor ink = QColor::fromRgba(dialog.colors().inkBlack);
    QColor fill = dialog.theme().primary;
    if (readOnly)
        fill.setAlphaF(0.38f);
    const QColor onFill = luminance(dialog.theme().primary) > 0.5 ? ink : QColor(Qt::white);
    const QString style = QStringLiteral(
        "QPushButton { border: 1px solid %1; padding: 8px 16px; font-size: 14px; color: %2; background: transparent; }"
        "QPushButton:checked { background: %3; color: %4; }"
        "QPushButton#timestampSegment { border-top-left-radius: 18px; border-bottom-left-radius: 18px; }"
        "QPushButton#numericSegment { border-top-right-radius: 18px; border-bottom-right-radius: 18px; border-left: none; }")
        .arg(cssColor(withOpacity(ink, 0.25)), cssColor(withOpacity(ink, readOnly ? 0.4 : 1.0)), cssColor(fill), cssColor(onFill));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QColor iconInk = withOpacity(ink, readOnly ? 0.4 : 1.0);
    m_timestamp->setObjectName(QStringLiteral("timestampSegment"));
    m_timestamp->setIcon(common::Icon("calendar_today", iconInk, 18, common::DisabledLook::Same));
    m_numeric->setObjectName(QStringLiteral("numericSegment"));
    m_numeric->setIcon(common::Icon("text_fields", iconInk, 18, common::DisabledLook::Same));
    for (QPushButton *segment : {m_timestamp, m_numeric}) {
        segment->setCheckable(true);
        segment->setStyleSheet(style);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(segment);
    }
    m_timestamp->setChecked(mode == TimelineCoordinateMode::timestamp);
    m_numeric->setChecked(mode == TimelineCoordinateMode::numeric);
    connect(m_timestamp, &QPushButton::clicked, this, [this] { select(TimelineCoordinateMode::timestamp); });
    connect(m_numeric, &QPushButton::clicked, this, [this] { select(TimelineCoordinateMode::numeric); });
}

QPushButton *TimelineCoordinateModeSelector::segment(TimelineCoordinateMode mode) const
{
    return mode == TimelineCoordinateMode::timestamp ? m_timestamp : m_numeric;
}

void TimelineCoordinateModeSelector::select(TimelineCoordinateMode mode)
{
    // A press toggles the button itself; the selection is the state's, so it is set back here.
    if (!m_readOnly && mode != m_mode) {
        m_mode = mode;
        Q_EMIT modeChosen(mode);
    }
    m_timestamp->setChecked(m_mode == TimelineCoordinateMode::timestamp);
    m_numeric->setChecked(m_mode == TimelineCoordinateMode::numeric);
}

TimelinePickerField::TimelinePickerField(const BrevadineDialog &dialog, Kind kind, const QString &label, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_box(new QPushButton)
{
    const QColor ink = QColor::fromRgba(dialog.colors().inkBlack);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label);
    caption->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: %1;").arg(cssColor(withOpacity(ink, 0.5))));
    column->addWidget(caption);
    m_box->setIcon(common::Icon(kind == Kind::Date ? "calendar_today" : "notes", dialog.theme().primary, 16, common::DisabledLook::Same));
    m_box->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255, 255, 255, 0.5); border: 1px solid rgba(0, 0, 0, 0.08); "
                                        "border-radius: 8px; padding: 14px 16px; font-size: 14px; color: %1; text-align: left; }"
                                        "QPushButton:focus { border: 1px solid %2; }")
                             .arg(cssColor(ink), cssColor(dialog.theme().primary)));
    m_box->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_box);
    connect(m_box, &QPushButton::clicked, this, &TimelinePickerField::tapped);
}

void TimelinePickerField::setValue(const QDateTime &value)
{
    m_box->setText(m_kind == Kind::Date ? timelineDateText(value.date()) : timelineTimeText(value.time()));
}

QString timelineDateText(const QDate &date)
{
    // "yyyy" writes years before 1 with a sign ("-9999"); the month follows the C locale's names.
    return QLocale::c().toString(date, QStringLiteral("MMM d, yyyy"));
}

QString timelineTimeFormat()
{
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    return QLocale().timeFormat(QLocale::ShortFormat).remove(seconds);
}

QString timelineTimeText(const QTime &time)
{
    return QLocale().toString(time, timelineTimeFormat());
}

QCoro::Task<std::optional<QDate>> pickTimelineDate(QWidget *over, QDate value, QDate first, QDate last, QString helpText)
{
    QPointer<QDialog> window = pickerWindow(over, QStringLiteral("timelineDatePicker"));
    auto *column = new QVBoxLayout(window);
    if (!helpText.isEmpty()) {
        auto *help = new QLabel(helpText, window);
        help->setObjectName(QStringLiteral("pickerHelp"));
        column->addWidget(help);
    }
    auto *calendar = new QCalendarWidget(window);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(std::clamp(value, first, last));   // a value outside the range would be ignored
    column->addWidget(calendar);
    column->addWidget(pickerButtons(window));
    QObject::connect(calendar, &QCalendarWidget::activated, window, &QDialog::accept);   // Enter or a double click
    window->open();
    calendar->setFocus();
    const int answer = co_await qCoro(window.data(), &QDialog::finished);
    if (!window)
        co_return std::nullopt;   // gone with the dialog beneath it
    window->deleteLater();        // read first: the answer lives in the window
    if (answer != QDialog::Accepted)
        co_return std::nullopt;
    co_return calendar->selectedDate();
}

QCoro::Task<std::optional<QTime>> pickTimelineTime(QWidget *over, QTime value)
{
    QPointer<QDialog> window = pickerWindow(over, QStringLiteral("timelineTimePicker"));
    auto *column = new QVBoxLayout(window);
    auto *editor = new QTimeEdit(QTime(value.hour(), value.minute()), window);
    editor->setObjectName(QStringLiteral("time"));
    editor->setDisplayFormat(timelineTimeFormat());
    column->addWidget(editor);
    column->addWidget(pickerButtons(window));
    window->open();
    editor->setFocus();
    const int answer = co_await qCoro(window.data(), &QDialog::finished);
    if (!window)
        co_return std::nullopt;   // gone with the dialog beneath it
    window->deleteLater();        // read first: the answer lives in the window
    if (answer != QDialog::Accepted)
        co_return std::nullopt;
    co_return editor->time();
}

} // namespace brevadine::app
