// tests/richtext/delta_property_test.cpp: the laws of compose, transform and invert on random Deltas.
// 10^5 cases from a fixed seed; case i draws from its own stream, so a failure names the seed and
// the case, and BREVADINE_PROPERTY_SEED=<seed> replays or explores other seeds.
#include "richtext_test_support.h"
#include "seeded_random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace richtext_test {
namespace {

// Checks algebraic laws of Delta on generated input where a table of examples could not reach far
// enough. For each case it builds a document, two changes made against that document and a third
// made against the result of the first, then compares the two sides of three equations. The
// generators keep changes inside their base, so the laws can be expected to hold without
// exception. The cases depend only on the seed and the case number, so the order of the random
// draws is part of what makes a failure repeatable.
constexpr std::uint64_t kDefaultSeed = 0x5EED'2026'1221ULL;
constexpr int kCases = 100'000;

// A few keys and values, so that random changes meet and conflict often.
AttributeMap randomAttributes(Random &random, bool allowNull)
{
    static const char *const kKeys[] = {"bold", "italic", "color", "header", "worldNode"};
    static const Json kValues[] = {true, "red", "blue", 1, 2};
    AttributeMap attributes;
    // Gives 0 to 2 draws. The same key may be drawn twice, so the result can have fewer entries
    // than draws.
    const int count = random.below(3);
    for (int i = 0; i < count; ++i) {
        const QString key = QString::fromLatin1(kKeys[random.below(5)]);
        // A null asks for a key to be removed, which has a meaning only in a change to existing
        // text; inserts therefore pass false for allowNull.
        if (allowNull && random.percent(30))
            attributes.set(key, nullptr);
        else
            attributes.set(key, kValues[random.below(5)]);
    }
    return attributes;
}

Operation randomInsert(Random &random)
{
    if (random.percent(15))
        return Operation::insert(random.percent(50) ? block_embed::image(QStringLiteral("p.png")) : block_embed::video(QStringLiteral("v")),
                                 randomAttributes(random, false));
    // The emoji takes two UTF-16 units, so later retains and deletes can begin or end in the
    // middle of it.
    static const char16_t *const kChunks[] = {u"a", u"bc", u"\n", u"😀", u"de\nf", u"\xE9"};
    QString text;
    // At least one chunk is taken, so an insert is never empty.
    const int chunks = 1 + random.below(3);
    for (int i = 0; i < chunks; ++i)
        text += QString::fromUtf16(kChunks[random.below(6)]);
    return Operation::insert(text, randomAttributes(random, false));
}

Delta randomDocument(Random &random)
{
    Delta document;
    const int operations = random.below(6);
    for (int i = 0; i < operations; ++i)
        document.push(randomInsert(random));
    // The closing newline gives the document a length of at least 1, even when no operation was
    // drawn.
    document.insert(QStringLiteral("\n"));
    return document;
}

// A change that stays inside a base of the given length.
Delta randomChange(Random &random, qsizetype baseLength)
{
    Delta change;
    qsizetype position = 0;
    // Once the base is used up, a 20 percent chance to go on allows for an insert at its very end.
    while (position < baseLength || random.percent(20)) {
        // Below 20 inserts, 20 to 59 retains, 60 to 84 deletes, and 85 or more ends the change
        // early.
        const int pick = random.below(100);
        if (pick < 20) {
            change.push(randomInsert(random));
            if (position >= baseLength)
                break;
            // An insert uses up none of the base, so the position stays where it is.
            continue;
        }
        if (position >= baseLength)
            break;
        // Cuts the length to what remains: with 2 units left, a drawn 4 becomes 2. Without this
        // the change would reach past its base.
        const qsizetype length = std::min<qsizetype>(1 + random.below(4), baseLength - position);
        if (pick < 60)
            change.retain(length, random.percent(50) ? randomAttributes(random, true) : AttributeMap());
        else if (pick < 85)
            change.remove(length);
        else
            break;   // the rest stays as it is
        position += length;
    }
    return change.trim();
}

TEST(DeltaLaws, HoldOnRandomChanges)
{
    const std::uint64_t seed = propertySeed(kDefaultSeed);
    int failures = 0;
    // The limit is checked between cases, so the last case can still report more than one broken
    // law.
    for (int i = 0; i < kCases && failures < 5; ++i) {
        Random random(seed, i);
        const Delta base = randomDocument(random);
        const Delta a = randomChange(random, base.length());
        const Delta b = randomChange(random, base.length());
        const Delta afterA = base.compose(a);
        // c is applied after a, so it is sized to that result, while a and b both start from the
        // base.
        const Delta c = randomChange(random, afterA.length());

        const auto report = [&](const char *law) {
            ++failures;
            ADD_FAILURE() << law << " fails for seed " << seed << ", case " << i << "\n base " << json(base) << "\n a " << json(a)
                          << "\n b " << json(b) << "\n c " << json(c);
        };
        if (afterA.compose(a.invert(base)) != base)
            report("compose(a, invert(a)) is identity on the base:");
        // The flags are opposite so that both orders agree on ties: if a and b insert at the same
        // place, a's text comes first either way.
        if (afterA.compose(a.transform(b, true)) != base.compose(b).compose(b.transform(a, false)))
            report("transform converges:");
        if (afterA.compose(c) != base.compose(a.compose(c)))
            report("compose is associative:");
    }
}

} // namespace
} // namespace richtext_test
