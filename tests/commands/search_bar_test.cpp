// tests/commands/search_bar_test.cpp: the top bar's search in a signed-in window: opening and
// collapsing, the pause before a search, which queries are sent, the panel of hits grouped by
// kind, what choosing a hit asks for, and answers that arrive late or out of order.
#include "app/shell/search_bar.h"
#include "app/state/navigation_state.h"
#include "tests/commands/command_fixture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Each test drives a real SearchBar with synthetic clicks and keys, then compares what the bar and
// its panel show. Tests that call holdSearches() find every sent query in `searches` and decide
// themselves when it is answered, by setting `answer`, or refused, by setting `refused`. That
// control over timing is what makes the pause, the late answers and the failures testable.
class GlobalSearch : public CommandFixture
{
protected:
    // The strip is a child of the window and the search a child of the strip, so Qt's parents
    // delete both and the raw pointers here own nothing.
    GlobalSearch()
    {
        // A strip like the top bar's, with the search at its right.
        strip = new QWidget(&window);
        strip->setObjectName(QStringLiteral("strip"));
        strip->setStyleSheet(QStringLiteral("QWidget#strip { background: #141838; }"));
        strip->setGeometry(0, 0, window.width(), 44);
        auto *row = new QHBoxLayout(strip);
        // The stretch takes the spare width to the left, so the search stays at the right as it
        // widens and its left edge is what moves.
        row->addStretch(1);
        search = new SearchBar(*container, strip);
        row->addWidget(search);
        row->addSpacing(160);
        strip->show();
        // Lets the layout give the search its size before a test measures it or clicks at its
        // centre.
        QApplication::processEvents();
    }
    // Returns once the field has the focus and the bar is at its full width of 300, so that keys
    // and position checks that follow don't meet a half-open bar. A failed ASSERT leaves only this
    // helper, not the calling test.
    void openField()
    {
        QTest::mouseClick(search, Qt::LeftButton, {}, QPoint(search->width() / 2, search->height() / 2));
        ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == search->field() && search->width() == 300; }));
    }
    // Keys add to the text already there: "h" followed by "ar" leaves "har" in the field.
    void typeQuery(const QString &text) { QTest::keyClicks(search->field(), text); }
    // Flattens the panel into one list, with group headers as they read and hit titles indented by
    // two spaces, so one comparison covers grouping and order. Without a panel the list is empty,
    // just as for a panel with no rows; a test that must tell them apart checks panel() as well.
    QStringList panelRows() const
    {
        QStringList rows;
        if (!search->panel())
            return rows;
        for (QWidget *each : search->panel()->findChildren<QWidget *>())
            if (auto *header = qobject_cast<QLabel *>(each); header && header->objectName() == u"searchGroupHeader")
                rows << header->text();
            else if (each->objectName() == u"searchResultTile")
                rows << QStringLiteral("  ") + each->property("hitTitle").toString();
        return rows;
    }
    // Takes a picture of the whole window for a person to look at. Nothing is compared with it;
    // the test fails only if the file can't be saved.
    void shoot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    QWidget *strip;
    SearchBar *search;
};

TEST_F(GlobalSearch, OpensFromTheIconAndSearchesOnceAfterThePause)
{
    holdSearches();
    EXPECT_FALSE(search->isExpanded());
    EXPECT_EQ(search->width(), 35);
    EXPECT_EQ(search->toolTip(), u"Search");
    openField();
    EXPECT_EQ(search->width(), 300);
    EXPECT_EQ(search->field()->placeholderText(), u"Search everything…");
    typeQuery(QStringLiteral("h"));
    // Waits past the pause, so a search due for "h" would have been sent by now. The wait(250)
    // further down ends within the pause instead.
    wait(450);
    EXPECT_TRUE(searches.empty()) << "one character sends nothing";
    EXPECT_FALSE(search->isSearching());
    typeQuery(QStringLiteral("ar"));
    EXPECT_TRUE(search->isSearching()) << "the spinner shows at once";
    wait(250);
    EXPECT_TRUE(searches.empty());
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    EXPECT_EQ(searches[0]->query, u"har");
    EXPECT_EQ(searches[0]->authorId, author->profile.id);
    // An empty list still counts as an answer: it stops the spinner, and the field stays open.
    searches[0]->answer = SearchHits();
    ASSERT_TRUE(spinUntil([&] { return !search->isSearching(); }));
    EXPECT_FALSE(search->panel()) << "no hits, no panel";
    EXPECT_TRUE(search->isExpanded());
}

TEST_F(GlobalSearch, SendsTheQueryAsTypedOnceItsTrimmedFormHasTwoCharacters)
{
    holdSearches();
    openField();
    typeQuery(QStringLiteral(" a "));
    wait(450);
    EXPECT_TRUE(searches.empty()) << "one character between spaces sends nothing";
    // The text is now " a b", which trims to "a b" and is long enough. The query sent keeps its
    // leading space, so trimming only decides whether to search.
    typeQuery(QStringLiteral("b"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    EXPECT_EQ(searches[0]->query, u" a b");
}

TEST_F(GlobalSearch, ShowsTheHitsGroupedByKindInTheTablesOrder)
{
    holdSearches();
    openField();
    typeQuery(QStringLiteral("snow"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    // The kinds are mixed on purpose, with the two scenes apart and the project late, so the
    // expected order can't come from the answer's own order.
    searches[0]->answer = SearchHits{hit("scene", "First Snow", QStringLiteral("Winter Book / One / Chapter 1")),
                                     hit("worldNode", "Snowdrift Pass", QStringLiteral("Winter Book"), "worldBuilding"),
                                     hit("blogPost", "Snow Diary"),   // a kind the panel does not list
                                     hit("project", "Snowbound", std::nullopt, "projects"),
                                     hit("scene", "Snowmelt", QStringLiteral("Winter Book / One / Chapter 2")),
                                     hit("researchBoard", "Snow Studies", QStringLiteral("Winter Book"), "planning")};
    ASSERT_TRUE(spinUntil([&] { return search->panel() && search->panel()->isVisible(); }));
    // Six hits give five rows under four headers, as the blog post is dropped. Within a group the
    // answer's order holds: "First Snow" stays before "Snowmelt".
    EXPECT_EQ(panelRows(), (QStringList{"PROJECTS", "  Snowbound", "SCENES", "  First Snow", "  Snowmelt", "WORLD BUILDING",
                                        "  Snowdrift Pass", "RESEARCH BOARDS", "  Snow Studies"}));
    EXPECT_EQ(search->panel()->width(), SearchBar::kPanelWidth);
    // The position is compared in the window's coordinates: level with the search's left edge and
    // kPanelOffset below its top.
    EXPECT_EQ(search->panel()->pos(), search->mapTo(&window, QPoint(0, SearchBar::kPanelOffset)));
    shoot(QStringLiteral("global-search-01-grouped"));

    // A press on the panel keeps it; one beside it collapses the search.
    QTest::mouseClick(search->panel(), Qt::LeftButton, {}, QPoint(150, 2));
    EXPECT_TRUE(search->panel());
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(40, 400));
    // The panel is gone as soon as the click returns, while the collapse takes time and has to be
    // waited for.
    EXPECT_FALSE(search->panel());
    ASSERT_TRUE(spinUntil([&] { return !search->isExpanded(); }));
    EXPECT_TRUE(search->field()->text().isEmpty());
    EXPECT_TRUE(search->results().empty());
}

TEST_F(GlobalSearch, HitsOfUnlistedKindsOnlyOpenAnEmptyPanel)
{
    holdSearches();
    openField();
    typeQuery(QStringLiteral("diary"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    searches[0]->answer = SearchHits{hit("note", "Diary")};
    // Waiting for the panel comes first, since panelRows() would be empty without one too.
    ASSERT_TRUE(spinUntil([&] { return search->panel(); }));
    EXPECT_TRUE(panelRows().isEmpty());
}

// One hit to choose and what it should ask for: `type` and `hint` go into the hit, `section` and
// `opensNode` are the expected outcome. `name` becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct ChoiceCase
{
    const char *name;
    const char *type;
    const char *hint;
    BrevadineSection section;
    bool opensNode;
};

class GlobalSearchChoice : public GlobalSearch, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(GlobalSearchChoice, ShowsTheSectionOfTheHitAndAsksForAWorldEntry)
{
    holdSearches();
    openField();
    typeQuery(QStringLiteral("pick"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    // Kept in a variable because its id is compared with the requested world entry at the end.
    const protocol::SearchResult chosen = hit(GetParam().type, "Picked", std::nullopt, GetParam().hint);
    searches[0]->answer = SearchHits{chosen};
    ASSERT_TRUE(spinUntil([&] { return search->panel(); }));
    QWidget *tile = search->panel()->findChild<QWidget *>(QStringLiteral("searchResultTile"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_FALSE(search->panel());
    EXPECT_TRUE(search->isCollapsing());
    EXPECT_EQ(container->read(requestedSectionProvider), GetParam().section);
    EXPECT_EQ(container->read(requestedWorldNodeProvider), GetParam().opensNode ? std::optional(chosen.id) : std::nullopt);
}

// The hint picks the section and the type decides about the entry, independently.
// "world_node_elsewhere" shows both: its unknown hint "somewhere" leads to projects, yet its type
// still asks for the node.
INSTANTIATE_TEST_SUITE_P(Hints, GlobalSearchChoice, ::testing::Values(
    ChoiceCase{"manuscript", "scene", "manuscript", BrevadineSection::workspace, false},
    ChoiceCase{"planning", "plot", "planning", BrevadineSection::workspace, false},
    ChoiceCase{"world_node", "worldNode", "worldBuilding", BrevadineSection::workspace, true},
    ChoiceCase{"world_node_elsewhere", "worldNode", "somewhere", BrevadineSection::projects, true},
    ChoiceCase{"project", "project", "projects", BrevadineSection::projects, false},
    ChoiceCase{"unknown_hint", "book", "library", BrevadineSection::projects, false}),
    [](const auto &info) { return std::string(info.param.name); });

// "sn" is answered after "snow" was: the panel keeps the newer answer.
TEST_F(GlobalSearch, AnOlderAnswerNeverReplacesANewerOne)
{
    holdSearches();
    openField();
    typeQuery(QStringLiteral("sn"));
    // The first search must be out before more is typed; otherwise the pause would start over and
    // only "snow" would be sent.
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    typeQuery(QStringLiteral("ow"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 2; }));
    searches[1]->answer = SearchHits{hit("scene", "Snow")};
    ASSERT_TRUE(spinUntil([&] { return !search->isSearching(); }));
    // Two hits here against one in the newer answer, so a replaced result would show in the count
    // as well as in the titles.
    searches[0]->answer = SearchHits{hit("scene", "Snap"), hit("scene", "Sneer")};
    // Nothing is expected to change, so there is no condition to spin on; a fixed wait gives the
    // late answer time to arrive.
    wait(60);
    EXPECT_EQ(panelRows(), (QStringList{"SCENES", "  Snow"}));
    ASSERT_EQ(search->results().size(), 1u);
}

TEST_F(GlobalSearch, AnAbandonedSearchShowsNothingWhenItsAnswerComes)
{
    holdSearches();
    openField();
    // Deleting down to one character while the search runs stops the spinner at once.
    typeQuery(QStringLiteral("ice"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    // Two presses take "ice" down to "i", which is too short to search.
    QTest::keyClick(search->field(), Qt::Key_Backspace);
    QTest::keyClick(search->field(), Qt::Key_Backspace);
    EXPECT_FALSE(search->isSearching());
    searches[0]->answer = SearchHits{hit("scene", "Ice")};
    wait(60);
    EXPECT_FALSE(search->panel());

    // The clear button abandons too.
    typeQuery(QStringLiteral("ce"));
    // The field still held "i", so typing "ce" makes "ice" again and sends a second search.
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 2; }));
    QTest::mouseClick(search->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(search->field()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), search->field());
    searches[1]->answer = SearchHits{hit("scene", "Ice")};
    wait(60);
    EXPECT_FALSE(search->panel());

    // Escape during the pause: the pause passes and no panel shows.
    typeQuery(QStringLiteral("ice"));
    QTest::keyClick(search->field(), Qt::Key_Escape);
    wait(450);
    // Still the two earlier searches: the one waiting out its pause was never sent.
    EXPECT_EQ(searches.size(), 2u);
    EXPECT_FALSE(search->panel());
    ASSERT_TRUE(spinUntil([&] { return !search->isExpanded(); }));
}

TEST_F(GlobalSearch, AFailedSearchOnlyStopsTheSpinner)
{
    holdSearches();
    openField();
    typeQuery(QStringLiteral("ice"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    searches[0]->answer = SearchHits{hit("scene", "Ice")};
    ASSERT_TRUE(spinUntil([&] { return search->panel(); }));
    typeQuery(QStringLiteral("s"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 2; }));
    searches[1]->refused = true;
    ASSERT_TRUE(spinUntil([&] { return !search->isSearching(); }));
    // The refused query was "ices". The rows from "ice" stay up, both while it runs and after it
    // fails.
    EXPECT_EQ(panelRows(), (QStringList{"SCENES", "  Ice"}));
}

// Against the local server: the author's writing, found and grouped.
TEST_F(GlobalSearch, FindsTheAuthorsWritingOnTheServer)
{
    // No holdSearches() in this test, so the query goes to the server and the hits are its own.
    const Scene scene = serverDraft().chapters->front().scenes->front();
    finish(author->client->projects.saveSceneContent(scene.id, QStringLiteral(R"([{"insert":"Winter came early.\n"}])"), 3, 3, 18));
    openField();
    typeQuery(QStringLiteral("winter"));
    ASSERT_TRUE(spinUntil([&] { return search->panel() && search->panel()->isVisible(); }));
    // The lower-case query finds "Winter Book" despite the capital. The scene's row is built from
    // its own title, so the check doesn't depend on what the draft calls it.
    EXPECT_EQ(panelRows(), (QStringList{"PROJECTS", "  Winter Book", "SCENES", QStringLiteral("  ") + scene.title}));
    shoot(QStringLiteral("global-search-02-server"));
}

} // namespace
} // namespace brevadine::app::testing
