// app/story_assist/layout_proposal.cpp
#include "app/story_assist/layout_proposal.h"

#include <QHashFunctions>

#include <algorithm>

namespace brevadine::app {
namespace {

// Real comparison, so that a NaN frame never equals anything (the rect's own == would too, but
// says nothing about hashing).
bool sameFrame(const NormalizedRect &a, const NormalizedRect &b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

size_t frameHash(const NormalizedRect &frame, size_t seed)
{
    // The seed carries what the caller has hashed so far, so calls can be chained and the frame
    // mixes with the fields before it.
    return qHashMulti(seed, frame.x(), frame.y(), frame.width(), frame.height());
}

template<typename T>
bool sameList(const QList<T> &a, const QList<T> &b)
{
    // The sizes are compared first because std::equal reads as many items from b as a has and
    // would run past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

template<typename T>
size_t orderedHash(const QList<T> &list, size_t seed)
{
    // Each item's hash becomes the seed of the next, so the same items in another order normally
    // hash differently. An empty list hands the seed back unchanged.
    for (const T &item : list)
        seed = qHash(item, seed) ^ (seed * 31 + 0x9e3779b9);
    return seed;
}

bool mapEquals(const QVariantMap &a, const QVariantMap &b)
{
    // Equal sizes, plus each key of a being found in b, mean that both maps have the same keys, so
    // b needs no second pass for extra ones.
    if (a.size() != b.size())
        return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.constEnd())
            return false;
        // Two nested maps are compared by this same function, down to any depth; other pairs use
        // QVariant's own comparison.
        const bool bothMaps = it->typeId() == QMetaType::QVariantMap && other->typeId() == QMetaType::QVariantMap;
        if (bothMaps ? !mapEquals(it->toMap(), other->toMap()) : *it != *other)
            return false;
    }
    return true;
}

size_t valueHash(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        // A nested map is hashed recursively, just as mapEquals compares it. An empty map gives 0,
        // and a sum too large for size_t simply wraps around.
        size_t sum = 0;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            sum += qHashMulti(0, it.key(), valueHash(*it));
        return sum;
    }
    return qHash(value.toString()) ^ size_t(value.typeId());
}

// Order-independent: each entry is hashed from its key and value, then the hashes are summed.
size_t mapHash(const QVariantMap &map) { return valueHash(QVariant(map)); }

} // namespace

NormalizedRect PageSizeMetrics::safeArea() const
{
    // The margin is in points and becomes a fraction of each side separately: on a page of 600 by
    // 300 a margin of 30 gives x 0.05 and y 0.1, leaving 0.9 by 0.8. A margin of 400 on the 600
    // side would be 0.67, is held at 0.49 and leaves 0.02. A negative margin counts as none.
    const double x = std::clamp(safeMargin / width, 0.0, 0.49);
    const double y = std::clamp(safeMargin / height, 0.0, 0.49);
    return NormalizedRect(x, y, std::clamp(1 - 2 * x, 0.0, 1.0), std::clamp(1 - 2 * y, 0.0, 1.0));
}

size_t qHash(const PageSizeMetrics &metrics, size_t seed) { return qHashMulti(seed, metrics.width, metrics.height, metrics.safeMargin); }

size_t qHash(const ProposalSourceRef &ref, size_t seed)
{
    // The has_value flags keep an absent number apart from a real -1, which would otherwise feed
    // the same value into the hash.
    return qHashMulti(seed, ref.beatKind, ref.body, ref.page.value_or(-1), ref.page.has_value(), ref.panel.value_or(-1),
                      ref.panel.has_value());
}

bool operator==(const ProposalElement &a, const ProposalElement &b)
{
    // The delta is compared as text, so two JSON spellings of the same operations count as
    // different elements.
    return a.id == b.id && a.kind == b.kind && sameFrame(a.frame, b.frame) && a.sourceRef == b.sourceRef && a.delta == b.delta
        && a.text == b.text && a.placeholder == b.placeholder && a.assetId == b.assetId && mapEquals(a.properties, b.properties);
}

size_t qHash(const ProposalElement &element, size_t seed)
{
    // The fields hashed here and below are the ones operator== compares; a field added to one
    // belongs in the other too, or equal elements could hash differently. Optional texts are
    // hashed with their has_value flag, so absent and empty stay apart.
    seed = qHashMulti(seed, element.id, element.kind, element.delta.value_or(QString()), element.delta.has_value(),
                      element.text.value_or(QString()), element.text.has_value(), element.placeholder,
                      element.assetId.value_or(QString()), element.assetId.has_value(), mapHash(element.properties));
    // An absent source still mixes a value into the seed before the frame is hashed.
    seed = element.sourceRef ? qHash(*element.sourceRef, seed) : qHashMulti(seed, 0);
    return frameHash(element.frame, seed);
}

bool operator==(const ProposalPanel &a, const ProposalPanel &b)
{
    return a.id == b.id && a.index == b.index && sameFrame(a.frame, b.frame) && sameList(a.elements, b.elements);
}

size_t qHash(const ProposalPanel &panel, size_t seed)
{
    // The panel's own fields and frame seed the hash of its elements, so their order counts as it
    // does in sameList.
    return orderedHash(panel.elements, frameHash(panel.frame, qHashMulti(seed, panel.id, panel.index)));
}

bool operator==(const ProposalPage &a, const ProposalPage &b)
{
    return a.number == b.number && a.kind == b.kind && sameList(a.elements, b.elements) && sameList(a.panels, b.panels)
        && sameList(a.warnings, b.warnings);
}

size_t qHash(const ProposalPage &page, size_t seed)
{
    // Pages that differ only in their warnings share a hash yet compare unequal. Hashed containers
    // allow that; only equal pages with different hashes would break them.
    return orderedHash(page.panels, orderedHash(page.elements, qHashMulti(seed, page.number, page.kind)));
}

bool operator==(const LayoutProposal &a, const LayoutProposal &b)
{
    // The revision and the digest take part, so two proposals with the same pages but another
    // revision are not equal.
    return a.revision == b.revision && a.sourceDigest == b.sourceDigest && sameList(a.pages, b.pages) && sameList(a.warnings, b.warnings);
}

size_t qHash(const LayoutProposal &proposal, size_t seed)
{
    seed = qHashMulti(seed, proposal.revision, proposal.sourceDigest.value_or(QString()), proposal.sourceDigest.has_value());
    return orderedHash(proposal.warnings, orderedHash(proposal.pages, seed));
}

} // namespace brevadine::app
