// tests/app/operation_replay_test.cpp: what each queued kind sends, against a scripted server
// that records the requests: the endpoint, the method, the arguments taken from the payload,
// and the id a create answers.
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "app/local/operation_replay.h"
#include "app/state/deleted_scene_rescue.h"
#include "app/state/screenplay_state.h"
#include "app/state/session_state.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/app/switchable_connectivity.h"
#include "tests/protocol/client/test_http_server.h"
#include "tests/support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace protocol;
using protocol::testing::Answer;
using protocol::testing::finish;

// Performs queued entries through replayOperation against a local HTTP server with scripted
// answers, then looks at the requests it recorded. The fixture overrides the container's providers
// with a client for that server, a cache store in a temporary folder and a connectivity source
// that a test can switch. The table covers kinds that send one request each; the tests after it
// cover a timeline that needs several, a screenplay save and its reading with and without the
// server, and a rescue whose container goes away first. Answers have to be scripted before the
// call that needs them is awaited.
const Uuid kReplayId = Uuid::parse(u"0f0e0d0c-0b0a-4908-8706-050403020100");
const Uuid kOther = Uuid::parse(u"1f1e1d1c-1b1a-4918-8716-151413121110");

std::string text(const Uuid &id) { return id.toString().toStdString(); }
template<typename R> std::string recordText(R record) { return common::writeJson(record.toJson()); }
template<typename R> QByteArray answerOf(R record) { return QByteArray::fromStdString(common::writeJson(record.toJson())); }

// payload and answer are functions, so their records are built when the test runs and not while
// GoogleTest sets up the table.
struct KindCase
{
    const char *name;
    OpType type;
    std::function<Json()> payload;
    QString path;
    std::string method;
    std::function<QByteArray()> answer;       // what the server sends back
    // Only the presence of these names is checked: their values are not compared, and a request
    // may carry others.
    std::vector<std::string> sentKeys;        // argument names the request must carry
    bool answersAnId = false;                 // a create: its result is the answered record's id
};

// The order of the members matters. The client needs the server's address and the store needs the
// folder, and the container comes last so that it is destroyed first, while the client it holds a
// plain pointer to still exists.
class OperationKinds : public ::testing::TestWithParam<KindCase>
{
protected:
    // The body runs after the members declared below it have been built, so it can hand them to
    // the container.
    OperationKinds()
    {
        m_container.overrideWithValue(clientProvider, &m_client);
        m_container.overrideWithValue(cacheStoreProvider, m_store);
        // Handed over as the base type, while m_connectivity keeps the concrete one so that a test
        // can call setOnline() on it.
        m_container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(m_connectivity));
    }
    std::shared_ptr<testing::SwitchableConnectivity> m_connectivity = std::make_shared<testing::SwitchableConnectivity>();
    protocol::testing::TestHttpServer m_server;
    Client m_client{m_server.baseUrl()};
    QTemporaryDir m_folder;
    std::shared_ptr<CacheStore> m_store = CacheStore::open(m_folder.path());
    ProviderContainer m_container;
};

TEST_P(OperationKinds, SendsItsCallFromThePayload)
{
    const KindCase &row = GetParam();
    // Built once and kept: a second call could give the record another id, and the id compared at
    // the end has to be the one the server sent.
    const QByteArray answer = row.answer();
    m_server.script(row.path, Answer{200, answer});
    const std::optional<QString> result = finish(replayOperation(m_container, OperationEntry{QStringLiteral("1_x"), row.type, row.payload(), 0}));

    // One entry has to cause exactly one request. The path gives only the endpoint, so the call
    // itself is recognised by the method name in the body.
    ASSERT_EQ(m_server.requests().size(), 1u);
    EXPECT_EQ(m_server.requests()[0].path, row.path);
    const Json body = common::parseJson(m_server.requests()[0].body);
    EXPECT_EQ(body.value("method", std::string()), row.method);
    for (const std::string &key : row.sentKeys)
        EXPECT_TRUE(body.contains(key)) << key << " in " << common::writeJson(body);
    // A create hands back the id from the server's answer and not the tempId it was queued under;
    // the other kinds have to give no result.
    if (row.answersAnId)
        EXPECT_EQ(result, QString::fromStdString(common::parseJson(answer).at("id").get<std::string>()));
    else
        EXPECT_FALSE(result);
}

// Records whose JSON lacks "id" reach the server under an id of their own.
template<typename R>
Json withoutId(R record)
{
    Json json = record.toJson();
    json.erase("id");
    return json;
}

// Payload names and argument names differ in places: orderedIds is sent as orderedPartIds, and
// createTask sends profileId as authorProfileId. Where the payload holds a null, as for subtitle,
// partId or newParentId, the row leaves that argument out of its expected names, so it does not
// fix how a null is sent. createTimelineLane is the one create here without answersAnId: its
// payload has no tempId, and its result has to be empty although the answer carries an id.
INSTANTIATE_TEST_SUITE_P(Kinds, OperationKinds, ::testing::Values(
    KindCase{"reorderScene", OpType::reorderScene, [] { return Json{{"sceneId", text(kReplayId)}, {"moveUp", true}}; },
             QStringLiteral("/projects"), "reorderScene", [] { return QByteArray("[]"); }, {"sceneId", "moveUp"}},
    KindCase{"renamePart_without_subtitle", OpType::renamePart,
             [] { return Json{{"id", text(kReplayId)}, {"title", "Part"}, {"subtitle", nullptr}}; },
             QStringLiteral("/bookPart"), "renamePart", [] { return answerOf(BookPart{}); }, {"partId", "title"}},
    KindCase{"assignChapterToPart_out_of_any", OpType::assignChapterToPart,
             [] { return Json{{"chapterId", text(kReplayId)}, {"partId", nullptr}}; },
             QStringLiteral("/bookPart"), "assignChapterToPart", [] { return answerOf(Chapter{}); }, {"chapterId"}},
    KindCase{"reorderParts", OpType::reorderParts, [] { return Json{{"orderedIds", Json::array({text(kReplayId), text(kOther)})}}; },
             QStringLiteral("/bookPart"), "reorderParts", [] { return QByteArray("null"); }, {"orderedPartIds"}},
    KindCase{"createWorldNode", OpType::createWorldNode,
             [] { return Json{{"tempId", text(kReplayId)}, {"nodeJson", common::writeJson(withoutId(WorldNode{}))}}; },
             QStringLiteral("/world"), "createNode", [] { return answerOf(WorldNode{}); }, {"node"}, true},
    KindCase{"moveWorldNode", OpType::moveWorldNode,
             [] { return Json{{"id", text(kReplayId)}, {"newParentId", nullptr}, {"newSortOrder", 3}}; },
             QStringLiteral("/world"), "moveNode", [] { return QByteArray("true"); }, {"nodeId", "newSortOrder"}},
    KindCase{"updateMindMap", OpType::updateMindMap, [] { return Json{{"id", text(kReplayId)}, {"mindMapJson", recordText(MindMap{})}}; },
             QStringLiteral("/mindMap"), "updateMindMap", [] { return answerOf(MindMap{}); }, {"mindMap"}},
    KindCase{"createResearchBoard", OpType::createResearchBoard,
             [] { return Json{{"tempId", text(kReplayId)}, {"boardJson", recordText(ResearchBoard{})}}; },
             QStringLiteral("/researchBoard"), "createResearchBoard", [] { return answerOf(ResearchBoard{}); }, {"researchBoard"}, true},
    KindCase{"deleteResearchBoard", OpType::deleteResearchBoard, [] { return Json{{"id", text(kReplayId)}}; },
             QStringLiteral("/researchBoard"), "deleteResearchBoard", [] { return QByteArray("true"); }, {"researchBoardId"}},
    KindCase{"createPlot", OpType::createPlot,
             [] { return Json{{"tempId", text(kReplayId)}, {"requestJson", recordText(NewPlotRequest{.projectId = kOther, .name = "P"})}}; },
             QStringLiteral("/plot"), "createPlotFromRequest", [] { return answerOf(Plot{}); }, {"request"}, true},
    KindCase{"archivePlot", OpType::archivePlot, [] { return Json{{"id", text(kReplayId)}}; },
             QStringLiteral("/plot"), "archivePlot", [] { return answerOf(Plot{}); }, {"plotId"}},
    KindCase{"createPlotScene", OpType::createPlotScene,
             [] { return Json{{"tempId", text(kReplayId)}, {"requestJson", recordText(NewPlotSceneRequest{.plotChapterId = kOther, .title = "S"})}}; },
             QStringLiteral("/plot"), "createPlotSceneFromRequest", [] { return answerOf(PlotScene{}); }, {"request"}, true},
    KindCase{"assignPlotChapterToPart", OpType::assignPlotChapterToPart,
             [] { return Json{{"chapterId", text(kReplayId)}, {"partId", text(kOther)}}; },
             QStringLiteral("/plot"), "assignChapterToPart", [] { return answerOf(PlotChapter{}); }, {"chapterId", "partId"}},
    KindCase{"updateTimelineEvent", OpType::updateTimelineEvent,
             [] { return Json{{"eventJson", recordText(TimelineEvent{})}, {"sceneIds", Json::array({text(kReplayId)})}, {"worldNodeIds", Json::array()}}; },
             QStringLiteral("/timeline"), "updateTimelineEvent", [] { return answerOf(TimelineEvent{}); }, {"event", "sceneIds", "worldNodeIds"}},
    KindCase{"createTimelineEvent_gets_a_fresh_id", OpType::createTimelineEvent,
             [] { return Json{{"tempId", text(kReplayId)}, {"eventJson", recordText(TimelineEvent{.id = kReplayId})}, {"sceneIds", Json::array()}, {"worldNodeIds", Json::array()}}; },
             QStringLiteral("/timeline"), "createTimelineEvent", [] { return answerOf(TimelineEvent{}); }, {"event"}, true},
    KindCase{"createTimelineLane_maps_nothing", OpType::createTimelineLane, [] { return Json{{"laneJson", recordText(TimelineLane{.id = kReplayId})}}; },
             QStringLiteral("/timeline"), "createTimelineLane", [] { return answerOf(TimelineLane{.id = kReplayId}); }, {"lane"}},
    KindCase{"createNote", OpType::createNote, [] { return Json{{"tempId", text(kReplayId)}, {"noteJson", recordText(Note{})}}; },
             QStringLiteral("/note"), "createNote", [] { return answerOf(Note{}); }, {"note"}, true},
    KindCase{"deletePlanningFolder", OpType::deletePlanningFolder, [] { return Json{{"id", text(kReplayId)}}; },
             QStringLiteral("/planningFolder"), "deleteFolder", [] { return QByteArray("true"); }, {"folderId"}},
    KindCase{"createTask", OpType::createTask,
             [] { return Json{{"tempId", text(kReplayId)}, {"profileId", text(kOther)}, {"taskJson", recordText(protocol::Task{})}}; },
             QStringLiteral("/task"), "createTask", [] { return answerOf(protocol::Task{}); }, {"task", "authorProfileId"}, true},
    KindCase{"updateTask", OpType::updateTask, [] { return Json{{"id", text(kReplayId)}, {"profileId", text(kOther)}, {"taskJson", recordText(protocol::Task{})}}; },
             QStringLiteral("/task"), "updateTask", [] { return answerOf(protocol::Task{}); }, {"task"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Gives the tests below the same server, client and container in a suite of their own. They are
// not parameterized, so GetParam() must not be called in them.
class ReplayCalls : public OperationKinds {};

TEST_F(ReplayCalls, AQueuedTimelineCreatesItsLanesThenItsEventsUnderTheNewId)
{
    Timeline timeline{.id = kReplayId, .name = QStringLiteral("Ages")};
    // The lane and the events still carry the timeline's offline id, which the replay has to
    // exchange for the one the server answers.
    timeline.lanes = RecordList<TimelineLane>{TimelineLane{.timelineId = kReplayId, .name = QStringLiteral("Lane")}};
    timeline.events = RecordList<TimelineEvent>{TimelineEvent{.timelineId = kReplayId, .title = QStringLiteral("One")},
                                                TimelineEvent{.timelineId = kReplayId, .title = QStringLiteral("Two")}};
    const Timeline created{.id = kOther, .name = QStringLiteral("Ages")};
    // Three answers stand against four requests, so the last one has to serve both events.
    m_server.script(QStringLiteral("/timeline"), std::deque<Answer>{Answer{200, answerOf(created)}, Answer{200, answerOf(TimelineLane{})},
                                                                    Answer{200, answerOf(TimelineEvent{})}});
    const Json payload{{"tempId", text(kReplayId)}, {"timelineJson", recordText(timeline)}};

    // The result is the id of the timeline alone; the ids answered for the lane and the events do
    // not appear in it.
    EXPECT_EQ(finish(replayOperation(m_container, OperationEntry{QStringLiteral("1_t"), OpType::createTimeline, payload, 0})),
              kOther.toString());
    std::vector<std::string> methods;
    for (const auto &request : m_server.requests()) {
        const Json body = common::parseJson(request.body);
        methods.push_back(body.at("method").get<std::string>());
        // The first request creates the timeline and is skipped here. Each later one has to name
        // kOther, the id from the first answer, because the server does not know the timeline by
        // kReplayId.
        if (methods.size() > 1) {
            const Json sent = body.contains("lane") ? body.at("lane") : body.at("event");
            EXPECT_EQ(sent.at("timelineId"), text(kOther));
        }
    }
    // The timeline comes first because the others need its new id, then the lane, then the events
    // in the order they had in the record.
    EXPECT_EQ(methods, (std::vector<std::string>{"createTimeline", "createTimelineLane", "createTimelineEvent", "createTimelineEvent"}));
}

TEST_F(ReplayCalls, AScreenplaySaveSendsTheRevisionItStartedFrom)
{
    const ScreenplayDocument saved{.id = kReplayId};
    m_server.script(QStringLiteral("/screenplay"), Answer{200, answerOf(saved)});
    // blocksJson is a list written as text, so the replay has to parse it before it can send the
    // blocks as a real list.
    const Json payload{{"documentId", text(kReplayId)},
                       {"blocksJson", common::writeJson(Json::array({ScreenplayBlock{.documentId = kReplayId, .text = QStringLiteral("INT.")}.toJson()}))},
                       {"now", "2026-03-01T10:00:00.000Z"},
                       {"expectedRevisionToken", "rev-7"}};
    finish(replayOperation(m_container, OperationEntry{QStringLiteral("1_s"), OpType::saveScreenplayBlocks, payload, 0}));
    const Json body = common::parseJson(m_server.requests().at(0).body);
    EXPECT_EQ(body.at("method"), "saveBlocks");
    // The token has to come from the queued payload: the test puts no screenplay in the cache from
    // which another could be taken.
    EXPECT_EQ(body.at("expectedRevisionToken"), "rev-7");
    EXPECT_EQ(body.at("blocks").size(), 1u);
}

TEST_F(ReplayCalls, TheScreenplayIsReadFromTheServerOnlineAndFromTheCacheOffline)
{
    ScreenplayDocument cached{.id = kReplayId, .title = QStringLiteral("Old")};
    // The cached title differs from the server's, so the title that comes back shows which of the
    // two was read.
    m_store->put(CK::screenplayDocument(kReplayId), QString::fromStdString(recordText(cached)));
    m_server.script(QStringLiteral("/screenplay"), Answer{200, answerOf(ScreenplayDocument{.id = kReplayId, .title = QStringLiteral("New")})});
    const auto &document = screenplayDocumentProvider(std::optional<Uuid>(kReplayId));

    EXPECT_EQ(finish(futureOf(m_container, document))->title, QStringLiteral("New"));   // online: the server's, not the cached one
    // Reading online also replaces the cached copy. The two steps below rely on this: with the old
    // copy still in place they would get "Old".
    EXPECT_EQ(ScreenplayDocument::fromJson(common::parseJson(m_store->get(CK::screenplayDocument(kReplayId))->toStdString())).title,
              QStringLiteral("New"));

    m_server.script(QStringLiteral("/screenplay"), Answer{500, "{}"});
    // Without this the provider could hand out the value it already holds, and neither the failing
    // server nor the cache would be tried.
    m_container.invalidate(document);
    EXPECT_EQ(finish(futureOf(m_container, document))->title, QStringLiteral("New"));   // the server failed: the cached copy

    m_connectivity->setOnline(false);
    m_container.invalidate(document);
    // Counted after the failed read, so that the comparison below covers the offline read alone.
    const size_t asked = m_server.requests().size();
    EXPECT_EQ(finish(futureOf(m_container, document))->title, QStringLiteral("New"));
    EXPECT_EQ(m_server.requests().size(), asked);   // offline: the server is not asked
}

// A window closed while the new scene for a deleted scene's words was being made: the server's
// answer, come after the window's container went, reaches nothing of it (the words wait in the
// recovery copy), and the rescue ends as a closed client's call.
TEST(DeletedSceneRescue, AnAnswerAfterTheWindowClosedTouchesNothingOfIt)
{
    protocol::testing::TestHttpServer server;
    Client client{server.baseUrl()};
    const QByteArray made = answerOf(Scene{.id = kOther, .chapterId = kReplayId, .title = QStringLiteral("Thaw (recovered)")});
    // hold keeps the answer back until release() is called, which leaves time to destroy the
    // container while the request is still waiting.
    server.script(QStringLiteral("/projects"), Answer{.body = made, .hold = true});
    // Held by pointer so that it can be destroyed in the middle of the test, while the client and
    // server, being locals, live on to its end.
    auto container = std::make_unique<ProviderContainer>();
    container->overrideWithValue(clientProvider, &client);
    const DeletedScene gone{.id = kOther, .title = QStringLiteral("Thaw"), .chapterId = kReplayId};
    const SceneWords words{.content = QStringLiteral(R"({"ops":[{"insert":"Kept words\n"}]})"), .wordCount = 2};
    QCoro::Task<RescuedWords> rescue = rescueDeletedSceneWords(*container, gone, words);
    // The request has to have reached the server before the container goes; otherwise the test
    // would not show what a late answer does.
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return server.heldCount() == 1; }));

    container.reset();
    // The answer is a successful one, so the failure expected next comes from the closed container
    // and not from the server.
    server.release(Answer{.body = made});
    // The task is moved in because a coroutine task has a single owner and cannot be copied.
    EXPECT_TRUE(protocol::testing::failureOf<ServerClientClosed>(std::move(rescue)));
    // The one request is the creation of the new scene. A second would mean the rescue had carried
    // on after the answer arrived.
    EXPECT_EQ(server.requests().size(), 1u) << "the words were sent on for a window that had closed";
}

} // namespace
} // namespace brevadine::app
