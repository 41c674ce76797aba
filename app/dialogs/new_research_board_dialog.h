// app/dialogs/new_research_board_dialog.h: a research board's name and the template it starts
// from; the board is created here (online, or offline under a temporary id) and handed back. The
// Blank template stores no content at all.
#pragma once

#include "app/dialogs/starter_picker_dialog.h"
#include "app/research_board/research_board_templates.h"
#include "protocol/records.h"

namespace brevadine::app {

class NewResearchBoardDialog : public StarterPickerDialog
{
    Q_OBJECT
public:
    NewResearchBoardDialog(ProviderContainer &container, protocol::Uuid projectId, QWidget *parent);
    // The created board; none when closed without creating.
    static QCoro::Task<std::optional<protocol::ResearchBoard>> show(ProviderContainer &container, QWidget *parent,
                                                                    protocol::Uuid projectId);

    // The content a board of that template starts with: none for Blank.
    [[nodiscard]] static std::optional<QString> starterContent(const ResearchBoardTemplate &boardTemplate);

protected:
    void choose(const QString &id) override;
    void create() override;

private:
    protocol::Uuid m_projectId;
    const ResearchBoardTemplate *m_template = &ResearchBoardTemplate::all.front();
    DialogAnswer<protocol::ResearchBoard> m_answer = std::make_shared<std::optional<protocol::ResearchBoard>>();
};

} // namespace brevadine::app
