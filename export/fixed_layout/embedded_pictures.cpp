// export/fixed_layout/embedded_pictures.cpp
#include "export/fixed_layout/embedded_pictures.h"

#include <QColorSpace>
#include <QtGlobal>

#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace brevadine::exporter {
namespace {

#ifdef Q_OS_UNIX
// Each copy has a mapping of its own, its length in a header page before the pixels. Giving the
// pages back keeps the addresses, which read as zeros after: the kept image stays valid.
qsizetype headerBytes() { return qsizetype(sysconf(_SC_PAGESIZE)); }

void unmap(void *base) { munmap(base, size_t(*static_cast<const qsizetype *>(base))); }
#endif

} // namespace

const QImage &EmbeddedPictures::image(const QString &key, const std::function<QImage()> &make)
{
    if (const auto it = m_drawn.constFind(key); it != m_drawn.cend())
        return *it;
    m_pendingKey = key;
    m_pending = releasable(make());
    return m_pending.image;
}

void EmbeddedPictures::drawn(const QString &key)
{
    if (key != m_pendingKey || m_pending.image.isNull())
        return;
#ifdef Q_OS_UNIX
    // constBits: bits() would detach, giving the image a new identity. Pixels that moved out of
    // the mapping are no pages of its own to give back.
    if (m_pending.mapped && m_pending.image.constBits() == m_pending.mapped) {
        const qsizetype page = headerBytes();
        madvise(const_cast<uchar *>(m_pending.mapped), size_t(m_pending.image.sizeInBytes() / page * page), MADV_DONTNEED);
    }
#endif
    m_drawn.insert(key, m_pending.image);
    m_pending = {};
    m_pendingKey.clear();
}

EmbeddedPictures::Copy EmbeddedPictures::releasable(const QImage &image)
{
#ifdef Q_OS_UNIX
    if (image.isNull())
        return {image, nullptr};
    const qsizetype length = headerBytes() + image.sizeInBytes();
    void *base = mmap(nullptr, size_t(length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        return {image, nullptr};   // kept with its pixels: the file is the same, only bigger in memory
    *static_cast<qsizetype *>(base) = length;
    auto *pixels = static_cast<uchar *>(base) + headerBytes();
    std::memcpy(pixels, image.constBits(), size_t(image.sizeInBytes()));
    QImage copy(pixels, image.width(), image.height(), image.bytesPerLine(), image.format(), unmap, base);
    copy.setColorTable(image.colorTable());
    copy.setDotsPerMeterX(image.dotsPerMeterX());
    copy.setDotsPerMeterY(image.dotsPerMeterY());
    copy.setColorSpace(image.colorSpace());
    return {copy, pixels};
#else
    return {image, nullptr};
#endif
}

} // namespace brevadine::exporter
