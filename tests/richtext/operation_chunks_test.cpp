// tests/richtext/operation_chunks_test.cpp: a chunked operation list composes, inverts and reads
// exactly as the flat Delta it holds, across chunk seams too, and every version stays as it was
// made while later ones share its chunks. Long random lists (hundreds to thousands of operations,
// so many chunks) from a fixed seed; BREVADINE_PROPERTY_SEED=<seed> explores others.
#include "richtext_test_support.h"
#include "seeded_random.h"

#include "richtext/document/operation_chunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace richtext_test {
namespace {

constexpr std::uint64_t kChunkSeed = 0xC4A2'2026'1221ULL;
constexpr int kChunkCases = 2'000;

AttributeMap randomChunkAttributes(Random &random, bool allowNull)
{
    switch (random.below(4)) {
    case 0: return {};
    case 1: return {{"bold", allowNull && random.percent(40) ? Json(nullptr) : Json(true)}};
    case 2: return {{"italic", true}};
    default: return {{"header", int(1 + random.below(2))}};
    }
}

// Alternating attributes keep neighbours from merging: a few hundred operations, many chunks.
Delta randomChunkDocument(Random &random, qsizetype operations)
{
    Delta document;
    while (document.size() < operations) {
        if (random.percent(10))
            document.insert(block_embed::image(QStringLiteral("p.png")), randomChunkAttributes(random, false));
        else
            document.insert(random.percent(30) ? QStringLiteral("a\nb") : QStringLiteral("cd"), randomChunkAttributes(random, false));
    }
    document.insert(QStringLiteral("\n"));
    return document;
}

// A few edits at one place, as typing and formatting make, sometimes at the very start or end.
Delta randomChunkChange(Random &random, qsizetype length)
{
    Delta change;
    qsizetype position = random.percent(10) ? 0 : random.percent(10) ? length - 1 : random.below(length);
    change.retain(position);
    for (int edits = int(1 + random.below(4)); edits > 0 && position < length; --edits) {
        const qsizetype count = std::min<qsizetype>(1 + random.below(150), length - position);
        switch (random.below(3)) {
        case 0: change.insert(QStringLiteral("xy"), randomChunkAttributes(random, false)); break;
        case 1: change.remove(count); position += count; break;
        default: change.retain(count, randomChunkAttributes(random, true)); position += count; break;
        }
    }
    return change.trim();
}

TEST(OperationChunksLaws, ComposeInvertAndReadAsTheFlatList)
{
    const std::uint64_t seed = propertySeed(kChunkSeed);
    int failures = 0;
    for (int i = 0; i < kChunkCases && failures < 5; ++i) {
        Random random(seed, i);
        const Delta flat = randomChunkDocument(random, 100 + random.below(400));
        const OperationChunks chunks(flat);
        const Delta change = randomChunkChange(random, flat.length());
        const auto report = [&](const char *law) {
            ++failures;
            ADD_FAILURE() << law << " for seed " << seed << ", case " << i << "\n document " << json(flat) << "\n change " << json(change);
        };
        if (chunks.toDelta() != flat)
            report("the chunks do not hold the list");
        const OperationChunks composed = chunks.composed(change);
        if (composed.toDelta() != flat.compose(change) || composed.length() != flat.compose(change).length())
            report("composing differs from the flat list's");
        if (chunks.invert(change) != change.invert(flat))
            report("inverting differs from the flat list's");

        OperationIterator mine(chunks);
        DeltaIterator theirs(flat);
        while (mine.hasNext() || theirs.hasNext()) {
            const qsizetype step = 1 + random.below(90);
            std::optional<Operation> skipped;
            if (random.percent(50)) {
                skipped = mine.skip(step);
                std::optional<Operation> last;
                for (qsizetype left = step; left > 0 && theirs.hasNext();) {
                    last = theirs.next(left);
                    left -= last->length();
                }
                if (!theirs.hasNext() && !mine.hasNext())
                    break;   // past the end the two count the rest differently, and nothing is left to read
                if (skipped != last) {
                    report("skip differs from reading the same length");
                    break;
                }
            } else if (mine.next(step) != theirs.next(step)) {
                report("next differs");
                break;
            }
        }
    }
}

// Typing through a long list: each version composes from the one before, and the versions kept
// aside (as a change's "before" and the history keep them) still hold what they held.
TEST(OperationChunksLaws, EveryVersionStaysWholeWhileLaterOnesShareIt)
{
    const std::uint64_t seed = propertySeed(kChunkSeed);
    for (int i = 0; i < 4; ++i) {
        Random random(seed, kChunkCases + i);
        std::vector<std::pair<OperationChunks, Delta>> kept;
        OperationChunks chunks(randomChunkDocument(random, 3'000 + random.below(2'000)));
        Delta flat = chunks.toDelta();
        for (int step = 0; step < 200; ++step) {
            const Delta change = randomChunkChange(random, flat.length());
            ASSERT_EQ(chunks.invert(change), change.invert(flat)) << "seed " << seed << ", case " << i << ", step " << step;
            if (step % 20 == 0)
                kept.emplace_back(chunks, flat);
            chunks = chunks.composed(change);
            flat = flat.compose(change);
            ASSERT_EQ(chunks.length(), flat.length()) << "seed " << seed << ", case " << i << ", step " << step;
        }
        EXPECT_EQ(chunks.toDelta(), flat) << "seed " << seed << ", case " << i;
        for (const auto &[version, content] : kept)
            EXPECT_EQ(version.toDelta(), content) << "an earlier version changed, seed " << seed << ", case " << i;
        // Skipping far into the list lands where reading it span by span does.
        const qsizetype target = random.below(flat.length());
        OperationIterator mine(chunks);
        DeltaIterator theirs(flat);
        std::optional<Operation> last;
        for (qsizetype left = target; left > 0;) {
            last = theirs.next(left);
            left -= last->length();
        }
        EXPECT_EQ(mine.skip(target), last) << "seed " << seed << ", case " << i << ", skip to " << target;
        EXPECT_EQ(mine.next(), theirs.next()) << "seed " << seed << ", case " << i << ", after a skip to " << target;
    }
}

// Plain prose as it is stored, pasted and imported: one insert, here of paragraphs, one long
// paragraph without a space, and one of emoji (surrogate pairs).
struct LongInsertCase
{
    const char *name;
    bool spaced;   // words between spaces: no piece may cut one
    std::function<QString(qsizetype)> text;
};

class OperationChunksOfOneLongInsert : public ::testing::TestWithParam<LongInsertCase> {};

// The list holds the insert in pieces: reading them in turn gives back the text, a piece never
// ends inside a word that has room in a piece nor between the halves of a surrogate pair, and
// typing, deleting and formatting through it compose and invert as the flat list does.
TEST_P(OperationChunksOfOneLongInsert, ReadsComposesAndInvertsAsTheFlatList)
{
    const std::uint64_t seed = propertySeed(kChunkSeed);
    Random random(seed, 7);
    Delta flat;
    flat.insert(GetParam().text(60'000) + QStringLiteral("\n"));
    OperationChunks chunks(flat);
    ASSERT_EQ(chunks.toDelta(), flat);
    for (int step = 0; step < 300; ++step) {
        const Delta change = randomChunkChange(random, flat.length());
        ASSERT_EQ(chunks.invert(change), change.invert(flat)) << "seed " << seed << ", step " << step;
        chunks = chunks.composed(change);
        flat = flat.compose(change);
        ASSERT_EQ(chunks.length(), flat.length()) << "seed " << seed << ", step " << step;
    }
    EXPECT_EQ(chunks.toDelta(), flat);

    std::vector<Operation> pieces;
    for (OperationIterator it(chunks); it.hasNext();)
        pieces.push_back(it.next());
    QString read;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QString &text = pieces[i].text();
        // Neighbours of the same attributes are the pieces of one cut insert.
        const bool cut = i + 1 < pieces.size() && pieces[i + 1].isTextInsert() && !text.isEmpty()
                         && pieces[i + 1].attributes() == pieces[i].attributes();
        if (cut) {
            EXPECT_FALSE(text.back().isHighSurrogate()) << "a piece ends inside a surrogate pair at " << read.size();
            if (GetParam().spaced) {
                EXPECT_TRUE(text.back() == u' ' || text.back() == u'\n') << "a piece cuts a word at " << read.size() + text.size();
            }
        }
        read += text;
    }
    QString expected;
    for (const Operation &operation : flat.operations())
        expected += operation.text();
    EXPECT_EQ(read, expected);
    EXPECT_GT(pieces.size(), 40u) << "the long insert is held whole";
}

INSTANTIATE_TEST_SUITE_P(Texts, OperationChunksOfOneLongInsert, ::testing::Values(
    LongInsertCase{"paragraphs", true, [](qsizetype length) {
        QString text;
        while (text.size() < length)
            text += QStringLiteral("The rain kept on against the window while she wrote. ").repeated(4) + u'\n';
        return text;
    }},
    LongInsertCase{"one_word", false, [](qsizetype length) { return QString(length, u'w'); }},
    LongInsertCase{"emoji", false, [](qsizetype length) { return QStringLiteral("\U0001F600").repeated(length / 2); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace richtext_test
