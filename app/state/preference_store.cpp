// app/state/preference_store.cpp
#include "app/state/preference_store.h"

#include <QSettings>

namespace brevadine::app {
namespace {

class SettingsStore final : public PreferenceStore
{
public:
    QCoro::Task<std::optional<bool>> readBool(QString key) override
    {
        QSettings settings;
        if (!settings.contains(key))
            co_return std::nullopt;
        co_return settings.value(key).toBool();
    }
    QCoro::Task<> writeBool(QString key, bool value) override
    {
        QSettings settings;
        settings.setValue(key, value);
        settings.sync();
        co_return;
    }
};

} // namespace

std::shared_ptr<PreferenceStore> PreferenceStore::settings()
{
    return std::make_shared<SettingsStore>();
}

const Provider<std::shared_ptr<PreferenceStore>> preferenceStoreProvider(
    QStringLiteral("preferenceStoreProvider"), [](Ref &) { return PreferenceStore::settings(); });

} // namespace brevadine::app
