// richtext/controller/text_selection.h: the selection of an editor: base (where it was started) and
// extent (where the caret is), in document offsets. A drag selection, made while a selection handle
// is dragged, also remembers which handle that is, and a selection derived from it stays one.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>

namespace brevadine::richtext {

enum class TextAffinity { Downstream, Upstream };

class TextSelection
{
public:
    constexpr TextSelection() = default;
    constexpr TextSelection(qsizetype base, qsizetype extent, TextAffinity affinity = TextAffinity::Downstream, bool directional = false)
        : m_base(base), m_extent(extent), m_affinity(affinity), m_directional(directional) {}
    static constexpr TextSelection collapsed(qsizetype offset) { return TextSelection(offset, offset); }
    // first: true while the start handle is dragged, false for the end handle, none when unknown.
    static constexpr TextSelection drag(qsizetype base, qsizetype extent, std::optional<bool> first,
                                        TextAffinity affinity = TextAffinity::Downstream)
    {
        TextSelection selection(base, extent, affinity);
        selection.m_drag = true;
        selection.m_first = first;
        return selection;
    }

    [[nodiscard]] constexpr qsizetype base() const { return m_base; }
    [[nodiscard]] constexpr qsizetype extent() const { return m_extent; }
    [[nodiscard]] constexpr qsizetype start() const { return std::min(m_base, m_extent); }
    [[nodiscard]] constexpr qsizetype end() const { return std::max(m_base, m_extent); }
    [[nodiscard]] constexpr bool isCollapsed() const { return m_base == m_extent; }
    [[nodiscard]] constexpr TextAffinity affinity() const { return m_affinity; }
    [[nodiscard]] constexpr bool isDirectional() const { return m_directional; }
    [[nodiscard]] constexpr bool isDrag() const { return m_drag; }
    [[nodiscard]] constexpr std::optional<bool> first() const { return m_first; }

    // New offsets; affinity, direction and a drag's handle stay.
    [[nodiscard]] constexpr TextSelection withOffsets(qsizetype base, qsizetype extent) const
    {
        TextSelection selection = *this;
        selection.m_base = base;
        selection.m_extent = extent;
        return selection;
    }

    [[nodiscard]] constexpr TextSelection copyWith(qsizetype base, qsizetype extent, TextAffinity affinity) const
    {
        TextSelection selection = withOffsets(base, extent);
        selection.m_affinity = affinity;
        return selection;
    }

    friend constexpr bool operator==(const TextSelection &, const TextSelection &) = default;

private:
    qsizetype m_base = 0;
    qsizetype m_extent = 0;
    TextAffinity m_affinity = TextAffinity::Downstream;
    bool m_directional = false;
    bool m_drag = false;
    std::optional<bool> m_first;
};

} // namespace brevadine::richtext
