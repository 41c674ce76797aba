// app/state/preference_store.h: the device preferences the state layer keeps (QSettings by
// default; tests put a store of their own in place, one that may answer later).
#pragma once

#include "app/providers/providers.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brevadine::app {

class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    virtual QCoro::Task<std::optional<bool>> readBool(QString key) = 0;
    virtual QCoro::Task<> writeBool(QString key, bool value) = 0;
    // A value stored as another type reads as none.
    virtual QCoro::Task<std::optional<QString>> readText(QString key) = 0;
    virtual QCoro::Task<> writeText(QString key, QString value) = 0;
    virtual QCoro::Task<std::optional<qint64>> readInt(QString key) = 0;
    virtual QCoro::Task<> writeInt(QString key, qint64 value) = 0;
    virtual QCoro::Task<std::optional<QStringList>> readTextList(QString key) = 0;
    virtual QCoro::Task<> writeTextList(QString key, QStringList value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;

    static std::shared_ptr<PreferenceStore> settings();   // the application's QSettings
    // An INI file of its own: tests, and a second run that reads what the first wrote.
    static std::shared_ptr<PreferenceStore> settingsFile(const QString &path);
};

extern const Provider<std::shared_ptr<PreferenceStore>> preferenceStoreProvider;

} // namespace brevadine::app
