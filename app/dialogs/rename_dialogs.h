// app/dialogs/rename_dialogs.h: the renames of the manuscript's items and of the planning items.
// Each shows the current name, writes the trimmed new one through its action and answers true
// when written (online or queued offline), false when the name is unchanged, none when dismissed.
// Cancel answers none for the manuscript's items and false for the planning items.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"
#include "protocol/values/uuid.h"

#include <optional>

namespace brevadine::app {

class DialogTextField;

struct RenameBookDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid bookId,
                                                     QString currentTitle);
};
struct RenameDraftDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid draftId,
                                                     QString currentName);
};
struct RenameChapterDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid chapterId,
                                                     QString currentTitle);
};
struct RenameSceneDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid sceneId,
                                                     QString currentName);
};

// Saves a renamed copy; the plot given is left as it is.
struct RenamePlotDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, const protocol::Plot &plot,
                                                     protocol::Uuid projectId);
};
// These name the caller's own record as the save starts, so a view holding it shows the new name
// at once, and name it back if the save fails. The record must outlive the dialog.
struct RenameNoteDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, protocol::Note &note);
};
struct RenameMindMapDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, protocol::MindMap &map);
};
struct RenameResearchBoardDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent,
                                                     protocol::ResearchBoard &board);
};
struct RenamePlanningFolderDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent,
                                                     protocol::PlanningFolder &folder);
};

// A part's title and subtitle. Saving always writes; the subtitle field starts with the part's
// subtitle, so a rename that leaves it alone keeps it. Cancel answers false.
class RenamePartDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    RenamePartDialog(ProviderContainer &container, protocol::Uuid partId, const QString &currentTitle,
                     const std::optional<QString> &currentSubtitle, QWidget *parent);

    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid partId, QString currentTitle,
                                    std::optional<QString> currentSubtitle);

protected:
    void setBusy(bool busy) override;

private:
    void save();

    protocol::Uuid m_partId;
    DialogTextField *m_title;
    DialogTextField *m_subtitle;
    DialogButton *m_cancel;
    DialogButton *m_save;
};

} // namespace brevadine::app
