// app/screenplay/screenplay_preferences.h: the author's choices for script editors.
#pragma once

#include "app/providers/providers.h"

namespace brevadine::app {

inline constexpr const char *kShowScreenplayElementLabelsKey = "show_screenplay_element_labels";

// Whether script editors show each element's label; true while the preference is read and when
// it was never stored. Invalidate it after writing the preference.
extern const FutureProvider<bool> showScreenplayElementLabelsProvider;

[[nodiscard]] bool showScreenplayElementLabels(const AsyncValue<bool> &value);

} // namespace brevadine::app
