// app/home/component_presentation.cpp
#include "app/home/component_presentation.h"

#include "app/theme/brevadine_colors.h"

#include <QObject>

#include <array>

namespace brevadine::app {

using protocol::EventComponent;

namespace {

// Turns a component into its icon, colour and label by using the enumeration's numeric value as an
// index into one of two constant tables. Both lookups check for an unset or out-of-range value
// first and answer with the same neutral bell, so callers need no check of their own. The order of
// the rows is therefore part of the meaning: a new or moved enumeration member needs the same
// change in both tables.
struct ActivityRow { const char *icon; QRgb color; const char *label; };
// In the enumeration's order: one row per member.
constexpr std::array<ActivityRow, protocol::kEventComponentNames.size()> kActivity{{
    {"folder", 0xFF7C5CBF, "Project"},
    {"book", 0xFF3B7DD8, "Book"},
    {"description", 0xFF0097A7, "Draft"},
    {"format_list_bulleted", 0xFFE67E22, "Chapter"},
    {"text_snippet", 0xFF27AE60, "Scene"},
    {"account_tree", 0xFF8E44AD, "Mind Map"},
    {"public", 0xFF16A085, "World"},
    {"people", 0xFF2980B9, "Collaboration"},
    {"timeline", 0xFFD35400, "Timeline"},
    {"science", 0xFF1ABC9C, "Research"},
    {"check_circle", 0xFF27AE60, "Task"},
    {"menu_book", 0xFFE91E63, "Plot"},
    {"cloud_upload", 0xFF0097A7, "Backup"},
    {"cloud", 0xFF607D8B, "Server"},
}};

// Zero cannot clash with a real row, since the literal colours in the table all carry a full alpha
// byte.
constexpr QRgb kInfo = 0;   // stands for the palette's info colour
struct NotificationRow { const char *icon; QRgb color; };
// Too many rows fail to compile, but a missing one does not: the last element would be
// zero-filled, with a null icon and a colour equal to kInfo.
constexpr std::array<NotificationRow, protocol::kEventComponentNames.size()> kNotification{{
    {"folder_open", 0xFF6366F1},
    {"auto_stories", 0xFF6366F1},
    {"history", 0xFF9698B4},
    {"menu_book", kInfo},
    {"article", kInfo},
    {"account_tree", 0xFF6F8A7A},
    {"public", 0xFF6F8A7A},
    {"people", 0xFF5C8A64},
    {"timeline", 0xFF6366F1},
    {"science", 0xFF5C8A64},
    {"check_circle_outline", 0xFFB88A3B},
    {"account_tree", 0xFF6F8A7A},
    {"cloud_upload", kInfo},
    {"cloud", 0xFF9698B4},
}};

constexpr QRgb kNeutral = 0xFF9698B4;

} // namespace

ComponentLook activityLook(OptionalComponent component)
{
    if (!component || size_t(*component) >= kActivity.size())
        return {QStringLiteral("notifications"), QColor::fromRgba(kNeutral), QObject::tr("Other")};
    const ActivityRow &row = kActivity[size_t(*component)];
    return {QString::fromLatin1(row.icon), QColor::fromRgba(row.color), QObject::tr(row.label)};
}

ComponentLook notificationLook(OptionalComponent component, const BrevadineColors &colors)
{
    if (!component || size_t(*component) >= kNotification.size())
        return {QStringLiteral("notifications"), QColor::fromRgba(kNeutral), {}};
    // The marker is resolved at each call, so the colour follows the palette passed in.
    const NotificationRow &row = kNotification[size_t(*component)];
    return {QString::fromLatin1(row.icon), QColor::fromRgba(row.color == kInfo ? colors.info : row.color), {}};
}

} // namespace brevadine::app
