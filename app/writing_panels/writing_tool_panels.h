// app/writing_panels/writing_tool_panels.h: the panel factory of the writing toolbar. Each
// tool's panel gets only what it needs of the edited scene's id, the chapter and the editor
// reference, and lives under its key: a panel under a fixed key keeps its state and is handed the
// new scene, a panel keyed by the scene is made afresh for each scene. The factory knows every
// panel; the panels know only writing_tool_panel.h.
#pragma once

#include "app/providers/providers.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QWidget>

class QLabel;

namespace brevadine::app {

// What the tool's panel is given of everything at hand; the rest stays empty.
[[nodiscard]] ToolPanelInputs panelInputsFor(WritingTool tool, const ToolPanelInputs &all);

// The panel of a tool that lacks the scene or the editor it works on: one muted line that
// says what to open.
class MissingSceneToolPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    MissingSceneToolPanel(WritingTool tool, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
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
