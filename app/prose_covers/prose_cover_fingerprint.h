// app/prose_covers/prose_cover_fingerprint.h: one digest of everything the interior's layout
// depends on, so that a prose cover lays its interior out again only when the page count can have
// changed. The stored pagination keeps it with the count; a device that reads the same draft,
// texts, matter pages, parts, format and pen name gives the same digest.
#pragma once

#include "app/export/prose_print_service.h"
#include "common/json_text.h"

#include <QString>

namespace brevadine::app {

// The 31 layout fields of a format; fonts by key, choices by their value names, the trim size as
// a saved format stores it ("5.5x8.5").
[[nodiscard]] common::Json interiorFormatJson(const exporter::FormatSpec &format);

// SHA-256 of the canonical JSON (keys sorted at every level, no blanks, strings escaped as the
// project's JSON writer escapes them) of the draft, chapters, scene texts, matter pages, parts,
// format and pen name: 64 lower-case hexadecimal digits. The picture of a custom scene break
// counts by its path only.
[[nodiscard]] QString interiorFingerprint(const ProseInteriorInput &input);

} // namespace brevadine::app
