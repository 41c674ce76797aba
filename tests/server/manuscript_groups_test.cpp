// tests/server/manuscript_groups_test.cpp: the smaller manuscript endpoints through the real
// client: parts, matter pages, snapshots, tags and comments keep their order and their rules.
#include "protocol/client/call_errors.h"
#include "tests/server/author_fixtures.h"

namespace brevadine::server::testing {
namespace {

// Runs the part, matter page, snapshot, tag and comment endpoints through Ann's signed-in client
// and checks what comes back. The tests start from the draft, chapter and scene that SetUp copies
// out of the fixture's book. A call that should succeed goes through finish(), which yields its
// result; one that should be refused goes through failureOf(), which looks for one error type.
// Many checks read the state back with a second call, so they cover what was stored and not just
// the reply.
class ManuscriptGroups : public AnnsBookFixture
{
protected:
    void SetUp() override
    {
        AnnsBookFixture::SetUp();
        // GTEST_SKIP and ASSERT_* leave just the function they stand in, so control comes back
        // here even after the base setup gave up. Going on would dereference book.drafts, which
        // may be unset then.
        if (IsSkipped() || HasFatalFailure())
            return;
        draft = book.drafts->front();
        chapter = draft.chapters->front();
        scene = chapter.scenes->front();
    }
    Draft draft;
    Chapter chapter;
    Scene scene;
};

TEST_F(ManuscriptGroups, DeletingAPartKeepsItsChaptersUnderTheDraft)
{
    EndpointBookPart &parts = ann->client->bookPart;
    const BookPart first = finish(parts.createPart(draft.id, QStringLiteral("One")));
    const BookPart second = finish(parts.createPart(draft.id, QStringLiteral("Two")));
    EXPECT_EQ(finish(parts.assignChapterToPart(chapter.id, first.id)).partId, first.id);
    // The order of the ids is the new order. Two was created last but is named first, so it must
    // head the draft's parts below.
    finish(parts.reorderParts({second.id, first.id}));
    const RecordList<Draft> drafts = finish(ann->client->projects.getDraftsForBook(book.id));
    ASSERT_EQ(drafts.front().parts->size(), 2u);
    EXPECT_EQ(drafts.front().parts->front().id, second.id);

    // One is the part that holds the chapter, so the empty partId below proves the link was
    // cleared.
    finish(parts.deletePart(first.id));
    const RecordList<Chapter> chapters = finish(ann->client->projects.getChaptersAndScenesForDraft(draft.id));
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_FALSE(chapters.front().partId);
    EXPECT_EQ(chapters.front().scenes->size(), 1u);
    // A part of another draft is refused.
    const Draft other = finish(ann->client->projects.createDraft(NewDraftRequest{.name = QStringLiteral("Second"), .bookId = book.id}));
    const Chapter otherChapter = addFirstChapter(*ann->client, other.id);
    // Part Two still exists here, so the refusal comes from the two drafts and not from a missing
    // part.
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallBadRequest>(parts.assignChapterToPart(otherChapter.id, second.id)));
}

TEST_F(ManuscriptGroups, MatterPagesListByPlacementThenOrder)
{
    EndpointFrontMatter &matter = ann->client->frontMatter;
    auto page = [&](BookMatterPlacement placement, qint64 order, const char *title) {
        return finish(matter.createPage(FrontMatterPage{.bookId = book.id, .placement = placement,
                                                        .pageType = FrontMatterPageType::custom,
                                                        .title = QString::fromLatin1(title), .sortOrder = order}));
    };
    // Created as back 0, front 1, front 0 and expected as front 0, front 1, back 0. Neither
    // creation order nor sortOrder alone would give that list.
    page(BookMatterPlacement::back, 0, "Afterword");
    page(BookMatterPlacement::front, 1, "Dedication");
    const FrontMatterPage title = page(BookMatterPlacement::front, 0, "Title");
    QStringList titles;
    for (const FrontMatterPage &listed : finish(matter.getPagesForBook(book.id)))
        titles.append(*listed.title);
    EXPECT_EQ(titles, (QStringList{"Title", "Dedication", "Afterword"}));
    EXPECT_TRUE(finish(matter.deletePage(title.id)));
    // Deleting the same page again answers false and raises no error.
    EXPECT_FALSE(finish(matter.deletePage(title.id)));
}

TEST_F(ManuscriptGroups, SnapshotsComeNewestFirst)
{
    EndpointSceneRevisions &revisions = ann->client->sceneRevisions;
    finish(revisions.createRevision(SceneRevision{.sceneId = scene.id, .title = QStringLiteral("old"), .wordCount = 1}));
    // Gives the two snapshots different times. With equal times their order would prove nothing.
    clock.advance(std::chrono::seconds(5));
    finish(revisions.createRevision(SceneRevision{.sceneId = scene.id, .title = QStringLiteral("new"), .wordCount = 2}));
    const RecordList<SceneRevision> listed = finish(revisions.getRevisionsForScene(scene.id));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].title, u"new");
    EXPECT_TRUE(finish(revisions.deleteRevision(listed[1].id)));
    EXPECT_EQ(finish(revisions.getRevisionsForScene(scene.id)).size(), 1u);
}

TEST_F(ManuscriptGroups, TagsLinkOncePerSceneAndUnlink)
{
    EndpointSceneTags &tags = ann->client->sceneTags;
    const SceneTag tag = finish(tags.createTag(SceneTag{.projectId = project.id, .name = QStringLiteral(" night ")}));
    EXPECT_EQ(tag.name, u"night");
    const SceneTagLink link = finish(tags.linkTagToScene(scene.id, tag.id));
    // Linking a pair that is already linked returns the existing link, so the scene still lists
    // one tag.
    EXPECT_EQ(finish(tags.linkTagToScene(scene.id, tag.id)).id, link.id);
    EXPECT_EQ(finish(tags.getTagsForScene(scene.id)).size(), 1u);
    EXPECT_EQ(finish(tags.getAllTags(project.id)).size(), 1u);
    EXPECT_TRUE(finish(tags.unlinkTagFromScene(scene.id, tag.id)));
    EXPECT_FALSE(finish(tags.unlinkTagFromScene(scene.id, tag.id)));
    EXPECT_TRUE(finish(tags.getTagsForScene(scene.id)).empty());
}

TEST_F(ManuscriptGroups, CommentsAreWrittenByTheSessionsAuthorAndGoWithTheirReplies)
{
    EndpointComment &comments = ann->client->comment;
    const Uuid someoneElse = Uuid::random();
    // The request names another author, and the server puts the session's profile in its place. A
    // reply that names someone else is treated differently: it is refused below.
    const SceneComment opened = finish(comments.createComment(
        SceneComment{.sceneId = scene.id, .authorProfileId = someoneElse, .body = QStringLiteral("Too slow here")}));
    EXPECT_EQ(opened.authorProfileId, ann->profile.id);
    const SceneComment reply = finish(comments.replyToComment(opened.id, QStringLiteral("Agreed"), ann->profile.id, std::nullopt));
    EXPECT_EQ(reply.parentId, opened.id);
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(
        comments.replyToComment(opened.id, QStringLiteral("As someone else"), someoneElse, std::nullopt)));
    EXPECT_TRUE(finish(comments.resolveComment(opened.id)).resolvedAt);
    EXPECT_FALSE(finish(comments.unresolveComment(opened.id)).resolvedAt);

    EXPECT_TRUE(finish(comments.deleteComment(opened.id)));
    // The reply was never deleted by itself, so an empty list shows that it went with its parent.
    EXPECT_TRUE(finish(comments.getCommentsForScene(scene.id)).empty());
}

} // namespace
} // namespace brevadine::server::testing
