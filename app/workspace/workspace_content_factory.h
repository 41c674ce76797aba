// app/workspace/workspace_content_factory.h: the view inside a tab: the editor of the tab's kind,
// found by the tab's target in the current project, with a loading indicator while the project
// first loads and a one-line "not found" when the target is gone. When its reload counter rises
// a tab's view is built afresh, with none of its old state, unless it reads the change in place
// (the plot, mind-map, research-board and timeline editors keep their view and a drag under way).
#pragma once

#include "app/components/manuscript/editor_place.h"
#include "app/providers/providers.h"
#include "app/components/editor_providers.h"
#include "app/components/tab_content_message.h"
#include "app/state/workspace_tab.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

namespace brevadine::app {

class DocumentEditor;
class ProjectLookupContent;
class WorkspaceController;

// The outermost view of a tab: it follows the tab's reload counter and builds the view of the
// tab's kind under it, the new view before the old one goes.
class WorkspaceTabContent : public QWidget
{
    Q_OBJECT
public:
    // A view that takes another's place (its item given the server's id) resumes where it was.
    WorkspaceTabContent(ProviderContainer &container, WorkspaceController &controller, WorkspaceTab tab, QWidget *parent = nullptr,
                        std::optional<EditorPlace> resumed = std::nullopt);
    ~WorkspaceTabContent() override;

    [[nodiscard]] const WorkspaceTab &tab() const { return m_tab; }
    [[nodiscard]] QWidget *view() const { return m_view; }
    // The manuscript editor shown, for scene and chapter tabs once their target is found.
    [[nodiscard]] DocumentEditor *documentEditor() const;
    // For a view kept out of sight only while its editor saves: a refreshed project that no
    // longer names its target (an offline item given its server id) must not take the editor
    // away before its words are saved.
    void stopFollowing();
    void resumeFollowing();   // brought back before its editor was done
    // The tab's item got its server id (a scene or chapter made offline): a manuscript view takes
    // the moved tab in place, its editor kept as it is; false for a view that cannot.
    bool takeServerId(const WorkspaceTab &moved);
    // "<tab id>#<counter>": a change builds the view anew.
    [[nodiscard]] QString contentKey() const;

private:
    void watchNonce();
    void rebuild(std::optional<EditorPlace> resumed);
    // A manuscript view with unsaved words is built anew only once they are saved: the new one
    // reads the stored text. Words that could not be saved keep the view as it is.
    QCoro::Task<> rebuildOnceSaved();

    ProviderContainer &m_container;
    WorkspaceController &m_controller;
    WorkspaceTab m_tab;
    int m_nonce = 0;
    QWidget *m_view = nullptr;
    ProjectLookupContent *m_lookup = nullptr;   // m_view, for the views that follow the project
    Subscription m_nonceWatch;
    bool m_rebuildWaits = false;   // a rebuild waits on the view's saves
};

[[nodiscard]] WorkspaceTabContent *buildWorkspaceTabContent(ProviderContainer &container, WorkspaceController &controller,
                                                            const WorkspaceTab &tab, QWidget *parent = nullptr,
                                                            std::optional<EditorPlace> resumed = std::nullopt);

// Opens a world entry's tab, titled with the entry's name when the current project's loaded
// entries hold it, else "World Node"; nothing is waited for.
void openWorldNodeTab(ProviderContainer &container, WorkspaceController &controller, const protocol::Uuid &nodeId);

// The first chapter and scene of the project, walking books, drafts, chapters and scenes in order,
// whose scene has the id; none when there is none.
[[nodiscard]] std::optional<std::pair<protocol::Chapter, protocol::Scene>> findScene(const protocol::Project &project,
                                                                                    const QString &sceneId);
[[nodiscard]] std::optional<protocol::Chapter> findChapter(const protocol::Project &project, const QString &chapterId);

} // namespace brevadine::app
