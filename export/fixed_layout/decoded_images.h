// export/fixed_layout/decoded_images.h: the artworks of one PDF run, decoded once each and
// handed out as the same image, so that the PDF embeds each image once, within a memory budget.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <future>

#include <utility>

namespace brevadine::exporter {

class DecodedImages
{
public:
    static constexpr qint64 kDefaultBudgetBytes = 1024LL * 1024 * 1024;

    explicit DecodedImages(qint64 budgetBytes = kDefaultBudgetBytes);

    // One use the run will make of the image: it is let go after its last one.
    void expectUse(const QString &id) { ++m_usesLeft[id]; }
    // Starts decoding the images a page is about to use that are neither held nor on their
    // way, a few at a time on worker threads, and returns: the page before can be drawn meanwhile.
    void prepare(const QList<std::pair<QString, QByteArray>> &images);
    // The image for one use: the one held, the one on its way once it is there, or one decoded
    // now; a null image when it does not decode.
    [[nodiscard]] QImage use(const QString &id, const QByteArray &bytes);
    // The same for a part of the image, cut out where part says for the image's size: the same
    // part of the same image is handed out as one image while the image has uses left.
    [[nodiscard]] QImage usePart(const QString &id, const QByteArray &bytes, const std::function<QRect(QSize)> &part);

    [[nodiscard]] qint64 heldBytes() const { return m_heldBytes; }

private:
    void hold(const QString &id, const QImage &image);
    void dropParts(const QString &id);

    qint64 m_budget;
    qint64 m_heldBytes = 0;
    QHash<QString, int> m_usesLeft;
    QHash<QString, QImage> m_held;   // kept for later uses, within the budget
    QHash<QString, QList<std::pair<QRect, QImage>>> m_parts;   // cut out of an image, within the same budget
    QHash<QString, std::shared_future<QImage>> m_coming;   // being decoded ahead
    QThreadPool m_decoders;   // last: its destructor waits for the decodes still running
};

} // namespace brevadine::exporter
