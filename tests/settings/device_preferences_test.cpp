// tests/settings/device_preferences_test.cpp: the device preferences as a fresh start reads
// them from what a device stored (nothing, the older links key, values of the wrong type or
// out of range), the choices made while that read is still out, and the auto-save delay set
// through the profile on the server.
#include "app/components/manuscript/world_node_links_visibility.h"
#include "app/screenplay/screenplay_preferences.h"
#include "app/state/app_context.h"
#include "app/state/auto_save_delay.h"
#include "app/state/feature_flags.h"
#include "app/state/preference_store.h"
#include "app/state/timeline_main_row.h"
#include "app/theme/appearance_state.h"
#include "server/storage/record_store.h"
#include "tests/app/device_fixture.h"

#include <QCoroTimer>
#include <QSettings>
#include <QApplication>

namespace brevadine::app::testing {
namespace {

using namespace std::chrono_literals;

// The preferences file of the test, whose reads answer what was stored when they began, but
// only once the test lets them through.
class HeldStore final : public PreferenceStore
{
public:
    // holding decides whether the first reads already have to wait; the wrapped store is shared
    // and does the actual reading and writing.
    explicit HeldStore(std::shared_ptr<PreferenceStore> inner, bool holding) : held(holding), m_inner(std::move(inner)) {}
    // Polled by wait(). A test may clear it at any moment, and the reads that are waiting then
    // answer within about one polling step.
    bool held;
    int started = 0;    // reads asked for
    int inFlight = 0;   // of them, not answered yet
    // Every read of the notifiers (at least `reads`) has been answered and applied.
    bool settled(int reads) const { return started >= reads && inFlight == 0; }

    QCoro::Task<std::optional<bool>> readBool(QString key) override
    {
        // The guard lives in the coroutine frame, so the read counts as in flight through the
        // inner read and wait(), and the count also falls if the inner read throws.
        Counted counted(*this);
        QCoro::Task<std::optional<bool>> reading = m_inner->readBool(key);
        const std::optional<bool> value = co_await std::move(reading);
        co_await wait();   // what was stored when the read began, answered later
        co_return value;
    }
    // Writes are neither held nor counted: a choice can reach the file while an earlier read of
    // the same key is still unanswered, which is the overlap the choices test needs.
    QCoro::Task<> writeBool(QString key, bool value) override { return m_inner->writeBool(key, value); }
    QCoro::Task<std::optional<QString>> readText(QString key) override
    {
        Counted counted(*this);
        QCoro::Task<std::optional<QString>> reading = m_inner->readText(key);
        const std::optional<QString> value = co_await std::move(reading);
        co_await wait();   // what was stored when the read began, answered later
        co_return value;
    }
    QCoro::Task<> writeText(QString key, QString value) override { return m_inner->writeText(key, value); }
    QCoro::Task<std::optional<qint64>> readInt(QString key) override
    {
        Counted counted(*this);
        QCoro::Task<std::optional<qint64>> reading = m_inner->readInt(key);
        const std::optional<qint64> value = co_await std::move(reading);
        co_await wait();   // what was stored when the read began, answered later
        co_return value;
    }
    QCoro::Task<> writeInt(QString key, qint64 value) override { return m_inner->writeInt(key, value); }
    QCoro::Task<std::optional<QStringList>> readTextList(QString key) override
    {
        Counted counted(*this);
        QCoro::Task<std::optional<QStringList>> reading = m_inner->readTextList(key);
        const std::optional<QStringList> value = co_await std::move(reading);
        co_await wait();   // what was stored when the read began, answered later
        co_return value;
    }
    QCoro::Task<> writeTextList(QString key, QStringList value) override { return m_inner->writeTextList(key, value); }
    QCoro::Task<> remove(QString key) override { return m_inner->remove(key); }
private:
    // Counts one read for as long as it lives. started only grows, while inFlight goes back down,
    // so settled() can tell "nothing asked yet" from "everything answered".
    struct Counted
    {
        explicit Counted(HeldStore &store) : m_store(store) { ++m_store.started, ++m_store.inFlight; }
        ~Counted() { --m_store.inFlight; }
        // A plain reference: the store must outlive the reads still running on it.
        HeldStore &m_store;
    };
    // Suspends the read until held is cleared. It sleeps on a timer, so the test has to keep the
    // event loop turning for the reads to come through.
    QCoro::Task<> wait()
    {
        // With held already false the loop is skipped and the read goes on without any timer.
        while (held)
            co_await QCoro::sleepFor(2ms);
    }
    std::shared_ptr<PreferenceStore> m_inner;
};

// One device: the keys written to its preferences file before the start, and what each provider
// must give once the reads are in.
struct StoredCase
{
    const char *name;
    std::vector<std::pair<const char *, QVariant>> stored;
    // In seconds.
    qint64 delay;
    WorldNodeLinksVisibility links;
    bool labels;
    bool mainRow;
    Argb accent;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const StoredCase &row, std::ostream *out) { *out << row.name; }

class StoredPreferences : public ::testing::TestWithParam<StoredCase>
{
protected:
    // GoogleTest makes a new fixture object for each case, so no case sees a file left by another.
    QTemporaryDir folder;
};

TEST_P(StoredPreferences, AFreshStartReadsWhatTheDeviceStoredAndTakesAnythingElseAsAbsent)
{
    const QString path = folder.filePath(QStringLiteral("preferences.ini"));
    {
        // QSettings writes pending values at the latest in its destructor, so this block must
        // close before the store below reads the file.
        QSettings settings(path, QSettings::IniFormat);
        for (const auto &[key, value] : GetParam().stored)
            settings.setValue(QString::fromLatin1(key), value);
    }
    // Not holding: here the wrapper serves only for its counts, which tell when the reads are
    // over.
    auto store = std::make_shared<HeldStore>(PreferenceStore::settingsFile(path), false);
    ProviderContainer container;
    // Has to come before the first read of the preference providers, which are to find this store
    // and not the default one.
    container.overrideWithValue(preferenceStoreProvider, std::shared_ptr<PreferenceStore>(store));
    // Read once: the stored values arrive after the defaults.
    (void)container.read(autoSaveDelayProvider);
    (void)container.read(worldNodeLinksVisibilityProvider);
    (void)container.read(showScreenplayElementLabelsProvider);
    (void)container.read(timelineShowMainRowProvider);
    (void)container.read(accentColorProvider);
    // Five is a lower bound, one read for each provider above. Falling back to the older links key
    // can add one more, which settled() allows because it compares with >=.
    ASSERT_TRUE(spinUntil([&] { return store->settled(5); }));
    QApplication::processEvents();
    // From here on the values are those after the reads; a stored value that was refused shows up
    // as the default again.
    EXPECT_EQ(container.read(autoSaveDelayProvider), GetParam().delay);
    EXPECT_EQ(container.read(worldNodeLinksVisibilityProvider), GetParam().links);
    EXPECT_EQ(container.read(showScreenplayElementLabelsProvider), GetParam().labels);
    EXPECT_EQ(container.read(timelineShowMainRowProvider), GetParam().mainRow);
    EXPECT_EQ(container.read(accentColorProvider), GetParam().accent);
    EXPECT_FALSE(container.read(aiEnabledProvider));   // no profile yet: AI is off
}

using WL = WorldNodeLinksVisibility;
// The defaults are 2 seconds, links always shown, labels on, main row off and the default accent.
// A stored delay of 90 is kept because reading does not clamp, while -3 counts as absent.
// 0x1FFFFFFFF takes 33 bits, one more than a colour has, so the default accent stays. The links
// value is matched with its exact case: "Always" is not recognised, and the older key decides if
// there is one. The names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Devices, StoredPreferences, ::testing::Values(
    StoredCase{"fresh_device", {}, 2, WL::Always, true, false, kDefaultAccentColor},
    StoredCase{"older_links_key_off", {{"world_node_links_enabled", false}}, 2, WL::Off, true, false, kDefaultAccentColor},
    StoredCase{"older_links_key_on", {{"world_node_links_enabled", true}}, 2, WL::Always, true, false, kDefaultAccentColor},
    StoredCase{"new_links_key_wins", {{"world_node_links_visibility", "whileControlPressed"}, {"world_node_links_enabled", false}},
               2, WL::WhileControlPressed, true, false, kDefaultAccentColor},
    StoredCase{"wrong_case_falls_to_the_older_key", {{"world_node_links_visibility", "Always"}, {"world_node_links_enabled", false}},
               2, WL::Off, true, false, kDefaultAccentColor},
    StoredCase{"wrong_case_alone_is_always", {{"world_node_links_visibility", "Always"}}, 2, WL::Always, true, false, kDefaultAccentColor},
    StoredCase{"stored_values", {{"auto_save_delay_seconds", 7}, {"show_screenplay_element_labels", false},
                                 {"timeline_show_empty_main_row", true}, {"accent_color_value", qint64(0xFFD4A832)}},
               7, WL::Always, false, true, 0xFFD4A832},
    StoredCase{"delay_unclamped", {{"auto_save_delay_seconds", 90}}, 90, WL::Always, true, false, kDefaultAccentColor},
    StoredCase{"text_where_numbers_belong", {{"auto_save_delay_seconds", "soon"}, {"accent_color_value", "blue"}},
               2, WL::Always, true, false, kDefaultAccentColor},
    StoredCase{"numbers_out_of_range", {{"auto_save_delay_seconds", -3}, {"accent_color_value", qint64(0x1FFFFFFFF)}},
               2, WL::Always, true, false, kDefaultAccentColor},
    StoredCase{"text_where_switches_belong", {{"show_screenplay_element_labels", "maybe"}, {"timeline_show_empty_main_row", "yes"}},
               2, WL::Always, true, false, kDefaultAccentColor}),
    [](const auto &info) { return std::string(info.param.name); });

// The order carries the test: the first reads start the held store reads, the choices are made and
// written, and only then are the older answers let through.
TEST(DevicePreferenceChoices, AChoiceMadeWhileTheStoredValueIsReadStandsAndTheOlderKeyIsNeverWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preferences.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        // Both stored values differ from the choices made below, so a late answer that overwrote a
        // choice would be seen.
        settings.setValue(QStringLiteral("world_node_links_enabled"), false);
        settings.setValue(QStringLiteral("timeline_show_empty_main_row"), false);
    }
    // Holding from the start, so no read can answer before the choices are made.
    auto held = std::make_shared<HeldStore>(PreferenceStore::settingsFile(path), true);
    ProviderContainer container;
    container.overrideWithValue(preferenceStoreProvider, std::shared_ptr<PreferenceStore>(held));
    EXPECT_EQ(container.read(worldNodeLinksVisibilityProvider), WL::Always);   // the default until the read answers
    EXPECT_FALSE(container.read(timelineShowMainRowProvider));
    // The new links key was absent when its read began. That read still answers absent after this
    // write, which sends the notifier on to the older key and its false.
    finish(worldNodeLinksVisibilityProvider.notifier(container).setVisibility(WL::WhileControlPressed));
    finish(timelineShowMainRowProvider.notifier(container).setShowMainRow(true));
    held->held = false;
    // Waiting for the older key's read as well matters: its false means Off, and that is the
    // answer that could displace the choice.
    ASSERT_TRUE(spinUntil([&] { return held->settled(3); }));   // the links keys, new and older, and the main row
    QApplication::processEvents();
    EXPECT_EQ(container.read(worldNodeLinksVisibilityProvider), WL::WhileControlPressed);
    EXPECT_TRUE(container.read(timelineShowMainRowProvider));
    // Opened only after everything has settled, to see what is in the file and not what the
    // providers hold.
    QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("world_node_links_visibility")).toString(), QStringLiteral("whileControlPressed"));
    // toString() gives "false" for a stored bool and for stored text alike, so the check does not
    // depend on the form QSettings hands back.
    EXPECT_EQ(settings.value(QStringLiteral("world_node_links_enabled")).toString(), QStringLiteral("false"));
}

// A signed-in device whose preferences sit in a file in the device's own folder. A choice of delay
// can be followed to three places: the provider, the file and the server's record.
class AutoSaveDelayChoice : public DeviceFixture
{
protected:
    AutoSaveDelayChoice()
    {
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(deviceFolder.filePath(QStringLiteral("p.ini"))));
        // Being signed in means here that the app context holds a profile; the test signs out and
        // in again by resetting and setting this field.
        appContext(*container).authorProfile = author->profile;
    }
    // Looks straight into the server's records, past the client. The author's record must exist,
    // as the result is dereferenced unchecked.
    qint64 onServer() const { return server->records().find<AuthorProfile>(author->profile.id)->autoSaveDelaySeconds; }
    std::optional<qint64> stored() { return finish(container->read(preferenceStoreProvider)->readInt(QStringLiteral("auto_save_delay_seconds"))); }
};

TEST_F(AutoSaveDelayChoice, IsClampedToTheSettingsRangeAndSentToTheProfileWhenSignedIn)
{
    // The range is 1 to 60: 0 becomes 1 and 75 becomes 60. The pair {5, 5} has to stay last, since
    // the later checks expect the server to be left at 5.
    for (const auto &[asked, kept] : std::vector<std::pair<qint64, qint64>>{{0, 1}, {75, 60}, {5, 5}}) {
        finish(autoSaveDelayProvider.notifier(*container).setDelay(asked));
        EXPECT_EQ(container->read(autoSaveDelayProvider), kept) << asked;
        EXPECT_EQ(stored(), std::optional(kept)) << asked;
        EXPECT_EQ(onServer(), kept) << asked;
    }
    // Signed out: kept on the device, nothing sent.
    appContext(*container).authorProfile.reset();
    finish(autoSaveDelayProvider.notifier(*container).setDelay(10));
    EXPECT_EQ(stored(), std::optional(qint64(10)));
    EXPECT_EQ(onServer(), 5);
    // The server gone: the device keeps the choice and nothing is reported.
    appContext(*container).authorProfile = author->profile;
    stopServer();
    // The call must still finish with no server to answer it, and the provider must show the new
    // value all the same.
    finish(autoSaveDelayProvider.notifier(*container).setDelay(3));
    EXPECT_EQ(container->read(autoSaveDelayProvider), 3);
    restartServer();
    // Neither the 10 chosen while signed out nor the 3 chosen while the server was down has
    // arrived there.
    EXPECT_EQ(onServer(), 5);
    // The profile's value is taken over as it is.
    autoSaveDelayProvider.notifier(*container).syncFromProfile(90);
    EXPECT_EQ(container->read(autoSaveDelayProvider), 90);
}

} // namespace
} // namespace brevadine::app::testing
