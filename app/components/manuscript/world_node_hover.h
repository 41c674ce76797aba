// app/components/manuscript/world_node_hover.h: what a world-node hover card is made of, apart
// from its widgets: the mention under the pointer, the card's size and place beside the mention,
// the delayed close, and the lines it shows of a node (its filled-in fields and its notes).
#pragma once

#include "protocol/clock.h"
#include "protocol/records.h"
#include "richtext/document/document.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brevadine::app {

// A marked run of a scene: its "worldNode" value and where it starts.
struct WorldNodeMark
{
    QString value;
    qsizetype start = 0;
    friend bool operator==(const WorldNodeMark &, const WorldNodeMark &) = default;
};

// The mark at a text position: the character there, else the one before it (a pointer just past a
// mention's last letter still finds it), walked back to the start of its run.
[[nodiscard]] std::optional<WorldNodeMark> worldNodeMarkAt(const richtext::Document &document, qsizetype offset);

// Exactly one of top and bottom is set; top from the layer's top edge to the card's, bottom from
// the layer's bottom edge to the card's.
struct WorldNodeHoverPlacement
{
    double left = 0;
    std::optional<double> top;
    std::optional<double> bottom;
    friend bool operator==(const WorldNodeHoverPlacement &, const WorldNodeHoverPlacement &) = default;
};

[[nodiscard]] double worldNodeHoverCardWidth(const QSizeF &overlaySize);
[[nodiscard]] double worldNodeHoverCardMaxHeight(const QSizeF &overlaySize);
// Below the mention when the tallest card fits there, else above it; it overlaps the mention by 4
// pixels so the pointer crosses no gap on its way to the card, and keeps 12 from the layer's edges.
[[nodiscard]] WorldNodeHoverPlacement positionWorldNodeHoverCard(const QSizeF &overlaySize, const QRectF &anchor,
                                                                 double maxHeight, double width);

// A close one second after the pointer has left both the mention and the card, unless cancelled.
class HoverDismissalController
{
public:
    static constexpr std::chrono::milliseconds kDelay{1000};

    HoverDismissalController(protocol::Clock &clock, std::function<void()> onDismiss)
        : m_clock(clock), m_onDismiss(std::move(onDismiss)) {}
    void schedule();
    void cancel() { m_timer.reset(); }
    [[nodiscard]] bool isScheduled() const { return m_timer != nullptr; }

private:
    protocol::Clock &m_clock;
    std::function<void()> m_onDismiss;
    std::unique_ptr<protocol::ClockTimer> m_timer;
};

// A node's fields as the card lists them: the template's in its order (a checkbox only when ticked,
// as "Yes"), then the node's own fields no template declares, each with a value.
[[nodiscard]] std::vector<std::pair<QString, QString>> populatedFields(
    const protocol::WorldNode &node, const std::vector<protocol::WorldNodeTemplate> &templates);
// The notes' plain text, trimmed; stored rich text of any age reads.
[[nodiscard]] QString notesText(const std::optional<QString> &notes);

// How the card shows a node's type: its label, its icon (a Material icon name) and its colour.
struct WorldNodeTypeLook
{
    protocol::WorldNodeType type;
    const char16_t *label;
    const char *iconName;
    QRgb color;
};
[[nodiscard]] const WorldNodeTypeLook &worldNodeTypeLook(protocol::WorldNodeType type);

} // namespace brevadine::app
