// app/dialogs/world_node_dialogs.cpp
#include "app/dialogs/world_node_dialogs.h"

#include "app/components/manuscript/world_node_hover.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/name_dialog.h"
#include "app/state/world_actions.h"
#include "common/icons/icon.h"

#include <QAction>

namespace brevadine::app {
namespace {

// Nothing is written by the folder dialog, so its error prefix is never shown.
const NameDialogTexts kNewFolder{
    .title = "New Folder",
    .intro = nullptr,
    .label = "Folder Name",
    .hint = "e.g., Main Characters",
    .icon = "create_new_folder",
    .confirm = "Create Folder",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "",
    .cancelWhileBusy = true,
    .cancelResult = std::nullopt};

// This dialog does write, so it has an error prefix and cannot be cancelled while the write runs.
// Cancelling gives false, which RenameWorldFolderDialog::show() returns as "not renamed".
const NameDialogTexts kRenameFolder{
    .title = "Rename Folder",
    .intro = nullptr,
    .label = "Folder Name",
    .hint = "e.g., Main Characters",
    .icon = "folder",
    .confirm = "Rename",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "Error renaming folder: ",
    .cancelWhileBusy = false,
    .cancelResult = std::optional(false)};

// Has the shape of a write but only puts the name into the shared answer. The parameters are taken
// by value, so the coroutine owns both.
QCoro::Task<> keepName(DialogAnswer<QString> answer, QString name)
{
    *answer = std::move(name);
    co_return;
}

// The name and type of a new entry: the hint and the icon of the name follow the chosen type.
class NewNodeDialog final : public BrevadineDialog
{
public:
    // Starts with the type in `preset` selected. The answer is shared with the caller and filled
    // only by handleCreate(), so a cancelled dialog leaves it empty.
    NewNodeDialog(ProviderContainer &container, protocol::WorldNodeType preset, DialogAnswer<WorldNodeName> answer, QWidget *parent)
        : BrevadineDialog(container, tr("New Node"), kSmallWidth, parent), m_preset(preset), m_type(preset), m_answer(std::move(answer)),
          m_name(new DialogTextField(*this, FieldDecoration{tr("Name"), QString(), std::nullopt})),
          m_types(new DialogChoiceField(*this, FieldDecoration{tr("Type"), QString(), QStringLiteral("category")}))
    {
        setObjectName(QStringLiteral("newWorldNodeDialog"));
        m_name->edit()->setObjectName(QStringLiteral("nameField"));
        m_name->setCheck([](const QString &text) { return checkName(text); });
        QComboBox *box = m_types->box();
        box->setObjectName(QStringLiteral("typeField"));
        box->setIconSize(QSize(18, 18));
        // The loop counter is cast to the enum, so the name table must have one entry per type, in
        // the order of the enum's values. The same number is stored as the item's data, and the
        // type is read back from there, not from the row.
        for (size_t n = 0; n < protocol::kWorldNodeTypeNames.size(); ++n) {   // all 22, the folder too
            const WorldNodeTypeLook &look = worldNodeTypeLook(protocol::WorldNodeType(n));
            box->addItem(common::Icon(look.iconName, QColor::fromRgba(look.color), 18), QString::fromUtf16(look.label), int(n));
        }
        // Selected before the handler is connected, so the handler does not run for it; the
        // followType() call below sets the first hint and icon instead.
        box->setCurrentIndex(box->findData(int(preset)));
        connect(box, &QComboBox::currentIndexChanged, this, [this, box](int index) {
            // An index below zero means that nothing is selected; the type then falls back to the
            // one the dialog was opened with.
            m_type = index < 0 ? m_preset : protocol::WorldNodeType(box->itemData(index).toInt());
            followType();
        });
        followType();
        setContent(dialogForm(QString(), {m_name, m_types}, true));
        setFirstFocus(m_name->edit());
        DialogButton *cancel = addAction(tr("Cancel"), false);
        DialogButton *create = addAction(tr("Create"), true);
        connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
        connect(create, &QPushButton::clicked, this, [this] { handleCreate(); });
        connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { handleCreate(); });
    }

private:
    // Brings the placeholder and the leading icon in line with m_type, so it must run after each
    // change of that field.
    void followType()
    {
        const WorldNodeTypeLook &look = worldNodeTypeLook(m_type);
        QLineEdit *edit = m_name->edit();
        edit->setPlaceholderText(tr("e.g., ") + QString::fromUtf16(look.label));
        // Deleting the action also takes it off the line edit; without this, each change of type
        // would add one more icon. On the first call the pointer is null and the delete does
        // nothing.
        delete m_icon;
        m_icon = edit->addAction(common::Icon(look.iconName, QColor::fromRgba(0xFF666B88), 20, common::DisabledLook::Same),
                                 QLineEdit::LeadingPosition);
        m_icon->setObjectName(QString::fromLatin1(look.iconName));
    }
    void handleCreate()
    {
        // Enter and the button both lead here, so a call while the dialog is not shown is ignored.
        // A name that fails the check keeps the dialog open.
        if (!isShown() || !m_name->validate())
            return;
        *m_answer = WorldNodeName{.name = m_name->trimmed(), .type = m_type};
        // Comes after the answer is stored, because closing lets the waiting show() go on and read
        // it.
        closeWith(true);
    }

    // Kept only as the fallback for an empty selection; m_type holds the current choice.
    protocol::WorldNodeType m_preset;
    protocol::WorldNodeType m_type;
    DialogAnswer<WorldNodeName> m_answer;
    DialogTextField *m_name;
    DialogChoiceField *m_types;
    QAction *m_icon = nullptr;
};

// Runs the name dialog with a write that saves nothing and only keeps the name, then hands that
// name to the caller.
QCoro::Task<std::optional<QString>> askName(ProviderContainer &container, QWidget *parent, const NameDialogTexts &texts)
{
    const auto answer = std::make_shared<std::optional<QString>>();
    // The answer is passed to keepName() as an argument, so the coroutine has its own share and
    // does not rely on the lambda staying alive.
    NameDialog::Write write = [answer](ProviderContainer &, QString name) { return keepName(answer, std::move(name)); };
    QCoro::Task<BrevadineDialog::Result> shown = NameDialog::show(container, parent, texts, std::nullopt, std::move(write));
    const BrevadineDialog::Result result = co_await std::move(shown);
    co_return answerOf(result, answer);
}

// Takes the folder by value, because the coroutine must own it across the wait. The update carries
// the whole record as it was handed in, with only the name replaced.
QCoro::Task<> saveRenamed(ProviderContainer &container, protocol::WorldNode folder, QString name)
{
    folder.name = std::move(name);
    co_await WorldBuilderActions::updateNode(container, std::move(folder));
}

} // namespace

QCoro::Task<std::optional<WorldNodeName>> NewWorldNodeDialog::show(ProviderContainer &container, QWidget *parent,
                                                                  protocol::WorldNodeType type)
{
    const auto answer = std::make_shared<std::optional<WorldNodeName>>();
    auto *dialog = new NewNodeDialog(container, type, answer, parent);
    const BrevadineDialog::Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

QCoro::Task<std::optional<QString>> NewWorldFolderDialog::show(ProviderContainer &container, QWidget *parent)
{
    return askName(container, parent, kNewFolder);
}

QCoro::Task<bool> RenameWorldFolderDialog::show(ProviderContainer &container, QWidget *parent, protocol::WorldNode folder)
{
    // The folder is copied into the lambda and again into each saveRenamed() call, so a second try
    // after a failure starts from the unchanged record.
    NameDialog::Write write = [folder](ProviderContainer &c, QString name) { return saveRenamed(c, folder, std::move(name)); };
    QCoro::Task<BrevadineDialog::Result> shown = NameDialog::show(container, parent, kRenameFolder, folder.name, std::move(write));
    const BrevadineDialog::Result result = co_await std::move(shown);
    // Only an explicit true counts as renamed: false from Cancel and an empty result both give
    // false.
    co_return result == std::optional(true);
}

} // namespace brevadine::app
