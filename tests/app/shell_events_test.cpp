// tests/app/shell_events_test.cpp: the texts of the shell's events, what counts towards quests,
// and the activity-log entry an event makes.
#include "app/events/activity_logger.h"
#include "app/events/quest_tracker.h"
#include "app/events/shell_events.h"
#include "app/events/state_events.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::EventComponent;
using protocol::QuestGoalType;

// One event with the texts and the component it should give. The event comes from a function, so
// it is made inside the running test and not when the suite is registered. Null and empty second
// lines are different expectations here.
struct ShellTextCase
{
    // Becomes part of the test's name, so GoogleTest needs it unique in the suite and made of
    // letters, digits and underscores.
    const char *name;
    std::function<std::shared_ptr<AppEvent>()> make;
    QString text;
    QString second;   // null: none
    EventComponent component;
};
class ShellEventText : public ::testing::TestWithParam<ShellTextCase> {};

TEST_P(ShellEventText, GivesTheActivityLineTheSecondLineAndTheComponent)
{
    const std::shared_ptr<AppEvent> event = GetParam().make();
    EXPECT_EQ(event->toString(), GetParam().text);
    EXPECT_EQ(event->subDescription(), GetParam().second);
    // QString compares null and empty as equal, so the line above would accept either; this one
    // tells no second line (post) from an empty one (comment_rejected).
    EXPECT_EQ(event->subDescription().isNull(), GetParam().second.isNull());
    EXPECT_EQ(event->component(), GetParam().component);
}

// The cover rows pass Fantasy before Ink yet read "Ink · Fantasy", and without a title that pair
// stands in the main text too. A count of 1 gives "name", 5 gives "names". The kind of name picks
// the component: "Character" goes to worldNode, "Title" to book.
INSTANTIATE_TEST_SUITE_P(Events, ShellEventText, ::testing::Values(
    ShellTextCase{"post", [] { return std::make_shared<DiscussionPostCreatedEvent>(QStringLiteral("Pacing")); },
             QStringLiteral("Submitted discussion post \"Pacing\" for review"), QString(), EventComponent::collaboration},
    ShellTextCase{"comment", [] { return std::make_shared<DiscussionCommentCreatedEvent>(QStringLiteral("Pacing")); },
             QStringLiteral("Commented on \"Pacing\""), QString(), EventComponent::collaboration},
    ShellTextCase{"approved_unknown_post", [] { return std::make_shared<DiscussionPostApprovedEvent>(QString()); },
             QStringLiteral("Approved discussion post \"\""), QStringLiteral(""), EventComponent::collaboration},
    ShellTextCase{"comment_rejected", [] { return std::make_shared<DiscussionCommentRejectedEvent>(); },
             QStringLiteral("Rejected a discussion comment"), QStringLiteral(""), EventComponent::collaboration},
    ShellTextCase{"cover_without_title", [] { return std::make_shared<CoverArtGeneratedEvent>(QStringLiteral("Fantasy"), QStringLiteral("Ink"), QString(), false); },
             QStringLiteral("Generated cover art (Ink · Fantasy)"), QStringLiteral("Ink · Fantasy"), EventComponent::book},
    ShellTextCase{"both_covers_with_title", [] { return std::make_shared<CoverArtGeneratedEvent>(QStringLiteral("Fantasy"), QStringLiteral("Ink"), QStringLiteral("Ash"), true); },
             QStringLiteral("Generated front & back covers for \"Ash\""), QStringLiteral("Ink · Fantasy"), EventComponent::book},
    ShellTextCase{"one_character_name", [] { return std::make_shared<NamesGeneratedEvent>(QStringLiteral("Character"), QStringLiteral("Noir"), 1); },
             QStringLiteral("Generated 1 Character name (Noir)"), QStringLiteral("Noir"), EventComponent::worldNode},
    ShellTextCase{"five_titles", [] { return std::make_shared<NamesGeneratedEvent>(QStringLiteral("Title"), QStringLiteral("Noir"), 5); },
             QStringLiteral("Generated 5 Title names (Noir)"), QStringLiteral("Noir"), EventComponent::book},
    ShellTextCase{"ai_draft", [] { return std::make_shared<AiDraftAcceptedEvent>(QStringLiteral("expand")); },
             QStringLiteral("Used an AI expand draft"), QString(), EventComponent::scene}),
    [](const auto &info) { return std::string(info.param.name); });

// Only the status is set, as it is what decides whether an updated task counts.
protocol::Task taskWithStatus(const char *status)
{
    protocol::Task task;
    task.status = QString::fromLatin1(status);
    return task;
}

// goalTypeFor needs no container: it maps an event to a goal and an amount, or to nullopt when the
// event counts towards none.
TEST(QuestTracker, CountsTheEventsOfQuestsOnceAndNothingElse)
{
    EXPECT_EQ(QuestTracker::goalTypeFor(DiscussionPostCreatedEvent(QStringLiteral("x"))), (QuestGoal{QuestGoalType::discussionPosts, 1}));
    // The same event type counts or not by the task's status: "completed" gives one, "in_progress"
    // nothing.
    EXPECT_EQ(QuestTracker::goalTypeFor(TaskUpdatedEvent(taskWithStatus("completed"))), (QuestGoal{QuestGoalType::tasksCompleted, 1}));
    EXPECT_EQ(QuestTracker::goalTypeFor(TaskUpdatedEvent(taskWithStatus("in_progress"))), std::nullopt);
    EXPECT_EQ(QuestTracker::goalTypeFor(DiscussionCommentCreatedEvent(QStringLiteral("x"))), std::nullopt);
    EXPECT_EQ(QuestTracker::goalTypeFor(AiDraftAcceptedEvent(QStringLiteral("continue"))), (QuestGoal{QuestGoalType::aiDraftsAccepted, 1}));
}

TEST(ActivityLogger, MakesOneEntryPerEventForTheProfileInUse)
{
    const DiscussionPostApprovedEvent approved(QStringLiteral("Pacing"));
    // With no profile there is no author to log for, so no entry is made.
    EXPECT_EQ(ActivityLogger::createActivityLog(approved, std::nullopt), std::nullopt);

    protocol::AuthorProfile profile;
    const std::optional<protocol::ActivityLog> entry = ActivityLogger::createActivityLog(approved, profile);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->authorId, profile.id);
    EXPECT_EQ(entry->description, approved.toString());
    EXPECT_EQ(entry->subDescription, QStringLiteral(""));   // an empty line, not none
    // The entry carries the time of the event itself, not the time at which it is logged.
    EXPECT_EQ(entry->timestamp, approved.timestamp());
    // This event's second line is null, which becomes no value in the entry, whereas the empty one
    // above is kept as an empty string.
    EXPECT_EQ(ActivityLogger::createActivityLog(DiscussionPostCreatedEvent(QStringLiteral("x")), profile)->subDescription, std::nullopt);
    // Each call gives its entry a new id, so logging one event twice makes two distinct entries.
    EXPECT_NE(ActivityLogger::createActivityLog(approved, profile)->id, entry->id);
}

} // namespace
} // namespace brevadine::app
