// app/dialogs/move_to_part_dialog.h: puts a chapter into one of the parts of its draft, or takes it
// out of any part. Answers true when moved, false on Cancel, none when dismissed.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <vector>

class QButtonGroup;

namespace brevadine::app {

class MoveToPartDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    MoveToPartDialog(ProviderContainer &container, protocol::Uuid chapterId, protocol::Uuid draftId, QWidget *parent);
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid chapterId, protocol::Uuid draftId);

    // The parts of the draft in the loaded project tree, by sort order; none when the draft is not there.
    [[nodiscard]] static std::vector<protocol::BookPart> partsForDraft(ProviderContainer &container, const protocol::Uuid &draftId);
    // The part the chapter is in now, when it is one of the draft's parts.
    [[nodiscard]] static std::optional<protocol::Uuid> currentPartOf(ProviderContainer &container, const protocol::Uuid &draftId,
                                                                     const protocol::Uuid &chapterId);

protected:
    void setBusy(bool busy) override;

private:
    void save();

    protocol::Uuid m_chapterId;
    std::vector<protocol::BookPart> m_parts;
    QButtonGroup *m_choices = nullptr;
    DialogButton *m_cancel;
    DialogButton *m_move;
};

} // namespace brevadine::app
