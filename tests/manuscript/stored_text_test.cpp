// tests/manuscript/stored_text_test.cpp: any stored scene text becomes a document without losing
// its words, and the counts a scene is saved with.
#include "app/components/manuscript/rich_document_parser.h"
#include "app/components/manuscript/scene_counts.h"
#include "richtext/document/stored_format.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

struct ReaderCase
{
    const char *name;
    QString raw;
    QString expectedJson;   // the document's Delta as stored
};

class StoredTextReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(StoredTextReader, KeepsEveryWord)
{
    const richtext::Document document = parseRichDocument(GetParam().raw);
    EXPECT_EQ(QString::fromStdString(richtext::writeStoredDelta(document.toDelta())), GetParam().expectedJson);
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredTextReader, ::testing::Values(
    ReaderCase{"empty", "", R"([{"insert":"\n"}])"},
    ReaderCase{"only_whitespace", " \n \t\n", R"([{"insert":"\n"}])"},
    ReaderCase{"delta", R"([{"insert":"Snow","attributes":{"bold":true}},{"insert":" fell.\n"}])",
               R"([{"insert":"Snow","attributes":{"bold":true}},{"insert":" fell.\n"}])"},
    ReaderCase{"delta_without_final_break", R"([{"insert":"Snow fell."}])", R"([{"insert":"Snow fell.\n"}])"},
    ReaderCase{"delta_ending_in_an_embed", R"([{"insert":"A"},{"insert":{"image":"a.png"}}])",
               R"([{"insert":"A"},{"insert":{"image":"a.png"}},{"insert":"\n"}])"},
    ReaderCase{"plain_sentence", "  It snowed.  ", R"([{"insert":"  It snowed.  \n"}])"},
    ReaderCase{"plain_lines", "One\nTwo", R"([{"insert":"One\nTwo\n"}])"},
    ReaderCase{"json_object", R"({"insert":"x"})", R"([{"insert":"{\"insert\":\"x\"}\n"}])"},
    ReaderCase{"json_string", R"("words")", R"([{"insert":"\"words\"\n"}])"},
    ReaderCase{"empty_list", "[]", R"([{"insert":"\n"}])"},
    ReaderCase{"list_with_a_retain", R"([{"insert":"Snow "},{"retain":3},{"insert":{"image":"a.png"}},{"insert":"fell"}])",
               R"([{"insert":"Snow fell\n"}])"},
    ReaderCase{"only_a_delete", R"([{"delete":2}])", R"([{"insert":"\n"}])"},
    ReaderCase{"list_of_numbers", "[1,2,3]", R"([{"insert":"\n"}])"},
    ReaderCase{"broken_json", R"([{"insert":"Snow)", R"([{"insert":"[{\"insert\":\"Snow\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

struct CountCase
{
    const char *name;
    QString text;
    int words;
    int characters;
};

class SceneCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(SceneCounts, CountTheTrimmedText)
{
    EXPECT_EQ(countWords(GetParam().text), GetParam().words);
    EXPECT_EQ(countCharacters(GetParam().text), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(Texts, SceneCounts, ::testing::Values(
    CountCase{"empty", "\n", 0, 0},
    CountCase{"whitespace", "  \t \n\n", 0, 0},
    CountCase{"two_spaces_and_a_break", "one  two\nthree\n", 3, 12},
    CountCase{"tabs_count_as_characters", "a\tb\n", 2, 3},
    CountCase{"surrounding_space", "   snow   \n", 1, 4},
    CountCase{"no_break_space_separates", QStringLiteral("a\u00A0b"), 2, 3},
    CountCase{"surrogate_pair", QStringLiteral("\U0001F600 ok"), 2, 4},
    CountCase{"embed", QStringLiteral("see \uFFFC\n"), 2, 4}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
