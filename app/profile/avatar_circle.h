// app/profile/avatar_circle.h: an author's picture in a circle, loaded from the profile's
// avatarUrl (an address of the server's own is taken relative to the server), with a drawn
// fallback while there is none or it cannot be had.
#pragma once

#include "app/components/cover_image.h"
#include "app/providers/provider_container.h"

#include <optional>

namespace brevadine::app {

// The address to load: a path the server gave ("/images/uploads/...") joined to the server's.
[[nodiscard]] std::optional<QString> avatarAddress(ProviderContainer &container, const std::optional<QString> &avatarUrl);

class AvatarCircle : public CoverImageView
{
    Q_OBJECT
public:
    struct Fallback
    {
        QString icon;   // a Material icon name
        QColor iconColor;
        QColor fill;
        int iconSize;
    };
    AvatarCircle(int radius, Fallback fallback, QWidget *parent = nullptr);
    void showAvatar(ProviderContainer &container, const std::optional<QString> &avatarUrl);
    void showFile(const QString &path);
};

} // namespace brevadine::app
