// app/writing_panels/writing_right_toolbar.h: the writing toolbar at the right edge of the
// manuscript editor: from left to right the collapse strip, the chosen tool's panel and the rail of
// tool buttons. It remembers the tool, the open panel and the collapsed rail across tabs and runs,
// counts comments, tracked changes and misspellings on three buttons, and obeys the requests of
// its placing view. It owns none of its inputs. UI thread only.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/providers/providers.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/toolbar_preferences.h"
#include "app/writing_panels/toolbar_requests.h"
#include "app/writing_panels/writing_tool.h"
#include "app/writing_panels/writing_tool_panels.h"
#include "protocol/records.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

namespace brevadine::app {

class RailButton;
class RichSpellChecker;
class ToolPanel;
class ToolbarCollapseToggle;
class WidthBox;

struct WritingToolbarInputs
{
    WritingTool initialTool = WritingTool::goals;   // when no other is known, or the stored one is not available
    bool defaultPanelOpen = false;                   // the first frame's, before this run knows better
    bool defaultRailCollapsed = false;               // when neither the run nor the store has a value
    std::optional<protocol::Uuid> sceneId;
    std::optional<protocol::Chapter> chapter;
    std::shared_ptr<const DocumentEditorRef> editorRef;
    QPointer<RequestCounter> openTrackChangesRequest;
    QPointer<RequestCounter> openCommentsRequest;
    QPointer<RequestCounter> openSearchRequest;
    QPointer<OpenToolRequest> openToolRequest;
    QPointer<RequestCounter> toggleToolbarRequest;
    QPointer<WorldNodeRequest> openWorldNodeRequest;
    bool readOnly = false;   // a shared book's viewer: the panels offer nothing that writes
};

// Two references to the same editor: the same object, or equal references of one kind.
[[nodiscard]] bool sameEditorRef(const DocumentEditorRef *a, const DocumentEditorRef *b);

class WritingRightToolbar : public QWidget
{
    Q_OBJECT
public:
    WritingRightToolbar(ProviderContainer &container, WritingToolbarInputs inputs, bool mobile = false, QWidget *parent = nullptr);
    ~WritingRightToolbar() override;

    // The placing view's rebuild: new scene, chapter, editor or requests. The tool, the panel and
    // the collapsed rail stay; the initial tool and the defaults are not read again.
    void setInputs(WritingToolbarInputs inputs);
    [[nodiscard]] const WritingToolbarInputs &inputs() const { return m_inputs; }

    [[nodiscard]] WritingTool activeTool() const { return m_activeTool; }
    [[nodiscard]] bool isPanelOpen() const { return m_panelOpen; }
    [[nodiscard]] bool isRailCollapsed() const { return m_railCollapsed; }
    [[nodiscard]] int trackChangesCount() const { return m_trackChangesCount; }
    [[nodiscard]] int spellErrorCount() const { return m_spellErrorCount; }
    [[nodiscard]] const std::optional<protocol::Uuid> &focusWorldNodeId() const { return m_focusWorldNodeId; }
    // The shown pieces; a button hidden by its switch is still there, not visible.
    [[nodiscard]] RailButton *railButton(WritingTool tool) const;
    [[nodiscard]] ToolPanel *toolPanel() const;   // none while the panel is closed
    [[nodiscard]] ToolbarCollapseToggle *collapseToggle() const { return m_toggle; }
    [[nodiscard]] WidthBox *panelBox() const { return m_panelBox; }
    [[nodiscard]] WidthBox *railBox() const { return m_railBox; }

    // Where the open panel stands: beside the text (none), or laid over `host` just left of the
    // toolbar, for a section with no room for both the panel and a text wide enough to write in.
    void setPanelOverlay(QWidget *host);
    [[nodiscard]] bool isPanelOverlaid() const { return m_overlayHost != nullptr; }

    // What the author does; requests take the same paths.
    void toggleTool(WritingTool tool);   // a rail button
    void openTool(WritingTool tool);     // every request that opens a tool
    void toggleCollapsed();
    void closePanel();

Q_SIGNALS:
    void layoutChanged();   // tool, panel or collapsed rail, after each rebuild

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeOverlaidPanel();
    void listenToRequests();
    void readStoredLayout();
    [[nodiscard]] WritingTool resolvePersistedTool(std::optional<qint64> index) const;
    [[nodiscard]] bool switchIsOn(WritingTool tool) const;
    void savePrefs();
    void rebuild();
    void watchComments();
    void onWorldNodeRequest();
    void subscribeToTrackChanges();
    void updateTrackChangesCount();
    void subscribeToSpellChecker();
    void onActiveSpellCheckerChanged();
    void updateSpellErrorCount();
    void dropSpellChecker();
    [[nodiscard]] DocumentEditorState *currentEditor() const;

    ProviderContainer &m_container;
    WritingToolbarInputs m_inputs;
    ToolbarLook m_look;
    std::shared_ptr<ToolbarMemory> m_memory;
    WritingTool m_activeTool = WritingTool::goals;
    bool m_panelOpen = false;
    bool m_railCollapsed = false;
    int m_trackChangesCount = 0;
    int m_spellErrorCount = 0;
    std::optional<protocol::Uuid> m_focusWorldNodeId;

    ToolbarCollapseToggle *m_toggle;
    WidthBox *m_panelBox;
    QPointer<QWidget> m_overlayHost;
    WidthBox *m_railBox;
    std::map<WritingTool, RailButton *> m_buttons;

    std::vector<QMetaObject::Connection> m_requestConnections;
    Subscription m_questsWatch;
    Subscription m_aiWatch;
    Subscription m_commentsWatch;
    std::optional<protocol::Uuid> m_commentsScene;
    // The editor whose tracked-change revision is listened to.
    QPointer<DocumentEditorState> m_revisionSource;
    QMetaObject::Connection m_revisionConnection;
    // The editor whose focused scene's spell checker is followed, and that checker.
    QPointer<DocumentEditorState> m_spellSource;
    QMetaObject::Connection m_spellSourceConnection;
    RichSpellChecker *m_spellChecker = nullptr;
    QPointer<DocumentEditorState> m_spellCheckerOwner;
    quint64 m_spellListener = 0;
};

} // namespace brevadine::app
