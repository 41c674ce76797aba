// tests/workspace/two_device_conflicts_test.cpp: one author on two devices against one local
// server, each device a whole workspace with its own cache, preferences, session and connection.
// A save over the other device's newer text asks the author on the device that saved second
// which version stays, online and when an offline save is replayed, and after either answer both
// versions are on the server: one as the scene, the other as a snapshot; the device whose text
// was replaced keeps its caret in its place in the new one. And a server that goes
// away and comes back while the author types keeps every letter, in order, once.
#include "app/components/closing_saves.h"
#include "app/components/manuscript/editor_status_bar.h"
#include "app/components/modal_barrier.h"
#include "app/local/recovery_copies.h"
#include "app/local/server_reachability.h"
#include "app/shell/top_window_bar.h"
#include "app/state/auto_save_delay.h"
#include "app/state/live_reload.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/scene_revisions.h"
#include "app/state/top_window_bar_state.h"
#include "app/state/workspace_tabs.h"
#include "tests/workspace/device_window.h"
#include "tests/workspace/one_scene_on_two_devices.h"
#include "tests/workspace/update_stream_plug.h"

#include <QLabel>

#include <map>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class TwoDeviceConflicts : public OneSceneOnTwoDevices
{
protected:
    void openOnBoth(const std::function<void(ProviderContainer &)> &prepareLaptop = {})
    {
        deskWindow = std::make_unique<DeviceWindow>(*desk, projectId);
        laptopWindow = std::make_unique<DeviceWindow>(*laptop, projectId, nullptr, prepareLaptop);
        ASSERT_NE(deskWindow->open(sceneId), nullptr);
        ASSERT_NE(laptopWindow->open(sceneId), nullptr);
    }

    // Both open, the laptop's update stream through a plug the test pulls: it goes with the network.
    std::shared_ptr<UpdateStreamPlug> openOnBothWithTheLaptopsStreamPlugged()
    {
        auto plug = std::make_shared<UpdateStreamPlug>();
        protocol::Client *laptopClient = laptop->client.get();
        openOnBoth([plug, laptopClient](ProviderContainer &container) {
            container.overrideWithValue(liveStreamEndpointsProvider,
                                        laptopStreams(laptopClient, [plug, laptopClient](protocol::Stream<QString> out, protocol::Uuid id) {
                                            return plug->open(*laptopClient, std::move(out), id);
                                        }));
        });
        return plug;
    }

    QString serverText() { return *finish(desk->client->projects.getSceneContent(sceneId)); }
    // The names a device lists the scene's snapshots under, by their text.
    std::map<QString, QString> snapshotTitles(DeviceWindow &device)
    {
        std::map<QString, QString> titles;
        device.container.invalidate(sceneRevisionsProvider(std::optional(sceneId)));
        for (const SceneRevision &revision : finish(futureOf(device.container, sceneRevisionsProvider(std::optional(sceneId)))))
            titles[revision.content.value_or(QString())] = revision.title;
        return titles;
    }
    QStringList snapshotTexts()
    {
        QStringList texts;
        for (const SceneRevision &revision : finish(desk->client->sceneRevisions.getRevisionsForScene(sceneId)))
            texts << revision.content.value_or(QString());
        return texts;
    }
};

struct Answer
{
    const char *name;
    bool keepMine;
    bool neverHeldText = false;   // a scene made new, never saved: it has no stamp yet
};

class ConflictAnswers : public TwoDeviceConflicts, public ::testing::WithParamInterface<Answer>
{
protected:
    void SetUp() override
    {
        TwoDeviceConflicts::SetUp();
        if (!IsSkipped() && !HasFatalFailure() && GetParam().neverHeldText)
            sceneId = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = u"Thaw"_s}))->id;
    }
};

// Keys as the keyboard sends them: to whatever has the focus of the active window.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, modifiers);
}

QString focusName()
{
    const QWidget *focused = QApplication::focusWidget();
    const auto *button = qobject_cast<const QPushButton *>(focused);
    return focused ? QString::fromLatin1(focused->metaObject()->className()) + u' ' + focused->objectName() + u' '
                         + (button ? button->text() : QString())
                   : u"nothing"_s;
}

// The author answers with the keyboard: the question opens on the choice that keeps the
// author's words; Tab goes to the other one, Shift+Tab back. Enter presses the first, Space the
// other.
void answer(SceneConflictDialog &dialog, bool keepMine)
{
    ASSERT_TRUE(spinUntil([&] { return dialog.keepMineButton()->hasFocus(); })) << focusName().toStdString();
    press(Qt::Key_Tab);
    ASSERT_TRUE(dialog.useServerButton()->hasFocus()) << focusName().toStdString();
    if (keepMine) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(dialog.keepMineButton()->hasFocus()) << focusName().toStdString();
        press(Qt::Key_Return);
        return;
    }
    press(Qt::Key_Space);
}

TEST_P(ConflictAnswers, SimultaneousSavesAskOnTheDeviceThatSavedSecondAndKeepBothTexts)
{
    openOnBoth();
    deskWindow->typeAtEnd(sceneId, u" Desk ice."_s);
    laptopWindow->typeAtEnd(sceneId, u" Laptop thaw now."_s);   // a word more: the counts tell the texts apart
    // Both save at once (Ctrl+S's action): the server takes one first.
    deskWindow->editor()->state().saveFocusedSceneNow();
    laptopWindow->editor()->state().saveFocusedSceneNow();
    const auto settled = [&](DeviceWindow &device) {
        const DocumentEditorState &state = device.editor()->state();
        return !state.isSaving(sceneId) && (!state.isDirty(sceneId) || state.hasConflict(sceneId));
    };
    ASSERT_TRUE(spinUntil([&] { return settled(*deskWindow) && settled(*laptopWindow); }));
    const bool deskFirst = laptopWindow->editor()->state().hasConflict(sceneId);
    ASSERT_NE(deskFirst, deskWindow->editor()->state().hasConflict(sceneId)) << "exactly one save was refused";
    DeviceWindow &first = deskFirst ? *deskWindow : *laptopWindow;
    DeviceWindow &second = deskFirst ? *laptopWindow : *deskWindow;
    const QString firstText = first.text(sceneId);
    const QString secondText = second.text(sceneId);
    EXPECT_EQ(serverText(), deltaOf(firstText.chopped(1))) << "the refused save wrote nothing";

    ASSERT_TRUE(spinUntil([&] { return second.dialog() != nullptr; }));
    EXPECT_EQ(first.dialog(), nullptr);
    EXPECT_EQ(second.dialog()->findChild<QLabel *>(u"conflictQuestion"_s)->text(),
              u"\"Thaw\" was changed on another device since you opened it. Which version would you like to keep?"_s);
    EXPECT_EQ(second.dialog()->keepMineButton()->text(), u"Keep my changes"_s);
    // A click beside the card, or Escape, is no answer: the question stays until one is given.
    QTest::mouseClick(second.window->findChild<ModalBarrier *>(), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::keyClick(second.dialog(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_NE(second.dialog(), nullptr) << "the question went without an answer";
    if (GetParam().keepMine)
        second.screenshot(u"conflict-online-01-choice"_s);
    answer(*second.dialog(), GetParam().keepMine);

    const QString kept = GetParam().keepMine ? secondText : firstText;
    const QString snapshot = GetParam().keepMine ? firstText : secondText;
    ASSERT_TRUE(spinUntil([&] {
        const DocumentEditorState &state = second.editor()->state();
        return !state.hasConflict(sceneId) && !state.isDirty(sceneId) && !state.isSaving(sceneId);
    }));
    EXPECT_EQ(serverText(), deltaOf(kept.chopped(1)));
    EXPECT_EQ(second.text(sceneId), kept);
    EXPECT_EQ(second.dialog(), nullptr);
    EXPECT_TRUE(snapshotTexts().contains(deltaOf(snapshot.chopped(1)))) << snapshotTexts().join(u" | ").toStdString();
    // Both typed at the end: the caret is at the end of the text now shown.
    EXPECT_EQ(second.beforeCaret(sceneId), kept.chopped(1));
    // The notices tell what became of each text: the question about the other device's update
    // goes once answered, and each device whose text became a snapshot is told its name.
    const QString mineKept = u"snapshot “Version from another device”"_s;
    ASSERT_TRUE(spinUntil([&] { return second.notice().contains(GetParam().keepMine ? mineKept : u"snapshot “My version”"_s); }))
        << second.notice().toStdString();
    if (GetParam().keepMine)   // named from its side: the text in it is this device's own
        ASSERT_TRUE(spinUntil([&] { return first.notice().contains(u"snapshot “My version”"_s); })) << first.notice().toStdString();
    second.screenshot(GetParam().keepMine ? u"conflict-online-02-kept-mine"_s : u"conflict-online-03-took-theirs"_s);
    // Each device lists the snapshot by whose words are in it: "My version" where they were typed.
    DeviceWindow &wordsOf = GetParam().keepMine ? first : second;
    DeviceWindow &other = GetParam().keepMine ? second : first;
    EXPECT_EQ(snapshotTitles(wordsOf)[deltaOf(snapshot.chopped(1))], u"My version"_s);
    EXPECT_EQ(snapshotTitles(other)[deltaOf(snapshot.chopped(1))], u"Version from another device"_s);
    // Both count the manuscript's words alike: the device that took the other's text counts that one.
    ASSERT_TRUE(spinUntil([&] {
        const AsyncValue<WordCountPair> onDesk = deskWindow->container.read(projectWordCountProvider);
        const AsyncValue<WordCountPair> onLaptop = laptopWindow->container.read(projectWordCountProvider);
        return onDesk.hasData() && onLaptop.hasData() && onDesk.value().current == onLaptop.value().current;
    })) << "the two devices count the manuscript's words differently";

    // The next save of the device that answered is based on the text it now shows.
    second.typeAtEnd(sceneId, u" More."_s);
    second.editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return !second.editor()->state().isDirty(sceneId) || second.editor()->state().hasConflict(sceneId); }));
    EXPECT_FALSE(second.editor()->state().hasConflict(sceneId));
    EXPECT_EQ(serverText(), deltaOf(second.text(sceneId).chopped(1)));

    // Today's words count what the server holds (the set-up's three, the words of the text kept and
    // "More."), not the words of the text that became a snapshot; both devices read that figure.
    const auto serverToday = [&] {
        const std::optional<AuthorWordGoal> goal = finish(desk->client->projects.getTodaysWordGoal(desk->profile.id));
        return goal ? goal->currentWordCount.value_or(0) : 0;
    };
    const int firstWords = deskFirst ? 2 : 3;
    const int keptWords = GetParam().keepMine ? (deskFirst ? 3 : 2) : firstWords;   // a shorter text kept takes its loss
    EXPECT_EQ(serverToday(), 3 + keptWords + 1);
    for (DeviceWindow *device : {deskWindow.get(), laptopWindow.get()})
        ASSERT_TRUE(spinUntil([&] {
            const AsyncValue<std::optional<AuthorWordGoal>> goal = device->container.read(authorDailyWordGoalProvider);
            return goal.hasData() && goal.value() && goal.value()->currentWordCount.value_or(0) == serverToday();
        })) << (device == deskWindow.get() ? "the desk" : "the laptop") << " shows another figure than the server's";
}

// As it goes between two authors' devices: the desk's save reaches the laptop while its words
// wait for their delay, and the laptop's notice offers to reload; then the laptop saves and is
// asked. The offer goes as the question comes, and after the answer the notice tells where the
// version not kept is.
TEST_P(ConflictAnswers, TheOtherDevicesUpdateToldFirstThenTheQuestionTakesTheOffersPlace)
{
    openOnBoth();
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // the laptop's author pauses
    laptopWindow->typeAtEnd(sceneId, u" Laptop thaw."_s);
    deskWindow->typeAtEnd(sceneId, u" Desk ice."_s);
    deskWindow->editor()->state().saveFocusedSceneNow();
    const QString offer = u"Scene “Thaw” was updated on the server. Reload to discard your unsaved changes and see the latest?"_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == offer; })) << laptopWindow->notice().toStdString();

    laptopWindow->editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() != nullptr; }));
    // One question at a time: the dialog's choices keep both texts, the offer's Reload would
    // have been a second answer to the same question.
    ASSERT_TRUE(spinUntil([&] { return !laptopWindow->notices().contains(offer); })) << laptopWindow->notices().join(u" | "_s).toStdString();
    laptopWindow->screenshot(u"conflict-told-first-question-alone"_s);
    answer(*laptopWindow->dialog(), GetParam().keepMine);
    ASSERT_TRUE(spinUntil([&] {
        const DocumentEditorState &state = laptopWindow->editor()->state();
        return !state.hasConflict(sceneId) && !state.isDirty(sceneId) && !state.isSaving(sceneId);
    }));
    EXPECT_FALSE(laptopWindow->notices().contains(offer));
    const QString told = GetParam().keepMine ? u"snapshot “Version from another device”"_s : u"snapshot “My version”"_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice().contains(told); })) << laptopWindow->notice().toStdString();
    if (GetParam().keepMine)   // the desk's words went: it is told where they are, under its own name for them
        ASSERT_TRUE(spinUntil([&] { return deskWindow->notice().contains(u"snapshot “My version”"_s); }))
            << deskWindow->notice().toStdString();
    laptopWindow->screenshot(GetParam().keepMine ? u"conflict-told-first-kept-mine"_s : u"conflict-told-first-took-theirs"_s);
}

TEST_P(ConflictAnswers, AnOfflineSaveReplayedOverNewerTextRaisesTheSyncConflictDialog)
{
    // Away, the laptop hears nothing of the desk's save: its update stream goes with the network.
    const std::shared_ptr<UpdateStreamPlug> plug = openOnBothWithTheLaptopsStreamPlugged();
    ASSERT_TRUE(spinUntil([&] { return liveReloadProvider.notifier(laptopWindow->container).connection().subscribed(); }));
    plug->unplug();
    laptopWindow->connectivity->setOnline(false);
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(laptopWindow->container); }));
    laptopWindow->typeAtEnd(sceneId, u" Offline words here."_s);   // a word more: the counts tell the texts apart
    laptopWindow->editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->queue().count() == 1 && !laptopWindow->editor()->state().isDirty(sceneId); }));
    const QString offline = laptopWindow->text(sceneId);

    deskWindow->typeAtEnd(sceneId, u" Online words."_s);
    deskWindow->editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return !deskWindow->editor()->state().isDirty(sceneId); }));
    const QString online = deskWindow->text(sceneId);
    ASSERT_EQ(serverText(), deltaOf(online.chopped(1)));
    laptopWindow->screenshot(u"conflict-offline-01-queued"_s);

    plug->unplugged = false;
    laptopWindow->connectivity->setOnline(true);
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() != nullptr; }));
    EXPECT_TRUE(laptopWindow->queue().pendingConflict);
    EXPECT_EQ(serverText(), deltaOf(online.chopped(1))) << "the replay wrote nothing over the newer text";
    // Whatever the reconnect reloaded, the tab shows the words the laptop queued, not older ones.
    EXPECT_TRUE(laptopWindow->editor()->state().isLoaded(sceneId));
    EXPECT_EQ(laptopWindow->text(sceneId), offline);
    EXPECT_EQ(laptopWindow->dialog()->keepMineButton()->text(), u"Keep my offline changes"_s);
    // While the question waits, nothing on the screen says the words are saved.
    const QString status = laptopWindow->editor()->statusBar()->findChild<QLabel *>(u"saveState"_s)->text();
    EXPECT_NE(status, u"All changes saved"_s);
    EXPECT_FALSE(status.startsWith(u"Auto-saved"_s)) << status.toStdString();
    if (GetParam().keepMine)
        laptopWindow->screenshot(u"conflict-offline-02-choice"_s);
    answer(*laptopWindow->dialog(), GetParam().keepMine);

    const QString kept = GetParam().keepMine ? offline : online;
    const QString snapshot = GetParam().keepMine ? online : offline;
    ASSERT_TRUE(spinUntil([&] {
        return !laptopWindow->queue().pendingConflict && laptopWindow->queue().count() == 0 && !laptopWindow->queue().syncing;
    }));
    EXPECT_EQ(serverText(), deltaOf(kept.chopped(1)));
    EXPECT_TRUE(snapshotTexts().contains(deltaOf(snapshot.chopped(1)))) << snapshotTexts().join(u" | ").toStdString();
    EXPECT_EQ(laptopWindow->dialog(), nullptr);
    // The tab shows the version kept.
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->editor()->state().isLoaded(sceneId) && laptopWindow->text(sceneId) == kept; }));
    // Each device whose text became a snapshot is told its name, and so is the one that answered.
    const QString told = GetParam().keepMine ? u"snapshot “Version from another device”"_s : u"snapshot “My offline version”"_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice().contains(told); })) << laptopWindow->notice().toStdString();
    if (GetParam().keepMine)   // under its own name for the text: the desk's
        ASSERT_TRUE(spinUntil([&] { return deskWindow->notice().contains(u"snapshot “My version”"_s); }))
            << deskWindow->notice().toStdString();
    laptopWindow->screenshot(GetParam().keepMine ? u"conflict-offline-03-kept-mine"_s : u"conflict-offline-04-took-theirs"_s);
    DeviceWindow &wordsOf = GetParam().keepMine ? *deskWindow : *laptopWindow;
    DeviceWindow &other = GetParam().keepMine ? *laptopWindow : *deskWindow;
    EXPECT_EQ(snapshotTitles(wordsOf)[deltaOf(snapshot.chopped(1))], GetParam().keepMine ? u"My version"_s : u"My offline version"_s);
    EXPECT_EQ(snapshotTitles(other)[deltaOf(snapshot.chopped(1))], u"Version from another device"_s);
    // The device that was away reads today's words anew as it comes back: both show the server's figure.
    const std::optional<AuthorWordGoal> goal = finish(desk->client->projects.getTodaysWordGoal(desk->profile.id));
    const qint64 serverToday = goal ? goal->currentWordCount.value_or(0) : 0;
    for (DeviceWindow *device : {deskWindow.get(), laptopWindow.get()})
        ASSERT_TRUE(spinUntil([&] {
            const AsyncValue<std::optional<AuthorWordGoal>> shown = device->container.read(authorDailyWordGoalProvider);
            return shown.hasData() && shown.value() && shown.value()->currentWordCount.value_or(0) == serverToday;
        })) << (device == deskWindow.get() ? "the desk" : "the laptop") << " shows another figure than the server's";
    // And the manuscript's words: the laptop's count of its offline text gives way to the server's.
    ASSERT_TRUE(spinUntil([&] {
        const AsyncValue<WordCountPair> onDesk = deskWindow->container.read(projectWordCountProvider);
        const AsyncValue<WordCountPair> onLaptop = laptopWindow->container.read(projectWordCountProvider);
        return onDesk.hasData() && onLaptop.hasData() && onDesk.value().current == onLaptop.value().current;
    })) << "the two devices count the manuscript's words differently";
}

INSTANTIATE_TEST_SUITE_P(Answers, ConflictAnswers,
                         ::testing::Values(Answer{"KeepMine", true}, Answer{"UseServer", false},
                                           Answer{"KeepMineInANewScene", true, true}, Answer{"UseServerInANewScene", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Each device types its words at the end; the desk saves first, the laptop is refused and answers.
struct CaretCase
{
    const char *name;
    QString deskWords;
    QString laptopWords;
    bool keepMine;
};

class CaretThroughAnotherText : public TwoDeviceConflicts, public ::testing::WithParamInterface<CaretCase> {};

// The caret stayed at its old offset, mid-word in the words that came instead of the author's.
TEST_P(CaretThroughAnotherText, StaysWhereTheAuthorWasOnTheDeviceWhoseTextWasReplaced)
{
    const CaretCase &row = GetParam();
    openOnBoth();
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // its words wait for the question
    laptopWindow->typeAtEnd(sceneId, row.laptopWords);
    deskWindow->typeAtEnd(sceneId, row.deskWords);
    deskWindow->editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return !laptopWindow->notice().isEmpty(); })) << "the laptop heard of the desk's save";
    laptopWindow->editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() != nullptr; }));
    answer(*laptopWindow->dialog(), row.keepMine);

    const QString kept = u"The river froze."_s + (row.keepMine ? row.laptopWords : row.deskWords);
    DeviceWindow &replaced = row.keepMine ? *deskWindow : *laptopWindow;
    ASSERT_TRUE(spinUntil([&] { return serverText() == deltaOf(kept) && replaced.text(sceneId) == kept + u'\n'; }))
        << replaced.text(sceneId).toStdString();
    EXPECT_EQ(replaced.beforeCaret(sceneId), kept) << "the author's words ended the text, and so do the ones now shown";
}

INSTANTIATE_TEST_SUITE_P(Answers, CaretThroughAnotherText,
                         ::testing::Values(CaretCase{"UseServerVersion", u" Thunder rolled."_s, u" Rain."_s, false},
                                           CaretCase{"TheOtherDeviceKeptItsText", u" Rain."_s, u" Thunder rolled."_s, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Keys as the keyboard sends them: to whatever has the focus of the active window.
void typeOnKeyboard(const QString &keys)
{
    for (const QChar key : keys) {
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key.toLatin1());
    }
}

// The top bar's save indicator, told of each save as the bar is.
struct TopBarIndicator : TopWindowBarSink
{
    explicit TopBarIndicator(DeviceWindow &device)
        : indicator(device.container), bar(device.container.read(topWindowBarStateProvider))
    {
        bar->attach(this);
    }
    ~TopBarIndicator() override { bar->detach(this); }
    void setWordCount(int) override {}
    void setLastSaved(const QDateTime &time) override { indicator.present(time, saveAgeLabel(time, QDateTime::currentDateTimeUtc())); }
    // On the bar's own dark ground, as the author sees it.
    void screenshot(const QString &name)
    {
        indicator.adjustSize();
        QPixmap picture(indicator.size() + QSize(24, 16));
        picture.fill(QColor::fromRgba(0xFF141838));   // the bar's midnight
        indicator.render(&picture, QPoint(12, 8), QRegion(), QWidget::DrawChildren);
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(picture.save(folder.filePath(name + u".png"_s)));
    }

    SaveOrOfflineIndicator indicator;
    std::shared_ptr<TopWindowBarState> bar;
};

// The laptop saves, the desk reads that and saves a word after it; the laptop, still typing in
// the same scene, saves next and is refused: "Sync Conflict" opens under its author's typing.
class ConflictUnderTyping : public TwoDeviceConflicts
{
protected:
    void raiseConflict()
    {
        openOnBoth();
        top = std::make_unique<TopBarIndicator>(*laptopWindow);
        laptopWindow->typeAtEnd(sceneId, u" Early."_s);
        laptopWindow->editor()->state().saveFocusedSceneNow();
        ASSERT_TRUE(spinUntil([&] { return deskWindow->text(sceneId) == u"The river froze. Early.\n"_s; }));
        ASSERT_TRUE(top->indicator.text().startsWith(u"Auto-saved "_s)) << top->indicator.text().toStdString();
        deskWindow->typeAtEnd(sceneId, u" Ice."_s);
        deskWindow->editor()->state().saveFocusedSceneNow();
        ASSERT_TRUE(spinUntil([&] { return !deskWindow->editor()->state().isDirty(sceneId); }));
        laptopWindow->typeAtEnd(sceneId, u" Laptop"_s);
        laptopWindow->editor()->state().saveFocusedSceneNow();   // as its autosave would
        ASSERT_TRUE(spinUntil([&] {
            return laptopWindow->dialog() && QApplication::activeWindow() == laptopWindow->dialog();
        }));
    }
    void TearDown() override
    {
        top.reset();
        TwoDeviceConflicts::TearDown();
    }
    // Whether the laptop's words went to the server or into its offline queue.
    bool savedOrQueued(const QString &words)
    {
        return serverText().contains(words) || std::ranges::any_of(laptopWindow->queue().pending, [&](const OperationEntry &entry) {
                   return QString::fromStdString(entry.payload.dump()).contains(words);
               });
    }
    [[nodiscard]] bool inRecoveryCopy(const QString &words) const
    {
        const std::optional<RecoveryCopy> copy = readRecoveryCopy(*laptopWindow->store, sceneId);
        return copy && copy->content.contains(words);
    }

    std::unique_ptr<TopBarIndicator> top;
};

// The colour a dialog's button is drawn in beside its label, as the author sees it.
QColor fillOf(QDialog *dialog, QPushButton *button)
{
    const QImage drawn = dialog->grab(QRect(button->mapTo(dialog, QPoint(0, 0)), button->size())).toImage();
    return drawn.pixelColor(6, drawn.height() / 2);
}

// "Sync Conflict" opened under the author's typing and left the keyboard to the text behind it:
// the keys went on there, and Enter, Tab and Escape never reached the question. It takes the
// keyboard as a question does, on the choice that keeps the author's words in the scene. What the
// author types on as it comes neither answers it (a Space meant for the text pressed "Keep my
// changes" and was lost) nor goes on behind it: it goes into the text with the answer, so that
// every word typed is in the version kept or in the snapshot of the author's.
struct KeyboardAnswer
{
    const char *name;
    QString typedOn;   // at once, as the question comes
    bool movesFirst;   // Tab and Escape in the question; else the typing pauses, and goes on
    std::vector<Qt::Key> keys;
    bool keepMine;
    QString afterThePause = {};
};

class QuestionOnTheKeyboard : public ConflictUnderTyping, public ::testing::WithParamInterface<KeyboardAnswer> {};

TEST_P(QuestionOnTheKeyboard, TakesTheKeysAndKeepsEveryWordTyped)
{
    const KeyboardAnswer &row = GetParam();
    raiseConflict();
    SceneConflictDialog *dialog = laptopWindow->dialog();
    const QString typed = u"The river froze. Early. Laptop"_s;
    const QString theirs = u"The river froze. Early. Ice."_s;
    ASSERT_EQ(laptopWindow->text(sceneId), typed + u'\n') << "the words typed as it came are in the text";
    EXPECT_EQ(QApplication::focusWidget(), dialog->keepMineButton()) << focusName().toStdString();

    typeOnKeyboard(row.typedOn);
    ASSERT_EQ(laptopWindow->dialog(), dialog) << "a key typed on answered the question";
    EXPECT_EQ(laptopWindow->text(sceneId), typed + u'\n') << "typing went on behind the question";
    if (row.movesFirst) {
        // Tab goes between the two choices, both ways round.
        for (const auto &[modifiers, focused] : {std::pair(Qt::NoModifier, dialog->useServerButton()), std::pair(Qt::NoModifier, dialog->keepMineButton()),
                                                 std::pair(Qt::ShiftModifier, dialog->useServerButton()), std::pair(Qt::ShiftModifier, dialog->keepMineButton())}) {
            press(Qt::Key_Tab, modifiers);
            ASSERT_EQ(QApplication::focusWidget(), focused) << focusName().toStdString();
        }
        // Escape is no answer: the question stays, on the same choice, and nothing is thrown away.
        press(Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(laptopWindow->dialog(), dialog) << "Escape ended the question";
        EXPECT_EQ(QApplication::focusWidget(), dialog->keepMineButton()) << focusName().toStdString();
        EXPECT_TRUE(laptopWindow->editor()->state().hasConflict(sceneId));
        EXPECT_EQ(laptopWindow->text(sceneId), typed + u'\n');
    } else {
        // The author's pause, then the next words: a Space after a pause pressed "Keep my changes".
        ASSERT_TRUE(spinUntil([&] { return dialog->takesEnter(); }));
        typeOnKeyboard(row.afterThePause);
        ASSERT_EQ(laptopWindow->dialog(), dialog) << "a key typed after a pause answered the question";
        ASSERT_TRUE(spinUntil([&] { return dialog->takesEnter(); }));
    }
    laptopWindow->screenshot(u"conflict-keyboard-01-question-has-the-keys-"_s + QString::fromLatin1(row.name));

    for (const Qt::Key key : row.keys)
        press(key);
    ASSERT_TRUE(spinUntil([&] {
        const DocumentEditorState &state = laptopWindow->editor()->state();
        return !laptopWindow->dialog() && !state.hasConflict(sceneId) && !state.isDirty(sceneId) && !state.isSaving(sceneId);
    })) << laptopWindow->text(sceneId).toStdString();
    const QString mine = typed + row.typedOn + row.afterThePause;
    const QString kept = row.keepMine ? mine : theirs;
    EXPECT_EQ(serverText(), deltaOf(kept));
    EXPECT_EQ(laptopWindow->text(sceneId), kept + u'\n');
    EXPECT_TRUE(snapshotTexts().contains(deltaOf(row.keepMine ? theirs : mine))) << snapshotTexts().join(u" | ").toStdString();
    // The keyboard is back in the scene: the author's next key goes into the text.
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == &laptopWindow->editor()->sceneEditor(sceneId)->rawEditor(); }))
        << focusName().toStdString();
    laptopWindow->screenshot(u"conflict-keyboard-02-answered-"_s + QString::fromLatin1(row.name));
}

INSTANTIATE_TEST_SUITE_P(Keys, QuestionOnTheKeyboard,
                         ::testing::Values(KeyboardAnswer{"EnterKeepsMine", u" thaw on"_s, true, {Qt::Key_Return}, true},
                                           KeyboardAnswer{"SpaceKeepsMine", u" thaw on"_s, true, {Qt::Key_Space}, true},
                                           KeyboardAnswer{"EnterAfterAPauseKeepsMine", u" thaw"_s, false, {Qt::Key_Return}, true, u" on"_s},
                                           KeyboardAnswer{"TabEnterUsesTheServers", u" thaw"_s, true, {Qt::Key_Tab, Qt::Key_Return}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// "Use server version", and the author types on at once, while the other device's text is on
// its way: it came over those keys, which were in no snapshot. The scene keeps them, and asks again.
TEST_F(ConflictUnderTyping, KeysTypedWhileTheServersTextComesStayAndTheQuestionComesBack)
{
    raiseConflict();
    const QPointer<SceneConflictDialog> first = laptopWindow->dialog();
    const QString typed = u"The river froze. Early. Laptop"_s;
    press(Qt::Key_Tab);
    ASSERT_TRUE(first->useServerButton()->hasFocus()) << focusName().toStdString();
    press(Qt::Key_Return);
    // Right after the answer's own turn, which asks the server for its text: before it comes.
    QMetaObject::invokeMethod(
        laptopWindow->window.get(), [&] { laptopWindow->typeAtEnd(sceneId, u" on"_s); }, Qt::QueuedConnection);
    ASSERT_TRUE(spinUntil([&] { return !first && laptopWindow->dialog(); }))
        << "the scene shows " << laptopWindow->text(sceneId).toStdString();
    EXPECT_EQ(laptopWindow->text(sceneId), typed + u" on\n"_s);
    EXPECT_EQ(serverText(), deltaOf(u"The river froze. Early. Ice."_s)) << "nothing written before the answer";

    answer(*laptopWindow->dialog(), true);
    ASSERT_TRUE(spinUntil([&] {
        const DocumentEditorState &state = laptopWindow->editor()->state();
        return !laptopWindow->dialog() && !state.hasConflict(sceneId) && !state.isDirty(sceneId) && !state.isSaving(sceneId);
    }));
    EXPECT_EQ(serverText(), deltaOf(typed + u" on"_s));
    EXPECT_TRUE(snapshotTexts().contains(deltaOf(u"The river froze. Early. Ice."_s))) << snapshotTexts().join(u" | ").toStdString();
}

// The keys typed on as the question came waited in it for the answer, and went with it when it
// ended any other way: at quit, closed by the window manager, with the tab under it, or with the
// process killed while it asked. They are in the text saved, the offline queue or the recovery copy.
struct UnansweredEnd
{
    const char *name;
    std::function<void(DeviceWindow &, SceneConflictDialog &)> end;   // none: the process is killed, nothing ends
    bool hostSaves = false;   // the end saves or queues the scene's words: quit, a tab closed
    friend void PrintTo(const UnansweredEnd &row, std::ostream *out) { *out << row.name; }
};

class QuestionEndingUnanswered : public ConflictUnderTyping, public ::testing::WithParamInterface<UnansweredEnd> {};

TEST_P(QuestionEndingUnanswered, KeepsTheKeysItHeld)
{
    raiseConflict();
    SceneConflictDialog *dialog = laptopWindow->dialog();
    typeOnKeyboard(u" thaw on"_s);
    ASSERT_EQ(laptopWindow->dialog(), dialog) << "a key typed on answered the question";
    ASSERT_EQ(laptopWindow->text(sceneId), u"The river froze. Early. Laptop\n"_s) << "typing went on behind the question";
    const QString words = u"The river froze. Early. Laptop thaw on"_s;
    if (!GetParam().end) {
        // Killed now, the question open: the next run offers the recovery copy, which has the keys.
        EXPECT_TRUE(spinUntil([&] { return inRecoveryCopy(words); })) << "a kill would lose the keys held";
        EXPECT_EQ(laptopWindow->dialog(), dialog);
        EXPECT_EQ(laptopWindow->text(sceneId), u"The river froze. Early. Laptop\n"_s) << "the text changed behind the question";
        return;
    }
    GetParam().end(*laptopWindow, *dialog);
    // Saved or queued as the host went; else in the text, unsaved, which its recovery copy follows.
    EXPECT_TRUE(spinUntil([&] { return GetParam().hostSaves ? savedOrQueued(words) : laptopWindow->text(sceneId).contains(words); }))
        << "the keys held went with the question";
    EXPECT_TRUE(serverText().contains(u"Ice."_s)) << "no answer was given: the other device's text stays on the server";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, QuestionEndingUnanswered,
    ::testing::Values(UnansweredEnd{"Quit", [](DeviceWindow &device, SceneConflictDialog &) { (new ClosingSaves(*device.window))->quit(); }, true},
                      UnansweredEnd{"WindowClosed", [](DeviceWindow &device, SceneConflictDialog &) {
                                        new ClosingSaves(*device.window);   // the window's, as the shell gives it one
                                        device.window->close();
                                    }, true},
                      UnansweredEnd{"DialogClosed", [](DeviceWindow &, SceneConflictDialog &dialog) { dialog.close(); }},
                      UnansweredEnd{"DialogDestroyed", [](DeviceWindow &, SceneConflictDialog &dialog) { delete &dialog; }},
                      UnansweredEnd{"TabClosed", [](DeviceWindow &device, SceneConflictDialog &) { device.workspace->closeTab(device.tabId); }, true},
                      UnansweredEnd{"ProcessKilled", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// The same question asked by the replay of the laptop's offline save, over the desk's newer text:
// it is the offline banner's, not the editor's, and the words wait in the queue, not in the
// editor. Ended unanswered, the queued words stay queued and the keys typed on at the question
// reach the text and the queue with it, or the recovery copy; the other device's text stays on
// the server. A question whose window still stands is asked again; a tab closed under it leaves
// it asking.
struct UnansweredReplayEnd
{
    const char *name;
    std::function<void(DeviceWindow &, SceneConflictDialog &)> end;   // none: the process is killed, nothing ends
    bool asksOn = false;   // the window stands: the question is there again, or never went
    friend void PrintTo(const UnansweredReplayEnd &row, std::ostream *out) { *out << row.name; }
};

class ReplayQuestionEndingUnanswered : public ConflictUnderTyping, public ::testing::WithParamInterface<UnansweredReplayEnd>
{
protected:
    // Away, the laptop queues its words; the desk saves over the text meanwhile; back, the replay asks.
    void raiseReplayConflict()
    {
        const std::shared_ptr<UpdateStreamPlug> plug = openOnBothWithTheLaptopsStreamPlugged();
        ASSERT_TRUE(spinUntil([&] { return liveReloadProvider.notifier(laptopWindow->container).connection().subscribed(); }));
        plug->unplug();
        laptopWindow->connectivity->setOnline(false);
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(laptopWindow->container); }));
        laptopWindow->typeAtEnd(sceneId, u" Offline"_s);
        laptopWindow->editor()->state().saveFocusedSceneNow();
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->queue().count() == 1 && !laptopWindow->editor()->state().isDirty(sceneId); }));
        deskWindow->typeAtEnd(sceneId, u" Ice."_s);
        deskWindow->editor()->state().saveFocusedSceneNow();
        ASSERT_TRUE(spinUntil([&] { return !deskWindow->editor()->state().isDirty(sceneId); }));
        laptopWindow->screenshot(u"conflict-replay-unanswered-01-queued-"_s + QString::fromLatin1(GetParam().name));
        laptopWindow->typeAtEnd(sceneId, QString());   // the author is in the scene as the question comes
        plug->unplugged = false;
        laptopWindow->connectivity->setOnline(true);
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() && laptopWindow->queue().pendingConflict; }));
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog()->keepMineButton()->hasFocus(); })) << "the question opened without the keyboard";
    }
    bool queued(const QString &words)
    {
        return std::ranges::any_of(laptopWindow->queue().pending, [&](const OperationEntry &entry) {
            return entry.type == OpType::saveSceneContent && QString::fromStdString(entry.payload.dump()).contains(words);
        });
    }
};

TEST_P(ReplayQuestionEndingUnanswered, KeepsTheQueuedWordsAndTheKeysItHeld)
{
    const UnansweredReplayEnd &row = GetParam();
    raiseReplayConflict();
    SceneConflictDialog *dialog = laptopWindow->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->keepMineButton()->text(), u"Keep my offline changes"_s);
    typeOnKeyboard(u" thaw on"_s);
    ASSERT_EQ(laptopWindow->dialog(), dialog) << "a key typed on answered the question";
    const QString offline = u"The river froze. Offline"_s;
    const QString words = offline + u" thaw on"_s;
    ASSERT_EQ(laptopWindow->text(sceneId), offline + u'\n') << "typing went on behind the question";
    laptopWindow->screenshot(u"conflict-replay-unanswered-02-asked-"_s + QString::fromLatin1(row.name));
    if (!row.end) {
        // Killed now, the question open: the queue file has the offline words, the recovery copy the keys.
        EXPECT_TRUE(queued(offline)) << "a kill would lose the words queued";
        EXPECT_TRUE(spinUntil([&] { return inRecoveryCopy(words); })) << "a kill would lose the keys held";
        return;
    }
    row.end(*laptopWindow, *dialog);
    EXPECT_TRUE(spinUntil([&] { return savedOrQueued(words) || (laptopWindow->editor() && laptopWindow->text(sceneId).contains(words)); }))
        << "the keys held went with the question";
    EXPECT_TRUE(queued(offline)) << "the offline words left the queue unanswered";
    EXPECT_TRUE(serverText().contains(u"Ice."_s)) << "no answer was given: the other device's text stays on the server";
    EXPECT_FALSE(serverText().contains(u"Offline"_s));
    if (!row.asksOn) {
        EXPECT_EQ(laptopWindow->dialog(), nullptr) << "asked again while the window ended";
        laptopWindow->screenshot(u"conflict-replay-unanswered-03-ended-"_s + QString::fromLatin1(row.name));
        return;
    }
    // The window stands: the author is asked, by the same question or a new one, and answers.
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() != nullptr; })) << "the queue waits on a question nobody asks";
    laptopWindow->screenshot(u"conflict-replay-unanswered-03-asked-again-"_s + QString::fromLatin1(row.name));
    answer(*laptopWindow->dialog(), true);
    ASSERT_TRUE(spinUntil([&] { return !laptopWindow->queue().pendingConflict && laptopWindow->queue().count() == 0 && !laptopWindow->queue().syncing; }))
        << "the queue never emptied";
    EXPECT_TRUE(spinUntil([&] { return serverText().contains(words) || serverText().contains(offline); })) << serverText().toStdString();
    laptopWindow->screenshot(u"conflict-replay-unanswered-04-answered-"_s + QString::fromLatin1(row.name));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ReplayQuestionEndingUnanswered,
    ::testing::Values(UnansweredReplayEnd{"Quit", [](DeviceWindow &device, SceneConflictDialog &) { (new ClosingSaves(*device.window))->quit(); }},
                      UnansweredReplayEnd{"WindowClosed", [](DeviceWindow &device, SceneConflictDialog &) {
                                              new ClosingSaves(*device.window);
                                              device.window->close();
                                          }},
                      UnansweredReplayEnd{"DialogClosed", [](DeviceWindow &, SceneConflictDialog &dialog) { dialog.close(); }, true},
                      UnansweredReplayEnd{"DialogDestroyed", [](DeviceWindow &, SceneConflictDialog &dialog) { delete &dialog; }, true},
                      UnansweredReplayEnd{"TabClosed", [](DeviceWindow &device, SceneConflictDialog &) { device.workspace->closeTab(device.tabId); }, true},
                      UnansweredReplayEnd{"ProcessKilled", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// The laptop's save is refused and "Sync Conflict" asks; then the desk's update reaches the
// laptop, late, over a slow link. Its notice offered "Reload to discard your unsaved changes"
// beside the question: two offers for one change.
TEST_F(TwoDeviceConflicts, AnUpdateHeardWhileTheQuestionAsksOffersNothingBesideIt)
{
    const std::shared_ptr<UpdateStreamPlug> plug = openOnBothWithTheLaptopsStreamPlugged();
    LiveReloadNotifier &live = liveReloadProvider.notifier(laptopWindow->container);
    ASSERT_TRUE(spinUntil([&] { return live.connection().subscribed(); }));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // its words wait for Ctrl+S's action
    plug->hold();
    laptopWindow->typeAtEnd(sceneId, u" Laptop thaw."_s);
    deskWindow->typeAtEnd(sceneId, u" Desk ice."_s);
    deskWindow->editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return !deskWindow->editor()->state().isDirty(sceneId) && !deskWindow->editor()->state().isSaving(sceneId); }));
    laptopWindow->editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() != nullptr; }));

    plug->release();
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<LiveReloadEvent> &last = live.state().lastEvent;
        return last && last->conflict && last->sceneId == std::optional(sceneId) && live.updatesInFlight() == 0;
    })) << "the laptop heard of the desk's save";
    QApplication::processEvents();
    const auto offering = [&] {
        return std::ranges::any_of(laptopWindow->notices(), [](const QString &text) { return text.contains(u"Reload to discard"_s); });
    };
    EXPECT_FALSE(offering()) << laptopWindow->notices().join(u" | "_s).toStdString();
    laptopWindow->screenshot(u"conflict-question-first-no-offer"_s);

    answer(*laptopWindow->dialog(), true);
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice().contains(u"snapshot “Version from another device”"_s); }))
        << laptopWindow->notice().toStdString();
    EXPECT_FALSE(offering()) << laptopWindow->notices().join(u" | "_s).toStdString();
    EXPECT_TRUE(spinUntil([&] { return serverText() == deltaOf(u"The river froze. Laptop thaw."_s); })) << serverText().toStdString();
}

// The laptop keeps its text; the desk's goes into a snapshot the laptop names "Version from
// another device". The desk lists it by what it is there: its own version.
TEST_F(ConflictUnderTyping, TheSnapshotOfTheTextNotKeptIsNamedOnEachDeviceFromItsSide)
{
    raiseConflict();
    answer(*laptopWindow->dialog(), true);
    ASSERT_TRUE(spinUntil([&] { return !laptopWindow->editor()->state().hasConflict(sceneId); }));
    const QString told = u"“Thaw” was replaced by the version saved on another device. The text this device had is in the "
                         u"snapshot “My version”: open Snapshots in the writing toolbar to see or restore it."_s;
    ASSERT_TRUE(spinUntil([&] { return deskWindow->notices().contains(told); })) << deskWindow->notices().join(u" | "_s).toStdString();
    deskWindow->screenshot(u"snapshot-named-on-its-own-device"_s);

    const QString deskText = deltaOf(u"The river froze. Early. Ice."_s);
    EXPECT_EQ(snapshotTitles(*deskWindow)[deskText], u"My version"_s);
    EXPECT_EQ(snapshotTitles(*laptopWindow)[deskText], u"Version from another device"_s);
}

TEST_F(ConflictUnderTyping, TheTopBarNeverSaysSavedWhileTheRefusedWordsWaitOnTheAnswer)
{
    raiseConflict();
    const QString waiting = u"Not saved — conflict to resolve"_s;
    ASSERT_TRUE(spinUntil([&] { return top->indicator.text() == waiting; })) << top->indicator.text().toStdString();
    top->screenshot(u"conflict-under-typing-02-top-bar"_s);
    QTest::mouseClick(laptopWindow->dialog()->useServerButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !laptopWindow->editor()->state().hasConflict(sceneId); }));
    ASSERT_TRUE(spinUntil([&] { return top->indicator.text() != waiting; }));
    EXPECT_TRUE(top->indicator.text().startsWith(u"Auto-saved "_s)) << "the text shown is the server's: nothing waits";
}

// The top bar and the status line tell the same: "Auto-saved just now" and its green tick stood
// over "Unsaved changes (+3)" until the next save.
TEST_F(TwoDeviceConflicts, TheTopBarSaysUnsavedWhileTheStatusLineDoes)
{
    laptopWindow = std::make_unique<DeviceWindow>(*laptop, projectId);
    ASSERT_NE(laptopWindow->open(sceneId), nullptr);
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // the author pauses as long as it takes
    TopBarIndicator top(*laptopWindow);
    DocumentEditorState &state = laptopWindow->editor()->state();
    const auto saveState = [&] { return laptopWindow->editor()->statusBar()->findChild<QLabel *>(u"saveState"_s)->text(); };
    laptopWindow->typeAtEnd(sceneId, u" Melt."_s);
    state.saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return !state.isDirty(sceneId) && !state.isSaving(sceneId); }));
    // (The age comes from the server's clock, which the test server keeps on its own.)
    ASSERT_TRUE(spinUntil([&] { return top.indicator.text().startsWith(u"Auto-saved "_s); })) << top.indicator.text().toStdString();

    laptopWindow->typeAtEnd(sceneId, u" Ice went under."_s);
    ASSERT_TRUE(spinUntil([&] { return saveState() == u"Unsaved changes (+3)"_s; })) << saveState().toStdString();
    EXPECT_TRUE(spinUntil([&] { return top.indicator.text() == u"Unsaved changes"_s; })) << top.indicator.text().toStdString();
    top.screenshot(u"top-bar-unsaved"_s);

    state.saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return saveState() == u"All changes saved"_s; })) << saveState().toStdString();
    EXPECT_TRUE(spinUntil([&] { return top.indicator.text().startsWith(u"Auto-saved "_s); })) << top.indicator.text().toStdString();
}

// The snapshots of a scene go with it: a notice that named one as the place of the author's
// words would send them to nothing, whichever device deleted the scene.
class SnapshotOfADeletedScene : public ConflictUnderTyping, public ::testing::WithParamInterface<bool> {};

TEST_P(SnapshotOfADeletedScene, IsNamedByNoNotice)
{
    const bool deletedHere = GetParam();
    raiseConflict();
    QTest::mouseClick(laptopWindow->dialog()->useServerButton(), Qt::LeftButton);
    const auto namingSnapshot = [&] {
        return std::ranges::any_of(laptopWindow->notices(), [](const QString &text) { return text.contains(u"snapshot"_s); });
    };
    ASSERT_TRUE(spinUntil(namingSnapshot)) << laptopWindow->notices().join(u" | "_s).toStdString();
    ASSERT_TRUE(spinUntil([&] { return !laptopWindow->editor()->state().isDirty(sceneId); }));

    if (deletedHere)
        finish(ProjectActions::deleteScene(laptopWindow->container, sceneId, u"Thaw"_s));
    else
        finish(desk->client->projects.deleteScene(sceneId));
    ASSERT_TRUE(spinUntil([&] { return !namingSnapshot(); })) << laptopWindow->notices().join(u" | "_s).toStdString();
    if (!deletedHere)   // and its tab keeps its last text in a new scene, which it says
        ASSERT_TRUE(spinUntil([&] {
            return std::ranges::any_of(laptopWindow->notices(), [](const QString &text) { return text.contains(u"deleted on another device"_s); });
        })) << laptopWindow->notices().join(u" | "_s).toStdString();
    laptopWindow->screenshot(deletedHere ? u"snapshot-of-deleted-scene-here"_s : u"snapshot-of-deleted-scene-elsewhere"_s);
}

INSTANTIATE_TEST_SUITE_P(Deleted, SnapshotOfADeletedScene, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &row) { return row.param ? "Here" : "OnTheOtherDevice"; });

TEST_F(TwoDeviceConflicts, EveryLetterTypedWhileTheServerGoesAndComesBackReachesItInOrderOnce)
{
    // The device finds out as the application does: its probe of the server's port.
    auto platform = std::make_shared<SwitchableConnectivity>();
    auto reachability = std::make_shared<ServerReachability>(platform, server->baseUrl(), std::chrono::milliseconds(200));
    deskWindow = std::make_unique<DeviceWindow>(*desk, projectId, reachability);
    DocumentEditor *editor = deskWindow->open(sceneId);
    ASSERT_NE(editor, nullptr);
    deskWindow->typeAtEnd(sceneId, QString());
    const QString start = deskWindow->text(sceneId).chopped(1);
    const server::ServerOptions options = [&] {
        server::ServerOptions same = server->options();
        same.port = server->port();
        return same;
    }();

    // One letter every 50 ms, into whatever has the keyboard, and every fifteenth key the
    // author saves (Ctrl+S's action), so that saves meet the server going and coming back. The
    // phases wait for conditions, so a slow machine makes the run longer, never different.
    const QString sentence = u" the ice broke and the river ran again"_s;
    QString typed;
    int stray = 0;   // keys that found another widget than the scene's editor
    enum class Phase { Online, Dropped, Queued, Back, Replayed } phase = Phase::Online;
    int phaseStart = 0;
    QEventLoop loop;
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, &loop, [&] {
        DocumentEditor *shown = deskWindow->editor();
        QWidget *target = QApplication::focusWidget();
        if (!shown || !shown->sceneEditor(sceneId) || target != &shown->sceneEditor(sceneId)->rawEditor())
            ++stray;
        if (target) {
            const QChar letter = sentence[typed.size() % sentence.size()];
            QTest::keyClick(target, letter.toLatin1());
            typed += letter;
        }
        if (shown && typed.size() % 15 == 0)
            shown->state().saveFocusedSceneNow();
        const int since = int(typed.size()) - phaseStart;
        switch (phase) {
        case Phase::Online:
            if (since == 30) {
                server.reset();   // in the middle of a word, maybe of a save
                phase = Phase::Dropped;
                phaseStart = int(typed.size());
            }
            break;
        case Phase::Dropped:
            if (!readIsOnline(deskWindow->container) && !writeQueueProvider.notifier(deskWindow->container).queuedEntries().empty()) {
                deskWindow->screenshot(u"reconnect-01-queued-while-down"_s);
                phase = Phase::Queued;
                phaseStart = int(typed.size());
            }
            break;
        case Phase::Queued:
            if (since == 40) {
                restartOnTheSamePort(options);
                phase = Phase::Back;
                phaseStart = int(typed.size());
            }
            break;
        case Phase::Back:
            if (readIsOnline(deskWindow->container) && deskWindow->queue().pending.empty() && !deskWindow->queue().syncing) {
                phase = Phase::Replayed;
                phaseStart = int(typed.size());
            }
            break;
        case Phase::Replayed:
            if (since >= 60)
                loop.quit();
            break;
        }
        if (typed.size() > 3000)
            loop.quit();   // a run that never got there fails below
    });
    keys.start(50);
    loop.exec();
    keys.stop();

    ASSERT_EQ(phase, Phase::Replayed);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(deskWindow->text(sceneId), start + typed + u'\n');
    // The autosave delivers the rest by itself; nothing asked the author to choose.
    ASSERT_TRUE(spinUntil([&] {
        const DocumentEditorState &state = deskWindow->editor()->state();
        return !state.isDirty(sceneId) && !state.isSaving(sceneId) && deskWindow->queue().pending.empty();
    }));
    EXPECT_EQ(serverText(), deltaOf(start + typed));
    EXPECT_FALSE(deskWindow->editor()->state().hasConflict(sceneId));
    EXPECT_FALSE(deskWindow->queue().pendingConflict);
    EXPECT_EQ(deskWindow->dialog(), nullptr);
    deskWindow->screenshot(u"reconnect-02-every-letter"_s);
}


// ---- a queued save of a scene that the other device deleted

// Online the laptop saves "Thaw"; offline it writes more there and in "Frost", while the desk
// deletes "Thaw". Back online, "Frost" reaches the server, the words of "Thaw" are in a new scene
// of its chapter named after it, the author is told where, and no failure stays on the banner.
TEST_F(TwoDeviceConflicts, AQueuedSaveOfASceneDeletedElsewhereKeepsItsWordsAndLetsTheQueueGoOn)
{
    const Uuid frostId = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = u"Frost"_s}))->id;
    laptopWindow = std::make_unique<DeviceWindow>(*laptop, projectId);
    DeviceWindow &device = *laptopWindow;
    ASSERT_NE(device.open(sceneId), nullptr);
    device.typeAtEnd(sceneId, u" Online first."_s);
    device.editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return !device.editor()->state().isDirty(sceneId) && !device.editor()->state().isSaving(sceneId); }));

    device.connectivity->setOnline(false);
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(device.container); }));
    device.typeAtEnd(sceneId, u" Thaw kept offline."_s);
    device.editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return device.queue().count() == 1 && !device.editor()->state().isDirty(sceneId); }));
    const QString thawWords = device.text(sceneId);
    finish(desk->client->projects.deleteScene(sceneId));

    ASSERT_NE(device.open(frostId), nullptr);
    device.typeAtEnd(frostId, u"Frost kept offline."_s);
    device.editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return device.queue().count() == 2 && !device.editor()->state().isDirty(frostId); }));
    const auto saveState = [&] { return device.editor()->statusBar()->findChild<QLabel *>(u"saveState"_s)->text(); };
    ASSERT_TRUE(spinUntil([&] { return saveState() == u"Saved on this device, not yet synced"_s; })) << saveState().toStdString();
    device.screenshot(u"deleted-scene-01-queued"_s);

    device.connectivity->setOnline(true);
    ASSERT_TRUE(spinUntil([&] { return device.queue().pending.empty() && !device.queue().syncing; }))
        << device.queue().lastError.value_or(QString()).toStdString();
    EXPECT_FALSE(device.queue().lastError);
    EXPECT_FALSE(device.queue().pendingConflict);
    EXPECT_EQ(finish(desk->client->projects.getSceneContent(frostId)), deltaOf(u"Frost kept offline."_s));

    const std::optional<Project> tree = finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
    ASSERT_TRUE(tree);
    const Scene *rescued = sceneTitled(*tree, u"Thaw (recovered)"_s);
    ASSERT_NE(rescued, nullptr) << "the words of the deleted scene are in a scene the author finds";
    EXPECT_EQ(rescued->chapterId, chapterId);
    EXPECT_EQ(finish(desk->client->projects.getSceneContent(rescued->id)), deltaOf(thawWords.chopped(1)));
    // Told where the words are, on a notice that stays until the author closes it or the tab.
    const QString told = u"“Thaw” was deleted on another device. Your words in it are kept in the new scene “Thaw (recovered)” in “Snow”."_s;
    const auto keptNotice = [&]() -> LiveReloadNotice * {
        for (LiveReloadNotice *notice : device.shownNotices())
            if (notice->text() == told)
                return notice;
        return nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return keptNotice() != nullptr; })) << device.notices().join(u" | "_s).toStdString();
    EXPECT_FALSE(keptNotice()->goesByItself());
    EXPECT_TRUE(keptNotice()->dismissButton()->isVisible());
    EXPECT_NE(device.banner->line().kind, OfflineBannerLine::Kind::failed);
    ASSERT_TRUE(spinUntil([&] { return saveState() == u"All changes saved"_s; }));
    device.screenshot(u"deleted-scene-02-replayed"_s);

    // Nothing stays behind the refused save: what the author types next goes straight on.
    device.typeAtEnd(frostId, u" The geese came back."_s);
    device.editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] {
        return finish(desk->client->projects.getSceneContent(frostId)) == deltaOf(u"Frost kept offline. The geese came back."_s);
    }));
    EXPECT_TRUE(device.queue().pending.empty());
    EXPECT_NE(device.banner->line().kind, OfflineBannerLine::Kind::failed);
    ASSERT_TRUE(spinUntil([&] { return saveState() == u"All changes saved"_s; }));
    device.screenshot(u"deleted-scene-03-typing-goes-on"_s);

    // It outlived all that; closing the tab it tells of settles it.
    ASSERT_NE(keptNotice(), nullptr);
    const QStringList toldOf = keptNotice()->tabs();
    ASSERT_FALSE(toldOf.isEmpty()) << "told of no tab, though the scene's tab is open";
    for (const QString &tab : toldOf)
        device.workspace->discardTab(tab);
    EXPECT_TRUE(spinUntil([&] { return keptNotice() == nullptr; })) << device.notices().join(u" | "_s).toStdString();
}

// The laptop's words saved offline in a scene the desk deletes go into a new scene as the queue
// replays. The desk deletes that one too while the laptop types in it: its tab took the new
// scene's id for one an offline create's replay gives, waited for a tree that would name it
// again, and kept the words only in the editor.
TEST_F(TwoDeviceConflicts, WordsInASceneKeptOnceAreKeptAgainWhenItIsDeletedToo)
{
    laptopWindow = std::make_unique<DeviceWindow>(*laptop, projectId);
    DeviceWindow &device = *laptopWindow;
    ASSERT_NE(device.open(sceneId), nullptr);
    autoSaveDelayProvider.notifier(device.container).syncFromProfile(60);   // the words wait, unsaved
    const auto serverScene = [&](const QString &title) -> std::optional<Scene> {
        const std::optional<Project> tree = finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
        const Scene *found = tree ? sceneTitled(*tree, title) : nullptr;
        return found ? std::optional(*found) : std::nullopt;
    };
    const auto keptIn = [&](const QString &words) -> std::optional<Scene> {
        const std::optional<Scene> made = serverScene(u"Thaw (recovered)"_s);
        const std::optional<QString> text = made ? finish(desk->client->projects.getSceneContent(made->id)) : std::nullopt;
        return text && text->contains(words) ? made : std::nullopt;
    };

    device.connectivity->setOnline(false);
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(device.container); }));
    device.typeAtEnd(sceneId, u" First."_s);
    device.editor()->state().saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return device.queue().count() == 1 && !device.editor()->state().isDirty(sceneId); }));
    finish(desk->client->projects.deleteScene(sceneId));
    device.connectivity->setOnline(true);
    std::optional<Scene> first;
    ASSERT_TRUE(spinUntil([&] { return device.queue().pending.empty() && (first = keptIn(u"First."_s)).has_value(); }));
    if (!device.workspace->tab(WorkspaceTab(WorkspaceTabKind::scene, first->id.toString(), first->title).id()))
        ASSERT_NE(device.open(first->id), nullptr);
    device.tabId = WorkspaceTab(WorkspaceTabKind::scene, first->id.toString(), first->title).id();
    ASSERT_TRUE(spinUntil([&] {
        DocumentEditor *editor = device.editor();
        return editor && editor->sceneEditor(first->id) && !editor->state().isDirty(first->id) && !editor->state().isSaving(first->id);
    }));

    device.typeAtEnd(first->id, u" Second."_s);
    finish(desk->client->projects.deleteScene(first->id));
    ASSERT_TRUE(spinUntil([&] { return keptIn(u"Second."_s) && keptIn(u"Second."_s)->id != first->id; }))
        << "the words are only in the editor: " << device.notices().join(u" | "_s).toStdString();
    const QString told = u"“Thaw (recovered)” was deleted on another device. Your words in it are kept in the new scene"_s;
    EXPECT_TRUE(spinUntil([&] {
        return std::ranges::any_of(device.notices(), [&](const QString &text) { return text.startsWith(told); });
    })) << device.notices().join(u" | "_s).toStdString();
    device.screenshot(u"deleted-again-words-kept-again"_s);
}

} // namespace
} // namespace brevadine::app::testing
