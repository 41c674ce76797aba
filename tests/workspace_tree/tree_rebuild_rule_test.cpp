// tests/workspace_tree/tree_rebuild_rule_test.cpp: when a section's view keeps its rows and when
// it starts afresh, as a table of tree changes written in a small notation: "a(b,c)" is a node
// a with the children b and c.
#include "app/workspace/tree/tree_rebuild_rule.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using testing_support::PrintTo;

// Reads "key(child,child(grandchild))" lists, separated by commas, into the children of `parent`.
void parseInto(TreeNode &parent, QStringView text, qsizetype &at)
{
    // Stops at the closing parenthesis without consuming it; the call that read the opening one
    // steps past it. For a(b,c) the inner call reads b and c and returns at ")", and the outer
    // call moves on.
    while (at < text.size() && text[at] != QLatin1Char(')')) {
        const qsizetype start = at;
        while (at < text.size() && !QStringView(u"(),").contains(text[at]))
            ++at;
        // Key and label get the same text. The reference to the child is done with before the next
        // add to the same parent.
        TreeNode &child = parent.add(treeNode(text.mid(start, at - start).toString(), WSNode{.label = text.mid(start, at - start).toString()}));
        if (at < text.size() && text[at] == QLatin1Char('(')) {
            ++at;
            parseInto(child, text, at);
            ++at;   // the ")"
        }
        if (at < text.size() && text[at] == QLatin1Char(','))
            ++at;
    }
}

TreeNode tree(const QString &text)
{
    TreeNode root = TreeNode::root();
    qsizetype at = 0;
    parseInto(root, text, at);
    return root;
}

struct RebuildCase
{
    const char *name;
    QString before;
    QString after;
    std::set<QString> expanded;
    bool keepsView;
};

class RebuildRule : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildRule, KeepsTheViewOnlyForRemovalsAndAppendsItCanShow)
{
    // A fresh object per row, so the first update sets the starting point and the second decides.
    // An unchanged number tells the view to keep its rows, a new one to start afresh.
    SectionSignatures signatures;
    const quint64 first = signatures.update(WSSection::books, tree(GetParam().before), GetParam().expanded);
    const quint64 next = signatures.update(WSSection::books, tree(GetParam().after), GetParam().expanded);
    EXPECT_EQ(first == next, GetParam().keepsView);
}

// Open from the top down to ch1; ch2 is not in the set.
const std::set<QString> kOpenChapter{"book", "draft", "ch1"};

// An append keeps the view if the parent already had children and is open along with its
// ancestors: ch1 open under a closed draft is not enough. Deleting a node keeps it too, yet a
// removal and an append in one step do not, and neither does a move, an insert in front or a
// reorder.
const RebuildCase kRebuildRuleCases[] = {
    RebuildCase{"nothing_changed", "book(draft(ch1(s1)))", "book(draft(ch1(s1)))", {}, true},
    RebuildCase{"scene_appended_to_an_open_chapter_under_open_parents", "book(draft(ch1(s1)))", "book(draft(ch1(s1,s2)))",
                kOpenChapter, true},
    RebuildCase{"scene_appended_under_a_closed_draft", "book(draft(ch1(s1)))", "book(draft(ch1(s1,s2)))", {"book", "ch1"}, false},
    RebuildCase{"first_scene_of_an_empty_chapter", "book(draft(ch1))", "book(draft(ch1(s1)))", kOpenChapter, false},
    RebuildCase{"new_book_at_the_top_level", "book(draft)", "book(draft),book2", {"book"}, false},
    RebuildCase{"chapter_inserted_before_others", "book(draft(ch1,ch2))", "book(draft(ch0,ch1,ch2))", kOpenChapter, false},
    RebuildCase{"node_deleted", "book(draft(ch1(s1,s2),ch2))", "book(draft(ch2))", kOpenChapter, true},
    RebuildCase{"node_moved_to_another_parent", "book(draft(ch1(s1),ch2(s2)))", "book(draft(ch1,ch2(s2,s1)))",
                {"book", "draft", "ch1", "ch2"}, false},
    RebuildCase{"siblings_reordered", "book(draft(ch1,ch2))", "book(draft(ch2,ch1))", kOpenChapter, false},
    RebuildCase{"removal_and_append_at_once", "book(draft(ch1(s1,s2)))", "book(draft(ch1(s2,s3)))", kOpenChapter, false}};

INSTANTIATE_TEST_SUITE_P(Changes, RebuildRule, ::testing::ValuesIn(kRebuildRuleCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RebuildRule, SignatureFollowsShapeNotLabels)
{
    TreeNode renamed = tree("book(draft)");
    renamed.children[0].payload->label = QStringLiteral("Another title");
    EXPECT_EQ(structureSignature(renamed), structureSignature(tree("book(draft)")));
    // The same two keys nested and side by side have to differ, and so do two siblings in swapped
    // order.
    EXPECT_NE(structureSignature(tree("book(draft)")), structureSignature(tree("book,draft")));
    EXPECT_NE(structureSignature(tree("a,b")), structureSignature(tree("b,a")));
}

TEST(RebuildRule, SectionsKeepSignaturesOfTheirOwn)
{
    SectionSignatures signatures;
    signatures.update(WSSection::books, tree("book"), {});
    const quint64 world = signatures.update(WSSection::world, tree("place"), {});
    // A change in books between the two reads must leave the number of the world section alone.
    signatures.update(WSSection::books, tree("other"), {});
    EXPECT_EQ(signatures.signature(WSSection::world), world);
    EXPECT_EQ(signatures.signature(WSSection::books), structureSignature(tree("other")));
}

TEST(RebuildRule, OpenParentsAreThoseExpandedAllTheWayFromTheTop)
{
    const ChildrenMap map = childrenMap(tree("a(b(c(d))),e(f)"));
    // b is missing from the expanded set, so c and d below it do not count although they are
    // listed, and f fails on the closed e. The empty key stands for the top level, which is open
    // without being listed.
    const auto open = visibleExpandedParents(map, {"a", "c", "d", "f"});
    EXPECT_EQ(open, (std::set<std::optional<QString>>{std::nullopt, QStringLiteral("a")}));
}

} // namespace
} // namespace brevadine::app::testing
