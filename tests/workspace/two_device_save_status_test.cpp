// tests/workspace/two_device_save_status_test.cpp: what the top bar and the editor's status bar
// tell the author of the saves of one device (the laptop) while another device of the same
// author (the desk) writes too, against one local server. Words saved while the laptop is away
// are on this device only until the queue delivers them, and their arrival on the server is the
// time of their save; the other device's save is not this device's; a delete, a reconnect and
// the other device's save save nothing here; words the server will not take at all are not saved.
#include "app/components/manuscript/editor_status_bar.h"
#include "app/local/clock_provider.h"
#include "app/local/recovery_copies.h"
#include "app/platform/app_config.h"
#include "app/shell/top_window_bar.h"
#include "app/state/auto_save_delay.h"
#include "app/state/live_reload.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "richtext/paste/paste_limits.h"
#include "tests/app/server_time_clock.h"
#include "tests/workspace/device_window.h"
#include "tests/workspace/one_scene_on_two_devices.h"
#include "tests/workspace/update_stream_plug.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class SaveStatusOnTwoDevices : public OneSceneOnTwoDevices
{
public:
    // The laptop shows the top bar over its workspace; its clock reads the server's time, so that
    // the ages of the server's stamps are known, and its update stream goes with its network.
    void openOnBoth()
    {
        protocol::Client *laptopClient = laptop->client.get();
        deskWindow = std::make_unique<DeviceWindow>(*desk, projectId);
        laptopWindow = std::make_unique<DeviceWindow>(*laptop, projectId, nullptr, [this, laptopClient](ProviderContainer &container) {
            container.overrideWithValue(clockProvider, static_cast<protocol::Clock *>(&laptopTime));
            container.overrideWithValue(liveStreamEndpointsProvider,
                                        laptopStreams(laptopClient, [this, laptopClient](protocol::Stream<QString> out, protocol::Uuid id) {
                                            return plug.open(*laptopClient, std::move(out), id);
                                        }));
        });
        bar = new TopWindowBar(laptopWindow->container, laptopWindow->window.get());
        static_cast<QBoxLayout *>(laptopWindow->window->layout())->insertWidget(0, bar);
        ASSERT_NE(deskWindow->open(sceneId), nullptr);
        ASSERT_NE(laptopWindow->open(sceneId), nullptr);
        ASSERT_TRUE(spinUntil([&] { return liveReloadProvider.notifier(laptopWindow->container).connection().subscribed(); }));
    }
    void goAway()
    {
        plug.unplug();
        laptopWindow->connectivity->setOnline(false);
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(laptopWindow->container); }));
    }
    void comeBack()
    {
        plug.unplugged = false;
        laptopWindow->connectivity->setOnline(true);
        ASSERT_TRUE(spinUntil([&] { return readIsOnline(laptopWindow->container); }));
    }
    // Words typed on the laptop and saved while it is away: they wait in its queue.
    void saveAway(const QString &words)
    {
        laptopWindow->typeAtEnd(sceneId, words);
        laptopWindow->editor()->state().saveFocusedSceneNow();
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->queue().count() == 1 && !laptopWindow->editor()->state().isDirty(sceneId); }));
    }
    void saveOn(DeviceWindow &device, const QString &words)
    {
        device.typeAtEnd(sceneId, words);
        device.editor()->state().saveFocusedSceneNow();
        ASSERT_TRUE(spinUntil([&] {
            const DocumentEditorState &state = device.editor()->state();
            return !state.isDirty(sceneId) && !state.isSaving(sceneId) && device.queue().count() == 0;
        }));
    }
    void keepMine()
    {
        SceneConflictDialog *dialog = laptopWindow->dialog();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->keepMineButton(), Qt::LeftButton);
    }
    void queueDelivered()
    {
        ASSERT_TRUE(spinUntil([&] {
            const WriteQueueState &queue = laptopWindow->queue();
            return queue.count() == 0 && !queue.syncing && !queue.pendingConflict;
        }));
    }

    // As the bar's 30-second tick draws it.
    QString topBar()
    {
        bar->refresh();
        return bar->indicator()->text();
    }
    // Of the editor shown, which a tab that follows its scene elsewhere takes along.
    QString footer(const char *name) const
    {
        for (const EditorStatusBar *shown : laptopWindow->window->findChildren<EditorStatusBar *>())
            if (shown->isVisible())
                return shown->findChild<QLabel *>(QString::fromLatin1(name))->text();
        return QString();
    }
    QString lastSaved() const { return footer("lastSaved"); }
    QString saveState() const { return footer("saveState"); }
    // "Last Saved: " and the time of the scene's text on the server.
    QString savedOnServer() const
    {
        const std::optional<QString> stamp = finish(desk->client->projects.getSceneLastUpdated(sceneId));
        return u"Last Saved: "_s + DocumentEditorState::formatDateTime(Timestamp::parse(stamp.value_or(QString())));
    }
    QString serverText() const { return finish(desk->client->projects.getSceneContent(sceneId)).value_or(QString()); }
    void screenshot(const QString &name) const
    {
        laptopWindow->window->resize(1280, 760);
        laptopWindow->screenshot(u"save-status-"_s + name);
    }

    ServerTimeClock laptopTime{clock};
    UpdateStreamPlug plug;
    TopWindowBar *bar = nullptr;   // in the laptop's window
};

// ---- words saved away, delivered later

struct Delivery
{
    const char *name;
    bool otherDeviceSavedMeanwhile;   // the queue meets "Sync Conflict" and the author keeps them
};

class OfflineWordsDelivered : public SaveStatusOnTwoDevices, public ::testing::WithParamInterface<Delivery> {};

// The top bar read "Auto-saved 2 min ago" 11 s after the words came: it dated them from the queue.
TEST_P(OfflineWordsDelivered, AreSavedWhenTheyReachTheServer)
{
    openOnBoth();
    goAway();
    saveAway(u" Offline words here."_s);
    EXPECT_EQ(topBar(), u"Offline"_s);
    EXPECT_TRUE(spinUntil([&] { return saveState() == u"Saved on this device, not yet synced"_s; })) << saveState().toStdString();
    if (GetParam().otherDeviceSavedMeanwhile)
        saveOn(*deskWindow, u" Online words."_s);
    clock.advance(3min);   // the author stays away a while

    comeBack();
    if (GetParam().otherDeviceSavedMeanwhile) {
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() != nullptr; }));
        keepMine();
    }
    queueDelivered();
    ASSERT_TRUE(serverText().contains(u"Offline words here."_s)) << serverText().toStdString();
    EXPECT_EQ(topBar(), u"Auto-saved just now"_s);
    EXPECT_TRUE(spinUntil([&] { return lastSaved() == savedOnServer(); })) << lastSaved().toStdString() << " " << savedOnServer().toStdString();
    EXPECT_EQ(saveState(), u"All changes saved"_s);
    screenshot(u"delivered-"_s + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Queue, OfflineWordsDelivered,
                         ::testing::Values(Delivery{"Replayed", false}, Delivery{"KeptOverTheOtherDevicesSave", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- words saved away while the other device saves

class WordsQueuedOverAnotherSave : public SaveStatusOnTwoDevices, public ::testing::WithParamInterface<bool> {};

// Beside "Saved on this device, not yet synced" the status bar showed the other device's save time.
TEST_P(WordsQueuedOverAnotherSave, AreDatedFromThisDeviceUntilTheServerHasThem)
{
    const bool keep = GetParam();
    openOnBoth();
    goAway();
    saveAway(u" Offline words here."_s);
    ASSERT_TRUE(spinUntil([&] { return saveState() == u"Saved on this device, not yet synced"_s; })) << saveState().toStdString();
    const QString savedHere = lastSaved();
    clock.advance(1min);
    saveOn(*deskWindow, u" Online words."_s);
    const QString deskSave = savedOnServer();
    ASSERT_NE(deskSave, savedHere);

    comeBack();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() != nullptr; }));
    // The laptop has heard of the desk's save by now.
    const std::optional<QString> deskStamp = finish(desk->client->projects.getSceneLastUpdated(sceneId));
    ASSERT_TRUE(spinUntil([&] {
        const AsyncValue<std::optional<QString>> known = laptopWindow->container.read(sceneLastUpdatedProvider(std::optional(sceneId)));
        return known.hasData() && known.value() == deskStamp;
    }));
    EXPECT_EQ(lastSaved(), savedHere) << "the other device's save is not the save of the words shown";
    EXPECT_EQ(saveState(), u"Saved on this device, not yet synced"_s);
    EXPECT_EQ(topBar(), u"Waiting to sync"_s);
    if (keep)
        screenshot(u"waiting-on-the-question"_s);

    if (keep)
        keepMine();
    else
        QTest::mouseClick(laptopWindow->dialog()->useServerButton(), Qt::LeftButton);
    queueDelivered();
    // Kept: the words' arrival on the server; given up: the other device's save, whose text shows.
    EXPECT_TRUE(spinUntil([&] { return lastSaved() == savedOnServer(); })) << lastSaved().toStdString() << " " << savedOnServer().toStdString();
    if (!keep)
        EXPECT_EQ(savedOnServer(), deskSave);
    EXPECT_EQ(saveState(), u"All changes saved"_s);
    // Nothing of the laptop's went into the scene when the author took the other device's text.
    EXPECT_EQ(topBar(), keep ? u"Auto-saved just now"_s : u"Auto-saved"_s);
}

INSTANTIATE_TEST_SUITE_P(Answers, WordsQueuedOverAnotherSave, ::testing::Bool(),
                         [](const auto &info) { return info.param ? std::string("KeepMine") : std::string("UseServer"); });

// ---- words the server refused where they were written

// The other device deleted the scene under words not saved yet: they went into "Thaw (recovered)"
// on the server while the top bar kept the age of the save before them.
TEST_F(SaveStatusOnTwoDevices, WordsKeptInANewSceneAreSavedWhenTheServerHasThem)
{
    openOnBoth();
    saveOn(*laptopWindow, u" Melt."_s);
    clock.advance(3min);
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // the words wait for the delete
    laptopWindow->typeAtEnd(sceneId, u" Kept words."_s);
    ASSERT_TRUE(spinUntil([&] { return topBar() == u"Unsaved changes"_s; })) << topBar().toStdString();

    finish(desk->client->projects.deleteScene(sceneId));
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice().contains(u"kept in the new scene"_s); }))
        << laptopWindow->notice().toStdString();
    EXPECT_TRUE(spinUntil([&] { return topBar() == u"Auto-saved just now"_s; })) << topBar().toStdString();
    EXPECT_TRUE(spinUntil([&] { return saveState() == u"All changes saved"_s; })) << saveState().toStdString();
    screenshot(u"kept-in-a-new-scene"_s);
}

// ---- words the server will not take at all

class WordsTheServerWillNotTake : public SaveStatusOnTwoDevices, public ::testing::WithParamInterface<bool>
{
public:
    // Paragraphs of 100 words, as much as one paste takes.
    static QString onePaste()
    {
        const QString paragraph = u"meltwater "_s.repeated(99) + u"meltwater\n"_s;
        return u"\n"_s + paragraph.repeated(int(richtext::kMaxPasteBytes / 2 / paragraph.size()) - 1);
    }
    // Pasted at the end until the scene is more than the server takes in one call.
    int pastePastTheServersLimit(DeviceWindow &device)
    {
        const QString part = onePaste();
        const int partWords = int(part.count(u"meltwater"_s));
        int pasted = 0;
        for (qsizetype size = 0; size <= server::ServerOptions().maxBodyBytes; size += part.size()) {
            QApplication::clipboard()->setText(part);
            QApplication::setActiveWindow(device.window.get());
            richtext::RichRawEditor &raw = device.editor()->sceneEditor(sceneId)->rawEditor();
            raw.setFocus(Qt::OtherFocusReason);
            QTest::keyClick(&raw, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(&raw, Qt::Key_V, Qt::ControlModifier);
            pasted += partWords;
            if (!spinUntil([&] { return device.editor()->state().wordCountDiff(sceneId) == pasted; }, 120s))
                return -1;
        }
        return pasted;
    }
    QString unsaved(int words) const
    {
        return u"Unsaved changes (+"_s + laptopWindow->container.read(numberFormat).toString(words) + u')';
    }
    QWidget *recoveryOffer() const { return laptopWindow->window->findChild<QWidget *>(u"recoveryNotice"_s); }
};

// A scene grown offline past what the server takes in one call: its queued save is refused for
// good when the laptop is back, and the words wait in the recovery copy, offered beside the
// server's text. The status bar read "All changes saved" beside that offer.
TEST_P(WordsTheServerWillNotTake, AreUnsavedUntilTheAuthorTakesOrLeavesThem)
{
    const bool restore = GetParam();
    const QString before = serverText();
    openOnBoth();
    goAway();
    const int pastedWords = pastePastTheServersLimit(*laptopWindow);
    ASSERT_GT(pastedWords, 0);
    laptopWindow->editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->queue().count() == 1 && !laptopWindow->editor()->state().isDirty(sceneId); }, 120s));

    comeBack();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice().contains(u"did not take your words"_s); }, 120s))
        << laptopWindow->notice().toStdString();
    queueDelivered();
    ASSERT_TRUE(spinUntil([&] { return recoveryOffer() != nullptr; }, 120s));
    EXPECT_EQ(serverText(), before);
    const std::optional<RecoveryCopy> kept = readRecoveryCopy(*laptopWindow->store, sceneId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(int(kept->content.count(u"meltwater"_s)), pastedWords);
    EXPECT_EQ(saveState(), unsaved(pastedWords));
    screenshot(u"refused-for-good"_s);

    QTest::mouseClick(recoveryOffer()->findChild<QPushButton *>(restore ? u"restoreRecoveryButton"_s : u"discardRecoveryButton"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return recoveryOffer() == nullptr; }, 120s));
    if (restore) {
        EXPECT_EQ(int(laptopWindow->text(sceneId).count(u"meltwater"_s)), pastedWords);
        EXPECT_EQ(saveState(), unsaved(pastedWords));
    } else {
        EXPECT_EQ(saveState(), u"All changes saved"_s);
        EXPECT_FALSE(readRecoveryCopy(*laptopWindow->store, sceneId));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, WordsTheServerWillNotTake, ::testing::Bool(),
                         [](const auto &info) { return info.param ? std::string("Restore") : std::string("Discard"); });

// ---- what is no save of this device

class NothingSavedHere;

struct NoSave
{
    const char *name;
    std::function<void(NothingSavedHere &)> happen;
};

class NothingSavedHere : public SaveStatusOnTwoDevices, public ::testing::WithParamInterface<NoSave>
{
public:
    void deleteScene(const Uuid &id)
    {
        finish(ProjectActions::deleteScene(laptopWindow->container, id, u"Thaw"_s));
        ASSERT_TRUE(spinUntil([&] {
            const AsyncValue<std::optional<Project>> tree = laptopWindow->container.read(initialLoadProvider);
            return tree.hasData() && tree.value() && tree.value()->toJson().dump().find(id.toString().toStdString()) == std::string::npos;
        }));
    }
    void otherDeviceSaves()
    {
        ASSERT_TRUE(spinUntil([&] { return deskWindow->text(sceneId).contains(u"Melt."_s); }));
        saveOn(*deskWindow, u" Ice."_s);
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->text(sceneId).contains(u"Ice."_s); }));
    }
    void reconnect()
    {
        goAway();
        comeBack();
        queueDelivered();
    }
};

// "Auto-saved just now" stood on the bar after the author deleted a scene and saved nothing.
TEST_P(NothingSavedHere, LeavesTheTopBarAtTheLastSave)
{
    openOnBoth();
    EXPECT_EQ(topBar(), u"Auto-saved"_s);
    saveOn(*laptopWindow, u" Melt."_s);
    ASSERT_TRUE(spinUntil([&] { return topBar() == u"Auto-saved just now"_s; })) << topBar().toStdString();
    clock.advance(3min);
    ASSERT_EQ(topBar(), u"Auto-saved 3 min ago"_s);

    GetParam().happen(*this);
    EXPECT_EQ(topBar(), u"Auto-saved 3 min ago"_s);
    screenshot(u"nothing-saved-"_s + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Events, NothingSavedHere,
    ::testing::Values(NoSave{"DeletesTheSceneItShows", [](NothingSavedHere &test) { test.deleteScene(test.sceneId); }},
                      NoSave{"TheOtherDeviceSaves", [](NothingSavedHere &test) { test.otherDeviceSaves(); }},
                      NoSave{"GoesAwayAndComesBack", [](NothingSavedHere &test) { test.reconnect(); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
