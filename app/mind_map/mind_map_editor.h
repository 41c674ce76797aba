// app/mind_map/mind_map_editor.h: the workspace tab of one mind map: the header with
// the name, the time of the last save and the toolbar, above the map's canvas. It saves every
// change after the author's delay (or only by hand when auto-save is off), never two saves of
// one map at once, keeps the map's thumbnail, exports Mermaid text and PNG pictures, turns a
// branch into a note, opens linked items, and renames and deletes the map.
#pragma once

#include "app/components/canvas_tab_editor.h"
#include "app/mind_map/mind_map_content.h"
#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

namespace brevadine::app {

class MindMapWidget;
class TabHost;

class MindMapEditor : public CanvasTabEditor<protocol::MindMap>
{
    Q_OBJECT
public:
    MindMapEditor(ProviderContainer &container, TabHost *workspace, protocol::MindMap mindMap, std::function<void()> onDeleted,
                  QString tabId, QWidget *parent = nullptr);
    ~MindMapEditor() override;

    // A newer record: another map starts afresh; the same map is taken over only while nothing
    // of the author's is unsaved, by the canvas shown, which keeps its view and a drag under way.
    void setMindMap(protocol::MindMap mindMap);

    [[nodiscard]] const protocol::MindMap &mindMap() const { return m_record; }
    [[nodiscard]] MindMapWidget *canvas() const { return m_canvas; }

    // The toolbar's commands (and save()).
    QCoro::Task<> exportMermaid();
    QCoro::Task<> exportPng();
    QCoro::Task<> rename();
    QCoro::Task<> remove();

private:
    void buildHeader();
    void writeRecord();
    [[nodiscard]] bool autoSaveOn() const override;
    void readRecordContent() override;
    void clearContent() override { m_loaded = {}; }
    QWidget *makeCanvas() override;
    void forgetCanvas() override { m_canvas = nullptr; }
    void takeContentInCanvas() override;
    [[nodiscard]] bool hasCanvas() const override { return m_canvas != nullptr; }
    [[nodiscard]] QString unreadableText() const override;
    [[nodiscard]] QString replacedText() const override;
    [[nodiscard]] QString unreadableName() const override { return QStringLiteral("mindMapUnreadable"); }
    QCoro::Task<> createOutlineNote(QString title, QString richText);
    void openLinkedEntity(const MindMapNode &node);

    MindMapContent m_loaded;   // read from the record; the canvas owns the live document
    MindMapWidget *m_canvas = nullptr;
    Subscription m_autoSaveWatch;
};

} // namespace brevadine::app
