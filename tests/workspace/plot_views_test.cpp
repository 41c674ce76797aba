// tests/workspace/plot_views_test.cpp: the plot editor's outline, beat grid, inspector and canvas
// built from outlines in memory: how each scope is cut into parts and acts (with and without
// parts, and with a chapter naming a part of another scope), the POV columns by exact name and
// their colours, where new chapter and scene cards land on the canvas, what fits on screen and
// zooms, and the stored card places read from text of any shape.
#include "app/state/preference_store.h"
#include "app/plot/beat_grid_view.h"
#include "app/plot/canvas_nodes.h"
#include "app/plot/canvas_overlay.h"
#include "app/plot/canvas_placement.h"
#include "app/plot/canvas_view.h"
#include "app/plot/outline_view.h"
#include "app/plot/plot_scopes.h"
#include "app/plot/scene_inspector.h"

#include <QApplication>
#include <QCoroTask>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using protocol::PlotBook;
using protocol::PlotChapter;
using protocol::PlotPart;
using protocol::PlotScene;
using protocol::Uuid;

// Number and order are the same value here. The id is left to the record's default, and the tests
// rely on it differing from card to card.
PlotScene card(const PlotChapter &chapter, const QString &title, int order, std::optional<QString> pov = std::nullopt)
{
    return PlotScene{.plotChapterId = chapter.id, .title = title, .sceneNumber = order, .sortOrder = order, .povCharacter = pov, .status = u"outlined"_s};
}

// Part and book are taken as given, with no check that the part belongs to the chapter's scope;
// the stray chapter cases depend on that.
PlotChapter chapter(const QString &title, int number, std::optional<Uuid> part = std::nullopt, std::optional<Uuid> book = std::nullopt)
{
    return PlotChapter{.plotBookId = book, .plotPartId = part, .title = title, .chapterNumber = number, .sortOrder = number};
}

// Takes the chapter by value and returns the changed copy, so one chapter can serve several
// checks. The copy keeps its id, its scenes are numbered from 1, and any earlier list is replaced.
// A chapter that never went through here has no scene list at all, rather than an empty one.
PlotChapter withScenes(PlotChapter shown, std::vector<std::pair<QString, std::optional<QString>>> scenes)
{
    protocol::RecordList<PlotScene> cards;
    int order = 0;
    for (const auto &[title, pov] : scenes)
        cards.push_back(card(shown, title, ++order, pov));
    shown.scenes = cards;
    return shown;
}

// An outline in memory: loose chapters and parts, and books with theirs.
struct Outline
{
    PlotChapters chapters;
    PlotParts parts;   // ungrouped and in books alike
    std::vector<PlotBook> books;
    // Keyed by the text of the book's id. A book without an entry counts as one with no chapters.
    std::map<QString, PlotChapters> bookChapters;

    // Turns the outline into what the editor hands its views: loose chapters and parts as lists,
    // and those of a book through callbacks asked by book id.
    PlotViewInputs inputs() const
    {
        PlotViewInputs made;
        made.chapters = chapters;
        made.books = books;
        // The callbacks hold a shared copy of the outline, because they are called after this
        // function returns and the outline is often a temporary, as in
        // GetParam().outline().inputs().
        const auto held = std::make_shared<Outline>(*this);
        made.chaptersForBook = [held](const Uuid &id) { return held->bookChapters.count(id.toString()) ? held->bookChapters.at(id.toString()) : PlotChapters(); };
        // A part without a book has an empty plotBookId, which never equals an id, so it turns up
        // for no book.
        made.partsForBook = [held](const Uuid &id) {
            PlotParts in;
            std::ranges::copy_if(held->parts, std::back_inserter(in), [&](const PlotPart &part) { return part.plotBookId == id; });
            return in;
        };
        // The other half of the split: parts that name a book are left out here and reach the view
        // through partsForBook alone.
        std::ranges::copy_if(parts, std::back_inserter(made.parts), [](const PlotPart &part) { return !part.plotBookId; });
        made.accentColor = QColor(0x63, 0x66, 0xF1);
        made.structureTemplate = StructureTemplate::threeAct;
        made.onSelectScene = [](const QString &) {};
        return made;
    }
};

// The outline as the author reads it, one entry a row: "book:Book 1: Saga", "act:ACT I", ...
QStringList shape(const OutlineView &view)
{
    // Flattens the rows to strings so a whole outline can be compared at once. The column header
    // is skipped, and counts are added to the headings as the view words them, so an act reads
    // "act:ACT I (1 chapters)".
    QStringList rows;
    for (const OutlineRow &row : view.rows()) {
        switch (row.kind) {
        case OutlineRowKind::columnHeader: break;
        case OutlineRowKind::bookHeader: rows << u"book:"_s + row.title + u" ("_s + row.count + u')'; break;
        case OutlineRowKind::bookEmpty: rows << u"empty book"_s; break;
        case OutlineRowKind::ungroupedHeader: rows << u"UNGROUPED"_s; break;
        case OutlineRowKind::partHeader: rows << u"part:"_s + row.title + u" ("_s + row.count + u')'; break;
        case OutlineRowKind::partEmpty: rows << u"empty part"_s; break;
        case OutlineRowKind::actHeader: rows << u"act:"_s + row.title + u" ("_s + row.count + u')'; break;
        case OutlineRowKind::chapterHeader: rows << u"chapter:"_s + row.title; break;
        case OutlineRowKind::sceneRow: rows << u"scene:"_s + view.sceneOf(row).title; break;
        }
    }
    return rows;
}

// Gives each test a preference store in a temporary folder of its own, so card places written by
// one test are not found by another. The folder is declared before the container and therefore
// outlives it, which keeps the store's file in place until the container has gone.
class PlotViews : public ::testing::Test
{
protected:
    PlotViews() { container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(folder.filePath(u"prefs.ini"_s))); }
    QTemporaryDir folder;
    ProviderContainer container;
};

struct ScopeCase
{
    const char *name;
    // A function rather than a finished outline, so it is built when the case runs.
    std::function<Outline()> outline;
    QStringList expected;
};

class OutlineScopes : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(OutlineScopes, ShowEveryChapterOnceInItsSection)
{
    OutlineView view;
    view.resize(1000, 700);
    view.setInputs(GetParam().outline().inputs());
    // On a mismatch the rows are printed on one line, which is easier to read than the two lists.
    EXPECT_EQ(shape(view), GetParam().expected) << shape(view).join(u" | "_s).toStdString();
}

const PlotPart rise{.title = u"Rise"_s, .sortOrder = 1};
const PlotBook saga{.title = u"Saga"_s, .bookNumber = 1, .sortOrder = 1};
// Reads saga.id, so saga has to stand above it: constants in one file are initialised from top to
// bottom.
const PlotPart sagaPart{.plotBookId = saga.id, .title = u"Dawn"_s, .sortOrder = 1};

// Chapters without an act label are shared out by their place in the scope: four chapters give 1,
// 2 and 1, while a single chapter falls to ACT II. Acts with no chapters keep their heading. Books
// come before the ungrouped block, and inside a scope the parts come before the loose acts.
INSTANTIATE_TEST_SUITE_P(Plots, OutlineScopes, ::testing::Values(
    ScopeCase{"no_books_no_parts", [] {
                  Outline o;
                  o.chapters = {withScenes(chapter(u"Thaw"_s, 1), {{u"Ice"_s, {}}}), chapter(u"Melt"_s, 2), chapter(u"Flood"_s, 3), chapter(u"Calm"_s, 4)};
                  return o;
              },
              {u"act:ACT I (1 chapters)"_s, u"chapter:Thaw"_s, u"scene:Ice"_s, u"act:ACT II (2 chapters)"_s, u"chapter:Melt"_s, u"chapter:Flood"_s,
               u"act:ACT III (1 chapters)"_s, u"chapter:Calm"_s}},
    ScopeCase{"a_scope_without_parts_ignores_part_ids", [] {
                  // The chapter names a part that the scope does not have. It must still appear,
                  // under the plain acts and without a part heading.
                  Outline o;
                  o.chapters = {chapter(u"Thaw"_s, 1, Uuid::random())};
                  return o;
              },
              {u"act:ACT I (0 chapters)"_s, u"act:ACT II (1 chapters)"_s, u"chapter:Thaw"_s, u"act:ACT III (0 chapters)"_s}},
    ScopeCase{"parts_then_loose_acts", [] {
                  // The part and the loose chapters each get a full set of acts, so the three
                  // headings appear twice. Loose shares ACT II of its own set rather than
                  // following Thaw.
                  Outline o;
                  o.parts = {rise};
                  o.chapters = {chapter(u"Thaw"_s, 1, rise.id), chapter(u"Loose"_s, 2)};
                  return o;
              },
              {u"part:Rise (1 ch)"_s, u"act:ACT I (0 chapters)"_s, u"act:ACT II (1 chapters)"_s, u"chapter:Thaw"_s, u"act:ACT III (0 chapters)"_s,
               u"act:ACT I (0 chapters)"_s, u"act:ACT II (1 chapters)"_s, u"chapter:Loose"_s, u"act:ACT III (0 chapters)"_s}},
    ScopeCase{"a_part_of_another_scope_counts_as_ungrouped", [] {
                  // Dawn belongs to the book, but Stray is a loose chapter. It is listed among the
                  // ungrouped ones, and Dawn still counts 0 chapters, so no chapter is lost or
                  // shown twice.
                  Outline o;
                  o.parts = {rise, sagaPart};
                  o.books = {saga};
                  o.chapters = {chapter(u"Stray"_s, 1, sagaPart.id)};
                  return o;
              },
              {u"book:Book 1: Saga (0 ch)"_s, u"part:Dawn (0 ch)"_s, u"empty part"_s, u"UNGROUPED"_s, u"part:Rise (0 ch)"_s, u"empty part"_s,
               u"act:ACT I (0 chapters)"_s, u"act:ACT II (1 chapters)"_s, u"chapter:Stray"_s, u"act:ACT III (0 chapters)"_s}},
    ScopeCase{"an_empty_book", [] {
                  // With neither chapters nor parts a book gets one placeholder row in place of
                  // three empty acts.
                  Outline o;
                  o.books = {saga};
                  return o;
              },
              {u"book:Book 1: Saga (0 ch)"_s, u"empty book"_s}},
    ScopeCase{"chapters_all_in_books_leave_no_ungrouped_block", [] {
                  // Rise is a loose part, yet with no loose chapter to show, neither the UNGROUPED
                  // heading nor the part appears.
                  Outline o;
                  o.books = {saga};
                  o.parts = {rise};
                  o.bookChapters[saga.id.toString()] = {chapter(u"Thaw"_s, 1, std::nullopt, saga.id)};
                  return o;
              },
              {u"book:Book 1: Saga (1 ch)"_s, u"act:ACT I (0 chapters)"_s, u"act:ACT II (1 chapters)"_s, u"chapter:Thaw"_s,
               u"act:ACT III (0 chapters)"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

// Activating a heading toggles it. Folding an act also clears the folds of the chapters inside, so
// opening it again shows the scene that was hidden before.
TEST(OutlineSections, CollapsingForgetsTheFlagsInsideAndEmptyCellsShowADash)
{
    Outline o;
    PlotChapter thaw = withScenes(chapter(u"Thaw"_s, 1), {{u"Ice"_s, {}}});
    thaw.actLabel = u"Act I"_s;   // one group by label
    o.chapters = {thaw};
    OutlineView view;
    view.resize(1000, 700);
    view.setInputs(o.inputs());
    // Returns a copy of the row, because activate() may rebuild the list it came from. The kind
    // asked for must be present, as the result of the search is not checked.
    const auto find = [&](OutlineRowKind kind) {
        return *std::ranges::find(view.rows(), kind, &OutlineRow::kind);
    };
    view.activate(find(OutlineRowKind::chapterHeader));   // the chapter folds
    EXPECT_FALSE(shape(view).contains(u"scene:Ice"_s));
    view.activate(find(OutlineRowKind::actHeader));       // the act folds, the chapter's flag goes
    EXPECT_EQ(shape(view), QStringList{u"act:ACT I (1 chapters)"_s});
    view.activate(find(OutlineRowKind::actHeader));
    EXPECT_EQ(shape(view), QStringList({u"act:ACT I (1 chapters)"_s, u"chapter:Thaw"_s, u"scene:Ice"_s}));
    // The flags outlive a new plot record.
    view.activate(find(OutlineRowKind::chapterHeader));
    // The same records with the same ids are handed over again, as after a reload, and the fold
    // has to carry over.
    view.setInputs(o.inputs());
    EXPECT_FALSE(shape(view).contains(u"scene:Ice"_s));
}

// Names are neither trimmed nor folded to one case: "Ada", "ada" and "Ada " with a trailing space
// are three columns.
TEST(BeatGridColumns, NamesAreComparedExactlyInFirstSeenOrderAcrossBooks)
{
    Outline o;
    o.books = {saga};
    o.chapters = {withScenes(chapter(u"Thaw"_s, 1), {{u"Ada"_s, u"Ada"_s}, {u"ada"_s, u"ada"_s}, {u"none"_s, {}}})};
    // The book adds one new name and repeats one from the loose chapters, so "trail" opens column
    // 2 while "again" goes back to column 0.
    o.bookChapters[saga.id.toString()] = {withScenes(chapter(u"Saga one"_s, 1, std::nullopt, saga.id), {{u"trail"_s, u"Ada "_s}, {u"again"_s, u"Ada"_s}})};
    BeatGridView grid;
    grid.setInputs(o.inputs());
    // The loose chapters are walked first, then the books in order.
    EXPECT_EQ(grid.povs(), QStringList({u"Ada"_s, u"ada"_s, u"Ada "_s}));
    ASSERT_EQ(grid.chips().size(), 4u);   // the scene without a POV has no chip
    std::map<QString, int> columns;
    for (const GridSceneChip &chip : grid.chips())
        columns[chip.scene.title] = chip.column;
    EXPECT_EQ(columns, (std::map<QString, int>{{u"Ada"_s, 0}, {u"ada"_s, 1}, {u"trail"_s, 2}, {u"again"_s, 0}}));
    EXPECT_FALSE(grid.showsMessage());

    Outline none;
    none.chapters = {withScenes(chapter(u"Thaw"_s, 1), {{u"Ice"_s, {}}})};
    // The same grid is given a plot in which no scene has a point of view; it must drop its old
    // columns and show the message.
    grid.setInputs(none.inputs());
    EXPECT_TRUE(grid.showsMessage());
}

// Stray names a part that this plot does not hold. It has no scenes either, and must still get a
// row, below the parts.
TEST(BeatGridColumns, AChapterNamingAPartOfAnotherScopeKeepsItsRow)
{
    Outline o;
    o.parts = {rise};
    o.chapters = {chapter(u"Stray"_s, 1, sagaPart.id), withScenes(chapter(u"Thaw"_s, 2, rise.id), {{u"Ice"_s, u"Ada"_s}})};
    BeatGridView grid;
    grid.setInputs(o.inputs());
    QStringList rows;
    // The header row is left out, as just the order of parts and chapters matters here. Stray has
    // the lower number but comes last, because chapters in parts are listed first.
    for (const BeatGridRow &row : grid.rows())
        if (row.kind != BeatGridRowKind::header)
            rows << row.title;
    EXPECT_EQ(rows, QStringList({u"PART · Rise"_s, u"Thaw"_s, u"Stray"_s}));
}

TEST(PovColours, AreFixedFromOneRunToTheNext)
{
    // FNV-1a: the same number in every process, unlike a seeded hash.
    EXPECT_EQ(povHash(QString()), 2166136261u);
    EXPECT_EQ(povHash(u"Ada"_s), 2596513115u);
    const QColor accent(0x63, 0x66, 0xF1);
    EXPECT_EQ(povColor(u"Ada"_s, accent), accent);   // 2596513115 % 6 is the sixth entry
    // 2166136261 % 6 is 1, so a scene with an empty name gets the second colour, whatever the
    // accent is.
    EXPECT_EQ(povColor(QString(), accent), QColor::fromRgba(0xFFAD6D6D));
}

// Where cards land on the canvas.
struct PlacementCase
{
    const char *name;
    // The steps place and move cards and may change the chapters; the check then gets the same
    // placement and chapters. Sharing the chapters lets it look cards up by ids that were made
    // while the steps ran.
    std::function<void(CanvasPlacement &, PlotChapters &)> steps;
    std::function<void(const CanvasPlacement &, const PlotChapters &)> check;
};

class CanvasCards : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CanvasCards, LandWhereTheAuthorExpectsThem)
{
    CanvasPlacement placement;
    PlotChapters chapters;
    GetParam().steps(placement, chapters);
    GetParam().check(placement, chapters);
}

// A card without a place reads as (-1, -1), so a missing one fails the comparison with its numbers
// instead of an empty optional being read.
QPointF at(const CanvasPlacement &placement, const QString &id) { return placement.position(id).value_or(QPointF(-1, -1)); }
QString idOf(const PlotChapter &shown) { return shown.id.toString(); }
// The scene is an index from 0 in the chapter's list, which must exist and be long enough.
QString idOf(const PlotChapter &shown, int scene) { return (*shown.scenes)[scene].id.toString(); }
// Works on a copy of the list and puts it back, so a chapter that had none gets its first. The new
// scene's number is one more than the count before it.
void addScene(PlotChapter &to, const QString &title)
{
    protocol::RecordList<PlotScene> cards = to.scenes.value_or(protocol::RecordList<PlotScene>());
    cards.push_back(card(to, title, int(cards.size()) + 1));
    to.scenes = cards;
}

INSTANTIATE_TEST_SUITE_P(Canvas, CanvasCards, ::testing::Values(
    PlacementCase{"first_layout", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {withScenes(chapter(u"A"_s, 1), {{u"a1"_s, {}}, {u"a2"_s, {}}}), chapter(u"B"_s, 2)};
                      p.layoutAll(c);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      // The first chapter card starts at (80, 80) and is 180 high. Its scenes are
                      // indented by 12, the first at y 304 and the next 172 lower, which is a card
                      // of 140 and a gap of 32. The second chapter stands 440 to the right, at
                      // 520.
                      EXPECT_EQ(at(p, idOf(c[0])), QPointF(80, 80));
                      EXPECT_EQ(at(p, idOf(c[0], 0)), QPointF(92, 304));
                      EXPECT_EQ(at(p, idOf(c[0], 1)), QPointF(92, 476));
                      EXPECT_EQ(at(p, idOf(c[1])), QPointF(520, 80));
                  }},
    PlacementCase{"first_chapter_on_an_empty_canvas_then_the_next", [](CanvasPlacement &p, PlotChapters &c) {
                      // Laying out nothing counts as a finished layout, after which cards come in
                      // through insertNewNodes. The first chapter must still get the same corner
                      // as in a full layout.
                      p.layoutAll({});
                      c = {chapter(u"A"_s, 1)};
                      p.insertNewNodes(c);
                      c.push_back(chapter(u"B"_s, 2));
                      // Called with both chapters, but A already has a place, so just B gets one.
                      p.insertNewNodes(c);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      EXPECT_EQ(at(p, idOf(c[0])), QPointF(80, 80));
                      EXPECT_EQ(at(p, idOf(c[1])), QPointF(520, 80));
                  }},
    PlacementCase{"a_chapter_after_one_dragged_far_down_stays_on_the_row", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {chapter(u"A"_s, 1)};
                      p.layoutAll(c);
                      p.moveNode(idOf(c[0]), QPointF(300, 2000), 1.0);
                      c.push_back(chapter(u"B"_s, 2));
                      p.insertNewNodes(c);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      // A was dragged to (380, 2080). The new chapter takes its x from there, 380
                      // + 440 = 820, but its y from the top row, so a single low card does not
                      // pull later ones down.
                      EXPECT_EQ(at(p, idOf(c[1])), QPointF(380 + 440, 80));
                  }},
    PlacementCase{"scenes_below_their_chapter_wherever_the_last_one_was_dragged", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {chapter(u"A"_s, 1)};
                      p.layoutAll(c);
                      addScene(c[0], u"first"_s);
                      p.insertNewNodes(c);
                      p.moveNode(idOf(c[0], 0), QPointF(500, 100), 1.0);   // the scene goes right and down
                      p.moveNode(idOf(c[0]), QPointF(40, 0), 1.0);         // the chapter a little right
                      addScene(c[0], u"second"_s);
                      p.insertNewNodes(c);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      EXPECT_EQ(at(p, idOf(c[0], 0)), QPointF(92 + 500, 304 + 100));
                      // The two coordinates have different sources: x is the moved chapter's 120
                      // plus the indent of 12, and y is the dragged scene's 404 plus one step of
                      // 172. Moving the chapter did not take its scene along.
                      EXPECT_EQ(at(p, idOf(c[0], 1)), QPointF(120 + 12, 404 + 172));
                  }},
    PlacementCase{"a_scene_joining_a_chapter_dragged_below_its_scenes_lies_clear_of_it", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {withScenes(chapter(u"A"_s, 1), {{u"a1"_s, {}}, {u"a2"_s, {}}}), chapter(u"B"_s, 2)};
                      p.layoutAll(c);
                      p.moveNode(idOf(c[0]), QPointF(0, 420), 1.0);     // the chapter card now covers the next slot
                      p.moveNode(idOf(c[1]), QPointF(-440, 620), 1.0);  // and the other chapter lies below it
                      addScene(c[0], u"a3"_s);
                      p.insertNewNodes(c);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      const QRectF added(at(p, idOf(c[0], 2)), QSizeF(260, 140));
                      // The scene moves down only; it keeps the column it would have had anyway.
                      EXPECT_EQ(added.left(), 92);
                      for (const QString &other : {idOf(c[0]), idOf(c[1])})
                          EXPECT_FALSE(added.intersects(QRectF(at(p, other), QSizeF(320, 180)))) << other.toStdString();
                      for (int scene : {0, 1})
                          EXPECT_FALSE(added.intersects(QRectF(at(p, idOf(c[0], scene)), QSizeF(260, 140))));
                      // The slot below a2 is at 476 + 172 = 648. Chapter A covers 500 to 680, so
                      // the scene drops to 680 + 32 = 712. That is inside chapter B, which covers
                      // 700 to 880, so it drops again to 880 + 32 = 912.
                      EXPECT_EQ(added.top(), 700 + 180 + 32) << "right below the lowest card in its way";
                  }},
    PlacementCase{"a_scene_the_stored_places_do_not_name_goes_by_its_moved_chapter", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {withScenes(chapter(u"A"_s, 1), {{u"a1"_s, {}}, {u"a2"_s, {}}})};
                      p.layoutAll(c);   // a2 came from another device since the places were stored
                      // The stored text moves the chapter and a1 down by 420 but does not know a2,
                      // which still has its first place at y 476 and now overlaps the chapter
                      // card.
                      p.applyStored(readCanvasPositions(u"{\"%1\": [80, 500], \"%2\": [92, 724]}"_s.arg(idOf(c[0]), idOf(c[0], 0))));
                      // Has to follow applyStored, as it goes by what the stored text named: a2 is
                      // placed again below a1, and the two stored cards stay.
                      p.placeUnstoredAgain(c);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      EXPECT_EQ(at(p, idOf(c[0])), QPointF(80, 500));
                      EXPECT_EQ(at(p, idOf(c[0], 0)), QPointF(92, 724));
                      EXPECT_EQ(at(p, idOf(c[0], 1)), QPointF(92, 724 + 172)) << "below its chapter's lowest scene, off the chapter";
                  }},
    PlacementCase{"with_nothing_stored_the_first_layout_stays", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {withScenes(chapter(u"A"_s, 1), {{u"a1"_s, {}}}), chapter(u"B"_s, 2)};
                      p.layoutAll(c);
                      // An empty list is the case of a plot never arranged by hand. Placing again
                      // must then leave the layout alone instead of treating every card as new.
                      p.applyStored({});
                      p.placeUnstoredAgain(c);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      EXPECT_EQ(at(p, idOf(c[0], 0)), QPointF(92, 304));
                      EXPECT_EQ(at(p, idOf(c[1])), QPointF(520, 80));
                  }},
    PlacementCase{"a_drag_at_half_scale_moves_twice_as_far", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {chapter(u"A"_s, 1)};
                      p.layoutAll(c);
                      // 10 pixels divided by the scale of 0.5 are 20 canvas units, so x goes from
                      // 80 to 100.
                      p.moveNode(idOf(c[0]), QPointF(10, 0), 0.5);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) { EXPECT_EQ(at(p, idOf(c[0])), QPointF(100, 80)); }},
    PlacementCase{"stored_places_of_cards_no_longer_there_are_left_out", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {chapter(u"A"_s, 1)};
                      p.layoutAll(c);
                      // An entry whose id is not on the canvas is dropped on reading, so the next
                      // text written no longer carries it either.
                      p.applyStored(readCanvasPositions(u"{\"%1\": [10, 20], \"gone\": [5, 5]}"_s.arg(idOf(c[0]))));
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      EXPECT_EQ(at(p, idOf(c[0])), QPointF(10, 20));
                      EXPECT_FALSE(p.position(u"gone"_s));
                      EXPECT_FALSE(p.storedText().contains(u"gone"_s));
                  }},
    PlacementCase{"a_card_made_offline_keeps_its_place_under_the_server_id", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {chapter(u"A"_s, 1)};
                      p.layoutAll(c);
                      // The drag made under the temporary id, from (80, 80) to (80, 380); this is
                      // the place that has to survive the swap.
                      p.moveNode(idOf(c[0]), QPointF(0, 300), 1.0);
                      PlotChapter replayed = c[0];
                      replayed.id = Uuid::random();
                      PlotChapters after{replayed};
                      p.insertNewNodes(after);   // the reloaded plot may come before the swap is known
                      // The server's id was given a place of its own by the line above. The rename
                      // replaces that with the dragged one and returns true, as there was
                      // something to carry over.
                      EXPECT_TRUE(p.renameIds({{idOf(c[0]), idOf(replayed)}}));
                      c.push_back(replayed);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      EXPECT_EQ(at(p, idOf(c[1])), QPointF(80, 380));
                      EXPECT_EQ(at(p, idOf(c[0])), QPointF(80, 380));   // the plot may still name it so a while
                  }},
    PlacementCase{"a_place_stored_under_the_server_id_wins_over_the_offline_one", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {chapter(u"A"_s, 1)};
                      p.layoutAll(c);
                      const QString temporary = Uuid::random().toString();
                      const QString server = idOf(c[0]);
                      // Stands for the table of swapped ids: the temporary id leads to the
                      // server's, and any other id to itself.
                      const auto swapped = [&](const QString &id) { return id == temporary ? server : id; };
                      // Either order in the text: the place written under the server's id is the newer one.
                      p.applyStored(readCanvasPositions(u"{\"%1\": [5, 5], \"%2\": [9, 9]}"_s.arg(server, temporary)), swapped);
                      EXPECT_EQ(at(p, server), QPointF(5, 5));
                      // With no entry under the server's id the old one is used after all, and it
                      // replaces the (5, 5) applied before.
                      p.applyStored(readCanvasPositions(u"{\"%1\": [9, 9]}"_s.arg(temporary)), swapped);
                      EXPECT_EQ(at(p, server), QPointF(9, 9));
                  },
                  [](const CanvasPlacement &, const PlotChapters &) {}},
    PlacementCase{"a_card_still_named_by_its_offline_id_keeps_the_place_stored_under_it", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {chapter(u"A"_s, 1)};   // the plot still names the card by the id made offline
                      p.layoutAll(c);
                      const QString temporary = idOf(c[0]);
                      const QString server = Uuid::random().toString();
                      const auto swapped = [&](const QString &id) { return id == temporary ? server : id; };
                      // The swap already leads to the server's id, but the canvas has no card by
                      // that name yet. The entry must stay with the card that is there and not be
                      // dropped as unknown.
                      p.applyStored(readCanvasPositions(u"{\"%1\": [80, 380]}"_s.arg(temporary)), swapped);
                      EXPECT_EQ(at(p, temporary), QPointF(80, 380));
                      // Once the swap reaches the canvas, the place goes along to the new id.
                      EXPECT_TRUE(p.renameIds({{temporary, server}}));
                      EXPECT_EQ(at(p, server), QPointF(80, 380));
                  },
                  [](const CanvasPlacement &, const PlotChapters &) {}},
    PlacementCase{"a_card_removed_elsewhere_leaves_no_place_for_new_cards_or_the_fit", [](CanvasPlacement &p, PlotChapters &c) {
                      c = {withScenes(chapter(u"A"_s, 1), {{u"a1"_s, {}}, {u"a2"_s, {}}, {u"a3"_s, {}}})};
                      p.layoutAll(c);
                      const QString removed = idOf(c[0], 2);
                      const QString madeOffline = Uuid::random().toString();
                      // From y 648 to 5648. If the place were kept, the next scene would land
                      // below it and the fit would have to span it.
                      p.moveNode(removed, QPointF(0, 5000), 1.0);   // dragged far down before it went
                      c[0].scenes->erase(c[0].scenes->begin() + 2);
                      // Returns whether a place was dropped: true here for a3, false for the
                      // second call, which finds nothing more to drop.
                      EXPECT_TRUE(p.forgetCardsNotIn(c, {madeOffline}));
                      EXPECT_FALSE(p.forgetCardsNotIn(c, {}));
                      EXPECT_FALSE(p.position(removed));
                      addScene(c[0], u"a4"_s);
                      p.insertNewNodes(c);
                  },
                  [](const CanvasPlacement &p, const PlotChapters &c) {
                      EXPECT_EQ(at(p, idOf(c[0], 2)), QPointF(92, 476 + 172)) << "where the removed card lay, below a2";
                      const std::optional<CanvasFit> fit = p.fitToScreen(QSizeF(800, 600));
                      ASSERT_TRUE(fit);
                      // The cards left reach from y 80 to 788, about 708 high, which fits 600
                      // pixels at more than half scale. With the forgotten card the height would
                      // be over 5700 and the scale near a tenth.
                      EXPECT_GT(fit->scale, 0.5) << "the fit spans the cards the plot has";
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

// The tab rebuilt under the author: the new canvas is made while the old one, its drag not
// written yet, still lives.
TEST_F(PlotViews, ACanvasMadeAgainStartsFromTheLastOnesUnwrittenPlaces)
{
    Outline o;
    o.chapters = {chapter(u"A"_s, 1), chapter(u"B"_s, 2)};
    const QString plotId = Uuid::random().toString();
    const QString second = o.chapters[1].id.toString();
    // Both canvases get the same plot id, as the stored places are kept by plot; a different id
    // would make them strangers to each other.
    const auto inputs = [&] {
        PlotViewInputs made = o.inputs();
        made.plotId = plotId;
        return made;
    };
    // Held by pointer, so the test can choose the moment at which the old canvas is destroyed.
    auto first = std::make_unique<CanvasView>(container);
    first->resize(800, 600);
    first->show();
    first->setInputs(inputs());
    ASSERT_TRUE(first->positionsLoaded());
    // At scale 1 and offset 0 canvas units and widget pixels are the same numbers, so the card's
    // position can be used as a pointer position directly.
    first->setView(1.0, QPointF(0, 0));
    const QPointF from = *first->placement().position(second) + QPointF(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, from, first->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(first.get(), &press);
    for (int step = 1; step <= 5; ++step) {
        const QPointF to = from + QPointF(0, 40 * step);
        QMouseEvent move(QEvent::MouseMove, to, first->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(first.get(), &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, from + QPointF(0, 200), first->mapToGlobal(from + QPointF(0, 200)), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(first.get(), &release);
    const QPointF moved = *first->placement().position(second);
    ASSERT_EQ(moved.y(), CanvasGeometry::kFirst + 200);
    // The dragged place is still waiting to be written, so the next canvas cannot have it from the
    // file.
    ASSERT_TRUE(first->savePending());

    CanvasView again(container);
    // Runs while the first canvas is still alive, and this is when the unwritten places have to be
    // taken over.
    again.setInputs(inputs());
    first.reset();   // its write comes after the new canvas looked
    ASSERT_TRUE(again.positionsLoaded());
    EXPECT_EQ(again.placement().position(second), moved);
    // Writes at once instead of after the delay, so the file can be read on the next line.
    again.flushPositions();
    const std::optional<QString> stored = QCoro::waitFor(container.read(preferenceStoreProvider)->readText(again.positionsKey()));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(std::ranges::any_of(readCanvasPositions(*stored), [&](const auto &entry) { return entry.first == second && entry.second == moved; }));
}

// Another device's change reaches the canvas while the author holds a card: the press stays with
// the card it took, whatever the update removed before it, and lets go of a card that went.
struct HeldCardCase
{
    const char *name;
    int pressed;                  // scene a1, a2, a3 by index; -1 for the chapter card
    int removed;                  // the scene the other device deletes
    bool drag;                    // else a tap
    CanvasSceneNode::Button button = CanvasSceneNode::Button::none;
    int expectedMoved = -2;       // the scene that moved with the pointer (-1 the chapter), none by default
    int expectedOpened = -2;      // the scene whose panel opened
    int expectedEdited = -2;      // the scene the edit button asked for
};

class HeldCards : public PlotViews, public ::testing::WithParamInterface<HeldCardCase> {};

TEST_P(HeldCards, StayWithTheCardTheyPressedThroughALiveUpdate)
{
    const HeldCardCase &c = GetParam();
    Outline o;
    o.chapters = {withScenes(chapter(u"A"_s, 1), {{u"a1"_s, {}}, {u"a2"_s, {}}, {u"a3"_s, {}}}), chapter(u"B"_s, 2)};
    // A copy taken before the update, because the deleted scene is gone from the outline
    // afterwards while its id is still needed.
    const std::vector<PlotScene> scenes(o.chapters[0].scenes->begin(), o.chapters[0].scenes->end());
    const QString chapterId = o.chapters[0].id.toString();
    const auto idOf = [&](int n) { return n < 0 ? chapterId : scenes[size_t(n)].id.toString(); };
    std::vector<QString> edited;
    const auto inputs = [&](const Outline &from) {
        PlotViewInputs made = from.inputs();
        // The plot id stays the same over both calls, so the second setInputs counts as an update
        // of the plot and not as another plot.
        made.plotId = u"held-cards"_s;
        // Records into the list declared above the canvas, which therefore outlives it and the
        // callback.
        made.onEditScene = [&](const PlotScene &scene) { edited.push_back(scene.id.toString()); };
        return made;
    };
    CanvasView canvas(container);
    // Large enough for every card at scale 1: the lowest, a3, ends at y 788.
    canvas.resize(1400, 900);
    canvas.show();
    canvas.setInputs(inputs(o));
    canvas.setView(1.0, QPointF(0, 0));
    std::map<QString, QPointF> before;
    for (int n = -1; n < 3; ++n)
        before[idOf(n)] = *canvas.placement().position(idOf(n));

    // Aims at the body of the card, or at the middle of one of its buttons. buttonRect is relative
    // to the card, so the card's own place is added in both cases.
    const QPointF from = before[idOf(c.pressed)] + (c.button == CanvasSceneNode::Button::none ? QPointF(60, 40)
                                                                                             : CanvasSceneNode::buttonRect(c.button).center());
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, canvas.mapToGlobal(at), button, held, {});
        QApplication::sendEvent(&canvas, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const QPointF by = c.drag ? QPointF(0, 120) : QPointF(0, 0);
    // Half of the way is done before the update, so the drag is under way when the card list
    // changes.
    if (c.drag)
        send(QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton);
    Outline updated = o;   // what the other device's delete leaves
    protocol::RecordList<PlotScene> kept;
    for (int n = 0; n < 3; ++n)
        if (n != c.removed)
            kept.push_back(scenes[size_t(n)]);
    updated.chapters[0].scenes = kept;
    // The button is still down here. With a1 gone, a2 slides from index 1 to 0, so a press
    // remembered by index would now hold a3.
    canvas.setInputs(inputs(updated));
    if (c.drag)
        send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);

    // Every remaining card is checked, not just the pressed one: a drag that went over to a
    // neighbour shows up as a card in the wrong place.
    for (int n = -1; n < 3; ++n) {
        if (n == c.removed)
            continue;
        const QPointF expected = n == c.expectedMoved ? before[idOf(n)] + by : before[idOf(n)];
        EXPECT_EQ(*canvas.placement().position(idOf(n)), expected) << "card " << n;
    }
    EXPECT_EQ(canvas.overlayScene() ? std::optional(canvas.overlayScene()->id.toString()) : std::nullopt,
              c.expectedOpened >= 0 ? std::optional(idOf(c.expectedOpened)) : std::nullopt);
    // Compares the whole list, so a second request, or one for another scene, fails too.
    EXPECT_EQ(edited, c.expectedEdited >= 0 ? std::vector{idOf(c.expectedEdited)} : std::vector<QString>());
}

// The first three cases press a2 while a1 before it is deleted, and the press must still act on
// a2. The last three delete a3, the pressed card itself, and keep the default of -2 throughout:
// nothing moves, opens or is edited.
INSTANTIATE_TEST_SUITE_P(Updates, HeldCards, ::testing::Values(
    HeldCardCase{"a_drag_after_a_card_before_it_went", 1, 0, true, CanvasSceneNode::Button::none, 1},
    HeldCardCase{"a_tap_after_a_card_before_it_went", 1, 0, false, CanvasSceneNode::Button::none, -2, 1},
    HeldCardCase{"the_edit_button_after_a_card_before_it_went", 1, 0, false, CanvasSceneNode::Button::edit, -2, -2, 1},
    HeldCardCase{"a_drag_of_the_card_that_went", 2, 2, true},
    HeldCardCase{"a_tap_on_the_card_that_went", 2, 2, false},
    HeldCardCase{"the_edit_button_of_the_card_that_went", 2, 2, false, CanvasSceneNode::Button::edit}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CanvasFitting, CentresEveryCardWithinTheFitLimits)
{
    CanvasPlacement placement;
    EXPECT_FALSE(placement.fitToScreen(QSizeF(800, 600)));   // no cards
    const PlotChapters one{chapter(u"A"_s, 1)};
    placement.layoutAll(one);
    EXPECT_FALSE(placement.fitToScreen(QSizeF(0, 0)));       // before the first layout
    const std::optional<CanvasFit> fit = placement.fitToScreen(QSizeF(800, 600));
    ASSERT_TRUE(fit);
    // The card is 320 wide and the view offers 800 less 80 for margins, so 720 / 320 = 2.25, above
    // the limit of 1.5.
    EXPECT_DOUBLE_EQ(fit->scale, 1.5);   // 2.25, clamped
    // The card's middle is at (240, 170), which is (360, 255) at scale 1.5. Taking that from the
    // view's middle, (400, 300), leaves (40, 45).
    EXPECT_EQ(fit->offset, QPointF(40, 45));
}

struct StoredCase
{
    const char *name;
    QString text;
    std::vector<std::pair<QString, QPointF>> expected;
};

class StoredPlaces : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredPlaces, AreReadEntryByEntry)
{
    // The whole list is compared, so an entry too many or in another order fails as well.
    EXPECT_EQ(readCanvasPositions(GetParam().text), GetParam().expected);
}

// A text that is not a JSON object gives no entries. Inside an object each entry stands alone: one
// that is not exactly two numbers is left out and its neighbours are kept. The same goes for
// numbers beyond the range of a double, such as 1e999, while an id that merely looks like such a
// number is kept as text.
INSTANTIATE_TEST_SUITE_P(Texts, StoredPlaces, ::testing::Values(
    StoredCase{"empty", QString(), {}},
    StoredCase{"not_json", u"{{{"_s, {}},
    StoredCase{"a_list", u"[[1, 2]]"_s, {}},
    StoredCase{"a_number", u"12"_s, {}},
    StoredCase{"good", u"{\"a\": [80.0, 80.0], \"b\": [-5, 1e3]}"_s, {{u"a"_s, QPointF(80, 80)}, {u"b"_s, QPointF(-5, 1000)}}},
    StoredCase{"bad_entries_among_good", u"{\"a\": [1], \"b\": [1, 2, 3], \"c\": \"x\", \"d\": [\"1\", 2], \"e\": [null, 2], \"f\": {\"x\": 1}, \"g\": [3, 4]}"_s,
               {{u"g"_s, QPointF(3, 4)}}},
    StoredCase{"numbers_too_large_to_hold", u"{\"a\": [1e999, 2], \"b\": [2, -1e400], \"c\": [7, 8]}"_s, {{u"c"_s, QPointF(7, 8)}}},
    StoredCase{"digits_in_ids_are_no_numbers", u"{\"1e999\": [1, 2], \"x\\\"9\": [3, 4]}"_s, {{u"1e999"_s, QPointF(1, 2)}, {u"x\"9"_s, QPointF(3, 4)}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Damages a good text at random and checks two things each round: what is read never adds or
// removes cards, and what is written afterwards is complete again.
TEST(StoredPlacesFuzzed, NeverFailTheViewAndTheNextSaveReplacesThem)
{
    const PlotChapters chapters{withScenes(chapter(u"A"_s, 1), {{u"a1"_s, {}}}), chapter(u"B"_s, 2)};
    CanvasPlacement fresh;
    fresh.layoutAll(chapters);
    const QByteArray good = fresh.storedText().toUtf8();
    std::mt19937 random(20261228);   // fixed: a failure repeats
    // Made of the characters and words JSON uses, so an edit can leave a text that still parses
    // but means something else.
    const QByteArray alphabet = "{}[],:\"0123456789.-eE+ nulltruefalse";
    for (int round = 0; round < 3000; ++round) {
        QByteArray text = good;
        const int edits = 1 + int(random() % 6);
        // Removals can use up the text, and an empty one would make the modulo below divide by
        // zero.
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const auto pos = qsizetype(random() % quint32(text.size()));
            switch (random() % 3) {
            case 0: text[pos] = alphabet[qsizetype(random() % quint32(alphabet.size()))]; break;
            // The count may reach past the end; QByteArray then just cuts the text off at pos.
            case 1: text.remove(pos, 1 + qsizetype(random() % 4)); break;
            default: text.insert(pos, alphabet[qsizetype(random() % quint32(alphabet.size()))]); break;
            }
        }
        // A new placement each round, so what one damaged text did is not carried into the next.
        CanvasPlacement placement;
        placement.layoutAll(chapters);
        const auto entries = readCanvasPositions(QString::fromUtf8(text));
        // An infinite or undefined coordinate would spread into each sum it enters, such as the
        // bounds for the fit, so none may come through.
        for (const auto &[id, point] : entries)
            ASSERT_TRUE(std::isfinite(point.x()) && std::isfinite(point.y())) << text.toStdString();
        placement.applyStored(entries);
        // Three cards, whatever the text held: unknown ids are ignored, and a card without a
        // usable entry keeps its first place.
        ASSERT_EQ(placement.positions().size(), fresh.positions().size()) << text.toStdString();
        // What is written next reads back whole.
        ASSERT_EQ(readCanvasPositions(placement.storedText()).size(), size_t(fresh.positions().size())) << text.toStdString();
    }
}

TEST_F(PlotViews, CanvasZoomStaysWithinItsLimitsAndTheOverlayOpensOnTheRoomySide)
{
    CanvasView canvas(container);
    canvas.resize(800, 600);
    canvas.show();
    Outline o;
    o.chapters = {withScenes(chapter(u"A"_s, 1), {{u"a1"_s, {}}})};
    PlotViewInputs inputs = o.inputs();
    inputs.plotId = Uuid::random().toString();
    canvas.setInputs(std::move(inputs));
    // Close enough below the limit for a single press to go over it, so the result is the clamped
    // 2.5.
    canvas.setView(2.2, QPointF(100, 50));
    canvas.zoomIn();
    EXPECT_DOUBLE_EQ(canvas.scale(), 2.5);
    // The offset grows by the ratio the scale really changed by, 2.5 / 2.2, and not by the full
    // step. With any other factor the content would slide whenever the limit is hit.
    EXPECT_EQ(canvas.offset(), QPointF(100, 50) * (2.5 / 2.2));   // the top-left corner stays put
    canvas.setView(0.11, QPointF(0, 0));
    canvas.zoomOut();
    EXPECT_DOUBLE_EQ(canvas.scale(), 0.1);

    // Right of the card where there is room, left of it near the right edge, inside the view.
    EXPECT_EQ(CanvasSceneOverlay::placeFor(QPointF(100, 50), QPointF(360, 50), QSize(1200, 800)), QPoint(374, 50));
    // On the right it would end at 960 + 14 + 306 = 1280, beyond 1200, so it goes to the left of
    // the card, at 380.
    EXPECT_EQ(CanvasSceneOverlay::placeFor(QPointF(700, 50), QPointF(960, 50), QSize(1200, 800)), QPoint(700 - 14 - 306, 50));
    // From y 700 the panel would end at 1160, so it is pushed up until 8 pixels remain below it,
    // to y 332.
    EXPECT_EQ(CanvasSceneOverlay::placeFor(QPointF(100, 700), QPointF(360, 700), QSize(1200, 800)), QPoint(374, 800 - 460 - 8));
    EXPECT_EQ(CanvasSceneOverlay::placeFor(QPointF(10, 10), QPointF(270, 10), QSize(300, 300)), QPoint(8, 8));   // too small: the top-left edge
}

TEST(CanvasCardTexts, CountScenesAndTargetsAsTheCardsShowThem)
{
    PlotChapter none = chapter(u"A"_s, 1);
    // This chapter has no scene list at all, and that has to count as zero.
    EXPECT_EQ(CanvasChapterNode::sceneCount(none), u"0 SCENES"_s);
    // One scene takes the singular; zero and four take the plural.
    EXPECT_EQ(CanvasChapterNode::sceneCount(withScenes(none, {{u"a"_s, {}}})), u"1 SCENE"_s);
    EXPECT_EQ(CanvasChapterNode::sceneCount(withScenes(none, {{u"a"_s, {}}, {u"b"_s, {}}, {u"c"_s, {}}, {u"d"_s, {}}})), u"4 SCENES"_s);
    PlotScene scene = card(none, u"a"_s, 1);
    EXPECT_EQ(CanvasSceneNode::targetText(scene), u"—"_s);
    scene.targetWordCount = 1500;
    // 1500 is shown in thousands with one decimal.
    EXPECT_EQ(CanvasSceneNode::targetText(scene), u"1.5k WORDS"_s);
}

struct PickCase
{
    const char *name;
    QString stored;
    QString picked;
    // nullopt means that the callback must not run, which differs from a write of an empty text.
    std::optional<QString> written;
};

class InspectorStatus : public ::testing::TestWithParam<PickCase> {};

TEST_P(InspectorStatus, APickIsWrittenOnlyWhenItDiffersFromTheStoredText)
{
    // Holds the last status reported. Entries passed on the way to the target may be reported too,
    // but the one the walk ends on overwrites them.
    std::optional<QString> written;
    StatusDropdown dropdown(GetParam().stored, [&](const QString &status) { written = status; }, false);
    // The entry shown can differ from the stored text: "draft" is not a known status and is shown
    // as outlined.
    EXPECT_EQ(dropdown.currentData().toString(), shownStatus(GetParam().stored));
    dropdown.show();
    dropdown.setFocus();
    // The status picked has to be one of the entries, as the walk below ends when the index found
    // here is reached.
    const int target = dropdown.findData(GetParam().picked);
    // Up or down to the entry, as the keyboard picks.
    while (dropdown.currentIndex() != target)
        QTest::keyClick(&dropdown, dropdown.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    // When the target is the entry already shown, no key was sent and the dropdown reported
    // nothing, so the signal of a pick is raised by hand.
    if (dropdown.currentIndex() == dropdown.findData(shownStatus(GetParam().stored)))
        emit dropdown.activated(target);   // a pick of the entry already shown
    EXPECT_EQ(written, GetParam().written);
}

// The comparison is with the stored text and not with the entry shown. Picking drafted over
// drafted writes nothing, while picking outlined over "draft" is a write, although the dropdown
// showed outlined all along.
INSTANTIATE_TEST_SUITE_P(Statuses, InspectorStatus, ::testing::Values(
    PickCase{"another_status", u"outlined"_s, u"final"_s, u"final"_s},
    PickCase{"the_same_status", u"drafted"_s, u"drafted"_s, std::nullopt},
    PickCase{"an_unknown_status_shows_outlined_and_saves_it", u"draft"_s, u"outlined"_s, u"outlined"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// Gathers the labels at any depth below root, hidden ones included, in a list that keeps
// duplicates, so a test can count how often a text occurs.
QStringList labelTexts(QWidget &root)
{
    QStringList texts;
    for (QLabel *label : root.findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

TEST(InspectorPanel, TellsMissingFromEmptyValues)
{
    const PlotChapter holder = chapter(u"A"_s, 1);
    PlotScene scene = card(holder, u"Ice"_s, 1);
    // These three are set but empty, while location, scene type, conflict and outcome are not set
    // at all. The panel must keep the two apart, except for the summary, where empty also gives
    // the prompt to add one.
    scene.summary = QString();
    scene.povCharacter = QString();
    scene.goal = QString();
    SceneInspectorPanel panel;
    panel.setInputs(SceneInspectorInputs{.scene = scene, .accentColor = QColor(0x63, 0x66, 0xF1)});
    const QStringList texts = labelTexts(panel);
    EXPECT_TRUE(texts.contains(u"Add a summary…"_s));
    EXPECT_EQ(texts.count(u"Unset"_s), 2);   // location and scene type; the empty POV shows an empty chip
    EXPECT_EQ(texts.count(u"Add…"_s), 2);    // conflict and outcome; the empty goal shows an empty row
    // The target and link lines appear only with a value; the second half of the test sets both
    // and looks again.
    EXPECT_FALSE(texts.contains(u"WORD TARGET"_s));
    EXPECT_FALSE(texts.contains(u"Linked to a manuscript scene"_s));

    // The dark section shows only what is set.
    scene.conflict = u"The ice"_s;
    std::unique_ptr<QWidget> dark(darkGmcSection(scene, QColor(0x63, 0x66, 0xF1)));
    // Conflict is the one value counted: the outcome is missing and the goal is empty, and here,
    // unlike in the light panel, an empty value gets no row.
    EXPECT_EQ(dark->findChildren<QLabel *>(u"gmcValue"_s).size(), 1);
    scene.targetWordCount = 1500;
    scene.linkedSceneId = Uuid::random();
    // The same panel is filled a second time, so this also covers going from absent lines to
    // present ones.
    panel.setInputs(SceneInspectorInputs{.scene = scene, .accentColor = QColor(0x63, 0x66, 0xF1)});
    EXPECT_TRUE(labelTexts(panel).contains(u"1.5k words"_s));
    EXPECT_TRUE(labelTexts(panel).contains(u"Linked to a manuscript scene"_s));
}

} // namespace
} // namespace brevadine::app::testing
