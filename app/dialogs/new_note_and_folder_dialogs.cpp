// app/dialogs/new_note_and_folder_dialogs.cpp
#include "app/dialogs/new_note_and_folder_dialogs.h"

#include "app/dialogs/name_dialog.h"
#include "app/state/action_support.h"
#include "app/state/planning_items.h"

namespace brevadine::app {
namespace {

// Asks for a single name through NameDialog and returns something richer than its yes-or-no
// result. Each show() makes a shared, initially empty answer, gives one pointer to the write
// lambda and keeps the other. The write fills the answer, with the created note or just the folder
// name, and after the wait answerOf combines it with the dialog's result. The answer must
// therefore be made before the write and read only after the dialog has finished.
const NameDialogTexts kNewNote{
    .title = "New Note",
    .intro = nullptr,
    .label = "Note Name",
    .hint = "e.g., Research Snippets",
    .icon = "sticky_note_2",
    .confirm = "Create",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "Error creating note: ",
    .cancelWhileBusy = false,
    .cancelResult = std::nullopt};

// Nothing is written, so the error prefix is never shown.
const NameDialogTexts kNewFolder{
    .title = "New Folder",
    .intro = nullptr,
    .label = "Folder Name",
    .hint = "e.g., Act One",
    .icon = "create_new_folder",
    .confirm = "Create Folder",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "",
    .cancelWhileBusy = true,
    .cancelResult = std::nullopt};

// Gives the folder dialog a write of the task type it expects although there is nothing to wait
// for. The parameters are taken by value so that the coroutine owns both the pointer and the name.
QCoro::Task<> keepName(DialogAnswer<QString> answer, QString name)
{
    *answer = std::move(name);
    // Makes this function a coroutine; without it there would be no task to return.
    co_return;
}

} // namespace

QCoro::Task<std::optional<protocol::Note>> NewNoteDialog::show(ProviderContainer &container, QWidget *parent,
                                                               protocol::Uuid projectId)
{
    const auto answer = std::make_shared<std::optional<protocol::Note>>();
    // Named locals: g++ 12 mishandles temporaries that live across a co_await.
    NameDialog::Write write = [projectId, answer](ProviderContainer &c, QString name) {
        protocol::Note note;   // a fresh id; no content, no folder
        note.projectId = projectId;
        note.name = std::move(name);
        note.createdAt = actionTime(c);
        // The same pointer that show() holds goes along with the call, which is how the created
        // note gets out of the lambda.
        return keepingResult(answer, NoteActions::createNote(c, std::move(note)));
    };
    QCoro::Task<BrevadineDialog::Result> shown = NameDialog::show(container, parent, kNewNote, std::nullopt, std::move(write));
    const BrevadineDialog::Result result = co_await std::move(shown);
    co_return answerOf(result, answer);
}

QCoro::Task<std::optional<QString>> NewPlanningFolderDialog::show(ProviderContainer &container, QWidget *parent)
{
    const auto answer = std::make_shared<std::optional<QString>>();
    // The container parameter is unnamed because no action is called; the name is only stored.
    NameDialog::Write write = [answer](ProviderContainer &, QString name) { return keepName(answer, std::move(name)); };
    QCoro::Task<BrevadineDialog::Result> shown = NameDialog::show(container, parent, kNewFolder, std::nullopt, std::move(write));
    const BrevadineDialog::Result result = co_await std::move(shown);
    co_return answerOf(result, answer);
}

} // namespace brevadine::app
