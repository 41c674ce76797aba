// app/state/preference_store.cpp
#include "app/state/preference_store.h"

#include <QSettings>

namespace brevadine::app {
namespace {

// Any text reads as true through QVariant: only a real truth value counts (INI files hand it
// back as "true" or "false").
std::optional<bool> boolOf(const QVariant &value)
{
    // The stored type is tested before any conversion. A number such as 1 is neither a bool nor
    // text, so it gives none.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // The comparison is exact: "True", "1" and "yes" all give none.
    const QString text = value.toString();
    if (text == u"true")
        return true;
    if (text == u"false")
        return false;
    return std::nullopt;
}

// Keeps preferences in QSettings and holds nothing but the optional path: each read, write or
// removal opens a QSettings of its own. The methods are coroutines to fit the interface, but none
// of them awaits, so each does its work in one go. A key that is not there reads as none in all
// four types.
class SettingsStore final : public PreferenceStore
{
public:
    explicit SettingsStore(std::optional<QString> path) : m_path(std::move(path)) {}

    QCoro::Task<std::optional<bool>> readBool(QString key) override
    {
        co_return boolOf(read(key));
    }
    QCoro::Task<> writeBool(QString key, bool value) override { write(key, value); co_return; }

    QCoro::Task<std::optional<QString>> readText(QString key) override
    {
        const QVariant value = read(key);
        // An invalid value marks a missing key, so a stored empty text is still returned as text.
        if (!value.isValid())
            co_return std::nullopt;
        co_return value.toString();
    }
    QCoro::Task<> writeText(QString key, QString value) override { write(key, value); co_return; }

    QCoro::Task<std::optional<qint64>> readInt(QString key) override
    {
        const QVariant value = read(key);
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);   // INI files hand integers back as text
        // Covers both a missing key and text that is no number: "12" gives 12, "abc" gives none.
        if (!ok)
            co_return std::nullopt;
        co_return number;
    }
    QCoro::Task<> writeInt(QString key, qint64 value) override { write(key, value); co_return; }

    QCoro::Task<std::optional<QStringList>> readTextList(QString key) override
    {
        const QVariant value = read(key);
        if (!value.isValid())
            co_return std::nullopt;
        co_return value.toStringList();   // an INI file hands a one-word list back as text
    }
    QCoro::Task<> writeTextList(QString key, QStringList value) override { write(key, value); co_return; }

    QCoro::Task<> remove(QString key) override
    {
        const auto settings = open();
        // QSettings also removes the keys nested below this one, so removing "a" takes "a/b" with
        // it.
        settings->remove(key);
        settings->sync();
        co_return;
    }

private:
    [[nodiscard]] std::unique_ptr<QSettings> open() const
    {
        // Without a path QSettings relies on the organization and application names set on
        // QCoreApplication, so these must be set before the first access.
        return m_path ? std::make_unique<QSettings>(*m_path, QSettings::IniFormat) : std::make_unique<QSettings>();
    }
    [[nodiscard]] QVariant read(const QString &key) const
    {
        const auto settings = open();
        return settings->contains(key) ? settings->value(key) : QVariant();
    }
    void write(const QString &key, const QVariant &value) const
    {
        const auto settings = open();
        settings->setValue(key, value);
        // Writes the change out at once and does not leave it to the destructor or the event loop.
        settings->sync();
    }

    std::optional<QString> m_path;
};

} // namespace

std::shared_ptr<PreferenceStore> PreferenceStore::settings()
{
    return std::make_shared<SettingsStore>(std::nullopt);
}

std::shared_ptr<PreferenceStore> PreferenceStore::settingsFile(const QString &path)
{
    return std::make_shared<SettingsStore>(path);
}

const Provider<std::shared_ptr<PreferenceStore>> preferenceStoreProvider(
    QStringLiteral("preferenceStoreProvider"), [](Ref &) { return PreferenceStore::settings(); });

} // namespace brevadine::app
