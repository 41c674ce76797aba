// app/dialogs/edit_project_dialog.cpp
#include "app/dialogs/edit_project_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/new_project_dialog.h"
#include "app/state/project_actions.h"

namespace brevadine::app {

// Changes a project's name and type and sends both in a single update request. The inputs start
// from the project passed in; save() checks the name and hands the request to the base class's
// perform(), with setBusy() locking the inputs while busy. The type that is sent comes from
// m_selectedType, which begins as the project's own type and follows the drop-down.
EditProjectDialog::EditProjectDialog(ProviderContainer &container, protocol::Project project, QWidget *parent)
    : BrevadineDialog(container, tr("Edit Project"), kSmallWidth, parent), m_project(std::move(project)),
      m_selectedType(m_project.type),
      m_name(new DialogTextField(*this, FieldDecoration{tr("Project Name"), {}, "book"})),
      m_type(new DialogChoiceField(*this, FieldDecoration{tr("Project Type"), {}, "category"}))
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->edit()->setText(m_project.name);
    m_name->setCheck([](const QString &text) { return checkName(text); });
    m_type->box()->setObjectName(QStringLiteral("typeField"));
    for (const ProjectTypeChoice &choice : kProjectTypes)
        m_type->addChoice(tr(choice.label), static_cast<int>(choice.type));
    // Done before the signal is connected, so it cannot alter m_selectedType. A type missing from
    // kProjectTypes gives index -1: the box shows no choice, and the project's type is kept.
    m_type->box()->setCurrentIndex(m_type->box()->findData(static_cast<int>(m_selectedType)));
    connect(m_type->box(), &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means no selection; its empty item data would convert to 0 and be taken for a
        // type.
        if (index >= 0)
            m_selectedType = static_cast<protocol::ProjectType>(m_type->box()->itemData(index).toInt());
    });
    setContent(dialogForm(tr("Update your project name and type."), {m_name, m_type}));
    setFirstFocus(m_name->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_save = addAction(tr("Save Changes"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { save(); });
}

QCoro::Task<BrevadineDialog::Result> EditProjectDialog::show(ProviderContainer &container, QWidget *parent,
                                                             protocol::Project project)
{
    auto *dialog = new EditProjectDialog(container, std::move(project), parent);
    co_return co_await dialog->run();
}

void EditProjectDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_name->edit()->setEnabled(!busy);
    m_type->box()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_save->setLoading(busy);
}

void EditProjectDialog::save()
{
    // Enter in the name field also leads here, so the busy test does not rely on the button alone.
    if (isBusy() || !m_name->validate())
        return;
    protocol::UpdateProjectRequest request;
    request.projectId = m_project.id;
    request.name = m_name->trimmed();
    request.type = m_selectedType;
    // The request is captured by value because the local ends when save() returns.
    perform([&container = container(), request] {
        return ignoringResult(ProjectActions::updateProject(container, request));
    }, tr("Error updating project: "));
}

} // namespace brevadine::app
