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

// Lets the author name a research board and pick a starting template, then creates the board and
// hands it back. The constructor fills the grid with one card per template; choose() turns a
// card's id into a pointer into the template table, and create() builds the stored content from
// that pointer. The created board reaches show() through the shared m_answer, of which both the
// write and show() hold a copy.
constexpr int kPictureHeight = 56;

} // namespace

NewResearchBoardDialog::NewResearchBoardDialog(ProviderContainer &container, Uuid projectId, QWidget *parent)
    : StarterPickerDialog(container, tr("New Research Board"),
                          FieldDecoration{tr("Board Name"), tr("e.g., Character Inspiration"), "grid_view"},
                          {.columnWidth = 120, .minColumns = 2, .maxColumns = 5, .aspect = 0.85}, parent),
      m_projectId(projectId)
{
    starters()->setObjectName(QStringLiteral("templateGrid"));
    const QColor selectedColor = theme().primary;
    // fromRgba keeps the alpha part of the colour, which the plain QColor constructor for a QRgb
    // value would drop.
    const QColor plainColor = QColor::fromRgba(colors().softInk);
    for (const ResearchBoardTemplate &boardTemplate : ResearchBoardTemplate::all) {
        // Built once per card and copied into its painter, so repainting does not build the
        // template again. The same build() call supplies the stored content, so picture and board
        // start from the same template.
        const ResearchBoardContent preview = boardTemplate.build();
        starters()->addCard(new StarterCard(
            *this, QString::fromLatin1(boardTemplate.id), tr(boardTemplate.name), tr(boardTemplate.description),
            [preview, selectedColor, plainColor](QPainter &painter, const QSizeF &size, bool selected) {
                // Only the colour depends on the selection: the theme's primary when selected, the
                // soft ink otherwise.
                paintBoardPreview(painter, size, preview, selected ? selectedColor : plainColor);
            },
            kPictureHeight));
    }
    // m_template still points at its initial entry here, and its id tells the form which card to
    // begin with.
    finishForm(QString::fromLatin1(m_template->id), tr("STARTING TEMPLATE"));
}

QCoro::Task<std::optional<ResearchBoard>> NewResearchBoardDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId)
{
    auto *dialog = new NewResearchBoardDialog(container, projectId, parent);
    // Holding the shared answer here means the dialog is not needed again after the wait.
    const DialogAnswer<ResearchBoard> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

// Takes no name, unlike the mind map's version: the board's name is stored in its own field and
// does not enter the content.
std::optional<QString> NewResearchBoardDialog::starterContent(const ResearchBoardTemplate &boardTemplate)
{
    if (std::string_view(boardTemplate.id) == "blank")
        return std::nullopt;   // the editor opens a board without content empty
    return boardTemplate.build().serialize();
}

// An unknown id changes nothing, so the previous template stays chosen.
void NewResearchBoardDialog::choose(const QString &id)
{
    for (const ResearchBoardTemplate &boardTemplate : ResearchBoardTemplate::all)
        if (QLatin1String(boardTemplate.id) == id)
            m_template = &boardTemplate;
}

void NewResearchBoardDialog::create()
{
    if (isBusy() || !nameField()->validate())
        return;
    // Built inside the write: a failure there is told like a failure of the call.
    perform([&container = container(), answer = m_answer, boardTemplate = m_template, projectId = m_projectId,
             name = nameField()->trimmed()] {
        ResearchBoard board;   // a fresh id
        board.projectId = projectId;
        board.name = name;
        board.content = starterContent(*boardTemplate);
        board.createdAt = actionTime(container);
        return keepingResult(answer, ResearchBoardActions::createResearchBoard(container, std::move(board)));
    }, tr("Error creating board: "));
}

} // namespace brevadine::app
