// export/fixed_layout/decoded_images.cpp
#include "export/fixed_layout/decoded_images.h"

#include "export/fixed_layout/image_probe.h"

#include <algorithm>
#include <vector>

namespace brevadine::exporter {

void DecodedImages::prepare(const QList<std::pair<QString, QByteArray>> &images)
{
    std::vector<std::pair<QString, QByteArray>> pending;
    for (const std::pair<QString, QByteArray> &image : images)
        if (!m_held.contains(image.first) && !m_forOneUse.contains(image.first)
            && std::ranges::none_of(pending, [&](const auto &taken) { return taken.first == image.first; }))
            pending.push_back(image);
    if (pending.empty())
        return;
    std::vector<QImage> decoded(pending.size());
    forEachOnDecoders(pending.size(), [&](size_t n) { decoded[n] = decodeRaster(pending[n].second); });
    for (size_t n = 0; n < pending.size(); ++n) {
        if (decoded[n].isNull())
            continue;
        if (m_heldBytes + decoded[n].sizeInBytes() <= m_budget)
            hold(pending[n].first, decoded[n]);
        else
            m_forOneUse.insert(pending[n].first, decoded[n]);
    }
}

QImage DecodedImages::use(const QString &id, const QByteArray &bytes)
{
    int &left = m_usesLeft[id];
    left = std::max(0, left - 1);
    if (const auto held = m_held.constFind(id); held != m_held.cend()) {
        const QImage image = *held;
        if (left == 0) {
            m_heldBytes -= image.sizeInBytes();
            m_held.erase(held);
        }
        return image;
    }
    QImage image = m_forOneUse.take(id);
    if (image.isNull())
        image = decodeRaster(bytes);
    if (!image.isNull() && left > 0 && m_heldBytes + image.sizeInBytes() <= m_budget)
        hold(id, image);
    return image;
}

void DecodedImages::hold(const QString &id, const QImage &image)
{
    m_held.insert(id, image);
    m_heldBytes += image.sizeInBytes();
}

} // namespace brevadine::exporter
