// app/workspace/toolbar/writing_tool_panels.h: the panel factory of the writing toolbar. Each
// tool's panel gets only what it needs of the edited scene's id, the chapter and the editor
// reference, and lives under its key: a panel under a fixed key keeps its state and is handed the
// new scene, a panel keyed by the scene is made afresh for each scene. Panels are designed for
// 320 px; every fixed size in them is its base size times the panel's scale.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/providers/providers.h"
#include "app/workspace/toolbar/toolbar_look.h"
#include "app/workspace/toolbar/writing_tool.h"
#include "protocol/records.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace brevadine::app {

struct ToolPanelInputs
{
    std::optional<protocol::Uuid> sceneId;
    std::optional<protocol::Chapter> chapter;
    std::shared_ptr<const DocumentEditorRef> editorRef;
    std::optional<protocol::Uuid> focusWorldNodeId;
};

// What the tool's panel is given of everything at hand; the rest stays empty.
[[nodiscard]] ToolPanelInputs panelInputsFor(WritingTool tool, const ToolPanelInputs &all);

class WritingToolPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // A panel under a fixed key hears of a new scene, chapter or editor here.
    virtual void setInputs(const ToolPanelInputs &inputs) = 0;
};

// What stands in a panel's place until the tool's own panel is built: one muted line.
class PlaceholderToolPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    PlaceholderToolPanel(WritingTool tool, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    void setInputs(const ToolPanelInputs &inputs) override;
    [[nodiscard]] QString message() const;

private:
    WritingTool m_tool;
    ToolPanelInputs m_inputs;
    QLabel *m_line;
};

struct BuiltToolPanel
{
    QString key;
    WritingToolPanel *view = nullptr;
};

class WritingToolPanels
{
public:
    // The tool's panel and its key; `all` is narrowed to what the tool takes.
    static BuiltToolPanel panel(ProviderContainer &container, WritingTool tool, const ToolPanelInputs &all, const ToolbarLook &look,
                                QWidget *parent);
};

} // namespace brevadine::app
