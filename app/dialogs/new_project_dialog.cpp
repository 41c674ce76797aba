// app/dialogs/new_project_dialog.cpp
#include "app/dialogs/new_project_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/state/app_context.h"
#include "app/state/project_actions.h"

#include <array>
#include <stdexcept>

namespace brevadine::app {

using protocol::ProjectType;

namespace {

// Parameters by value: they live in the coroutine's frame while the dialog may close.
QCoro::Task<> createProject(ProviderContainer &container, QString name, ProjectType type)
{
    // Copies the profile out of the context, so the request is built from one consistent value.
    const std::optional<protocol::AuthorProfile> author = appContext(container).authorProfile;
    // Thrown inside the task that perform runs rather than checked before it, so a missing author
    // takes the same route as a failed call, under the "Error creating project: " prefix.
    if (!author)
        throw std::runtime_error("No author is signed in.");
    protocol::NewProjectRequest request;
    request.authorProfile = *author;
    request.name = std::move(name);
    request.type = type;
    // Awaited rather than returned, because this function is itself a coroutine; an exception from
    // the action passes on to whoever awaits this task.
    co_await ProjectActions::createProject(container, std::move(request));
}

} // namespace

NewProjectDialog::NewProjectDialog(ProviderContainer &container, QWidget *parent)
    : BrevadineDialog(container, tr("New Project"), kSmallWidth, parent),
      m_name(new DialogTextField(*this, FieldDecoration{tr("Project Name"), tr("e.g., The Chronicles of Arvia"), "menu_book"})),
      m_type(new DialogChoiceField(*this, FieldDecoration{tr("Project Type"), {}, "category"}))
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->setCheck([](const QString &text) { return checkName(text); });
    m_type->box()->setObjectName(QStringLiteral("typeField"));
    // The enum value travels as an int in the item data, and create() casts it back. The rows can
    // therefore be reordered without changing which type a label stands for.
    for (const ProjectTypeChoice &choice : kProjectTypes)
        m_type->addChoice(tr(choice.label), static_cast<int>(choice.type));
    m_type->box()->setCurrentIndex(0);
    setContent(dialogForm(tr("Give your new creative project a name. You can add books and drafts later."), {m_name, m_type}));
    setFirstFocus(m_name->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_create = addAction(tr("Create Project"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { create(); });
}

QCoro::Task<BrevadineDialog::Result> NewProjectDialog::show(ProviderContainer &container, QWidget *parent)
{
    auto *dialog = new NewProjectDialog(container, parent);
    co_return co_await dialog->run();
}

// Locks both fields and Cancel while the write runs and releases them afterwards, so the same
// calls serve both directions. The draft dialog, by contrast, leaves its Cancel button enabled.
void NewProjectDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_name->edit()->setEnabled(!busy);
    m_type->box()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_create->setLoading(busy);
}

void NewProjectDialog::create()
{
    // The button and the Enter key both lead here, so this one check keeps either from starting a
    // second write during the first. The busy test comes first, so no validation happens while
    // busy.
    if (isBusy() || !m_name->validate())
        return;
    const QString name = m_name->trimmed();
    const auto type = static_cast<ProjectType>(m_type->box()->currentData().toInt());
    // Name and type are captured by value, so the write works from what was entered at this
    // moment. The container is captured by reference and must outlive the write.
    perform([&container = container(), name, type] { return createProject(container, name, type); },
                     tr("Error creating project: "));
}

} // namespace brevadine::app
