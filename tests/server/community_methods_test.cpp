// tests/server/community_methods_test.cpp: the discussion board's writes and moderation, the
// directory and favourites, and blogs, through the real client. A moderator is whoever the
// stored profile says, whatever a call claims.
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "tests/server/call_outcome.h"
#include "tests/server/author_fixtures.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// Two signed-in accounts share one server: Ann, an ordinary author, and a second one whose stored
// profile carries the moderator flag. The tests send the same call through both clients, so a
// refusal or a success can be put down to who is signed in rather than to the arguments.
class Community : public AnnFixture
{
protected:
    void SetUp() override
    {
        AnnFixture::SetUp();
        // A skip or fatal failure in the base SetUp ends that function alone, so it has to be
        // checked again here. Without this return the lines below would go on with a server and
        // accounts that may not have been set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        mod = registerAuthor(QStringLiteral("mod@example.com"));
        // The whole record is read, changed and put back, so the fields that registration filled
        // in are kept. The flag is set after the account is registered, and mod->profile keeps its
        // earlier copy without it; a moderator's right therefore has to come from the stored
        // record.
        AuthorProfile moderator = *server->records().find<AuthorProfile>(mod->profile.id);
        moderator.isModerator = true;
        server->records().put(moderator, RecordPlace{.ownerId = moderator.id});
    }

    // Ann writes the post and the moderator approves it. What is returned is the copy from
    // creation, taken before the approval, so its status and counts are out of date: use its id,
    // and read the post again for anything else.
    DiscussionPost approvedPost(const QString &title)
    {
        const DiscussionPost post = finish(ann->client->discussion.createPost(ann->profile.id, title, QStringLiteral("Body"), {}));
        finish(mod->client->discussion.approvePost(post.id, mod->profile.id));
        return post;
    }

    std::unique_ptr<SignedInAuthor> mod;
};

TEST_F(Community, APostWaitsForAModeratorAndANonModeratorModeratesNothing)
{
    const DiscussionPost post = finish(ann->client->discussion.createPost(ann->profile.id, QStringLiteral("Pacing"),
                                                                          QStringLiteral("How fast?"), {QStringLiteral("craft")}));
    EXPECT_EQ(post.status, DiscussionStatus::pending);
    // Pending posts stay out of the ordinary feed even when a moderator asks for it; they show up
    // in the separate pending list.
    EXPECT_TRUE(finish(mod->client->discussion.getPosts(std::nullopt, std::nullopt)).empty());

    // Ann is no moderator, also not when she names one.
    EXPECT_EQ(outcomeOf(ann->client->discussion.getPendingPosts(ann->profile.id)), Outcome::Forbidden);
    // The id given here belongs to a real moderator, but the call goes through Ann's client.
    // Forbidden shows that the signed-in account decides, not the id in the argument.
    EXPECT_EQ(outcomeOf(ann->client->discussion.getPendingPosts(mod->profile.id)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(ann->client->discussion.getPendingComments(ann->profile.id)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(ann->client->discussion.approvePost(post.id, ann->profile.id)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(ann->client->discussion.approvePost(post.id, mod->profile.id)), Outcome::Forbidden);
    // Rejecting takes no moderator id at all, so the signed-in account is all the server has to go
    // by.
    EXPECT_EQ(outcomeOf(ann->client->discussion.rejectPost(post.id)), Outcome::Forbidden);
    // Nor may anyone post in another author's name.
    EXPECT_EQ(outcomeOf(mod->client->discussion.createPost(ann->profile.id, QStringLiteral("Spam"), QStringLiteral("x"), {})),
              Outcome::Forbidden);

    // Exactly one pending post also proves that the refused calls changed nothing: Ann's approvals
    // and rejection left her post waiting, and the post sent in her name was not stored.
    ASSERT_EQ(finish(mod->client->discussion.getPendingPosts(mod->profile.id)).size(), 1u);
    finish(mod->client->discussion.approvePost(post.id, mod->profile.id));
    const RecordList<DiscussionPost> feed = finish(ann->client->discussion.getPosts(QStringLiteral("craft"), std::nullopt));
    // An assertion that stops the test, because the next line indexes the first element.
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0].approvedById, mod->profile.id);
    EXPECT_TRUE(finish(mod->client->discussion.getPendingPosts(mod->profile.id)).empty());
}

TEST_F(Community, CommentsAreModeratedAndVotesCountOncePerAuthor)
{
    const DiscussionPost post = approvedPost(QStringLiteral("Pacing"));
    // The moderator writes this comment, and it still has to wait: the pending list below holds it
    // until it is approved like anyone else's.
    const DiscussionComment comment = finish(mod->client->discussion.createComment(mod->profile.id, post.id, QStringLiteral("Slowly")));
    EXPECT_EQ(outcomeOf(ann->client->discussion.approveComment(comment.id, ann->profile.id)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(ann->client->discussion.rejectComment(comment.id)), Outcome::Forbidden);
    EXPECT_EQ(finish(mod->client->discussion.getPendingComments(mod->profile.id)).size(), 1u);
    finish(mod->client->discussion.approveComment(comment.id, mod->profile.id));
    EXPECT_EQ(finish(ann->client->discussion.getComments(post.id)).size(), 1u);

    finish(ann->client->discussion.votePost(ann->profile.id, post.id, 1));
    finish(ann->client->discussion.votePost(ann->profile.id, post.id, -1));   // replaces the first
    finish(mod->client->discussion.votePost(mod->profile.id, post.id, -1));
    finish(ann->client->discussion.voteComment(ann->profile.id, comment.id, 1));
    // Read afresh from the feed, since the post held above predates the votes. Ann's 1 was
    // replaced by her -1 and the moderator added another -1, giving 0 up and 2 down; had both of
    // Ann's votes counted, there would be 1 up.
    const DiscussionPost counted = finish(ann->client->discussion.getPosts(std::nullopt, std::nullopt)).front();
    EXPECT_EQ(counted.upvotes, 0);
    EXPECT_EQ(counted.downvotes, 2);
    EXPECT_EQ(counted.commentCount, 1);
    EXPECT_EQ(finish(ann->client->discussion.getComments(post.id)).front().upvotes, 1);
    // One vote on the post and one on the comment. A replaced vote that left its old entry behind
    // would make this 3.
    EXPECT_EQ(finish(ann->client->discussion.getMyVotes(ann->profile.id)).size(), 2u);
    EXPECT_EQ(outcomeOf(mod->client->discussion.getMyVotes(ann->profile.id)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(ann->client->discussion.votePost(ann->profile.id, post.id, 5)), Outcome::BadRequest);
}

TEST_F(Community, TheDirectoryListsPublicAuthorsByNameAndGenreAndFavouritesAreTheirAuthorsOwn)
{
    finish(ann->client->author.updateProfile(ann->profile.id, QStringLiteral("Ann Vale"), std::nullopt, QStringLiteral("Sea stories"),
                                             std::nullopt, true));
    // The last argument decides whether the profile is public. This one stays private, so the
    // directory checks below have an author who must not appear.
    finish(mod->client->author.updateProfile(mod->profile.id, QStringLiteral("Hidden Hand"), std::nullopt, std::nullopt, std::nullopt, false));
    PublishedWork work;
    work.title = QStringLiteral("Tides");
    work.genre = QStringLiteral("Fantasy");
    finish(ann->client->social.addPublishedWork(ann->profile.id, work));

    EXPECT_EQ(finish(mod->client->social.getPublicAuthors(std::nullopt, std::nullopt)).size(), 1u);
    // The word is in neither Ann's name nor her work; it matches "Sea stories" in her profile,
    // with case ignored. The genre on the next line comes from her published work, also whatever
    // its case.
    EXPECT_EQ(finish(mod->client->social.getPublicAuthors(QStringLiteral("sea"), std::nullopt)).size(), 1u);
    EXPECT_EQ(finish(mod->client->social.getPublicAuthors(std::nullopt, QStringLiteral("fantasy"))).size(), 1u);
    EXPECT_TRUE(finish(mod->client->social.getPublicAuthors(std::nullopt, QStringLiteral("Horror"))).empty());
    EXPECT_TRUE(finish(mod->client->social.getPublicAuthors(QStringLiteral("Hidden"), std::nullopt)).empty());
    // A private profile asked for by id comes back as an empty result, not as a failed call,
    // unlike the attempt to favourite it below.
    EXPECT_FALSE(finish(ann->client->social.getPublicAuthorById(mod->profile.id)));

    EXPECT_EQ(outcomeOf(ann->client->social.favoriteAuthor(ann->profile.id, mod->profile.id)), Outcome::NotFound);   // not public
    EXPECT_EQ(outcomeOf(ann->client->social.favoriteAuthor(mod->profile.id, ann->profile.id)), Outcome::Forbidden);
    finish(mod->client->social.favoriteAuthor(mod->profile.id, ann->profile.id));
    // Repeating the call is accepted and adds nothing: the list still holds one entry.
    finish(mod->client->social.favoriteAuthor(mod->profile.id, ann->profile.id));
    EXPECT_EQ(finish(mod->client->social.getMyFavorites(mod->profile.id)).size(), 1u);
    EXPECT_EQ(outcomeOf(ann->client->social.getMyFavorites(mod->profile.id)), Outcome::Forbidden);
    finish(mod->client->social.unfavoriteAuthor(mod->profile.id, ann->profile.id));
    EXPECT_TRUE(finish(mod->client->social.getMyFavorites(mod->profile.id)).empty());
}

TEST_F(Community, ABlogAndItsPostsAreTheirAuthorsAlone)
{
    EXPECT_FALSE(finish(ann->client->blog.getMyBlog(ann->profile.id)));
    const Blog blog = finish(ann->client->blog.createBlog(ann->profile.id, QStringLiteral("Sea Notes"), std::nullopt));
    EXPECT_EQ(blog.slug, u"sea-notes");
    // An author has at most one blog, so a second one is refused even under a different title.
    EXPECT_EQ(outcomeOf(ann->client->blog.createBlog(ann->profile.id, QStringLiteral("Again"), std::nullopt)), Outcome::BadRequest);
    // Two authors may use the same title, but the slug must be unique, so the later blog gets a
    // number added: sea-notes, then sea-notes-2.
    const Blog second = finish(mod->client->blog.createBlog(mod->profile.id, QStringLiteral("Sea Notes"), std::nullopt));
    EXPECT_EQ(second.slug, u"sea-notes-2");

    const BlogPost post = finish(ann->client->blog.createPost(blog.id, {}));
    EXPECT_EQ(post.title, u"Untitled Post");
    EXPECT_EQ(outcomeOf(mod->client->blog.createPost(blog.id, {})), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(mod->client->blog.publishPost(post.id)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(mod->client->blog.deletePost(post.id)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(mod->client->blog.getMyPosts(blog.id)), Outcome::Forbidden);
    // The moderator gives his own author id, with a blog that is Ann's. The refusal depends on who
    // owns the blog, and moderating the board gives no rights over it.
    EXPECT_EQ(outcomeOf(mod->client->blog.updateBlog(mod->profile.id, blog.id, QStringLiteral("Mine"), std::nullopt,
                                                     QStringLiteral("mine"), true)), Outcome::Forbidden);

    finish(ann->client->blog.updatePost(post.id, QStringLiteral("First light"), QStringLiteral("[]"), {QStringLiteral("news")}, std::nullopt));
    const BlogPost published = finish(ann->client->blog.publishPost(post.id));
    EXPECT_EQ(published.status, BlogPostStatus::published);
    EXPECT_TRUE(published.publishedAt);
    EXPECT_EQ(finish(ann->client->blog.unpublishPost(post.id)).status, BlogPostStatus::draft);
    // The edited title is still there after publishing and unpublishing, which change the post's
    // status and not its content.
    EXPECT_EQ(finish(ann->client->blog.getMyPosts(blog.id)).front().title, u"First light");
    finish(ann->client->blog.deletePost(post.id));
    EXPECT_TRUE(finish(ann->client->blog.getMyPosts(blog.id)).empty());
}

TEST_F(Community, PostsAndCommentsNameTheirAuthorsPublicProfileInEveryList)
{
    finish(ann->client->author.updateProfile(ann->profile.id, QStringLiteral("Ann Vale"), std::nullopt, std::nullopt, std::nullopt, true));
    const DiscussionPost pending = finish(ann->client->discussion.createPost(ann->profile.id, QStringLiteral("Pacing"),
                                                                             QStringLiteral("How fast?"), {}));
    // Works for posts and comments alike. A missing author or pen name becomes an empty string, so
    // the comparison fails with a readable message instead of reading an empty optional.
    const auto penNameOf = [](const auto &item) { return item.author && item.author->penName ? *item.author->penName : QString(); };
    EXPECT_EQ(penNameOf(finish(mod->client->discussion.getPendingPosts(mod->profile.id)).front()), u"Ann Vale");
    EXPECT_EQ(penNameOf(finish(ann->client->discussion.getMyPosts(ann->profile.id)).front()), u"Ann Vale");
    finish(mod->client->discussion.approvePost(pending.id, mod->profile.id));
    const DiscussionPost listed = finish(mod->client->discussion.getPosts(std::nullopt, std::nullopt)).front();
    EXPECT_EQ(penNameOf(listed), u"Ann Vale");
    EXPECT_FALSE(listed.author->authUser);   // the public profile alone, no account fields

    const DiscussionComment comment = finish(ann->client->discussion.createComment(ann->profile.id, pending.id, QStringLiteral("Slowly")));
    EXPECT_EQ(penNameOf(finish(mod->client->discussion.getPendingComments(mod->profile.id)).front()), u"Ann Vale");
    finish(mod->client->discussion.approveComment(comment.id, mod->profile.id));
    EXPECT_EQ(penNameOf(finish(mod->client->discussion.getComments(pending.id)).front()), u"Ann Vale");
}

TEST_F(Community, ACommentWaitingIsSeenByItsAuthorAndARejectedOneByNobody)
{
    const DiscussionPost post = approvedPost(QStringLiteral("Pacing"));
    const DiscussionComment waiting = finish(ann->client->discussion.createComment(ann->profile.id, post.id, QStringLiteral("Soon")));
    // The same list differs by reader: Ann gets her waiting comment, while the moderator, who did
    // not write it, gets none here and would find it in the pending list. Once rejected it
    // disappears from both, for Ann as well.
    EXPECT_EQ(finish(ann->client->discussion.getComments(post.id)).size(), 1u);
    EXPECT_TRUE(finish(mod->client->discussion.getComments(post.id)).empty());
    finish(mod->client->discussion.rejectComment(waiting.id));
    EXPECT_TRUE(finish(ann->client->discussion.getComments(post.id)).empty());
    EXPECT_TRUE(finish(mod->client->discussion.getPendingComments(mod->profile.id)).empty());
}

TEST_F(Community, APostsTagsAreLimitedInNumberAndLength)
{
    // Yields the outcome instead of throwing, so accepted and refused tag lists can be checked the
    // same way.
    const auto post = [&](std::vector<QString> tags) {
        return outcomeOf(ann->client->discussion.createPost(ann->profile.id, QStringLiteral("Tags"), QStringLiteral("Body"), tags));
    };
    std::vector<QString> ten;
    // The tags are all different, tag0 to tag9, so the count stays at ten even if repeats were
    // merged.
    for (int i = 0; i < 10; ++i)
        ten.push_back(QStringLiteral("tag%1").arg(i));
    EXPECT_EQ(post(ten), Outcome::Done);
    EXPECT_EQ(post({QString(32, u'a')}), Outcome::Done);
    // The limits are tested on both sides: 10 tags pass and 11 fail, 32 characters pass and 33
    // fail. A tag of nothing but a space is refused too.
    std::vector<QString> eleven = ten;
    eleven.push_back(QStringLiteral("one-more"));
    EXPECT_EQ(post(eleven), Outcome::BadRequest);
    EXPECT_EQ(post({QString(33, u'a')}), Outcome::BadRequest);
    EXPECT_EQ(post({QStringLiteral(" ")}), Outcome::BadRequest);
    EXPECT_EQ(finish(ann->client->discussion.getMyPosts(ann->profile.id)).size(), 2u);   // a refused post is not stored
}

TEST_F(Community, TheFullPublicProfileNamesThePublicBlogOnly)
{
    finish(ann->client->author.updateProfile(ann->profile.id, QStringLiteral("Ann Vale"), std::nullopt, std::nullopt, std::nullopt, true));
    const Blog blog = finish(ann->client->blog.createBlog(ann->profile.id, QStringLiteral("Sea Notes"), std::nullopt));
    // Ann's profile is public already, but a new blog is not, so the profile is found with its
    // blog left empty.
    EXPECT_FALSE(finish(mod->client->social.getPublicAuthorById(ann->profile.id))->blog);
    // Title and slug are sent again unchanged while the last argument makes the blog public.
    // Keeping its own slug does not count as a clash: it is still sea-notes below, with no number
    // added.
    finish(ann->client->blog.updateBlog(ann->profile.id, blog.id, blog.title, std::nullopt, blog.slug, true));
    const std::optional<AuthorProfile> shown = finish(mod->client->social.getPublicAuthorById(ann->profile.id));
    // Both the profile and the blog inside it are optional, so the test stops here if either is
    // empty, before the slug is read.
    ASSERT_TRUE(shown && shown->blog);
    EXPECT_EQ(shown->blog->slug, u"sea-notes");
}

} // namespace
} // namespace brevadine::server::testing
