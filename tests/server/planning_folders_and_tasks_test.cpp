// tests/server/planning_folders_and_tasks_test.cpp: planning folders and tasks through the real
// client: a folder stays in its project and category and never moves below itself, a deleted
// folder takes its subfolders and every item filed in them, and tasks are their author's and
// their team's, refused to anyone else; a member given a team task is told of it.
#include "protocol/client/call_errors.h"
#include "server/storage/record_store.h"
#include "tests/server/author_fixtures.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// Both helpers act as Ann on the fixture's own project; a test that needs Bob's side calls his
// client directly.
class FoldersAndTasks : public AnnsProjectFixture
{
protected:
    // Sends just the project, category, parent and name, and hands back the server's answer rather
    // than what was sent, so the ids that tests go on to use are the stored ones. Leaving out the
    // parent asks for a folder at the top.
    PlanningFolder folder(const char *name, PlanningCategory category, std::optional<Uuid> parentId = std::nullopt)
    {
        const PlanningFolder sent{.projectId = project.id, .category = category, .parentId = parentId, .name = QString::fromLatin1(name)};
        return finish(ann->client->planningFolder.createFolder(sent));
    }
    // Names come in the order the server lists them and subfolders stand in the same flat list, so
    // comparing against this checks the order as well as the set of folders.
    std::vector<QString> folderNames()
    {
        std::vector<QString> names;
        for (const PlanningFolder &each : finish(ann->client->planningFolder.getFoldersForProject(project.id)))
            names.push_back(each.name);
        return names;
    }
};

TEST_F(FoldersAndTasks, FoldersStayInTheirTreeAndNeverMoveBelowThemselves)
{
    // The spaces around the name are deliberate: the stored name must come back trimmed.
    const PlanningFolder top = folder(" Ideas ", PlanningCategory::note);
    EXPECT_EQ(top.name, QStringLiteral("Ideas"));
    const PlanningFolder below = folder("Later", PlanningCategory::note, top.id);
    const PlanningFolder maps = folder("Maps", PlanningCategory::mindMap);
    EXPECT_EQ(folderNames(), (std::vector<QString>{"Ideas", "Later", "Maps"}));

    // A parent of another category, one that does not exist, and a move below its own child.
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->planningFolder.createFolder(
        PlanningFolder{.projectId = project.id, .category = PlanningCategory::note, .parentId = maps.id, .name = "X"})));
    // A random id matches no folder, so this is "not found", while the parent just above exists
    // and is refused as a bad request for its category alone.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->planningFolder.createFolder(
        PlanningFolder{.projectId = project.id, .category = PlanningCategory::note, .parentId = Uuid::random(), .name = "X"})));
    // A copy of the stored folder keeps its id, so each update below aims at "Ideas" itself. The
    // first circle has two steps: Ideas under Later, which is already under Ideas.
    PlanningFolder circle = top;
    circle.parentId = below.id;
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->planningFolder.updateFolder(circle)));
    // The shortest circle, a folder that is its own parent, is checked apart from the longer one.
    circle.parentId = top.id;
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->planningFolder.updateFolder(circle)));

    // A rename and a move to the top; the category is not the client's to change.
    PlanningFolder moved = below;
    // An empty parent in an update means "move to the top", not "leave the parent as it was"; the
    // answer below has to show no parent.
    moved.parentId.reset();
    moved.name = QStringLiteral("Someday");
    // The changed category does not make the call fail. It is ignored while the name and parent
    // sent with it are saved.
    moved.category = PlanningCategory::plot;
    const PlanningFolder saved = finish(ann->client->planningFolder.updateFolder(moved));
    EXPECT_FALSE(saved.parentId);
    EXPECT_EQ(saved.category, PlanningCategory::note);
    EXPECT_TRUE(saved.updatedAt);
    // "Someday" stands where "Later" stood, so neither the rename nor the move changes a folder's
    // place in the list.
    EXPECT_EQ(folderNames(), (std::vector<QString>{"Ideas", "Someday", "Maps"}));

    // Bob is signed in but the project is Ann's. The update and the delete name a folder that
    // exists, so the refusal comes from who is asking and not from a missing record.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->planningFolder.getFoldersForProject(project.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->planningFolder.createFolder(
        PlanningFolder{.projectId = project.id, .category = PlanningCategory::note, .name = "Mine"})));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->planningFolder.updateFolder(saved)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->planningFolder.deleteFolder(saved.id)));
}

// Top holds Middle and Middle holds Bottom, with Other beside them. Items lie on every level, so a
// delete that stopped at the direct children would leave some behind.
TEST_F(FoldersAndTasks, DeletingAFolderTakesItsSubtreeAndWhatIsFiledThere)
{
    const PlanningFolder top = folder("Top", PlanningCategory::note);
    const PlanningFolder middle = folder("Middle", PlanningCategory::note, top.id);
    const PlanningFolder bottom = folder("Bottom", PlanningCategory::note, middle.id);
    const PlanningFolder other = folder("Other", PlanningCategory::note);
    Client &c = *ann->client;
    // Filed two levels below the folder that gets deleted.
    finish(c.note.createNote(Note{.projectId = project.id, .folderId = bottom.id, .name = "deep"}));
    finish(c.note.createNote(Note{.projectId = project.id, .folderId = top.id, .name = "top"}));
    finish(c.note.createNote(Note{.projectId = project.id, .folderId = other.id, .name = "elsewhere"}));
    // This note has no folder at all and must outlive the delete, just like the one in the folder
    // beside it.
    finish(c.note.createNote(Note{.projectId = project.id, .name = "loose"}));
    finish(c.mindMap.createMindMap(MindMap{.projectId = project.id, .folderId = middle.id, .name = "map"}));
    finish(c.researchBoard.createResearchBoard(ResearchBoard{.projectId = project.id, .folderId = middle.id, .name = "board"}));
    finish(c.timeline.createTimeline(Timeline{.projectId = project.id, .folderId = bottom.id, .name = "time"}));
    // The plot is created without a folder and filed under Top by a second call, which is why the
    // server's answer is kept and changed.
    Plot plot = finish(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = project.id, .name = "plot"}));
    plot.folderId = top.id;
    finish(c.plot.updatePlot(plot));

    EXPECT_TRUE(finish(c.planningFolder.deleteFolder(top.id)));
    EXPECT_EQ(folderNames(), std::vector<QString>{"Other"});
    std::vector<QString> notes;
    for (const Note &note : finish(c.note.getNotesForProject(project.id)))
        notes.push_back(note.name);
    // Of four notes, "deep" and "top" went with their folders; the two left keep the order they
    // were created in.
    EXPECT_EQ(notes, (std::vector<QString>{"elsewhere", "loose"}));
    EXPECT_TRUE(finish(c.mindMap.getMindMapsForProject(project.id)).empty());
    EXPECT_TRUE(finish(c.researchBoard.getResearchBoardsForProject(project.id)).empty());
    EXPECT_TRUE(finish(c.timeline.getTimelinesForProject(project.id)).empty());
    // Looks in the server's records directly, so a plot that was only left out of a listing would
    // still be found here.
    EXPECT_FALSE(server->records().find<Plot>(plot.id));
    // Middle already went with its parent, so deleting it by its old id finds nothing.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(c.planningFolder.deleteFolder(middle.id)));
}

TEST_F(FoldersAndTasks, TasksAreTheirAuthorsAndTheirTeams)
{
    // The two owners disagree on purpose: Bob inside the task, Ann as the argument.
    const Task mine = finish(ann->client->task.createTask(
        Task{.title = "Outline", .description = "", .status = "todo", .priority = "low", .authorProfileId = bob->profile.id},
        ann->profile.id));
    EXPECT_EQ(mine.authorProfileId, ann->profile.id);   // the owner named beside the task, not inside it
    // The reverse case: the task now names Ann inside, but the argument names Bob, and Ann may not
    // create tasks for him.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(ann->client->task.createTask(mine, bob->profile.id)));

    // A team of Ann's with Bob as an accepted member.
    const Team team{.ownerId = ann->profile.id, .name = "Crew"};
    // The team and its member are written straight into the server's records, so the test needs no
    // invitation calls. The acceptance time is what marks Bob as having joined.
    server->records().put(team, RecordPlace{.ownerId = ann->profile.id});
    server->records().put(TeamMember{.teamId = team.id, .profileId = bob->profile.id, .role = TeamMemberRole::member,
                                     .invitedAt = Timestamp::now(), .acceptedAt = Timestamp::now()},
                          RecordPlace{.ownerId = ann->profile.id, .parentId = team.id});
    // The copy still carries the first task's id, yet creating it must add a second task and not
    // replace the first, as the count of two shows.
    Task shared = mine;
    shared.title = QStringLiteral("Revise");
    shared.teamId = team.id;
    shared = finish(ann->client->task.createTask(shared, ann->profile.id));
    ASSERT_EQ(finish(ann->client->task.getTasks(ann->profile.id)).size(), 2u);

    const RecordList<Task> teamTasks = finish(bob->client->task.getTeamTasks(team.id));
    // Ann has two tasks but only one belongs to the team. The check has to stop the test on
    // failure because the next line reads the first element.
    ASSERT_EQ(teamTasks.size(), 1u);
    EXPECT_EQ(teamTasks.front().title, QStringLiteral("Revise"));
    Task done = teamTasks.front();
    done.status = QStringLiteral("completed");
    const std::optional<Task> saved = finish(bob->client->task.updateTask(done));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, QStringLiteral("completed"));
    // A teammate's save changes the status but does not make him the author.
    EXPECT_EQ(saved->authorProfileId, ann->profile.id);
    EXPECT_TRUE(saved->updatedAt);

    // Bob's team membership reaches no task of Ann's own, and a stranger reaches none.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->task.updateTask(mine)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->task.getTasks(ann->profile.id)));
    const auto carl = registerAuthor(QStringLiteral("carl@example.com"));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(carl->client->task.getTeamTasks(team.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(carl->client->task.updateTask(done)));
    // Carl may create and own this task, but owning it is not enough to place it in a team he is
    // not in.
    Task intoTeam = finish(carl->client->task.createTask(mine, carl->profile.id));
    intoTeam.teamId = team.id;
    EXPECT_TRUE(failureOf<ServerCallForbidden>(carl->client->task.updateTask(intoTeam)));
}

// Ann gives a team task to Bob: he is told once, not again for the same assignee, and not at all
// once he chose no in-app notices for tasks; nobody outside the team is told of it.
TEST_F(FoldersAndTasks, AMemberGivenATeamTaskIsToldUnlessTheyChoseOtherwise)
{
    const auto carl = registerAuthor(QStringLiteral("carl@example.com"));
    const Team team{.ownerId = ann->profile.id, .name = "Crew"};
    server->records().put(team, RecordPlace{.ownerId = ann->profile.id});
    server->records().put(TeamMember{.teamId = team.id, .profileId = bob->profile.id, .role = TeamMemberRole::member,
                                     .invitedAt = Timestamp::now(), .acceptedAt = Timestamp::now()},
                          RecordPlace{.ownerId = ann->profile.id, .parentId = team.id});
    // Reads the whole list anew through that person's own client, so the counts add up over the
    // test: a count that stays at 1 means the step before it sent nothing.
    const auto toldOf = [](SignedInAuthor &who) {
        QStringList titles;
        for (const AppNotification &each : finish(who.client->notifications.getNotifications(who.profile.id)))
            titles.push_back(each.title);
        return titles;
    };
    // The task is born with an assignee, so creating it has to tell Bob without any later update.
    Task task = finish(ann->client->task.createTask(
        Task{.title = "Revise", .description = "", .status = "todo", .priority = "low", .authorProfileId = ann->profile.id,
             .teamId = team.id, .assignedToProfileId = bob->profile.id},
        ann->profile.id));
    ASSERT_EQ(toldOf(*bob).size(), 1);
    // Only the end of the title is compared, which leaves its beginning open; on failure the full
    // title is printed.
    EXPECT_TRUE(toldOf(*bob).front().endsWith(QStringLiteral(" assigned you the task \"Revise\""))) << toldOf(*bob).front().toStdString();
    // Bob is still the assignee in this save; just the status differs, so no second notice may
    // come.
    task.status = QStringLiteral("in_progress");
    task = *finish(ann->client->task.updateTask(task));
    EXPECT_EQ(toldOf(*bob).size(), 1);

    task.assignedToProfileId = carl->profile.id;   // not of the team
    task = *finish(ann->client->task.updateTask(task));
    // This also takes the task away from Bob, which makes handing it back to him further down a
    // real change of assignee.
    task.assignedToProfileId = ann->profile.id;    // her own
    task = *finish(ann->client->task.updateTask(task));
    EXPECT_TRUE(toldOf(*carl).isEmpty());
    EXPECT_TRUE(toldOf(*ann).isEmpty());

    // Choosing e-mail for task assignments leaves out the in-app channel, and it must be set
    // before the task returns to Bob.
    finish(bob->client->notificationPreferences.setPreference(NotificationEventGroup::taskAssignment, NotificationChannel::email));
    task.assignedToProfileId = bob->profile.id;
    finish(ann->client->task.updateTask(task));
    // The one notice is still the one from the task's creation.
    EXPECT_EQ(toldOf(*bob).size(), 1);
}

} // namespace
} // namespace brevadine::server::testing
