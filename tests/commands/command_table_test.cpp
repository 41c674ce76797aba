// tests/commands/command_table_test.cpp: what the command table offers and where its new items
// go: the rows and their filtering, the switches that hide rows, the kinds of search hit, and
// the book, draft and chapter a new draft, part, chapter or scene goes into.
#include "app/commands/command_targets.h"
#include "app/commands/power_bar.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::Book;
using protocol::Chapter;
using protocol::Draft;
using protocol::Project;
using protocol::RecordList;
using protocol::Scene;
using protocol::Uuid;

// Exercises the command table and the target resolution through plain function calls, with no
// window, server or event loop. Rows come from commandTable and availableCommands, and search hits
// become rows through contentTypeFor and contentResult. The second half nests value records into a
// small project tree, then asks the resolve functions which book, draft or chapter a given tab
// leads to. Expected ids are read back out of that tree, so it must be complete before references
// into it are taken.
QStringList titlesOf(const std::vector<const CommandRow *> &rows)
{
    QStringList titles;
    for (const CommandRow *row : rows)
        titles << row->title;
    return titles;
}

// Walks the whole table rather than the available rows, so no switch affects the result. The query
// is lower-cased here, before matches sees it: "PdF" arrives as "pdf". It is not trimmed, so
// leading spaces count as part of the text to find.
QStringList matching(const QString &query)
{
    QStringList titles;
    for (const CommandRow &row : commandTable())
        if (commandResult(row).matches(query.toLower()))
            titles << row.title;
    return titles;
}

TEST(CommandTable, ListsItsRowsInOrderWithTheWorldTypesGeneratedBetween)
{
    // With the three switches on nothing is hidden, which makes the indices below positions in the
    // full list.
    const std::vector<const CommandRow *> all = availableCommands({.ai = true, .quests = true, .moderator = true});
    const QStringList titles = titlesOf(all);
    // Stops the test on a wrong count, because the checks below index up to row 29 without a
    // bounds check.
    ASSERT_EQ(titles.size(), 45);
    EXPECT_EQ(titles.front(), u"New Project");
    // The slice covers rows 15 to 22. New Culture is its fifth entry, 15 + 4 = 19, which is the
    // row whose subtitle is read next.
    EXPECT_EQ(titles.mid(15, 8), (QStringList{"New Vezad Ivazide Node", "New Character", "New Location", "New Species", "New Culture",
                                              "New Religion", "New Government", "Import Markdown"}));
    EXPECT_EQ(all[19]->subtitle, u"Create a new culture in the world builder");
    EXPECT_EQ(titles.back(), u"Open Help");
    EXPECT_EQ(badgeText(all.front()->badge), u"CREATE");
    EXPECT_EQ(badgeText(all[26]->badge), u"OPEN");
    EXPECT_EQ(all[26]->title, u"Export PDF");
    EXPECT_EQ(badgeText(all[29]->badge), u"GO TO");
}

// One setting of the switches together with the gated titles that must be missing under it.
struct SwitchCase
{
    const char *name;
    CommandSwitches switches;
    QStringList absent;
};

// Adds nothing of its own; TEST_P needs a class that carries the parameter type.
class CommandSwitchRows : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CommandSwitchRows, HideTheRowsThatNeedThem)
{
    const QStringList shown = titlesOf(availableCommands(GetParam().switches));
    const QStringList gated{"Go to Quests", "Go to Moderator Queue", "Go to Tools"};
    // Checks both directions: a title listed as absent must be hidden, and a gated title not
    // listed must be shown.
    for (const QString &title : gated)
        EXPECT_EQ(shown.contains(title), !GetParam().absent.contains(title)) << title.toStdString();
    // Catches a switch that hides some further row: with ai_off two titles are absent, so exactly
    // 45 - 2 = 43 rows must remain.
    EXPECT_EQ(shown.size(), 45 - GetParam().absent.size());
}

// The trailing lambda names the cases, and GoogleTest accepts just letters, digits and underscores
// there, without repeats. The all_off case passes no switch at all, so it also pins the defaults:
// the three gated rows are gone and 42 are left.
INSTANTIATE_TEST_SUITE_P(Switches, CommandSwitchRows, ::testing::Values(
    SwitchCase{"fresh_author", {.ai = true, .quests = true, .moderator = false}, {"Go to Moderator Queue"}},
    SwitchCase{"moderator", {.ai = true, .quests = true, .moderator = true}, {}},
    SwitchCase{"ai_off", {.ai = false, .quests = true, .moderator = false}, {"Go to Moderator Queue", "Go to Tools"}},
    SwitchCase{"quests_off", {.ai = true, .quests = false, .moderator = true}, {"Go to Quests"}},
    SwitchCase{"all_off", {}, {"Go to Quests", "Go to Moderator Queue", "Go to Tools"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A query as typed, with the complete list of titles it must leave, in table order.
struct FilterCase
{
    const char *name;
    QString query;
    QStringList titles;
};

class CommandFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(CommandFilter, KeepsTheRowsWhoseTitleOrSubtitleHoldTheQuery)
{
    EXPECT_EQ(matching(GetParam().query), GetParam().titles);
}

// The lists are exact, so a new row whose title or subtitle holds one of these queries breaks its
// case. "e-readers" is found through a subtitle, since the title Export EPUB does not hold it. "
// ex" finds nothing although the Export titles hold "ex", because the two spaces stay in the
// query.
INSTANTIATE_TEST_SUITE_P(Queries, CommandFilter, ::testing::Values(
    FilterCase{"pdf_in_any_case", QStringLiteral("PdF"), {"Export PDF"}},
    FilterCase{"subtitle_only", QStringLiteral("e-readers"), {"Export EPUB"}},
    FilterCase{"spaces_kept", QStringLiteral("  ex"), {}},
    FilterCase{"inner_space", QStringLiteral("my b"), {"Go to My Blog"}},
    FilterCase{"scrivener", QStringLiteral("scriv"), {"Import Scrivener"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommandTable, TurnsEachKindOfHitIntoARowAndATab)
{
    // An empty tab means the kind has no workspace tab to open, which holds for projects and for
    // types the table does not know.
    struct Kind { const char *type; const char *category; std::optional<WorkspaceTabKind> tab; };
    const Kind kinds[] = {{"book", "Book", WorkspaceTabKind::book},
                          {"scene", "Scene", WorkspaceTabKind::scene},
                          {"worldNode", "Vezad Ivazide", WorkspaceTabKind::worldNode},
                          {"screenplayDocument", "Screenplay", WorkspaceTabKind::screenplayDocument},
                          {"project", "Project", std::nullopt},
                          {"Scene", "Content", std::nullopt},   // compared exactly
                          {"blogPost", "Content", std::nullopt}};
    for (const Kind &kind : kinds) {
        const ContentType &type = contentTypeFor(QString::fromLatin1(kind.type));
        EXPECT_EQ(type.category, QString::fromLatin1(kind.category)) << kind.type;
        EXPECT_EQ(type.tabKind, kind.tab) << kind.type;
    }
    // An unknown type still gets a usable entry: category Content, as the loop checked, and the
    // search icon.
    EXPECT_EQ(contentTypeFor(QStringLiteral("blogPost")).icon, "search");
    EXPECT_EQ(contentTypeFor(QStringLiteral("project")).icon, "eco");   // as Go to Projects

    // Built without a breadcrumb first, so the subtitle falls back to the category; once a
    // breadcrumb is set, it takes the category's place.
    protocol::SearchResult hit{.id = Uuid::random(), .resultType = QStringLiteral("chapter"), .title = QStringLiteral("Thaw"),
                               .sectionHint = QStringLiteral("manuscript")};
    EXPECT_EQ(contentResult(hit).subtitle, u"Chapter");
    hit.breadcrumb = QStringLiteral("Winter / One");
    const PowerBarResult row = contentResult(hit);
    EXPECT_EQ(row.subtitle, u"Winter / One");
    EXPECT_EQ(badgeText(row.badge), u"OPEN");
}

// ---- where new items go

Scene scene(const Uuid &chapterId)
{
    return Scene{.chapterId = chapterId, .title = QStringLiteral("S")};
}

// The chapter's id is made before its scenes because they carry it as chapterId. With a count of
// zero the scene list is present but empty.
Chapter chapter(const Uuid &draftId, int scenes = 1)
{
    Chapter made{.id = Uuid::random(), .draftId = draftId, .title = QStringLiteral("C")};
    made.scenes = RecordList<Scene>();
    for (int index = 0; index < scenes; ++index)
        made.scenes->push_back(scene(made.id));
    return made;
}

Draft draft(bool active, int chapters)
{
    Draft made{.id = Uuid::random(), .name = QStringLiteral("D"), .isActive = active};
    // Assigned even when no chapter follows, so draft(true, 0) is a draft with an empty chapter
    // list, not one without a list.
    made.chapters = RecordList<Chapter>();
    for (int index = 0; index < chapters; ++index)
        made.chapters->push_back(chapter(made.id));
    return made;
}

Book book(std::vector<Draft> drafts)
{
    Book made{.id = Uuid::random(), .title = QStringLiteral("B")};
    // Unlike the chapter and scene lists, an empty draft list is not assigned: book({}) leaves the
    // field as a new Book has it.
    if (!drafts.empty())
        made.drafts = RecordList<Draft>(std::move(drafts));
    return made;
}

Project project(std::vector<Book> books)
{
    Project made{.name = QStringLiteral("P")};
    made.books = RecordList<Book>(std::move(books));
    return made;
}

// The target holds the id in its text form, so the resolve functions have to match or parse a
// string.
ActiveTabTarget tab(WorkspaceTabKind kind, const Uuid &id)
{
    return {kind, id.toString()};
}

TEST(CommandTargets, FollowTheActiveTabElseTheFirstBookWithDrafts)
{
    // The first book has no drafts; the second has an inactive draft and an active one.
    const Project p = project({book({}), book({draft(false, 2), draft(true, 3)}), book({draft(true, 1)})});
    // These references point into p, which is const and lives to the end of the test, so they stay
    // valid.
    const Book &second = p.books->at(1);
    const Draft &inactive = second.drafts->at(0);
    const Draft &active = second.drafts->at(1);
    const Chapter &inactiveChapter = inactive.chapters->at(0);
    const Scene &inactiveScene = inactiveChapter.scenes->at(0);

    // No tab: the active draft of the first book that has drafts, its last chapter.
    EXPECT_EQ(resolveChapterId(p, std::nullopt), active.chapters->back().id);
    // The active draft wins although the inactive one stands before it in the same book.
    EXPECT_EQ(resolveDraftId(p, std::nullopt), active.id);
    EXPECT_EQ(resolveBookId(p, std::nullopt), p.books->front().id);   // the first book, drafts or not
    // A chapter tab: its own id, unlooked, even when the tree does not hold it.
    const Uuid elsewhere = Uuid::random();
    EXPECT_EQ(resolveChapterId(p, tab(WorkspaceTabKind::chapter, elsewhere)), elsewhere);
    EXPECT_EQ(resolveDraftId(p, tab(WorkspaceTabKind::chapter, elsewhere)), active.id);   // not found: the default
    // This chapter is in the tree, so its own book is found: the second, where the default would
    // have been the first.
    EXPECT_EQ(resolveBookId(p, tab(WorkspaceTabKind::chapter, inactiveChapter.id)), second.id);
    // A scene tab: the scene's chapter, draft and book.
    EXPECT_EQ(resolveChapterId(p, tab(WorkspaceTabKind::scene, inactiveScene.id)), inactiveChapter.id);
    // The draft that holds the scene wins over the active draft beside it; activity matters just
    // when the tab does not settle the draft.
    EXPECT_EQ(resolveDraftId(p, tab(WorkspaceTabKind::scene, inactiveScene.id)), inactive.id);
    EXPECT_EQ(resolveBookId(p, tab(WorkspaceTabKind::scene, inactiveScene.id)), second.id);
    // A book tab: its active draft; its own id, unlooked.
    EXPECT_EQ(resolveDraftId(p, tab(WorkspaceTabKind::book, p.books->at(2).id)), p.books->at(2).drafts->front().id);
    EXPECT_EQ(resolveBookId(p, tab(WorkspaceTabKind::book, elsewhere)), elsewhere);
    // A tab of another kind counts as none.
    EXPECT_EQ(resolveChapterId(p, tab(WorkspaceTabKind::plot, Uuid::random())), active.chapters->back().id);
}

TEST(CommandTargets, ABookWhoseDraftsAreAllInactiveGivesItsFirstDraft)
{
    // With no active draft to prefer, the first in list order is taken, both for a book tab and
    // for no tab.
    const Project p = project({book({draft(false, 1), draft(false, 1)})});
    const Book &only = p.books->front();
    EXPECT_EQ(resolveDraftId(p, tab(WorkspaceTabKind::book, only.id)), only.drafts->front().id);
    EXPECT_EQ(resolveDraftId(p, std::nullopt), only.drafts->front().id);
}

TEST(CommandTargets, FindNothingWhereTheTreeHasNothing)
{
    const Project withoutDrafts = project({book({}), book({})});
    EXPECT_FALSE(resolveDraftId(withoutDrafts, std::nullopt));
    EXPECT_FALSE(resolveChapterId(withoutDrafts, std::nullopt));
    EXPECT_EQ(resolveBookId(withoutDrafts, std::nullopt), withoutDrafts.books->front().id);   // a draft may still be added

    const Project withoutBooks = project({});
    EXPECT_FALSE(resolveBookId(withoutBooks, std::nullopt));
    EXPECT_FALSE(resolveChapterId(withoutBooks, std::nullopt));

    // A draft without chapters can still be a target itself, but it yields no chapter.
    const Project emptyDraft = project({book({draft(true, 0)})});
    EXPECT_FALSE(resolveChapterId(emptyDraft, std::nullopt));
    EXPECT_EQ(resolveDraftId(emptyDraft, std::nullopt), emptyDraft.books->front().drafts->front().id);

    // Without a project even a book tab gives nothing, although with one its id is returned
    // without a lookup. The loop runs once without a tab and once with a book tab to show that.
    for (const auto &active : {std::optional<ActiveTabTarget>(), std::optional(tab(WorkspaceTabKind::book, Uuid::random()))}) {
        EXPECT_FALSE(resolveBookId(std::nullopt, active));
        EXPECT_FALSE(resolveDraftId(std::nullopt, active));
        EXPECT_FALSE(resolveChapterId(std::nullopt, active));
    }
}

} // namespace
} // namespace brevadine::app
