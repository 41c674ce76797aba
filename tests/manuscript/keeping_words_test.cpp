// tests/manuscript/keeping_words_test.cpp: the words an editor holds outlive a save that does
// not end in time, a refusal and a crash: the last saves queue what the server did not take, a
// refused save says why and retries, and a recovery copy follows the keys and comes back at the
// next start as an offer, never by itself.
#include "tests/manuscript/chapter_on_server.h"

#include "app/components/manuscript/keep_words.h"
#include "app/components/manuscript/scene_notices.h"
#include "app/local/cache_keys.h"
#include "app/local/recovery_copies.h"
#include "app/local/write_queue.h"
#include "app/state/deleted_scene_copies.h"

#include "common/json_text.h"

#include <QFile>
#include <QLabel>
#include <QScopeGuard>

#include <future>

namespace brevadine::app::testing {
namespace {

using std::chrono::milliseconds;

class KeepingWords : public ChapterOnServer
{
protected:
    std::optional<QString> recoveryCopy(const Uuid &sceneId)
    {
        store->waitForWrites();
        const std::optional<RecoveryCopy> copy = readRecoveryCopy(*store, sceneId);
        return copy ? std::optional(copy->content) : std::nullopt;
    }
    // A copy an earlier run of the application left behind.
    void leaveCopyOfEarlierRun(const Uuid &sceneId, const QString &text)
    {
        const common::Json copy{{"content", deltaOf(text).toStdString()}, {"writtenBy", 1}};
        store->put(CK::sceneRecovery(sceneId), QString::fromStdString(copy.dump()));
    }
    QueuedEntries queued() { return writeQueueProvider.notifier(*container).queuedEntries(); }
};

TEST_F(KeepingWords, SavesThatDoNotEndInTimeGoToTheQueue)
{
    auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    gateShut = true;   // the server takes the save and never answers
    type(*editor, scenes[1], QStringLiteral(" Late words."));
    type(*editor, scenes[2], QStringLiteral(" More late words."));
    std::vector<QPointer<DocumentEditorState>> editors{editor.get()};
    finish(keepWords(std::move(editors), milliseconds(50)));
    EXPECT_FALSE(editor->hasUnsavedChanges());
    ASSERT_EQ(queued().size(), 2u);
    QStringList contents;
    for (const OperationEntry &entry : queued())
        contents << QString::fromStdString(entry.payload.at("content").get<std::string>());
    EXPECT_TRUE(contents.contains(deltaOf(QStringLiteral("Wind came at noon. Late words."))));
    EXPECT_TRUE(contents.contains(deltaOf(QStringLiteral("By night it thawed. More late words."))));
    EXPECT_FALSE(recoveryCopy(scenes[1])) << "queued: the copy has done its work";
    openGate();
    ASSERT_TRUE(replayEnded());
}

TEST_F(KeepingWords, ARefusedSaveSaysWhyKeepsTheWordsAndRetries)
{
    auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    failingSaves = 1;
    type(*editor, scenes[0], QStringLiteral(" Kept."));
    editor->saveFocusedSceneNow();
    ASSERT_TRUE(spinUntil([&] { return editor->saveError(scenes[0]).has_value(); }));
    EXPECT_EQ(*editor->saveError(scenes[0]), QStringLiteral("the server refused the text"));
    EXPECT_TRUE(editor->hasRefusedSave());
    EXPECT_TRUE(editor->isDirty(scenes[0]));
    editorClock.advance(SceneRecovery::kCopyDelay);
    EXPECT_TRUE(recoveryCopy(scenes[0])) << "refused: the copy holds the words meanwhile";

    editor->retryRefusedSaves();
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_FALSE(editor->saveError(scenes[0]));
    EXPECT_EQ(serverText(scenes[0]), deltaOf(QStringLiteral("The road was white. Kept.")));
    EXPECT_FALSE(recoveryCopy(scenes[0]));
}

TEST_F(KeepingWords, TheRecoveryCopyFollowsTheKeysAndGoesOnceSaved)
{
    auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    type(*editor, scenes[1], QStringLiteral(" A"));
    EXPECT_FALSE(recoveryCopy(scenes[1])) << "a copy follows the keys, not every key";
    editorClock.advance(milliseconds(300));
    type(*editor, scenes[1], QStringLiteral("B"));   // typing on does not put the copy off
    editorClock.advance(SceneRecovery::kCopyDelay - milliseconds(300));
    EXPECT_EQ(recoveryCopy(scenes[1]), deltaOf(QStringLiteral("Wind came at noon. AB")));
    type(*editor, scenes[1], QStringLiteral("C"));
    editorClock.advance(SceneRecovery::kCopyDelay);
    EXPECT_EQ(recoveryCopy(scenes[1]), deltaOf(QStringLiteral("Wind came at noon. ABC")));
    EXPECT_FALSE(recoveryCopy(scenes[0]));

    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_FALSE(recoveryCopy(scenes[1]));
}

// A loaded disk takes hundreds of milliseconds to sync a file: the copy is in its place for the
// next run within kCopyDelay of the keys all the same, and again while the author types on.
TEST_F(KeepingWords, TheRecoveryCopyIsInPlaceWhileALoadedDiskStillSyncsIt)
{
    auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    const QString copyFile = store->pathFor(CK::sceneRecovery(scenes[1]));
    std::promise<void> diskCatchesUp;
    store->setBackgroundBeforeSyncHook([copyFile, synced = diskCatchesUp.get_future().share()](const QString &path) {
        if (path == copyFile)
            synced.wait();
    });
    const auto letGo = qScopeGuard([&] {
        diskCatchesUp.set_value();
        store->waitForWrites();
    });
    // What a run started after a kill finds there: the file as it is, no writes waited for.
    const auto onDisk = [&copyFile]() -> QString {
        QFile file(copyFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const common::Json copy = common::parseJson(file.readAll());
        return QString::fromStdString(copy.value("content", std::string()));
    };

    type(*editor, scenes[1], QStringLiteral(" A"));
    editorClock.advance(SceneRecovery::kCopyDelay);
    EXPECT_TRUE(spinUntil([&] { return onDisk() == deltaOf(QStringLiteral("Wind came at noon. A")); })) << onDisk().toStdString();
    type(*editor, scenes[1], QStringLiteral("B"));   // the first copy's sync is still held
    editorClock.advance(SceneRecovery::kCopyDelay);
    EXPECT_TRUE(spinUntil([&] { return onDisk() == deltaOf(QStringLiteral("Wind came at noon. AB")); })) << onDisk().toStdString();
}

TEST_F(KeepingWords, AnEditorGoingWithUnsavedWordsLeavesTheirCopy)
{
    auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    type(*editor, scenes[2], QStringLiteral(" Last key."));
    editor.reset();   // no host saved: the copy is the words' last place
    EXPECT_EQ(recoveryCopy(scenes[2]), deltaOf(QStringLiteral("By night it thawed. Last key.")));
}

struct OfferCase
{
    const char *name;
    QString copy;             // what the earlier run typed
    bool accept;              // the author's answer
    QString textAfter;        // in the editor and, once saved, on the server
    bool offered;
};

class RecoveryOffer : public KeepingWords, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RecoveryOffer, IsTheAuthorsToTakeOrLeave)
{
    const OfferCase &c = GetParam();
    leaveCopyOfEarlierRun(scenes[1], c.copy);
    auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    EXPECT_EQ(textOf(*editor, scenes[1]), QStringLiteral("Wind came at noon.\n")) << "never applied by itself";
    EXPECT_FALSE(editor->isDirty(scenes[1]));
    EXPECT_EQ(editor->recoveryOffer(scenes[1]).has_value(), c.offered);
    if (c.offered)
        c.accept ? editor->acceptRecovery(scenes[1]) : editor->declineRecovery(scenes[1]);
    EXPECT_FALSE(editor->recoveryOffer(scenes[1]));
    EXPECT_EQ(textOf(*editor, scenes[1]), c.textAfter + u'\n');
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_EQ(serverText(scenes[1]), deltaOf(c.textAfter));
    EXPECT_FALSE(recoveryCopy(scenes[1]));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, RecoveryOffer,
    ::testing::Values(OfferCase{"restored", QStringLiteral("Wind came at noon. Then hail."), true,
                                QStringLiteral("Wind came at noon. Then hail."), true},
                      OfferCase{"declined", QStringLiteral("Wind came at noon. Then hail."), false,
                                QStringLiteral("Wind came at noon."), true},
                      OfferCase{"saved_after_all", QStringLiteral("Wind came at noon."), false,
                                QStringLiteral("Wind came at noon."), false}),
    [](const auto &info) { return std::string(info.param.name); });

// Words of an earlier run that the author neither took nor declined outlast the keys typed and
// saved beside them: their copy was written over, then removed with that save, and they were gone
// once the editor closed. The next editor offers them again.
TEST_F(KeepingWords, AnOfferNotAnsweredOutlastsTheWordsTypedAndSavedBesideIt)
{
    const QString earlier = deltaOf(QStringLiteral("Wind came at noon. Then hail."));
    leaveCopyOfEarlierRun(scenes[1], QStringLiteral("Wind came at noon. Then hail."));
    auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    ASSERT_TRUE(editor->recoveryOffer(scenes[1]));
    type(*editor, scenes[1], QStringLiteral(" Sun."));
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(*editor));
    EXPECT_EQ(serverText(scenes[1]), deltaOf(QStringLiteral("Wind came at noon. Sun.")));
    EXPECT_EQ(recoveryCopy(scenes[1]), earlier);
    editor.reset();

    auto next = openEditor();
    ASSERT_TRUE(allLoaded(*next));
    ASSERT_TRUE(next->recoveryOffer(scenes[1]));
    EXPECT_EQ(next->recoveryOffer(scenes[1])->content, earlier);
    // Declined with words typed since: the copy is theirs now, and goes with their save.
    type(*next, scenes[1], QStringLiteral(" Rain."));
    next->declineRecovery(scenes[1]);
    EXPECT_EQ(recoveryCopy(scenes[1]), deltaOf(QStringLiteral("Wind came at noon. Sun. Rain.")));
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(*next));
    EXPECT_FALSE(recoveryCopy(scenes[1]));
}

// An earlier run's words offered in an editor whose scene another device then deletes: they are
// offered there only, not at the top of the workspace as well (taken in both places, they went in
// twice); once that editor has gone unanswered, the workspace offers them.
TEST_F(KeepingWords, WordsOfferedInAnEditorAreNotOfferedAgainByTheWorkspace)
{
    const Subscription copiesWatch = container->listen(deletedSceneCopiesProvider, [](const auto *, const DeletedSceneCopies &) {});
    leaveCopyOfEarlierRun(scenes[1], QStringLiteral("Wind came at noon. Then hail."));
    auto editor = openEditor();
    ASSERT_TRUE(allLoaded(*editor));
    ASSERT_TRUE(editor->recoveryOffer(scenes[1]));
    finish(author->client->projects.deleteScene(scenes[1]));
    const auto treeRead = [&] {
        const AsyncValue<std::optional<Project>> tree = container->read(initialLoadProvider);
        return tree.hasData() && *tree.valueOrNull() ? std::optional(tree.value()->toJson().dump()) : std::nullopt;
    };
    container->invalidate(initialLoadProvider);
    ASSERT_TRUE(spinUntil([&] { return treeRead() && treeRead()->find(scenes[1].toString().toStdString()) == std::string::npos; }));
    // A scene the server never had, with an earlier run's copy, left now: the workspace offers it
    // at its next look, which tells that a look with the scene deleted has been made.
    const Uuid neverStored = Uuid::random();
    leaveCopyOfEarlierRun(neverStored, QStringLiteral("Elsewhere."));
    container->invalidate(initialLoadProvider);
    ASSERT_TRUE(spinUntil([&] { return treeRead().has_value(); }));
    const auto offeredByTheWorkspace = [&](const Uuid &sceneId) {
        return std::ranges::any_of(container->read(deletedSceneCopiesProvider).copies,
                                   [&](const DeletedSceneCopy &copy) { return copy.sceneId == sceneId; });
    };
    ASSERT_TRUE(spinUntil([&] {
        return offeredByTheWorkspace(neverStored) && !deletedSceneCopiesProvider.notifier(*container).looking();
    }));
    EXPECT_FALSE(offeredByTheWorkspace(scenes[1])) << "offered in the editor and in the workspace";
    EXPECT_TRUE(editor->recoveryOffer(scenes[1]));

    editor.reset();   // its tab closed, the offer not answered
    ASSERT_TRUE(spinUntil([&] { return offeredByTheWorkspace(scenes[1]); })) << "the words are offered nowhere";
}

// The offer says where the words come from: a run that ended before saving them, or a server
// that would not take them (the write queue sets those aside so that the writes behind them go).
TEST_F(KeepingWords, TheOfferSaysWhetherARunEndedOrTheServerRefusedTheWords)
{
    struct Source
    {
        std::function<void()> leave;
        QString text;
    };
    const std::vector<Source> sources{
        {[&] { leaveCopyOfEarlierRun(scenes[1], QStringLiteral("Wind came at noon. Then hail.")); },
         QStringLiteral("Words typed into “%1” were not saved before Brevadine Studio last ended. Restore them?")},
        {[&] { offerRecoveryCopy(*store, scenes[1], deltaOf(QStringLiteral("Wind came at noon. Then hail."))); },
         QStringLiteral("The server did not take the words typed into “%1”; they were kept on this device. Restore them?")},
    };
    for (const Source &source : sources) {
        source.leave();
        store->waitForWrites();
        auto editor = openEditor();
        ASSERT_TRUE(allLoaded(*editor));
        SceneNoticeBar notices(*editor);
        auto *offer = notices.findChild<QWidget *>(QStringLiteral("recoveryNotice"));
        ASSERT_NE(offer, nullptr);
        const QLabel *label = offer->findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), source.text.arg(chapter.scenes->at(1).title));
        editor->declineRecovery(scenes[1]);
        EXPECT_TRUE(spinUntil([&] { return notices.findChild<QWidget *>(QStringLiteral("recoveryNotice")) == nullptr; }));
        EXPECT_FALSE(recoveryCopy(scenes[1]));
    }
}

} // namespace
} // namespace brevadine::app::testing
