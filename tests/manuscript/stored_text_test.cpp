// tests/manuscript/stored_text_test.cpp: any stored scene text becomes a document without losing
// its words, and the counts a scene is saved with, also as they follow a document's changes.
#include "app/components/manuscript/rich_document_parser.h"
#include "app/components/manuscript/scene_counts.h"
#include "richtext/document/embeddable.h"
#include "richtext/document/stored_format.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace brevadine::app {
namespace {

// One stored text and the exact JSON its document must write back. The comparison is by string, so
// key order and spacing in the expected text count too.
struct ReaderCase
{
    // Used as the test's name by the generator below, so it must be unique in its table and hold
    // only letters, digits and underscores.
    const char *name;
    QString raw;
    QString expectedJson;   // the document's Delta as stored
};

class StoredTextReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(StoredTextReader, KeepsEveryWord)
{
    // The document is written back through toDelta and writeStoredDelta, so a change in how Deltas
    // are written shows up here as well as one in the parser.
    const richtext::Document document = parseRichDocument(GetParam().raw);
    EXPECT_EQ(QString::fromStdString(richtext::writeStoredDelta(document.toDelta())), GetParam().expectedJson);
}

// A list of inserts is read as a Delta and gains a final break if it lacks one; after an image
// that break is an operation of its own. Valid JSON that is not a list, and JSON that does not
// parse, stay as literal words. In a list with a retain only the text inserts survive: "Snow " and
// "fell" join to "Snow fell" and the image goes, though a list of inserts alone keeps its image.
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

// A text with its expected counts. In these rows characters are UTF-16 units of the trimmed text
// without plain spaces, while tabs, no-break spaces and inner breaks do count: "one  two\nthree\n"
// gives 3 + 3 + 1 + 5 = 12.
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

// The emoji is two units and "ok" two more, which makes 4 with the space left out. The embed's
// placeholder counts as one word and one character, so "see" and an embed give 2 and 4.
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

// The counts kept in step with a document equal the counts of its whole text after each change.
class FollowedCounts : public ::testing::Test
{
protected:
    // The order matters: the tally is reset from the new document first, then the subscription is
    // taken on that same document, so each later change is added to a correct starting count.
    void load(const QString &text)
    {
        document = richtext::Document::fromDelta(richtext::Delta().insert(text));
        tally.reset(document);
        following = document.changes().listenInStep(
            [this](const richtext::DocChange &change) { tally.applyChange(document, change.change()); });
    }
    // Recounts the plain text from scratch and compares it with the tally. The label names the
    // step in a failure, since many checks share these two lines.
    void expectWholeCounts(const std::string &after)
    {
        const QString text = document.toPlainText();
        EXPECT_EQ(tally.words(), countWords(text)) << after << ": " << text.toStdString();
        EXPECT_EQ(tally.characters(), countCharacters(text)) << after << ": " << text.toStdString();
    }

    richtext::Document document;
    SceneTally tally;
    // Declared last and so destroyed first, while the tally and the document its callback uses
    // still exist.
    richtext::ChangeStream::Subscription following;
};

// A starting text and a change made to it. The row holds no expected numbers, as the whole-text
// count supplies them.
struct EditCase
{
    const char *name;
    QString text;
    std::function<void(richtext::Document &)> edit;
};

// The fixture base is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FollowedEdit : public FollowedCounts, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FollowedEdit, CountsAsTheWholeText)
{
    load(GetParam().text);
    // Checked before the edit too, so a wrong reset is told apart from a wrong applyChange.
    expectWholeCounts("loading");
    GetParam().edit(document);
    expectWholeCounts(GetParam().name);
}

// The edits aim at places where a local change moves a count elsewhere. Joining "one\ntwo" to
// "onetwo" goes from 2 words and 7 characters to 1 and 6. A tab put among leading blank lines must
// count for nothing, because trimming removes it. The paste turns "a b" into five words.
INSTANTIATE_TEST_SUITE_P(Edits, FollowedEdit, ::testing::Values(
    EditCase{"joining_two_words", "one\ntwo\n", [](richtext::Document &d) { d.remove(3, 1); }},
    EditCase{"splitting_a_word", "snowfall\n", [](richtext::Document &d) { d.insert(4, QStringLiteral("\n")); }},
    EditCase{"a_tab_before_the_first_word", "\n\nsnow\n", [](richtext::Document &d) { d.insert(1, QStringLiteral("\t")); }},
    EditCase{"the_last_word_removed", "  snow \t\n\n", [](richtext::Document &d) { d.remove(2, 4); }},
    EditCase{"blank_lines_above_removed", "\n \n\tsnow\n", [](richtext::Document &d) { d.remove(0, 3); }},
    EditCase{"a_paste_of_lines", "a b\n", [](richtext::Document &d) { d.insert(1, QStringLiteral(" x\n\n y\tz ")); }},
    EditCase{"an_embed", "see\n", [](richtext::Document &d) { d.insert(3, richtext::block_embed::image(QStringLiteral("a.png"))); }},
    EditCase{"a_list_block", "one\ntwo\n", [](richtext::Document &d) { d.format(0, 8, richtext::Attribute::orderedList()); }},
    EditCase{"a_format_only", "one two\n", [](richtext::Document &d) { d.format(0, 3, richtext::Attribute::bold()); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FollowedCounts, RandomEditsKeepTheCountsOfTheWholeText)
{
    load(QStringLiteral("The road was white.\n\nWind came at noon.\n"));
    // A fixed seed lets the same build repeat the same edits, so a failing step can be reached
    // again.
    std::mt19937 random(20240);
    // Mostly whitespace, to keep moving the edges where trimming starts and words meet.
    const QStringList pieces{"snow", " ", "  ", "\n", "\t", "fell\n\n", " hard ", "\n  \n", "a"};
    for (int step = 0; step < 500; ++step) {
        const qsizetype length = document.length();
        // The final break keeps the length at one or more, so the modulo has no zero divisor. The
        // position is at most length - 1, which puts an insert before that break at the latest.
        const qsizetype at = qsizetype(random() % quint32(length));
        switch (random() % 4) {
        case 0:
        case 1:
            document.insert(at, pieces[qsizetype(random() % quint32(pieces.size()))]);
            break;
        case 2:
            // Spares the final break: with length 10 and position 8 at most one character goes,
            // and at position 9 nothing is removed.
            if (at < length - 1)
                document.remove(at, std::min<qsizetype>(length - 1 - at, 1 + qsizetype(random() % 8)));
            break;
        default:
            // Unlike a removal, a format may reach over the final break, so the limit is length -
            // at, which is at least 1.
            document.format(at, std::min<qsizetype>(length - at, 1 + qsizetype(random() % 12)),
                            random() % 2 ? richtext::Attribute::bold() : richtext::Attribute::bulletList());
        }
        expectWholeCounts("step " + std::to_string(step));
        // The expectations do not stop the test, and a tally that is once wrong would probably
        // fail at each later step, so the loop ends at the first one.
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace brevadine::app
