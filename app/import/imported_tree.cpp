// app/import/imported_tree.cpp
#include "app/import/imported_tree.h"

#include "app/state/action_support.h"
#include "app/state/project_state.h"
#include "app/state/project_tree_cache.h"

#include <algorithm>

namespace brevadine::app {

using protocol::Book;
using protocol::Chapter;
using protocol::Draft;
using protocol::RecordList;

namespace {

// Makes a missing list an empty one, so callers can append to it or loop over it without a test of
// their own. The reference leads into the optional itself, so what is pushed through it lands in
// the record.
template<typename T>
RecordList<T> &heldList(std::optional<RecordList<T>> &list)
{
    if (!list)
        list.emplace();
    return *list;
}

// Unlike heldList it leaves a missing list missing. The pointer leads into the list, so use it
// before the list next grows.
template<typename T>
T *recordWithId(std::optional<RecordList<T>> &list, const protocol::Uuid &id)
{
    if (!list)
        return nullptr;
    const auto it = std::ranges::find(*list, id, &T::id);
    return it == list->end() ? nullptr : &*it;
}

// The server adds a call's words to the draft only when the chapter's count changed, and stamps
// both with that call's time: the latest chapter stamp is the draft's.
void putChapters(Draft &draft, const std::vector<Chapter> &chapters)
{
    RecordList<Chapter> &held = heldList(draft.chapters);
    for (const Chapter &chapter : chapters) {
        if (Chapter *before = recordWithId(draft.chapters, chapter.id)) {
            // The old counts come off before the chapter is overwritten, as they are gone
            // afterwards. A draft of 1000 words whose 200-word chapter comes back with 250 ends at
            // 1000 - 200 + 250 = 1050, and the same chapter put twice changes nothing.
            draft.wordCount -= before->wordCount;
            draft.characterCount = draft.characterCount.value_or(0) - before->characterCount.value_or(0);
            *before = chapter;
        } else {
            held.push_back(chapter);
        }
        draft.wordCount += chapter.wordCount;
        draft.characterCount = draft.characterCount.value_or(0) + chapter.characterCount.value_or(0);
        // The stamp only moves forward; a chapter without one leaves it alone.
        if (chapter.updatedAt && (!draft.updatedAt || *draft.updatedAt < *chapter.updatedAt))
            draft.updatedAt = chapter.updatedAt;
    }
}

common::Json *cachedChild(common::Json &node, const char *list, const std::string &id)
{
    const auto children = node.find(list);
    if (children == node.end() || !children->is_array())
        return nullptr;
    // The contains test must come before child["id"], which would otherwise insert a null id into
    // the cached entry.
    for (common::Json &child : *children)
        if (child.is_object() && child.contains("id") && child["id"] == id)
            return &child;
    return nullptr;
}

void appendCached(common::Json &node, const char *list, common::Json entity)
{
    // An absent key becomes null here, and null or any other non-array gives way to an empty array
    // before the push.
    common::Json &children = node[list];
    if (!children.is_array())
        children = common::Json::array();
    children.push_back(std::move(entity));
}

// A count that is missing or not an integer reads as 0.
qint64 cachedCount(const common::Json &node, const char *key)
{
    const auto it = node.find(key);
    return it != node.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

// The walk of the writer thread; the records come by value and become JSON there.
bool addToCachedTree(common::Json &tree, const ImportedRecords &made, const Draft &draft)
{
    const std::string bookId = idText(draft.bookId);
    common::Json *book = cachedChild(tree, "books", bookId);
    if (!book && made.book) {
        Book whole = *made.book;
        // The draft goes in with its counts already summed, so nothing is added up on this path.
        whole.drafts = RecordList<Draft>{draft};
        appendCached(tree, "books", whole.toJson());
        return true;
    }
    if (!book)
        return false;
    common::Json *held = cachedChild(*book, "drafts", idText(draft.id));
    if (!held && made.draft) {
        appendCached(*book, "drafts", draft.toJson());
        return true;
    }
    if (!held)
        return false;
    // The totals start from the cache's own counts, not the draft's, so words only the cache knows
    // of are kept: 500 cached words and a new chapter of 120 give 620, whatever the draft says.
    qint64 words = cachedCount(*held, "wordCount");
    qint64 characters = cachedCount(*held, "characterCount");
    for (const Chapter &chapter : made.chapters) {
        common::Json entry = chapter.toJson();
        if (common::Json *before = cachedChild(*held, "chapters", idText(chapter.id))) {
            words -= cachedCount(*before, "wordCount");
            characters -= cachedCount(*before, "characterCount");
            *before = std::move(entry);
        } else {
            appendCached(*held, "chapters", std::move(entry));
        }
        words += chapter.wordCount;
        characters += chapter.characterCount.value_or(0);
    }
    (*held)["wordCount"] = words;
    (*held)["characterCount"] = characters;
    // The stamp is taken from the draft's JSON, so it is written as toJson writes it; without one
    // the cached stamp stays.
    const common::Json stamped = draft.toJson();
    if (const auto stamp = stamped.find("updatedAt"); stamp != stamped.end())
        (*held)["updatedAt"] = *stamp;
    return true;
}

} // namespace

bool addImported(protocol::Project &tree, const ImportedRecords &made)
{
    // With neither a book nor a draft made, the book is unknown and is found below as the one
    // holding draftId.
    const std::optional<protocol::Uuid> bookId = made.book ? std::optional(made.book->id)
                                                 : made.draft ? std::optional(made.draft->bookId)
                                                              : std::nullopt;
    Book *book = nullptr;
    if (bookId) {
        book = recordWithId(tree.books, *bookId);
    } else {
        for (Book &each : heldList(tree.books))
            if (recordWithId(each.drafts, made.draftId))
                book = &each;
    }
    if (!book && made.book && made.book->projectId == tree.id) {
        Book added = *made.book;
        // Emptied, so that the draft and its chapters go in through the steps below, as they do
        // for a book already held.
        added.drafts = RecordList<Draft>{};
        heldList(tree.books).push_back(std::move(added));
        // Taken after the push, since growing the list may move its books.
        book = &tree.books->back();
    }
    if (!book)
        return false;
    Draft *draft = recordWithId(book->drafts, made.draftId);
    if (!draft && made.draft && made.draft->id == made.draftId) {
        Draft added = *made.draft;
        // putChapters adds each chapter with its counts: a draft answered with 0 words and given
        // chapters of 300 and 200 ends at 500.
        added.chapters = RecordList<Chapter>{};
        heldList(book->drafts).push_back(std::move(added));
        draft = &book->drafts->back();
    }
    if (!draft)
        return false;
    putChapters(*draft, made.chapters);
    return true;
}

void addImportedToCachedTree(ProviderContainer &container, const ImportedRecords &made, Draft draft)
{
    // A draft the import made goes whole, with its chapters, where the cache does not hold it yet.
    if (!made.draft)
        draft.chapters.reset();
    // The records are captured as copies because the walk runs on another thread, when the
    // caller's may be gone.
    changeCachedTree(container, [records = made, draft = std::move(draft)](common::Json &tree) {
        return addToCachedTree(tree, records, draft);
    });
}

bool showImported(ProviderContainer &container, const ImportedRecords &made)
{
    std::optional<Draft> placed;
    const bool shown = replaceSettledData(container, initialLoadProvider, [&](std::optional<protocol::Project> &tree) {
        if (!tree || !addImported(*tree, made))
            return false;
        // Copied out after addImported, so the cached tree gets the merged counts and stamp.
        for (Book &book : heldList(tree->books))
            if (Draft *draft = recordWithId(book.drafts, made.draftId))
                placed = *draft;
        return true;
    });
    // Where the tree in the container was not changed, the cached one is left alone too.
    if (shown && placed)
        addImportedToCachedTree(container, made, std::move(*placed));
    return shown;
}

void showImportedInLists(ProviderContainer &container, const protocol::Uuid &projectId, const ImportedRecords &made)
{
    const bool listed = replaceSettledData(container, projectFullListProvider, [&](ProjectList &projects) {
        const auto project = std::ranges::find(projects, projectId, &protocol::Project::id);
        // A project absent from the list counts as no place for the import, so the list is
        // invalidated below.
        return project != projects.end() && addImported(*project, made);
    });
    if (!listed)
        container.invalidate(projectFullListProvider);
    const FutureProvider<RecordList<Book>> &books = projectBooksProvider(std::optional(projectId));
    const bool shelved = replaceSettledData(container, books, [&](RecordList<Book> &held) {
        // The id is set because addImported accepts a new book only when its projectId matches the
        // tree's.
        protocol::Project holder;   // the books as the tree they are
        holder.id = projectId;
        holder.books = std::move(held);
        const bool added = addImported(holder, made);
        // The books go back even when addImported refused, or the held list would be left
        // moved-from.
        held = std::move(*holder.books);
        return added;
    });
    if (!shelved)
        container.invalidate(books);
}

} // namespace brevadine::app
