// app/dialogs/new_research_board_dialog.cpp
#include "app/dialogs/new_research_board_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/starter_cards.h"
#include "app/dialogs/starter_previews.h"
#include "app/state/action_support.h"
#include "app/state/planning_items.h"

#include <QPainter>

namespace brevadine::app {

using protocol::ResearchBoard;
using protocol::Uuid;

namespace {

constexpr double kNewResearchBoardDialogWidth = 660;
constexpr int kPictureHeight = 56;

} // namespace

NewResearchBoardDialog::NewResearchBoardDialog(ProviderContainer &container, Uuid projectId, QWidget *parent)
    : BrevadineDialog(container, tr("New Research Board"), kNewResearchBoardDialogWidth, parent), m_projectId(projectId),
      m_name(new DialogTextField(*this, FieldDecoration{tr("Board Name"), tr("e.g., Character Inspiration"), "grid_view"})),
      m_templates(new StarterCardGrid({.columnWidth = 120, .minColumns = 2, .maxColumns = 5, .aspect = 0.85},
                                      starterGridWidth(kNewResearchBoardDialogWidth)))
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->setCheck([](const QString &text) { return checkName(text); });
    m_templates->setObjectName(QStringLiteral("templateGrid"));
    const QColor selectedColor = theme().primary;
    const QColor plainColor = QColor::fromRgba(colors().softInk);
    for (const ResearchBoardTemplate &boardTemplate : ResearchBoardTemplate::all) {
        const ResearchBoardContent preview = boardTemplate.build();
        m_templates->addCard(new StarterCard(
            *this, QString::fromLatin1(boardTemplate.id), tr(boardTemplate.name), tr(boardTemplate.description),
            [preview, selectedColor, plainColor](QPainter &painter, const QSizeF &size, bool selected) {
                paintBoardPreview(painter, size, preview, selected ? selectedColor : plainColor);
            },
            kPictureHeight));
    }
    m_templates->select(QString::fromLatin1(m_template->id));
    connect(m_templates, &StarterCardGrid::picked, this, &NewResearchBoardDialog::pick);
    setContent(starterPickerForm(m_name, tr("STARTING TEMPLATE"), m_templates, colors()));
    setFirstFocus(m_name->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_create = addAction(tr("Create"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { create(); });
}

QCoro::Task<std::optional<ResearchBoard>> NewResearchBoardDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId)
{
    auto *dialog = new NewResearchBoardDialog(container, projectId, parent);
    const DialogAnswer<ResearchBoard> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

std::optional<QString> NewResearchBoardDialog::starterContent(const ResearchBoardTemplate &boardTemplate)
{
    if (std::string_view(boardTemplate.id) == "blank")
        return std::nullopt;   // the editor opens a board without content empty
    return boardTemplate.build().serialize();
}

void NewResearchBoardDialog::pick(const QString &id)
{
    for (const ResearchBoardTemplate &boardTemplate : ResearchBoardTemplate::all)
        if (QLatin1String(boardTemplate.id) == id)
            m_template = &boardTemplate;
    m_templates->select(id);
}

void NewResearchBoardDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_name->edit()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_create->setLoading(busy);
}

void NewResearchBoardDialog::create()
{
    if (isBusy() || !m_name->validate())
        return;
    // Built inside the write: a failure there is told like a failure of the call.
    perform([&container = container(), answer = m_answer, boardTemplate = m_template, projectId = m_projectId,
             name = m_name->trimmed()] {
        ResearchBoard board;   // a fresh id
        board.projectId = projectId;
        board.name = name;
        board.content = starterContent(*boardTemplate);
        board.createdAt = actionTime(container);
        return keepingResult(answer, ResearchBoardActions::createResearchBoard(container, std::move(board)));
    }, tr("Error creating board: "));
}

} // namespace brevadine::app
