// app/cover_composer/cover_composer_controller.h: the edit model of one opening of the cover
// composer: the composition being designed, the selected element, the undo history and the open
// gesture. A gesture is a run of changes made without a checkpoint (a drag, a resize, a turn, a
// slider movement, typing); it becomes one undo step when it is committed. Views only read the
// controller and rebuild when it notifies them.
#pragma once

#include "app/fixed_layout/layout_history.h"
#include "export/cover/cover_composition.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace brevadine::protocol {
struct IllustrationAsset;
}

namespace brevadine::app {

class CoverComposerController
{
public:
    using Listener = std::function<void()>;

    // ArgumentError of validation for a composition it refuses; no controller is made then.
    CoverComposerController(const exporter::CoverComposition &composition, bool templateUntouched,
                            std::function<QString()> newId);
    CoverComposerController(const CoverComposerController &) = delete;
    CoverComposerController &operator=(const CoverComposerController &) = delete;

    // Listeners run synchronously in the order they were added; one may call back in.
    int addListener(Listener listener);
    void removeListener(int id);

    [[nodiscard]] const exporter::CoverComposition &composition() const { return m_composition; }
    [[nodiscard]] const std::optional<QString> &selectedElementId() const { return m_selectedElementId; }
    [[nodiscard]] bool templateUntouched() const { return m_templateUntouched; }
    [[nodiscard]] bool gestureOpen() const { return m_gestureStart.has_value(); }

    [[nodiscard]] std::optional<exporter::AnyCoverElement> element(const std::optional<QString> &id) const;
    [[nodiscard]] std::optional<exporter::AnyCoverElement> selectedElement() const { return element(m_selectedElementId); }
    // Bottom of the stack first.
    [[nodiscard]] QList<exporter::AnyCoverElement> elementsFor(exporter::CoverSurface surface) const;
    [[nodiscard]] bool canUndo() const { return m_history.canUndo() || gestureOpen(); }
    [[nodiscard]] bool canRedo() const { return m_history.canRedo(); }

    void selectElement(const std::optional<QString> &id);
    // Element operations store without validating: the dialog validates before it returns.
    void updateElement(const exporter::AnyCoverElement &element, bool checkpoint = true);
    void updateComposition(const exporter::CoverComposition &composition, bool checkpoint = true);
    void commitGesture();
    void addText(exporter::CoverSurface surface);
    // ArgumentError "Spine image elements are not supported." for the spine.
    void addImage(exporter::CoverSurface surface, const protocol::IllustrationAsset &asset);
    void removeSelected();
    void duplicateSelected();
    // A positive delta brings the element forward on its surface.
    void moveElement(const QString &id, int delta);
    void toggleLock(const QString &id);
    // Always one undo step, even when nothing differs.
    void applyTemplate(const exporter::CoverComposition &composition);
    void undo();
    void redo();

private:
    void mutate(const exporter::CoverComposition &next, bool checkpoint);
    void replaceOrderedSurface(exporter::CoverSurface surface, const QList<exporter::AnyCoverElement> &ordered);
    void append(const exporter::AnyCoverElement &element);
    void restore(const exporter::CoverComposition &entry);
    void dropMissingSelection();
    void notify();

    exporter::CoverComposition m_composition;
    std::optional<QString> m_selectedElementId;
    // Compositions are values: the snapshot is the composition itself.
    LayoutHistory<exporter::CoverComposition> m_history;
    std::optional<exporter::CoverComposition> m_gestureStart;
    std::function<QString()> m_newId;
    bool m_templateUntouched;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 0;
};

// The surface's elements renumbered 0, 1, 2 ... by their order (ties keep their list order);
// the others untouched and every element in its place.
[[nodiscard]] QList<exporter::AnyCoverElement> normalizeCoverSurface(QList<exporter::AnyCoverElement> elements,
                                                                      exporter::CoverSurface surface);

} // namespace brevadine::app
