// tests/server/planning_items_test.cpp: notes, mind maps and research boards through the real
// client: each kind listed by project, saved with the server's ids and times, and refused to
// another author.
#include "protocol/client/call_errors.h"
#include "server/planning/link_previews.h"
#include "tests/server/author_fixtures.h"

#include <QTcpServer>

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

class PlanningItems : public AnnsProjectFixture {};

// One body for the three kinds: the calls of each.
template<typename Item, typename Endpoint>
struct ItemCalls
{
    QCoro::Task<Item> (Endpoint::*create)(const Item &) const;
    QCoro::Task<Item> (Endpoint::*update)(const Item &) const;
    QCoro::Task<bool> (Endpoint::*remove)(Uuid) const;
    QCoro::Task<RecordList<Item>> (Endpoint::*list)(Uuid) const;
};

template<typename Item, typename Endpoint>
void checkKind(SignedInAuthor &ann, SignedInAuthor &bob, Endpoint Client::*endpoint, const ItemCalls<Item, Endpoint> &calls,
               const Project &project)
{
    Endpoint &own = ann.client.get()->*endpoint;
    Endpoint &other = bob.client.get()->*endpoint;
    Item sent{.projectId = project.id, .name = QStringLiteral(" Ideas ")};
    const Item created = finish((own.*calls.create)(sent));
    EXPECT_NE(created.id, sent.id);
    EXPECT_EQ(created.name, QStringLiteral("Ideas"));
    Item second = sent;
    second.name = QStringLiteral("More");
    finish((own.*calls.create)(second));
    RecordList<Item> listed = finish((own.*calls.list)(project.id));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.front().id, created.id);

    Item changed = created;
    changed.content = QStringLiteral("{}");
    changed.projectId = Uuid::random();   // not the client's to move
    const Item saved = finish((own.*calls.update)(changed));
    EXPECT_EQ(saved.projectId, project.id);
    EXPECT_EQ(saved.content, QStringLiteral("{}"));
    EXPECT_TRUE(saved.updatedAt);
    Item inFolder = created;
    inFolder.folderId = Uuid::random();   // a folder that does not exist
    EXPECT_TRUE(failureOf<ServerCallNotFound>((own.*calls.update)(inFolder)));

    EXPECT_TRUE(failureOf<ServerCallForbidden>((other.*calls.create)(sent)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>((other.*calls.update)(created)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>((other.*calls.remove)(created.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>((other.*calls.list)(project.id)));

    EXPECT_TRUE(finish((own.*calls.remove)(created.id)));
    listed = finish((own.*calls.list)(project.id));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().name, QStringLiteral("More"));
    EXPECT_TRUE(failureOf<ServerCallNotFound>((own.*calls.remove)(created.id)));
}

TEST_F(PlanningItems, NotesKeepTheirOrderAndTheirAuthor)
{
    checkKind<Note, EndpointNote>(*ann, *bob, &Client::note,
                                  {&EndpointNote::createNote, &EndpointNote::updateNote, &EndpointNote::deleteNote,
                                   &EndpointNote::getNotesForProject},
                                  project);
}

TEST_F(PlanningItems, MindMapsKeepTheirOrderAndTheirAuthor)
{
    checkKind<MindMap, EndpointMindMap>(*ann, *bob, &Client::mindMap,
                                        {&EndpointMindMap::createMindMap, &EndpointMindMap::updateMindMap,
                                         &EndpointMindMap::deleteMindMap, &EndpointMindMap::getMindMapsForProject},
                                        project);
}

TEST_F(PlanningItems, ResearchBoardsKeepTheirOrderAndTheirAuthor)
{
    checkKind<ResearchBoard, EndpointResearchBoard>(
        *ann, *bob, &Client::researchBoard,
        {&EndpointResearchBoard::createResearchBoard, &EndpointResearchBoard::updateResearchBoard,
         &EndpointResearchBoard::deleteResearchBoard, &EndpointResearchBoard::getResearchBoardsForProject},
        project);
}

TEST_F(PlanningItems, LinkPreviewsComeOnlyFromWhatTheServerStored)
{
    // A listener on loopback that would see any fetch of the address.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString unknown = QStringLiteral("http://127.0.0.1:%1/page").arg(listener.serverPort());
    EXPECT_FALSE(finish(ann->client->researchBoard.scrapeMetadata(unknown)));
    EXPECT_FALSE(listener.hasPendingConnections());

    storeLinkPreview(server->records(), LinkMetadata{.url = QStringLiteral("https://example.org/a"), .title = QStringLiteral("A page")});
    const std::optional<LinkMetadata> stored = finish(bob->client->researchBoard.scrapeMetadata(QStringLiteral("https://example.org/a")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("A page"));
}

} // namespace
} // namespace brevadine::server::testing
