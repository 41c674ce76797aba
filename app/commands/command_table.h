// app/commands/command_table.h: what the command bar offers: its commands in their fixed order,
// each with its texts, icon, kind chip, the switches it needs and its action; and the table by
// content type that turns a server search hit into a row and into a workspace tab.
#pragma once

#include "app/providers/provider_container.h"
#include "app/theme/brevadine_colors.h"
#include "app/state/workspace_tab.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace brevadine::app {

// The kind chip at a row's right, in this order.
enum class PowerBarBadge { create, open, goTo };

[[nodiscard]] QString badgeText(PowerBarBadge badge);   // "CREATE", "OPEN", "GO TO"
[[nodiscard]] QColor badgeColor(PowerBarBadge badge, const BrevadineColors &colors);

// A command's action. `host` is the window behind the bar, where its dialogs and messages go;
// the bar has closed by the time it runs and is never handed over.
using CommandRun = std::function<void(QWidget *host, ProviderContainer &container)>;

struct CommandRow
{
    QString title;
    QString subtitle;
    QString icon;   // a Material icon name
    PowerBarBadge badge;
    bool requiresAi = false;
    bool requiresQuests = false;
    bool requiresModerator = false;
    CommandRun run;
};

// Built once, at its first use; the bar filters it on every use.
[[nodiscard]] const std::vector<CommandRow> &commandTable();

// One row per kind of search hit the bar knows; `tabKind` none: the bar opens no tab.
struct ContentType
{
    QString resultType;
    QString category;   // the row's subtitle when the hit has no breadcrumb
    QString icon;   // a Material icon name
    std::optional<WorkspaceTabKind> tabKind;
};

// Compared exactly, letter case counting; anything else is "Content" with a search icon.
[[nodiscard]] const ContentType &contentTypeFor(const QString &resultType);

} // namespace brevadine::app
