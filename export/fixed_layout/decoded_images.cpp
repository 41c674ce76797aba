// export/fixed_layout/decoded_images.cpp
#include "export/fixed_layout/decoded_images.h"

#include "export/fixed_layout/image_probe.h"
#include "export/work/output_progress.h"

#include <QSet>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <memory>

namespace brevadine::exporter {

// Decodes a run's pictures on a thread pool and keeps the results within a byte budget until their
// counted uses run out. The uses are registered first through expectUse; check or decodes then
// answers whether a picture decodes and may hold its pixels, and use, usePart and skipUse count
// down. m_heldBytes covers whole images and the parts cut from them, so each change to either map
// has to adjust it. Workers of check write the maps under m_checking, while those of prepare touch
// only their own promise. The other methods take no lock, so they must not overlap each other or a
// running check.
DecodedImages::DecodedImages(qint64 budgetBytes) : m_budget(budgetBytes)
{
    m_decoders.setMaxThreadCount(decoderCount());
}

void DecodedImages::check(const QList<std::pair<QString, QByteArray>> &images, const OutputProgress *progress)
{
    // An id is decoded once however often it is listed: m_answers rules out those of earlier
    // calls, taken those already met in this list.
    QList<std::pair<QString, QByteArray>> pending;
    QSet<QString> taken;
    for (const std::pair<QString, QByteArray> &image : images)
        if (!m_answers.contains(image.first) && !taken.contains(image.first)) {
            taken.insert(image.first);
            pending.append(image);
        }
    const int total = int(pending.size());
    if (progress)
        progress->step(OutputStage::checking, 0, total);
    // The budget goes to the first pictures of the list, whichever decoder finishes first: what
    // each will take is known from its header before any is decoded.
    QSet<QString> kept;
    // A picture that does not fit is passed over and smaller ones after it may still get room:
    // with a budget of 100 and nothing held, estimates of 60, 50 and 30 reserve for the first and
    // the third.
    qint64 reserved = m_heldBytes;
    for (const std::pair<QString, QByteArray> &image : std::as_const(pending))
        if (m_usesLeft.value(image.first) > 0 && !m_held.contains(image.first))
            if (const qint64 estimate = decodedSizeEstimate(image.second); estimate > 0 && reserved + estimate <= m_budget) {
                reserved += estimate;
                kept.insert(image.first);
            }
    QWaitCondition answered;
    int done = 0;
    std::atomic_bool stop = false;
    for (const std::pair<QString, QByteArray> &image : std::as_const(pending))
        m_decoders.start([this, image, keep = kept.contains(image.first), &answered, &done, &stop] {
            // What is not kept here is decoded by its writer, if at all: it needs no pixels now
            // when its structure shows it whole. Decoded outside the lock: only the answer and
            // the holding take turns.
            const bool whole = !stop && !keep && wholeByStructure(image.second);
            const QImage decoded = stop || whole ? QImage() : decodeRaster(image.second);
            const QMutexLocker lock(&m_checking);
            if (!stop) {
                m_answers.insert(image.first, whole || !decoded.isNull());
                // The reservation rests on an estimate, so the real size is tested again before
                // the image is held.
                if (keep && !decoded.isNull() && m_heldBytes + decoded.sizeInBytes() <= m_budget)
                    hold(image.first, decoded);
            }
            // Counted after a stop as well, otherwise the loop below would wait forever for the
            // skipped pictures.
            ++done;
            answered.wakeAll();
        });
    QMutexLocker lock(&m_checking);
    // Every decoder reports back before this returns: they refer to what lives on this frame.
    while (done < total) {
        answered.wait(&m_checking);
        // The lock is held during report, so decoders that finish meanwhile wait to answer. Once
        // stop is set, report is not called again and the loop only drains the remaining jobs.
        if (progress && !stop && !progress->report(OutputStage::checking, done, total))
            stop = true;
    }
    lock.unlock();
    // Answers recorded before the stop stay in m_answers.
    if (stop)
        throw OutputCancelled();
}

bool DecodedImages::decodes(const QString &id, const QByteArray &bytes)
{
    if (const auto known = m_answers.constFind(id); known != m_answers.cend())
        return *known;
    // An estimate of 0 stands for no expected use, an image already held or no usable estimate.
    // The structure check suffices then, as it does when the budget is too full to keep the
    // pixels.
    const qint64 estimate = m_usesLeft.value(id) > 0 && !m_held.contains(id) ? decodedSizeEstimate(bytes) : 0;
    const bool worthHolding = estimate > 0 && m_heldBytes + estimate <= m_budget;
    if (!worthHolding && wholeByStructure(bytes)) {
        m_answers.insert(id, true);
        return true;
    }
    const QImage decoded = decodeRaster(bytes);
    answer(id, decoded);
    return !decoded.isNull();
}

void DecodedImages::answer(const QString &id, const QImage &image)
{
    m_answers.insert(id, !image.isNull());
    if (!image.isNull() && !m_held.contains(id) && m_usesLeft.value(id) > 0 && m_heldBytes + image.sizeInBytes() <= m_budget)
        hold(id, image);
}

void DecodedImages::prepare(const QList<std::pair<QString, QByteArray>> &images)
{
    for (const std::pair<QString, QByteArray> &image : images) {
        if (m_held.contains(image.first) || m_coming.contains(image.first))
            continue;
        // The worker shares ownership of the promise, so it can still set its result after skipUse
        // has removed the future from m_coming.
        auto decoded = std::make_shared<std::promise<QImage>>();
        m_coming.insert(image.first, decoded->get_future().share());
        const QByteArray bytes = image.second;
        m_decoders.start([decoded, bytes] { decoded->set_value(decodeRaster(bytes)); });
    }
}

QImage DecodedImages::use(const QString &id, const QByteArray &bytes)
{
    // The count stops at 0, so a use that was never announced through expectUse is treated as the
    // last one.
    int &left = m_usesLeft[id];
    left = std::max(0, left - 1);
    if (const auto held = m_held.constFind(id); held != m_held.cend()) {
        // Copied before the erase below, which destroys the entry that held points to.
        const QImage image = *held;
        if (left == 0) {
            m_heldBytes -= image.sizeInBytes();
            m_held.erase(held);
            dropParts(id);
        }
        return image;
    }
    QImage image;
    if (const auto coming = m_coming.constFind(id); coming != m_coming.cend()) {
        image = coming->get();
        m_coming.erase(coming);
    } else {
        image = decodeRaster(bytes);
    }
    // After the last use nothing is held, since no later call would be due to release it.
    if (!image.isNull() && left > 0 && m_heldBytes + image.sizeInBytes() <= m_budget)
        hold(id, image);
    if (left == 0)
        dropParts(id);
    return image;
}

QImage DecodedImages::usePart(const QString &id, const QByteArray &bytes, const std::function<QRect(QSize)> &part)
{
    // Count and parts are both read before use() runs, because on the last use it drops the parts,
    // and a matching one could no longer be handed out.
    const bool lastUse = m_usesLeft.value(id) <= 1;
    // A part held from an earlier use stays valid past this one until the image's last use.
    QList<std::pair<QRect, QImage>> parts = m_parts.value(id);
    const QImage whole = use(id, bytes);
    if (whole.isNull())
        return whole;
    const QRect rect = part(whole.size());
    for (const auto &[heldRect, heldPart] : parts)
        if (heldRect == rect)
            return heldPart;
    const QImage cut = whole.copy(rect);
    // On the last use the part is not kept: use() has already dropped the image's parts, so its
    // bytes would stay counted.
    if (!lastUse && m_heldBytes + cut.sizeInBytes() <= m_budget) {
        m_parts[id].push_back({rect, cut});
        m_heldBytes += cut.sizeInBytes();
    }
    return cut;
}

void DecodedImages::skipUse(const QString &id)
{
    int &left = m_usesLeft[id];
    left = std::max(0, left - 1);
    if (left > 0)
        return;
    letGo(id);
    m_coming.remove(id);   // a decode under way ends unseen
}

// The use count and the recorded answer stay, so a later use still counts down correctly.
void DecodedImages::letGo(const QString &id)
{
    if (const auto held = m_held.constFind(id); held != m_held.cend()) {
        m_heldBytes -= held->sizeInBytes();
        m_held.erase(held);
    }
    dropParts(id);
}

void DecodedImages::dropParts(const QString &id)
{
    // take() empties the entry as it hands over the list, so a second call for the same id
    // subtracts nothing.
    for (const auto &[rect, part] : m_parts.take(id))
        m_heldBytes -= part.sizeInBytes();
}

// The caller must have checked the budget and that id is not held yet: inserting it twice would
// count its bytes twice while the map keeps one image.
void DecodedImages::hold(const QString &id, const QImage &image)
{
    m_held.insert(id, image);
    m_heldBytes += image.sizeInBytes();
}

} // namespace brevadine::exporter
