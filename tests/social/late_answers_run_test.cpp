// tests/social/late_answers_run_test.cpp: the feed and directory searches run on every keystroke;
// an older query's answer held back on the way and let go after the newer one arrived is never
// shown, on either page.
#include "app/social/social_widgets.h"
#include "app/state/community_state.h"
#include "app/state/discussion_state.h"
#include "tests/social/held_answers_proxy.h"
#include "tests/social/social_fixture.h"

#include <QLineEdit>

namespace brevadine::app::testing {
namespace {

// Puts Bob's client behind a relay so that a test decides when one search's answer arrives. Each
// test types a short query, waits until its answer is held, types on, waits for the narrower
// result, then lets the old answer go and checks that the page has not changed. Ann's and Mo's own
// clients stay on the direct way to the server.
class LateAnswers : public SocialFixture
{
protected:
    // Bob's client reaches the server through the relay, which holds the answers `hold` names.
    SocialClient &bobThroughRelay(const QByteArray &heldArgument)
    {
        // The argument is captured by value because the relay keeps this function after the call
        // returns. The match is on raw request bytes, so the closing quote in "search":"dr" keeps
        // "dra" and "drag" from being held.
        relay = std::make_unique<HeldAnswersProxy>(server->port(), [heldArgument](const QByteArray &request) {
            return request.contains(heldArgument);
        });
        relayed = std::make_unique<Client>(relay->baseUrl(), clock);
        bob->sessions->attach(*relayed);
        return clientOf(*bob, relayed.get());
    }
    static QStringList names(SocialClient &client, const char *tile, const char *label)
    {
        QStringList shown;
        for (QWidget *each : client.shown(tile))
            shown << each->findChild<QLabel *>(QString::fromLatin1(label))->text();
        return shown;
    }

    // TearDown clears the windows before these members go; `relayed` is then destroyed ahead of
    // the relay it connects to.
    std::unique_ptr<HeldAnswersProxy> relay;
    std::unique_ptr<Client> relayed;
};

TEST_F(LateAnswers, TheFeedNeverShowsAnOlderSearchsAnswer)
{
    for (const char *title : {"Dragons at dawn", "Drafting fast"}) {
        const DiscussionPost post = finish(ann->client->discussion.createPost(ann->profile.id, QString::fromLatin1(title),
                                                                              QStringLiteral("Words."), {}));
        finish(mo->client->discussion.approvePost(post.id, mo->profile.id));
    }
    SocialClient &b = bobThroughRelay(QByteArrayLiteral("\"search\":\"dr\""));
    b.open(SocialSubSection::discussions);
    ASSERT_TRUE(spinUntil([&] { return names(b, "postTile", "tileTitle").size() == 2; }));
    typeInto(b.one("postSearch"), QStringLiteral("dr"));
    // Typing on before the answer is held could let "dr" be answered in the normal order, or never
    // asked.
    ASSERT_TRUE(spinUntil([&] { return relay->holding() == 1; }));
    QTest::keyClicks(b.one("postSearch"), QStringLiteral("ag"));
    ASSERT_TRUE(spinUntil([&] { return names(b, "postTile", "tileTitle") == QStringList{QStringLiteral("Dragons at dawn")}; }));

    ASSERT_TRUE(relay->release());   // "dr" would list both posts
    ASSERT_TRUE(spinUntil([&] { return relay->holding() == 0; }));
    protocol::testing::settle();
    // release() clears the holding flag at once, while the bytes still have to travel; this gives
    // a wrong late update time to show.
    QTest::qWait(100);
    EXPECT_EQ(names(b, "postTile", "tileTitle"), QStringList{QStringLiteral("Dragons at dawn")});
    // The state behind the tiles is checked too: the older answer would make it 2.
    EXPECT_EQ(b.container.read(discussionFeedProvider).valueOrNull()->size(), 1u);
}

TEST_F(LateAnswers, TheDirectoryNeverShowsAnOlderSearchsAnswer)
{
    // Renames Mo so that "an" matches two authors, while "ann v" leaves only Ann Vale.
    setPublicProfile(*mo, QStringLiteral("Annelie Brook"));
    SocialClient &b = bobThroughRelay(QByteArrayLiteral("\"query\":\"an\""));
    b.open(SocialSubSection::authors);
    ASSERT_TRUE(spinUntil([&] { return names(b, "authorTile", "tileName").size() == 3; }));
    typeInto(b.one("authorSearch"), QStringLiteral("an"));
    ASSERT_TRUE(spinUntil([&] { return relay->holding() == 1; }));
    QTest::keyClicks(b.one("authorSearch"), QStringLiteral("n v"));
    ASSERT_TRUE(spinUntil([&] { return names(b, "authorTile", "tileName") == QStringList{QStringLiteral("Ann Vale")}; }));

    ASSERT_TRUE(relay->release());   // "an" would list Ann and Annelie
    ASSERT_TRUE(spinUntil([&] { return relay->holding() == 0; }));
    protocol::testing::settle();
    QTest::qWait(100);
    EXPECT_EQ(names(b, "authorTile", "tileName"), QStringList{QStringLiteral("Ann Vale")});
}

} // namespace
} // namespace brevadine::app::testing
