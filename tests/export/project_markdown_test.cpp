// tests/export/project_markdown_test.cpp: the Markdown bodies of the project export.
#include "export/project/project_markdown.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::exporter {
namespace {

using protocol::Uuid;

TEST(StoredTextMarkdown, ConvertsDeltaListsAndPassesEverythingElseTrimmed)
{
    // The spaces around the list must not hide that it is a Delta list, and the line break that
    // ends the Delta does not survive into the result.
    EXPECT_EQ(storedTextMarkdown(QStringLiteral(R"( [{"insert":"Hi","attributes":{"bold":true}},{"insert":"\n"}] )")), QStringLiteral("**Hi**"));
    EXPECT_EQ(storedTextMarkdown(QStringLiteral("  plain\ntext ")), QStringLiteral("plain\ntext"));
    // An opening bracket alone does not make a list: this is not valid JSON, so it passes through
    // as text.
    EXPECT_EQ(storedTextMarkdown(QStringLiteral("[1] a footnote-looking start")), QStringLiteral("[1] a footnote-looking start"));
    EXPECT_EQ(storedTextMarkdown(QStringLiteral(R"([{"insert":"x","attributes":"bold"}])")),
              QStringLiteral(R"([{"insert":"x","attributes":"bold"}])")) << "a list the converter refuses stays as stored";
    // QString compares a null string equal to an empty one, so this accepts either as the result.
    EXPECT_EQ(storedTextMarkdown(QString()), QString());
}

TEST(WorldNodeMarkdown, TypeNotesDetailsAndTags)
{
    protocol::WorldNode node;
    node.name = QStringLiteral("Ann");
    node.type = protocol::WorldNodeType::historicalEvent;
    node.notes = QStringLiteral(R"([{"insert":"Sailor.\n"}])");
    // A pipe would start a new table cell and a line break would end the row, so the pipe is
    // escaped and the white space folded. "Eyes" is expected before "Age", which shows that fields
    // keep their given order and are not sorted.
    node.extraFields = protocol::StringMap{{QStringLiteral("Eyes | hair"), QStringLiteral("green\n  and grey")}, {QStringLiteral("Age"), QStringLiteral("30")}};
    node.tags = std::vector<QString>{QStringLiteral("hero"), QStringLiteral("sea")};
    EXPECT_EQ(worldNodeMarkdown(node),
              QStringLiteral("# Ann\n\n**Type:** historicalEvent\n\nSailor.\n\n## Details\n\n| Field | Value |\n| --- | --- |\n"
                             "| Eyes \\| hair | green and grey |\n| Age | 30 |\n\n**Tags:** hero, sea\n"));
    // A map and a list that are present but empty must not leave a bare "Details" heading or
    // "Tags" label. The type is not set, so the default, folder, is printed.
    protocol::WorldNode bare;
    bare.name = QStringLiteral("Bare");
    bare.extraFields = protocol::StringMap{};
    bare.tags = std::vector<QString>{};
    EXPECT_EQ(worldNodeMarkdown(bare), QStringLiteral("# Bare\n\n**Type:** folder\n"));
}

// The part id is only a reference: it may be missing, or name a part that the plot does not have.
protocol::PlotChapter plotChapter(const char *title, qint64 sortOrder, std::optional<Uuid> part = std::nullopt)
{
    protocol::PlotChapter chapter;
    chapter.title = QString::fromUtf8(title);
    chapter.sortOrder = sortOrder;
    chapter.plotPartId = part;
    return chapter;
}

TEST(PlotMarkdown, BooksByNumberThenPartsThenChaptersInNoPart)
{
    protocol::Plot plot;
    plot.name = QStringLiteral("Arc");
    plot.structureTemplate = QStringLiteral("threeAct");
    // A description of only spaces counts as absent and must not add a blank paragraph.
    plot.description = QStringLiteral("  ");

    protocol::PlotBook second;
    second.id = Uuid::random();
    second.title = QStringLiteral("Return");
    second.bookNumber = 2;
    // The sort orders, 0 here and 9 for the other book, contradict the book numbers, so the
    // expected result shows that bookNumber decides.
    second.sortOrder = 0;
    protocol::PlotBook first;
    first.id = Uuid::random();
    first.title = QStringLiteral("Departure");
    first.bookNumber = 1;
    first.sortOrder = 9;

    protocol::PlotPart part;
    part.id = Uuid::random();
    // Parts are listed on the plot, not inside a book; this id is what places the part under Book
    // 1.
    part.plotBookId = first.id;
    part.title = QStringLiteral("Storm");
    part.subtitle = QStringLiteral("at sea");
    protocol::PlotChapter inPart = plotChapter("Wreck", 1, part.id);
    inPart.actLabel = QStringLiteral("Act II");
    protocol::PlotScene card;
    card.title = QStringLiteral("Mast breaks");
    card.povCharacter = QStringLiteral("Ann");
    // A blank goal drops its bullet, while the point of view and the outcome around it stay.
    card.goal = QStringLiteral(" ");
    card.outcome = QStringLiteral("Adrift");
    card.summary = QStringLiteral("All hands.");
    inPart.scenes = protocol::RecordList<protocol::PlotScene>({card});
    // Harbor is listed first but has no part, so it follows the part's chapters. Elsewhere names a
    // part id that matches none and is not in the expected text.
    first.chapters = protocol::RecordList<protocol::PlotChapter>({plotChapter("Harbor", 2), inPart, plotChapter("Elsewhere", 3, Uuid::random())});
    second.chapters = protocol::RecordList<protocol::PlotChapter>({plotChapter("Home", 1)});
    plot.books = protocol::RecordList<protocol::PlotBook>({second, first});
    plot.parts = protocol::RecordList<protocol::PlotPart>({part});
    plot.chapters = protocol::RecordList<protocol::PlotChapter>({plotChapter("Epilogue", 1)});

    // Headings deepen with nesting: a chapter in a part stands at level four and its scene at
    // five, while a chapter directly in a book stands at three. Chapters held by the plot itself
    // come last, under their own "Chapters" heading.
    EXPECT_EQ(plotMarkdown(plot),
              QStringLiteral("# Arc\n\n**Structure:** threeAct\n\n"
                             "## Book 1: Departure\n\n"
                             "### Part: Storm: at sea\n\n"
                             "#### Wreck — Act II\n\n##### Mast breaks\n\n- **POV:** Ann\n- **Outcome:** Adrift\n\nAll hands.\n\n"
                             "### Harbor\n\n"
                             "## Book 2: Return\n\n### Home\n\n"
                             "## Chapters\n\n### Epilogue\n"));
}

TEST(PlotMarkdown, WithoutBooksChaptersStandAtLevelTwo)
{
    protocol::Plot plot;
    plot.name = QStringLiteral("Solo");
    protocol::PlotChapter chapter = plotChapter("Only", 1);
    chapter.summary = QStringLiteral("Short.");
    plot.chapters = protocol::RecordList<protocol::PlotChapter>({chapter});
    // With no books to set them apart from, the plot's own chapters need no "Chapters" heading and
    // move up one level.
    EXPECT_EQ(plotMarkdown(plot), QStringLiteral("# Solo\n\n## Only\n\nShort.\n"));
}

TEST(NoteMarkdown, HeadingAndBody)
{
    protocol::Note note;
    note.name = QStringLiteral("Idea");
    // Without content the file is the heading and a single line break, with no blank line after
    // it.
    EXPECT_EQ(noteMarkdown(note), QStringLiteral("# Idea\n"));
    // Three inserts form one line of text; only the middle one is italic, so the asterisks must
    // enclose "ship" without the space before it or the full stop after it.
    note.content = QStringLiteral(R"([{"insert":"A "},{"insert":"ship","attributes":{"italic":true}},{"insert":".\n"}])");
    EXPECT_EQ(noteMarkdown(note), QStringLiteral("# Idea\n\nA *ship*.\n"));
}

} // namespace
} // namespace brevadine::exporter
