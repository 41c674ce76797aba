// app/dialogs/new_draft_item_dialogs.cpp
#include "app/dialogs/new_draft_item_dialogs.h"

#include "app/dialogs/name_dialog.h"
#include "app/state/project_actions.h"

namespace brevadine::app {

using protocol::Uuid;

namespace {

// Three one-name dialogs share a single implementation: each show() hands NameDialog::show a
// constant set of texts and a lambda that turns the entered name into a ProjectActions call. The
// lambda carries the id of the draft or chapter that will own the new item, and receives the
// container and the name when it is called. The show() functions are not coroutines themselves;
// they return the task they get from NameDialog::show, so its result reaches the caller unchanged.
const NameDialogTexts kNewPart{
    .title = "New Part",
    .intro = "Group chapters under a Part or Volume. Chapters can be moved in and out of it later.",
    .label = "Part Name",
    .hint = "e.g., Part One: The Gathering",
    .icon = "bookmarks",
    .confirm = "Create Part",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "Error creating part: ",
    .cancelWhileBusy = false,
    .cancelResult = std::nullopt};

const NameDialogTexts kNewChapter{
    .title = "New Chapter",
    .intro = "Give your new chapter a name. It will start with one empty scene.",
    .label = "Chapter Name",
    .hint = "e.g., The Chronicles of Arvia",
    .icon = "menu_book",
    .confirm = "Create Chapter",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "Error creating chapter: ",
    .cancelWhileBusy = false,
    .cancelResult = std::nullopt};

// Differs from the two sets above in having no intro and in setting cancelWhileBusy.
const NameDialogTexts kNewScene{
    .title = "New Scene",
    .intro = nullptr,
    .label = "Title",
    .hint = "e.g. The Turning Point",
    .icon = "insert_drive_file",
    .confirm = "Create",
    .emptyMessage = "Please enter a name",
    .errorPrefix = "Error creating scene: ",
    .cancelWhileBusy = true,
    .cancelResult = std::nullopt};

} // namespace

QCoro::Task<BrevadineDialog::Result> NewPartDialog::show(ProviderContainer &container, QWidget *parent, Uuid draftId)
{
    // The id is captured by value: the lambda needs it once a name has been entered, when this
    // function has returned and its parameter is gone.
    return NameDialog::show(container, parent, kNewPart, std::nullopt, [draftId](ProviderContainer &c, QString name) {
        return ProjectActions::createPart(c, draftId, std::move(name));
    });
}

QCoro::Task<BrevadineDialog::Result> NewChapterDialog::show(ProviderContainer &container, QWidget *parent, Uuid draftId)
{
    return NameDialog::show(container, parent, kNewChapter, std::nullopt, [draftId](ProviderContainer &c, QString name) {
        // Only the draft and the title are filled in; the other request fields keep their
        // defaults, so no part is named.
        protocol::NewChapterRequest request;
        request.draftId = draftId;
        request.title = std::move(name);
        return ProjectActions::createChapter(c, std::move(request));
    });
}

QCoro::Task<BrevadineDialog::Result> NewSceneDialog::show(ProviderContainer &container, QWidget *parent, Uuid chapterId)
{
    return NameDialog::show(container, parent, kNewScene, std::nullopt, [chapterId](ProviderContainer &c, QString name) {
        protocol::NewSceneRequest request;
        request.chapterId = chapterId;
        request.name = std::move(name);
        return ignoringResult(ProjectActions::createScene(c, std::move(request)));   // the scene is not handed on
    });
}

} // namespace brevadine::app
