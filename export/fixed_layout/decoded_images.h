// export/fixed_layout/decoded_images.h: the pictures of one output run, decoded once each and
// handed out as the same image, so that the PDF embeds each image once, within a memory budget.
// The run's preflight decodes into it and its writer takes from it, one after the other.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <future>

#include <utility>

namespace brevadine::exporter {

class OutputProgress;

class DecodedImages
{
public:
    static constexpr qint64 kDefaultBudgetBytes = 1024LL * 1024 * 1024;

    explicit DecodedImages(qint64 budgetBytes = kDefaultBudgetBytes);

    // One use the run will make of the image: it is let go after its last one.
    void expectUse(const QString &id) { ++m_usesLeft[id]; }
    // Whether each image decodes, answered once per run: the images not answered yet are
    // decoded a few at a time on worker threads, and the call returns once all are, so it
    // belongs on a worker. What the run will use is kept for its first use while the budget
    // allows; a PNG or JPEG it will not keep is only read for its structure (wholeByStructure),
    // so that no image is decoded twice in a run and none the run never draws. progress hears
    // of each image; after Cancel the rest are skipped and OutputCancelled is thrown.
    void check(const QList<std::pair<QString, QByteArray>> &images, const OutputProgress *progress = nullptr);
    [[nodiscard]] bool decodes(const QString &id, const QByteArray &bytes);

    // Starts decoding the images a page is about to use that are neither held nor on their
    // way, a few at a time on worker threads, and returns: the page before can be drawn meanwhile.
    void prepare(const QList<std::pair<QString, QByteArray>> &images);
    // The image for one use: the one held, the one on its way once it is there, or one decoded
    // now; a null image when it does not decode.
    [[nodiscard]] QImage use(const QString &id, const QByteArray &bytes);
    // The same for a part of the image, cut out where part says for the image's size: the same
    // part of the same image is handed out as one image while the image has uses left.
    [[nodiscard]] QImage usePart(const QString &id, const QByteArray &bytes, const std::function<QRect(QSize)> &part);
    // A use its writer served without pixels (the file holds the picture already): counted as
    // use() counts, so that the image is let go after its last use all the same.
    void skipUse(const QString &id);
    // The writer needs none of the image's pixels for now (the file holds it whole): what is
    // held of it goes at once, and a later use decodes it again.
    void letGo(const QString &id);

    [[nodiscard]] qint64 heldBytes() const { return m_heldBytes; }

private:
    void hold(const QString &id, const QImage &image);
    void answer(const QString &id, const QImage &image);
    void dropParts(const QString &id);

    qint64 m_budget;
    qint64 m_heldBytes = 0;
    QHash<QString, int> m_usesLeft;
    QHash<QString, QImage> m_held;   // kept for later uses, within the budget
    QHash<QString, QList<std::pair<QRect, QImage>>> m_parts;   // cut out of an image, within the same budget
    QHash<QString, std::shared_future<QImage>> m_coming;   // being decoded ahead
    QHash<QString, bool> m_answers;   // whether each image checked decodes
    QMutex m_checking;   // check()'s decoders answer and hold one at a time
    QThreadPool m_decoders;   // last: its destructor waits for the decodes still running
};

} // namespace brevadine::exporter
