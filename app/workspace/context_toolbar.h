// app/workspace/context_toolbar.h: the right-hand column of the Workspace section. For a scene or
// chapter tab it shows the writing toolbar, told which chapter and scene the tab shows (following
// the scene the author focuses in a chapter) and wired to the tab's manuscript editor; for any
// other tab, or none, a narrow rail with an icon whose tooltip says where the tools are.
#pragma once

#include "app/providers/providers.h"
#include "app/state/workspace_tab.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace brevadine::app {

class WorkspaceController;
class WorkspaceRequests;

// The chapter of the project that holds the scene, walking books, drafts, chapters and scenes
// in stored order.
[[nodiscard]] std::optional<protocol::Chapter> chapterOfScene(const protocol::Project &project, const protocol::Uuid &sceneId);
[[nodiscard]] std::optional<protocol::Chapter> findChapterById(const protocol::Project &project, const protocol::Uuid &chapterId);

class ContextRail;
class ManuscriptToolbarHost;
class WritingRightToolbar;

class ContextToolbar : public QWidget
{
    Q_OBJECT
public:
    ContextToolbar(ProviderContainer &container, WorkspaceController &controller, WorkspaceRequests &requests, bool mobile,
                   QWidget *parent = nullptr);
    ~ContextToolbar() override;

    // What stands in the column: the writing toolbar (scene and chapter tabs) or the rail.
    [[nodiscard]] WritingRightToolbar *writingToolbar() const;
    [[nodiscard]] bool showsRail() const;
    [[nodiscard]] QString railHint() const;   // the rail icon's tooltip
    // A chapter tab's editor is still looked for, a frame at a time, to follow its focused scene.
    [[nodiscard]] bool looksForChapterEditor() const;
    // The writing toolbar's panel laid over `host` (none: beside the text), now and for the next one made.
    void setPanelOverlay(QWidget *host);

private:
    void follow();

    ProviderContainer &m_container;
    WorkspaceController &m_controller;
    WorkspaceRequests &m_requests;
    bool m_mobile;
    QStackedLayout *m_stack;
    ContextRail *m_rail;
    QPointer<ManuscriptToolbarHost> m_manuscript;
    QPointer<QWidget> m_panelOverlay;
};

} // namespace brevadine::app
