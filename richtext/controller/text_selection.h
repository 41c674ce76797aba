// richtext/controller/text_selection.h: the selection of an editor: base (where it was started) and
// extent (where the caret is), in document offsets. A drag selection also remembers where the drag
// began, and a selection derived from it stays one.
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
    static constexpr TextSelection drag(qsizetype base, qsizetype extent, qsizetype dragStart)
    {
        TextSelection selection(base, extent);
        selection.m_dragStart = dragStart;
        return selection;
    }

    [[nodiscard]] constexpr qsizetype base() const { return m_base; }
    [[nodiscard]] constexpr qsizetype extent() const { return m_extent; }
    [[nodiscard]] constexpr qsizetype start() const { return std::min(m_base, m_extent); }
    [[nodiscard]] constexpr qsizetype end() const { return std::max(m_base, m_extent); }
    [[nodiscard]] constexpr bool isCollapsed() const { return m_base == m_extent; }
    [[nodiscard]] constexpr TextAffinity affinity() const { return m_affinity; }
    [[nodiscard]] constexpr bool isDirectional() const { return m_directional; }
    [[nodiscard]] constexpr std::optional<qsizetype> dragStart() const { return m_dragStart; }

    // New offsets; affinity, direction and a drag's start stay.
    [[nodiscard]] constexpr TextSelection withOffsets(qsizetype base, qsizetype extent) const
    {
        TextSelection selection = *this;
        selection.m_base = base;
        selection.m_extent = extent;
        return selection;
    }

    friend constexpr bool operator==(const TextSelection &, const TextSelection &) = default;

private:
    qsizetype m_base = 0;
    qsizetype m_extent = 0;
    TextAffinity m_affinity = TextAffinity::Downstream;
    bool m_directional = false;
    std::optional<qsizetype> m_dragStart;
};

} // namespace brevadine::richtext
