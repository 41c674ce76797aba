// app/state/preference_store.h: the device preferences the state layer keeps (QSettings by
// default; tests put a store of their own in place, one that may answer later).
#pragma once

#include "app/providers/providers.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace brevadine::app {

class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    virtual QCoro::Task<std::optional<bool>> readBool(QString key) = 0;
    virtual QCoro::Task<> writeBool(QString key, bool value) = 0;

    static std::shared_ptr<PreferenceStore> settings();   // the application's QSettings
};

extern const Provider<std::shared_ptr<PreferenceStore>> preferenceStoreProvider;

} // namespace brevadine::app
