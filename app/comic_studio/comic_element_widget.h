// app/comic_studio/comic_element_widget.h: how one comic element is drawn in the box the canvas
// gives it: cropped artwork, a balloon with its tail, a caption, a sound effect or page text.
// Selection, handles and pointer input are the canvas's.
#pragma once

#include "comic_books/comic_element_data.h"
#include "protocol/definitions/illustration.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;

namespace brevadine::app {

class ComicBalloonPathCache;

// The comic colour rule: the text without its first "#" read as one hexadecimal number, whose low
// 24 bits are the opaque colour; the fallback when it is no number. Eight digits lose their
// alpha and three are not expanded, as in the exported files.
[[nodiscard]] QColor comicColor(const QString &text, const QColor &fallback);
// Exactly "#" and six hexadecimal digits once the surrounding spaces are gone: the only colour
// texts the studio writes, so that what the author typed reads back as the same colour.
[[nodiscard]] bool comicIsHexColor(const QString &text);
// The inserts of a Delta text joined, trailing white space removed; a text that is no JSON list
// is shown as it stands.
[[nodiscard]] QString comicPlainDelta(const QString &delta);
// Where the whole image goes so that the clamped crop exactly fills a box of `size`.
[[nodiscard]] QRectF comicCroppedImageRect(const app::NormalizedCrop &crop, const QSizeF &size);

class ComicElementWidget
{
public:
    // `image` is the asset's picture once it loaded, at the size it is drawn; a null image with an
    // asset is a failed load, unless `imageLoading` says it is still on its way.
    ComicElementWidget(const comic_books::ComicElementData &element, const protocol::IllustrationAsset *asset, QImage image = {},
                       bool imageLoading = false);

    // Paints into `box`, whose top-left is the element's origin; rotation included.
    void paint(QPainter &painter, const QRectF &box, ComicBalloonPathCache &paths) const;

private:
    void paintContent(QPainter &painter, const QRectF &box, ComicBalloonPathCache &paths) const;
    void paintArtwork(QPainter &painter, const QRectF &box) const;
    void paintBalloon(QPainter &painter, const QRectF &box, ComicBalloonPathCache &paths) const;
    void paintStyledText(QPainter &painter, const QRectF &box, const QString &text, const comic_books::ComicJsonMap &style,
                         const QString &alignment, const std::optional<QString> &color) const;

    const comic_books::ComicElementData &m_element;
    const protocol::IllustrationAsset *m_asset;
    QImage m_image;
    bool m_imageLoading;
};

} // namespace brevadine::app
