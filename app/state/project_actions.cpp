// app/state/project_actions.cpp: whole projects, a book's metadata, cover and format, and the
// active draft, and a scene card's synopsis and status. These need the server: none of them
// queues anything.
#include "app/state/project_actions.h"

#include "app/events/state_events.h"
#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/author_actions.h"
#include "app/state/online_only.h"
#include "app/state/project_state.h"
#include "protocol/client/client.h"

#include <QFile>

namespace brevadine::app {

using namespace protocol;

namespace {

// Sends project, book, draft and scene card changes to the server and then makes the providers
// that show them load again. Most methods share one path: await the client call through a helper
// that takes the error text, fire an event for the rest of the app, and invalidate the affected
// providers. Where a record is required back, an answer without one becomes a NullAnswerError,
// which is reported and thrown like any other failure. Nothing is patched locally, so what the
// author sees changes once the invalidated providers have read the server again.
class NullAnswerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace

QCoro::Task<Project> ProjectActions::createProject(ProviderContainer &container, NewProjectRequest request)
{
    const Project project = co_await invalidatingOnFailure(refreshing(container, projectListProvider, projectFullListProvider),
                                                           "Error creating project: ",
                                                           serverClient(container).projects.createProject(request));
    AppEvent::fire<ProjectCreatedEvent>(container, project);
    // The project already exists on the server here, so a failure to make it active is held back
    // until both lists are invalidated. Thrown at once, it would leave the lists without the new
    // project. The caller still gets the exception afterwards, in place of the project.
    std::exception_ptr failure;
    try {
        co_await AuthorActions::setActiveProject(container, project);
    } catch (...) {
        failure = std::current_exception();
    }
    invalidateAll(container, projectListProvider, projectFullListProvider);
    if (failure) {
        reportActionFailure("Error creating project: ", failure);
        std::rethrow_exception(failure);
    }
    co_return project;
}

QCoro::Task<Project> ProjectActions::updateProject(ProviderContainer &container, UpdateProjectRequest request)
{
    const std::optional<Project> updated = co_await reportingFailure("Error updating project: ",
                                                                     serverClient(container).projects.updateProject(request));
    // This comes before the check for an empty answer: the call itself succeeded, so the lists may
    // be out of date even when no record came back.
    invalidateAll(container, projectListProvider, projectFullListProvider);
    // The open project's tree shows its name and type.
    const AsyncValue<std::optional<Project>> tree = container.read(initialLoadProvider);
    // Points into `tree`, so that local copy has to live as long as `open` is used.
    const std::optional<Project> *open = tree.valueOrNull();
    // Tests in turn that the server sent a record, that the tree has loaded, that some project is
    // open, and that it is the one updated. Renaming project B while A is open refreshes the lists
    // but spares a reload of A's whole tree.
    if (updated && open && *open && (*open)->id == updated->id)
        container.invalidate(initialLoadProvider);
    if (!updated) {
        const auto failure = std::make_exception_ptr(NullAnswerError("The server sent no project back"));
        reportActionFailure("Error updating project: ", failure);
        std::rethrow_exception(failure);
    }
    // Fired with the server's record, not the request, so listeners see what was stored.
    AppEvent::fire<ProjectEditedEvent>(container, *updated);
    co_return *updated;
}

QCoro::Task<> ProjectActions::deleteProject(ProviderContainer &container, Project project)
{
    // The open tree is among the providers here because the deleted project may be the one that is
    // open.
    co_await invalidatingOnFailure(refreshing(container, projectListProvider, projectFullListProvider, initialLoadProvider),
                                   "Error deleting project: ", serverClient(container).projects.deleteProject(project.id));
    AppEvent::fire<ProjectDeletedEvent>(container, project);
    invalidateAll(container, projectListProvider, projectFullListProvider, initialLoadProvider);
}

QCoro::Task<> ProjectActions::togglePinProject(ProviderContainer &container, Uuid projectId)
{
    // The pinned list is filtered from the project list, so both are refreshed along with the full
    // list.
    co_await invalidatingOnFailure(refreshing(container, projectListProvider, projectFullListProvider, pinnedProjectsProvider),
                                   "Error toggling project pin: ",
                                   serverClient(container).projects.togglePinProject(projectId));
    invalidateAll(container, projectListProvider, projectFullListProvider, pinnedProjectsProvider);
}

QCoro::Task<> ProjectActions::updateBook(ProviderContainer &container, Book book, std::optional<Project> project)
{
    const std::optional<Book> updated = co_await reportingFailure("Error updating book: ",
                                                                  serverClient(container).projects.updateBook(book));
    // The open tree holds books too, so it is reloaded together with the lists, and before the
    // empty answer is turned into an error.
    invalidateAll(container, initialLoadProvider, projectListProvider, projectFullListProvider);
    // The book names its project even when it comes without the project's record.
    container.invalidate(projectBooksProvider(std::optional<Uuid>(project ? project->id : book.projectId)));
    if (!updated) {
        const auto failure = std::make_exception_ptr(NullAnswerError("The server sent no book back"));
        reportActionFailure("Error updating book: ", failure);
        std::rethrow_exception(failure);
    }
    AppEvent::fire<BookEditedEvent>(container, *updated);
}

QCoro::Task<QString> ProjectActions::uploadBookCover(ProviderContainer &container, PickedFile file, Book book)
{
    // Both file checks come before the server is involved. An empty path is thrown straight to the
    // caller, while a file that cannot be opened is also reported as a failed upload.
    if (file.path.isEmpty())
        throw ArgumentError(QStringLiteral("The picked file has no path on disk"));
    QFile input(file.path);
    if (!input.open(QIODevice::ReadOnly)) {
        const auto failure = std::make_exception_ptr(ArgumentError(QStringLiteral("Could not read ") + file.path));
        reportActionFailure("Error uploading book cover: ", failure);
        std::rethrow_exception(failure);
    }
    // The whole file is held in memory for the upload, and the coroutine's frame keeps it until
    // the call has ended.
    const QByteArray bytes = input.readAll();
    const QString stored = co_await reportingFailure("Error uploading book cover: ",
                                                     serverClient(container).fileUpload.uploadCover(bytes, file.name));
    AppEvent::fire<CoverUploadedEvent>(container, book);
    // projectBooksProvider is given without an id, so it stands for the family and not for one
    // project's books as in updateBook().
    invalidateAll(container, projectFullListProvider, projectBooksProvider, initialLoadProvider);
    co_return stored;
}

QCoro::Task<> ProjectActions::assignBookFormat(ProviderContainer &container, Uuid bookId, std::optional<Uuid> formatId)
{
    // Checked up front so that an offline author gets this sentence instead of a network error,
    // and no request is started. A formatId of none is passed on to the server as it is.
    if (!readIsOnline(container))
        throw NeedsConnectionError("Assigning a formatting theme needs a connection. Try again when you are online.");
    co_await invalidatingOnFailure(refreshing(container, initialLoadProvider), nullptr,
                                   serverClient(container).bookFormat.assignFormatToBook(bookId, formatId));
    container.invalidate(initialLoadProvider);
}

QCoro::Task<> ProjectActions::setDraftActive(ProviderContainer &container, Uuid draftId)
{
    // An answer without a draft is no error here, unlike in updateProject(): only the event is
    // left out, since it needs the record, and the tree is reloaded either way.
    const std::optional<Draft> draft = co_await invalidatingOnFailure(
        refreshing(container, initialLoadProvider), "Error setting draft active: ", serverClient(container).projects.setDraftActive(draftId));
    if (draft)
        AppEvent::fire<DraftActivatedEvent>(container, *draft);
    container.invalidate(initialLoadProvider);
}

QCoro::Task<> ProjectActions::updateSceneSynopsis(ProviderContainer &container, Uuid sceneId, std::optional<QString> summary,
                                                  std::optional<QString> status)
{
    // Throws before any request when offline. Afterwards no event is fired and no provider is
    // invalidated. The server's answer is dropped, but an exception from the call still reaches
    // whoever awaits this.
    requireConnection(container, "Changing a scene card needs a connection. Try again when you are online.");
    (void)co_await serverClient(container).projects.updateSceneSynopsis(sceneId, summary, status);
}

} // namespace brevadine::app
