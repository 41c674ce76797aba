// app/profile/avatar_circle.cpp
#include "app/profile/avatar_circle.h"

#include "app/platform/app_config.h"
#include "common/icons/icon.h"

#include <QPainter>
#include <QUrl>

namespace brevadine::app {

// Turns a profile's picture address into one that can be loaded and shows it in a circle over a
// drawn fallback. Only an address starting with a slash is joined to the configured server; a
// missing or empty one gives nullopt.
std::optional<QString> avatarAddress(ProviderContainer &container, const std::optional<QString> &avatarUrl)
{
    if (!avatarUrl || avatarUrl->isEmpty())
        return std::nullopt;
    if (!avatarUrl->startsWith(u'/'))
        return *avatarUrl;
    QString base = container.read(appConfigProvider).apiUrl;
    // The path brings its own slash, so "host//" and "/a.png" join as "host/a.png".
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + *avatarUrl;
}

AvatarCircle::AvatarCircle(int radius, Fallback fallback, QWidget *parent) : CoverImageView(parent)
{
    setFixedSize(radius * 2, radius * 2);
    setCornerRadius(radius);
    // Drawn at twice the size for sharp high-density screens: radius 20 gives 80 pixels shown as
    // 40.
    QPixmap picture(radius * 4, radius * 4);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fallback.fill);
    painter.drawEllipse(QRectF(0, 0, radius * 2, radius * 2));
    // Centres the icon: radius 20 and size 24 leave 8 on each side.
    const double inset = radius - fallback.iconSize / 2.0;
    common::Icon(fallback.icon, fallback.iconColor).paint(painter, QRectF(inset, inset, fallback.iconSize, fallback.iconSize));
    painter.end();
    setFallback(picture);
}

void AvatarCircle::showAvatar(ProviderContainer &container, const std::optional<QString> &avatarUrl)
{
    setAddress(avatarAddress(container, avatarUrl));
}

void AvatarCircle::showFile(const QString &path)
{
    setAddress(QUrl::fromLocalFile(path).toString());
}

} // namespace brevadine::app
