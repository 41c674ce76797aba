// app/dialogs/new_plot_dialog.cpp
#include "app/dialogs/new_plot_dialog.h"

#include "app/dialogs/dialog_fields.h"

namespace brevadine::app {

// Gathers a plot's name, optional description and template, and hands them back without calling
// any action. create() validates the name, stores the result in the shared m_answer and closes the
// dialog; show() then resumes and reads the answer through its own pointer. toRequest is a
// separate step for the opener, which adds the project id. No busy state is handled here because
// no write is started.
NewPlotDialog::NewPlotDialog(ProviderContainer &container, QWidget *parent)
    : BrevadineDialog(container, tr("New Plot"), kSmallWidth, parent),
      m_name(new DialogTextField(*this, FieldDecoration{tr("Plot Name"), tr("e.g., Three-Act Skeleton or Romance Subplot"),
                                                        "schema"})),
      m_description(new DialogTextField(*this, FieldDecoration{tr("Description (optional)"),
                                                               tr("Short description of what this plot tracks"), "notes"})),
      m_template(new DialogChoiceField(*this, FieldDecoration{tr("Template"), {}, "architecture"}))
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->setCheck([](const QString &text) { return checkName(text); });
    m_description->edit()->setObjectName(QStringLiteral("descriptionField"));
    m_template->box()->setObjectName(QStringLiteral("templateField"));
    for (const PlotStructureTemplate &each : kPlotStructureTemplates)
        m_template->addChoice(tr(each.label), QString::fromLatin1(each.id));
    // Row 0 is the first entry of kPlotStructureTemplates, "threeAct".
    m_template->box()->setCurrentIndex(0);
    setContent(dialogForm({}, {m_name, m_description, m_template}, true));
    setFirstFocus(m_name->edit());
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *create = addAction(tr("Create Plot"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    // The local button pointer named create hides the method of that name, so the call has to go
    // through this.
    connect(create, &QPushButton::clicked, this, [this] { this->create(); });
    // Enter moves on from the name; neither field creates the plot.
    connect(m_name->edit(), &QLineEdit::returnPressed, m_description->edit(), [this] { m_description->edit()->setFocus(); });
}

QCoro::Task<std::optional<NewPlotDialogResult>> NewPlotDialog::show(ProviderContainer &container, QWidget *parent)
{
    auto *dialog = new NewPlotDialog(container, parent);
    // Taken before the wait so that the result can be read without touching the dialog once run()
    // has finished.
    const DialogAnswer<NewPlotDialogResult> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

protocol::NewPlotRequest NewPlotDialog::toRequest(const protocol::Uuid &projectId, const NewPlotDialogResult &result)
{
    protocol::NewPlotRequest request;
    request.projectId = projectId;
    request.name = result.name;
    request.description = result.description;
    request.structureTemplate = result.structureTemplate;
    return request;
}

void NewPlotDialog::create()
{
    // An invalid name returns with the dialog still open and m_answer still empty.
    if (!m_name->validate())
        return;
    const QString description = m_description->trimmed();
    QString chosen = m_template->box()->currentData().toString();
    // An empty choice falls back to the first template, so structureTemplate is never stored
    // empty. A description of only spaces trims to nothing and is stored as none.
    if (chosen.isEmpty())
        chosen = QString::fromLatin1(kPlotStructureTemplates.front().id);
    *m_answer = NewPlotDialogResult{m_name->trimmed(), description.isEmpty() ? std::nullopt : std::optional(description), chosen};
    // Must follow the assignment above: closing with true tells show() that there is an answer to
    // read.
    closeWith(true);
}

} // namespace brevadine::app
