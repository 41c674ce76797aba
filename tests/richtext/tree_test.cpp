// tests/richtext/tree_test.cpp: lengths, offsets and queries of the tree, leaf and block merging, and
// random changes applied to the tree against the same changes composed into its Delta.
#include "richtext_test_support.h"
#include "seeded_random.h"

#include "richtext/document/document.h"
#include "richtext/document/errors.h"
#include "richtext/document/line.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace richtext_test {
namespace {

// Counts root children, so a block is one step however many lines it holds, and the child at index
// must be a plain line for the cast to hold. An index past the end gives null, which the tests do
// not check for.
Line *lineAt(const Root &root, qsizetype index)
{
    Node *node = root.first();
    for (qsizetype i = 0; i < index && node != nullptr; ++i)
        node = node->next();
    return static_cast<Line *>(node);
}

// The newline counts in the line's length but belongs to no leaf, so "ab\n" has length 3 and
// leaves covering 0 to 2. Offset 2 is therefore found only by an inclusive query, and 3 by
// neither.
TEST(TreeQuery, LineOfTwoCharactersFindsItsLeafUpToTheNewline)
{
    const auto root = tree(R"([{"insert":"ab\n"}])");
    const Line *line = lineAt(*root, 0);
    EXPECT_EQ(line->length(), 3);
    EXPECT_TRUE(line->queryChild(2, false).isEmpty());
    const ChildQuery atEnd = line->queryChild(2, true);
    EXPECT_EQ(atEnd.node, line->first());
    EXPECT_EQ(atEnd.offset, 2);
    EXPECT_TRUE(line->queryChild(3, true).isEmpty());
    EXPECT_TRUE(line->queryChild(-1, true).isEmpty());
}

// The first line covers 0 to 2 with its newline, so 3 is the start of the second line rather than
// the end of the first.
TEST(TreeQuery, RootFindsTheLineAndTheOffsetInside)
{
    const auto root = tree(R"([{"insert":"ab\nc\n"}])");
    EXPECT_EQ(root->length(), 5);
    const ChildQuery query = root->queryChild(3, false);
    EXPECT_EQ(query.node, lineAt(*root, 1));
    EXPECT_EQ(query.offset, 0);
    EXPECT_EQ(root->queryChild(1, false).node, lineAt(*root, 0));
    EXPECT_TRUE(root->queryChild(5, false).isEmpty());
}

// Checked through toString() because it shows the leaf borders; a Delta joins neighbouring text of
// equal attributes and would look the same if the three leaves had stayed apart.
TEST(TreeFormat, SplitsALeafAndMergesItBack)
{
    const auto root = tree(R"([{"insert":"abc\n"}])");
    root->retain(1, 1, Style().put(Attribute::bold()));
    EXPECT_EQ(lineAt(*root, 0)->toString(), QStringLiteral("¶ ⟨a⟩ → ⟨b⟩bold → ⟨c⟩ ⏎"));
    root->retain(1, 1, Style().put(Attribute::unset(keys::bold)));
    EXPECT_EQ(lineAt(*root, 0)->toString(), QStringLiteral("¶ ⟨abc⟩ ⏎"));
}

// An embed has length 1, and once it is gone only the newline is left to give the line its length.
TEST(TreeDelete, RemovingTheOnlyEmbedLeavesAnEmptyLine)
{
    const auto root = tree(R"([{"insert":{"image":"p.png"}},{"insert":"\n"}])");
    root->deleteAt(0, 1);
    EXPECT_TRUE(lineAt(*root, 0)->isEmpty());
    EXPECT_EQ(lineAt(*root, 0)->length(), 1);
    EXPECT_EQ(root->length(), 1);
}

TEST(TreeOffsets, FollowALeafInsertedBeforeThem)
{
    const auto root = tree(R"([{"insert":"ab\ncd\n"}])");
    Line *second = lineAt(*root, 1);
    Node *cd = second->first();
    // This read matters: it fills the cache that the two inserts below have to invalidate.
    EXPECT_EQ(cd->documentOffset(), 3);   // cached from here on
    // Bold keeps "x" in a leaf of its own, so the "cd" leaf stays the same node and only its
    // offset moves, from 0 to 1 in the line and from 3 to 4 in the document.
    root->insert(3, QStringLiteral("x"), Style().put(Attribute::bold()));
    ASSERT_EQ(second->first()->next(), cd);
    EXPECT_EQ(cd->offset(), 1);
    EXPECT_EQ(cd->documentOffset(), 4);
    // Three characters with the newline, so 4 becomes 7.
    root->insert(0, QStringLiteral("yy\n"), std::nullopt);   // a line before moves every later line
    EXPECT_EQ(cd->documentOffset(), 7);
    EXPECT_TRUE(cd->containsOffset(7));
    // The range is half open: two characters from 7 cover 7 and 8, and 9 is already outside.
    EXPECT_FALSE(cd->containsOffset(9));
}

// splitAt() returns the leaf that starts at the given offset. At 0 that is the leaf itself, at its
// length the next one, and null at the end of the last leaf. The count of two shows that no empty
// leaf was made on the way.
TEST(TreeSplit, AtEitherEndMakesNoLeaf)
{
    const auto root = tree(R"([{"insert":"ab"},{"insert":"c","attributes":{"bold":true}},{"insert":"\n"}])");
    Line *line = lineAt(*root, 0);
    auto *ab = static_cast<Leaf *>(line->first());
    EXPECT_EQ(ab->splitAt(0), ab);
    EXPECT_EQ(ab->splitAt(2), ab->next());
    EXPECT_EQ(static_cast<Leaf *>(line->last())->splitAt(1), nullptr);
    EXPECT_EQ(line->childCount(), 2);
}

// The cloned line has the header style but no children, although its source holds an image.
// Cloning the image leaf itself throws.
TEST(TreeClone, CopiesStyleNotChildrenAndRefusesEmbeds)
{
    const auto root = tree(R"([{"insert":{"image":"p"}},{"insert":"\n","attributes":{"header":2}}])");
    const std::unique_ptr<Node> copy = lineAt(*root, 0)->clone();
    EXPECT_EQ(copy->style(), styleOf(R"({"header":2})"));
    EXPECT_EQ(static_cast<Line *>(copy.get())->childCount(), 0);
    EXPECT_THROW((void)lineAt(*root, 0)->first()->clone(), NotImplementedError);
}

TEST(TreeBlocks, NeighboursOfEqualStyleMergeAndEmptyBlocksGo)
{
    const auto root = tree(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b\n"},)"
                           R"({"insert":"c"},{"insert":"\n","attributes":{"list":"bullet"}}])");
    // The list line "a", the plain line "b" and the list line "c": the two list blocks stay apart
    // because a line stands between them.
    ASSERT_EQ(root->childCount(), 3);
    // Deleting the plain line between them brings the two lists together: they become one block.
    root->deleteAt(2, 2);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(static_cast<Block *>(root->first())->childCount(), 2);
    EXPECT_EQ(json(root->toDelta()), R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"c"},{"insert":"\n","attributes":{"list":"bullet"}}])");
    // A block whose last line goes disappears.
    const auto single = tree(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b\n"}])");
    // Removes "a" and its newline, which is the block's only line.
    single->deleteAt(0, 2);
    EXPECT_EQ(single->childCount(), 1);
    EXPECT_EQ(single->first()->type(), NodeType::Line);
}

// When lines are joined, the surviving line takes the style of the newline that remains. That is
// the final one, so the header stays even when the text left over comes from the plain first line.
TEST(TreeDelete, TheDocumentsLastNewlineStaysWithItsLine)
{
    const auto root = tree(R"([{"insert":"ab\ncd"},{"insert":"\n","attributes":{"header":1}}])");
    // The range 4 to 5 reaches the final newline, but only "d" goes: the length drops from 6 to 5.
    root->deleteAt(4, 2);   // "d" and the final newline
    EXPECT_EQ(json(root->toDelta()), R"([{"insert":"ab\nc"},{"insert":"\n","attributes":{"header":1}}])");
    // Offsets 1 to 4 are "b", the first newline, "c" and the final newline; the last of them is
    // kept, leaving "a" and its newline.
    root->deleteAt(1, 4);   // everything from "b" to the end
    EXPECT_EQ(json(root->toDelta()), R"([{"insert":"a"},{"insert":"\n","attributes":{"header":1}}])");
    EXPECT_EQ(root->length(), 2);
}

// A document needs content and consists of inserts only: an empty Delta is refused, and so is one
// with a retain after valid text.
TEST(TreeLoad, RefusesWhatIsNoDocument)
{
    EXPECT_THROW((void)Root::fromDelta(Delta()), ArgumentError);
    EXPECT_THROW((void)Root::fromDelta(delta(R"([{"insert":"a\n"},{"retain":1}])")), ArgumentError);
}

// --- random changes: the tree against Delta compose ---

AttributeMap inlineAttributes(Random &random, bool allowNull)
{
    static const char *const kKeys[] = {"bold", "italic", "color", "worldNode"};
    static const Json kValues[] = {true, "red", "blue"};
    AttributeMap attributes;
    for (int i = random.below(3); i > 0; --i)
        attributes.set(QString::fromLatin1(random.pick(kKeys)), allowNull && random.percent(25) ? Json() : random.pick(kValues));
    return attributes;
}

AttributeMap lineAttributes(Random &random, bool allowNull)
{
    // Keys are paired with their values here so that each value fits its key. Two draws may still
    // combine different keys on one line, such as a list with an indent.
    static const std::pair<const char *, Json> kChoices[] = {
        {"header", 1}, {"header", 2}, {"list", "bullet"}, {"list", "ordered"}, {"align", "center"},
        {"code-block", true}, {"blockquote", true}, {"indent", 1}, {"tracked-insert", "Ann"}};
    AttributeMap attributes;
    for (int i = random.below(3); i > 0; --i) {
        const auto &[key, value] = random.pick(kChoices);
        attributes.set(QString::fromLatin1(key), allowNull && random.percent(30) ? Json() : value);
    }
    return attributes;
}

Operation randomTreeInsert(Random &random)
{
    // One draw in five is a newline, one an image, and the other three are text, of which "d\ne"
    // also breaks a line.
    switch (random.below(5)) {
    case 0: return Operation::insert(QStringLiteral("\n"), lineAttributes(random, false));
    case 1: return Operation::insert(block_embed::image(QStringLiteral("p.png")), inlineAttributes(random, false));
    default: break;
    }
    static const char16_t *const kTexts[] = {u"a", u"bc", u"😀", u"d\ne", u"fgh"};
    return Operation::insert(QString::fromUtf16(random.pick(kTexts)), inlineAttributes(random, false));
}

Delta randomTreeDocument(Random &random)
{
    Delta document;
    // Up to seven inserts, possibly none, in which case the document is the single newline added
    // below.
    for (int i = random.below(8); i > 0; --i)
        document.push(randomTreeInsert(random));
    document.insert(QStringLiteral("\n"), random.percent(30) ? lineAttributes(random, false) : AttributeMap());
    return document;
}

// A change the tree takes as the editing rules would make it: formats cover either characters or
// exactly one newline, and the document's final newline stays.
Delta randomTreeChange(Random &random, const QString &text)
{
    Delta change;
    const qsizetype last = text.size() - 1;
    qsizetype position = 0;
    while (position < last) {
        const int pick = random.below(100);
        if (pick < 20) {
            // An insert consumes nothing of the old text, so position stays and further operations
            // may follow at the same place.
            change.push(randomTreeInsert(random));
        } else if (pick < 45) {
            qsizetype end = position;
            // In "ab\ncd\n" from position 1 this stops at 2, so "b" gets an inline format. From 2
            // it does not move at all, and the newline gets a line format instead.
            while (end < last && end - position < 3 && text[end] != u'\n')
                ++end;
            if (end == position)
                change.retain(1, lineAttributes(random, true));   // the newline itself: a line format
            else
                change.retain(end - position, inlineAttributes(random, true));
            // When the newline was formatted, end still equals position, so the step of one is
            // added here; otherwise the same newline could be formatted again and the retains
            // would run ahead of position.
            position = std::max(end, position + 1);
        } else if (pick < 70) {
            // Removals may cross newlines and so join lines and blocks, but are capped before the
            // final one.
            const qsizetype length = std::min<qsizetype>(1 + random.below(4), last - position);
            change.remove(length);
            position += length;
        } else if (pick < 90) {
            const qsizetype length = std::min<qsizetype>(1 + random.below(4), last - position);
            change.retain(length);
            position += length;
        } else {
            // One draw in ten ends the change early, leaving the rest of the text untouched.
            break;
        }
    }
    return change.trim();
}

// The tree's own invariants: lengths and offsets agree with the content, no empty block, no two
// neighbouring blocks or text leaves of one style.
std::string invariantFault(const Root &root)
{
    // Holds only if an embed stands for exactly one character in the plain text, as it does in the
    // lengths.
    if (root.length() != root.toPlainText().size())
        return "root length differs from its text";
    // Advanced only by checkLine, so at each root child it is the sum of all lines before it. A
    // block must start where its first line does.
    qsizetype offset = 0;
    const Node *before = nullptr;
    for (const Node *child = root.first(); child != nullptr; before = child, child = child->next()) {
        if (child->documentOffset() != offset)
            return "cached offset of a root child is stale";
        if (child->type() == NodeType::Block) {
            const auto *block = static_cast<const Block *>(child);
            if (block->isEmpty())
                return "empty block";
            // Such neighbours should have been merged into one block when a change brought them
            // together. A plain line between them resets the comparison, as before is then no
            // block.
            if (before != nullptr && before->type() == NodeType::Block && before->style() == block->style())
                return "neighbouring blocks of one style";
        }
        const auto checkLine = [&](const Line *line) -> std::string {
            if (line->documentOffset() != offset)
                return "cached offset of a line is stale";
            const Node *leftLeaf = nullptr;
            for (const Node *leaf = line->first(); leaf != nullptr; leftLeaf = leaf, leaf = leaf->next()) {
                if (leaf->length() == 0)
                    return "empty leaf";
                // Only text leaves have to merge; two equal images side by side are two characters
                // and stay two leaves.
                if (leftLeaf != nullptr && leaf->type() == NodeType::Text && leftLeaf->type() == NodeType::Text && leaf->style() == leftLeaf->style())
                    return "neighbouring text leaves of one style";
            }
            offset += line->length();
            return {};
        };
        if (child->type() == NodeType::Line) {
            if (std::string fault = checkLine(static_cast<const Line *>(child)); !fault.empty())
                return fault;
        } else {
            for (const Node *line = static_cast<const Block *>(child)->first(); line != nullptr; line = line->next()) {
                if (std::string fault = checkLine(static_cast<const Line *>(line)); !fault.empty())
                    return fault;
            }
        }
    }
    return {};
}

TEST(TreeAgainstDelta, RandomChangesGiveTheComposedDocument)
{
    constexpr std::uint64_t kSeed = 0x7EE5'2026'1221ULL;
    int failures = 0;
    // Stops after five failures, since one mistake in the tree tends to fail many cases and each
    // report prints whole documents.
    for (int i = 0; i < 20'000 && failures < 5; ++i) {
        Random random(kSeed, i);
        Delta document = randomTreeDocument(random);
        const auto root = Root::fromDelta(document);
        // Captures by reference, so it prints the tree as the change left it next to the document
        // from before the change, which is what a replay needs.
        const auto report = [&](const std::string &what, const Delta &change) {
            ++failures;
            ADD_FAILURE() << what << " (case " << i << ")\n document " << json(document) << "\n change " << json(change)
                          << "\n tree " << json(root->toDelta()) << "\n" << root->toString().toStdString();
        };
        // Loading is checked first and the case given up on a difference, because each later step
        // would then differ for the same reason.
        if (root->toDelta() != document) {
            report("loading changed the document", Delta());
            continue;
        }
        // Several steps on one tree matter for the caches: the check after one change reads the
        // offsets, and the next change has to renew them.
        for (int step = 0; step < 3; ++step) {
            const Delta change = randomTreeChange(random, root->toPlainText());
            applyToTree(*root, change);
            const Delta expected = document.compose(change);
            if (root->toDelta() != expected) {
                report("tree and Delta differ", change);
                // Tree and Delta no longer hold the same text, so further steps would compare
                // nothing useful.
                break;
            }
            // Runs only once the content agrees, to find faults of structure that the Delta does
            // not show, such as leaves left unmerged.
            if (const std::string fault = invariantFault(*root); !fault.empty()) {
                report(fault, change);
                break;
            }
            // Done last, so that both reports above still see the document as it was before the
            // change.
            document = expected;
        }
    }
}

} // namespace
} // namespace richtext_test
