// tests/world_mentions/world_node_mentions_test.cpp: which words of a scene name which world
// nodes (a table of names against texts), the marks a scan writes, and the records it reports.
#include "app/components/manuscript/world_node_mentions.h"

#include "richtext/document/app_attributes.h"
#include "richtext/document/document.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace brevadine::app;
using namespace brevadine::protocol;
using namespace Qt::StringLiterals;

struct NodeSpec
{
    QString name;
    std::vector<QString> tags;
};

std::vector<WorldNode> nodesOf(const std::vector<NodeSpec> &specs)
{
    std::vector<WorldNode> nodes;
    for (const NodeSpec &spec : specs) {
        WorldNode node;
        node.name = spec.name;
        node.type = WorldNodeType::character;
        // A spec without tags leaves the node's tags untouched instead of setting an empty list.
        if (!spec.tags.empty())
            node.tags = spec.tags;
        nodes.push_back(node);
    }
    return nodes;
}

struct Expected
{
    QString matchedText;
    qsizetype start;
    // The order is part of the expectation, because the ids are compared as lists: {1, 0} and {0,
    // 1} are different results.
    std::vector<int> nodes;   // indices into the case's nodes, in match order
};

struct MatchCase
{
    const char *name;
    std::vector<NodeSpec> nodes;
    QString text;
    std::vector<Expected> expected;
};

class Matcher : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Matcher, FindsWholeWordMentions)
{
    const MatchCase &row = GetParam();
    const std::vector<WorldNode> nodes = nodesOf(row.nodes);
    const QList<WorldNodeMentionMatch> matches = findWorldNodeMentionMatches(row.text, nodes);
    // Must be fatal: the loop indexes the expected rows by match number, and an extra match would
    // read past their end.
    ASSERT_EQ(matches.size(), qsizetype(row.expected.size()));
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const Expected &want = row.expected[size_t(i)];
        EXPECT_EQ(matches[i].matchedText, want.matchedText) << i;
        EXPECT_EQ(matches[i].start, want.start) << i;
        // Lengths and offsets count QString's UTF-16 units, so they can be used directly as
        // positions in the text.
        EXPECT_EQ(matches[i].length, want.matchedText.size()) << i;
        QList<Uuid> ids;
        for (const int node : want.nodes)
            ids.append(nodes[size_t(node)].id);
        EXPECT_EQ(matches[i].nodeIds, ids) << i;
    }
}

// Matching ignores case but reports the text's own spelling. In the first row "JOHN_" at 20 is no
// match, since an underscore continues a word, while "JOHN" at 30 is. In the regex row, a dot read
// as a wildcard would also match "AxB" at 16. Where a word is shared, the longer-named node comes
// first: "Mary" gives Mary Jones, then Mary Ann. Each row's name becomes part of the test's name,
// so it may hold only letters, digits and underscores, and must be unique.
INSTANTIATE_TEST_SUITE_P(Names, Matcher, ::testing::Values(
    MatchCase{"whole_names_only", {{u"John"_s}}, u"John met Johnny and JOHN_ and JOHN.\n"_s, {{u"John"_s, 0, {0}}, {u"JOHN"_s, 30, {0}}}},
    MatchCase{"possessives_and_brackets", {{u"Ann"_s}}, u"Ann's hat (Ann) Anna\n"_s, {{u"Ann"_s, 0, {0}}, {u"Ann"_s, 11, {0}}}},
    MatchCase{"longer_name_first_shared_word_names_both", {{u"John"_s}, {u"John Smith"_s}}, u"John Smith met John.\n"_s,
              {{u"John Smith"_s, 0, {1}}, {u"John"_s, 15, {1, 0}}}},
    MatchCase{"shared_first_name_splits_the_shorter_name", {{u"Mary Ann"_s}, {u"Mary Jones"_s}}, u"Mary Ann sings.\n"_s,
              {{u"Mary"_s, 0, {1, 0}}, {u"Ann"_s, 5, {0}}}},
    MatchCase{"regex_metacharacters_are_literal", {{u"C++ (Prime)"_s}, {u"A.B"_s}}, u"C++ (Prime) met AxB and A.B.\n"_s,
              {{u"C++ (Prime)"_s, 0, {0}}, {u"A.B"_s, 24, {1}}}},
    MatchCase{"the_is_never_a_term", {{u"The Order"_s}, {u"the"_s, {u"Elders"_s}}}, u"An order met the Elders.\n"_s,
              {{u"order"_s, 3, {0}}, {u"Elders"_s, 17, {1}}}},
    MatchCase{"short_words_are_no_terms", {{u"Al Brown"_s}}, u"Al came. Brown left. Al Brown stayed.\n"_s,
              {{u"Brown"_s, 9, {0}}, {u"Al Brown"_s, 21, {0}}}},
    MatchCase{"letters_outside_ascii_are_boundaries", {{u"Zoe"_s}}, u"éZoeé\n"_s, {{u"Zoe"_s, 1, {0}}}},
    MatchCase{"only_a_line_break", {{u"John"_s}}, u"\n"_s, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WorldNodeMarks, MarkMatchesClearTheRestAndLeaveLineBreaks)
{
    using namespace brevadine::richtext;
    // The plain text is "Old John Smith met\nJohn.\n", which puts "John Smith" at 4, the header's
    // line break at 18, the second "John" at 19 and its full stop at 23. The offsets checked below
    // come from this layout.
    const std::vector<WorldNode> nodes = nodesOf({{u"John"_s}, {u"John Smith"_s}});
    Document scene = Document::fromDelta(Delta()
                                             .insert(u"Old"_s, AttributeMap{{u"worldNode"_s, toJson(u"stale"_s)}})
                                             .insert(u" John Smith met"_s)
                                             .insert(u"\n"_s, AttributeMap{{u"header"_s, Json(1)}})
                                             .insert(u"John.\n"_s));
    const QString text = scene.toPlainText();
    const QList<WorldNodeMentionMatch> matches = findWorldNodeMentionMatches(text, nodes);
    // The marks are a delta made for this exact text, so it has to be composed before anything
    // else edits the document, or its offsets would land on other words.
    scene.compose(worldNodeMarks(text, matches), ChangeSource::Silent);

    // Reads the style of the single character at the offset. A null string stands for a character
    // without the attribute, which is what the checks for unmarked text compare with.
    const auto markAt = [&](qsizetype offset) {
        const Style style = scene.collectStyle(offset, 1);
        const auto attribute = std::ranges::find(style.attributes(), u"worldNode"_s, &Attribute::key);
        return attribute == style.attributes().end() ? QString() : brevadine::richtext::toQString(attribute->value());
    };
    EXPECT_EQ(markAt(0), QString());   // the stale mark is gone
    EXPECT_EQ(worldNodeIds(markAt(4)), QList<QUuid>{nodes[1].id.toQUuid()});
    // A lone "John" fits both nodes, so one mark carries two ids, and reading it back keeps the
    // match order, John Smith first.
    EXPECT_EQ(worldNodeIds(markAt(19)), (QList<QUuid>{nodes[1].id.toQUuid(), nodes[0].id.toQUuid()}));
    // The full stop right after "John" is unmarked, so the mark ends exactly with the matched
    // word.
    EXPECT_EQ(markAt(23), QString());
    EXPECT_EQ(scene.queryChild(0).line->style().attributes().size(), 1);   // the header stays
    EXPECT_EQ(scene.toPlainText(), text);
}

TEST(WorldNodeMentions, RecordsOnePerNodeOfEachMatchAndFoldersAreLeftOut)
{
    const std::vector<WorldNode> nodes = nodesOf({{u"John"_s}, {u"John Smith"_s}});
    // The first match names only John Smith and gives one record. The second, "John" at 15, names
    // both nodes and gives two, so there are three records, and the last belongs to nodes[0].
    const QList<WorldNodeMentionMatch> matches = findWorldNodeMentionMatches(u"John Smith met John.\n"_s, nodes);
    const Uuid scene = Uuid::random();
    const Uuid project = Uuid::random();
    const Timestamp now = Timestamp::now();
    const std::vector<WorldNodeMention> records = mentionRecords(scene, project, matches, now);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].worldNodeId, nodes[0].id);
    EXPECT_EQ(records[2].charOffset, 15);
    EXPECT_EQ(records[2].charLength, 4);
    EXPECT_EQ(records[2].sceneId, scene);
    EXPECT_EQ(records[2].projectId, project);
    // These two records share a scene and a place in the text, yet each needs an id of its own.
    EXPECT_NE(records[1].id, records[2].id);

    WorldNode folder;
    folder.type = WorldNodeType::folder;
    folder.name = u"People"_s;
    folder.children = RecordList<WorldNode>(nodes);
    // The folder itself is dropped and its two children take its place, followed by the node
    // listed beside it: 2 + 1 = 3. That node is also one of the children and appears twice, so
    // flattening does not remove duplicates.
    const std::vector<WorldNode> flat = flattenWorldNodes({folder, nodes[0]});
    ASSERT_EQ(flat.size(), 3u);
    // The second child comes before the folder's sibling, so a folder is expanded where it stands.
    EXPECT_EQ(flat[1].name, u"John Smith"_s);
}

// The second argument, whether Control is held, decides only for WhileControlPressed. Off stays
// hidden with the key down, and Always shows without it.
TEST(WorldNodeMentions, LinksShowByTheSetting)
{
    EXPECT_FALSE(worldNodeLinksVisible(WorldNodeLinksVisibility::Off, true));
    EXPECT_TRUE(worldNodeLinksVisible(WorldNodeLinksVisibility::Always, false));
    EXPECT_FALSE(worldNodeLinksVisible(WorldNodeLinksVisibility::WhileControlPressed, false));
    EXPECT_TRUE(worldNodeLinksVisible(WorldNodeLinksVisibility::WhileControlPressed, true));
}

} // namespace
