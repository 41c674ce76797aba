// app/comic_studio/comic_canvas.h: the comic studio's editing surface: the current spread's pages
// at the book's proportions in its reading direction, their panels and elements, the safe-area
// guide and, in drawing mode, new panels dragged out. It keeps no document state: it paints
// from the studio's working copy and hands every gesture back to it, one checkpoint per gesture.
// Artwork is drawn from the project's illustrations, fetched and decoded by the studio's images.
#pragma once

#include "app/comic_studio/comic_balloon_path.h"
#include "app/theme/brevadine_theme.h"
#include "protocol/definitions/illustration.h"

#include <QHash>
#include <QWidget>

#include <optional>

namespace brevadine::app {

class ComicStudioState;
class PictureBookImages;

class ComicCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 4;
    static constexpr double kPanMargin = 240;
    static constexpr double kDrawMinimum = 12;   // page pixels, whatever the zoom
    static constexpr double kTurnHandle = 22;    // across, centred this far above a selection's top edge
    static constexpr double kTurnHandleOffset = 24;

    // Without `images` artwork shows its placeholder.
    ComicCanvas(ComicStudioState &state, PictureBookImages *images, const BrevadineTheme &theme, QWidget *parent = nullptr);
    ~ComicCanvas() override;

    // The project's illustrations by id, for the artwork elements.
    void setAssets(QHash<QString, protocol::IllustrationAsset> assets);

    // Page height for the room the canvas has: 48 pixels less, kept within 180 to 900.
    [[nodiscard]] static double pageHeightFor(double availableHeight);

    [[nodiscard]] double zoom() const { return m_zoom; }
    void setZoom(double zoom, QPointF focus);   // focus in widget coordinates
    // About the middle of the canvas; the keys Ctrl (or Meta) with "=" and "-".
    void zoomBy(double factor);
    // The whole spread, as large as the canvas allows within the zoom limits, centred; Ctrl+0.
    void fitToView();
    // A page's box and a panel's or element's outline, in widget coordinates, by list position in
    // sortOrder; for tests and for the author's pointer alike.
    [[nodiscard]] QRectF pageRect(int index) const;
    [[nodiscard]] QPolygonF panelOutline(int pageIndex, const QString &panelId) const;
    [[nodiscard]] QPolygonF elementOutline(int pageIndex, const QString &elementId) const;
    // The centre of the turn handle above the selected panel or element, in widget coordinates;
    // none when `id` is not selected.
    [[nodiscard]] std::optional<QPointF> turnHandle(int pageIndex, const QString &id) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Layout;
    struct Gesture;
    struct Decoded;
    [[nodiscard]] Layout layout() const;
    [[nodiscard]] QTransform view() const;   // content to widget
    void paintTurnHandle(QPainter &painter, const QRectF &box) const;
    void moveGesture(QPointF contentPoint);
    void finishGesture(bool released);
    void clampPan();

    ComicStudioState &m_state;
    PictureBookImages *m_images;
    QHash<QString, protocol::IllustrationAsset> m_assets;
    BrevadineTheme m_theme;
    double m_zoom = 1;
    QPointF m_pan;   // widget position of the content's origin
    std::unique_ptr<Gesture> m_gesture;
    mutable ComicBalloonPathCache m_paths;
    mutable std::unique_ptr<Decoded> m_decoded;   // what the last layout decoded, by record id
};

} // namespace brevadine::app
