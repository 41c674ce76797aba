// app/cover_composer/cover_composer_controller.cpp
#include "app/cover_composer/cover_composer_controller.h"

#include "app/cover_composer/cover_element_frame.h"
#include "export/errors.h"
#include "protocol/definitions/illustration.h"

#include <algorithm>

namespace brevadine::app {

using exporter::AnyCoverElement;
using exporter::CoverComposition;
using exporter::CoverSurface;

namespace {

const exporter::CoverElement &baseOf(const AnyCoverElement &element)
{
    return exporter::coverElementBase(element);
}

// A linear search that returns the first match, or -1 when the id is absent. Callers test for a
// negative result before they use it as an index.
qsizetype indexOf(const QList<AnyCoverElement> &elements, const QString &id)
{
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (baseOf(elements[i]).id == id)
            return i;
    return -1;
}

CoverComposition withElements(const CoverComposition &composition, QList<AnyCoverElement> elements)
{
    CoverComposition next = composition;
    next.elements = std::move(elements);
    return next;
}

} // namespace

QList<AnyCoverElement> normalizeCoverSurface(QList<AnyCoverElement> elements, CoverSurface surface)
{
    // The positions are sorted, not the elements, so the list keeps its order and only the numbers
    // change. Three elements on the surface with sort orders 5, 2, 2 become 2, 0, 1: the two equal
    // ones keep their list order and the 5 goes on top.
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (baseOf(elements[i]).surface == surface)
            positions << i;
    QList<qsizetype> ordered = positions;
    std::ranges::stable_sort(ordered, {}, [&](qsizetype i) { return baseOf(elements[i]).sortOrder; });
    for (qsizetype rank = 0; rank < ordered.size(); ++rank)
        mutableCoverElementBase(elements[ordered[rank]]).sortOrder = rank;
    return elements;
}

CoverComposerController::CoverComposerController(const CoverComposition &composition, bool templateUntouched,
                                                 std::function<QString()> newId)
    : m_composition(composition.validated()),
      m_history([](const CoverComposition &value) { return value; }),
      m_newId(std::move(newId)),
      m_templateUntouched(templateUntouched)
{
}

int CoverComposerController::addListener(Listener listener)
{
    // Ids start at 1 and are not reused, so 0 can stand for "no listener" and removing it does
    // nothing.
    const int id = ++m_nextListener;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void CoverComposerController::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
}

void CoverComposerController::notify()
{
    // A listener may add or remove listeners, or change the controller again.
    const auto listeners = m_listeners;
    // The loop runs over a copy, yet each id is looked up in the live list first: a listener
    // removed by an earlier one in this round is skipped, and one added during the round waits for
    // the next.
    for (const auto &[id, listener] : listeners)
        if (std::ranges::any_of(m_listeners, [id](const auto &entry) { return entry.first == id; }))
            listener();
}

// Returns a copy, so changing it has no effect until it goes back through updateElement. An id
// that is no longer in the composition gives nothing, as does no id at all.
std::optional<AnyCoverElement> CoverComposerController::element(const std::optional<QString> &id) const
{
    if (!id)
        return std::nullopt;
    const qsizetype index = indexOf(m_composition.elements, *id);
    if (index < 0)
        return std::nullopt;
    return m_composition.elements[index];
}

QList<AnyCoverElement> CoverComposerController::elementsFor(CoverSurface surface) const
{
    QList<AnyCoverElement> found;
    for (const AnyCoverElement &element : m_composition.elements)
        if (baseOf(element).surface == surface)
            found << element;
    // Ties keep list order, the same rule normalizeCoverSurface uses, so renumbering a surface
    // doesn't change the order seen here.
    std::ranges::stable_sort(found, {}, [](const AnyCoverElement &element) { return baseOf(element).sortOrder; });
    return found;
}

void CoverComposerController::mutate(const CoverComposition &next, bool checkpoint)
{
    // An equal composition opens no gesture, adds no undo step and leaves the template flag alone.
    if (next == m_composition)
        return;
    m_templateUntouched = false;
    if (checkpoint) {
        // An open gesture is closed before this change gets its own step. If a drag went from A to
        // B and a checkpointed change makes C, the history receives A and then B, so the drag and
        // the change undo separately.
        commitGesture();
        m_history.checkpoint(m_composition);
    } else if (!m_gestureStart) {
        // Only the first change of a gesture takes the snapshot. Dragging x from 0.1 through 0.12
        // to 0.15 keeps the composition with 0.1, and that is what commitGesture records.
        m_gestureStart = m_composition;
    }
    m_composition = next;
    notify();
}

void CoverComposerController::commitGesture()
{
    if (!m_gestureStart)
        return;
    m_history.checkpoint(*m_gestureStart);
    // Cleared before the notification, so a listener that calls commitGesture again finds nothing
    // open and records no second step.
    m_gestureStart.reset();
    notify();
}

void CoverComposerController::selectElement(const std::optional<QString> &id)
{
    if (!id) {
        if (m_selectedElementId) {
            m_selectedElementId.reset();
            notify();
        }
        return;
    }
    // An unknown id leaves the current selection as it is instead of clearing it. Selection is not
    // part of the history, and changing it does not close an open gesture.
    if (indexOf(m_composition.elements, *id) < 0 || id == m_selectedElementId)
        return;
    m_selectedElementId = id;
    notify();
}

void CoverComposerController::updateElement(const AnyCoverElement &element, bool checkpoint)
{
    const qsizetype index = indexOf(m_composition.elements, baseOf(element).id);
    if (index < 0 || m_composition.elements[index] == element)
        return;
    QList<AnyCoverElement> elements = m_composition.elements;
    const CoverSurface oldSurface = baseOf(elements[index]).surface;
    elements[index] = element;
    // A move between surfaces leaves a gap in the old one and may duplicate a number in the new
    // one, so both are renumbered. Within one surface the caller's sort order is stored as given.
    if (baseOf(element).surface != oldSurface) {
        elements = normalizeCoverSurface(std::move(elements), oldSurface);
        elements = normalizeCoverSurface(std::move(elements), baseOf(element).surface);
    }
    mutate(withElements(m_composition, std::move(elements)), checkpoint);
}

void CoverComposerController::updateComposition(const CoverComposition &composition, bool checkpoint)
{
    // Validation comes first: a composition it refuses throws before the composition, gesture or
    // selection is touched.
    const CoverComposition validated = composition.validated();
    if (validated == m_composition)
        return;
    mutate(validated, checkpoint);
    if (m_selectedElementId && !element(m_selectedElementId))
        m_selectedElementId.reset();
}

void CoverComposerController::append(const AnyCoverElement &element)
{
    QList<AnyCoverElement> elements = m_composition.elements;
    elements << element;
    // This already notifies once, while the previous selection still stands. The second
    // notification below tells listeners about the new selection.
    mutate(withElements(m_composition, std::move(elements)), true);
    m_selectedElementId = baseOf(element).id;
    notify();
}

void CoverComposerController::addText(CoverSurface surface)
{
    exporter::CoverTextElement text;
    text.id = m_newId();
    text.surface = surface;
    // On a surface numbered 0 to n-1 the count is the next free number, which puts the new element
    // on top.
    text.sortOrder = elementsFor(surface).size();
    text.text = QStringLiteral("Text");
    text.fontKey = QStringLiteral("liberationSerif");
    text.fontSizePt = 24;
    text.lineHeight = 1.2;
    text.letterSpacingPt = 0;
    text.bold = false;
    text.italic = false;
    text.color = QStringLiteral("#000000");
    text.alignment = exporter::CoverTextAlignment::center;
    const bool spine = surface == CoverSurface::spine;
    // Both layouts are centred across the surface: 0.05 + 0.9 leaves 0.05 on the spine, 0.1 + 0.8
    // leaves 0.1 elsewhere.
    text.x = spine ? 0.05 : 0.1;
    text.y = 0.1;
    text.width = spine ? 0.9 : 0.8;
    text.height = spine ? 0.8 : 0.2;
    text.rotationDegrees = spine ? 90 : 0;
    text.opacity = 1;
    text.locked = false;
    append(text);
}

void CoverComposerController::addImage(CoverSurface surface, const protocol::IllustrationAsset &asset)
{
    // Checked before an id is drawn or anything is changed.
    if (surface == CoverSurface::spine)
        throw exporter::ArgumentError(QStringLiteral("Spine image elements are not supported."), QStringLiteral("surface"),
                                      exporter::coverEnumText(surface));
    exporter::CoverImageElement image;
    image.id = m_newId();
    image.surface = surface;
    image.sortOrder = elementsFor(surface).size();
    image.assetId = asset.id.toString();
    image.crop = exporter::PrintCoverCrop{0, 0, 1, 1};
    image.fit = exporter::CoverImageFit::cover;
    image.altTextOverride = asset.altText;
    image.x = 0.1;
    image.y = 0.1;
    image.width = 0.8;
    image.height = 0.8;
    image.rotationDegrees = 0;
    image.opacity = 1;
    image.locked = false;
    append(image);
}

void CoverComposerController::removeSelected()
{
    const qsizetype index = m_selectedElementId ? indexOf(m_composition.elements, *m_selectedElementId) : -1;
    if (index < 0)
        return;
    QList<AnyCoverElement> elements = m_composition.elements;
    const CoverSurface surface = baseOf(elements[index]).surface;
    elements.removeAt(index);
    // Renumbering closes the gap: removing the middle of 0, 1, 2 leaves 0, 2, which becomes 0, 1.
    // Otherwise the next added element, numbered by the count 2, would tie with the old top one.
    mutate(withElements(m_composition, normalizeCoverSurface(std::move(elements), surface)), true);
    m_selectedElementId.reset();
    notify();
}

// The list passed in replaces everything on the surface, so it must be complete: an element left
// out of it is deleted. The surface's elements move to the end of the stored list, while their
// stacking comes from the new sort orders.
void CoverComposerController::replaceOrderedSurface(CoverSurface surface, const QList<AnyCoverElement> &ordered)
{
    QList<AnyCoverElement> elements;
    for (const AnyCoverElement &element : m_composition.elements)
        if (baseOf(element).surface != surface)
            elements << element;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        AnyCoverElement renumbered = ordered[i];
        mutableCoverElementBase(renumbered).sortOrder = i;
        elements << renumbered;
    }
    mutate(withElements(m_composition, std::move(elements)), true);
}

void CoverComposerController::duplicateSelected()
{
    const std::optional<AnyCoverElement> selected = selectedElement();
    if (!selected)
        return;
    // Refers to the local copy, not to the composition, so it stays valid after the composition is
    // replaced below.
    const exporter::CoverElement &base = baseOf(*selected);
    QList<AnyCoverElement> ordered = elementsFor(base.surface);
    const qsizetype at = indexOf(ordered, base.id);
    AnyCoverElement copy = *selected;
    exporter::CoverElement &copied = mutableCoverElementBase(copy);
    copied.id = m_newId();
    // An element wider or taller than its surface keeps that coordinate.
    copied.x = clampWhereRoom(base.x + 0.02, 0, 1 - base.width, base.x);
    // An element of height 0.2 can start no lower than 0.8, so from y 0.79 the copy lands at 0.8,
    // not 0.81.
    copied.y = clampWhereRoom(base.y + 0.02, 0, 1 - base.height, base.y);
    // Directly above the original. The copy still carries the original's sort order here;
    // replaceOrderedSurface renumbers it.
    ordered.insert(at + 1, copy);
    replaceOrderedSurface(base.surface, ordered);
    m_selectedElementId = copied.id;
    notify();
}

void CoverComposerController::moveElement(const QString &id, int delta)
{
    const std::optional<AnyCoverElement> found = element(id);
    if (!found || delta == 0)
        return;
    QList<AnyCoverElement> ordered = elementsFor(baseOf(*found).surface);
    const qsizetype from = indexOf(ordered, id);
    // A large delta stops at the end of the stack: with three elements, index 1 and delta 5 give
    // 2. The list holds at least the element itself, so the upper bound is never below 0.
    const qsizetype to = std::clamp<qsizetype>(from + delta, 0, ordered.size() - 1);
    if (to == from)
        return;
    ordered.move(from, to);
    replaceOrderedSurface(baseOf(*found).surface, ordered);
    m_selectedElementId = id;
    notify();
}

void CoverComposerController::toggleLock(const QString &id)
{
    std::optional<AnyCoverElement> found = element(id);
    if (!found)
        return;
    // Edits the local copy; updateElement stores it as one undo step. The flag is only stored
    // here: the other operations of this class do not check it.
    exporter::CoverElement &base = mutableCoverElementBase(*found);
    base.locked = !base.locked;
    updateElement(*found, true);
    m_selectedElementId = id;
    notify();
}

void CoverComposerController::applyTemplate(const CoverComposition &composition)
{
    commitGesture();
    const CoverComposition validated = composition.validated();
    // Written directly and not through mutate, which would drop an equal composition without
    // recording a step.
    m_history.checkpoint(m_composition);
    m_composition = validated;
    m_selectedElementId.reset();
    m_templateUntouched = false;
    notify();
}

void CoverComposerController::restore(const CoverComposition &entry)
{
    m_composition = entry;
    // Undoing back to the initial composition does not bring the flag back.
    m_templateUntouched = false;
    dropMissingSelection();
    notify();
}

void CoverComposerController::dropMissingSelection()
{
    if (m_selectedElementId && !element(m_selectedElementId))
        m_selectedElementId.reset();
}

void CoverComposerController::undo()
{
    // Puts the start of an open gesture into the history first, so undoing in the middle of a drag
    // takes back the whole drag.
    commitGesture();
    if (const std::optional<CoverComposition> entry = m_history.undo(m_composition))
        restore(*entry);
}

void CoverComposerController::redo()
{
    // When the history has no entry, the composition, selection and template flag stay as they are
    // and no listener runs.
    if (const std::optional<CoverComposition> entry = m_history.redo(m_composition))
        restore(*entry);
}

} // namespace brevadine::app
