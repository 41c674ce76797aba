// tests/server/author_settings_test.cpp: the author's settings on the profile, the activity log,
// quests, saved colour schemes and the administrators' ping, through the real client.
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "tests/server/call_outcome.h"
#include "tests/server/author_fixtures.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// Ann and Bob are both signed in before each test. Bob is the second author, whose calls on Ann's
// records must be refused.
class AuthorSettings : public AnnAndBobFixture
{
protected:
    // Reads the record store directly, past the client, so a check sees what was kept and not what
    // a call returned. The result of the lookup is dereferenced at once, so the author must
    // already have a stored profile.
    AuthorProfile stored(const SignedInAuthor &author) { return *server->records().find<AuthorProfile>(author.profile.id); }
};

TEST_F(AuthorSettings, TheProfileKeepsTheAuthorsSettingsAndRefusesAnotherAuthors)
{
    finish(ann->client->author.setAiEnabled(ann->profile.id, false));
    finish(ann->client->author.setAutoSaveDelay(ann->profile.id, 7));
    finish(ann->client->author.setSetupStep(ann->profile.id, 2));
    finish(ann->client->author.updateProfile(ann->profile.id, QStringLiteral("Ann Vale"), std::nullopt, QStringLiteral("Bio"),
                                             QStringLiteral("https://ann.example"), true));
    // Read once after all four calls: a later call that overwrote an earlier setting would show
    // here, since updateProfile comes last and the delay of 7 must outlive it.
    const AuthorProfile profile = stored(*ann);
    EXPECT_FALSE(profile.aiEnabled);
    EXPECT_EQ(profile.autoSaveDelaySeconds, 7);
    EXPECT_EQ(profile.setupStep, 2);
    EXPECT_EQ(profile.penName, u"Ann Vale");
    EXPECT_TRUE(profile.isPublic);
    EXPECT_FALSE(profile.isModerator);

    // The limits are tried from both sides: 7 seconds was taken above, while 0 and 61 are refused.
    EXPECT_EQ(outcomeOf(ann->client->author.setAutoSaveDelay(ann->profile.id, 0)), Outcome::BadRequest);
    EXPECT_EQ(outcomeOf(ann->client->author.setAutoSaveDelay(ann->profile.id, 61)), Outcome::BadRequest);
    EXPECT_EQ(outcomeOf(bob->client->author.setAiEnabled(ann->profile.id, true)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(bob->client->author.updateProfile(ann->profile.id, QStringLiteral("Taken"), std::nullopt, std::nullopt,
                                                          std::nullopt, false)), Outcome::Forbidden);
    // A refusal must also leave no trace, so the name is read again after Bob's attempts.
    EXPECT_EQ(stored(*ann).penName, u"Ann Vale");
}

TEST_F(AuthorSettings, TheActivityLogIsItsAuthorsNewestFirst)
{
    for (const char *text : {"Created scene \"One\"", "Created scene \"Two\""}) {
        ActivityLog entry;
        entry.authorId = ann->profile.id;
        entry.component = EventComponent::scene;
        entry.description = QString::fromUtf8(text);
        finish(ann->client->activityLog.logActivity(entry));
        // Without this second the two entries could carry the same time, and newest first would
        // have nothing to go by.
        clock.advance(std::chrono::seconds(1));
    }
    const RecordList<ActivityLog> logged = finish(ann->client->activityLog.getActivitiesForAuthor(ann->profile.id));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].description, u"Created scene \"Two\"");
    // Bob is signed in as himself but names Ann as the entry's author.
    ActivityLog forged;
    forged.authorId = ann->profile.id;
    forged.description = QStringLiteral("forged");
    EXPECT_EQ(outcomeOf(bob->client->activityLog.logActivity(forged)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(bob->client->activityLog.getActivitiesForAuthor(ann->profile.id)), Outcome::Forbidden);
}

TEST_F(AuthorSettings, QuestProgressCompletesOncePerPeriodAwardsPointsAndWaitsToBeCelebrated)
{
    // An amount of 0 completes nothing, while a single scene is enough for the daily quest.
    EXPECT_TRUE(finish(ann->client->quest.recordAction(QuestGoalType::scenesCreated, 0)).empty());
    const RecordList<QuestCompletion> done = finish(ann->client->quest.recordAction(QuestGoalType::scenesCreated, 1));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].questName, u"Scene starter");
    EXPECT_TRUE(finish(ann->client->quest.recordAction(QuestGoalType::scenesCreated, 1)).empty());   // once a day

    QuestBoard board = finish(ann->client->quest.getQuestBoard());
    EXPECT_EQ(board.questPoints, done[0].pointsAwarded);
    EXPECT_EQ(board.questLevel, 1);
    EXPECT_EQ(board.nextLevelAt, 100);
    const auto scenes = std::ranges::find_if(board.entries, [](const QuestBoardEntry &entry) {
        return entry.quest->goalType == QuestGoalType::scenesCreated;
    });
    ASSERT_NE(scenes, board.entries.end());
    // Progress goes on counting after the quest is complete: 0 + 1 + 1 gives 2, yet the
    // completions of the period stay at 1.
    EXPECT_EQ(scenes->currentAmount, 2);
    EXPECT_EQ(scenes->completionsThisPeriod, 1);

    // A new day is a new period.
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(finish(ann->client->quest.recordAction(QuestGoalType::scenesCreated, 1)).size(), 1u);

    // One completion from each day. Acknowledging the first takes it out of the celebrations still
    // pending, but the history keeps both.
    ASSERT_EQ(finish(ann->client->quest.getPendingCelebrations()).size(), 2u);
    finish(ann->client->quest.acknowledgeCompletions({done[0].id}));
    EXPECT_EQ(finish(ann->client->quest.getPendingCelebrations()).size(), 1u);
    EXPECT_EQ(finish(ann->client->quest.getHistory()).size(), 2u);
    EXPECT_TRUE(finish(bob->client->quest.getHistory()).empty());

    const RecordList<LeaderboardEntry> leaders = finish(bob->client->quest.getLeaderboard());
    // Bob has completed nothing and is still listed, below Ann. He is the one asking, so his is
    // the row marked as the current user.
    ASSERT_EQ(leaders.size(), 2u);
    EXPECT_EQ(leaders[0].questPoints, 2 * done[0].pointsAwarded);
    EXPECT_FALSE(leaders[0].isCurrentUser);
    EXPECT_TRUE(leaders[1].isCurrentUser);

    // The clock moves to a new day after the switch, so the empty answer comes from quests being
    // off and not from the once-a-day limit. The leaderboard drops Ann too, from two rows to one.
    finish(ann->client->quest.setQuestsEnabled(false));
    clock.advance(std::chrono::hours(24));
    EXPECT_TRUE(finish(ann->client->quest.recordAction(QuestGoalType::scenesCreated, 1)).empty());
    EXPECT_EQ(finish(bob->client->quest.getLeaderboard()).size(), 1u);
}

TEST_F(AuthorSettings, AcceptedAiDraftsCountTowardsAWeeklyQuest)
{
    // The goal is reached by adding up calls: 2 drafts are too few, and 1 more makes 3. The last
    // call brings 3 at once, enough by itself, and still completes nothing in the same week.
    EXPECT_TRUE(finish(ann->client->quest.recordAction(QuestGoalType::aiDraftsAccepted, 2)).empty());
    const RecordList<QuestCompletion> done = finish(ann->client->quest.recordAction(QuestGoalType::aiDraftsAccepted, 1));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].questName, u"Co-writer");
    EXPECT_TRUE(finish(ann->client->quest.recordAction(QuestGoalType::aiDraftsAccepted, 3)).empty());   // once a week
}

TEST_F(AuthorSettings, AColourSchemeIsItsAuthorsAndAPublicOneIsCopied)
{
    CustomColorScheme scheme;
    scheme.authorId = ann->profile.id;
    scheme.name = QStringLiteral("Dusk");
    scheme.isPublic = true;
    scheme.usageCount = 99;   // the server's to count
    const CustomColorScheme saved = finish(ann->client->colorScheme.saveScheme(ann->profile.id, scheme));
    EXPECT_EQ(saved.usageCount, 0);
    // Bob passes his own profile id, but the scheme is Ann's: the owner of the stored scheme
    // decides, not the id in the call.
    EXPECT_EQ(outcomeOf(bob->client->colorScheme.saveScheme(bob->profile.id, saved)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(bob->client->colorScheme.deleteScheme(bob->profile.id, saved.id)), Outcome::Forbidden);
    EXPECT_EQ(outcomeOf(bob->client->colorScheme.listMySchemes(ann->profile.id)), Outcome::Forbidden);

    const CustomColorScheme copy = finish(bob->client->colorScheme.saveCopy(bob->profile.id, saved.id));
    EXPECT_NE(copy.id, saved.id);
    EXPECT_FALSE(copy.isPublic);
    EXPECT_EQ(finish(bob->client->colorScheme.listMySchemes(bob->profile.id)).size(), 1u);
    // The search finds "Dusk" from its first letters in lower case. Bob's copy is private, so the
    // front entry is Ann's original, whose count went from 0 to 1 with the copy.
    EXPECT_EQ(finish(bob->client->colorScheme.getPublicSchemes(QStringLiteral("dus"))).front().usageCount, 1);
    finish(ann->client->colorScheme.deleteScheme(ann->profile.id, saved.id));
    EXPECT_TRUE(finish(ann->client->colorScheme.listMySchemes(ann->profile.id)).empty());
}

TEST_F(AuthorSettings, OnlyAnAdministratorIsAnsweredByPing)
{
    EXPECT_EQ(outcomeOf(ann->client->admin.ping()), Outcome::Forbidden);
    // The scope is written straight into the accounts table, and Bob's existing client is used
    // again with no new sign-in in the test.
    server->database().run(QStringLiteral("UPDATE accounts SET scopes = ? WHERE email = ?"),
                           {QStringLiteral("admin"), bob->email});
    EXPECT_TRUE(finish(bob->client->admin.ping()));
}

} // namespace
} // namespace brevadine::server::testing
