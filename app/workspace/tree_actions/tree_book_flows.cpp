// app/workspace/tree_actions/tree_book_flows.cpp: the flows of the books section's "+" menu, of
// a book's theme, preview and matter pages, of screenplay seasons and episodes, and of the pages
// of picture books.
#include "app/workspace/tree_actions/tree_action_runner.h"

#include "app/dialogs/book_format_dialog.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/custom_page_dialog.h"
#include "app/dialogs/edit_episode_dialog.h"
#include "app/dialogs/edit_season_dialog.h"
#include "app/dialogs/new_book_dialog.h"
#include "app/dialogs/screenplay_dialogs.h"
#include "app/dialogs/visual_book_dialogs.h"
#include "app/export/book_preview_screen.h"
#include "app/state/matter_pages.h"
#include "app/state/screenplay_actions.h"
#include "app/state/visual_books.h"
#include "app/workspace/tree/tree_page_rules.h"
#include "app/workspace/tree/workspace_tree.h"
#include "picture_books/picture_book_editing.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

namespace brevadine::app {
namespace {

// Puts straight quotes around a label for a confirmation text, so Preface is shown as "Preface".
// Quotes already inside the label are kept as they are, without escaping.
QString treeBookFlowsQuoted(const QString &label) { return QStringLiteral("\"") + label + QStringLiteral("\""); }

} // namespace

// Dispatches in two passes. The first switch takes the actions that work without a tree node;
// whatever passes it must carry a node, or the call ends with no effect. Most flows are coroutines
// whose tasks are dropped here: a QCoro task starts at once and runs on without its handle, so
// this method returns while a dialog may still be open.
void TreeActionRunner::runBooks(const TreeActionRequest &request)
{
    ProviderContainer &c = m_container;
    const std::optional<protocol::Project> project = currentProject();
    switch (request.action) {
    case TreeAction::newBook:
        if (project)
            NewBookDialog::show(c, host(), *project);
        return;
    case TreeAction::newPictureBook:
    case TreeAction::newComicBook: createVisualBook(request.action); return;
    case TreeAction::newScreenplay: createScreenplay(); return;
    case TreeAction::newSeason:
        // The count of seasons goes along as the last argument, as newEpisode does with episodes:
        // three seasons pass 3, and a project without a season list passes 0.
        if (project)
            NewSeasonDialog::show(c, host(), project->id, project->screenplaySeasons ? qint64(project->screenplaySeasons->size()) : 0);
        return;
    default: break;
    }
    if (!request.node)
        return;
    // A copy, because the request belongs to the caller. The coroutines below take the node by
    // value in turn, since they still read it after a dialog has closed, when the request may be
    // gone.
    const WSNode node = *request.node;
    switch (request.action) {
    case TreeAction::previewBook:
        if (node.id)
            previewBook(*node.id);
        return;
    case TreeAction::formatBook:
        // The book is looked up in the current project and not taken from the node, so an id whose
        // book is no longer listed opens no dialog.
        if (const std::optional<protocol::Book> book = node.id ? bookOf(*node.id) : std::nullopt)
            BookFormatDialog::show(c, host(), *book);
        return;
    case TreeAction::addMatterPage: editMatterPage(node, true); return;
    case TreeAction::editMatterPage: editMatterPage(node, false); return;
    case TreeAction::deleteMatterPage: deleteMatterPage(node); return;
    case TreeAction::newEpisode: newEpisode(node); return;
    case TreeAction::editSeason:
        if (node.season && node.projectId)
            EditSeasonDialog::show(c, host(), *node.projectId, *node.season);
        return;
    case TreeAction::moveSeasonEarlier:
    case TreeAction::moveSeasonLater:
        if (node.season && node.projectId) {
            // One place away from the sortOrder the node was built with: from 2, later asks for 3
            // and earlier asks for 1.
            const qint64 target = node.season->sortOrder + (request.action == TreeAction::moveSeasonLater ? 1 : -1);
            // The inner lambda captures nothing and gets its values as parameters, which a
            // coroutine copies into its own frame. Were the capturing lambda itself the coroutine,
            // its captures would live in the closure object and dangle once that is destroyed
            // before the coroutine ends.
            attempt([&c, projectId = *node.projectId, seasonId = node.season->id, target]() -> QCoro::Task<> {
                return [](ProviderContainer &c, protocol::Uuid p, protocol::Uuid s, qint64 t) -> QCoro::Task<> {
                    co_await ScreenplayActions::moveSeason(c, p, s, t);
                }(c, projectId, seasonId, target);
            });
        }
        return;
    case TreeAction::deleteSeason: deleteSeason(node); return;
    case TreeAction::editEpisode:
        if (node.episode && node.projectId)
            EditEpisodeDialog::show(c, host(), *node.projectId, *node.episode);
        return;
    case TreeAction::moveEpisodeEarlier:
    case TreeAction::moveEpisodeLater:
        if (node.episode && node.projectId) {
            const qint64 target = node.episode->sortOrder + (request.action == TreeAction::moveEpisodeLater ? 1 : -1);
            attempt([&c, projectId = *node.projectId, episodeId = node.episode->id, target]() -> QCoro::Task<> {
                // The episode id comes before the project id here, the reverse of moveSeason,
                // which takes the project first. Both are Uuids, so the compiler would not notice
                // a swap.
                return [](ProviderContainer &c, protocol::Uuid e, protocol::Uuid p, qint64 t) -> QCoro::Task<> {
                    co_await ScreenplayActions::moveEpisode(c, e, p, t);
                }(c, episodeId, projectId, target);
            });
        }
        return;
    case TreeAction::deleteEpisode: deleteEpisode(node); return;
    case TreeAction::newPictureBookPage: addPictureBookPage(node); return;
    case TreeAction::deletePictureBookPage: deletePictureBookPage(node); return;
    default: return;
    }
}

// Branches on newPictureBook and treats every other action as a comic book, so a further kind of
// visual book needs its own branch here as well as a case in runBooks.
QCoro::Task<> TreeActionRunner::createVisualBook(TreeAction action)
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        co_return;
    // Taken before the first suspension: the runner can be destroyed while the dialog is open, and
    // the QPointer then turns null. After the co_await no member may be touched until it has been
    // tested.
    QPointer self(this);
    const protocol::Uuid projectId = project->id;
    if (action == TreeAction::newPictureBook) {
        QCoro::Task<std::optional<protocol::PictureBookDocument>> shown = NewPictureBookDialog::show(m_container, host(), projectId);
        const std::optional<protocol::PictureBookDocument> book = co_await std::move(shown);
        // The order of the tests matters: treeShown() is a member call, so self has to be known
        // non-null first. When the runner or the tree has gone, the new book exists but no tab is
        // opened for it.
        if (self && book && treeShown())
            openTab(WorkspaceTabKind::pictureBook, book->id, book->title);
        co_return;
    }
    QCoro::Task<std::optional<protocol::ComicBookDocument>> shown = NewComicBookDialog::show(m_container, host(), projectId);
    const std::optional<protocol::ComicBookDocument> book = co_await std::move(shown);
    if (self && book && treeShown())
        openTab(WorkspaceTabKind::comicBook, book->id, book->title);
}

QCoro::Task<> TreeActionRunner::createScreenplay()
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        co_return;
    QPointer self(this);
    QCoro::Task<std::optional<protocol::ScreenplayDocument>> shown = NewScreenplayDialog::show(m_container, host(), project->id);
    const std::optional<protocol::ScreenplayDocument> document = co_await std::move(shown);
    // The same guard as in createVisualBook: the runner first, then the answer, then the tree. The
    // dialog has already delivered the document by now, so a failed test costs just the tab.
    if (self && document && treeShown())
        openTab(WorkspaceTabKind::screenplayDocument, document->id, document->title);
}

// ---- books

std::optional<protocol::Book> TreeActionRunner::bookOf(const protocol::Uuid &bookId) const
{
    // The project is held by this statement's own variable, so the loop reads a stable list, and
    // the match is returned as a copy that stays valid when the project changes later. A project
    // without a book list finds nothing.
    if (const std::optional<protocol::Project> project = currentProject(); project && project->books)
        for (const protocol::Book &book : *project->books)
            if (book.id == bookId)
                return book;
    return std::nullopt;
}

QString TreeActionRunner::bookTitleFor(const protocol::Uuid &bookId) const
{
    const std::optional<protocol::Book> book = bookOf(bookId);
    // An unknown book gives a null QString rather than an error, so the matter page flows go on
    // with an empty title.
    return book ? book->title : QString();
}

// The active draft, else the first one, as its manuscript PDF would print.
void TreeActionRunner::previewBook(const protocol::Uuid &bookId)
{
    const std::optional<protocol::Book> book = bookOf(bookId);
    // The book is dereferenced only when it was found. An unknown book and a book without a draft
    // to preview both leave the draft empty, and both end in the notice below.
    const std::optional<protocol::Draft> draft = book ? previewDraftOf(*book) : std::nullopt;
    if (!draft) {
        notice(QStringLiteral("This book has no drafts to preview."), std::chrono::seconds(4));
        return;
    }
    BookPreviewScreen::show(m_container, *book, *draft, host());   // runs on by itself until closed
}

// ---- matter pages

QCoro::Task<> TreeActionRunner::editMatterPage(WSNode node, bool adding)
{
    // Adding needs just the book, for the node is then the section the page goes into; editing
    // also needs the id of the page itself.
    if (!node.bookId || (!adding && !node.id))
        co_return;
    const protocol::Uuid bookId = *node.bookId;
    const AsyncValue<protocol::RecordList<protocol::FrontMatterPage>> value = m_container.read(frontMatterPagesProvider(bookId));
    // A list that has not loaded counts as empty. Adding still opens the dialog, with no types in
    // use, while editing finds no page and stops further down.
    const protocol::RecordList<protocol::FrontMatterPage> pages = value.valueOrNull() ? *value.valueOrNull() : protocol::RecordList<protocol::FrontMatterPage>{};
    CustomPageDialogInputs inputs{.bookId = bookId, .bookTitle = bookTitleFor(bookId), .existingTypes = usedMatterTypes(pages)};
    if (adding) {
        // For a new page the placement follows from the clicked node: a back matter node gives
        // back, any other kind gives front. The same flag picks the placement for the sort order,
        // so the two cannot disagree.
        inputs.isBackMatter = node.kind == WSKind::backMatter;
        const auto placement = inputs.isBackMatter ? protocol::BookMatterPlacement::back : protocol::BookMatterPlacement::front;
        inputs.initialSortOrder = nextMatterSortOrder(pages, placement);
    } else {
        const auto page = std::find_if(pages.begin(), pages.end(), [&](const protocol::FrontMatterPage &each) { return each.id == node.id; });
        if (page == pages.end() || !treeShown())
            co_return;   // not in the loaded list: no dialog
        // For an existing page the record decides the placement, not the kind of the node that was
        // clicked.
        inputs.isBackMatter = page->placement == protocol::BookMatterPlacement::back;
        inputs.page = *page;
    }
    QCoro::Task<std::optional<protocol::FrontMatterPage>> shown = NewCustomPageDialog::show(m_container, host(), std::move(inputs));
    // Awaited without using the answer: nothing is left to do here once the dialog has closed,
    // whether or not it returned a page.
    co_await std::move(shown);
}

QCoro::Task<> TreeActionRunner::deleteMatterPage(WSNode node)
{
    if (!node.bookId || !node.id)
        co_return;
    const AsyncValue<protocol::RecordList<protocol::FrontMatterPage>> value = m_container.read(frontMatterPagesProvider(*node.bookId));
    // Stricter than editMatterPage: without a loaded list there is no record to hand to the
    // delete, so nothing is asked at all.
    if (!value.valueOrNull())
        co_return;
    const auto &pages = *value.valueOrNull();
    const auto found = std::find_if(pages.begin(), pages.end(), [&](const protocol::FrontMatterPage &each) { return each.id == node.id; });
    if (found == pages.end())
        co_return;
    ProviderContainer &c = m_container;
    // Copied out of the list so that the write can own it. The deletion runs after the question is
    // answered, and the iterator points into a value that belongs to this frame.
    const protocol::FrontMatterPage page = *found;
    const QString bookTitle = bookTitleFor(*node.bookId);
    Write remove = [&c, page, bookTitle] {
        return [](ProviderContainer &c, protocol::FrontMatterPage p, QString t) -> QCoro::Task<> { co_await FrontMatterActions::deletePage(c, p, t); }(
            c, page, bookTitle);
    };
    QCoro::Task<> asked = confirmDelete(QStringLiteral("Delete Custom Page"),
                                        QStringLiteral("Delete %1? This cannot be undone.").arg(treeBookFlowsQuoted(node.label)), std::move(remove));
    co_await std::move(asked);
}

// ---- seasons and episodes

std::optional<protocol::ScreenplaySeason> TreeActionRunner::seasonFor(const protocol::Uuid &seasonId) const
{
    // Works as bookOf does, with the seasons of the current project: a copy on a match, nothing
    // for an unknown id or a project without seasons.
    if (const std::optional<protocol::Project> project = currentProject(); project && project->screenplaySeasons)
        for (const protocol::ScreenplaySeason &season : *project->screenplaySeasons)
            if (season.id == seasonId)
                return season;
    return std::nullopt;
}

QCoro::Task<> TreeActionRunner::newEpisode(WSNode node)
{
    if (!node.season || !node.projectId)
        co_return;
    QPointer self(this);
    // The node carries the season as it was when the tree built it, and its episode list may have
    // changed since. The project's present record is preferred, and the node's copy serves when
    // the season is not listed there.
    const std::optional<protocol::ScreenplaySeason> season = seasonFor(node.season->id);
    // A reference to one of two objects in this coroutine's frame, the local above or the node
    // parameter, so it stays valid across the await below.
    const protocol::ScreenplaySeason &shownSeason = season ? *season : *node.season;
    // The new episode goes after the existing ones: four episodes give 4, and a season without an
    // episode list gives 0.
    const qint64 sortOrder = shownSeason.episodes ? qint64(shownSeason.episodes->size()) : 0;
    QCoro::Task<std::optional<protocol::ScreenplayDocument>> shown =
        NewEpisodeDialog::show(m_container, host(), *node.projectId, shownSeason.id, sortOrder);
    const std::optional<protocol::ScreenplayDocument> document = co_await std::move(shown);
    if (!self || !document || !treeShown())
        co_return;
    WSNode opened{.kind = WSKind::screenplayDocument, .id = document->id, .label = document->title};
    m_tree->openTab(opened);
}

QCoro::Task<> TreeActionRunner::deleteSeason(WSNode node)
{
    if (!node.season || !node.projectId)
        co_return;
    QPointer self(this);
    const protocol::Uuid projectId = *node.projectId;
    const protocol::Uuid seasonId = node.season->id;
    QCoro::Task<bool> asked = ConfirmDeleteDialog::show(
        m_container, host(), QStringLiteral("Delete season?"),
        QStringLiteral("This permanently deletes %1, every episode, and every screenplay it contains.").arg(node.season->name));
    // Evaluated from left to right: the answer is awaited first, and only then is self tested,
    // because the runner may disappear while the question is open. A refusal or a vanished tree
    // ends the flow before anything is deleted.
    if (!co_await std::move(asked) || !self || !treeShown())
        co_return;
    ProviderContainer &c = m_container;
    QCoro::Task<> removed = attempt([&c, projectId, seasonId] { return ScreenplayActions::deleteSeason(c, projectId, seasonId); });
    co_await std::move(removed);
}

QCoro::Task<> TreeActionRunner::deleteEpisode(WSNode node)
{
    if (!node.episode || !node.projectId)
        co_return;
    QPointer self(this);
    const protocol::Uuid projectId = *node.projectId;
    const protocol::Uuid episodeId = node.episode->id;
    QCoro::Task<bool> asked = ConfirmDeleteDialog::show(m_container, host(), QStringLiteral("Delete episode?"),
                                                        QStringLiteral("This permanently deletes %1 and its screenplay.").arg(node.episode->title));
    if (!co_await std::move(asked) || !self || !treeShown())
        co_return;
    ProviderContainer &c = m_container;
    // deleteEpisode takes the episode before the project, whereas deleteSeason takes the project
    // first; keep the two Uuids in this order.
    QCoro::Task<> removed = attempt([&c, episodeId, projectId] { return ScreenplayActions::deleteEpisode(c, episodeId, projectId); });
    co_await std::move(removed);
}

// ---- picture-book pages: read the latest layout right before changing it, and save it whole

QCoro::Task<> TreeActionRunner::addPictureBookPage(WSNode node)
{
    if (node.kind != WSKind::pictureBook || !node.id)
        co_return;
    QPointer self(this);
    const protocol::Uuid documentId = *node.id;
    try {
        const PictureBookLayout latest = co_await PictureBookActions::fetchLatest(m_container, documentId);
        AddedPage added = withNewPictureBookPage(latest.document, latest.spreads, protocol::Timestamp::now());
        // Only the spreads are moved out of the result; its pageId is still needed below, for the
        // tab and for the selection.
        co_await PictureBookActions::saveLayout(m_container, latest.document, std::move(added.spreads));
        // The page is already saved at this point. If the runner or the tree has gone in the
        // meantime, it is merely not opened.
        if (!self || !treeShown())
            co_return;
        WSNode page{.kind = WSKind::pictureBookPage, .id = added.pageId, .pictureBookId = documentId,
                    .pictureBookTitle = latest.document.title};
        m_tree->openTab(page);
        // Queued, so the signal goes out on a later turn of the event loop, after openTab has
        // returned and not from within it. The runner is the context object: if it is destroyed
        // before then, Qt drops the call. The ids are captured by value because this frame will
        // have ended.
        QMetaObject::invokeMethod(this, [this, documentId, pageId = added.pageId] { emit pictureBookPageSelected(documentId, pageId); },
                                  Qt::QueuedConnection);
    } catch (...) {
        // Reached by a failed fetch as well as a failed save. The exception has to be read inside
        // the handler, where std::current_exception() still refers to it.
        if (self && treeShown())
            notice(QStringLiteral("Could not add page: ") + protocol::noticeText(std::current_exception()));
    }
}

QCoro::Task<> TreeActionRunner::deletePictureBookPage(WSNode node)
{
    if (!node.pictureBookId || !node.id)
        co_return;
    QPointer self(this);
    const protocol::Uuid documentId = *node.pictureBookId;
    const protocol::Uuid pageId = *node.id;
    // The whole change, from the fetch to the save, sits in the write, so the layout is read after
    // the question and not before it; edits made while the dialog was open are in it.
    Write remove = [this, self, documentId, pageId]() -> QCoro::Task<> {
        return [](QPointer<TreeActionRunner> self, ProviderContainer &c, protocol::Uuid documentId, protocol::Uuid pageId) -> QCoro::Task<> {
            const PictureBookLayout latest = co_await PictureBookActions::fetchLatest(c, documentId);
            if (!picture_books::PictureBookEditing::holdsPage(latest.spreads, pageId))
                co_return;   // already gone: nothing is saved
            // Only the page's own spread changes; the others, empty ones too, go back as they came.
            protocol::RecordList<protocol::PictureBookSpread> spreads = picture_books::PictureBookEditing::removePage(latest.spreads, pageId);
            // The page to select once the chosen one is gone: the first page of the first spread,
            // in sorted order, that still has pages. With an empty spread followed by one holding
            // B and C, that is B. It stays empty when no page is left, and the signal then carries
            // no page.
            std::optional<protocol::Uuid> first;
            for (const protocol::PictureBookSpread &spread : picture_books::sortedSpreads(spreads)) {
                const picture_books::Pages pages = picture_books::sortedPages(spread.pages.value_or(picture_books::Pages()));
                if (!pages.empty()) {
                    first = pages.front().id;
                    break;
                }
            }
            // The search above has to come first, since the spreads are moved away here.
            co_await PictureBookActions::saveLayout(c, latest.document, std::move(spreads));
            if (self && self->treeShown())
                emit self->pictureBookPageSelected(documentId, first);
        }(self, m_container, documentId, pageId);
    };
    QCoro::Task<> asked = confirmDelete(QStringLiteral("Delete page?"),
                                        QStringLiteral("This removes %1 and all of its illustrations and text blocks.").arg(node.label),
                                        std::move(remove));
    co_await std::move(asked);
}

} // namespace brevadine::app
