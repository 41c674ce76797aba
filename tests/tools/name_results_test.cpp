// tests/tools/name_results_test.cpp: reading generated names (any text the model writes), the
// folder a name is filed under, and the names of a history entry.
#include "app/tools/name_results.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace nameResults;
using protocol::Uuid;
using protocol::WorldNode;
using protocol::WorldNodeType;

// One row of the table below: a generated result as the model wrote it, and the two pieces that
// bareName and note must each give back for it.
struct SplitCase
{
    // Becomes the last part of the generated test's name, so it must be unique among the rows and
    // hold only letters, digits and underscores.
    const char *name;
    QString result;
    QString bare;
    // No value means no closed parenthesis pair was found, while an empty string means a pair with
    // nothing in it, as in "Bram ()".
    std::optional<QString> note;
};
class NameSplit : public ::testing::TestWithParam<SplitCase> {};

// Both functions read the same raw text independently, so a result can yield a name without a
// note: "Yara (unfinished" gives "Yara" and no note.
TEST_P(NameSplit, GivesTheNameAndTheFirstNote)
{
    EXPECT_EQ(bareName(GetParam().result), GetParam().bare);
    EXPECT_EQ(note(GetParam().result), GetParam().note);
}

// The name is what stands before the first opening parenthesis, trimmed at both ends, even if that
// parenthesis never closes. A note needs a closing one after the opening one, so "Odd ) name (
// here" has none, and its inner spaces are kept. Control characters inside either piece survive;
// only the line break at the end of the name is trimmed away.
INSTANTIATE_TEST_SUITE_P(Results, NameSplit, ::testing::Values(
    SplitCase{"name_and_note", "Mira Ashfen (warm but secretive herbalist)", "Mira Ashfen", "warm but secretive herbalist"},
    SplitCase{"no_parentheses", "  Corin Vale  ", "Corin Vale", std::nullopt},
    SplitCase{"two_notes", "Tess Rook (a smuggler) (eldest)", "Tess Rook", "a smuggler"},
    SplitCase{"reversed", "Odd ) name ( here", "Odd ) name", std::nullopt},
    SplitCase{"note_untrimmed", "Ilse ( quiet )", "Ilse", " quiet "},
    SplitCase{"empty_note", "Bram ()", "Bram", ""},
    SplitCase{"only_open", "Yara (unfinished", "Yara", std::nullopt},
    SplitCase{"only_close", "Yara unfinished)", "Yara unfinished)", std::nullopt},
    SplitCase{"starts_with_note", "(no name) at all", "", "no name"},
    SplitCase{"empty", "", "", std::nullopt},
    SplitCase{"control_characters", QStringLiteral("Na\tme\n(n\u0001o)"), QStringLiteral("Na\tme"), QStringLiteral("n\u0001o")}),
    [](const auto &info) { return std::string(info.param.name); });

// Leaves the id as WorldNode's own construction sets it. The filing tests need those ids to differ
// from node to node, since children are tied to folders by parentId.
WorldNode node(QString name, WorldNodeType type, std::optional<Uuid> parent = std::nullopt)
{
    WorldNode made;
    made.name = std::move(name);
    made.type = type;
    made.parentId = parent;
    return made;
}

TEST(NameFiling, TheFirstMatchingFolderInServerOrderTakesTheEntryAtTheEndOfItsChildren)
{
    const WorldNode places = node(QStringLiteral("Places"), WorldNodeType::folder);
    const WorldNode locations = node(QStringLiteral("Locations"), WorldNodeType::folder);
    // Locations comes before Places although it was made second, so the order of this list
    // decides. It has two children, Old Mill and Dock, giving sort order 2; Harbour belongs to
    // Places and is not counted.
    const std::vector<WorldNode> nodes{locations, places, node(QStringLiteral("Harbour"), WorldNodeType::location, places.id),
                                       node(QStringLiteral("Old Mill"), WorldNodeType::location, locations.id),
                                       node(QStringLiteral("Dock"), WorldNodeType::location, locations.id)};
    const FilingPlace place = filingPlace(nodes, WorldNodeType::location);
    ASSERT_TRUE(place.folder.has_value());
    EXPECT_EQ(place.folder->id, locations.id) << "listed first";
    EXPECT_EQ(place.sortOrder, 2);
}

TEST(NameFiling, FolderNamesMatchWholeInAnyCaseElseTheEntryGoesToTheTop)
{
    const WorldNode mixed = node(QStringLiteral("cHaRaCtErS"), WorldNodeType::folder);
    const WorldNode character = node(QStringLiteral("Character"), WorldNodeType::location);   // not a folder
    // The location named "Character" comes first and must be passed over for the real folder,
    // whose one child, Ana, makes the next sort order 1.
    const std::vector<WorldNode> matching{character, mixed, node(QStringLiteral("Ana"), WorldNodeType::character, mixed.id)};
    EXPECT_EQ(filingPlace(matching, WorldNodeType::character).folder->id, mixed.id);
    EXPECT_EQ(filingPlace(matching, WorldNodeType::character).sortOrder, 1);

    const WorldNode main = node(QStringLiteral("Main Characters"), WorldNodeType::folder);
    // Neither folder matches: one has an extra word, the other a leading space that is not
    // trimmed. Three nodes have no parent and Ana has one, so the top-level position is 3.
    const std::vector<WorldNode> none{main, node(QStringLiteral(" Characters"), WorldNodeType::folder), character,
                                      node(QStringLiteral("Ana"), WorldNodeType::character, main.id)};
    const FilingPlace top = filingPlace(none, WorldNodeType::character);
    EXPECT_FALSE(top.folder.has_value());
    EXPECT_EQ(top.sortOrder, 3) << "every top-level node counts, folders included";

    EXPECT_EQ(filingPlace(matching, WorldNodeType::business).folder, std::nullopt);
    EXPECT_EQ(filingPlace({}, WorldNodeType::business).sortOrder, 0);
}

TEST(NameFiling, TypesMapToWorldEntriesAndTitlesToNone)
{
    EXPECT_EQ(worldNodeTypeFor(QStringLiteral("Character")), WorldNodeType::character);
    EXPECT_EQ(worldNodeTypeFor(QStringLiteral("Place")), WorldNodeType::location);
    EXPECT_EQ(worldNodeTypeFor(QStringLiteral("Organization")), WorldNodeType::business);
    EXPECT_EQ(worldNodeTypeFor(QStringLiteral("Title")), std::nullopt);
    // Type names are matched with exact case, unlike folder names.
    EXPECT_EQ(worldNodeTypeFor(QStringLiteral("character")), std::nullopt);
    // The list comparison fixes the order of the names as well as their content.
    EXPECT_EQ(folderNamesFor(WorldNodeType::business),
              (QStringList{QStringLiteral("organizations"), QStringLiteral("organization"), QStringLiteral("businesses"), QStringLiteral("business")}));
    EXPECT_TRUE(folderNamesFor(WorldNodeType::magic).isEmpty());
}

TEST(HistoryResults, OnlyAnArrayOfTextsGivesNames)
{
    // The raw string needs the delimiter j because the text itself contains a parenthesis followed
    // by a quote, which would end a plain raw literal early.
    EXPECT_EQ(decodeResults(QStringLiteral(R"j(["Ana (a)", "Bo"])j")), (QStringList{QStringLiteral("Ana (a)"), QStringLiteral("Bo")}));
    // Entries that are not text are dropped one by one, and the remaining names keep their order.
    EXPECT_EQ(decodeResults(QStringLiteral(R"j(["Ana", 5, null, "Bo"])j")), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bo")}));
    // Covers unparsable text as well as valid JSON that is not an array; each gives an empty list.
    for (const char *odd : {"", "not json", "{\"a\": 1}", "\"Ana\"", "[\"unterminated"})
        EXPECT_TRUE(decodeResults(QString::fromLatin1(odd)).isEmpty()) << odd;
}

} // namespace
} // namespace brevadine::app::testing
