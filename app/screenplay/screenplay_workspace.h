// app/screenplay/screenplay_workspace.h: the view of a screenplay document's tab: the stored
// document as a script under one editing controller, the script editor on it, and every edit
// written back as the whole block list. It registers for its tab, so closing or reloading the
// tab saves what waits first; a reloaded document replaces the controller only when it holds
// no unsaved edits.
#pragma once

#include "app/providers/providers.h"
#include "app/screenplay/screenplay_saver.h"
#include "app/state/workspace_tabs.h"
#include "protocol/records.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;

namespace brevadine::app {

class GoalsAndInsightsPanel;
class ScreenplayDocumentPanel;
class ScreenplayRightToolbar;
class ScriptEditor;
class ScriptInspector;
class ScriptOutline;
class WorkspaceController;
enum class ScreenplayToolbarPanel;

class ScreenplayWorkspace : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    ScreenplayWorkspace(ProviderContainer &container, WorkspaceController *workspace, QString tabId, protocol::Uuid documentId,
                        QWidget *parent = nullptr);
    ~ScreenplayWorkspace() override;

    [[nodiscard]] bool hasUnsavedChanges() const override { return m_saver->hasUnsavedChanges(); }
    void flushPendingSaves() override { m_saver->flush(); }

    [[nodiscard]] ScriptEditor *editor() const { return m_editor; }
    [[nodiscard]] ScreenplayRightToolbar *toolbar() const { return m_toolbar; }
    [[nodiscard]] const std::shared_ptr<screenplay::ScriptEditorController> &controller() const { return m_controller; }
    [[nodiscard]] SaveStatus status() const { return m_saver->status(); }
    [[nodiscard]] ScreenplaySaver &saver() const { return *m_saver; }
    // The message shown instead of the editor; empty while the editor shows.
    [[nodiscard]] QString message() const;

    // The reload key of a stored document: its update time (or id) and block count.
    [[nodiscard]] static QString reloadKey(const protocol::ScreenplayDocument &document);
    [[nodiscard]] static screenplay::ScriptDocument fromDocument(const protocol::ScreenplayDocument &document);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onDocument(const AsyncValue<std::optional<protocol::ScreenplayDocument>> &value);
    void showMessage(const QString &text);
    void controllerFor(const protocol::ScreenplayDocument &document);
    void showEditor();
    void watchBible(const protocol::Uuid &projectId);
    void onChanged();
    QWidget *makePanel(ScreenplayToolbarPanel panel, QWidget *parent);
    void refreshPanels();

    ProviderContainer &m_container;
    QPointer<WorkspaceController> m_workspace;
    QString m_tabId;
    protocol::Uuid m_documentId;
    std::shared_ptr<ScreenplaySaver> m_saver;
    std::shared_ptr<screenplay::ScriptEditorController> m_controller;
    std::optional<QString> m_controllerKey;
    QStringList m_characters;
    QStringList m_locations;
    bool m_labels = true;
    QStackedLayout *m_stack;
    QLabel *m_message;
    QWidget *m_loading;
    ScriptEditor *m_editor = nullptr;
    ScreenplayRightToolbar *m_toolbar = nullptr;
    QPointer<ScriptInspector> m_inspector;
    QPointer<QWidget> m_noBlock;
    QPointer<ScriptOutline> m_outline;
    QPointer<GoalsAndInsightsPanel> m_goals;
    QPointer<ScreenplayDocumentPanel> m_documentPanel;
    std::optional<protocol::Uuid> m_bibleProject;
    Subscription m_documentWatch;
    Subscription m_bibleWatch;
    Subscription m_labelsWatch;
};

} // namespace brevadine::app
