// tests/app/state_events_test.cpp: the activity texts and second lines of the state layer's
// events, where they differ from the common "Created x \"name\"" form, what counts towards
// quests, and the bus.
#include "app/events/quest_tracker.h"
#include "app/events/state_events.h"
#include "app/providers/provider_container.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::EventComponent;

// make builds the event when the test runs. sub is "" for events with no second line: QString
// treats null and empty as equal, so these rows do not tell the two apart.
struct TextCase
{
    const char *name;
    std::function<std::shared_ptr<const AppEvent>()> make;
    QString text;
    QString sub;
    EventComponent component;
};
class EventTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(EventTexts, ReadAsTheActivityLogShowsThem)
{
    const auto event = GetParam().make();
    EXPECT_EQ(event->toString(), GetParam().text);
    EXPECT_EQ(event->subDescription(), GetParam().sub);
    EXPECT_EQ(event->component(), GetParam().component);
}

// The project's name feeds the second line of a created book, "in Saga"; the event of an uploaded
// cover leaves that line empty even so.
protocol::Book bookInProject()
{
    protocol::Project project;
    project.name = QStringLiteral("Saga");
    protocol::Book book;
    book.title = QStringLiteral("Dawn");
    book.project = project;
    return book;
}

// Without the book the draft's link is left unset, and the second line shortens from "in First of
// Dawn" to "in First".
protocol::Chapter chapterWithDraft(bool withBook)
{
    protocol::Draft draft;
    draft.name = QStringLiteral("First");
    if (withBook)
        draft.book = bookInProject();
    protocol::Chapter chapter;
    chapter.title = QStringLiteral("Arrival");
    chapter.draft = draft;
    return chapter;
}

// Takes its arguments by value and captures copies, so a row can be given temporaries and still
// build its event long after registration. Each call makes a new event from those copies. E is
// named by the caller, the rest is deduced.
template<typename E, typename... Args>
std::function<std::shared_ptr<const AppEvent>()> make(Args... args)
{
    return [=] { return std::make_shared<const E>(args...); };
}

// The title stays empty, so the event has to name the page by its type, "dedication".
protocol::FrontMatterPage untitledDedication()
{
    protocol::FrontMatterPage page;
    page.pageType = protocol::FrontMatterPageType::dedication;
    return page;
}

// Some wordings break the common pattern and must stay so: the cover's title is unquoted, and a
// chapter reads "Chapter created" rather than "Created chapter". A missing name still gives the
// full sentence with empty quotes, as in book_without_project. The texts are compared exactly, so
// a change of wording shows here.
INSTANTIATE_TEST_SUITE_P(Events, EventTexts, ::testing::Values(
    TextCase{"book_created", make<BookCreatedEvent>(bookInProject()), "Created book \"Dawn\"", "in Saga", EventComponent::book},
    TextCase{"book_without_project", make<BookEditedEvent>(protocol::Book{}), "Edited book \"\"", "", EventComponent::book},
    TextCase{"book_deleted", make<BookDeletedEvent>(QStringLiteral("Dawn"), QStringLiteral("Saga")), "Deleted book \"Dawn\"", "in Saga", EventComponent::book},
    TextCase{"cover_unquoted", make<CoverUploadedEvent>(bookInProject()), "Uploaded new cover for book Dawn", "", EventComponent::book},
    TextCase{"chapter_word_order", make<ChapterCreatedEvent>(chapterWithDraft(true)), "Chapter created \"Arrival\"", "in First of Dawn", EventComponent::chapter},
    TextCase{"chapter_without_book", make<ChapterCreatedEvent>(chapterWithDraft(false)), "Chapter created \"Arrival\"", "in First", EventComponent::chapter},
    TextCase{"page_named_by_type", make<FrontMatterPageCreatedEvent>(untitledDedication(), QStringLiteral("Dawn")),
             "Created front matter page \"dedication\" in \"Dawn\"", "Dawn", EventComponent::book},
    TextCase{"page_deleted", make<FrontMatterPageDeletedEvent>(QStringLiteral("Preface"), QStringLiteral("Dawn")),
             "Deleted front matter page \"Preface\" from \"Dawn\"", "Dawn", EventComponent::book},
    TextCase{"collaborator_by_email", make<CollaboratorInvitedEvent>(protocol::BookCollaborator{.inviteEmail = QStringLiteral("ana@example.org")},
                                                                     QStringLiteral("Dawn")),
             "Invited \"ana@example.org\" to \"Dawn\"", "Dawn", EventComponent::collaboration},
    TextCase{"comment", make<SceneCommentCreatedEvent>(), "Added a comment", "", EventComponent::collaboration},
    TextCase{"timeline_component", make<TimelineDeletedEvent>(QString()), "Deleted timeline \"\"", "", EventComponent::timelineEvent},
    TextCase{"mind_map_saved", make<MindMapUpdatedEvent>(protocol::MindMap{}), "Saved mind map \"\"", "", EventComponent::mindMap},
    TextCase{"team_member", make<TeamMemberInvitedEvent>(QStringLiteral("ana@example.org"), QString()),
             "Invited \"ana@example.org\" to team \"\"", "", EventComponent::collaboration},
    TextCase{"template", make<WorldNodeTemplateDeletedEvent>(QStringLiteral("Hero")), "Deleted world node template \"Hero\"", "", EventComponent::worldNode}),
    [](const auto &info) { return std::string(info.param.name); });

// An event and the goal it counts towards; nullopt marks an event that must count towards none,
// which is tested as well.
struct QuestCase
{
    const char *name;
    std::function<std::shared_ptr<const AppEvent>()> make;
    std::optional<protocol::QuestGoalType> goal;
};
class EventQuests : public ::testing::TestWithParam<QuestCase> {};

TEST_P(EventQuests, CountOnceTowardsTheirGoal)
{
    const std::optional<QuestGoal> goal = QuestTracker::goalTypeFor(*GetParam().make());
    // A row gives just the goal's type; the amount is 1 for every event here that counts.
    if (!GetParam().goal)
        EXPECT_EQ(goal, std::nullopt);
    else
        EXPECT_EQ(goal, (QuestGoal{*GetParam().goal, 1}));
}

using protocol::QuestGoalType;
// All three export formats feed the same goal. The last five rows guard near misses: making a task
// does not count, though completing one does, and resolving a comment is not creating one.
INSTANTIATE_TEST_SUITE_P(Events, EventQuests, ::testing::Values(
    QuestCase{"plot", make<PlotCreatedEvent>(protocol::Plot{}), QuestGoalType::plotsCreated},
    QuestCase{"timeline", make<TimelineCreatedEvent>(protocol::Timeline{}), QuestGoalType::timelinesCreated},
    QuestCase{"comment", make<SceneCommentCreatedEvent>(), QuestGoalType::commentsCreated},
    QuestCase{"world_node", make<WorldNodeCreatedEvent>(protocol::WorldNode{}), QuestGoalType::worldNodesCreated},
    QuestCase{"research_board", make<ResearchBoardCreatedEvent>(protocol::ResearchBoard{}), QuestGoalType::researchBoardsCreated},
    QuestCase{"mind_map", make<MindMapCreatedEvent>(protocol::MindMap{}), QuestGoalType::mindMapsCreated},
    QuestCase{"scene", make<SceneCreatedEvent>(protocol::Scene{}), QuestGoalType::scenesCreated},
    QuestCase{"draft", make<DraftCreatedEvent>(protocol::Draft{}), QuestGoalType::draftsCreated},
    QuestCase{"chapter", make<ChapterCreatedEvent>(protocol::Chapter{}), QuestGoalType::chaptersCreated},
    QuestCase{"snapshot", make<SceneSnapshotCreatedEvent>(protocol::SceneRevision{}), QuestGoalType::snapshotsCreated},
    QuestCase{"pdf", make<PdfExportedEvent>(QStringLiteral("B"), QStringLiteral("D")), QuestGoalType::exportsCompleted},
    QuestCase{"epub", make<EpubExportedEvent>(QStringLiteral("B"), QStringLiteral("D")), QuestGoalType::exportsCompleted},
    QuestCase{"docx", make<DocxExportedEvent>(QStringLiteral("B"), QStringLiteral("D")), QuestGoalType::exportsCompleted},
    QuestCase{"task_created", make<TaskCreatedEvent>(protocol::Task{}), std::nullopt},
    QuestCase{"plot_chapter", make<PlotChapterCreatedEvent>(protocol::PlotChapter{}), std::nullopt},
    QuestCase{"book", make<BookCreatedEvent>(protocol::Book{}), std::nullopt},
    QuestCase{"team", make<TeamCreatedEvent>(protocol::Team{}), std::nullopt},
    QuestCase{"comment_resolved", make<SceneCommentResolvedEvent>(), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// Of the four firings the first has no listener, the second and third reach both listener and
// hook, and the fourth only the hook. So heard ends with two texts and hooked with three.
TEST(AppEventBus, DeliversToCurrentListenersEachTimeAndThenTheHook)
{
    ProviderContainer container;
    const auto event = std::make_shared<const SceneDeletedEvent>(QStringLiteral("Old"));
    AppEvent::fire(container, event);   // nobody listens yet

    std::vector<QString> heard;
    std::vector<QString> hooked;
    // The handle keeps the listener registered; letting it go at once would end the listening
    // before the next firing.
    auto handle = appEventBus(container).listen([&](const auto &e) { heard.push_back(e->toString()); });
    setAppEventHook(container, [&](const auto &e) { hooked.push_back(e->toString()); });
    AppEvent::fire(container, event);
    AppEvent::fire(container, event);   // the same event twice reaches the listener twice
    // Dropping the handle unregisters the listener at once, while the hook, which is set apart
    // from it, keeps receiving.
    handle.reset();
    AppEvent::fire(container, event);
    // The hook captures hooked by reference, and that vector is destroyed before the container, so
    // an empty function takes its place first.
    setAppEventHook(container, {});

    // An event fired before the listener came is not kept for it, or there would be three entries.
    EXPECT_EQ(heard, (std::vector<QString>{"Deleted scene \"Old\"", "Deleted scene \"Old\""}));
    EXPECT_EQ(hooked.size(), 3u);
}

} // namespace
} // namespace brevadine::app
