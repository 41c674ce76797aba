// tests/social/discussions_run_test.cpp: the discussions and the moderation queues through the
// real pages of three clients: a post submitted in the dialog waits for the moderator, who
// approves it; another author finds it, votes and comments; the comment waits, is approved and
// reaches the first author; rejected posts and comments never show; a tag chip filters the feed;
// a non-moderator's queues ask the server nothing.
#include "app/social/discussions_tab.h"
#include "app/social/moderation_tab.h"
#include "app/social/social_widgets.h"
#include "app/state/discussion_state.h"
#include "tests/social/social_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

class Discussions : public SocialFixture
{
protected:
    DiscussionPost approvedPost(const QString &title, std::vector<QString> tags)
    {
        const DiscussionPost post = finish(ann->client->discussion.createPost(ann->profile.id, title, QStringLiteral("Some words."), tags));
        finish(mo->client->discussion.approvePost(post.id, mo->profile.id));
        return post;
    }
    // The feed and the author's own posts, whose waiting ones it shows at its top.
    static bool feedLoaded(SocialClient &client)
    {
        return client.container.read(discussionFeedProvider).hasData() && client.container.read(myPostsProvider).hasData();
    }
    // The titles the feed shows, once the answer to its latest query is in.
    static QStringList feedTitles(SocialClient &client)
    {
        EXPECT_TRUE(spinUntil([&] { return feedLoaded(client); }));
        QApplication::processEvents();
        return client.propertyOf("postTile", "postTitle");
    }
    static QWidget *tileTitled(SocialClient &client, const QString &title)
    {
        for (QWidget *tile : client.shown("postTile"))
            if (tile->property("postTitle").toString() == title)
                return tile;
        return nullptr;
    }
    static QWidget *cardNamed(SocialClient &client, const char *name, const char *property, const QString &value)
    {
        for (QWidget *card : client.shown(name))
            if (card->property(property).toString() == value)
                return card;
        return nullptr;
    }
    static VoteRow *detailVotes(SocialClient &client)
    {
        PostDetailPanel *detail = client.one<PostDetailPanel>("postDetail");
        return detail ? detail->findChildren<VoteRow *>().value(0) : nullptr;
    }
    // Sends a comment from the open detail with the keyboard: typed, Tab to "Post", Space.
    static void comment(SocialClient &client, const QString &text)
    {
        auto *field = client.one<QPlainTextEdit>("commentField");
        typeInto(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(client.window.focusWidget(), client.one("sendComment"));
        QTest::keyClick(client.window.focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return field->toPlainText().isEmpty(); }));
    }
};

TEST_F(Discussions, APostAndACommentReachOthersOnlyThroughTheModerator)
{
    SocialClient &a = clientOf(*ann);
    SocialClient &b = clientOf(*bob);
    SocialClient &m = clientOf(*mo);
    a.open(SocialSubSection::discussions);
    b.open(SocialSubSection::discussions);
    ASSERT_TRUE(spinUntil([&] { return feedLoaded(a); }));
    EXPECT_TRUE(a.textsOf("emptyText").contains(QStringLiteral("No posts yet. Be the first!")));
    a.screenshot(QStringLiteral("discussions-empty-wide"));

    // A writes the post in the dialog, from the keyboard.
    press(a.one("newPostButton"), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return a.dialog() != nullptr; }));
    BrevadineDialog *dialog = a.dialog();
    press(dialog->findChild<QLineEdit *>(QStringLiteral("tagsField")));   // nothing typed: refused inside the dialog
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("postError"))->text(), u"Title and body are required.");
    typeInto(dialog->findChild<QLineEdit *>(QStringLiteral("titleField")), QStringLiteral("Pacing a long middle"));
    typeInto(dialog->findChild<QPlainTextEdit *>(QStringLiteral("bodyField")), QStringLiteral("How do you keep the middle moving?"));
    typeInto(dialog->findChild<QLineEdit *>(QStringLiteral("tagsField")), QStringLiteral("#Craft, pacing"));
    a.screenshot(QStringLiteral("new-post-dialog"));
    press(dialog->findChild<QLineEdit *>(QStringLiteral("tagsField")));
    ASSERT_TRUE(spinUntil([&] { return a.dialog() == nullptr; }));

    // Pending: A's own posts and the moderator's queue hold it, and A's feed shows it as waiting;
    // B's feed does not.
    ASSERT_TRUE(spinUntil([&] { return a.container.read(myPostsProvider).hasData() && !a.container.read(myPostsProvider).valueOrNull()->empty(); }));
    const DiscussionPost mine = a.container.read(myPostsProvider).valueOrNull()->front();
    EXPECT_EQ(mine.status, DiscussionStatus::pending);
    EXPECT_EQ(mine.tags, (std::vector<QString>{QStringLiteral("craft"), QStringLiteral("pacing")}));
    EXPECT_EQ(feedTitles(a), QStringList{mine.title});
    m.open(SocialSubSection::moderation);   // the queue loads when first shown
    ASSERT_TRUE(spinUntil([&] { return cardNamed(m, "pendingPostCard", "postTitle", mine.title) != nullptr; }));
    m.screenshot(QStringLiteral("moderation-posts-wide"));
    EXPECT_TRUE(feedTitles(b).isEmpty());

    // The moderator approves it in the queue; B finds it by searching.
    click(cardNamed(m, "pendingPostCard", "postTitle", mine.title)->findChild<QToolButton *>(QStringLiteral("approveButton")));
    ASSERT_TRUE(spinUntil([&] { return m.textsOf("emptyText").contains(QStringLiteral("No pending posts. Queue is clear.")); }));
    typeInto(b.one("postSearch"), QStringLiteral("middle"));
    ASSERT_TRUE(spinUntil([&] { return tileTitled(b, mine.title) != nullptr; }));

    // B opens it from the keyboard, votes it up and comments.
    press(tileTitled(b, mine.title));
    ASSERT_TRUE(spinUntil([&] { return b.one<PostDetailPanel>("postDetail") != nullptr; }));
    EXPECT_EQ(b.one<QLabel>("postTitle")->text(), mine.title);
    EXPECT_EQ(b.one<QLabel>("postAuthor")->text(), u"Ann Vale");
    press(detailVotes(b)->upButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return detailVotes(b)->ownVote() == 1; }));
    ASSERT_TRUE(spinUntil([&] {
        QWidget *tile = tileTitled(b, mine.title);
        return tile && tile->findChild<QLabel *>(QStringLiteral("upCount"))->text() == u"1";
    }));
    // The post's header shows the count the list shows.
    ASSERT_TRUE(spinUntil([&] { return detailVotes(b)->findChild<QLabel *>(QStringLiteral("upCount"))->text() == u"1"; }));
    EXPECT_EQ(b.textsOf("sectionLabelText").filter(QStringLiteral("COMMENT")), QStringList{QStringLiteral("0 COMMENTS")});
    comment(b, QStringLiteral("Cut a subplot."));
    ASSERT_TRUE(spinUntil([&] { return b.textsOf("commentBody") == QStringList{QStringLiteral("Cut a subplot.")}; }));   // its author sees it waiting
    // The count above it counts it.
    EXPECT_EQ(b.textsOf("sectionLabelText").filter(QStringLiteral("COMMENT")), QStringList{QStringLiteral("1 COMMENT")});
    b.screenshot(QStringLiteral("post-detail-wide"));

    // The comment waits in the moderator's queue (reloaded as the window's refresh button does).
    m.container.invalidate(pendingCommentsProvider);
    press(m.one("commentsTab"), Qt::Key_Space);
    EXPECT_EQ(m.page<ModerationTab>()->selectedTab(), ModerationTab::Tab::comments);
    ASSERT_TRUE(spinUntil([&] { return cardNamed(m, "pendingCommentCard", "commentBody", QStringLiteral("Cut a subplot.")) != nullptr; }));
    m.screenshot(QStringLiteral("moderation-comments-wide"));
    // A does not see it yet.
    typeInto(a.one("postSearch"), QStringLiteral("Pacing"));
    ASSERT_TRUE(spinUntil([&] { return tileTitled(a, mine.title) != nullptr; }));
    press(tileTitled(a, mine.title), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return a.one<PostDetailPanel>("postDetail") != nullptr && a.container.read(postCommentsProvider(mine.id)).hasData(); }));
    EXPECT_TRUE(a.shown("commentCard").isEmpty());

    click(cardNamed(m, "pendingCommentCard", "commentBody", QStringLiteral("Cut a subplot."))->findChild<QToolButton *>(QStringLiteral("approveButton")));
    ASSERT_TRUE(spinUntil([&] { return m.textsOf("emptyText").contains(QStringLiteral("No pending comments. Queue is clear.")); }));
    // A comes back to the discussions and reads the approved comment.
    a.open(SocialSubSection::authors);
    a.open(SocialSubSection::discussions);
    typeInto(a.one("postSearch"), QStringLiteral("Pacing"));
    ASSERT_TRUE(spinUntil([&] { return tileTitled(a, mine.title) != nullptr; }));
    press(tileTitled(a, mine.title));
    ASSERT_TRUE(spinUntil([&] { return a.textsOf("commentBody") == QStringList{QStringLiteral("Cut a subplot.")}; }));
    a.screenshot(QStringLiteral("post-with-comments"));

    // Each step was recorded as its author's activity.
    EXPECT_TRUE(a.events.contains(QStringLiteral("Submitted discussion post \"Pacing a long middle\" for review")));
    EXPECT_TRUE(b.events.contains(QStringLiteral("Commented on \"Pacing a long middle\"")));
    EXPECT_EQ(m.events, (QStringList{QStringLiteral("Approved discussion post \"Pacing a long middle\""),
                                     QStringLiteral("Approved a discussion comment")}));
}

// An author's own post that waits for review shows to them at the top of the feed, marked as
// waiting, under the feed's search, without votes or a comment box; the server shows it to nobody
// else until a moderator approves it, and then it is one post among the others.
TEST_F(Discussions, AnOwnPostWaitingForReviewShowsToItsAuthorAloneMarkedAsWaiting)
{
    approvedPost(QStringLiteral("Older post"), {});
    clock.advance(std::chrono::seconds(60));
    SocialClient &a = clientOf(*ann);
    SocialClient &b = clientOf(*bob);
    a.open(SocialSubSection::discussions);
    b.open(SocialSubSection::discussions);
    ASSERT_EQ(feedTitles(a), QStringList{QStringLiteral("Older post")});

    // A writes the post from the keyboard.
    press(a.one("newPostButton"), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return a.dialog() != nullptr; }));
    typeInto(a.dialog()->findChild<QLineEdit *>(QStringLiteral("titleField")), QStringLiteral("Night ferry"));
    typeInto(a.dialog()->findChild<QPlainTextEdit *>(QStringLiteral("bodyField")), QStringLiteral("Where should the crossing end?"));
    press(a.dialog()->findChild<QLineEdit *>(QStringLiteral("tagsField")));
    ASSERT_TRUE(spinUntil([&] { return a.dialog() == nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return tileTitled(a, QStringLiteral("Night ferry")) != nullptr; }));
    EXPECT_EQ(feedTitles(a), (QStringList{QStringLiteral("Night ferry"), QStringLiteral("Older post")}));
    EXPECT_EQ(a.textsOf("waitingForReview"), QStringList{QStringLiteral("Waiting for review")});
    EXPECT_FALSE(tileTitled(a, QStringLiteral("Night ferry"))->findChild<VoteRow *>()->isVisibleTo(&a.window));
    a.screenshot(QStringLiteral("discussions-own-post-waiting"));

    // Opened, it says why nobody else sees it yet and offers neither votes nor a comment box.
    press(tileTitled(a, QStringLiteral("Night ferry")));
    ASSERT_TRUE(spinUntil([&] { return a.one<PostDetailPanel>("postDetail") != nullptr; }));
    EXPECT_EQ(a.one<QLabel>("postTitle")->text(), u"Night ferry");
    EXPECT_TRUE(a.textsOf("waitingForReview").contains(
        QStringLiteral("Waiting for review: other authors see this post once a moderator approves it, and comments open then.")));
    EXPECT_FALSE(detailVotes(a)->isVisibleTo(&a.window));
    EXPECT_EQ(a.one("commentField"), nullptr);
    EXPECT_EQ(a.one("sendComment"), nullptr);
    a.screenshot(QStringLiteral("post-detail-waiting"));

    // The search holds for it as for the feed.
    typeInto(a.one("postSearch"), QStringLiteral("older"));
    ASSERT_TRUE(spinUntil([&] { return feedTitles(a) == QStringList{QStringLiteral("Older post")}; }));
    a.one<QLineEdit>("postSearch")->clear();
    typeInto(a.one("postSearch"), QStringLiteral("CROSSING"));
    ASSERT_TRUE(spinUntil([&] { return feedTitles(a) == QStringList{QStringLiteral("Night ferry")}; }));

    // Nobody else is shown it, nor given it by the server.
    const DiscussionPost waiting = *std::ranges::find(*a.container.read(myPostsProvider).valueOrNull(), QStringLiteral("Night ferry"),
                                                      &DiscussionPost::title);
    ASSERT_EQ(waiting.status, DiscussionStatus::pending);
    discussionFeedProvider.notifier(b.container).refresh();
    EXPECT_EQ(feedTitles(b), QStringList{QStringLiteral("Older post")});
    EXPECT_TRUE(b.shown("waitingForReview").isEmpty());
    EXPECT_TRUE(finish(bob->client->discussion.getPosts(std::nullopt, QStringLiteral("ferry"))).empty());
    EXPECT_THROW(finish(bob->client->discussion.getMyPosts(ann->profile.id)), ServerCallException);
    EXPECT_THROW(finish(bob->client->discussion.getComments(waiting.id)), ServerCallException);
    EXPECT_THROW(finish(bob->client->discussion.votePost(bob->profile.id, waiting.id, 1)), ServerCallException);

    // Approved, it is one post of the feed, for both, and no longer marked.
    finish(mo->client->discussion.approvePost(waiting.id, mo->profile.id));
    a.one<QLineEdit>("postSearch")->clear();
    ASSERT_TRUE(spinUntil([&] { return feedTitles(a) == QStringList{QStringLiteral("Night ferry"), QStringLiteral("Older post")}; }));
    EXPECT_TRUE(a.shown("waitingForReview").isEmpty()) << "neither on its tile nor in its open detail";
    EXPECT_NE(a.one("commentField"), nullptr);
    discussionFeedProvider.notifier(b.container).refresh();
    ASSERT_TRUE(spinUntil([&] { return feedTitles(b) == QStringList{QStringLiteral("Night ferry"), QStringLiteral("Older post")}; }));
}

// Every age on the pages reads the application's clock, the one the server's times come from
// here: a post's tile, its header and its comments tell one moment alike, and move on together.
TEST_F(Discussions, EveryAgeReadsTheApplicationsClockAndTheyMoveOnTogether)
{
    const DiscussionPost post = approvedPost(QStringLiteral("Tide tables"), {});
    clock.advance(std::chrono::seconds(60));
    const DiscussionComment later = finish(bob->client->discussion.createComment(bob->profile.id, post.id, QStringLiteral("Check the moon.")));
    finish(mo->client->discussion.approveComment(later.id, mo->profile.id));
    clock.advance(std::chrono::seconds(90));   // the post 2m 30s old, the comment 1m 30s

    SocialClient &b = clientOf(*bob, nullptr, &clock);
    b.open(SocialSubSection::discussions);
    ASSERT_EQ(feedTitles(b), QStringList{post.title});
    const QLabel *tileAge = tileTitled(b, post.title)->findChild<QLabel *>(QStringLiteral("ageText"));
    ASSERT_NE(tileAge, nullptr);
    EXPECT_EQ(tileAge->text(), u"2m ago");
    press(tileTitled(b, post.title));
    ASSERT_TRUE(spinUntil([&] { return b.textsOf("commentBody") == QStringList{QStringLiteral("Check the moon.")}; }));
    EXPECT_EQ(b.textsOf("ageText"), (QStringList{QStringLiteral("2m ago"), QStringLiteral("2m ago"), QStringLiteral("1m ago")}));

    // A minute on, all of them at once.
    clock.advance(std::chrono::seconds(60));
    EXPECT_EQ(b.textsOf("ageText"), (QStringList{QStringLiteral("3m ago"), QStringLiteral("3m ago"), QStringLiteral("2m ago")}));
    b.screenshot(QStringLiteral("discussions-ages"));

    // The moderator's queue reads the same clock.
    const DiscussionPost waiting = finish(ann->client->discussion.createPost(ann->profile.id, QStringLiteral("Fog"), QStringLiteral("Grey."), {}));
    clock.advance(std::chrono::seconds(125));
    SocialClient &m = clientOf(*mo, nullptr, &clock);
    m.open(SocialSubSection::moderation);
    ASSERT_TRUE(spinUntil([&] { return cardNamed(m, "pendingPostCard", "postTitle", waiting.title) != nullptr; }));
    EXPECT_EQ(m.textsOf("ageText"), QStringList{QStringLiteral("2m ago")});
}

TEST_F(Discussions, ARejectedPostAndARejectedCommentNeverAppear)
{
    const DiscussionPost kept = approvedPost(QStringLiteral("Kept post"), {});
    const DiscussionPost spam = finish(ann->client->discussion.createPost(ann->profile.id, QStringLiteral("Spam post"), QStringLiteral("Buy"), {}));
    const DiscussionComment rude = finish(bob->client->discussion.createComment(bob->profile.id, kept.id, QStringLiteral("Rude words")));
    SocialClient &m = clientOf(*mo);
    m.open(SocialSubSection::moderation);
    ASSERT_TRUE(spinUntil([&] { return cardNamed(m, "pendingPostCard", "postTitle", spam.title) != nullptr; }));
    click(cardNamed(m, "pendingPostCard", "postTitle", spam.title)->findChild<QToolButton *>(QStringLiteral("rejectButton")));
    ASSERT_TRUE(spinUntil([&] { return m.shown("pendingPostCard").isEmpty(); }));
    press(m.one("commentsTab"), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return cardNamed(m, "pendingCommentCard", "commentId", rude.id.toString()) != nullptr; }));
    click(cardNamed(m, "pendingCommentCard", "commentId", rude.id.toString())->findChild<QToolButton *>(QStringLiteral("rejectButton")));
    ASSERT_TRUE(spinUntil([&] { return m.shown("pendingCommentCard").isEmpty(); }));

    // Neither shows to anybody, their authors included.
    for (server::testing::SignedInAuthor *who : {ann.get(), bob.get()}) {
        SocialClient &client = clientOf(*who);
        client.open(SocialSubSection::discussions);
        EXPECT_EQ(feedTitles(client), QStringList{kept.title});
        press(tileTitled(client, kept.title));
        ASSERT_TRUE(spinUntil([&] { return client.container.read(postCommentsProvider(kept.id)).hasData(); }));
        QApplication::processEvents();
        EXPECT_TRUE(client.shown("commentCard").isEmpty()) << who->email.toStdString();
    }
}

TEST_F(Discussions, ATagChipInTheDetailFiltersTheFeedAndClosesTheDetail)
{
    approvedPost(QStringLiteral("Quiet chapter"), {QStringLiteral("misc")});
    approvedPost(QStringLiteral("Six tags"), {QStringLiteral("craft"), QStringLiteral("pacing"), QStringLiteral("plot"),
                                              QStringLiteral("voice"), QStringLiteral("scene"), QStringLiteral("draft")});
    SocialClient &b = clientOf(*bob);
    b.open(SocialSubSection::discussions);
    ASSERT_EQ(feedTitles(b).size(), 2);
    EXPECT_EQ(tileTitled(b, QStringLiteral("Six tags"))->findChildren<TagChip *>().size(), 4);
    typeInto(b.one("postSearch"), QStringLiteral("tags"));
    ASSERT_TRUE(spinUntil([&] { return feedTitles(b) == QStringList{QStringLiteral("Six tags")}; }));
    press(tileTitled(b, QStringLiteral("Six tags")));
    ASSERT_TRUE(spinUntil([&] { return b.one<PostDetailPanel>("postDetail") != nullptr; }));
    const QList<TagChip *> chips = b.one("postDetail")->findChildren<TagChip *>();
    ASSERT_EQ(chips.size(), 6);
    TagChip *voice = *std::ranges::find_if(chips, [](TagChip *chip) { return chip->tag() == u"voice"; });
    press(voice, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return b.one("postDetail") == nullptr; }));
    EXPECT_EQ(b.one<QLabel>("selectedTag")->text(), u"voice");
    EXPECT_TRUE(b.one<QLineEdit>("postSearch")->text().isEmpty());
    EXPECT_FALSE(b.page<DiscussionsTab>()->selected());
    EXPECT_EQ(feedTitles(b), QStringList{QStringLiteral("Six tags")});
    b.screenshot(QStringLiteral("discussions-tag-filter"));
    // Closing the tag brings the whole feed back.
    press(b.one("clearTag"), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return feedTitles(b).size() == 2; }));
}

TEST_F(Discussions, ANonModeratorsModerationPageAsksTheServerNothing)
{
    // Any queue request would now fail and show its error in the tab.
    server->setFailing(QStringLiteral("discussion"), QStringLiteral("getPendingPosts"), true);
    server->setFailing(QStringLiteral("discussion"), QStringLiteral("getPendingComments"), true);
    SocialClient &a = clientOf(*ann);
    a.open(SocialSubSection::moderation);
    protocol::testing::settle();
    EXPECT_EQ(a.textsOf("emptyText"), QStringList{QStringLiteral("No pending posts. Queue is clear.")});
    press(a.one("commentsTab"), Qt::Key_Space);
    protocol::testing::settle();
    EXPECT_EQ(a.textsOf("emptyText"), QStringList{QStringLiteral("No pending comments. Queue is clear.")});
    EXPECT_TRUE(a.shown("queueError").isEmpty());
    a.screenshot(QStringLiteral("moderation-non-moderator"));

    // The moderator's queue does ask, and shows the failure.
    SocialClient &m = clientOf(*mo);
    m.open(SocialSubSection::moderation);
    ASSERT_TRUE(spinUntil([&] { return !m.shown("queueError").isEmpty(); }));
    EXPECT_TRUE(m.textsOf("queueError").front().startsWith(u"Error: "));
}

TEST_F(Discussions, EachPageHasItsNarrowLayoutBelow600Pixels)
{
    const DiscussionPost post = approvedPost(QStringLiteral("Narrow post"), {QStringLiteral("craft")});
    finish(bob->client->discussion.createComment(bob->profile.id, post.id, QStringLiteral("Short")));
    SocialClient &m = clientOf(*mo);
    m.open(SocialSubSection::discussions);
    ASSERT_EQ(feedTitles(m), QStringList{post.title});
    m.window.resize(600, 760);
    protocol::testing::settle();
    EXPECT_TRUE(m.one("postDetailArea") != nullptr);   // 600 is still wide
    m.window.resize(599, 760);
    protocol::testing::settle();
    EXPECT_EQ(m.one("postDetailArea"), nullptr);
    m.screenshot(QStringLiteral("discussions-narrow"));
    press(tileTitled(m, post.title));
    ASSERT_TRUE(spinUntil([&] { return m.one("socialDetailBar") != nullptr; }));
    EXPECT_EQ(m.one("socialPageHeader"), nullptr);
    EXPECT_EQ(m.one("feedColumn"), nullptr);
    m.screenshot(QStringLiteral("post-detail-narrow"));
    press(m.one("backButton"), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return m.one("feedColumn") != nullptr; }));

    m.open(SocialSubSection::moderation);
    press(m.one("commentsTab"), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !m.shown("pendingCommentCard").isEmpty(); }));
    m.screenshot(QStringLiteral("moderation-narrow"));
    // Back on the discussions page, a new page: empty search, nothing selected.
    m.open(SocialSubSection::discussions);
    EXPECT_TRUE(m.one<QLineEdit>("postSearch")->text().isEmpty());
    EXPECT_FALSE(m.page<DiscussionsTab>()->selected());
}

TEST_F(Discussions, TheFeedShowsTheAnswerToTheLastKeystroke)
{
    for (const char *title : {"Dragons at dawn", "Dragons at dusk", "Drafting fast"})
        approvedPost(QString::fromLatin1(title), {});
    SocialClient &b = clientOf(*bob);
    b.open(SocialSubSection::discussions);
    ASSERT_EQ(feedTitles(b).size(), 3);
    QTest::keyClicks(b.one("postSearch"), QStringLiteral("dragons at dusk"));   // a request per keystroke
    ASSERT_TRUE(spinUntil([&] { return feedTitles(b) == QStringList{QStringLiteral("Dragons at dusk")}; }));
    for (int i = 0; i < 6; ++i)   // back to "dragons a"
        QTest::keyClick(b.one("postSearch"), Qt::Key_Backspace);
    ASSERT_TRUE(spinUntil([&] { return feedTitles(b).size() == 2; }));
    EXPECT_EQ(b.container.read(discussionFeedFilterProvider).search, std::optional(QStringLiteral("dragons a"))); // sent as typed
}

TEST_F(Discussions, TheNewPostDialogRefusesTooManyTagsAndKeepsItsFieldsWhenTheServerFails)
{
    SocialClient &a = clientOf(*ann);
    a.open(SocialSubSection::discussions);
    press(a.one("newPostButton"), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return a.dialog() != nullptr; }));
    BrevadineDialog *dialog = a.dialog();
    auto *title = dialog->findChild<QLineEdit *>(QStringLiteral("titleField"));
    auto *body = dialog->findChild<QPlainTextEdit *>(QStringLiteral("bodyField"));
    auto *tags = dialog->findChild<QLineEdit *>(QStringLiteral("tagsField"));
    auto *error = dialog->findChild<QLabel *>(QStringLiteral("postError"));
    typeInto(title, QStringLiteral("   "));
    typeInto(body, QStringLiteral("Words"));
    press(tags);
    EXPECT_EQ(error->text(), u"Title and body are required.");   // blanks are no title

    title->clear();
    typeInto(title, QStringLiteral("Tagged"));
    typeInto(tags, QStringLiteral("a b c d e f g h i j k"));
    press(tags);
    EXPECT_EQ(error->text(), u"Use at most 10 tags of up to 32 characters each.");

    // A failure is told in the dialog, which keeps what was typed.
    tags->clear();
    typeInto(tags, QStringLiteral("craft"));
    server->failNextCall(QStringLiteral("discussion"), QStringLiteral("createPost"));
    press(tags);
    ASSERT_TRUE(spinUntil([&] { return !error->text().startsWith(u"Use at most") && error->isVisible(); }));
    EXPECT_EQ(a.dialog(), dialog);
    EXPECT_EQ(title->text(), u"Tagged");
    EXPECT_EQ(body->toPlainText(), u"Words");
    EXPECT_TRUE(finish(ann->client->discussion.getMyPosts(ann->profile.id)).empty());
    a.screenshot(QStringLiteral("new-post-dialog-error"));
    EXPECT_TRUE(a.events.isEmpty());

    press(tags);
    ASSERT_TRUE(spinUntil([&] { return a.dialog() == nullptr; }));
    EXPECT_EQ(finish(ann->client->discussion.getMyPosts(ann->profile.id)).size(), 1u);
    EXPECT_EQ(a.events, QStringList{QStringLiteral("Submitted discussion post \"Tagged\" for review")});
}

TEST_F(Discussions, ABlankCommentIsNotSentAndStaysInItsField)
{
    const DiscussionPost post = approvedPost(QStringLiteral("Quiet"), {});
    SocialClient &b = clientOf(*bob);
    b.open(SocialSubSection::discussions);
    ASSERT_EQ(feedTitles(b), QStringList{post.title});
    press(tileTitled(b, post.title));
    ASSERT_TRUE(spinUntil([&] { return b.one<QPlainTextEdit>("commentField") != nullptr; }));
    typeInto(b.one("commentField"), QStringLiteral("   "));
    click(b.one("sendComment"));
    protocol::testing::settle();
    EXPECT_EQ(b.one<QPlainTextEdit>("commentField")->toPlainText(), u"   ");
    EXPECT_TRUE(finish(bob->client->discussion.getComments(post.id)).empty());
    EXPECT_TRUE(b.events.isEmpty());
}

TEST_F(Discussions, AnAvatarShowsInitialsAndNoneOnceItHasAnAddress)
{
    SocialClient &a = clientOf(*ann);
    const SocialAvatar named(a.container, std::nullopt, QStringLiteral("ann vale"), 40);
    EXPECT_EQ(named.initials(), u"AV");
    const SocialAvatar nameless(a.container, std::nullopt, std::nullopt, 40);
    EXPECT_EQ(nameless.initials(), u"?");
    // An address that cannot be loaded leaves the tinted circle empty.
    const SocialAvatar unreachable(a.container, QStringLiteral("http://127.0.0.1:1/none.png"), QStringLiteral("Ann Vale"), 40);
    EXPECT_TRUE(unreachable.initials().isEmpty());
    EXPECT_FALSE(unreachable.hasImage());
}

} // namespace
} // namespace brevadine::app::testing
