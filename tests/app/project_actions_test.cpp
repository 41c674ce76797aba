// tests/app/project_actions_test.cpp: the online-only project actions against the local server,
// seen through the providers they refresh.
#include "app/events/state_events.h"
#include "app/state/project_actions.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

class ProjectActionsOnline : public DeviceFixture
{
protected:
    bool listed(const FutureProvider<ProjectList> &provider, const Uuid &id)
    {
        const ProjectList projects = finish(futureOf(*container, provider));
        return std::ranges::any_of(projects, [&](const Project &project) { return project.id == id; });
    }
};

TEST_F(ProjectActionsOnline, ANewProjectBecomesCurrentAndTheListsFollowEveryChange)
{
    finish(futureOf(*container, projectListProvider));   // read before: the actions must refresh it
    std::vector<QString> fired;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) { fired.push_back(event->toString()); });

    const Project created = finish(ProjectActions::createProject(
        *container, NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("Spring Book")}));
    EXPECT_EQ(serverTree()->id, created.id);
    EXPECT_TRUE(listed(projectListProvider, created.id));
    EXPECT_EQ(fired.size(), 2u);   // created, then made current

    finish(ProjectActions::togglePinProject(*container, created.id));
    EXPECT_TRUE(listed(pinnedProjectsProvider, created.id));

    finish(ProjectActions::deleteProject(*container, created));
    EXPECT_FALSE(listed(projectListProvider, created.id));
}

TEST_F(ProjectActionsOnline, OfflineTheyFailWithTheClientsErrorAndChangeNothing)
{
    stopServer();   // no connection at all: these actions never queue
    EXPECT_ANY_THROW(finish(ProjectActions::createProject(
        *container, NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("Lost")})));
    EXPECT_TRUE(writeQueue().queue().load().empty());
}

} // namespace
} // namespace brevadine::app::testing
