// app/dialogs/world_node_dialogs.h: the name (and, for an entry, the type) asked for when a world
// entry or folder is made, and the new name of a world folder. The first two only ask: the caller
// writes, so that it decides where the new entry goes and tells a failure itself.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace brevadine::app {

struct WorldNodeName
{
    QString name;
    protocol::WorldNodeType type;
};

struct NewWorldNodeDialog
{
    // The trimmed name and the chosen type, starting at `type`; none when closed without a name.
    static QCoro::Task<std::optional<WorldNodeName>> show(ProviderContainer &container, QWidget *parent, protocol::WorldNodeType type);
};
struct NewWorldFolderDialog
{
    static QCoro::Task<std::optional<QString>> show(ProviderContainer &container, QWidget *parent);
};
// Saves the folder under its new name; a name left as it was writes nothing.
struct RenameWorldFolderDialog
{
    static QCoro::Task<bool> show(ProviderContainer &container, QWidget *parent, protocol::WorldNode folder);
};

} // namespace brevadine::app
