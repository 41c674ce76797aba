// export/screenplay/text_slab.h: short texts, such as the ids of a script's blocks, cut from a few
// shared blocks of memory instead of an allocation each. Each is a QString of its own that holds
// its block: changed while another text still holds the block, it is copied out first, as any
// shared QString is, and the block is freed with the last text cut from it.
#pragma once

#include <QString>

#include <string_view>

namespace brevadine::screenplay {

class TextSlab
{
public:
    // `latin1` as a text; a long one is a text of its own, so that a block holds many.
    [[nodiscard]] QString cut(std::string_view latin1);

private:
    static constexpr qsizetype kBlockUnits = 2048;
    static constexpr qsizetype kLongest = 64;

    QString m_block;   // where the next text is cut; a reference to it, as each text cut from it
    qsizetype m_used = 0;
};

} // namespace brevadine::screenplay
