// tests/app/project_tree_walks_test.cpp: the walks an offline write makes over the cached
// project tree, on small trees written out as JSON text.
#include "app/local/cached_tree.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using common::Json;

// Two nodes share the id "s": a scene, and a stray copy under another chapter.
const char *const kTree = R"({"id":"p","books":[{"id":"b","drafts":[{"id":"d",)"
                          R"("parts":[{"id":"a","sortOrder":5},{"id":"b2","sortOrder":6},{"id":"c","sortOrder":7}],)"
                          R"("chapters":[{"id":"ch1","scenes":[{"id":"s","title":"One"}]},{"id":"ch2","scenes":[{"id":"s","title":"Copy"}]}]}]}]})";

// One row of the table: the change to make and the whole tree expected afterwards. Comparing the
// whole text also catches a walk that alters a node it should have left alone.
struct WalkCase
{
    const char *name;
    // Receives the tree to change in place. Where the walk reports whether it found its target,
    // the function checks that result itself, because the shared test body sees only the tree.
    std::function<void(Json &)> walk;
    const char *expected;
};

class TreeWalk : public ::testing::TestWithParam<WalkCase> {};

// Each row parses the text anew, so no row sees the changes of another. The comparison is on
// written text, which makes the order of keys and the compact form part of the expectation; the
// rows that expect no change also rely on the sample text surviving a parse and a write unaltered.
TEST_P(TreeWalk, ChangesExactlyWhatItNames)
{
    Json tree = common::parseJson(kTree);
    GetParam().walk(tree);
    EXPECT_EQ(common::writeJson(tree), GetParam().expected);
}

// Inserting stops at the first matching parent, while removing and patching reach every node with
// the id, which is why the sample holds "s" twice. Patching adds a key the node lacks, at its end,
// as partId shows. Reordering with a, x, b2 gives a position 1 and b2 position 3, since x uses up
// 2, and c keeps its 7. When none of the ids is found, the walk returns false and the tree stays
// as it was.
INSTANTIATE_TEST_SUITE_P(Walks, TreeWalk, ::testing::Values(
    WalkCase{"insert_reaches_the_first_parent_only",
             [](Json &tree) { EXPECT_TRUE(insertIntoTree(tree, "ch1", "scenes", Json{{"id", "n"}})); },
             R"({"id":"p","books":[{"id":"b","drafts":[{"id":"d","parts":[{"id":"a","sortOrder":5},{"id":"b2","sortOrder":6},)"
             R"({"id":"c","sortOrder":7}],"chapters":[{"id":"ch1","scenes":[{"id":"s","title":"One"},{"id":"n"}]},)"
             R"({"id":"ch2","scenes":[{"id":"s","title":"Copy"}]}]}]}]})"},
    WalkCase{"insert_under_an_unknown_parent_changes_nothing",
             [](Json &tree) { EXPECT_FALSE(insertIntoTree(tree, "nowhere", "scenes", Json{{"id", "n"}})); },
             kTree},
    WalkCase{"remove_takes_every_copy",
             [](Json &tree) { removeFromTree(tree, "s"); },
             R"({"id":"p","books":[{"id":"b","drafts":[{"id":"d","parts":[{"id":"a","sortOrder":5},{"id":"b2","sortOrder":6},)"
             R"({"id":"c","sortOrder":7}],"chapters":[{"id":"ch1","scenes":[]},{"id":"ch2","scenes":[]}]}]}]})"},
    WalkCase{"remove_takes_the_children_along",
             [](Json &tree) { removeFromTree(tree, "d"); },
             R"({"id":"p","books":[{"id":"b","drafts":[]}]})"},
    WalkCase{"rename_reaches_every_copy",
             [](Json &tree) { patchEveryNode(tree, "s", "title", "Both"); },
             R"({"id":"p","books":[{"id":"b","drafts":[{"id":"d","parts":[{"id":"a","sortOrder":5},{"id":"b2","sortOrder":6},)"
             R"({"id":"c","sortOrder":7}],"chapters":[{"id":"ch1","scenes":[{"id":"s","title":"Both"}]},)"
             R"({"id":"ch2","scenes":[{"id":"s","title":"Both"}]}]}]}]})"},
    WalkCase{"leaving_a_part_writes_null",
             [](Json &tree) { patchEveryNode(tree, "ch1", "partId", nullptr); },
             R"({"id":"p","books":[{"id":"b","drafts":[{"id":"d","parts":[{"id":"a","sortOrder":5},{"id":"b2","sortOrder":6},)"
             R"({"id":"c","sortOrder":7}],"chapters":[{"id":"ch1","scenes":[{"id":"s","title":"One"}],"partId":null},)"
             R"({"id":"ch2","scenes":[{"id":"s","title":"Copy"}]}]}]}]})"},
    // An id that is no part of the draft still takes its position; unnamed parts follow as they were.
    WalkCase{"reorder_numbers_by_position",
             [](Json &tree) { EXPECT_TRUE(reorderPartsNode(tree, {"a", "x", "b2"})); },
             R"({"id":"p","books":[{"id":"b","drafts":[{"id":"d","parts":[{"id":"a","sortOrder":1},{"id":"b2","sortOrder":3},)"
             R"({"id":"c","sortOrder":7}],"chapters":[{"id":"ch1","scenes":[{"id":"s","title":"One"}]},)"
             R"({"id":"ch2","scenes":[{"id":"s","title":"Copy"}]}]}]}]})"},
    WalkCase{"reorder_of_unknown_parts_changes_nothing",
             [](Json &tree) { EXPECT_FALSE(reorderPartsNode(tree, {"x", "y"})); },
             kTree}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
