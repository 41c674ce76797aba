// tests/workspace/workspace_tab_test.cpp: tab ids, icons and the stored form of tabs and of a
// project's workspace.
#include "app/workspace/workspace_layout_store.h"
#include "app/state/workspace_tab.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using testing_support::PrintTo;   // case rows print as their names

using protocol::WorldNodeType;

TEST(WorkspaceTab, IdsKindNamesAndIcons)
{
    // The target is given in upper case on purpose: the id holds it in lower case, so both
    // spellings of a uuid lead to one tab.
    const WorkspaceTab scene(WorkspaceTabKind::scene, QStringLiteral("6F1C2A40-1B7E-4D7A-9B38-2F1E0C9D8A11"), QStringLiteral("Thaw"));
    EXPECT_EQ(scene.id(), QStringLiteral("scene:6f1c2a40-1b7e-4d7a-9b38-2f1e0c9d8a11"));
    EXPECT_EQ(toString(WorkspaceTabKind::plotGrid), QStringLiteral("WorkspaceTabKind.plotGrid"));
    EXPECT_EQ(workspaceTabKindName(WorkspaceTabKind::blogPost), QStringLiteral("blogPost"));
    // Ties the count to the last enumerator. A kind added after blogPost makes this fail once the
    // count is raised, until the line names the new last kind.
    EXPECT_EQ(int(WorkspaceTabKind::blogPost), kWorkspaceTabKindCount - 1);

    // A world entry's icon comes from its node type; without a type the tab falls back to the
    // general one, as the untyped tab below shows.
    const WorkspaceTab typed(WorkspaceTabKind::worldNode, QStringLiteral("n"), QStringLiteral("Ann"), WorldNodeType::character);
    EXPECT_EQ(typed.icon(), QStringLiteral("person"));
    EXPECT_EQ(WorkspaceTab(WorkspaceTabKind::worldNode, QStringLiteral("n"), QStringLiteral("Ann")).icon(), QStringLiteral("public_rounded"));
    EXPECT_EQ(worldNodeTypeIcon(WorldNodeType::sport), QStringLiteral("sports_basketball"));

    // Only the title changes. The id is made of kind and target, so a renamed tab is still found
    // under its old id, and the node type is carried over.
    const WorkspaceTab renamed = typed.copyWith(QStringLiteral("Anna"));
    EXPECT_EQ(renamed.title(), QStringLiteral("Anna"));
    EXPECT_EQ(renamed.id(), typed.id());
    EXPECT_EQ(renamed.worldNodeType(), WorldNodeType::character);
}

struct ParseIdCase
{
    const char *name;
    QString id;
    // No value means that the text is not a tab id at all, which differs from an id with an empty
    // target.
    std::optional<std::pair<WorkspaceTabKind, QString>> expected;
};

class WorkspaceTabParseId : public ::testing::TestWithParam<ParseIdCase> {};

// Everything after the first colon belongs to the target: "note:a:b" gives the kind note and the
// target "a:b".
TEST_P(WorkspaceTabParseId, SplitsAtTheFirstColon)
{
    EXPECT_EQ(WorkspaceTab::parseId(GetParam().id), GetParam().expected);
}

// The kind has to match in case while the target is lower-cased: "Scene:abc" is refused and
// "scene:ABC-D" gives "abc-d". A colon at the end is accepted and leaves the target empty.
INSTANTIATE_TEST_SUITE_P(Ids, WorkspaceTabParseId, ::testing::Values(
    ParseIdCase{"upper_case_target", QStringLiteral("scene:ABC-D"), std::pair(WorkspaceTabKind::scene, QStringLiteral("abc-d"))},
    ParseIdCase{"kind_in_other_case", QStringLiteral("Scene:abc"), std::nullopt},
    ParseIdCase{"no_colon", QStringLiteral("scene"), std::nullopt},
    ParseIdCase{"ends_with_colon", QStringLiteral("plotGrid:"), std::pair(WorkspaceTabKind::plotGrid, QString())},
    ParseIdCase{"colon_in_target", QStringLiteral("note:a:b"), std::pair(WorkspaceTabKind::note, QStringLiteral("a:b"))},
    ParseIdCase{"unknown_kind", QStringLiteral("folder:abc"), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The text is compared as a whole, so the order of the keys counts as well as their values, and a
// tab without a type must not write a null.
TEST(WorkspaceTab, StoredFormKeepsKeyOrderAndLeavesOutAMissingType)
{
    const WorkspaceTab plain(WorkspaceTabKind::chapter, QStringLiteral("c1"), QStringLiteral("One"));
    EXPECT_EQ(common::writeJson(plain.toJson()), R"j({"kind":"chapter","targetId":"c1","title":"One"})j");
    const WorkspaceTab typed(WorkspaceTabKind::worldNode, QStringLiteral("w"), QStringLiteral("Rome"), WorldNodeType::location);
    EXPECT_EQ(common::writeJson(typed.toJson()), R"j({"kind":"worldNode","targetId":"w","title":"Rome","worldNodeType":"location"})j");
    EXPECT_EQ(WorkspaceTab::fromJson(typed.toJson()), typed);
    // Reading is more lenient than writing: a null type counts as a missing one, and a target
    // stored in upper case comes back in lower case.
    const common::Json nullType = common::parseJson(std::string_view(R"j({"kind":"note","targetId":"AB","title":"x","worldNodeType":null})j"));
    EXPECT_EQ(WorkspaceTab::fromJson(nullType), WorkspaceTab(WorkspaceTabKind::note, QStringLiteral("ab"), QStringLiteral("x")));
}

struct StoredCase
{
    const char *name;
    std::string text;
    bool readable;
};

class StoredWorkspace : public ::testing::TestWithParam<StoredCase> {};

// In the unknown_kind row the first tab is good and only the second is not, and still nothing is
// read: decode() gives a whole workspace or none.
TEST_P(StoredWorkspace, OneUnreadablePartDropsTheWhole)
{
    EXPECT_EQ(WorkspaceLayoutStore::decode(QString::fromStdString(GetParam().text)).has_value(), GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredWorkspace, ::testing::Values(
    StoredCase{"good", R"j({"layout":"V1:1:1(I;6;note:a;;F)","tabs":[{"kind":"note","targetId":"a","title":"A"}]})j", true},
    StoredCase{"unknown_kind", R"j({"layout":"x","tabs":[{"kind":"note","targetId":"a","title":"A"},{"kind":"essay","targetId":"b","title":"B"}]})j", false},
    StoredCase{"unknown_world_type", R"j({"layout":"x","tabs":[{"kind":"worldNode","targetId":"a","title":"A","worldNodeType":"planet"}]})j", false},
    StoredCase{"title_not_text", R"j({"layout":"x","tabs":[{"kind":"note","targetId":"a","title":3}]})j", false},
    StoredCase{"tabs_not_list", R"j({"layout":"x","tabs":{}})j", false},
    StoredCase{"layout_missing", R"j({"tabs":[]})j", false},
    StoredCase{"not_json", "{", false},
    StoredCase{"not_object", "[]", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Checks the exact text first and the way back second, so a change made alike in encode() and
// decode() would still be noticed.
TEST(StoredWorkspace, ReadsBackWhatItWrote)
{
    // The layout text names its tab by id, "scene:ab", and the tab made from "AB" has that same
    // id, so the two halves of the snapshot belong together.
    const WorkspaceLayoutSnapshot snapshot{
        .layout = QStringLiteral("V1:1:1(I;8;scene:ab;;F)"),
        .tabs = {WorkspaceTab(WorkspaceTabKind::scene, QStringLiteral("AB"), QStringLiteral("Thaw"))}};
    const QString text = WorkspaceLayoutStore::encode(snapshot);
    EXPECT_EQ(text, QStringLiteral(R"j({"layout":"V1:1:1(I;8;scene:ab;;F)","tabs":[{"kind":"scene","targetId":"ab","title":"Thaw"}]})j"));
    EXPECT_EQ(WorkspaceLayoutStore::decode(text), snapshot);
    // The project's id is part of the key, which keeps the workspaces of different projects apart.
    EXPECT_EQ(WorkspaceLayoutStore::key(QStringLiteral("p1")), QStringLiteral("workspace_layout_p1"));
}

} // namespace
} // namespace brevadine::app
