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
    QCoro::Task<Item> (*update)(const Endpoint &, const Item &);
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
    const Item saved = finish(calls.update(own, changed));
    EXPECT_EQ(saved.projectId, project.id);
    EXPECT_EQ(saved.content, QStringLiteral("{}"));
    EXPECT_TRUE(saved.updatedAt);
    Item inFolder = created;
    inFolder.folderId = Uuid::random();   // a folder that does not exist
    EXPECT_TRUE(failureOf<ServerCallNotFound>(calls.update(own, inFolder)));

    EXPECT_TRUE(failureOf<ServerCallForbidden>((other.*calls.create)(sent)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(calls.update(other, created)));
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
                                  {&EndpointNote::createNote, [](const EndpointNote &e, const Note &n) { return e.updateNote(n); }, &EndpointNote::deleteNote,
                                   &EndpointNote::getNotesForProject},
                                  project);
}

// A note saved on the version it was based on is stored; one based on an older version is
// refused and writes nothing; one naming no version is stored as it comes.
TEST_F(PlanningItems, ANoteSavedOnAnOlderVersionIsRefused)
{
    const EndpointNote &notes = ann->client->note;
    const Note made = finish(notes.createNote(Note{.projectId = project.id, .name = QStringLiteral("Ice")}));
    Note desk = made;
    desk.content = QStringLiteral("Laptop line on the ice.");
    const Note deskSaved = finish(notes.updateNote(desk, made.createdAt.toIsoString()));
    ASSERT_TRUE(deskSaved.updatedAt);
    EXPECT_GT(*deskSaved.updatedAt, made.createdAt);

    Note laptop = made;
    laptop.content = QStringLiteral("Desk line too.");
    const auto refused = protocol::testing::failureOf<ServerCallException>(notes.updateNote(laptop, made.createdAt.toIsoString()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 409);
    const auto storedContent = [&] { return finish(notes.getNotesForProject(project.id)).front().content; };
    EXPECT_EQ(storedContent(), deskSaved.content) << "a refused save writes nothing";

    laptop.content = QStringLiteral("Both lines.");
    const Note again = finish(notes.updateNote(laptop, deskSaved.updatedAt->toIsoString()));
    EXPECT_GT(*again.updatedAt, *deskSaved.updatedAt) << "two saves within a tick still differ";
    laptop.content = QStringLiteral("From an older caller.");
    EXPECT_EQ(finish(notes.updateNote(laptop)).content, laptop.content);
    EXPECT_EQ(storedContent(), laptop.content);
}

TEST_F(PlanningItems, MindMapsKeepTheirOrderAndTheirAuthor)
{
    checkKind<MindMap, EndpointMindMap>(*ann, *bob, &Client::mindMap,
                                        {&EndpointMindMap::createMindMap, [](const EndpointMindMap &e, const MindMap &m) { return e.updateMindMap(m); },
                                         &EndpointMindMap::deleteMindMap, &EndpointMindMap::getMindMapsForProject},
                                        project);
}

TEST_F(PlanningItems, ResearchBoardsKeepTheirOrderAndTheirAuthor)
{
    checkKind<ResearchBoard, EndpointResearchBoard>(
        *ann, *bob, &Client::researchBoard,
        {&EndpointResearchBoard::createResearchBoard, [](const EndpointResearchBoard &e, const ResearchBoard &b) { return e.updateResearchBoard(b); },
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
