// app/world/world_node_field_inputs.h: the input of one template field of a world
// entry, by the field's kind, starting from the value stored under its internal name. Values are
// text whatever the kind: a checkbox stores "true" or "false", a number the text as typed.
#pragma once

#include "protocol/records.h"

#include <QWidget>

#include <functional>

namespace brevadine::app {

// Only the exact text "true" ticks a checkbox.
[[nodiscard]] bool storedTick(const QString &value);

// `onChange` gets each new value; the input is named after the field's internal name.
[[nodiscard]] QWidget *worldNodeFieldInput(const protocol::WorldNodeTemplateField &field, const QString &stored,
                                          std::function<void(const QString &)> onChange, QWidget *parent);

} // namespace brevadine::app
