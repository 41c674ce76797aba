// app/writing_panels/writing_tool_panel.h: what every panel of the writing toolbar is: a
// widget handed the edited scene's id, the chapter and the editor reference it needs. Panels are
// designed for 320 px; every fixed size in them is its base size times the panel's scale.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "protocol/records.h"

#include <QLabel>
#include <QWidget>

#include <memory>
#include <optional>

namespace brevadine::app {

struct ToolPanelInputs
{
    std::optional<protocol::Uuid> sceneId;
    std::optional<protocol::Chapter> chapter;
    std::shared_ptr<const DocumentEditorRef> editorRef;
    std::optional<protocol::Uuid> focusWorldNodeId;
    bool readOnly = false;   // the author may read the book but not write or comment on it
};

class WritingToolPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // A panel under a fixed key hears of a new scene, chapter or editor here.
    virtual void setInputs(const ToolPanelInputs &inputs) = 0;
};

// A section's title inside a panel: upper case, 11 pt, weight 800, letter spacing 1.1.
class SectionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SectionLabel(const QString &text, QWidget *parent = nullptr);
};

} // namespace brevadine::app
