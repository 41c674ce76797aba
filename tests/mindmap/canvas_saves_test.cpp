// tests/mindmap/canvas_saves_test.cpp: the save loop the mind-map and research-board tabs share,
// against a store that refuses or holds each write until the test lets it go: a refused save
// leaves the work unsaved until a later one stores it, a tab closed during a save sends its last
// content after that save, never before it, and a record arriving for the tab never takes the
// author's unsaved work with it. Written on a worker, the content shown when a save began is what
// it sends, and edits made while it is written, or a close then, follow it. Against the local
// server, writes of this device's own that land between the tries of a save refuse it only until
// it is based on them: none is taken for another device's.
#include "app/components/thumbnail_service.h"
#include "app/local/swapped_ids.h"
#include "app/components/canvas_saves.h"
#include "app/state/planning_items.h"
#include "tests/app/device_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_gate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPromise>

#include <algorithm>

#include <gtest/gtest.h>

#include <stdexcept>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;
using protocol::MindMap;
using protocol::testing::finish;

bool canvasSavesSettle(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20'000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The server side: what each write carried, in order; writes wait for release() while gated.
struct CanvasSavesStore
{
    brevadine::testing::TestGate gate;
    bool gated = false;
    int refusals = 0;   // how many of the next writes fail
    QStringList sent;
    int finished = 0;
    int releases = 0;
    int running = 0;
    int mostRunning = 0;   // writes of one tab out at the same time, at most

    void release()
    {
        ++releases;
        gate.open();
    }
    CanvasSaves<MindMap>::Store store();
};

QCoro::Task<MindMap> canvasSavesWrite(CanvasSavesStore *server, MindMap record)
{
    server->sent << record.content.value_or(QString());
    server->mostRunning = std::max(server->mostRunning, ++server->running);
    if (server->gated) {
        QFuture<void> opening = server->gate.opening();
        co_await opening;
    }
    --server->running;
    ++server->finished;
    if (server->refusals > 0) {
        --server->refusals;
        throw std::runtime_error("refused by the server");
    }
    co_return record;
}

CanvasSaves<MindMap>::Store CanvasSavesStore::store()
{
    return [this](ProviderContainer &, MindMap record, std::optional<QString>) { return canvasSavesWrite(this, std::move(record)); };
}

// A tab in miniature: its record, the content its canvas shows, the notices it would post. Given
// `writing`, its saves write the content's text on a worker that waits until `writing` finishes.
struct CanvasSavesTab : QWidget
{
    CanvasSavesTab(ProviderContainer &container, CanvasSaves<MindMap>::Store store, std::shared_ptr<QPromise<void>> writing = {})
        : surface(new QWidget(this)), saves(container, this, record, std::move(store), hooks(std::move(writing)))
    {
    }
    // Showing the item as stored.
    CanvasSavesTab(ProviderContainer &container, MindMap stored, CanvasSaves<MindMap>::Store store)
        : record(std::move(stored)), surface(new QWidget(this)), saves(container, this, record, std::move(store), hooks({}))
    {
    }

    CanvasSaves<MindMap>::Hooks hooks(std::shared_ptr<QPromise<void>> writing)
    {
        CanvasSaves<MindMap>::Hooks made{.autoSaveOn = [] { return false; },
                                         .stamp = [this] { record.content = shown; record.updatedAt = protocol::Timestamp::now(); },
                                         .surface = [this]() -> QWidget * { return surface; },
                                         .showState = [] {},
                                         .showNotice = [this](const QString &text) { notices << text; },
                                         .replaced = [this](const QString &copyName) { copies << copyName; },
                                         .savedText = u"Saved"_s,
                                         .failedText = u"Could not save: "_s};
        if (writing)
            made.snapshot = [this, writing] {
                record.updatedAt = protocol::Timestamp::now();
                return std::function<QString()>([text = shown, written = writing->future()] {
                    QFuture<void>(written).waitForFinished();
                    return text;
                });
            };
        return made;
    }

    MindMap record;
    QString shown;
    QStringList notices;
    QStringList copies;   // the "(your version)" copies the tab was told of
    QWidget *surface;
    CanvasSaves<MindMap> saves;
};

class CanvasSaveLoop : public ::testing::Test
{
protected:
    CanvasSaveLoop() { container.overrideWithValue(thumbnailServiceProvider, std::shared_ptr<ThumbnailService>()); }

    ProviderContainer container;
    CanvasSavesStore server;
};

TEST_F(CanvasSaveLoop, ARefusedSaveKeepsTheWorkUnsavedUntilTheNextOneStoresIt)
{
    server.refusals = 1;
    CanvasSavesTab tab(container, server.store());
    tab.shown = u"edited"_s;
    tab.saves.changed();
    tab.saves.save(true);
    ASSERT_TRUE(canvasSavesSettle([&] { return !tab.saves.isSaving(); }));
    EXPECT_TRUE(tab.saves.isDirty());
    EXPECT_FALSE(tab.saves.lastSaved().has_value());
    ASSERT_EQ(tab.notices.size(), 1);
    EXPECT_TRUE(tab.notices.front().startsWith(u"Could not save: "_s));
    EXPECT_TRUE(tab.notices.front().contains(u"refused by the server"_s));

    tab.saves.save(true);
    ASSERT_TRUE(canvasSavesSettle([&] { return !tab.saves.isSaving(); }));
    EXPECT_FALSE(tab.saves.isDirty());
    EXPECT_EQ(tab.saves.lastSaved(), tab.record.updatedAt);
    EXPECT_EQ(tab.notices.back(), u"Saved"_s);
    EXPECT_EQ(server.sent, QStringList({u"edited"_s, u"edited"_s}));
}

TEST_F(CanvasSaveLoop, ATabClosedDuringASaveSendsItsLastContentAfterThatSave)
{
    server.gated = true;
    auto *tab = new CanvasSavesTab(container, server.store());
    tab->shown = u"first"_s;
    tab->saves.changed();
    tab->saves.save(false);
    ASSERT_TRUE(tab->saves.isSaving());
    tab->shown = u"last"_s;
    tab->saves.changed();
    tab->saves.flush();   // the workspace closes the tab
    EXPECT_EQ(server.sent, QStringList({u"first"_s}));   // nothing overtakes the running save
    delete tab;

    server.release();
    ASSERT_TRUE(canvasSavesSettle([&] { return server.sent.size() == 2; }));
    server.release();
    ASSERT_TRUE(canvasSavesSettle([&] { return server.finished == 2; }));
    EXPECT_EQ(server.sent, QStringList({u"first"_s, u"last"_s}));
}

// Another item taken while a save of the first is out (the tab shows a newer record under another
// id): the new item's save waits for the running one, and what that one learns stays with it.
TEST_F(CanvasSaveLoop, ARecordOfAnotherItemArrivingMidSaveNeverOverlapsTheSaveOut)
{
    server.gated = true;
    server.refusals = 1;   // the first item's save fails once it is let go
    CanvasSavesTab tab(container, server.store());
    tab.shown = u"first"_s;
    tab.saves.changed();
    tab.saves.save(false);
    ASSERT_TRUE(tab.saves.isSaving());

    MindMap other;
    other.content = u"other"_s;
    other.updatedAt = protocol::Timestamp::now();
    ASSERT_TRUE(tab.saves.takeNewer(other, tab.shown));
    EXPECT_TRUE(tab.saves.isSaving()) << "the first item's save is still out";
    tab.shown = u"other, edited"_s;
    tab.saves.changed();
    tab.saves.save(false);
    EXPECT_EQ(server.sent, QStringList{u"first"_s}) << "a second save overlapped the first";

    server.release();
    ASSERT_TRUE(canvasSavesSettle([&] { return server.sent.size() == 2; }));
    EXPECT_TRUE(tab.saves.isDirty() == false && tab.saves.isSaving());
    server.release();
    ASSERT_TRUE(canvasSavesSettle([&] { return !tab.saves.isSaving(); }));
    EXPECT_EQ(server.sent, QStringList({u"first"_s, u"other, edited"_s}));
    EXPECT_EQ(server.mostRunning, 1);
    EXPECT_EQ(tab.record.id, other.id);
    EXPECT_FALSE(tab.saves.isDirty()) << "the first item's failure is not the second's";
    EXPECT_EQ(tab.saves.lastSaved(), tab.record.updatedAt);
    ASSERT_EQ(tab.notices.size(), 1);
    EXPECT_TRUE(tab.notices.front().startsWith(u"Could not save: "_s));
}

// The tab is given another item while the author's edits of the first are unsaved, with a save of
// it out or not: the edits are stored under the first item, after any save out.
TEST_F(CanvasSaveLoop, AnotherItemTakenWithUnsavedEditsStoresThemFirst)
{
    for (const bool saveOut : {false, true}) {
        SCOPED_TRACE(saveOut ? "a save out" : "no save out");
        CanvasSavesStore server;
        server.gated = saveOut;
        CanvasSavesTab tab(container, server.store());
        const protocol::Uuid first = tab.record.id;
        if (saveOut) {
            tab.shown = u"first"_s;
            tab.saves.changed();
            tab.saves.save(false);
        }
        tab.shown = u"first, edited"_s;
        tab.saves.changed();

        MindMap other;
        other.content = u"other"_s;
        ASSERT_TRUE(tab.saves.takeNewer(other, tab.shown));
        EXPECT_FALSE(tab.saves.isDirty());
        server.gated = false;
        server.release();
        ASSERT_TRUE(canvasSavesSettle([&] { return server.sent.contains(u"first, edited"_s) && server.running == 0; }));
        EXPECT_EQ(server.sent.back(), u"first, edited"_s) << "the edits went before the save out";
        EXPECT_EQ(tab.record.id, other.id);
        EXPECT_NE(first, other.id);
    }
}

// A map made offline comes back from the replay under the server's id while the author edits
// it: the tab keeps the edits, unsaved, and their save goes to the server's id.
TEST_F(CanvasSaveLoop, TheSameItemUnderTheServersIdKeepsTheUnsavedEdits)
{
    CanvasSavesTab tab(container, server.store());
    tab.record.content = u"made offline"_s;
    tab.shown = u"made offline, edited"_s;
    tab.saves.changed();
    MindMap fromServer;
    fromServer.content = u"made offline"_s;
    swappedIdsProvider.notifier(container).record({{tab.record.id.toString(), fromServer.id.toString()}});

    EXPECT_FALSE(tab.saves.takeNewer(fromServer, tab.shown)) << "the canvas would be read anew, edits gone";
    EXPECT_TRUE(tab.saves.isDirty());
    EXPECT_EQ(tab.record.id, fromServer.id);
    tab.saves.save(false);
    ASSERT_TRUE(canvasSavesSettle([&] { return !tab.saves.isSaving(); }));
    EXPECT_EQ(server.sent, QStringList{u"made offline, edited"_s});
}

// The text is written on a worker while the author goes on: what the save began with goes first,
// an edit or a close meanwhile follows it, and the saves landed only once the last is stored.
struct WrittenOnWorkerCase
{
    const char *name;
    std::function<void(CanvasSavesTab *&)> meanwhile;   // while the first save's text is written
    QStringList sent;
};
class CanvasSavesWrittenOnWorker : public CanvasSaveLoop, public ::testing::WithParamInterface<WrittenOnWorkerCase> {};

TEST_P(CanvasSavesWrittenOnWorker, EveryEditLandsInOrder)
{
    auto writing = std::make_shared<QPromise<void>>();
    writing->start();
    auto *tab = new CanvasSavesTab(container, server.store(), writing);
    tab->shown = u"first"_s;
    tab->saves.changed();
    tab->saves.save(false);
    ASSERT_TRUE(tab->saves.isSaving());
    GetParam().meanwhile(tab);
    EXPECT_TRUE(server.sent.isEmpty()) << "sent before its text was written";
    writing->finish();
    ASSERT_TRUE(canvasSavesSettle([&] { return server.finished == GetParam().sent.size() && (!tab || !tab->saves.isSaving()); }));
    EXPECT_EQ(server.sent, GetParam().sent);
    EXPECT_EQ(server.mostRunning, 1);
    if (tab) {
        EXPECT_FALSE(tab->saves.isDirty());
        EXPECT_EQ(tab->record.content, GetParam().sent.back());
        delete tab;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasSavesWrittenOnWorker,
    ::testing::Values(
        WrittenOnWorkerCase{"edit_then_save", [](CanvasSavesTab *&tab) {
            tab->shown = u"second"_s;
            tab->saves.changed();
            tab->saves.save(false);
        }, {u"first"_s, u"second"_s}},
        WrittenOnWorkerCase{"closed_untouched", [](CanvasSavesTab *&tab) {
            tab->saves.flush();
            delete std::exchange(tab, nullptr);
        }, {u"first"_s}},
        WrittenOnWorkerCase{"closed_after_an_edit", [](CanvasSavesTab *&tab) {
            tab->shown = u"last"_s;
            tab->saves.changed();
            tab->saves.flush();
            delete std::exchange(tab, nullptr);
        }, {u"first"_s, u"last"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

// The tab stays after its flush (its view ended, not the tab): stored, it is clean, as after a
// save; a refit of the canvas's while the flush was out is then all that is unsaved, and gives way
// to a newer record; the author's edit meanwhile, or a failed write, stays unsaved.
TEST_F(CanvasSaveLoop, AFlushedSaveStoredLeavesTheTabClean)
{
    struct Case
    {
        const char *name;
        std::function<void(CanvasSavesTab &)> meanwhile;   // while the flush is out
        int refusals;
        bool dirty;
        bool takesNewerContent;
    };
    const Case cases[] = {
        {"stored", [](CanvasSavesTab &) {}, 0, false, true},
        {"refitted meanwhile", [](CanvasSavesTab &tab) { tab.saves.settled(); }, 0, true, true},
        {"edited meanwhile", [](CanvasSavesTab &tab) { tab.shown = u"flushed, edited"_s; tab.saves.changed(); }, 0, true, false},
        {"failed", [](CanvasSavesTab &) {}, 1, true, false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        CanvasSavesStore server;
        server.gated = true;
        server.refusals = each.refusals;
        CanvasSavesTab tab(container, server.store());
        tab.shown = u"flushed"_s;
        tab.saves.changed();
        tab.saves.flush();
        QCoro::Task<> landed = tab.saves.landed();
        each.meanwhile(tab);
        server.release();
        ASSERT_TRUE(canvasSavesSettle([&] { return landed.isReady(); }));
        EXPECT_EQ(server.sent, QStringList{u"flushed"_s});
        EXPECT_EQ(tab.saves.isDirty(), each.dirty);
        if (!each.refusals)
            EXPECT_EQ(tab.saves.lastSaved(), tab.record.updatedAt);
        MindMap newer = tab.record;
        newer.content = u"another device's"_s;
        newer.updatedAt = protocol::Timestamp::now();
        EXPECT_EQ(tab.saves.takeNewer(newer, tab.shown), each.takesNewerContent);
    }
}

// The flush came while a save was out: its content follows that save and, stored, leaves the tab clean.
TEST_F(CanvasSaveLoop, AFlushDuringASaveLeavesTheTabCleanOnceBothAreStored)
{
    server.gated = true;
    CanvasSavesTab tab(container, server.store());
    tab.shown = u"first"_s;
    tab.saves.changed();
    tab.saves.save(false);
    tab.shown = u"last"_s;
    tab.saves.changed();
    tab.saves.flush();
    QCoro::Task<> landed = tab.saves.landed();
    server.release();
    ASSERT_TRUE(canvasSavesSettle([&] { return server.sent.size() == 2; }));
    server.release();
    ASSERT_TRUE(canvasSavesSettle([&] { return landed.isReady(); }));
    EXPECT_EQ(server.sent, QStringList({u"first"_s, u"last"_s}));
    EXPECT_FALSE(tab.saves.isDirty());
    EXPECT_FALSE(tab.saves.isSaving());
}

// Quitting waits for the saves out: landed() is done only once the last content is stored.
TEST_F(CanvasSaveLoop, SavesLandOnlyOnceTheLastContentIsStored)
{
    auto writing = std::make_shared<QPromise<void>>();
    writing->start();
    server.gated = true;
    auto *tab = new CanvasSavesTab(container, server.store(), writing);
    tab->shown = u"first"_s;
    tab->saves.changed();
    tab->saves.save(false);
    tab->shown = u"last"_s;
    tab->saves.changed();
    tab->saves.flush();
    QCoro::Task<> landed = tab->saves.landed();
    delete tab;
    writing->finish();
    ASSERT_TRUE(canvasSavesSettle([&] { return server.sent.size() == 1; }));
    EXPECT_FALSE(landed.isReady());
    server.release();
    ASSERT_TRUE(canvasSavesSettle([&] { return server.sent.size() == 2; }));
    EXPECT_FALSE(landed.isReady());
    server.release();
    ASSERT_TRUE(canvasSavesSettle([&] { return landed.isReady(); }));
    EXPECT_EQ(server.sent, QStringList({u"first"_s, u"last"_s}));
    EXPECT_EQ(server.finished, 2);
}

// Another write of this device's (a rename from the tree, a move, a thumbnail) lands on the
// server just before each of the save's first tries, with the content the tab last stored.
struct OwnWritesBetweenTries
{
    protocol::Client *client;
    int left;
    QStringList names;   // given by the renames, in order
};

QCoro::Task<MindMap> savedAfterOwnWrite(ProviderContainer &container, OwnWritesBetweenTries *own, MindMap record,
                                        std::optional<QString> basedOn)
{
    if (own->left > 0) {
        --own->left;
        protocol::RecordList<MindMap> maps;
        maps = co_await own->client->mindMap.getMindMapsForProject(record.projectId);
        MindMap renamed = *std::ranges::find(maps, record.id, &MindMap::id);
        renamed.name = u"Who is who, take %1"_s.arg(own->names.size() + 1);
        own->names << renamed.name;
        MindMap answer;
        answer = co_await own->client->mindMap.updateMindMap(renamed);
    }
    MindMap saved;
    saved = co_await MindMapActions::saveMindMap(container, std::move(record), std::move(basedOn));
    co_return saved;
}

class CanvasSavesOnTheServer : public testing::DeviceFixture
{
protected:
    CanvasSavesOnTheServer() { container->overrideWithValue(thumbnailServiceProvider, std::shared_ptr<ThumbnailService>()); }
};

TEST_F(CanvasSavesOnTheServer, WritesOfThisDevicesOwnBetweenTheTriesOfASaveMakeNoCopy)
{
    struct Case
    {
        const char *name;
        void (*send)(CanvasSaves<MindMap> &);
    };
    const Case cases[] = {
        {"saved", [](CanvasSaves<MindMap> &saves) { saves.save(false); }},
        {"flushed", [](CanvasSaves<MindMap> &saves) { saves.flush(); }},
    };
    const protocol::Uuid projectId = serverTree()->id;
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const MindMap made = finish(author->client->mindMap.createMindMap(MindMap{.projectId = projectId, .name = u"Who is who"_s}));
        OwnWritesBetweenTries own{.client = author->client.get(), .left = 3};
        ProviderContainer *here = container.get();
        CanvasSavesTab tab(*container, made, [here, &own](ProviderContainer &, MindMap record, std::optional<QString> basedOn) {
            return savedAfterOwnWrite(*here, &own, std::move(record), std::move(basedOn));
        });
        tab.shown = u"{\"nodes\":[],\"links\":[],\"note\":\"%1\"}"_s.arg(QString::fromLatin1(each.name));
        tab.saves.changed();
        each.send(tab.saves);
        QCoro::Task<> landed = tab.saves.landed();
        ASSERT_TRUE(canvasSavesSettle([&] { return landed.isReady() && !tab.saves.isSaving(); }));

        EXPECT_EQ(own.left, 0);
        const protocol::RecordList<MindMap> maps = finish(author->client->mindMap.getMindMapsForProject(projectId));
        QStringList names;
        for (const MindMap &map : maps)
            names << map.name;
        EXPECT_EQ(names, QStringList{own.names.back()}) << "a copy, or the old name written back";
        const auto stored = std::ranges::find(maps, made.id, &MindMap::id);
        ASSERT_NE(stored, maps.end());
        EXPECT_EQ(stored->content, std::optional(tab.shown)) << "the work did not reach the map";
        EXPECT_TRUE(tab.copies.isEmpty()) << tab.copies.join(u", "_s).toStdString();
        EXPECT_TRUE(tab.notices.isEmpty()) << tab.notices.join(u", "_s).toStdString();
        EXPECT_FALSE(tab.saves.isDirty());
        finish(author->client->mindMap.deleteMindMap(made.id));
    }
}

// The first write of a tab held at the server's door, or held after it landed until its answer
// is let through; the writes after it go at once.
struct FirstWriteHeld
{
    bool answerHeld;   // else the write itself
    brevadine::testing::TestGate gate;
    int writes = 0;
    bool holding = false;
};

QCoro::Task<MindMap> savedAfterTheFirstIsLetGo(ProviderContainer &container, FirstWriteHeld *held, MindMap record,
                                               std::optional<QString> basedOn)
{
    const bool first = held->writes++ == 0;
    if (first && !held->answerHeld) {
        held->holding = true;
        QFuture<void> opening = held->gate.opening();
        co_await opening;
    }
    MindMap saved;
    saved = co_await MindMapActions::saveMindMap(container, std::move(record), std::move(basedOn));
    if (first && held->answerHeld) {
        held->holding = true;
        QFuture<void> opening = held->gate.opening();
        co_await opening;
    }
    co_return saved;
}

// The tab stays after its flush and the author works on: a save of the newer work goes while the
// flush is out. Whichever lands first, the newer work is what the item keeps, and the other's
// content is this device's own, never another device's.
TEST_F(CanvasSavesOnTheServer, AFlushOutWhileANewerSaveGoesKeepsTheNewerWorkAndMakesNoCopy)
{
    const protocol::Uuid projectId = serverTree()->id;
    for (const bool answerHeld : {false, true}) {
        SCOPED_TRACE(answerHeld ? "the flush landed first, its answer late" : "the save landed first");
        const MindMap made = finish(author->client->mindMap.createMindMap(MindMap{.projectId = projectId, .name = u"Who is who"_s}));
        FirstWriteHeld held{.answerHeld = answerHeld};
        ProviderContainer *here = container.get();
        CanvasSavesTab tab(*container, made, [here, &held](ProviderContainer &, MindMap record, std::optional<QString> basedOn) {
            return savedAfterTheFirstIsLetGo(*here, &held, std::move(record), std::move(basedOn));
        });
        tab.shown = u"flushed"_s;
        tab.saves.changed();
        tab.saves.flush();
        ASSERT_TRUE(canvasSavesSettle([&] { return held.holding; }));
        tab.shown = u"flushed, then worked on"_s;
        tab.saves.changed();
        tab.saves.save(false);
        ASSERT_TRUE(canvasSavesSettle([&] { return !tab.saves.isSaving(); }));
        held.gate.open();
        QCoro::Task<> landed = tab.saves.landed();
        ASSERT_TRUE(canvasSavesSettle([&] { return landed.isReady(); }));

        const protocol::RecordList<MindMap> maps = finish(author->client->mindMap.getMindMapsForProject(projectId));
        ASSERT_EQ(maps.size(), 1u) << "a copy of this device's own work";
        EXPECT_EQ(maps.front().content, std::optional(tab.shown)) << "older work written over the newer";
        EXPECT_TRUE(tab.copies.isEmpty()) << tab.copies.join(u", "_s).toStdString();
        EXPECT_TRUE(tab.notices.isEmpty()) << tab.notices.join(u", "_s).toStdString();
        EXPECT_FALSE(tab.saves.isDirty());
        for (const MindMap &map : maps)
            finish(author->client->mindMap.deleteMindMap(map.id));
    }
}

} // namespace
} // namespace brevadine::app
