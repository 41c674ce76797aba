// app/screenplay/screenplay_preferences.h: the author's choices for script editors.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"

#include <QCoroTask>

namespace brevadine::app {

inline constexpr const char *kShowScreenplayElementLabelsKey = "show_screenplay_element_labels";

// Whether script editors show each element's label above its field: a device preference, true
// until the stored one is read and when none was ever stored.
class ScreenplayElementLabelsNotifier final : public Notifier<bool>
{
public:
    bool build() override;
    // Shown at once; completes when the preference is written (its error reaches the caller).
    QCoro::Task<> setEnabled(bool enabled);

private:
    QCoro::Task<> loadFromPrefs();
    common::LifetimeGuard m_alive;
};
extern const NotifierProvider<ScreenplayElementLabelsNotifier> showScreenplayElementLabelsProvider;

} // namespace brevadine::app
