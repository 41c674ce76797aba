// tests/app/planning_items_replay_test.cpp: notes, mind maps and research boards written
// offline reach the local server under its ids; online writes read back through the lists and
// announce themselves by kind.
#include "app/events/state_events.h"
#include "app/state/planning_items.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

// What differs between the kinds in these tests.
template<typename Item>
struct Kind;

// Notes are the silent kind: creating one online fires no event, so the test expects a count of 0
// where the other two kinds expect 1.
template<>
struct Kind<Note>
{
    static const auto &list() { return notesProvider; }
    static QString key(const Uuid &projectId) { return CK::notes(projectId); }
    static QCoro::Task<RecordList<Note>> onServer(Client &c, Uuid projectId) { return c.note.getNotesForProject(projectId); }
    static std::vector<std::string> deletePayloadKeys() { return {"id"}; }
    static bool announces() { return false; }
};

// The queued delete of a mind map also carries its project id, unlike the other two kinds.
template<>
struct Kind<MindMap>
{
    static const auto &list() { return mindMapsProvider; }
    static QString key(const Uuid &projectId) { return CK::mindMaps(projectId); }
    static QCoro::Task<RecordList<MindMap>> onServer(Client &c, Uuid projectId) { return c.mindMap.getMindMapsForProject(projectId); }
    static std::vector<std::string> deletePayloadKeys() { return {"id", "projectId"}; }
    static bool announces() { return true; }
};

// Mixes the other two: the delete payload is the id alone, as for notes, but writes are announced,
// as for mind maps.
template<>
struct Kind<ResearchBoard>
{
    static const auto &list() { return researchBoardsProvider; }
    static QString key(const Uuid &projectId) { return CK::researchBoards(projectId); }
    static QCoro::Task<RecordList<ResearchBoard>> onServer(Client &c, Uuid projectId)
    {
        return c.researchBoard.getResearchBoardsForProject(projectId);
    }
    static std::vector<std::string> deletePayloadKeys() { return {"id"}; }
    static bool announces() { return true; }
};

// Instantiated once for each item type, with the differences taken from Kind<Item>. Because the
// base class depends on the template parameter, test bodies must reach fixture members through
// this->.
template<typename Item>
class PlanningItemsReplay : public DeviceFixture
{
protected:
    PlanningItemsReplay() : projectId(serverTree()->id) {}

    // Collects the keys in the order the JSON object yields them. The result is compared as a
    // whole, so an extra key fails the test just as a missing one does.
    std::vector<std::string> keysOf(const Json &payload) const
    {
        std::vector<std::string> keys;
        for (auto it = payload.begin(); it != payload.end(); ++it)
            keys.push_back(it.key());
        return keys;
    }
    RecordList<Item> serverItems() { return finish(Kind<Item>::onServer(*author->client, projectId)); }

    Uuid projectId;
};

using Kinds = ::testing::Types<Note, MindMap, ResearchBoard>;
// A further kind needs its own Kind specialization as well as a place in this type list.
TYPED_TEST_SUITE(PlanningItemsReplay, Kinds);

TYPED_TEST(PlanningItemsReplay, OfflineWritesArriveUnderTheServersIds)
{
    using Actions = PlanningItemActions<TypeParam>;
    // Declared before the listener, which appends to it by reference, so that it outlives the
    // handle.
    std::vector<QString> fired;
    const auto listening = appEventBus(*this->container).listen([&](const std::shared_ptr<const AppEvent> &event) { fired.push_back(event->toString()); });
    // Created online, so the offline delete below concerns an item the server really holds.
    const TypeParam doomed = finish(Actions::create(*this->container, TypeParam{.projectId = this->projectId, .name = QStringLiteral("Doomed")}));
    EXPECT_EQ(fired.size(), Kind<TypeParam>::announces() ? 1u : 0u);

    this->setOnline(false);
    TypeParam local = finish(Actions::create(*this->container, TypeParam{.projectId = this->projectId, .name = QStringLiteral("Ideas")}));
    const Json created = this->queue().pending.back().payload;
    // The queued create names the local id as tempId, the same id the cached item and the later
    // update use.
    EXPECT_EQ(created.at("tempId"), local.id.toString().toStdString());
    // The content is JSON text kept in a string, and it must come back from the server character
    // for character.
    local.content = QStringLiteral(R"({"v":1})");
    finish(Actions::update(*this->container, local));
    finish(Actions::remove(*this->container, doomed));
    EXPECT_EQ(this->keysOf(this->queue().pending.back().payload), Kind<TypeParam>::deletePayloadKeys());
    EXPECT_EQ(fired.size(), Kind<TypeParam>::announces() ? 1u : 0u);   // nothing more while offline
    // Decodes the cache entry directly, so the check depends on what the actions stored and not on
    // a provider's answer.
    const std::vector<TypeParam> cached =
        decodedList<TypeParam>(*this->store->get(Kind<TypeParam>::key(this->projectId)), &TypeParam::fromJson, "items");
    ASSERT_EQ(cached.size(), 1u);   // the item made offline, as saved; the deleted one is not in it
    EXPECT_EQ(cached.front().id, local.id);
    EXPECT_EQ(cached.front().content, local.content);

    this->setOnline(true);
    ASSERT_TRUE(this->replayEnded());
    EXPECT_FALSE(this->queue().lastError);
    EXPECT_TRUE(this->queue().pending.empty());
    const RecordList<TypeParam> onServer = this->serverItems();
    ASSERT_EQ(onServer.size(), 1u);
    // The item now has the server's id, and the cache check below makes sure that the local one is
    // gone from every file.
    EXPECT_NE(onServer.front().id, local.id);
    EXPECT_EQ(onServer.front().name, QStringLiteral("Ideas"));
    EXPECT_EQ(onServer.front().content, QStringLiteral(R"({"v":1})"));
    EXPECT_EQ(this->cacheFilesHolding(local.id.toString()), QStringList());

    // Online, the list reads back what was written.
    TypeParam renamed = onServer.front();
    // The copy comes from the server's record and so carries the server's id. An update made with
    // local would still use the old one.
    renamed.name = QStringLiteral("Renamed");
    finish(Actions::update(*this->container, renamed));
    const RecordList<TypeParam> listed = finish(futureOf(*this->container, Kind<TypeParam>::list()(std::optional(this->projectId))));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().name, QStringLiteral("Renamed"));
    // With no project chosen the list is empty, even though the project above has an item.
    EXPECT_TRUE(finish(futureOf(*this->container, Kind<TypeParam>::list()(std::nullopt))).empty());
}

} // namespace
} // namespace brevadine::app::testing
