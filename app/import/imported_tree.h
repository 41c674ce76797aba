// app/import/imported_tree.h: a whole import put into the project tree from the server's own
// answers (the book and draft it made, each chapter with its scenes as last answered), so that a
// book of a thousand scenes does not read the whole project again to show itself. The same goes
// into the cached tree as a walk on the store's writer thread, in order with the offline writes'
// walks: the import is added to whatever the cache holds then, never a whole tree written over it.
#pragma once

#include "protocol/records.h"

#include <optional>
#include <vector>

namespace brevadine::app {

class ProviderContainer;

struct ImportedRecords
{
    std::optional<protocol::Book> book;     // made by the import, as the server answered
    std::optional<protocol::Draft> draft;   // made by the import, as the server answered
    protocol::Uuid draftId;                 // where the chapters went
    std::vector<protocol::Chapter> chapters;   // in order, each with all its scenes
};

// The tree with the import in it; false, and the tree unchanged, when it has no place for it (the
// draft or the book is not in it). A chapter, draft or book the tree already holds (read while the
// import ran) is replaced, not doubled. The draft's counts and stamp become the server's.
bool addImported(protocol::Project &tree, const ImportedRecords &made);

// Hands the same change of the cached tree to the store's writer thread; `draft` is the draft as
// addImported left it (its counts, and its chapters when the import made it).
void addImportedToCachedTree(ProviderContainer &container, const ImportedRecords &made, protocol::Draft draft);

// Sets the current project's tree in the container to hold the import, and the cached tree too.
// False when the tree is not settled (a read in flight would land over it) or has no place for
// the import: the caller reads the tree anew instead.
bool showImported(ProviderContainer &container, const ImportedRecords &made);

// The same import put into the project's entry of the lists the dashboard, the projects screen
// and the tools read whole (every project's tree, the project's books), so that no screen reads
// them all again for one book. A list being read, whose answer may predate the import, or one
// without a place for it, is read anew instead; one nobody holds is read when asked for.
void showImportedInLists(ProviderContainer &container, const protocol::Uuid &projectId, const ImportedRecords &made);

} // namespace brevadine::app
