// app/dialogs/world_node_dialogs.cpp
#include "app/dialogs/world_node_dialogs.h"

#include "app/dialogs/name_dialog.h"
#include "app/state/world_actions.h"

namespace brevadine::app {
namespace {

// Nothing is written by the first two, so their error prefix is never shown.
const NameDialogTexts kNewNode{
    .title = "New Entry",
    .intro = nullptr,
    .label = "Name",
    .hint = "e.g., Captain Mara Vell",
    .icon = "add",
    .confirm = "Create",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "",
    .cancelWhileBusy = true,
    .cancelResult = std::nullopt};

const NameDialogTexts kNewFolder{
    .title = "New Folder",
    .intro = nullptr,
    .label = "Folder Name",
    .hint = "e.g., Northern Kingdoms",
    .icon = "create_new_folder",
    .confirm = "Create Folder",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "",
    .cancelWhileBusy = true,
    .cancelResult = std::nullopt};

const NameDialogTexts kRenameFolder{
    .title = "Rename Folder",
    .intro = nullptr,
    .label = "Folder Name",
    .hint = "e.g., Northern Kingdoms",
    .icon = "folder",
    .confirm = "Save",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "Error renaming folder: ",
    .cancelWhileBusy = false,
    .cancelResult = std::optional(false)};

QCoro::Task<> keepName(DialogAnswer<QString> answer, QString name)
{
    *answer = std::move(name);
    co_return;
}

QCoro::Task<std::optional<QString>> askName(ProviderContainer &container, QWidget *parent, const NameDialogTexts &texts)
{
    const auto answer = std::make_shared<std::optional<QString>>();
    NameDialog::Write write = [answer](ProviderContainer &, QString name) { return keepName(answer, std::move(name)); };
    QCoro::Task<BrevadineDialog::Result> shown = NameDialog::show(container, parent, texts, std::nullopt, std::move(write));
    const BrevadineDialog::Result result = co_await std::move(shown);
    co_return answerOf(result, answer);
}

QCoro::Task<> saveRenamed(ProviderContainer &container, protocol::WorldNode folder, QString name)
{
    folder.name = std::move(name);
    co_await WorldBuilderActions::updateNode(container, std::move(folder));
}

} // namespace

QCoro::Task<std::optional<WorldNodeName>> NewWorldNodeDialog::show(ProviderContainer &container, QWidget *parent,
                                                                  protocol::WorldNodeType type)
{
    QCoro::Task<std::optional<QString>> asked = askName(container, parent, kNewNode);
    const std::optional<QString> name = co_await std::move(asked);
    if (!name)
        co_return std::nullopt;
    co_return WorldNodeName{.name = *name, .type = type};
}

QCoro::Task<std::optional<QString>> NewWorldFolderDialog::show(ProviderContainer &container, QWidget *parent)
{
    return askName(container, parent, kNewFolder);
}

QCoro::Task<bool> RenameWorldFolderDialog::show(ProviderContainer &container, QWidget *parent, protocol::WorldNode folder)
{
    NameDialog::Write write = [folder](ProviderContainer &c, QString name) { return saveRenamed(c, folder, std::move(name)); };
    QCoro::Task<BrevadineDialog::Result> shown = NameDialog::show(container, parent, kRenameFolder, folder.name, std::move(write));
    const BrevadineDialog::Result result = co_await std::move(shown);
    co_return result == std::optional(true);
}

} // namespace brevadine::app
