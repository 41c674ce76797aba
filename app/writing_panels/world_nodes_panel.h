// app/writing_panels/world_nodes_panel.h: the writing toolbar's world-building entries that the
// scene in view mentions, one card each, the entry last asked for (the toolbar's world-node
// request) highlighted and scrolled to. The list is the state container's; the panel keeps its
// scroll position and the entry asked for across scenes, for as long as it is shown.
#pragma once

#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <map>

class QScrollArea;
class QStackedLayout;
class QVariantAnimation;
class QVBoxLayout;

namespace brevadine::app {

// What a card shows of an entry's notes: stored rich text (a JSON list of Delta operations) as its
// plain text; anything else, "{" included, as it is.
[[nodiscard]] QString worldNodeCardNotes(const QString &notes);

// One entry: the type's icon and the name, up to three lines of notes, the first three tags and
// the template's filled-in fields. No action of its own.
class WorldNodeCard : public PanelCard
{
    Q_OBJECT
public:
    WorldNodeCard(const ToolbarLook &look, const protocol::WorldNode &node, const protocol::WorldNodeTemplate *nodeTemplate,
                  bool highlighted, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::Uuid &nodeId() const { return m_nodeId; }

private:
    protocol::Uuid m_nodeId;
};

class WorldNodesPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    WorldNodesPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    ~WorldNodesPanel() override;
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] QList<WorldNodeCard *> cards() const;
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] bool isScrolling() const;
    // Brings the highlighted card into view, a tenth of the way down the free space.
    void scrollToHighlighted();

private:
    void watch();
    void rebuild();

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::optional<protocol::Uuid> m_sceneId;
    std::optional<protocol::Uuid> m_focus;
    QStackedLayout *m_pages;
    QVBoxLayout *m_status;
    QScrollArea *m_scroll;
    QVBoxLayout *m_list;
    QVariantAnimation *m_scrollAnimation;
    std::map<protocol::Uuid, WorldNodeCard *> m_cards;   // the shown card of each listed entry
    Subscription m_nodesWatch;
    std::optional<protocol::Uuid> m_templatesProject;
    Subscription m_templatesWatch;
};

} // namespace brevadine::app
