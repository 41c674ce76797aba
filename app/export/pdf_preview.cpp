// app/export/pdf_preview.cpp
#include "app/export/pdf_preview.h"

#include <poppler-qt6.h>

#include <QLabel>
#include <QPainter>
#include <QPaintEvent>

#include <deque>
#include <utility>

namespace brevadine::app {

namespace {
constexpr double kDpi = 96;           // a page at its size on a screen of 96 dots per inch
constexpr int kGap = 16;
constexpr std::size_t kKeptPages = 6;
} // namespace

// The pages stacked at their sizes; paints the ones in view, rendering each on first sight.
class PdfPageColumn : public QWidget
{
public:
    PdfPageColumn(std::shared_ptr<Poppler::Document> document, QWidget *parent) : QWidget(parent), m_document(std::move(document))
    {
        int top = kGap;
        int width = 0;
        for (int i = 0; m_document && i < m_document->numPages(); ++i) {
            const std::unique_ptr<Poppler::Page> page(m_document->page(i));
            const QSizeF points = page ? page->pageSizeF() : QSizeF(612, 792);
            const QSize pixels((points * kDpi / 72.0).toSize());
            m_frames.push_back(QRect(QPoint(kGap, top), pixels));
            top += pixels.height() + kGap;
            width = std::max(width, pixels.width() + 2 * kGap);
        }
        setFixedSize(std::max(width, 200), std::max(top, 200));
    }

    [[nodiscard]] int count() const { return int(m_frames.size()); }

    QImage render(int index) const
    {
        for (const auto &[kept, image] : m_cache)
            if (kept == index)
                return image;
        const std::unique_ptr<Poppler::Page> page(m_document->page(index));
        QImage image = page ? page->renderToImage(kDpi, kDpi) : QImage();
        m_cache.emplace_back(index, image);
        if (m_cache.size() > kKeptPages)
            m_cache.pop_front();
        return image;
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
            const QImage image = render(i);
            if (image.isNull())
                painter.fillRect(frame, Qt::white);
            else
                painter.drawImage(frame, image);
        }
    }

private:
    std::shared_ptr<Poppler::Document> m_document;
    std::vector<QRect> m_frames;
    mutable std::deque<std::pair<int, QImage>> m_cache;
};

ProsePdfPreview::ProsePdfPreview(const QByteArray &pdf, QWidget *parent) : ProsePdfPreview(Poppler::Document::loadFromData(pdf), parent)
{
}

ProsePdfPreview::ProsePdfPreview(const QString &fileName, QWidget *parent) : ProsePdfPreview(Poppler::Document::load(fileName), parent)
{
}

ProsePdfPreview::ProsePdfPreview(std::unique_ptr<Poppler::Document> loaded, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("pdfPreview"));
    if (loaded && !loaded->isLocked()) {
        loaded->setRenderHint(Poppler::Document::Antialiasing);
        loaded->setRenderHint(Poppler::Document::TextAntialiasing);
        m_document = std::move(loaded);
    }
    m_column = new PdfPageColumn(m_document, this);
    setAlignment(Qt::AlignHCenter);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QScrollArea#pdfPreview { background: #E4E5EE; }"));
    if (m_column->count() == 0) {
        auto *unreadable = new QLabel(tr("This PDF cannot be shown."));
        unreadable->setAlignment(Qt::AlignCenter);
        setWidget(unreadable);
        delete m_column;
        m_column = nullptr;
        setWidgetResizable(true);
        return;
    }
    setWidget(m_column);
}

ProsePdfPreview::~ProsePdfPreview() = default;

int ProsePdfPreview::pageCount() const
{
    return m_column ? m_column->count() : 0;
}

QImage ProsePdfPreview::renderedPage(int index) const
{
    return m_column && index >= 0 && index < m_column->count() ? m_column->render(index) : QImage();
}

} // namespace brevadine::app
