// tests/app/operation_queue_test.cpp: the entry's JSON form, compaction, and the faults that
// would lose queued work: an unreadable file, two entries with one id.
#include "app/local/cache_keys.h"
#include "app/local/operation_queue.h"
#include "app/local/operation_replay.h"
#include "protocol/errors.h"
#include "protocol/records.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using common::Json;

// Exercises the queue of offline writes, from a single entry up to the file that holds them.
// Entries are turned into JSON and back, compacted as plain lists, and then stored through
// OperationQueue, which keeps them in a CacheStore under a key made from the owner's id. Because
// load() reads from the store, two queues with the same store and owner see the same entries. The
// fixture gives each test a temporary folder, a clock that moves only when told to, and a list
// that collects the notices meant for the author.
OperationEntry entry(const char *id, OpType type, Json payload = Json::object())
{
    return OperationEntry{QString::fromLatin1(id), type, std::move(payload), 1'700'000'000'000};
}

Json ofId(const char *id) { return Json{{"id", id}}; }

// Members are built in the order they are declared, and that order is needed: the folder before
// the store that opens it, and the store, owner, clock and notice list before the queue that is
// given them.
class OperationQueueTest : public ::testing::Test
{
protected:
    QTemporaryDir m_support;
    std::shared_ptr<CacheStore> m_store = CacheStore::open(m_support.path());
    protocol::testing::ManualClock m_clock;
    QStringList m_notices;
    const protocol::Uuid m_owner = protocol::Uuid::random();
    OperationQueue m_queue{m_store, m_owner, m_clock, [this](const QString &text) { m_notices.append(text); }};
};

TEST(OpType, NamesFollowTheDispatchOrderAndReadBack)
{
    // A few names are pinned by hand because the round trip below would still pass if two names
    // were swapped in both directions.
    const std::vector<std::pair<OpType, std::string_view>> anchors{
        {OpType::saveSceneContent, "saveSceneContent"}, {OpType::deleteBook, "deleteBook"},
        {OpType::updateMindMap, "updateMindMap"}, {OpType::deleteTimeline, "deleteTimeline"},
        {OpType::saveScreenplayBlocks, "saveScreenplayBlocks"}};
    for (const auto &[type, name] : anchors)
        EXPECT_EQ(opTypeName(type), name);
    // The values run from 0 to kOpTypeCount - 1, which is what lets the loops here cast an int to
    // OpType.
    EXPECT_EQ(static_cast<int>(OpType::saveScreenplayBlocks), kOpTypeCount - 1);
    for (int i = 0; i < kOpTypeCount; ++i)
        EXPECT_EQ(opTypeFromName(opTypeName(OpType(i))), OpType(i));
    EXPECT_EQ(opTypeFromName("saveSceneContents"), std::nullopt);
    EXPECT_EQ(opTypeText(OpType::createNote), "OpType.createNote");
    int compacted = 0;
    // Each compacted kind adds 1. The total catches a kind that joins or leaves the set without
    // being named in the two checks below.
    for (int i = 0; i < kOpTypeCount; ++i)
        compacted += isCompactedKind(OpType(i));
    EXPECT_EQ(compacted, 12);
    EXPECT_FALSE(isCompactedKind(OpType::updatePlotBook));
    EXPECT_FALSE(isCompactedKind(OpType::renameScene));
}

TEST(OperationEntry, JsonFormKeepsItsKeyOrderAndRefusesOtherShapes)
{
    const OperationEntry saved = entry("1_s", OpType::saveSceneContent,
                                       Json{{"sceneId", "s"}, {"content", "[]"}, {"wordCount", 3}, {"baseline", "t"}});
    EXPECT_EQ(common::writeJson(saved.toJson()),
              R"({"id":"1_s","type":"saveSceneContent","payload":{"sceneId":"s","content":"[]","wordCount":3,"baseline":"t"},"createdAt":1700000000000})");
    EXPECT_EQ(OperationEntry::fromJson(saved.toJson()), saved);
    // Each row breaks one thing: a numeric id, a list as payload, a fractional createdAt, no
    // createdAt at all, and a type name in the wrong case.
    for (const char *bad : {R"({"id":1,"type":"renameScene","payload":{},"createdAt":1})",
                            R"({"id":"a","type":"renameScene","payload":[],"createdAt":1})",
                            R"({"id":"a","type":"renameScene","payload":{},"createdAt":1.5})",
                            R"({"id":"a","type":"renameScene","payload":{}})",
                            R"({"id":"a","type":"renamescene","payload":{},"createdAt":1})"})
        EXPECT_THROW(OperationEntry::fromJson(common::parseJson(bad)), protocol::DecodeError) << bad;
}

TEST(OperationEntry, TimelineEventPayloads)
{
    protocol::TimelineEvent event;
    event.title = QStringLiteral("Battle");
    const protocol::Uuid scene = protocol::Uuid::random();
    const protocol::Uuid node = protocol::Uuid::random();
    const OperationEntry created = OperationEntry::timelineEvent("1_createTimelineEvent", OpType::createTimelineEvent,
                                                                 event, {scene}, {node}, 5);
    EXPECT_EQ(created.payload["tempId"], event.id.toString().toStdString());
    // eventJson holds the event as JSON text inside the payload, not as a nested object, so it has
    // to be parsed once more.
    EXPECT_EQ(common::parseJson(created.payload["eventJson"].get<std::string>())["id"], event.id.toString().toStdString());
    EXPECT_EQ(created.payload["sceneIds"], Json::array({scene.toString().toStdString()}));
    EXPECT_EQ(created.payload["worldNodeIds"], Json::array({node.toString().toStdString()}));
    const OperationEntry updated = OperationEntry::timelineEvent("2_u", OpType::updateTimelineEvent, event, {}, {}, 5);
    EXPECT_FALSE(updated.payload.contains("tempId"));
    // updateTimeline is a valid kind but concerns a timeline, not an event, so the factory refuses
    // it.
    EXPECT_THROW(OperationEntry::timelineEvent("3", OpType::updateTimeline, event, {}, {}, 5), protocol::ArgumentError);
}

TEST(TimelineEventSceneIds, OwnSceneFirstThenLinksWithoutRepeats)
{
    protocol::TimelineEvent event;
    const protocol::Uuid a = protocol::Uuid::random();
    const protocol::Uuid b = protocol::Uuid::random();
    event.sceneId = a;
    protocol::TimelineEventSceneLink toB;
    toB.sceneId = b;
    protocol::TimelineEventSceneLink toA;
    toA.sceneId = a;
    // With a as the event's own scene, the ids come in as a, b, a, b; the first of each is kept,
    // which gives a, b.
    event.sceneLinks = protocol::RecordList<protocol::TimelineEventSceneLink>{toB, toA, toB};
    EXPECT_EQ(timelineEventSceneIds(event), (std::vector{a, b}));
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct CompactionCase { const char *name; std::vector<OperationEntry> in; std::vector<QString> keptIds; };
class Compaction : public ::testing::TestWithParam<CompactionCase> {};

TEST_P(Compaction, KeepsTheLastOfEachEntityInPlace)
{
    std::vector<QString> kept;
    for (const OperationEntry &e : OperationQueue::compact(GetParam().in))
        kept.push_back(e.id);
    // Comparing the ids as a list checks their order as well as which entries survive.
    EXPECT_EQ(kept, GetParam().keptIds);
}

// In the first row n1 and n2 give way to n3, which keeps its own place after the rename, so the
// result is r, n3 and not n3, r. Scene saves are matched by sceneId, since their payload has no
// id. An absent id and a null id count as the same entity within one kind, so t2 replaces t1 while
// f1, of another kind, stays. The last row uses the id x for two kinds, and both entries remain.
INSTANTIATE_TEST_SUITE_P(Tables, Compaction, ::testing::Values(
    CompactionCase{"notes_around_a_rename",
        {entry("n1", OpType::updateNote, ofId("n")), entry("n2", OpType::updateNote, ofId("n")),
         entry("r", OpType::renameScene, ofId("s")), entry("n3", OpType::updateNote, ofId("n"))},
        {"r", "n3"}},
    CompactionCase{"scene_saves_keyed_by_scene",
        {entry("a1", OpType::saveSceneContent, Json{{"sceneId", "a"}}), entry("b1", OpType::saveSceneContent, Json{{"sceneId", "b"}}),
         entry("a2", OpType::saveSceneContent, Json{{"sceneId", "a"}}), entry("a3", OpType::saveSceneContent, Json{{"sceneId", "a"}})},
        {"b1", "a3"}},
    CompactionCase{"plot_book_updates_never_dropped",
        {entry("p1", OpType::updatePlotBook, ofId("p")), entry("p2", OpType::updatePlotBook, ofId("p"))},
        {"p1", "p2"}},
    CompactionCase{"no_id_collapses_per_kind",
        {entry("t1", OpType::updateTask), entry("f1", OpType::updatePlanningFolder), entry("t2", OpType::updateTask, Json{{"id", nullptr}})},
        {"f1", "t2"}},
    CompactionCase{"kinds_do_not_mix",
        {entry("w", OpType::updateWorldNode, ofId("x")), entry("m", OpType::updateMindMap, ofId("x"))},
        {"w", "m"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The server counts the day's words from the difference it is sent: the one save of a scene that
// is sent carries the words of those it stands for, and another scene's stay its own.
TEST(Compaction, ASceneSaveKeptForEarlierOnesCarriesTheirWordsWritten)
{
    const auto save = [](const char *id, const char *scene, qint64 diff) {
        return entry(id, OpType::saveSceneContent, Json{{"sceneId", scene}, {"wordCountDiff", diff}});
    };
    // Scene a sends 5 + 2 - 1 = 6 with its last save, and b keeps its own 4. The result is in the
    // order b1, a3, because a3 stays where it was queued.
    const std::vector<OperationEntry> kept = OperationQueue::compact(
        {save("a1", "a", 5), save("b1", "b", 4), save("a2", "a", 2), save("a3", "a", -1)});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].payload["wordCountDiff"], 4);
    EXPECT_EQ(kept[1].payload["wordCountDiff"], 6);
    EXPECT_EQ(OperationQueue::compact(kept)[1].payload["wordCountDiff"], 6);   // compacting again adds nothing
}

TEST_F(OperationQueueTest, EnqueueRemoveAndClearRewriteTheFile)
{
    EXPECT_TRUE(m_queue.load().empty());
    m_queue.enqueue(entry("1_a", OpType::deleteScene, ofId("a")));
    m_queue.enqueue(entry("2_b", OpType::deleteChapter, ofId("b")));
    OperationQueue sameStore(m_store, m_owner, m_clock);   // nothing in memory: a second queue sees the file
    ASSERT_EQ(sameStore.load().size(), 2u);
    EXPECT_EQ(sameStore.load()[1].id, "2_b");

    // The stored text is compared, so removing an unknown id has to leave the content exactly as
    // it was.
    const QString before = *m_store->get(CK::opQueue(m_owner));
    m_queue.remove("9_missing");
    EXPECT_EQ(*m_store->get(CK::opQueue(m_owner)), before);
    m_queue.remove("1_a");
    EXPECT_EQ(m_queue.load().size(), 1u);
    // Clearing takes the key out of the store instead of writing an empty list, and clearing again
    // with nothing stored is allowed.
    m_queue.clear();
    EXPECT_EQ(m_store->get(CK::opQueue(m_owner)), std::nullopt);
    m_queue.clear();
}

TEST_F(OperationQueueTest, EachSignedInUserHasAQueueOfTheirOwn)
{
    m_queue.enqueue(entry("1_a", OpType::deleteScene, ofId("a")));
    const protocol::Uuid other = protocol::Uuid::random();
    // A const queue can still enqueue and clear, because the entries are in the store and not in
    // the object.
    const OperationQueue othersQueue(m_store, other, m_clock);
    EXPECT_TRUE(othersQueue.load().empty()) << "another author's session never replays these writes";
    // If the two owners shared one key, this write and clear would take 1_a with them.
    othersQueue.enqueue(entry("2_b", OpType::deleteChapter, ofId("b")));
    othersQueue.clear();
    ASSERT_EQ(m_queue.load().size(), 1u);
    EXPECT_EQ(m_queue.load().front().id, QStringLiteral("1_a"));
    // Clearing the content cache keeps every author's queue.
    othersQueue.enqueue(entry("3_c", OpType::deleteChapter, ofId("c")));
    m_store->clearContentCache();
    EXPECT_EQ(m_queue.load().size(), 1u);
    EXPECT_EQ(othersQueue.load().size(), 1u);
}

TEST_F(OperationQueueTest, AnEntryThatCannotBeWrittenIsReportedToTheWriter)
{
    // A folder where the queue file belongs can be neither read nor renamed over: the writer
    // must hear of it (the read fails first now).
    ASSERT_TRUE(QDir(m_store->folder()).mkdir(CacheStore::fileNameFor(CK::opQueue(m_owner))));
    EXPECT_THROW(m_queue.enqueue(entry("1_a", OpType::deleteScene, ofId("a"))), FileReadError);
    // Only files are listed, so the folder that blocks the queue does not count, but a leftover
    // temporary file would.
    EXPECT_EQ(QDir(m_store->folder()).entryList(QDir::Files), QStringList{});   // no temporary file left
}

TEST_F(OperationQueueTest, TwoEntriesMadeInOneClockTickGetDifferentIds)
{
    const QString first = m_queue.newEntryId(QStringLiteral("scene"));
    const QString second = m_queue.newEntryId(QStringLiteral("scene"));   // the clock has not moved
    EXPECT_NE(first, second);
    m_queue.enqueue(OperationEntry{first, OpType::saveSceneContent, Json{{"sceneId", "s"}}, m_queue.nowMilliseconds()});
    m_queue.enqueue(OperationEntry{second, OpType::saveSceneContent, Json{{"sceneId", "s"}}, m_queue.nowMilliseconds()});
    m_queue.remove(first);   // removing one must not take the other with it
    ASSERT_EQ(m_queue.load().size(), 1u);
    EXPECT_EQ(m_queue.load()[0].id, second);
    // The kind and payload differ, yet the entry is refused: remove() is given nothing but an id,
    // so an id may stand for one entry only.
    EXPECT_THROW(m_queue.enqueue(OperationEntry{second, OpType::renameScene, {}, 0}), QueueError);
}

TEST_F(OperationQueueTest, TwoUnreadableFilesInOneTickAreBothKept)
{
    // Both texts break off in the middle of the JSON, and they differ so that the two files can be
    // told apart by content.
    for (const char *text : {"[{", "[{\"id\":"}) {
        m_store->put(CK::opQueue(m_owner), QString::fromLatin1(text));
        EXPECT_TRUE(m_queue.load().empty());   // the clock has not moved between the two
    }
    const QDir folder(m_store->folder());
    const QStringList aside = folder.entryList({"op_queue_unreadable_*"}, QDir::Files, QDir::Name);
    // Had both files been given the same name, one would have replaced the other and an author's
    // entries would be gone.
    ASSERT_EQ(aside.size(), 2);
    EXPECT_EQ(m_notices.size(), 2);
    QStringList texts;
    for (const QString &name : aside) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        texts.append(QString::fromUtf8(file.readAll()));
    }
    EXPECT_TRUE(texts.contains("[{") && texts.contains("[{\"id\":"));
}

struct UnreadableCase { const char *name; QString text; };
// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from OperationQueueTest.
class UnreadableQueue : public OperationQueueTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableQueue, IsSetAsideAndTheAuthorToldNotOverwritten)
{
    m_store->put(CK::opQueue(m_owner), GetParam().text);
    m_clock.advance(std::chrono::milliseconds(42));
    EXPECT_TRUE(m_queue.load().empty());
    ASSERT_EQ(m_notices.size(), 1);
    const QStringList aside = QDir(m_store->folder()).entryList({"op_queue_unreadable_*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The notice has to name the file, so that the author can find the entries that were set
    // aside.
    EXPECT_TRUE(m_notices[0].contains(aside[0]));

    // With the unreadable file out of the way the queue works again, and the new entry goes into a
    // fresh list instead of over the old text.
    m_queue.enqueue(entry("1_new", OpType::createNote));
    EXPECT_EQ(m_queue.load().size(), 1u);
    QFile kept(m_store->folder() + u'/' + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), GetParam().text);   // the unread entries are all there
    m_store->clearContentCache();
    EXPECT_TRUE(kept.exists());
}

// The last two rows are valid JSON lists with a bad entry. In unknown_kind the first entry would
// decode by itself, yet load() gives back nothing and the whole file is set aside, so no entry is
// dropped unnoticed.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableQueue, ::testing::Values(
    UnreadableCase{"not_json", "[{\"id\":"},
    UnreadableCase{"not_a_list", "{}"},
    UnreadableCase{"unknown_kind", R"([{"id":"1","type":"renameScene","payload":{},"createdAt":1},)"
                                   R"({"id":"2","type":"teleport","payload":{},"createdAt":2}])"},
    UnreadableCase{"wrong_shape", R"([{"id":"1","type":"renameScene","payload":"x","createdAt":1}])"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
