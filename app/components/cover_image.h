// app/components/cover_image.h: a cover loaded over the network by address and drawn cropped to
// cover its box; until it arrives, and when it cannot be had, the fallback is drawn (quietly).
#pragma once

#include "app/components/view_helpers.h"

#include <QCoroTask>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace brevadine::app {

class CoverImageView : public QWidget
{
    Q_OBJECT
public:
    explicit CoverImageView(QWidget *parent = nullptr);

    void setFallback(QPixmap fallback);
    // Loads the image at the address; none shows the fallback at once.
    void setAddress(const std::optional<QString> &address);
    [[nodiscard]] const std::optional<QString> &address() const { return m_address; }
    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }
    void setCornerRadius(double radius) { m_radius = radius; update(); }

signals:
    void imageLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> load(QString address, quint64 request);

    std::optional<QString> m_address;
    QPixmap m_image;
    QPixmap m_fallback;
    double m_radius = 4;
    quint64 m_request = 0;   // answers of earlier addresses are dropped
};

// The shipped front cover shown for a book without one: "assets/images/default_cover_front.png".
[[nodiscard]] QPixmap defaultCoverFront();
// Its file's bytes, for the book writers when a book's own cover cannot be fetched; empty when
// the asset is missing.
[[nodiscard]] QCoro::Task<QByteArray> defaultCoverBytes();

// A book's front cover wherever one is shown: the image at coverImageUrl of the path, else (no
// path, an address from elsewhere, a failed load) the default.
class BookCoverImage : public CoverImageView
{
    Q_OBJECT
public:
    BookCoverImage(const std::optional<QString> &path, const CoverImageSources &sources, QWidget *parent = nullptr);
};

} // namespace brevadine::app
