// export/cover/canonical_json.h: one text per JSON value whatever its key order or spacing, and
// the stable id derived from such a text. A migrated spine text takes its id from the stored
// settings, so every reading of the same settings on any device gives the same element.
#pragma once

#include "common/json_text.h"

#include <QString>

#include <string>

namespace brevadine::exporter {

// Compact, keys sorted by UTF-16 code units at every level, numbers as decoded (integers as
// digits, reals by realNumberText). Iterative, so any depth is written. Refuses, with an
// ArgumentError naming the top-level key it sits under, a text that is not well-formed UTF-8
// (a lone surrogate among it), a real that is not finite and a value JSON has no text for.
[[nodiscard]] std::string canonicalJson(const common::Json &value);

// Four 32-bit FNV-1a hashes of the UTF-8 bytes from four offset bases, shaped as a lower-case
// version-5 UUID.
[[nodiscard]] QString stableUuid(const QString &text);

} // namespace brevadine::exporter
