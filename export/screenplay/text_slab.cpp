// export/screenplay/text_slab.cpp
#include "export/screenplay/text_slab.h"

#include <algorithm>

namespace brevadine::screenplay {

QString TextSlab::cut(std::string_view latin1)
{
    const auto length = qsizetype(latin1.size());
    if (length == 0)
        return QString();
    if (length > kLongest)
        return QString::fromLatin1(latin1.data(), length);
    if (m_block.isNull() || m_used + length + 1 > kBlockUnits) {
        m_block = QString(kBlockUnits, Qt::Uninitialized);
        m_used = 0;
    }
    // Written through the block's own pointer: asked through the QString, it would copy a block
    // that its texts already share.
    QString::DataPointer piece = m_block.data_ptr();
    piece.ptr += m_used;
    piece.size = length;
    std::transform(latin1.begin(), latin1.end(), piece.ptr, [](char c) { return char16_t(uchar(c)); });
    piece.ptr[length] = u'\0';   // the readers of an allocated text rely on the zero after it
    m_used += length + 1;
    return QString(std::move(piece));
}

} // namespace brevadine::screenplay
