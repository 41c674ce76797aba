// tests/richtext/tree_index_test.cpp: long documents (hundreds of lines, blocks, a line of hundreds
// of leaves) edited at random places as typing does: the tree, its children's offset index and the
// chunked operation list stay one content, and every query answers as a walk over the children
// would. From a fixed seed; BREVADINE_PROPERTY_SEED=<seed> explores others.
#include "richtext_test_support.h"
#include "seeded_random.h"

#include "richtext/document/document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace richtext_test {
namespace {

// The default handed to propertySeed(); another value gives other documents and edits.
constexpr std::uint64_t kTreeIndexSeed = 0x1DE7'2026'1227ULL;
constexpr int kTreeIndexCases = 6;
// With six cases this makes 1,800 edits, and the whole tree is walked after each one, so the run
// time grows with both counts and with the document's length.
constexpr int kEditsPerCase = 300;

// Two of the four draws give no style, so plain text is as frequent as styled text.
AttributeMap inlineStyle(Random &random)
{
    switch (random.below(4)) {
    case 0: return {{"bold", true}};
    case 1: return {{"italic", true}};
    default: return {};
    }
}

AttributeMap lineStyle(Random &random)
{
    switch (random.below(6)) {
    case 0: return {{"list", "bullet"}};
    case 1: return {{"list", "ordered"}};
    case 2: return {{"header", 2}};
    case 3: return {{"blockquote", true}};
    default: return {};
    }
}

// Paragraphs of a few runs, lines in lists and quotes (so blocks), and one paragraph of alternating
// runs: a line with hundreds of leaves.
Delta longDocument(Random &random)
{
    Delta document;
    for (int line = 0; line < 400; ++line) {
        // One to three runs, so no paragraph starts out empty.
        for (int run = int(1 + random.below(3)); run > 0; --run)
            document.insert(QStringLiteral("words "), inlineStyle(random));
        document.insert(QStringLiteral("\n"), lineStyle(random));
        if (line == 200) {
            // Alternating the styles keeps the runs apart; neighbours of one style would join into
            // a single leaf and the line would not be long in leaves.
            for (int run = 0; run < 300; ++run)
                document.insert(QStringLiteral("ab"), run % 2 ? AttributeMap{{"bold", true}} : AttributeMap{{"italic", true}});
            // Ends the long line; without it the next paragraph's runs would join it.
            document.insert(QStringLiteral("\n"));
        }
    }
    return document;
}

// One edit at one place, as the editing rules make them: formats cover characters of one line or
// exactly one newline, and the final newline stays.
Delta randomEdit(Random &random, const QString &text)
{
    // The index of the final newline. It must stay above 0 for the draw below: the document starts
    // with at least 400 * 7 + 601 = 3,401 characters, and 300 edits remove at most 5 each, or
    // 1,500 in all.
    const qsizetype last = text.size() - 1;
    const qsizetype position = random.below(last);
    Delta change;
    change.retain(position);
    switch (random.below(5)) {
    case 0: {
        static const char16_t *const kTexts[] = {u"x", u"yz ", u"\n", u"p\nq", u"😀"};
        const QString inserted = QString::fromUtf16(random.pick(kTexts));
        // Only a lone newline takes a line style; "p\nq" splits a line and carries an inline style
        // over its whole length.
        change.insert(inserted, inserted == u"\n" ? lineStyle(random) : inlineStyle(random));
        break;
    }
    case 1:
        // The cap spares the final newline: at the last allowed position, last - 1, just one
        // character can go. Shorter of the two, the removal may still cross other newlines and
        // join lines.
        change.remove(std::min<qsizetype>(1 + random.below(5), last - position));
        break;
    case 2: {
        // Always found, since the text ends in a newline and position lies before it. When
        // position is itself on a newline, the retain in front has length 0.
        const qsizetype newline = text.indexOf(u'\n', position);
        change.retain(newline - position).retain(1, lineStyle(random));
        break;
    }
    default: {
        qsizetype end = position;
        // Stops at the newline so that an inline format stays within one line, and after eight
        // characters. Starting on a newline leaves a length of 0, which formats nothing.
        while (end < last && end - position < 8 && text[end] != u'\n')
            ++end;
        AttributeMap format = inlineStyle(random);
        // A null value asks for bold to be taken away, which lets leaves that were split by a
        // format join again.
        if (random.percent(30))
            format = {{"bold", nullptr}};
        change.retain(end - position, format);
        break;
    }
    }
    return change.trim();
}

// queryChild as its comment puts it, by walking the children.
ChildQuery walkedQuery(const RichContainer &container, qsizetype offset, bool inclusive)
{
    // Without this a negative offset would pass the length test below and return the first child.
    if (offset < 0)
        return {};
    for (const Node *child = container.first(); child != nullptr; child = child->next()) {
        // A strict comparison gives a boundary to the child that starts there: with children of
        // lengths 3 and 2, offset 3 is the second child at 0.
        if (offset < child->length())
            return {const_cast<Node *>(child), offset};
        offset -= child->length();
    }
    // What remains of the offset is now the distance past the last child, so 0 means exactly its
    // end. In a line "ab\n" offset 2 ends here, while 3 leaves 1 and finds nothing, as the newline
    // has no leaf.
    if (inclusive && offset == 0 && container.last() != nullptr)
        return {container.last(), container.last()->length()};
    return {};
}

// Returns an empty string when the index and the walk agree, otherwise a description of the first
// difference.
std::string queryFault(const RichContainer &container, Random &random)
{
    const qsizetype length = container.length();
    // Both ends and one step beyond each are probed every time. For a line, whose length counts
    // the newline, length - 1 is the end of its leaves.
    const qsizetype probes[] = {0, length, length - 1, random.below(length + 1), random.below(length + 1), length + 1, -1};
    for (const qsizetype offset : probes) {
        for (const bool inclusive : {false, true}) {
            const ChildQuery mine = container.queryChild(offset, inclusive);
            const ChildQuery walked = walkedQuery(container, offset, inclusive);
            // The offset counts only when a child was found.
            if (mine.node != walked.node || (mine.node != nullptr && mine.offset != walked.offset))
                return "queryChild(" + std::to_string(offset) + ", " + (inclusive ? "inclusive" : "exclusive")
                     + ") differs from a walk over " + container.toString().left(200).toStdString();
        }
    }
    return {};
}

// Every container's queries, every child's offset and the document offsets of the lines.
std::string indexFault(const Root &root, Random &random)
{
    if (std::string fault = queryFault(root, random); !fault.empty())
        return fault;
    // Two running sums: rootOffset moves by whole root children, documentOffset by lines,
    // including those inside blocks. checkLine advances the second, so it has to run exactly once
    // for each line, in document order.
    qsizetype documentOffset = 0;
    qsizetype rootOffset = 0;
    for (const Node *child = root.first(); child != nullptr; child = child->next()) {
        if (child->offset() != rootOffset)
            return "offset of a root child differs from the sum of the lengths before it";
        rootOffset += child->length();
        const auto checkLine = [&](const Line &line) -> std::string {
            if (line.documentOffset() != documentOffset)
                return "document offset of a line differs from the sum of the lengths before it";
            qsizetype leafOffset = 0;
            for (const Node *leaf = line.first(); leaf != nullptr; leaf = leaf->next()) {
                if (leaf->offset() != leafOffset)
                    return "offset of a leaf differs from the sum of the lengths before it";
                leafOffset += leaf->length();
            }
            documentOffset += line.length();
            // Each queryFault() makes 14 queries, each with its own walk, so only about a tenth of
            // the lines is probed per pass; offsets are checked on all of them.
            return random.percent(10) ? queryFault(line, random) : std::string();
        };
        if (child->type() == NodeType::Line) {
            if (std::string fault = checkLine(static_cast<const Line &>(*child)); !fault.empty())
                return fault;
            continue;
        }
        const auto &block = static_cast<const Block &>(*child);
        if (std::string fault = queryFault(block, random); !fault.empty())
            return fault;
        for (const Node *line = block.first(); line != nullptr; line = line->next()) {
            if (std::string fault = checkLine(static_cast<const Line &>(*line)); !fault.empty())
                return fault;
        }
    }
    return {};
}

TEST(TreeIndex, LongDocumentsEditedAnywhereAnswerAsAWalkWould)
{
    const std::uint64_t seed = propertySeed(kTreeIndexSeed);
    for (int i = 0; i < kTreeIndexCases; ++i) {
        // A generator of its own for each case, so a reported case can be replayed without running
        // those before it.
        Random random(seed, i);
        Delta expected = longDocument(random);
        Document document = Document::fromDelta(expected, [] { return qint64(0); });
        for (int edit = 0; edit < kEditsPerCase; ++edit) {
            // The edit is drawn from the current text, so its positions fit the document it is
            // applied to.
            const Delta change = randomEdit(random, document.toPlainText());
            document.compose(change, ChangeSource::Local);
            // The expected content comes from Delta composition alone and never from the tree,
            // which keeps the comparison independent.
            expected = expected.compose(change);
            const auto where = [&] { return "seed " + std::to_string(seed) + ", case " + std::to_string(i) + ", edit "
                                            + std::to_string(edit) + ", change " + json(change); };
            // The tree and the operation list are compared separately, since one can be right
            // while the other has drifted.
            ASSERT_EQ(document.root().toDelta(), expected) << "the tree differs, " << where();
            ASSERT_EQ(document.toDelta(), expected) << "the operation list differs, " << where();
            // The probes draw from the same generator as the edits, so changing how many are made
            // also changes the later edits of a seed.
            const std::string fault = indexFault(document.root(), random);
            ASSERT_TRUE(fault.empty()) << fault << ", " << where();
        }
    }
}

} // namespace
} // namespace richtext_test
