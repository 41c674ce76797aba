// app/components/manuscript/world_node_hover_card.h: the floating card of a world-node mention:
// a frosted box holding the panel of the nodes the mention names, one at a time, with its type,
// name, filled-in fields, notes and tags, and a button that opens the node in its own editor.
#pragma once

#include "protocol/records.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

struct BrevadineColors;

class WorldNodeHoverPanel : public QWidget
{
    Q_OBJECT
public:
    WorldNodeHoverPanel(const BrevadineColors &colors, std::function<void(const protocol::Uuid &)> onOpen,
                        QWidget *parent = nullptr);
    // At least one node; an index no longer valid goes back to the first.
    void setNodes(std::vector<protocol::WorldNode> nodes, std::vector<protocol::WorldNodeTemplate> templates);
    [[nodiscard]] int index() const { return m_index; }
    void showPrevious();   // both wrap around
    void showNext();
    // The scrolled middle grows up to what the card's height leaves it.
    void setMaximumContentHeight(int height);

private:
    void rebuild();

    const std::function<void(const protocol::Uuid &)> m_onOpen;
    QColor m_ink;
    QColor m_softInk;
    std::vector<protocol::WorldNode> m_nodes;
    std::vector<protocol::WorldNodeTemplate> m_templates;
    int m_index = 0;
    int m_maxContentHeight = 520;
    QWidget *m_counterRow;
    QLabel *m_counter;
    QWidget *m_badge;
    QLabel *m_name;
    QLabel *m_type;
    QWidget *m_details;   // fields, notes and tags, in a scroll area
    QVBoxLayout *m_detailsColumn;
    QWidget *m_scroll;
    QToolButton *m_open;
};

// The frosted box around the panel; it tells when the pointer comes onto it and leaves it.
class WorldNodeHoverCard : public QWidget
{
    Q_OBJECT
public:
    WorldNodeHoverCard(const BrevadineColors &colors, std::function<void(const protocol::Uuid &)> onOpen,
                       QWidget *layer);
    [[nodiscard]] WorldNodeHoverPanel &panel() { return *m_panel; }
    // Sized and placed for the anchor (the mention's first caret box) in the layer's coordinates.
    void place(const QRectF &anchor);

Q_SIGNALS:
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    WorldNodeHoverPanel *m_panel;
    QImage m_backdrop;   // the layer behind the card, blurred
};

} // namespace brevadine::app
