// app/cover_composer/cover_design_entry.cpp
#include "app/cover_composer/cover_design_entry.h"

#include "app/components/snack_bar.h"
#include "app/cover_composer/cover_composer_dialog.h"
#include "app/state/action_support.h"
#include "app/state/app_context.h"
#include "app/state/project_actions.h"
#include "common/json_text.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QPointer>

namespace brevadine::app {

using exporter::CoverComposition;
using protocol::Book;

namespace {

// The server's copy: the step may run long after the page read the book.
QCoro::Task<Book> storedBook(ProviderContainer &container, Book book)
{
    const protocol::RecordList<Book> current = co_await serverClient(container).projects.getBooksForProject(book.projectId);
    const auto stored = std::ranges::find(current, book.id, &Book::id);
    // A missing book throws rather than being written back; designBookCoverText() catches this and
    // shows it as a save error.
    if (stored == current.end())
        throw std::runtime_error("The book is no longer in its project");
    co_return *stored;
}

// Only the cover text is replaced in the fresh copy, so other fields changed since the page read
// the book are kept. A null text removes the cover.
QCoro::Task<> saveCoverText(ProviderContainer &container, Book book, std::optional<QString> text)
{
    Book saved = co_await storedBook(container, book);
    saved.printCoverJson = std::move(text);
    const std::optional<protocol::Project> project = saved.project ? std::optional(*saved.project) : std::nullopt;
    co_await ProjectActions::updateBook(container, saved, project);
}

} // namespace

QCoro::Task<> designBookCoverText(ProviderContainer &container, QWidget *context, Book book)
{
    const QPointer<QWidget> guard = context;
    // A blank text counts as no cover and is never parsed.
    const bool stored = book.printCoverJson && !book.printCoverJson->trimmed().isEmpty();
    CoverComposerArguments arguments;
    if (stored)
        arguments.composition = CoverComposition::fromJson(common::parseJson(book.printCoverJson->toStdString()));
    arguments.isNewCover = !stored;
    arguments.title = book.title;
    if (const std::optional<protocol::AuthorProfile> &author = appContext(container).authorProfile)
        arguments.creator = author->penName;
    // Ends on cancel, after a successful save or when the page is gone; a failed save opens the
    // designer again.
    while (guard) {
        // Named locals: g++ 12 mishandles temporaries that live across a co_await.
        const std::optional<CoverComposerEditResult> result = co_await CoverComposerDialog::show(container, guard, arguments);
        if (!result || !guard)
            co_return;
        const auto *applied = std::get_if<ApplyCoverComposerEditResult>(&*result);
        // Applying gives the design as JSON, removing gives null.
        const std::optional<QString> text =
            applied ? std::optional(QString::fromStdString(common::writeJson(applied->composition.toJson()))) : std::nullopt;
        try {
            co_await saveCoverText(container, book, text);
            co_return;
        } catch (...) {
            // The page can vanish during the save, and then there is no widget left to carry the
            // message.
            if (!guard)
                co_return;
            SnackBar::show(guard, QObject::tr("Error saving cover: ") + protocol::noticeText(std::current_exception()));
        }
        // Back to the designer with the design as the author left it.
        if (applied)
            arguments.composition = applied->composition;
        // A reopened design must not count as new, or a visually blank one would be swapped for
        // Classic. After a failed removal the composition is still the one the designer was last
        // opened with.
        arguments.isNewCover = false;
    }
}

} // namespace brevadine::app
