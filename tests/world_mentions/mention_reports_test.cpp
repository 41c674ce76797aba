// tests/world_mentions/mention_reports_test.cpp: a scan's report reaching the local server: the
// record follows each scan, and a scene's first scan is sent even when it found nothing, so that a
// mention deleted while the scene was closed leaves the record.
#include "app/components/manuscript/mention_reports.h"
#include "tests/server/server_fixture.h"

namespace {

using namespace brevadine::app;
using namespace brevadine::protocol;
using brevadine::protocol::testing::finish;
using namespace Qt::StringLiterals;

class MentionReportsTest : public brevadine::server::testing::ServerFixture
{
protected:
    // Each test gets its own author, project, book, chapter and scene, built in that order because
    // each request needs the id or record that the one before returned.
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that method, so without
        // this check the code below would go on to register an author on a fixture that is not
        // ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        author = registerAuthor(u"ada@example.org"_s);
        project = finish(author->client->projects.createProject(NewProjectRequest{.authorProfile = author->profile, .name = u"Winter Book"_s}));
        const Book book = finish(author->client->projects.createBook(NewBookRequest{.project = project, .title = u"One"_s}));
        const Chapter chapter = finish(author->client->projects.createChapter(
            NewChapterRequest{.draftId = book.drafts->front().id, .title = u"Snow"_s, .skipInitialScene = true}));
        scene = *finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = u"Ice"_s}));
        WorldNode node;
        node.projectId = project.id;
        node.name = u"Mira Vale"_s;
        node.type = WorldNodeType::character;
        nodes.push_back(finish(author->client->world.createNode(node)));
    }
    // True needs both a report from prepare and a send that succeeds, so false alone does not tell
    // which of the two was missing. The world nodes searched for are the fixture's, here the one
    // character.
    bool scanAndSend(MentionReports &reports, const QString &text)
    {
        const std::optional<MentionReport> report =
            reports.prepare(scene.id, project.id, findWorldNodeMentionMatches(text, nodes), Timestamp::now());
        // The order matters: an empty report stops the expression before it is dereferenced, and
        // nothing is sent.
        return report && finish(sendMentionReport(*author->client, *report));
    }
    // Asks the server rather than the MentionReports object, so a count shows what a sent report
    // did to the stored record. It counts nodes, not places in the text.
    [[nodiscard]] size_t recorded() { return finish(author->client->worldNodeMention.getMentionedWorldNodes(scene.id)).size(); }

    std::unique_ptr<brevadine::server::testing::SignedInAuthor> author;
    Project project;
    Scene scene;
    std::vector<WorldNode> nodes;
};

TEST_F(MentionReportsTest, TheServerRecordFollowsEachScan)
{
    MentionReports reports;
    // "Mira" and "Vale" are both words of the one node's name, so this text has two matches but
    // the count below is 1.
    ASSERT_TRUE(scanAndSend(reports, u"Mira walked out. Vale followed.\n"_s));
    EXPECT_EQ(recorded(), 1u);
    EXPECT_TRUE(scanAndSend(reports, u"Mira again.\n"_s));   // the same node: sent, not changed
    EXPECT_EQ(recorded(), 1u);

    EXPECT_TRUE(scanAndSend(reports, u"Nobody here.\n"_s));   // the mention went
    EXPECT_EQ(recorded(), 0u);
    EXPECT_FALSE(scanAndSend(reports, u"Still nobody.\n"_s));   // nothing new to tell
}

TEST_F(MentionReportsTest, AScenesFirstScanIsSentEvenWhenItFindsNothing)
{
    MentionReports before;
    ASSERT_TRUE(scanAndSend(before, u"Mira walked out.\n"_s));
    ASSERT_EQ(recorded(), 1u);

    // A new object remembers nothing of the scan sent through the first one. An empty scan is
    // therefore still a first scan here and is sent, which takes the server's count from 1 to 0.
    MentionReports reopened;   // the scene opened again after its mention was deleted elsewhere
    EXPECT_TRUE(scanAndSend(reopened, u"Nobody here.\n"_s));
    EXPECT_EQ(recorded(), 0u);
}

TEST(MentionReportsPrepare, ChangedOnFirstReportAndWhenTheNodesDiffer)
{
    WorldNode john;
    john.name = u"John"_s;
    WorldNode ann;
    ann.name = u"Ann"_s;
    const std::vector<WorldNode> nodes{john, ann};
    const Uuid scene = Uuid::random();
    MentionReports reports;
    // The scene id stays the same over the calls while the project id is new each time, so the
    // comparison with the previous scan cannot depend on the project. The calls build on each
    // other and must keep their order.
    const auto prepare = [&](const QString &text) { return reports.prepare(scene, Uuid::random(), findWorldNodeMentionMatches(text, nodes), Timestamp::now()); };
    EXPECT_TRUE(prepare(u"John.\n"_s)->changed);
    // Two matches, but the set of nodes is still John alone. A report comes back all the same,
    // with changed false: more places for a known node are not a change.
    EXPECT_FALSE(prepare(u"John and John.\n"_s)->changed);
    EXPECT_EQ(prepare(u"John and Ann.\n"_s)->mentions.size(), 2u);
    // The previous scan named John and Ann, so losing John counts as a change although no new node
    // appears.
    EXPECT_TRUE(prepare(u"Ann.\n"_s)->changed);
    // The first empty scan after one with mentions still gives a report, whose empty list is what
    // tells of the removal. The next empty scan has nothing to add and gives no report.
    EXPECT_TRUE(prepare(u"\n"_s)->mentions.empty());
    EXPECT_FALSE(prepare(u"\n"_s).has_value());

    // With no earlier scan to compare against, even an empty match list makes a report, and it
    // counts as changed.
    MentionReports fresh;
    const std::optional<MentionReport> first = fresh.prepare(scene, Uuid::random(), {}, Timestamp::now());
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->mentions.empty());
    EXPECT_TRUE(first->changed);
}

} // namespace
