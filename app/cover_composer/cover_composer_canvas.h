// app/cover_composer/cover_composer_canvas.h: the print wrap of the design being composed (back,
// spine and front with the bleed round them) with its fold, safe-area and barcode guides, where
// the author selects, drags, resizes, turns and nudges elements. The canvas owns no design: it
// reads the controller and changes the design only through it, and repaints when it notifies.
#pragma once

#include "app/components/view_helpers.h"
#include "app/cover_composer/cover_canvas_fonts.h"
#include "app/export/image_download.h"
#include "export/cover/cover_composition.h"
#include "export/cover/print_cover_geometry.h"
#include "protocol/definitions/illustration.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace brevadine::app {

class CoverComposerController;

enum class CoverResizeDirection { northWest, north, northEast, east, southEast, south, southWest, west };

inline constexpr std::array<std::string_view, 8> kCoverResizeDirectionNames{
    "northWest", "north", "northEast", "east", "southEast", "south", "southWest", "west"};

[[nodiscard]] QString coverResizeDirectionName(CoverResizeDirection direction);
// "CoverResizeDirection.east"
[[nodiscard]] QString coverResizeDirectionText(CoverResizeDirection direction);
[[nodiscard]] Qt::CursorShape coverResizeCursor(CoverResizeDirection direction);

// One of the eight handles of the selected element.
struct CoverResizeHandle
{
    CoverResizeDirection direction;
    QColor color;
    Qt::CursorShape cursor;
    std::function<void(QPointF delta, Qt::KeyboardModifiers modifiers)> onDrag;
    std::function<void()> onEnd;   // the drag ended or was cancelled
};

// The wrap as the canvas shows it: a spine thinner than 15 % of the trim width is drawn that
// wide, and the right-hand panel moves right to make room. Display only: frames are fractions of
// their surface, so nothing stored changes.
[[nodiscard]] exporter::PrintCoverGeometry coverDisplayGeometry(const exporter::PrintCoverGeometry &geometry);

// o moved onto the first target within the threshold by its leading edge, centre or trailing
// edge (size w), the nearest winning; o itself when none is that close.
[[nodiscard]] double snapCoverOrigin(double origin, double size, std::span<const double> targets, double threshold);

// 0, 90, 180, 270 or 360 within three degrees (unless snapping is off), stored modulo 360.
[[nodiscard]] double snapCoverRotation(double degrees, bool snap);

// What of a cropped picture shows in its box: the picture's own pixels under the box (whole ones,
// within the crop), where they land (the box clips the rest) and the size they are scaled to on
// a screen of that pixel ratio. Only these are scaled: a tiny crop covering a large box would
// otherwise blow the whole crop up to the box's scale, hundreds of megabytes for one frame.
struct CoverPictureDraw
{
    QRect source;
    QRectF target;
    QSize scaled;
};
[[nodiscard]] std::optional<CoverPictureDraw> coverPictureDraw(QSize picture, const exporter::PrintCoverCrop &crop,
                                                               exporter::CoverImageFit fit, const QRectF &box, double pixelRatio);

class CoverComposerCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kSnapPixels = 6;
    static constexpr double kRotationSnapDegrees = 3;
    static constexpr double kMinimumSize = 0.02;

    // The controller must outlive the canvas (the dialog owns both).
    CoverComposerCanvas(CoverComposerController &controller, double trimWidthPt, double trimHeightPt,
                        std::int64_t interiorPageCount, exporter::PrintCoverReadingDirection readingDirection,
                        QList<protocol::IllustrationAsset> assets, CoverImageSources sources, ImageDownloadLimits limits,
                        QWidget *parent = nullptr);
    ~CoverComposerCanvas() override;

    // Alt turns snapping off during a drag or a turn; so does Ctrl, for window managers that take
    // Alt-drags for themselves.
    [[nodiscard]] static bool bypassesSnapping(Qt::KeyboardModifiers modifiers);

    [[nodiscard]] const exporter::PrintCoverGeometry &displayGeometry() const { return m_geometry; }
    [[nodiscard]] double scale() const;
    // A surface's rectangle on the widget, in pixels.
    [[nodiscard]] QRectF surfaceRect(exporter::CoverSurface surface) const;
    // The centre of the view with that key ("cover-element-" + id, "cover-resize-" + id + "-east",
    // "cover-rotate-" + id) on the widget; none when it is not shown.
    [[nodiscard]] std::optional<QPointF> keyCenter(const QString &key) const;
    // Pictures loaded and the times one was scaled to a size: a drag scales none.
    [[nodiscard]] bool hasPicture(const QString &assetId) const;
    // A picture that could not be had: refused, too large, too slow or unreadable.
    [[nodiscard]] bool pictureFailed(const QString &assetId) const;
    [[nodiscard]] int pictureScalings() const { return m_scalings; }

    [[nodiscard]] QSize sizeHint() const override { return {900, 480}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {240, 140}; }

signals:
    void pictureLoaded(const QString &assetId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class PartKind { element, resize, rotate };
    struct Part
    {
        PartKind kind;
        QString elementId;
        CoverResizeDirection direction = CoverResizeDirection::east;
    };
    enum class PictureState { loading, loaded, failed };
    struct Picture
    {
        PictureState state = PictureState::loading;
        QImage image;
    };

    [[nodiscard]] const exporter::CoverComposition &composition() const;
    void rebuild();
    void updateMarkers();
    [[nodiscard]] QPointF wrapOrigin() const;
    [[nodiscard]] QRectF surfaceRectPt(exporter::CoverSurface surface) const;
    [[nodiscard]] std::optional<QRectF> frameOf(const exporter::CoverElement &element) const;
    [[nodiscard]] QTransform transformOf(const exporter::CoverElement &element, const QRectF &frame) const;
    [[nodiscard]] std::optional<Part> partAt(QPointF position) const;
    [[nodiscard]] QList<CoverResizeHandle> handlesFor(const QString &elementId);

    void dragElement(const QString &id, QPointF delta, Qt::KeyboardModifiers modifiers);
    void resizeElement(const QString &id, CoverResizeDirection direction, QPointF delta);
    void rotateElement(const QString &id, QPointF delta, Qt::KeyboardModifiers modifiers);
    void endGesture();

    void paintSurface(QPainter &painter, exporter::CoverSurface surface, const exporter::CoverSurfaceSpec &spec);
    void paintGuides(QPainter &painter) const;
    void paintElement(QPainter &painter, const exporter::AnyCoverElement &element);
    void paintText(QPainter &painter, const exporter::CoverTextElement &text, const QRectF &box);
    void paintPicture(QPainter &painter, const QString &assetId, const exporter::PrintCoverCrop &crop,
                      exporter::CoverImageFit fit, const QRectF &box);
    void paintSelection(QPainter &painter, const exporter::CoverElement &element, const QRectF &frame);
    [[nodiscard]] const protocol::IllustrationAsset *assetFor(const QString &assetId) const;
    void requestPicture(const QString &assetId);
    QCoro::Task<> fetchPicture(QString id, QString address);

    CoverComposerController &m_controller;
    int m_listener = 0;
    double m_trimWidthPt;
    double m_trimHeightPt;
    std::int64_t m_pageCount;
    exporter::PrintCoverReadingDirection m_direction;
    QList<protocol::IllustrationAsset> m_assets;
    CoverImageSources m_sources;
    exporter::PrintCoverGeometry m_geometry;
    CoverCanvasFonts m_fonts;

    ImageDownloadLimits m_limits;
    QHash<QString, Picture> m_pictures;          // by lower-case asset id
    QHash<QString, QPixmap> m_scaled;            // by picture, crop, fit and box size
    int m_scalings = 0;

    std::optional<Part> m_drag;
    QList<CoverResizeHandle> m_dragHandles;      // of the element being resized
    QPointF m_lastPosition;
    bool m_dragMoved = false;

    QHash<QString, QPointer<QWidget>> m_markers;   // by key: what automation and assistive technology find
};

} // namespace brevadine::app
