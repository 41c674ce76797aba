// app/picture_studio/picture_book_canvas.h: the editing surface of the picture-book studio: the
// selected spread's pages side by side at the trim's proportions (520 pixels high), each with its
// illustrations and text blocks and, when guides are on, its safe-area guide, in a view that
// zooms and pans. A press selects; a drag moves an element, its top band or handle rotates it and
// its corner resizes it. The canvas keeps no document state: it shows the inputs of the last
// rebuild and hands every change back as a rewritten record. Pointer movement is measured in
// canvas coordinates from where the gesture began, so an element follows the pointer at any zoom.
#pragma once

#include "app/components/sprite_cache.h"
#include "app/theme/brevadine_theme.h"
#include "picture_books/picture_book_editing.h"
#include "protocol/definitions/illustration.h"
#include "protocol/definitions/picture_book.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPolygonF>
#include <QTransform>
#include <QWidget>

#include <optional>

namespace brevadine::app {

class PictureBookImages;

// Pan and zoom of the canvas, shared with the studio's zoom commands.
class CanvasTransform : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] const QTransform &value() const { return m_value; }
    void setValue(const QTransform &value);
    // The largest axis scale.
    [[nodiscard]] double scale() const;

signals:
    void changed();

private:
    QTransform m_value;
};

struct PictureBookCanvasInputs
{
    protocol::PictureBookDocument document;
    std::optional<protocol::PictureBookSpread> spread;
    QHash<QString, protocol::IllustrationAsset> assets;   // by id text
    std::optional<protocol::Uuid> selectedPageId;
    std::optional<protocol::Uuid> selectedElementId;
    bool showGuides = true;
};

class PictureBookCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kPageHeight = 520;
    static constexpr double kMargin = 72;
    static constexpr double kDivider = 2;
    static constexpr double kMinScale = 0.25;
    static constexpr double kMaxScale = 4;
    static constexpr double kPanBeyond = 160;
    static constexpr double kBand = 28;          // the top band that rotates, the corner that resizes
    static constexpr double kBandHalfWidth = 96;
    static constexpr double kDegreesPerPixel = 0.75;

    PictureBookCanvas(CanvasTransform *transform, PictureBookImages *images, const BrevadineTheme &theme, QWidget *parent = nullptr);

    void setInputs(PictureBookCanvasInputs inputs);
    [[nodiscard]] const PictureBookCanvasInputs &inputs() const { return m_inputs; }

    // Where things are, in the canvas's own widget coordinates (what a pointer presses).
    [[nodiscard]] QSizeF pageSize() const;   // in content pixels
    [[nodiscard]] int pageCount() const;
    [[nodiscard]] QRectF pageRect(int index) const;
    // The spread with its margins, in content pixels.
    [[nodiscard]] QSizeF contentSize() const;
    // Zooms about the middle of the canvas, so that what the author looks at stays in view.
    void zoomBy(double factor);
    // Shows the whole spread centred, as large as the canvas allows up to the zoom-in limit.
    void fitToView();
    // The zoom at which the whole content fits the view; below the usual zoom-out limit on a
    // narrow view, which then zooms out as far as this.
    [[nodiscard]] double fitScale() const;
    [[nodiscard]] QPointF elementCenter(const QString &elementId) const;
    [[nodiscard]] QPointF rotationHandleCenter(const QString &elementId) const;
    [[nodiscard]] QPointF resizeHandleCenter(const QString &elementId) const;
    // The guide's rectangle on page `index` in content pixels relative to the page; none without one.
    [[nodiscard]] std::optional<QRectF> safeAreaGuide(int index) const;

signals:
    void pageSelected(const brevadine::protocol::PictureBookPage &page);
    void elementSelected(const std::optional<brevadine::protocol::PictureBookPageElement> &element);
    // One movement of a gesture; `gestureStarts` on the first, where the studio takes its undo step.
    void elementChanged(const brevadine::protocol::PictureBookPageElement &element, bool gestureStarts);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // What stood in the middle of the canvas stays there as the canvas grows or narrows.
    void resizeEvent(QResizeEvent *event) override;
    // Ctrl (or Meta) with "=", "-" and "0": zoom in, out, and fit.
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Gesture { none, pan, pageTap, move, rotate, resize };
    struct Placed
    {
        protocol::PictureBookPageElement record;
        picture_books::PictureBookElementData data;
        int page = 0;
    };

    [[nodiscard]] picture_books::Pages sortedPages() const;
    [[nodiscard]] QPointF pageOrigin(int index) const;   // content coordinates
    [[nodiscard]] QTransform elementToContent(const Placed &placed) const;
    [[nodiscard]] const Placed *placed(const QString &elementId) const;
    [[nodiscard]] QPointF toContent(const QPointF &widgetPoint) const;
    void rebuildPlacement();
    void paintGround(QPainter &painter, const picture_books::Pages &pages);
    void paintElement(QPainter &painter, const Placed &placed, bool selected);
    void panBy(QPointF delta);

    CanvasTransform *m_transform;
    PictureBookImages *m_images;
    BrevadineTheme m_theme;
    PictureBookCanvasInputs m_inputs;
    std::vector<Placed> m_placed;   // every page's elements, pages in order, layers bottom first
    QImage m_ground;                // the surface and the pages' grounds as the view last showed them
    SpriteCache m_textPictures{8LL * 1024 * 1024};   // the text blocks, kept by what they show
    size_t m_groundKey = 0;

    Gesture m_gesture = Gesture::none;
    bool m_ownZoom = false;      // zoomed by the author: a resize keeps it
    bool m_dragging = false;     // past the drag threshold
    bool m_changed = false;      // a change of this gesture was handed out
    QPointF m_pressWidget;
    QPointF m_pressContent;
    QPointF m_lastWidget;
    std::optional<Placed> m_base;                      // the element as the gesture found it
    std::optional<protocol::PictureBookPage> m_pressPage;
};

} // namespace brevadine::app
