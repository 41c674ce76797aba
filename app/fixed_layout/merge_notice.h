// app/fixed_layout/merge_notice.h: what the comic and picture-book studios tell the author after
// merging the version saved elsewhere, where both sides changed one item.
#pragma once

#include <QString>

namespace brevadine::app {

// `mineKept`: this device's version stood; `copyKept`: the other's words went into a copy.
[[nodiscard]] QString layoutMergeNotice(bool mineKept, bool copyKept);

} // namespace brevadine::app
