// tests/workspace_tree/tree_builders_test.cpp: each section built from a small project, as the
// outline the author would see: order, nesting, labels, what is left out and the key forms.
#include "app/workspace/tree/tree_builders.h"
#include "tests/support/case_row_printer.h"
#include "tests/workspace_tree/tree_outline.h"

#include <gtest/gtest.h>

#include <functional>

namespace brevadine::app::testing {
namespace {

using namespace protocol;
using testing_support::PrintTo;

// The stored word count matters to the tree because it decides whether the scene is marked empty.
Scene scene(int n, const QString &title, qint64 words)
{
    Scene scene;
    scene.id = fixedId(n);
    scene.title = title;
    scene.wordCount = words;
    return scene;
}

// The sort order doubles as the chapter number, so `chapter(40, "Dawn", 7)` is labelled "7. Dawn".
// A test that needs the two to differ overwrites chapterNumber afterwards. Without a part id the
// chapter hangs directly under its draft.
Chapter chapter(int n, const QString &title, qint64 sortOrder, std::optional<Uuid> partId = {}, RecordList<Scene> scenes = {})
{
    Chapter chapter;
    chapter.id = fixedId(n);
    chapter.title = title;
    chapter.sortOrder = sortOrder;
    chapter.chapterNumber = sortOrder;
    chapter.partId = partId;
    chapter.scenes = std::move(scenes);
    return chapter;
}

BookPart part(int n, const QString &title, qint64 sortOrder)
{
    BookPart part;
    part.id = fixedId(n);
    part.title = title;
    part.sortOrder = sortOrder;
    return part;
}

// Parts and chapters are sibling lists in a draft; a chapter joins a part only through its partId,
// which is what lets a case point a chapter at a part that the draft lacks.
Draft draft(int n, const QString &name, RecordList<BookPart> parts, RecordList<Chapter> chapters, bool active = false)
{
    Draft draft;
    draft.id = fixedId(n);
    draft.name = name;
    draft.isActive = active;
    draft.parts = std::move(parts);
    draft.chapters = std::move(chapters);
    return draft;
}

Book book(int n, const QString &title, RecordList<Draft> drafts)
{
    Book book;
    book.id = fixedId(n);
    book.title = title;
    book.drafts = std::move(drafts);
    return book;
}

// Each pair is a page's id number and its sort order. Pages are kept in the order given, so a case
// can hand them over unsorted.
PictureBookSpread spread(qint64 sortOrder, std::vector<std::pair<int, qint64>> pages)
{
    PictureBookSpread spread;
    spread.sortOrder = sortOrder;
    RecordList<PictureBookPage> list;
    for (const auto &[n, order] : pages) {
        PictureBookPage page;
        page.id = fixedId(n);
        page.sortOrder = order;
        list.push_back(page);
    }
    spread.pages = list;
    return spread;
}

// The title stays optional so that cases can tell a missing title from an empty or blank one.
FrontMatterPage matterPage(int n, FrontMatterPageType type, std::optional<QString> title)
{
    FrontMatterPage page;
    page.id = fixedId(n);
    page.pageType = type;
    page.title = std::move(title);
    return page;
}

// The expected outline has one string for each row, indented two spaces per level. The root itself
// is not listed, so an empty project expects an empty list.
struct BooksCase
{
    const char *name;
    std::function<void(Project &, BooksInputs &)> arrange;
    QStringList expected;
};

class BooksSection : public ::testing::TestWithParam<BooksCase> {};

TEST_P(BooksSection, ShowsTheProjectAsTheAuthorReadsIt)
{
    Project project;
    project.id = fixedId(1);
    project.name = QStringLiteral("Winter");
    BooksInputs inputs;
    // The case runs before inputs.project is set, so an arrange function must change the project
    // through its first argument and not through the inputs.
    GetParam().arrange(project, inputs);
    // The inputs hold a plain pointer, so the project has to outlive the call to buildBooksRoot.
    inputs.project = &project;
    EXPECT_EQ(outline(buildBooksRoot(inputs)), GetParam().expected);
}


const BooksCase kBooksSectionCases[] = {
    BooksCase{"empty_project", [](Project &, BooksInputs &) {}, {}},
    BooksCase{"empty_screenplay_project_offers_the_starter",
              [](Project &p, BooksInputs &) { p.type = ProjectType::screenplay; }, {QStringLiteral("Start screenplay")}},
    BooksCase{"chapter_with_a_foreign_part_id_stands_under_its_draft_after_the_parts",
              [](Project &p, BooksInputs &) {
                  // The parts arrive as Two, One and are listed by sort order. Part 99 is not in
                  // this draft, so "Stray" falls back to the draft level beside the chapter with
                  // no part, after both parts. Chapters keep their own numbers wherever they land:
                  // 1 and 3 under "One", then 2 and 4.
                  p.books = RecordList<Book>{book(10, "Ice", {draft(20, "First", {part(30, "Two", 2), part(31, "One", 1)},
                                                                   {chapter(40, "Dawn", 1, fixedId(31)),
                                                                    chapter(41, "Stray", 2, fixedId(99)),
                                                                    chapter(42, "Noon", 3, fixedId(31)),
                                                                    chapter(43, "Loose", 4)})})};
              },
              {"Ice", "  Front Matter", "  First", "    One", "      1. Dawn", "      3. Noon", "    Two", "    2. Stray",
               "    4. Loose", "  Back Matter"}},
    BooksCase{"picture_book_pages_are_numbered_across_spreads",
              [](Project &p, BooksInputs &in) {
                  PictureBookDocument document;
                  document.id = fixedId(50);
                  document.title = QStringLiteral("Moon");
                  p.pictureBookDocuments = RecordList<PictureBookDocument>{document};
                  // Spreads are looked up by document id. Two spreads of two pages give 1 to 4,
                  // where a count restarted for each spread would give 1, 2, 1, 2. Both the
                  // spreads and the pages of the first one are handed over out of order.
                  in.pictureBookSpreads.insert(document.id, {spread(1, {{62, 1}, {61, 0}}), spread(0, {{60, 0}, {63, 1}})});
              },
              {"Moon", "  Page 1", "  Page 2", "  Page 3", "  Page 4"}},
    BooksCase{"picture_book_whose_spreads_are_not_loaded_has_no_pages",
              [](Project &p, BooksInputs &) {
                  // Nothing is put into pictureBookSpreads here, so the document still gets its
                  // row but no children.
                  PictureBookDocument document;
                  document.title = QStringLiteral("Moon");
                  p.pictureBookDocuments = RecordList<PictureBookDocument>{document};
              },
              {"Moon"}},
    BooksCase{"screenplays_standalone_first_then_seasons_with_their_episodes_scripts",
              [](Project &p, BooksInputs &) {
                  p.type = ProjectType::screenplay;
                  ScreenplayEpisode pilot{.id = fixedId(70), .code = QStringLiteral("S1E1")};
                  // An episode that no script refers to adds no row, so "S1E2" is absent from the
                  // outline.
                  ScreenplayEpisode unwritten{.id = fixedId(71), .code = QStringLiteral("S1E2")};
                  ScreenplaySeason season{.id = fixedId(72), .name = QStringLiteral("Season One")};
                  season.episodes = RecordList<ScreenplayEpisode>{pilot, unwritten};
                  ScreenplayDocument film{.id = fixedId(73), .title = QStringLiteral("Film")};
                  ScreenplayDocument pilotScript{.id = fixedId(74), .episodeId = pilot.id, .title = QStringLiteral("Pilot")};
                  // Episode 79 belongs to no season, and this script is then left out altogether.
                  // It does not join the standalone ones, since it does name an episode.
                  ScreenplayDocument lost{.id = fixedId(75), .episodeId = fixedId(79), .title = QStringLiteral("Lost")};
                  // "Film" has no episode id and comes first although "Pilot" precedes it in the
                  // list.
                  p.screenplayDocuments = RecordList<ScreenplayDocument>{pilotScript, film, lost};
                  p.screenplaySeasons = RecordList<ScreenplaySeason>{season};
              },
              {"Film", "Season One", QStringLiteral("  S1E1 · Pilot")}},
    BooksCase{"matter_pages_take_their_title_unless_blank",
              [](Project &p, BooksInputs &in) {
                  p.books = RecordList<Book>{book(10, "Ice", {})};
                  // Matter pages are looked up by book id. A missing, empty or whitespace-only
                  // title falls back to the name of the page type, while any other title is shown
                  // untrimmed: " Map " keeps its spaces, so its row starts with four spaces of
                  // indent and one of its own.
                  in.matter.insert(fixedId(10), BookMatterSections{
                      .front = {matterPage(80, FrontMatterPageType::dedication, std::nullopt),
                                matterPage(81, FrontMatterPageType::epigraph, QStringLiteral("   ")),
                                matterPage(82, FrontMatterPageType::custom, QStringLiteral(" Map "))},
                      .back = {matterPage(83, FrontMatterPageType::aboutAuthor, QString())}});
              },
              {"Ice", "  Front Matter", "    Dedication", "    Epigraph", "     Map ", "  Back Matter", "    About the Author"}},
    BooksCase{"books_then_picture_books_then_comic_books",
              [](Project &p, BooksInputs &) {
                  p.books = RecordList<Book>{book(10, "Ice", {})};
                  ComicBookDocument comic;
                  comic.title = QStringLiteral("Panels");
                  PictureBookDocument picture;
                  picture.title = QStringLiteral("Moon");
                  // Comic books are assigned before picture books, yet the outline lists picture
                  // books first: the order comes from the kind of document.
                  p.comicBookDocuments = RecordList<ComicBookDocument>{comic};
                  p.pictureBookDocuments = RecordList<PictureBookDocument>{picture};
              },
              {"Ice", "  Front Matter", "  Back Matter", "Moon", "Panels"}}};

INSTANTIATE_TEST_SUITE_P(Projects, BooksSection, ::testing::ValuesIn(kBooksSectionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Keys identify rows in stored tree state, so changing a key form would make rows that were stored
// under the old form unrecognisable.
TEST(BooksSection, KeysAndOwningIdsAreThoseTheTreeStoresAndActsOn)
{
    Project project;
    project.id = fixedId(1);
    project.books = RecordList<Book>{book(10, "Ice", {draft(20, "First", {part(30, "One", 1)},
                                                            {chapter(40, "Dawn", 7, fixedId(30), {scene(90, "Frost", 3)})}, true)})};
    BooksInputs inputs{.project = &project};
    const TreeNode root = buildBooksRoot(inputs);
    // The shape is asserted, not just expected, because the lines below reach into children by
    // index and would fail badly on a tree of another shape.
    ASSERT_EQ(outline(root), (QStringList{"Ice", "  Front Matter", "  First", "    One", "      7. Dawn", "        Frost", "  Back Matter"}));
    // These are references into `root`, which must stay alive and unchanged while they are used.
    const TreeNode &bookNode = root.children.at(0);
    const TreeNode &draftNode = bookNode.children.at(1);
    const TreeNode &partNode = draftNode.children.at(0);
    const TreeNode &chapterNode = partNode.children.at(0);
    EXPECT_EQ(bookNode.key, fixedId(10).toString());
    // The front and back matter rows have no id of their own. The "fm:" and "bm:" prefixes keep
    // their keys apart from each other and from the book's key, which is the bare id; the owning
    // book travels in bookId instead.
    EXPECT_EQ(bookNode.children.at(0).key, "fm:" + fixedId(10).toString());
    EXPECT_EQ(bookNode.children.at(2).key, "bm:" + fixedId(10).toString());
    EXPECT_EQ(bookNode.children.at(0).payload->bookId, fixedId(10));
    EXPECT_FALSE(bookNode.children.at(0).payload->id);
    EXPECT_TRUE(draftNode.payload->isActive);
    // Parts are prefixed too, while books, chapters and scenes use the bare id.
    EXPECT_EQ(partNode.key, "part:" + fixedId(30).toString());
    EXPECT_EQ(partNode.payload->draftId, fixedId(20));
    EXPECT_EQ(chapterNode.key, fixedId(40).toString());
    // The chapter names its draft even though its parent row is a part, so an action on it need
    // not climb the tree.
    EXPECT_EQ(chapterNode.payload->draftId, fixedId(20));
    // The row shows the chapter's number; the tab it opens is titled by the title alone.
    EXPECT_EQ(chapterNode.payload->displayLabel, QStringLiteral("7. Dawn"));
    EXPECT_EQ(chapterNode.payload->tab()->title, QStringLiteral("Dawn"));
    EXPECT_EQ(chapterNode.children.at(0).key, fixedId(90).toString());
}

// The label uses the stored number when there is one and the chapter's place in the list
// otherwise.
TEST(BooksSection, ChaptersCountFromOneAsStoredAndAChapterWithoutANumberTakesItsPlace)
{
    Chapter first = chapter(40, "Chapter 1", 0);   // the server's first chapter: sort order 0, number 1
    first.chapterNumber = 1;
    Chapter second = chapter(41, "Chapter 2", 1);
    second.chapterNumber = 2;
    // The helper copies sort order 0 into chapterNumber, and this chapter keeps it: 0 counts as
    // having no number. As the third chapter of the draft it is labelled 3, not 0.
    Chapter offline = chapter(42, "Made offline", 0);   // no number until the server gives one
    Project project;
    project.id = fixedId(1);
    project.books = RecordList<Book>{book(10, "Ice", {draft(20, "First", {}, {first, second, offline}, true)})};
    BooksInputs inputs{.project = &project};
    EXPECT_EQ(outline(buildBooksRoot(inputs)), (QStringList{"Ice", "  Front Matter", "  First", "    1. Chapter 1", "    2. Chapter 2",
                                                            "    3. Made offline", "  Back Matter"}));
}

// An empty lastSave means no save is recorded for the scene. It has to differ from 0, which is a
// real save that left the scene without words.
struct EmptySceneCase
{
    const char *name;
    qint64 stored;
    std::optional<qint64> lastSave;
    bool empty;
};

class EmptyScene : public ::testing::TestWithParam<EmptySceneCase> {};

TEST_P(EmptyScene, CountsTheLatestSaveOverTheStoredCount)
{
    // The overrides are keyed by scene id, so 90 must match the scene built below.
    QHash<Uuid, qint64> overrides;
    if (GetParam().lastSave)
        overrides.insert(fixedId(90), *GetParam().lastSave);
    const TreeNode node = buildChapterNode(chapter(40, "Dawn", 1, {}, {scene(90, "Frost", GetParam().stored)}), fixedId(20), overrides, 1);
    EXPECT_EQ(node.children.at(0).payload->isEmpty, GetParam().empty);
}

// The last save wins in both directions: stored 0 with 12 saved is not empty, and stored 40 with 0
// saved is. The stored count decides only when no save is recorded.
const EmptySceneCase kEmptySceneCases[] = {
    EmptySceneCase{"stored_zero", 0, std::nullopt, true},
    EmptySceneCase{"stored_zero_saved_twelve", 0, 12, false},
    EmptySceneCase{"stored_forty_saved_zero", 40, 0, true}};

INSTANTIATE_TEST_SUITE_P(Counts, EmptyScene, ::testing::ValuesIn(kEmptySceneCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The parent is given by its id number; without one the entry stands at the top level. The parent
// need not exist, which the missing-parent case relies on.
WorldNode entry(int n, const QString &name, WorldNodeType type, std::optional<int> parent = {})
{
    WorldNode node;
    node.id = fixedId(n);
    node.name = name;
    node.type = type;
    if (parent)
        node.parentId = fixedId(*parent);
    return node;
}

struct WorldCase
{
    const char *name;
    RecordList<WorldNode> entries;
    QStringList expected;
};

class WorldSection : public ::testing::TestWithParam<WorldCase> {};

// Entries go in as a flat list, and the nesting in the outline comes from their parent ids alone.
TEST_P(WorldSection, ListsFoldersFirstThenEntriesByName)
{
    EXPECT_EQ(outline(buildWorldRoot(GetParam().entries)), GetParam().expected);
}

using T = WorldNodeType;
// "Annex" precedes "alma" only because it is a folder, and "alma" precedes "Bay" only because case
// is ignored. A missing parent hides an entry with everything below it, but a circle is opened
// instead: with Beta in Alpha, Alpha in Gamma and Gamma in Beta, none is at the top, so Alpha,
// first by name, is lifted there and the others follow below it. An entry that is its own parent
// is treated as the shortest such circle.
const WorldCase kWorldSectionCases[] = {
    WorldCase{"folders_first_each_level_by_name_ignoring_case",
              {entry(1, "zed", T::character), entry(2, "Places", T::folder), entry(3, "alma", T::location, 2),
               entry(4, "Bay", T::location, 2), entry(5, "Cast", T::folder), entry(6, "Annex", T::folder, 2)},
              {"Cast", "Places", "  Annex", "  alma", "  Bay", "zed"}},
    WorldCase{"an_entry_whose_parent_is_missing_is_not_shown_nor_what_hangs_below_it",
              {entry(1, "Kept", T::character), entry(2, "Orphan", T::folder, 99), entry(3, "Under", T::character, 2)}, {"Kept"}},
    WorldCase{"entries_whose_parents_run_in_a_circle_are_shown_once",
              {entry(1, "Beta", T::folder, 2), entry(2, "Alpha", T::folder, 3), entry(3, "Gamma", T::folder, 1),
               entry(4, "Inside", T::character, 3)},
              {"Alpha", "  Beta", "    Gamma", "      Inside"}},
    WorldCase{"an_entry_that_is_its_own_parent_is_shown_once",
              {entry(1, "Self", T::character, 1), entry(2, "Other", T::character)}, {"Other", "Self"}}};

INSTANTIATE_TEST_SUITE_P(Entries, WorldSection, ::testing::ValuesIn(kWorldSectionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A folder row cannot be opened, whereas an entry's request carries its world node type along with
// its id and title.
TEST(WorldSection, FoldersOpenNoTabAndEntriesOpenTheirTypedTab)
{
    const TreeNode root = buildWorldRoot({entry(1, "Cast", T::folder), entry(2, "Ada", T::character, 1)});
    const WSNode &folder = *root.children.at(0).payload;
    const WSNode &ada = *root.children.at(0).children.at(0).payload;
    EXPECT_TRUE(folder.isFolder);
    EXPECT_FALSE(folder.isOpenable());
    EXPECT_TRUE(ada.isOpenable());
    // The whole request is compared, so a field that is set unexpectedly fails the test as well.
    EXPECT_EQ(ada.tab(), (TreeTabRequest{.kind = TreeTabKind::worldNode, .targetId = fixedId(2), .title = QStringLiteral("Ada"),
                                         .worldNodeType = T::character}));
}

// A planning folder belongs to one category, and that category decides under which heading it
// appears.
PlanningFolder folder(int n, const QString &name, PlanningCategory category, std::optional<int> parent = {})
{
    PlanningFolder folder;
    folder.id = fixedId(n);
    folder.name = name;
    folder.category = category;
    if (parent)
        folder.parentId = fixedId(*parent);
    return folder;
}

// Works for any record with id, name and folderId, such as Note, Plot, MindMap and ResearchBoard.
// The type cannot be deduced from the arguments, so callers name it: `item<Note>(2, "Stray", 1)`.
template<typename Item>
Item item(int n, const QString &name, std::optional<int> folderId = {})
{
    Item item;
    item.id = fixedId(n);
    item.name = name;
    if (folderId)
        item.folderId = fixedId(*folderId);
    return item;
}

// All five headings appear in every expected list, because a category is shown even when it holds
// nothing.
struct PlanningCase
{
    const char *name;
    std::function<void(PlanningInputs &)> arrange;
    QStringList expected;
};

class PlanningSection : public ::testing::TestWithParam<PlanningCase> {};

TEST_P(PlanningSection, ListsTheFiveCategoriesWithFoldersFirst)
{
    PlanningInputs inputs;
    GetParam().arrange(inputs);
    EXPECT_EQ(outline(buildPlanningRoot(inputs)), GetParam().expected);
}

using C = PlanningCategory;
// The headings keep a fixed order and are not sorted by name; sorting applies only to the folders
// and items below them.
const PlanningCase kPlanningSectionCases[] = {
    PlanningCase{"empty_project_has_the_five_categories", [](PlanningInputs &) {},
                 {"Mind Maps", "Research Boards", "Timelines", "Plots", "Notes"}},
    PlanningCase{"a_note_filed_in_a_plot_folder_stands_at_the_top_of_notes",
                 [](PlanningInputs &in) {
                     in.folders = {folder(1, "Acts", C::plot)};
                     // Folder 1 is a plot folder, so it is no place for a note. The note moves to
                     // the top of its own category and stays visible, unlike a world entry whose
                     // parent is missing. The plot with the same folder id goes inside "Acts".
                     in.notes = {item<Note>(2, "Stray", 1)};
                     in.plots = {item<Plot>(3, "Main", 1)};
                 },
                 {"Mind Maps", "Research Boards", "Timelines", "Plots", "  Acts", "    Main", "Notes", "  Stray"}},
    PlanningCase{"folders_nest_depth_first_before_the_items_of_their_level",
                 [](PlanningInputs &in) {
                     // Folders sort ignoring case, so "A" comes before "b", and each is followed
                     // by its whole subtree before the next begins. Items come after the folders
                     // of their level, which puts "apple" below "b".
                     in.folders = {folder(1, "b", C::mindMap), folder(2, "A", C::mindMap), folder(3, "Inner", C::mindMap, 2)};
                     in.mindMaps = {item<MindMap>(4, "zoo"), item<MindMap>(5, "Deep", 3), item<MindMap>(6, "apple")};
                 },
                 {"Mind Maps", "  A", "    Inner", "      Deep", "  b", "  apple", "  zoo", "Research Boards", "Timelines", "Plots",
                  "Notes"}},
    PlanningCase{"folders_whose_parents_run_in_a_circle_are_shown_once_with_their_items",
                 [](PlanningInputs &in) {
                     // Each folder names the other as its parent, so neither is at the top. "Back"
                     // comes first by name and is lifted there, "Loop" nests below it, and the
                     // note keeps its place in "Loop".
                     in.folders = {folder(1, "Loop", C::note, 2), folder(2, "Back", C::note, 1)};
                     in.notes = {item<Note>(3, "Kept", 1)};
                 },
                 {"Mind Maps", "Research Boards", "Timelines", "Plots", "Notes", "  Back", "    Loop", "      Kept"}}};

INSTANTIATE_TEST_SUITE_P(Items, PlanningSection, ::testing::ValuesIn(kPlanningSectionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A category is not a stored record, so its key is built from its name and it has neither an id
// nor a tab to open.
TEST(PlanningSection, CategoriesAreKeyedByNameAndCarryNoId)
{
    const TreeNode root = buildPlanningRoot({.researchBoards = {item<ResearchBoard>(4, "Board")}});
    // Research boards are the second heading, and the empty mind maps category before them still
    // takes index 0.
    const TreeNode &boards = root.children.at(1);
    EXPECT_EQ(boards.key, QStringLiteral("cat:researchBoards"));
    EXPECT_FALSE(boards.payload->id);
    EXPECT_FALSE(boards.payload->tab());
    // The items below carry the category as well, and their tab kind follows from it being a
    // research board.
    EXPECT_EQ(boards.children.at(0).payload->planningCat, WSPlanningCat::researchBoards);
    EXPECT_EQ(boards.children.at(0).payload->tab()->kind, TreeTabKind::researchBoard);
}

} // namespace
} // namespace brevadine::app::testing
