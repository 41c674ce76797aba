// tests/app/offline_records_test.cpp: records made offline, put into the cached tree the way
// the offline creates put them, leave a tree that still decodes.
#include "app/local/cached_tree.h"
#include "app/local/offline_records.h"
#include "protocol/records.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using common::Json;
using protocol::Uuid;

// Checks offline changes at the JSON level: nodes are placed in the nested lists of a cached
// project and patched in place by id. The first test links a book, draft, part, chapter and scene
// through their ids, writes the tree as text and decodes it through the protocol records, so a
// node lacking what its decoder needs would fail there. The second patches nodes at two depths and
// compares the whole written tree, which would also show a change to a neighbour.
TEST(OfflineRecords, ACachedTreeWithEveryKindMadeOfflineStillDecodes)
{
    const protocol::Timestamp now = protocol::Timestamp::fromMillisecondsSinceEpoch(1'700'000'000'000);
    protocol::Project project;
    project.name = QStringLiteral("Saga");
    project.createdAt = now;
    Json tree = project.toJson();

    const Uuid book = Uuid::random(), draft = Uuid::random(), part = Uuid::random();
    const Uuid chapter = Uuid::random(), scene = Uuid::random();
    tree["books"] = Json::array({offlineBookJson(book, project.id, QStringLiteral("Dawn"), std::nullopt, QStringLiteral("fantasy"), now)});
    // emplace_back returns a reference to the stored node, so the later pushes land in the tree
    // and not in a copy. It stays valid because the drafts list does not grow afterwards.
    Json &draftJson = tree["books"][0]["drafts"].emplace_back(offlineDraftJson(draft, book, QStringLiteral("First"), now));
    draftJson["parts"].push_back(offlinePartJson(part, draft, QStringLiteral("Part One"), now));
    Json &chapterJson = draftJson["chapters"].emplace_back(offlineChapterJson(chapter, draft, QStringLiteral("Arrival"), part, now));
    chapterJson["scenes"].push_back(offlineSceneJson(scene, chapter, QStringLiteral("Harbour"), now));

    const protocol::Project decoded = protocol::Project::fromJson(common::parseJson(common::writeJson(tree)));
    const protocol::Draft &firstDraft = (*(*decoded.books)[0].drafts)[0];
    EXPECT_EQ((*decoded.books)[0].genre, "fantasy");
    EXPECT_EQ((*firstDraft.parts)[0].sortOrder, kOfflineSortOrder);
    EXPECT_EQ((*firstDraft.chapters)[0].partId, part);
    EXPECT_EQ((*(*firstDraft.chapters)[0].scenes)[0].id, scene);
    EXPECT_EQ((*(*firstDraft.chapters)[0].scenes)[0].title, "Harbour");
}

TEST(CachedTree, PatchesTheNodeWithTheIdWhereverItSits)
{
    Json tree = common::parseJson(R"({"id":"p","books":[{"id":"b","drafts":[{"id":"d","parts":[{"id":"x"}],)"
                                  R"("chapters":[{"id":"c","scenes":[{"id":"s","title":"Old"}]}]}]}]})");
    EXPECT_TRUE(patchTreeNode(tree, QStringLiteral("s"), "title", "New"));
    // The part has no sortOrder yet, so this patch adds the field instead of replacing one.
    EXPECT_TRUE(patchTreeNode(tree, QStringLiteral("x"), "sortOrder", 2));
    EXPECT_FALSE(patchTreeNode(tree, QStringLiteral("missing"), "title", "Lost"));
    // Comparing text also fixes the key order: the added sortOrder comes after id.
    EXPECT_EQ(common::writeJson(tree), R"({"id":"p","books":[{"id":"b","drafts":[{"id":"d","parts":[{"id":"x","sortOrder":2}],)"
                                       R"("chapters":[{"id":"c","scenes":[{"id":"s","title":"New"}]}]}]}]})");
}

} // namespace
} // namespace brevadine::app
