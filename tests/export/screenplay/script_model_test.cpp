// tests/export/screenplay/script_model_test.cpp: the script model's values (equality that
// ignores metadata order, hashes that agree with it, the stored forms) and the two profiles'
// rules: the layouts, Tab's cycle with its wrap, and the type a new block takes.
#include "export/screenplay/script_model.h"
#include "export/screenplay/script_profile_rules.h"
#include "export/screenplay/stored_script.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::screenplay {
namespace {

using Type = ScriptElementType;
using Profile = ScriptFormatProfile;

// Compares script values built by hand, their hashes, printed forms and stored records, and then
// asks the two rule sets what they answer for given types. This helper turns a JSON literal into
// metadata, so a test can choose the order in which keys are written. Equality and hashing come
// first, since the later tests compare whole values with them. The cycle cases are a table run by
// one parameterised test; the tests share no changing state and can run in any order.
ScriptMetadata metadata(const char *json)
{
    return ScriptMetadata(common::parseJson(json));
}

// Blocks a and b differ only in the order of their metadata keys. Equal values must hash alike,
// because a hash container looks in the bucket of the hash before it compares; otherwise an equal
// block would not be found.
TEST(ScriptModel, MetadataInAnyOrderIsEqualWithTheSameHash)
{
    const ScriptBlock a{QStringLiteral("b1"), Type::action, QStringLiteral("Rain."), metadata(R"({"synopsis":"s","timing":"1m"})")};
    const ScriptBlock b{QStringLiteral("b1"), Type::action, QStringLiteral("Rain."), metadata(R"({"timing":"1m","synopsis":"s"})")};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Nested maps compare by their contents too, and numbers by value.
    EXPECT_EQ(metadata(R"({"fdxAttributes":{"a":"1","b":"2"},"n":1})"), metadata(R"({"n":1.0,"fdxAttributes":{"b":"2","a":"1"}})"));
    // One side says 1 and the other 1.0, so the hash cannot depend on how a number was written,
    // nor on the key order inside the nested map.
    EXPECT_EQ(qHash(metadata(R"({"fdxAttributes":{"a":"1","b":"2"},"n":1})")), qHash(metadata(R"({"n":1.0,"fdxAttributes":{"b":"2","a":"1"}})")));
    // copyWith replaces just the fields that are named, so each inequality here comes from a
    // single change: first the metadata, then the case of one letter in the text.
    EXPECT_NE(a, a.copyWith({.metadata = metadata(R"({"synopsis":"other"})")}));
    EXPECT_NE(a, a.copyWith({.text = QStringLiteral("rain.")}));
}

TEST(ScriptModel, CopiesShareTheirMetadataAndDocumentsCompareInOrder)
{
    const ScriptBlock block{QStringLiteral("b1"), Type::dialogue, QStringLiteral("Hi."), metadata(R"({"synopsis":"s"})")};
    const ScriptBlock copy = block.copyWith();
    EXPECT_EQ(copy, block);
    // Equality would also hold for a copy with a map of its own, so sharing is asked for
    // separately.
    EXPECT_TRUE(copy.metadata.sharesWith(block.metadata));
    EXPECT_TRUE(ScriptBlock{}.metadata.sharesWith(ScriptBlock{}.metadata));   // one empty map
    const ScriptBlock other = block.copyWith({.id = QStringLiteral("b2")});
    // The same two blocks swapped make another document, and so do the same blocks under another
    // profile.
    EXPECT_NE((ScriptDocument{Profile::screen, {block, other}}), (ScriptDocument{Profile::screen, {other, block}}));
    EXPECT_NE((ScriptDocument{Profile::screen, {block}}), (ScriptDocument{Profile::stage, {block}}));
    EXPECT_EQ(textForm(block), QStringLiteral("ScriptBlock(b1, dialogue, \"Hi.\")"));
    EXPECT_EQ(textForm(ScriptDocument{Profile::stage, {block, other}}), QStringLiteral("ScriptDocument(stage, 2 blocks)"));
}

TEST(ScriptModel, StoredFormsReadBack)
{
    EXPECT_EQ(profileFromStored(QStringLiteral("stage")), Profile::stage);
    // Just the exact lower-case word gives the stage profile. Other case, an empty string and an
    // unknown word fall back to screen instead of failing.
    for (const char *text : {"Stage", "STAGE", "screen", "", "radio"})
        EXPECT_EQ(profileFromStored(QString::fromLatin1(text)), Profile::screen) << text;
    // The cast from a running number needs the element types to be numbered from 0 without gaps. A
    // type whose name does not read back to itself fails here.
    for (int i = 0; i < kScriptElementTypeCount; ++i)
        EXPECT_EQ(elementTypeFromName(elementTypeName(Type(i))), Type(i));
    EXPECT_EQ(elementTypeName(Type::centeredText), QStringLiteral("centeredText"));
    EXPECT_EQ(elementTypeLabel(Type::songLyric), QStringLiteral("Song lyric"));
    // Unlike the profile, an element name has no fallback: a wrong first letter already gives no
    // type, and the caller has to handle that.
    EXPECT_EQ(elementTypeFromName(QStringLiteral("SceneHeading")), std::nullopt);
    EXPECT_EQ(textForm(ScriptElementLayout{2, ScriptTextAlign::left, true}), QStringLiteral("ScriptElementLayout(2.0in, ScriptTextAlign.left, upper: true)"));
    EXPECT_EQ(textForm(ScriptElementLayout{4.5, ScriptTextAlign::right, false}), QStringLiteral("ScriptElementLayout(4.5in, ScriptTextAlign.right, upper: false)"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself, so two layouts with the same NaN indent differ. A comparison of
    // raw bytes would call them equal.
    EXPECT_NE((ScriptElementLayout{nan, ScriptTextAlign::left, false}), (ScriptElementLayout{nan, ScriptTextAlign::left, false}));
}

TEST(ScriptModel, StoredRecordsRoundTripInOrderWithTheirMetadata)
{
    // One block without metadata and one with it, so that both stored forms are covered.
    const ScriptDocument script{Profile::stage,
                                {ScriptBlock{QStringLiteral("a"), Type::act, QStringLiteral("ACT ONE"), {}},
                                 ScriptBlock{QStringLiteral("b"), Type::stageDirection, QStringLiteral("Lights up."), metadata(R"({"timing":"10s"})")}}};
    const auto documentId = protocol::Uuid::random();
    protocol::ScreenplayDocument stored;
    stored.profile = QStringLiteral("stage");
    stored.blocks = storedBlocks(script, documentId, protocol::Timestamp::fromMicrosecondsSinceEpoch(0));
    ASSERT_EQ(stored.blocks->size(), 2u);
    // The sort order is the position counted from zero: the second block gets 1.
    EXPECT_EQ((*stored.blocks)[1].sortOrder, 1);
    EXPECT_EQ((*stored.blocks)[1].documentId, documentId);
    // Empty metadata is stored as an absent value, not as an empty object.
    EXPECT_EQ((*stored.blocks)[0].metadataJson, std::nullopt);
    EXPECT_EQ((*stored.blocks)[1].metadataJson, QStringLiteral(R"({"timing":"10s"})"));
    (*stored.blocks)[0].metadataJson = QStringLiteral("[1,2]");   // not an object: no metadata
    const ScriptDocument read = scriptFromStored(stored);
    EXPECT_EQ(read.profile, Profile::stage);
    // The id read back is the stored record's own id as text, so it is compared with the record
    // and not with the "a" the script started from.
    EXPECT_EQ(read.blocks[0].id, (*stored.blocks)[0].id.toString());
    EXPECT_TRUE(read.blocks[0].metadata.isEmpty());
    EXPECT_EQ(read.blocks[1].metadata, script.blocks[1].metadata);
    EXPECT_EQ(read.blocks[1].text, QStringLiteral("Lights up."));
}

// A starting type with the neighbour expected in each direction. The name becomes part of the
// test's name, so it must be unique and hold just letters, digits and underscores.
struct CycleCase
{
    const char *name;
    Profile profile;
    Type from;
    Type forward;
    Type backward;
};

class ProfileCycles : public ::testing::TestWithParam<CycleCase> {};

TEST_P(ProfileCycles, TabAndShiftTabWrap)
{
    const ScriptProfileRules &rules = ScriptProfileRules::forProfile(GetParam().profile);
    EXPECT_EQ(rules.nextElement(GetParam().from), GetParam().forward);
    EXPECT_EQ(rules.previousElement(GetParam().from), GetParam().backward);
}

// A type the profile does not list enters the cycle at its ends: from act, the screen profile goes
// forward to sceneHeading, its first, and back to centeredText, its last. The wrapping cases meet
// the same two ends from inside the list.
INSTANTIATE_TEST_SUITE_P(Profiles, ProfileCycles, ::testing::Values(
    CycleCase{"screen_last_wraps", Profile::screen, Type::centeredText, Type::sceneHeading, Type::shot},
    CycleCase{"screen_first_wraps", Profile::screen, Type::sceneHeading, Type::action, Type::centeredText},
    CycleCase{"screen_parenthetical_before_dialogue", Profile::screen, Type::character, Type::parenthetical, Type::action},
    CycleCase{"screen_foreign_type", Profile::screen, Type::act, Type::sceneHeading, Type::centeredText},
    CycleCase{"stage_last_wraps", Profile::stage, Type::transition, Type::act, Type::songLyric},
    CycleCase{"stage_foreign_type", Profile::stage, Type::action, Type::act, Type::transition}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProfileRules, LayoutsNextTypesAndOneRuleSetEach)
{
    const ScriptProfileRules &screen = ScriptProfileRules::forProfile(Profile::screen);
    const ScriptProfileRules &stage = ScriptProfileRules::forProfile(Profile::stage);
    // The addresses are compared, not the contents: asking twice for a profile gives the same
    // object.
    EXPECT_EQ(&screen, &ScriptProfileRules::forProfile(Profile::screen));
    EXPECT_EQ(screen.elements().size(), 8);
    EXPECT_EQ(stage.elements().size(), 7);
    // Transition is in both profiles but is set differently: indented 4.5 inches on screen and not
    // at all on stage, right-aligned and upper case in both.
    EXPECT_EQ(screen.layoutFor(Type::transition), (ScriptElementLayout{4.5, ScriptTextAlign::right, true}));
    EXPECT_EQ(screen.layoutFor(Type::character), (ScriptElementLayout{2.0, ScriptTextAlign::left, true}));
    EXPECT_EQ(stage.layoutFor(Type::act), (ScriptElementLayout{0.0, ScriptTextAlign::center, true}));
    EXPECT_EQ(stage.layoutFor(Type::transition), (ScriptElementLayout{0.0, ScriptTextAlign::right, true}));
    // A type the profile does not list is set as action.
    EXPECT_FALSE(stage.offers(Type::action));
    EXPECT_EQ(stage.layoutFor(Type::shot), screen.layoutFor(Type::action));
    EXPECT_EQ(screen.layoutFor(Type::songLyric), screen.layoutFor(Type::action));
    // The type after a block does not depend on the profile or on whether the profile lists the
    // block's type: act is foreign to the screen profile and is still followed by action.
    for (const ScriptProfileRules *rules : {&screen, &stage}) {
        EXPECT_EQ(rules->nextAfter(Type::character), Type::dialogue);
        EXPECT_EQ(rules->nextAfter(Type::dialogue), Type::action);
        for (Type type : {Type::sceneHeading, Type::act, Type::songLyric, Type::scene})
            EXPECT_EQ(rules->nextAfter(type), Type::action);
    }
}

} // namespace
} // namespace brevadine::screenplay
