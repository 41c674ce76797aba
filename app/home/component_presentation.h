// app/home/component_presentation.h: how the part of the system an activity entry or a
// notification belongs to is shown: an icon, a colour and a label. The dashboard and the activity
// log share one table, the notification panel has its own. A component this build does not know
// (unset after reading) shows a neutral icon and label, never an empty row.
#pragma once

#include "protocol/records.h"

#include <QColor>
#include <QString>

#include <optional>

namespace brevadine::app {

struct BrevadineColors;

struct ComponentLook
{
    QString icon;    // a name of the Material icon font
    QColor color;
    QString label;   // empty in the notification table, which shows none
};

using OptionalComponent = std::optional<protocol::EventComponent>;

[[nodiscard]] ComponentLook activityLook(OptionalComponent component);
[[nodiscard]] ComponentLook notificationLook(OptionalComponent component, const BrevadineColors &colors);

} // namespace brevadine::app
