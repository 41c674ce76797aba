// app/collaboration/collaboration_views.h: the small views every block of the collaboration
// screens shares: labels, badges, the card look, and the empty, error and loading states.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QColor>
#include <QString>

#include <exception>

class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace brevadine::app {

struct CollaborationLook
{
    QColor ink;
    QColor softInk;
    QColor primary;
    QColor info;
};
[[nodiscard]] CollaborationLook collaborationLook(ProviderContainer &container);

inline const QColor kDangerColor(0x8A, 0x4A, 0x4A);

[[nodiscard]] QLabel *textLabel(const QString &text, int pixels, const QColor &color, int weight = 400);
[[nodiscard]] QLabel *iconLabel(const QString &icon, const QColor &color, int size);
// A small letter-spaced capital label.
[[nodiscard]] QLabel *smallCaps(const QString &text, const QColor &color);
// The icon, the label in capitals and a hairline filling the row; the caller may add to the end.
[[nodiscard]] QHBoxLayout *titleRow(const QString &icon, const QString &title, const QColor &color);
// The title row and the muted subtitle below it.
[[nodiscard]] QWidget *sectionHeader(const QString &title, const QString &subtitle, const QString &icon, const CollaborationLook &look);
// A small rounded tag in its colour on a light tint.
[[nodiscard]] QLabel *tag(const QString &text, const QColor &color, double fill = 0.1, double border = 0.25, int radius = 6);
[[nodiscard]] QLabel *roleBadge(protocol::TeamMemberRole role, const CollaborationLook &look);
[[nodiscard]] QLabel *ownerBadge();
// White, rounded at 10, a hairline border; `border` overrides the hairline's colour.
void setCardLook(QWidget *card, const CollaborationLook &look, std::optional<QColor> border = std::nullopt);
[[nodiscard]] QWidget *emptyState(const QString &icon, const QString &message, const CollaborationLook &look);
// "Error: " followed by the failure's text, in red.
[[nodiscard]] QWidget *errorState(const std::exception_ptr &error, const QString &prefix = QStringLiteral("Error: "));
[[nodiscard]] QWidget *loadingState();
[[nodiscard]] QPushButton *outlinedButton(const QString &text, const QString &icon, const QColor &color);
[[nodiscard]] QPushButton *filledButton(const QString &text, const QColor &color, const QString &icon = {});
[[nodiscard]] QPushButton *flatButton(const QString &text, const QColor &color);

} // namespace brevadine::app
