// app/export/pdf_preview.cpp
#include "app/export/pdf_preview.h"

#include "app/pdf_pages/pdf_pages.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

namespace brevadine::app {

namespace {
constexpr double kDpi = 96;           // a page at its size on a screen of 96 dots per inch
constexpr int kGap = 16;
constexpr std::size_t kKeptPages = 6;
const QColor kBackdrop(0xE4, 0xE5, 0xEE);   // around the pages, in the column and the view beyond it
} // namespace

// A page drawn, with its size in points: pages are measured as they are drawn, not beforehand.
struct PdfPageRaster
{
    QImage image;
    QSizeF points;
};

// The document, its page count and its first page's size, shared with the workers that render
// from it. Only the first page is opened to read it: a book's pages share its trim, and opening
// all of a long book's pages first would keep its preview waiting. The document may serve one
// thread at a time: every use takes the lock.
struct PdfSource
{
    std::mutex lock;
    std::unique_ptr<PdfPages> document;
    int pageCount = 0;
    QSizeF firstPageSize;   // in points

    static std::shared_ptr<PdfSource> read(std::unique_ptr<PdfPages> loaded)
    {
        auto source = std::make_shared<PdfSource>();
        if (!loaded || loaded->pageCount() <= 0)
            return source;
        const QSizeF first = loaded->pageSize(0);
        source->firstPageSize = first.isEmpty() ? QSizeF(612, 792) : first;
        source->pageCount = loaded->pageCount();
        source->document = std::move(loaded);
        return source;
    }

    PdfPageRaster render(int index, double dpi)
    {
        const std::lock_guard held(lock);
        if (!document)
            return {};
        const QSizeF points = document->pageSize(index);
        if (points.isEmpty())
            return {};
        PdfPageRaster raster{document->render(index, dpi), points};
        return raster;
    }
};

// The pages stacked at their sizes; paints the ones in view from their rasters, asking a worker
// for each one not drawn yet and showing it blank meanwhile. A page is taken to have the first
// page's size until it is drawn; one of another size moves the pages below it when it arrives.
class PdfPageColumn : public QWidget
{
public:
    PdfPageColumn(std::shared_ptr<PdfSource> source, double zoom, QWidget *parent)
        : QWidget(parent), m_source(std::move(source)), m_zoom(zoom), m_points(size_t(m_source->pageCount), m_source->firstPageSize),
          m_sizes(size_t(m_source->pageCount), pixelsOf(m_source->firstPageSize))
    {
        placeFrames(0);
    }

    [[nodiscard]] QSizeF firstPagePoints() const { return m_source->firstPageSize; }

    // Every page at the new scale: the rasters drawn at the old one, and those on their way, are dropped.
    void setZoom(double zoom)
    {
        if (zoom == m_zoom)
            return;
        m_zoom = zoom;
        ++m_generation;
        m_cache.clear();
        m_pending.clear();
        for (size_t i = 0; i < m_points.size(); ++i)
            m_sizes[i] = pixelsOf(m_points[i]);
        placeFrames(0);
        update();
    }

    [[nodiscard]] int count() const { return int(m_frames.size()); }
    [[nodiscard]] QRect frame(int index) const { return m_frames.at(size_t(index)); }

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
        return m_source->render(index, dpi()).image;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), kBackdrop);
        // The frames run down in order: only those from the first one that reaches the area are looked at.
        const auto firstSeen = std::ranges::partition_point(m_frames, [&](const QRect &frame) { return frame.bottom() + kGap < event->rect().top(); });
        for (auto it = firstSeen; it != m_frames.end() && it->top() <= event->rect().bottom(); ++it) {
            const int i = int(it - m_frames.begin());
            const QRect &frame = *it;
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
    [[nodiscard]] double dpi() const { return kDpi * m_zoom; }
    [[nodiscard]] QSize pixelsOf(const QSizeF &points) const { return (points * dpi() / 72.0).toSize(); }

    // The frames from `from` on, each under the one before, and the column's size with them.
    void placeFrames(size_t from)
    {
        m_frames.resize(m_sizes.size());
        int top = from == 0 ? kGap : m_frames.at(from - 1).bottom() + 1 + kGap;
        for (size_t i = from; i < m_sizes.size(); ++i) {
            m_frames[i] = QRect(QPoint(kGap, top), m_sizes[i]);
            top += m_sizes[i].height() + kGap;
        }
        if (from == 0)
            m_widest = 0;
        for (size_t i = from; i < m_sizes.size(); ++i)
            m_widest = std::max(m_widest, m_sizes[i].width() + 2 * kGap);
        setFixedSize(std::max(m_widest, 200), std::max(top, 200));
    }

    void request(int index)
    {
        if (!m_pending.insert(index).second)
            return;
        auto *watcher = new QFutureWatcher<PdfPageRaster>(this);
        connect(watcher, &QFutureWatcher<PdfPageRaster>::finished, this, [this, watcher, index, generation = m_generation] {
            PdfPageRaster raster = watcher->result();
            watcher->deleteLater();
            if (generation != m_generation)
                return;   // drawn at a zoom no longer shown; the page asks again as it is painted
            m_pending.erase(index);
            if (!raster.image.isNull())
                m_points[size_t(index)] = raster.points;
            const QSize pixels = pixelsOf(raster.points);
            if (!raster.image.isNull() && pixels != m_sizes.at(size_t(index))) {
                m_sizes[size_t(index)] = pixels;
                placeFrames(size_t(index));
                update();
            }
            keep(index, std::move(raster.image));
            update(m_frames.at(size_t(index)));
        });
        watcher->setFuture(QtConcurrent::run([source = m_source, index, dpi = dpi()] { return source->render(index, dpi); }));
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
    double m_zoom;
    int m_generation = 0;          // counts the zoom's changes: a raster of an older one is not kept
    std::vector<QSizeF> m_points;  // the first page's until the page is drawn
    std::vector<QSize> m_sizes;    // in pixels, at the zoom
    std::vector<QRect> m_frames;
    int m_widest = 0;
    std::deque<std::pair<int, QImage>> m_cache;
    std::set<int> m_pending;   // pages a worker is rendering
};

ProsePdfPreview::ProsePdfPreview(const QByteArray &pdf, QWidget *parent) : QScrollArea(parent)
{
    start([pdf] { return PdfSource::read(PdfPages::fromData(pdf)); });
}

ProsePdfPreview::ProsePdfPreview(const QString &fileName, QWidget *parent) : QScrollArea(parent)
{
    start([fileName] { return PdfSource::read(PdfPages::fromFile(fileName)); });
}

ProsePdfPreview::~ProsePdfPreview() = default;

void ProsePdfPreview::start(std::function<std::shared_ptr<PdfSource>()> load)
{
    setObjectName(QStringLiteral("pdfPreview"));
    setAlignment(Qt::AlignHCenter);
    setFrameShape(QFrame::NoFrame);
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
    if (!source || source->pageCount == 0) {
        auto *unreadable = new QLabel(tr("This PDF cannot be shown."));
        unreadable->setAlignment(Qt::AlignCenter);
        setWidget(unreadable);   // the waiting line goes with it
        emit loaded();
        return;
    }
    setWidgetResizable(false);
    m_column = new PdfPageColumn(std::move(source), m_zoom, this);
    setWidget(m_column);
    if (m_fit != Fit::none)
        applyZoom(fittedZoom());
    emit loaded();
}

// The view beside a column narrower or shorter than it: painted here, as a dialog's style sheet
// may give the viewport a background of its own.
void ProsePdfPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), kBackdrop);
}

void ProsePdfPreview::setFit(Fit fit)
{
    m_fit = fit;
    if (fit == Fit::none)
        return;
    applyZoom(fittedZoom());
    if (fit == Fit::page)
        alignPageAtMiddle();
}

// A page fitted to the view is shown whole: the one at the view's middle, not the halves of two.
void ProsePdfPreview::alignPageAtMiddle()
{
    if (!m_column || m_column->count() == 0)
        return;
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    int index = 0;
    while (index + 1 < m_column->count() && m_column->frame(index).bottom() + kGap < middle)
        ++index;
    verticalScrollBar()->setValue(m_column->frame(index).top() - kGap);
}

void ProsePdfPreview::setZoom(double zoom)
{
    m_fit = Fit::none;
    applyZoom(zoom);
}

// In steps of a quarter, from wherever a fit left it.
void ProsePdfPreview::zoomIn()
{
    setZoom(std::floor(m_zoom * 4 + 1e-6) / 4 + 0.25);
}

void ProsePdfPreview::zoomOut()
{
    const double step = std::ceil(m_zoom * 4 - 1e-6) / 4 - 0.25;
    setZoom(step > 0 ? step : m_zoom / 2);
}

void ProsePdfPreview::applyZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
    if (zoom == m_zoom)
        return;
    // The page at the view's middle stays there.
    const double middle = m_column ? (verticalScrollBar()->value() + viewport()->height() / 2.0) / std::max(1, m_column->height()) : 0;
    m_zoom = zoom;
    if (m_column) {
        m_column->setZoom(zoom);
        verticalScrollBar()->setValue(int(std::lround(middle * m_column->height() - viewport()->height() / 2.0)));
    }
    emit zoomChanged(zoom);
}

// The first page's size stands for the book's: its pages share the trim.
double ProsePdfPreview::fittedZoom() const
{
    const QSizeF points = m_column ? m_column->firstPagePoints() : QSizeF();
    if (points.isEmpty())
        return m_zoom;
    const QSizeF atOne = points * kDpi / 72.0;
    const double across = (viewport()->width() - 2 * kGap) / atOne.width();
    if (m_fit == Fit::width)
        return std::max(across, kMinimumZoom);
    return std::max(std::min(across, (viewport()->height() - 2 * kGap) / atOne.height()), kMinimumZoom);
}

void ProsePdfPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_fit != Fit::none)
        applyZoom(fittedZoom());
}

int ProsePdfPreview::pageCount() const
{
    return m_column ? m_column->count() : 0;
}

QImage ProsePdfPreview::renderedPage(int index) const
{
    return m_column && index >= 0 && index < m_column->count() ? m_column->renderNow(index) : QImage();
}

QRect ProsePdfPreview::pageRect(int index) const
{
    return m_column && index >= 0 && index < m_column->count() ? m_column->frame(index) : QRect();
}

bool ProsePdfPreview::hasDrawn(int index) const
{
    return m_column && index >= 0 && index < m_column->count() && m_column->cached(index);
}

} // namespace brevadine::app
