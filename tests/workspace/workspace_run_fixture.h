// tests/workspace/workspace_run_fixture.h: the application started as main() starts it, a
// newcomer registered through the sign-in form, and a project of one book with two scenes made
// through the client; helpers to reach the workspace, its editors and its tabs.
#pragma once

#include "app/components/manuscript/document_editor.h"
#include "app/screens/sign_in_form.h"
#include "app/state/navigation_state.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "protocol/client/client.h"
#include "tests/server/first_chapter.h"
#include "tests/shell/shell_run_fixture.h"

#include <QPushButton>

namespace brevadine::app::workspace_run {

using namespace shell_run;
using protocol::testing::finish;

class WorkspaceRun : public ShellRun
{
protected:
    // A project of one book whose "Chapter 1" holds, after its "Scene 1", the two scenes returned,
    // all made through the client.
    std::vector<protocol::Scene> makeProject(MainApp &app)
    {
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        const protocol::Project project = finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Winter Book")}));
        const protocol::Book book = finish(client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        const protocol::Chapter chapter = server::testing::addFirstChapter(client, book.drafts->front().id);
        std::vector<protocol::Scene> scenes;
        for (const char *name : {"The Thaw", "The Flood"}) {
            const std::optional<protocol::Scene> scene = finish(ProjectActions::createScene(
                app.container(), protocol::NewSceneRequest{.chapterId = chapter.id, .name = QString::fromLatin1(name)}));
            scenes.push_back(*scene);
        }
        app.container().invalidate(projectFullListProvider);
        return scenes;
    }

    // A read of a scene's text still on its way when the application goes would retry later on
    // a client that is gone: each is let finish first.
    static void settleReads(MainApp &app, const std::vector<protocol::Scene> &scenes)
    {
        for (const protocol::Scene &scene : scenes)
            finish(futureOf(app.container(), sceneContentProvider(OptionalId(scene.id))));
    }

    static WorkspaceSection *workspacePage(MainApp &app) { return app.window().findChild<WorkspaceSection *>(); }
    static WorkspaceController &workspace(MainApp &app) { return *app.container().read(workspaceControllerProvider); }

    static DocumentEditor *editorOf(MainApp &app, const QString &tabId)
    {
        WorkspaceTabContent *content = workspacePage(app)->dockingArea()->content(tabId);
        return content ? content->documentEditor() : nullptr;
    }
    static bool showsLoadedEditor(MainApp &app, const QString &tabId, const protocol::Uuid &sceneId)
    {
        DocumentEditor *editor = editorOf(app, tabId);
        return editor && editor->isVisible() && editor->state().isLoaded(sceneId) && editor->sceneEditor(sceneId);
    }
};

} // namespace brevadine::app::workspace_run
