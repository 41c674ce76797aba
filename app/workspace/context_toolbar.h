// app/workspace/context_toolbar.h: the right-hand column of the Workspace section. For a scene or
// chapter tab it shows the writing toolbar, told which chapter and scene the tab shows (following
// the scene the author focuses in a chapter) and wired to the tab's manuscript editor; for any
// other tab, or none, a narrow rail with an icon whose tooltip says where the tools are.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/providers/providers.h"
#include "app/workspace/workspace_tab.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace brevadine::app {

class WorkspaceController;
class WorkspaceRequests;

// What the writing toolbar works on: the scene being edited, its chapter, and the tab's editor.
struct ManuscriptTarget
{
    std::optional<protocol::Uuid> sceneId;
    std::optional<protocol::Chapter> chapter;
    std::shared_ptr<const DocumentEditorRef> editorRef;   // asks the controller at every use
};

// The writing toolbar as the context toolbar places it. One is made when a scene or chapter tab
// becomes active and lives while such tabs follow one another (keeping its tool and panel); it
// is told each new target, and goes when a tab of another kind, or none, becomes active.
class ManuscriptToolbarView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void setTarget(const ManuscriptTarget &target) = 0;
};

struct WritingToolbarSetup
{
    WorkspaceRequests *requests = nullptr;   // the section's, handed on untouched
    bool defaultRailCollapsed = false;       // on a mobile-size screen
    ManuscriptTarget target;
};

// Makes the writing toolbar; none shows an empty column.
using WritingToolbarFactory = std::function<ManuscriptToolbarView *(const WritingToolbarSetup &setup, QWidget *parent)>;
extern const Provider<WritingToolbarFactory> writingToolbarFactoryProvider;

// The chapter of the project that holds the scene, walking books, drafts, chapters and scenes
// in stored order.
[[nodiscard]] std::optional<protocol::Chapter> chapterOfScene(const protocol::Project &project, const protocol::Uuid &sceneId);
[[nodiscard]] std::optional<protocol::Chapter> findChapterById(const protocol::Project &project, const protocol::Uuid &chapterId);

class ContextRail;
class ManuscriptToolbarHost;

class ContextToolbar : public QWidget
{
    Q_OBJECT
public:
    ContextToolbar(ProviderContainer &container, WorkspaceController &controller, WorkspaceRequests &requests, bool mobile,
                   QWidget *parent = nullptr);
    ~ContextToolbar() override;

    // What stands in the column: the writing toolbar (scene and chapter tabs) or the rail.
    [[nodiscard]] ManuscriptToolbarView *writingToolbar() const;
    [[nodiscard]] bool showsRail() const;
    [[nodiscard]] QString railHint() const;   // the rail icon's tooltip

private:
    void follow();

    ProviderContainer &m_container;
    WorkspaceController &m_controller;
    WorkspaceRequests &m_requests;
    bool m_mobile;
    QStackedLayout *m_stack;
    ContextRail *m_rail;
    QPointer<ManuscriptToolbarHost> m_manuscript;
};

} // namespace brevadine::app
