// tests/spell_check/spell_underlines_test.cpp: the underline switch reads true until the stored
// value arrives, then takes it; a change is stored.
#include "spell_test_support.h"

#include "app/spell_check/spell_underlines.h"

#include <coroutine>

namespace spell_test {
namespace {

// Preferences whose truth-value reads wait until the test lets them through.
class HeldPreferences final : public PreferenceStore
{
public:
    // The awaiter behind readBool: it always suspends, leaves its handle with the store, and looks
    // the value up only when resumed. A value written while the read waits is therefore the one it
    // returns.
    struct Read
    {
        HeldPreferences &store;
        QString key;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle) { store.m_waiting.push_back(handle); }
        std::optional<bool> await_resume() const
        {
            // A missing key gives nullopt, which stays distinct from a stored false.
            return store.values.contains(key) ? std::optional(store.values.value(key)) : std::nullopt;
        }
    };
    QCoro::Task<std::optional<bool>> readBool(QString key) override
    {
        Read read{*this, key};   // a named local: g++ 12 miscompiles aggregate temporaries across a co_await
        co_return co_await read;
    }
    QCoro::Task<> writeBool(QString key, bool value) override
    {
        // Writes do not wait for release(), so the value is in place when the call returns.
        values[key] = value;
        co_return;
    }
    QCoro::Task<std::optional<QString>> readText(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeText(QString, QString) override { co_return; }
    QCoro::Task<std::optional<qint64>> readInt(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeInt(QString, qint64) override { co_return; }
    QCoro::Task<std::optional<QStringList>> readTextList(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeTextList(QString, QStringList) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
    void release()
    {
        // The list is emptied before anything resumes. A resumed coroutine may read again and push
        // a new handle, which would otherwise change the vector during the loop; that read waits
        // for the next release().
        for (auto handle : std::exchange(m_waiting, {}))
            handle.resume();
    }

    QMap<QString, bool> values;

private:
    std::vector<std::coroutine_handle<>> m_waiting;
};

TEST(SpellUnderlines, ReadTrueUntilTheStoredValueArrives)
{
    const auto store = std::make_shared<HeldPreferences>();
    const QString key = QString::fromLatin1(kSpellUnderlinesKey);
    // False differs from the initial true, so the arrival of the stored value can be seen.
    store->values[key] = false;
    ProviderContainer container;
    container.overrideWithValue(preferenceStoreProvider, std::shared_ptr<PreferenceStore>(store));
    EXPECT_TRUE(container.read(spellUnderlinesProvider));
    store->release();
    // release() resumes the held read on this call stack, so the new value shows without a turn of
    // the event loop.
    EXPECT_FALSE(container.read(spellUnderlinesProvider));

    await(spellUnderlinesProvider.notifier(container).setEnabled(true));
    EXPECT_TRUE(container.read(spellUnderlinesProvider));
    EXPECT_TRUE(store->values.value(key));
}

} // namespace
} // namespace spell_test
