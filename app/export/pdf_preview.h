// app/export/pdf_preview.h: PDF bytes shown page by page, one under the other, in a scrolling
// view, at their size on the screen or fitted to the view. The file is read on a worker, and each page is measured and rasterised on
// a worker when it comes into view, so a long book never holds the window still nor waits for all
// its pages to be opened; only a few pages are kept, so it costs the memory of a screenful.
#pragma once

#include <QByteArray>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <memory>

namespace brevadine::app {

class PdfPageColumn;
struct PdfSource;

class ProsePdfPreview : public QScrollArea
{
    Q_OBJECT
public:
    explicit ProsePdfPreview(const QByteArray &pdf, QWidget *parent = nullptr);
    // The file is read as pages come into view: it stays where it is while the preview lives.
    explicit ProsePdfPreview(const QString &fileName, QWidget *parent = nullptr);
    ~ProsePdfPreview() override;

    // Whether the file has been read (pageCount() tells then whether it could be).
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    // 0 until the file is read, and when the bytes are no PDF that can be read (the view then says so).
    [[nodiscard]] int pageCount() const;
    // The page as drawn at the preview's scale, for checks; rendered here when it is not at hand.
    [[nodiscard]] QImage renderedPage(int index) const;
    // Where the page stands in the scrolled column: at the first page's size until it is drawn.
    [[nodiscard]] QRect pageRect(int index) const;
    // Whether the page in view has been drawn from its raster (not the blank it shows meanwhile).
    [[nodiscard]] bool hasDrawn(int index) const;

    // How the pages are sized: at a zoom the author set, or fitted to the view again at each resize.
    enum class Fit { none, page, width };
    // The whole page at the view's middle within the view (the first as it opens), or its width across it.
    void setFit(Fit fit);
    [[nodiscard]] Fit fit() const { return m_fit; }
    // 1 for the page's size on a screen of 96 dots per inch; setting it stops any fitting.
    void setZoom(double zoom);
    [[nodiscard]] double zoom() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    static constexpr double kMinimumZoom = 0.1;
    static constexpr double kMaximumZoom = 2;   // a page kept at twice its size is already some 15 MB

signals:
    void loaded();
    void zoomChanged(double zoom);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void start(std::function<std::shared_ptr<PdfSource>()> load);
    void present(std::shared_ptr<PdfSource> source);
    void applyZoom(double zoom);
    void alignPageAtMiddle();
    [[nodiscard]] double fittedZoom() const;

    PdfPageColumn *m_column = nullptr;
    bool m_loaded = false;
    Fit m_fit = Fit::none;
    double m_zoom = 1;
};

} // namespace brevadine::app
