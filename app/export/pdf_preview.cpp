// app/export/pdf_preview.cpp
#include "app/export/pdf_preview.h"

#include <poppler-qt6.h>

#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QtConcurrent>

#include <deque>
#include <mutex>
#include <set>
#include <utility>

namespace brevadine::app {

namespace {
constexpr double kDpi = 96;           // a page at its size on a screen of 96 dots per inch
constexpr int kGap = 16;
constexpr std::size_t kKeptPages = 6;
} // namespace

// The document and its page sizes, shared with the workers that render from it. Poppler's
// document may serve one thread at a time: every use takes the lock.
struct PdfSource
{
    std::mutex lock;
    std::unique_ptr<Poppler::Document> document;
    std::vector<QSizeF> pageSizes;   // in points

    static std::shared_ptr<PdfSource> read(std::unique_ptr<Poppler::Document> loaded)
    {
        auto source = std::make_shared<PdfSource>();
        if (!loaded || loaded->isLocked())
            return source;
        loaded->setRenderHint(Poppler::Document::Antialiasing);
        loaded->setRenderHint(Poppler::Document::TextAntialiasing);
        for (int i = 0; i < loaded->numPages(); ++i) {
            const std::unique_ptr<Poppler::Page> page(loaded->page(i));
            source->pageSizes.push_back(page ? page->pageSizeF() : QSizeF(612, 792));
        }
        source->document = std::move(loaded);
        return source;
    }

    QImage render(int index)
    {
        const std::lock_guard held(lock);
        const std::unique_ptr<Poppler::Page> page(document ? document->page(index) : nullptr);
        return page ? page->renderToImage(kDpi, kDpi) : QImage();
    }
};

// The pages stacked at their sizes; paints the ones in view from their rasters, asking a worker
// for each one not drawn yet and showing it blank meanwhile.
class PdfPageColumn : public QWidget
{
public:
    PdfPageColumn(std::shared_ptr<PdfSource> source, QWidget *parent) : QWidget(parent), m_source(std::move(source))
    {
        int top = kGap;
        int width = 0;
        for (const QSizeF &points : m_source->pageSizes) {
            const QSize pixels((points * kDpi / 72.0).toSize());
            m_frames.push_back(QRect(QPoint(kGap, top), pixels));
            top += pixels.height() + kGap;
            width = std::max(width, pixels.width() + 2 * kGap);
        }
        setFixedSize(std::max(width, 200), std::max(top, 200));
    }

    [[nodiscard]] int count() const { return int(m_frames.size()); }

    [[nodiscard]] const QImage *cached(int index) const
    {
        for (const auto &[kept, image] : m_cache)
            if (kept == index)
                return &image;
        return nullptr;
    }

    QImage renderNow(int index) const
    {
        if (const QImage *image = cached(index))
            return *image;
        return m_source->render(index);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0xE4, 0xE5, 0xEE));
        for (int i = 0; i < count(); ++i) {
            const QRect &frame = m_frames.at(size_t(i));
            if (!frame.intersects(event->rect()))
                continue;
            painter.fillRect(frame.translated(0, 2), QColor(0, 0, 0, 30));
            const QImage *image = cached(i);
            if (image && !image->isNull()) {
                painter.drawImage(frame, *image);
            } else {
                painter.fillRect(frame, Qt::white);
                if (!image)
                    request(i);
            }
        }
    }

private:
    void request(int index)
    {
        if (!m_pending.insert(index).second)
            return;
        auto *watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, index] {
            m_pending.erase(index);
            keep(index, watcher->result());
            watcher->deleteLater();
            update(m_frames.at(size_t(index)));
        });
        watcher->setFuture(QtConcurrent::run([source = m_source, index] { return source->render(index); }));
    }

    // Drops the oldest pages out of view once more than a few are kept.
    void keep(int index, QImage image)
    {
        m_cache.emplace_back(index, std::move(image));
        const QRect seen = visibleRegion().boundingRect();
        for (auto it = m_cache.begin(); m_cache.size() > kKeptPages && it != m_cache.end();) {
            if (m_frames.at(size_t(it->first)).intersects(seen))
                ++it;
            else
                it = m_cache.erase(it);
        }
    }

    std::shared_ptr<PdfSource> m_source;
    std::vector<QRect> m_frames;
    std::deque<std::pair<int, QImage>> m_cache;
    std::set<int> m_pending;   // pages a worker is rendering
};

ProsePdfPreview::ProsePdfPreview(const QByteArray &pdf, QWidget *parent) : QScrollArea(parent)
{
    start([pdf] { return PdfSource::read(Poppler::Document::loadFromData(pdf)); });
}

ProsePdfPreview::ProsePdfPreview(const QString &fileName, QWidget *parent) : QScrollArea(parent)
{
    start([fileName] { return PdfSource::read(Poppler::Document::load(fileName)); });
}

ProsePdfPreview::~ProsePdfPreview() = default;

void ProsePdfPreview::start(std::function<std::shared_ptr<PdfSource>()> load)
{
    setObjectName(QStringLiteral("pdfPreview"));
    setAlignment(Qt::AlignHCenter);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QScrollArea#pdfPreview { background: #E4E5EE; }"));
    setWidgetResizable(true);
    auto *waiting = new QLabel(tr("Preparing the preview") + QChar(0x2026));
    waiting->setObjectName(QStringLiteral("pdfPreviewWaiting"));
    waiting->setAlignment(Qt::AlignCenter);
    setWidget(waiting);
    // The watcher is the preview's child: closed before the reading ends, nothing is shown.
    auto *watcher = new QFutureWatcher<std::shared_ptr<PdfSource>>(this);
    connect(watcher, &QFutureWatcher<std::shared_ptr<PdfSource>>::finished, this, [this, watcher] {
        present(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(load)));
}

void ProsePdfPreview::present(std::shared_ptr<PdfSource> source)
{
    m_loaded = true;
    if (!source || source->pageSizes.empty()) {
        auto *unreadable = new QLabel(tr("This PDF cannot be shown."));
        unreadable->setAlignment(Qt::AlignCenter);
        setWidget(unreadable);   // the waiting line goes with it
        emit loaded();
        return;
    }
    setWidgetResizable(false);
    m_column = new PdfPageColumn(std::move(source), this);
    setWidget(m_column);
    emit loaded();
}

int ProsePdfPreview::pageCount() const
{
    return m_column ? m_column->count() : 0;
}

QImage ProsePdfPreview::renderedPage(int index) const
{
    return m_column && index >= 0 && index < m_column->count() ? m_column->renderNow(index) : QImage();
}

bool ProsePdfPreview::hasDrawn(int index) const
{
    return m_column && index >= 0 && index < m_column->count() && m_column->cached(index);
}

} // namespace brevadine::app
