// app/local/op_type.h: the kinds of queued write by name. The kinds and the payload record of
// each are declared in app/local/queued_writes.schema (generated into "app/local/queued_writes.h");
// the stored form is the name, and the order, the replay's dispatch order, is never stored.
#pragma once

#include "app/local/queued_writes.h"

#include <QString>

#include <optional>
#include <string_view>

namespace brevadine::app {

inline constexpr int kOpTypeCount = int(kOpTypeNames.size());

[[nodiscard]] std::string_view opTypeName(OpType type);
[[nodiscard]] std::optional<OpType> opTypeFromName(std::string_view name);
// "OpType." and the name.
[[nodiscard]] QString opTypeText(OpType type);

} // namespace brevadine::app
