// tests/manuscript/footnote_test.cpp: adding, editing and removing a footnote through its dialog.
#include "app/components/manuscript/footnotes.h"
#include "tests/manuscript/local_chapter.h"
#include "tests/support/qt_printers.h"

namespace brevadine::app::testing {
namespace {

using richtext::TextSelection;

// One row: the scene's JSON before the edit, what is selected, what the dialog answers, and what
// must come out.
struct FootnoteCase
{
    const char *name;
    QString stored;
    TextSelection selection;
    std::optional<QString> answer;   // none: the dialog is cancelled
    // What the dialog shows when it opens: the note already on the selection, or empty where there
    // is none.
    QString expectedInitial;
    QString expectedJson;
};

class Footnote : public LocalChapter, public ::testing::WithParamInterface<FootnoteCase> {};

TEST_P(Footnote, RidesOnItsPassage)
{
    makeChapter({GetParam().stored});
    const auto editor = open();
    ASSERT_TRUE(loaded(*editor));
    richtext::RichController &controller = editor->controllerFor(ids[0]);
    controller.updateSelection(GetParam().selection);
    footnoteAnswer = GetParam().answer;
    finish(insertFootnote(*editor, controller));
    // Comparing the whole vector also checks that the dialog opened exactly once, in the cancelled
    // rows too.
    EXPECT_EQ(promptedWith, std::vector<QString>{GetParam().expectedInitial});
    EXPECT_EQ(editor->getSceneContentJson(), GetParam().expectedJson);
    // Rows that end with the JSON they began with, such as a cancelled dialog, must leave the
    // scene clean.
    EXPECT_EQ(editor->isDirty(ids[0]), GetParam().expectedJson != GetParam().stored);
}

const QString kPlain = QStringLiteral(R"([{"insert":"Snow fell.\n"}])");
// The text of kPlain in two runs: the note covers offsets 0 to 4, "Snow", and the rest has no
// attributes.
const QString kNoted = QStringLiteral(R"([{"insert":"Snow","attributes":{"footnote":"Cold."}},{"insert":" fell.\n"}])");

// A caret has no passage to carry the note, so at offset 4 an asterisk goes in after "Snow" and
// carries it. Three spaces count as an empty answer: the note goes and the two runs must join
// again, since the JSON is compared as text with kPlain.
INSTANTIATE_TEST_SUITE_P(Edits, Footnote, ::testing::Values(
    FootnoteCase{"on_a_word", kPlain, TextSelection(0, 4), "Cold.", "", kNoted},
    FootnoteCase{"stored_trimmed", kPlain, TextSelection(0, 4), "  Cold. \n", "", kNoted},
    FootnoteCase{"reopened_shows_the_note", kNoted, TextSelection(0, 4), "Colder.", "Cold.",
                 R"([{"insert":"Snow","attributes":{"footnote":"Colder."}},{"insert":" fell.\n"}])"},
    FootnoteCase{"at_a_caret_an_asterisk", kPlain, TextSelection::collapsed(4), "Cold.", "",
                 R"([{"insert":"Snow"},{"insert":"*","attributes":{"footnote":"Cold."}},{"insert":" fell.\n"}])"},
    FootnoteCase{"empty_at_a_caret_leaves_no_mark", kPlain, TextSelection::collapsed(4), "", "", kPlain},
    FootnoteCase{"blank_removes", kNoted, TextSelection(0, 4), "   ", "Cold.", kPlain},
    FootnoteCase{"cancelled", kNoted, TextSelection(0, 4), std::nullopt, "Cold.", kNoted},
    FootnoteCase{"cancelled_at_a_caret", kPlain, TextSelection::collapsed(4), std::nullopt, "", kPlain}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LocalChapter, FootnotesChangeNothingInAReadOnlyEditor)
{
    makeChapter({QStringLiteral(R"([{"insert":"Snow fell.\n"}])")});
    const auto editor = open(true);
    ASSERT_TRUE(loaded(*editor));
    richtext::RichController &controller = editor->controllerFor(ids[0]);
    controller.updateSelection(TextSelection(0, 4));
    // An answer is ready, so the text stays unchanged for want of permission to edit, not for want
    // of a note.
    footnoteAnswer = QStringLiteral("Cold.");
    finish(insertFootnote(*editor, controller));
    // Unlike a cancelled dialog, which is still recorded with its initial text, none may open
    // here.
    EXPECT_TRUE(promptedWith.empty());
    EXPECT_EQ(editor->getSceneContentJson(), QStringLiteral(R"([{"insert":"Snow fell.\n"}])"));
}

} // namespace
} // namespace brevadine::app::testing
