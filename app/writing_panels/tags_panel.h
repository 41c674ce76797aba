// app/writing_panels/tags_panel.h: the writing toolbar's scene tags: the tags linked to the scene
// in view (each with a delete mark that unlinks it), a field that creates a project tag and links
// it, and the project's other tags, which a tap links. The lists are the state containers', read
// anew whenever they change; the panel keeps only the name being typed, also across scenes.
#pragma once

#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QCoroTask>

class QAbstractButton;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

namespace brevadine::app {

class PanelChip;

class TagsPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    TagsPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QAbstractButton *addButton() const { return m_add; }
    [[nodiscard]] QList<PanelChip *> linkedChips() const;
    [[nodiscard]] QList<PanelChip *> projectChips() const;

    // Enter in the field and the add button: a name that is not blank, for the loaded project,
    // created and linked; the field is cleared once the server has taken it.
    QCoro::Task<> createTag();

private:
    void watch();
    void rebuildLinked();
    void rebuildProjectTags();
    QCoro::Task<> runAction(QCoro::Task<> action);
    [[nodiscard]] std::optional<protocol::Uuid> loadedProjectId() const;

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::optional<protocol::Uuid> m_sceneId;
    QStackedLayout *m_pages;
    QLineEdit *m_name;
    QAbstractButton *m_add;
    QVBoxLayout *m_linked;
    QWidget *m_projectSection;
    QVBoxLayout *m_projectTags;
    bool m_creating = false;
    Subscription m_sceneTagsWatch;
    Subscription m_projectTagsWatch;
    Subscription m_projectWatch;
};

} // namespace brevadine::app
