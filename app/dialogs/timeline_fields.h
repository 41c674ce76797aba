// app/dialogs/timeline_fields.h: the fields the timeline dialogs share: the coordinate-mode chooser,
// the tappable date and time boxes, and the pickers they open. A picker is a small window of its
// own over the dialog; it answers with the picked day or time, or none when dismissed.
#pragma once

#include "protocol/records.h"

#include <QDateTime>
#include <QPushButton>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;

namespace brevadine::app {

class BrevadineDialog;

// The label each mode carries in the chooser.
[[nodiscard]] QString timelineModeLabel(protocol::TimelineCoordinateMode mode);

// Two segments, "Timestamp" and "Numeric", exactly one of them selected; read-only shows the
// selection faded and ignores presses.
class TimelineCoordinateModeSelector : public QWidget
{
    Q_OBJECT
public:
    TimelineCoordinateModeSelector(const BrevadineDialog &dialog, protocol::TimelineCoordinateMode mode, bool readOnly,
                                   QWidget *parent = nullptr);
    [[nodiscard]] protocol::TimelineCoordinateMode mode() const { return m_mode; }
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }
    [[nodiscard]] QPushButton *segment(protocol::TimelineCoordinateMode mode) const;
Q_SIGNALS:
    void modeChosen(protocol::TimelineCoordinateMode mode);
private:
    void select(protocol::TimelineCoordinateMode mode);
    protocol::TimelineCoordinateMode m_mode;
    bool m_readOnly;
    QPushButton *m_timestamp;
    QPushButton *m_numeric;
};

// A label over a tappable box that shows a date or a time with its icon.
class TimelinePickerField : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Date, Time };
    TimelinePickerField(const BrevadineDialog &dialog, Kind kind, const QString &label, QWidget *parent = nullptr);
    // The date in the field's format ("MMM d, yyyy"), or the time in the locale's short form.
    void setValue(const QDateTime &value);
    [[nodiscard]] QPushButton *box() const { return m_box; }
    [[nodiscard]] QString shownText() const { return m_box->text(); }
Q_SIGNALS:
    void tapped();
private:
    Kind m_kind;
    QPushButton *m_box;
};

// The date written as the timeline fields write it: "Mar 1, 2026"; a year before 1 with its sign.
[[nodiscard]] QString timelineDateText(const QDate &date);

// Hour and minute in the locale's short time form, its seconds left out where it writes them.
[[nodiscard]] QString timelineTimeFormat();
[[nodiscard]] QString timelineTimeText(const QTime &time);

// A calendar opened on `value`, limited to first … last, under an optional line of help; the picked
// day, or none.
QCoro::Task<std::optional<QDate>> pickTimelineDate(QWidget *over, QDate value, QDate first, QDate last, QString helpText = {});
// A time editor opened on the value's hour and minute; the picked time, or none.
QCoro::Task<std::optional<QTime>> pickTimelineTime(QWidget *over, QTime value);

} // namespace brevadine::app
