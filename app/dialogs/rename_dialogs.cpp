// app/dialogs/rename_dialogs.cpp
#include "app/dialogs/rename_dialogs.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/name_dialog.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/plot_actions.h"
#include "app/state/project_actions.h"

namespace brevadine::app {

using protocol::Uuid;

namespace {

// The members: one row each; adding a rename is adding a row and its action.
NameDialogTexts renameTexts(const char *title, const char *label, const char *hint, const char *icon, const char *emptyMessage,
                            const char *errorPrefix)
{
    // Cancel stays usable during a write and ends with no answer, as dismissing the dialog does.
    // planningRenameTexts() starts from this value and changes just those two fields, so a default
    // altered here reaches the planning items too.
    return NameDialogTexts{.title = title,
                           .intro = nullptr,
                           .label = label,
                           .hint = hint,
                           .icon = icon,
                           .confirm = "Rename",
                           .emptyMessage = emptyMessage,
                           .errorPrefix = errorPrefix,
                           .cancelWhileBusy = true,
                           .cancelResult = std::nullopt};
}

// The planning items' Cancel answers false and waits while the write runs.
NameDialogTexts planningRenameTexts(const char *title, const char *label, const char *hint, const char *icon,
                                    const char *errorPrefix)
{
    // The empty-name message is fixed here, so it is no parameter: a planning kind that needs its
    // own wording has to set it on the result.
    NameDialogTexts texts = renameTexts(title, label, hint, icon, "Please enter a name", errorPrefix);
    texts.cancelWhileBusy = false;
    // This false is an answer, unlike the nullopt it replaces. The caller sees Cancel as it sees
    // an unchanged name, and can still tell it from a dismissal.
    texts.cancelResult = false;
    return texts;
}

// These texts live as long as the program, so the dialogs can take them by reference while they
// stay open.
const NameDialogTexts kRenameBook = renameTexts("Rename Book", "Book Title", "e.g. The Chronicles of Arvia", "book",
                                                "Please enter a title", "Error renaming book: ");
const NameDialogTexts kRenameDraft = renameTexts("Rename Draft", "Draft Name", "e.g., Second Draft", "auto_stories",
                                                 "Please enter a name", "Error renaming draft: ");
const NameDialogTexts kRenameChapter = renameTexts("Rename Chapter", "Chapter Name", "e.g., Chapter 1: The Beginning",
                                                   "auto_stories", "Please enter a name", "Error renaming chapter: ");
const NameDialogTexts kRenameScene = renameTexts("Rename Scene", "Scene Name", "e.g., The Turning Point", "description",
                                                 "Please enter a name", "Error renaming scene: ");

// The builder decides what Cancel does: moving a kind from one group to the other changes its
// answer from none to false, which its callers would notice.
const NameDialogTexts kRenamePlot =
    planningRenameTexts("Rename Plot", "Plot Name", "e.g., Main Story Arc", "schema", "Error renaming plot: ");
const NameDialogTexts kRenameNote =
    planningRenameTexts("Rename Note", "Note Name", "e.g., Research Snippets", "sticky_note_2", "Error renaming note: ");
const NameDialogTexts kRenameMindMap = planningRenameTexts("Rename Mind Map", "Mind Map Name", "e.g., Plot Connections",
                                                           "hub", "Error renaming mind map: ");
const NameDialogTexts kRenameResearchBoard = planningRenameTexts("Rename Research Board", "Board Name", "e.g., Character Inspiration",
                                                                 "grid_view", "Error renaming board: ");
const NameDialogTexts kRenamePlanningFolder =
    planningRenameTexts("Rename Folder", "Folder Name", "e.g., Act One", "folder", "Error renaming folder: ");

// A planning item renamed in the caller's record; `rename` writes it from the record as the
// caller had it and the new name.
template<typename Record, QCoro::Task<Record> (*rename)(ProviderContainer &, Record, QString)>
QCoro::Task<BrevadineDialog::Result> showRecordRename(ProviderContainer &container, QWidget *parent, const NameDialogTexts &texts,
                                                      Record &record)
{
    // This function is no coroutine: it hands back the task and is gone while the dialog still
    // runs. The lambdas therefore carry the pointer by value, and through it reach the caller's
    // own record rather than a copy.
    Record *held = &record;
    // The first callback writes, the second puts a name on the caller's record. The action takes
    // its record by value, so it works on a copy made at the call and cannot alter the caller's;
    // the name is the only field changed there.
    return NameDialog::show(
        container, parent, texts, record.name,
        [held](ProviderContainer &c, QString name) { return ignoringResult(rename(c, *held, std::move(name))); },
        [held](const QString &name) { held->name = name; });
}

// A kind whose save writes the whole record: the record renamed.
template<typename Record, QCoro::Task<Record> (*save)(ProviderContainer &, Record)>
QCoro::Task<Record> renamedWhole(ProviderContainer &c, Record record, QString name)
{
    // The record is this call's own copy, so the caller's keeps its name here; showRecordRename()
    // sets that one through its separate callback.
    record.name = std::move(name);
    // The save gets the whole record by value and its task is returned as it is, so nothing refers
    // to this function's parameters after it returns.
    return save(c, std::move(record));
}

// The action of a member, given the item's id.
using RenameAction = QCoro::Task<> (*)(ProviderContainer &, Uuid, QString);

// The shared path of the book, draft, chapter and scene. They come as an id and a text, with no
// record of the caller's to rename, so no second callback is given.
QCoro::Task<BrevadineDialog::Result> showRename(ProviderContainer &container, QWidget *parent, const NameDialogTexts &texts,
                                                Uuid id, QString current, RenameAction action)
{
    // The id and the action are copied into the lambda because this function returns before the
    // author confirms. A call uses up only its own name argument, so the lambda can be called
    // again with the same id and action.
    return NameDialog::show(container, parent, texts, std::move(current),
                            [id, action](ProviderContainer &c, QString name) { return action(c, id, std::move(name)); });
}

} // namespace

QCoro::Task<BrevadineDialog::Result> RenameBookDialog::show(ProviderContainer &container, QWidget *parent, Uuid bookId,
                                                            QString currentTitle)
{
    // Ids of all kinds share the type Uuid, so the compiler does not notice a draft's id paired
    // with the book's action. The texts, the id and the action have to be matched by hand.
    return showRename(container, parent, kRenameBook, bookId, std::move(currentTitle), &ProjectActions::renameBook);
}

QCoro::Task<BrevadineDialog::Result> RenameDraftDialog::show(ProviderContainer &container, QWidget *parent, Uuid draftId,
                                                             QString currentName)
{
    // The action must fit RenameAction exactly: a further parameter would stop it converting to
    // the pointer, even one with a default value.
    return showRename(container, parent, kRenameDraft, draftId, std::move(currentName), &ProjectActions::renameDraft);
}

QCoro::Task<BrevadineDialog::Result> RenameChapterDialog::show(ProviderContainer &container, QWidget *parent, Uuid chapterId,
                                                               QString currentTitle)
{
    return showRename(container, parent, kRenameChapter, chapterId, std::move(currentTitle), &ProjectActions::renameChapter);
}

QCoro::Task<BrevadineDialog::Result> RenameSceneDialog::show(ProviderContainer &container, QWidget *parent, Uuid sceneId,
                                                             QString currentName)
{
    return showRename(container, parent, kRenameScene, sceneId, std::move(currentName), &ProjectActions::renameScene);
}

QCoro::Task<BrevadineDialog::Result> RenamePlotDialog::show(ProviderContainer &container, QWidget *parent, const protocol::Plot &plot,
                                                            Uuid projectId)
{
    // The plot and the project's id are copied into the lambda: the reference is the caller's and
    // may not last as long as the open dialog.
    return NameDialog::show(container, parent, kRenamePlot, plot.name, [plot, projectId](ProviderContainer &c, QString name) {
        // The captured plot is const and stays as it was when the dialog opened, so each call
        // starts from a fresh copy of it.
        protocol::Plot renamed = plot;
        // The two plots passed on now differ in the name alone: for "Arc" renamed to "Siege", the
        // first still says "Arc", the second "Siege", and the other fields are equal.
        renamed.name = std::move(name);
        // Only the name goes onto the plot: the one the dialog was opened on may have changed since.
        return ignoringResult(PlotActions::savePlotFields(c, projectId, plot, std::move(renamed)));
    });
}

QCoro::Task<BrevadineDialog::Result> RenameNoteDialog::show(ProviderContainer &container, QWidget *parent, protocol::Note &note)
{
    // The action is a template argument, so the lambda in showRecordRename() carries only the
    // record's pointer. The record type is spelled out first because the action's type depends on
    // it.
    return showRecordRename<protocol::Note, &NoteActions::renameNote>(container, parent, kRenameNote, note);
}

QCoro::Task<BrevadineDialog::Result> RenameMindMapDialog::show(ProviderContainer &container, QWidget *parent, protocol::MindMap &map)
{
    // The map goes on by reference all the way. A copy taken here would receive the new name in
    // place of the caller's record.
    return showRecordRename<protocol::MindMap, &MindMapActions::renameMindMap>(container, parent, kRenameMindMap, map);
}

QCoro::Task<BrevadineDialog::Result> RenameResearchBoardDialog::show(ProviderContainer &container, QWidget *parent,
                                                                     protocol::ResearchBoard &board)
{
    return showRecordRename<protocol::ResearchBoard, &ResearchBoardActions::renameResearchBoard>(container, parent, kRenameResearchBoard,
                                                                                            board);
}

QCoro::Task<BrevadineDialog::Result> RenamePlanningFolderDialog::show(ProviderContainer &container, QWidget *parent,
                                                                      protocol::PlanningFolder &folder)
{
    // updateFolder() takes a folder but no name, so renamedWhole() gives it the expected shape.
    // For "Act One" renamed to "Act Two", it receives a copy named "Act Two" with the other fields
    // as the caller held them.
    return showRecordRename<protocol::PlanningFolder, &renamedWhole<protocol::PlanningFolder, &PlanningFolderActions::updateFolder>>(container, parent,
                                                                                            kRenamePlanningFolder, folder);
}

// ---- the part

RenamePartDialog::RenamePartDialog(ProviderContainer &container, Uuid partId, const QString &currentTitle,
                                   const std::optional<QString> &currentSubtitle, QWidget *parent)
    : BrevadineDialog(container, tr("Rename Part"), 420, parent), m_partId(partId),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Part title"), {}, std::nullopt})),
      m_subtitle(new DialogTextField(*this, FieldDecoration{tr("Subtitle (optional)"), {}, std::nullopt}))
{
    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    m_title->edit()->setText(currentTitle);
    // save() runs this check before it writes. The subtitle gets none, as it may be left empty.
    m_title->setCheck([message = tr("Enter a title")](const QString &text) { return checkName(text, message); });
    m_subtitle->edit()->setObjectName(QStringLiteral("subtitleField"));
    // A missing subtitle and an empty one look the same in the field, and save() passes an empty
    // string for both.
    m_subtitle->edit()->setText(currentSubtitle.value_or(QString()));
    setContent(dialogForm({}, {m_title, m_subtitle}));
    setFirstFocus(m_title->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_save = addAction(tr("Save"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_title->edit(), &QLineEdit::returnPressed, this, [this] { save(); });
    connect(m_subtitle->edit(), &QLineEdit::returnPressed, this, [this] { save(); });
}

QCoro::Task<BrevadineDialog::Result> RenamePartDialog::show(ProviderContainer &container, QWidget *parent, Uuid partId,
                                                            QString currentTitle, std::optional<QString> currentSubtitle)
{
    // The constructor copies the id and puts the texts into the fields, so the dialog keeps no
    // reference to this coroutine's parameters.
    auto *dialog = new RenamePartDialog(container, partId, currentTitle, currentSubtitle, parent);
    co_return co_await dialog->run();
}

void RenamePartDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);   // the fields stay editable; the buttons take no press
    // A call with false gives both buttons back, so a dialog still open after an attempt can be
    // saved again or cancelled.
    m_cancel->setEnabled(!busy);
    m_save->setEnabled(!busy);
}

// The Save button and Enter in either field all end here, so the guards sit in this method and not
// in the buttons' state alone.
void RenamePartDialog::save()
{
    // Enter in a field that stays enabled while busy must not start a second write.
    if (isBusy() || !m_title->validate())
        return;
    // Both texts are copied before the write starts: the fields stay editable meanwhile, and later
    // typing must not change what is written. "  Part Two " goes out as "Part Two".
    const QString title = m_title->trimmed();
    const QString subtitle = m_subtitle->trimmed();
    // The task captures the container by reference and the rest by value, but not the dialog, so
    // the write itself reads nothing from the fields.
    perform([&container = container(), partId = m_partId, title, subtitle] {
        return ProjectActions::renamePart(container, partId, title, subtitle);
    }, tr("Error renaming part: "));
}

} // namespace brevadine::app
