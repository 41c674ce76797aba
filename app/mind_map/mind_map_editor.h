// app/mind_map/mind_map_editor.h: the workspace tab of one mind map: the header with
// the name, the time of the last save and the toolbar, above the map's canvas. It saves every
// change after the author's delay (or only by hand when auto-save is off), never two saves of
// one map at once, keeps the map's thumbnail, exports Mermaid text and PNG pictures, turns a
// branch into a note, opens linked items, and renames and deletes the map.
#pragma once

#include "app/components/canvas_saves.h"
#include "app/mind_map/mind_map_content.h"
#include "app/providers/providers.h"
#include "app/state/workspace_tabs.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace brevadine::app {

class CanvasTabHeader;
class MindMapWidget;
class TabHost;

class MindMapEditor : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    MindMapEditor(ProviderContainer &container, TabHost *workspace, protocol::MindMap mindMap, std::function<void()> onDeleted,
                  QString tabId, QWidget *parent = nullptr);
    ~MindMapEditor() override;

    // A newer record: another map starts afresh; the same map is taken over only while nothing
    // of the author's is unsaved, by the canvas shown, which keeps its view and a drag under way.
    void setMindMap(protocol::MindMap mindMap);

    [[nodiscard]] bool hasUnsavedChanges() const override { return m_saves.isDirty() || m_saves.isSaving(); }
    void flushPendingSaves() override;

    [[nodiscard]] const protocol::MindMap &mindMap() const { return m_map; }
    [[nodiscard]] MindMapWidget *canvas() const { return m_canvas; }
    [[nodiscard]] bool isDirty() const { return m_saves.isDirty(); }
    [[nodiscard]] bool isSaving() const { return m_saves.isSaving(); }
    // The stored text could not be read: the map is shown as a message and never saved.
    [[nodiscard]] bool isUnreadable() const { return m_unreadable; }
    [[nodiscard]] int reloadCount() const { return m_reloads; }   // times the content was read anew
    [[nodiscard]] bool isAutoSavePending() const { return m_saves.isAutoSavePending(); }

    // The toolbar's commands.
    QCoro::Task<> save(bool showNotice = true);
    QCoro::Task<> exportMermaid();
    QCoro::Task<> exportPng();
    QCoro::Task<> rename();
    QCoro::Task<> remove();

private:
    void buildHeader(QVBoxLayout *layout);
    void showHeader();
    void readContent();
    void rebuildCanvas();
    void writeRecord();
    [[nodiscard]] bool autoSaveOn() const;
    QCoro::Task<> createOutlineNote(QString title, QString richText);
    void openLinkedEntity(const MindMapNode &node);
    void showNotice(const QString &text);

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    protocol::MindMap m_map;
    std::function<void()> m_onDeleted;
    QString m_tabId;
    MindMapContent m_loaded;   // read from the record; the canvas owns the live document
    bool m_unreadable = false;
    QString m_readError;
    int m_reloads = 0;

    QVBoxLayout *m_body = nullptr;
    QWidget *m_view = nullptr;
    MindMapWidget *m_canvas = nullptr;
    CanvasTabHeader *m_header = nullptr;
    Subscription m_autoSaveWatch;
    CanvasSaves<protocol::MindMap> m_saves;   // last: its hooks reach the widgets above
};

} // namespace brevadine::app
