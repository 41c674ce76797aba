// app/screenplay/screenplay_preferences.cpp
#include "app/screenplay/screenplay_preferences.h"

#include "app/state/preference_store.h"

namespace brevadine::app {

const FutureProvider<bool> showScreenplayElementLabelsProvider(
    QStringLiteral("showScreenplayElementLabelsProvider"), [](Ref ref) -> QCoro::Task<bool> {
        const std::shared_ptr<PreferenceStore> store = ref.read(preferenceStoreProvider);
        const std::optional<bool> stored = co_await store->readBool(QString::fromLatin1(kShowScreenplayElementLabelsKey));
        co_return stored.value_or(true);
    });

bool showScreenplayElementLabels(const AsyncValue<bool> &value)
{
    const bool *shown = value.valueOrNull();
    return shown ? *shown : true;
}

} // namespace brevadine::app
