// app/illustrations/illustration_picture.h: an asset's picture drawn to cover a box (cut to it,
// decoded at the size drawn), or a placeholder while it loads and a broken-image sign when it
// cannot be had; and a widget that shows one so, for the generation dialogs.
#pragma once

#include "protocol/definitions/illustration.h"

#include <QWidget>

class QPainter;

namespace brevadine::app {

class PictureBookImages;

// Draws within `box`; the caller clips to rounded corners when it wants them.
void paintIllustrationCover(QPainter &painter, const QRect &box, const protocol::IllustrationAsset &asset, PictureBookImages &images,
                            double devicePixelRatio);

class IllustrationPicture : public QWidget
{
    Q_OBJECT
public:
    IllustrationPicture(protocol::IllustrationAsset asset, PictureBookImages *images, double radius, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::IllustrationAsset &asset() const { return m_asset; }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    protocol::IllustrationAsset m_asset;
    PictureBookImages *m_images;
    double m_radius;
};

} // namespace brevadine::app
