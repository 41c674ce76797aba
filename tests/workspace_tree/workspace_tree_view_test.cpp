// tests/workspace_tree/workspace_tree_view_test.cpp: the sidebar over a small project, driven as
// an author would: arrow keys, Enter, Left and Right, clicks on rows and section titles; then a
// second sidebar on the same preferences, as after a restart. The driven tree leaves its picture
// in build/screenshots/.
#include "app/local/swapped_ids.h"
#include "app/state/matter_pages.h"
#include "app/state/navigation_state.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/state/timeline_state.h"
#include "app/state/visual_books.h"
#include "app/state/world_state.h"
#include "app/workspace/tree/section_bars.h"
#include "app/workspace/tree/workspace_tree.h"
#include "tests/workspace_tree/tree_outline.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace protocol;

// A project that the test can change: the tree reads it again when it is invalidated.
struct ProjectSource
{
    // Changing this alone does not reach the tree; the provider has to be invalidated so that the
    // function below runs again.
    std::optional<Project> project;
    // The function captures this, so the object has to stay where it is and outlive each container
    // that uses the provider; the member order of the fixture sees to the second part.
    FutureProvider<std::optional<Project>> provider{QStringLiteral("testProject"),
                                                    [this](Ref) -> QCoro::Task<std::optional<Project>> {
                                                        const std::optional<Project> copy = project;   // g++ 12 moves from a plain `co_return project`
                                                        co_return copy;
                                                    }};
};

Scene viewScene(int n, const QString &title, qint64 words)
{
    Scene viewScene;
    viewScene.id = fixedId(n);
    viewScene.title = title;
    viewScene.wordCount = words;
    return viewScene;
}

// Ids follow the level: project 1, book 10, draft 20, part 30, chapters 40 and 41, scenes 50 and
// 51, picture book 60. The tests build expansion keys from these numbers, so renumbering here
// breaks them.
Project winterProject()
{
    Project project;
    project.id = fixedId(1);
    project.name = QStringLiteral("The Winter Road");
    Chapter first;
    first.id = fixedId(40);
    first.title = QStringLiteral("Snowfall");
    first.sortOrder = 1;
    // Puts the first chapter inside the part; the second has no part and hangs directly on the
    // draft.
    first.partId = fixedId(30);
    first.scenes = RecordList<Scene>{viewScene(50, "The Pass", 1200), viewScene(51, "Night Camp", 0)};
    Chapter second;
    second.id = fixedId(41);
    second.title = QStringLiteral("Thaw");
    second.sortOrder = 2;
    // An empty list, not an absent one: a later test appends a scene through it.
    second.scenes = RecordList<Scene>{};
    BookPart part;
    part.id = fixedId(30);
    part.title = QStringLiteral("Part One");
    Draft draft;
    draft.id = fixedId(20);
    draft.name = QStringLiteral("First Draft");
    draft.isActive = true;
    draft.parts = RecordList<BookPart>{part};
    draft.chapters = RecordList<Chapter>{first, second};
    Book book;
    book.id = fixedId(10);
    book.title = QStringLiteral("Winter Road");
    book.drafts = RecordList<Draft>{draft};
    PictureBookDocument pictureBook;
    pictureBook.id = fixedId(60);
    pictureBook.title = QString();
    project.books = RecordList<Book>{book};
    project.pictureBookDocuments = RecordList<PictureBookDocument>{pictureBook};
    return project;
}

WorldNode worldEntry(int n, const QString &name, WorldNodeType type, std::optional<int> parent = {})
{
    WorldNode node;
    node.id = fixedId(n);
    node.name = name;
    node.type = type;
    if (parent)
        node.parentId = fixedId(*parent);
    return node;
}

template<typename T>
AsyncValue<T> loaded(T value)
{
    // Wraps a value as a finished load, so the tree need not wait for it. A default-constructed
    // AsyncValue, which start() can use for the world entries, stays in the loading state.
    return AsyncValue<T>::data(std::move(value));
}

class WorkspaceTreeView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The store is made once per test and reused by each start(), which is how choices survive
        // the simulated restart.
        m_prefs = PreferenceStore::settingsFile(m_folder.filePath(QStringLiteral("prefs.ini")));
        m_source.project = winterProject();
    }

    // A fresh container and sidebar over the same preferences: a start of the application.
    WorkspaceTree &start(bool waitUntilReady = true)
    {
        // The sidebar was built on the old container, so it has to go before the container is
        // replaced.
        m_tree.reset();
        m_container = std::make_unique<ProviderContainer>();
        ProviderContainer &c = *m_container;
        const Uuid id = fixedId(1);
        // The overrides are in place before the sidebar is built, so its first reads already get
        // them.
        c.overrideWithValue(preferenceStoreProvider, m_prefs);
        // A provider rather than a fixed value, so that changeProject can have it read again.
        c.overrideWith(initialLoadProvider, m_source.provider);
        // The branch decides whether isReady can become true: world entries that stay loading keep
        // the sidebar waiting.
        if (m_worldLoading)
            c.overrideWithValue(worldNodesProvider(id), AsyncValue<WorldNodeList>());
        else
            c.overrideWithValue(worldNodesProvider(id), loaded(WorldNodeList{worldEntry(70, "Cast", WorldNodeType::folder),
                                                                         worldEntry(71, "Ada", WorldNodeType::character, 70),
                                                                         worldEntry(72, "The Pass", WorldNodeType::location)}));
        Note note;
        note.id = fixedId(80);
        note.name = QStringLiteral("Weather notes");
        c.overrideWithValue(notesProvider(id), loaded(RecordList<Note>{note}));
        // Empty but loaded: the category's heading still shows, and the sidebar can become ready.
        c.overrideWithValue(mindMapsProvider(id), loaded(RecordList<MindMap>{}));
        c.overrideWithValue(researchBoardsProvider(id), loaded(RecordList<ResearchBoard>{}));
        c.overrideWithValue(timelinesProvider(id), loaded(TimelineList{}));
        c.overrideWithValue(plotsProvider(id), loaded(PlotList{}));
        c.overrideWithValue(planningFoldersProvider(id), loaded(RecordList<PlanningFolder>{}));
        FrontMatterPage dedication;
        dedication.id = fixedId(90);
        dedication.pageType = FrontMatterPageType::dedication;
        // One front page is enough for the front matter group to appear as the book's first child,
        // which the keyboard tests step over.
        c.overrideWithValue(bookMatterSectionsProvider(fixedId(10)), BookMatterSections{.front = {dedication}});
        PictureBookSpread spread;
        spread.documentId = fixedId(60);
        PictureBookPage page;
        page.id = fixedId(61);
        spread.pages = RecordList<PictureBookPage>{page};
        c.overrideWithValue(pictureBookSpreadsProvider(fixedId(60)), loaded(RecordList<PictureBookSpread>{spread}));

        m_tree = std::make_unique<WorkspaceTree>(c);
        m_tree->resize(300, 720);
        m_tree->show();
        m_opened.clear();
        QObject::connect(m_tree.get(), &WorkspaceTree::openRequested, [this](const TreeTabRequest &request) { m_opened.push_back(request); });
        // Tests that hold a list in the loading state pass false, since the wait would run into
        // its timeout. The check is EXPECT and not ASSERT because ASSERT returns without a value,
        // which a function returning a reference cannot do.
        if (waitUntilReady) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_tree->isReady(); }));
        }
        return *m_tree;
    }

    void press(Qt::Key key)
    {
        QTest::keyClick(m_tree.get(), key);
        // Lets queued updates run before the caller looks at the selection or the rows.
        QCoreApplication::processEvents();
    }
    [[nodiscard]] QString selectedLabel() const
    {
        // Goes through the visible rows, so a selected row hidden under a closed parent gives an
        // empty text, just like no selection. Rows without an id, such as groups and categories,
        // are passed over.
        for (const auto &visible : m_tree->visibleNodes()) {
            const WSNode *node = m_tree->sectionView(visible.section)->projectModel()->nodeAt(visible.index);
            if (node->id && node->id == m_tree->selectedId())
                return node->displayLabel.value_or(node->label);
        }
        return {};
    }
    [[nodiscard]] QStringList visibleLabels() const
    {
        QStringList labels;
        for (const auto &visible : m_tree->visibleNodes())
            labels.append(rowText(*m_tree->sectionView(visible.section)->projectModel()->nodeAt(visible.index)));
        return labels;
    }
    [[nodiscard]] bool isOpen(WSSection section, const QString &key) const
    {
        SectionTreeView *view = m_tree->sectionView(section);
        return view->isExpanded(view->projectModel()->indexOfKey(key));
    }
    std::optional<QString> stored(const QString &key)
    {
        auto task = m_prefs->readText(key);
        // Two levels: the outer optional says whether the read has finished, the inner one whether
        // the key has a value. Without the outer one a missing key would look like a read still
        // under way.
        std::optional<std::optional<QString>> result;
        // Task and target are parameters, not captures: the lambda is a temporary that is gone
        // after this statement, while its coroutine may still be suspended. Parameters are kept in
        // the coroutine's own frame.
        [](QCoro::Task<std::optional<QString>> t, std::optional<std::optional<QString>> &out) -> QCoro::Task<> {
            out = co_await std::move(t);
        }(std::move(task), result);
        // Runs the event loop until the read completes; a timeout fails the test and ends in an
        // empty result.
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
        return result ? *result : std::nullopt;
    }
    void changeProject(const std::function<void(Project &)> &change)
    {
        change(*m_source.project);
        // The source is changed first, then the provider is told to read again; the short wait
        // lets the load and the update of the rows run through the event loop.
        m_container->invalidate(initialLoadProvider);
        QTest::qWait(20);
    }
    // What the platform sends for a double click: both presses, then the double click itself
    // (QTest's own double click sends the last one only).
    static void doubleClick(QWidget *widget, QPoint at)
    {
        // One double click thus reaches the row as two taps and a double tap, in this order; the
        // tap test counts on all three.
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
    void screenshot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        m_tree->grab().save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/%1.png").arg(name));
    }

    // Members are destroyed from the last to the first: the sidebar before its container, the
    // container before the project source, and the folder after the fixture's hold on the store
    // that writes into it.
    QTemporaryDir m_folder;
    std::shared_ptr<PreferenceStore> m_prefs;
    ProjectSource m_source;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<WorkspaceTree> m_tree;
    std::vector<TreeTabRequest> m_opened;
    bool m_worldLoading = false;
};

TEST_F(WorkspaceTreeView, KeyboardWalksOpensAndClosesRowsAndARestartShowsTheSameExpansion)
{
    start();
    // Nothing is expanded on the first start, so Ada stays hidden under Cast and the planning
    // categories show just their headings.
    EXPECT_EQ(visibleLabels(), (QStringList{"Winter Road", "", "Cast", "The Pass", "Mind Maps", "Research Boards", "Timelines",
                                            "Plots", "Notes"}));
    press(Qt::Key_Down);   // nothing selected: the first row
    EXPECT_EQ(selectedLabel(), "Winter Road");
    // Right opens the selected row and Down then enters its children; the steps below repeat this
    // for draft, part and chapter.
    press(Qt::Key_Right);
    press(Qt::Key_Down);   // the front matter group carries no id: selecting it shows nothing selected
    press(Qt::Key_Down);
    EXPECT_EQ(selectedLabel(), "First Draft");
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    EXPECT_EQ(selectedLabel(), "Part One");
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    EXPECT_EQ(selectedLabel(), "1. Snowfall");
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(selectedLabel(), "Night Camp");
    press(Qt::Key_Return);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], (TreeTabRequest{.kind = TreeTabKind::scene, .targetId = fixedId(51), .title = "Night Camp"}));

    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Return);   // a chapter opens as a whole, titled without its number
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[1], (TreeTabRequest{.kind = TreeTabKind::chapter, .targetId = fixedId(40), .title = "Snowfall"}));
    press(Qt::Key_Left);
    EXPECT_FALSE(isOpen(WSSection::books, fixedId(40).toString()));
    // Opened again, or the chapter would be missing from the expected set below.
    press(Qt::Key_Right);
    screenshot(QStringLiteral("workspace_tree_keyboard"));

    // Books, drafts and chapters are keyed by the bare id, parts with the prefix "part:". The
    // front matter group was passed without being opened and is absent.
    const std::set<QString> open{fixedId(10).toString(), fixedId(20).toString(), "part:" + fixedId(30).toString(), fixedId(40).toString()};
    EXPECT_EQ(m_tree->expandedKeys(), open);
    const std::optional<QString> savedOpen = stored("tree_expansion_workspace_" + fixedId(1).toString());
    ASSERT_TRUE(savedOpen.has_value());

    start();   // as after a restart: the same rows open, level by level
    for (const QString &key : open)
        EXPECT_TRUE(isOpen(WSSection::books, key)) << key.toStdString();
    EXPECT_TRUE(visibleLabels().contains("Night Camp"));
}

// A chapter made offline, open in the tree, is given the server's id by the replay: the tree is
// read anew with the new id, and the chapter stays open, now and after a restart.
TEST_F(WorkspaceTreeView, AChapterOpenUnderItsTemporaryIdStaysOpenUnderTheServersId)
{
    const Uuid temporary = fixedId(41);
    const Uuid server = fixedId(42);
    // Chapter 41 gets a scene, so there is a child row whose visibility shows whether the chapter
    // is open.
    m_source.project->books->front().drafts->front().chapters->back().scenes = RecordList<Scene>{viewScene(52, "Ice", 3)};
    // This chapter has no part, so book and draft are the ancestors that have to be open.
    const std::set<QString> open{fixedId(10).toString(), fixedId(20).toString(), temporary.toString()};
    bool saved = false;
    [](std::shared_ptr<PreferenceStore> prefs, std::set<QString> keys, bool &done) -> QCoro::Task<> {
        co_await TreeExpansionService::save(*prefs, QStringLiteral("workspace"), fixedId(1).toString(), std::move(keys));
        done = true;
    }(m_prefs, open, saved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved; }));
    start();
    ASSERT_TRUE(isOpen(WSSection::books, temporary.toString()));
    ASSERT_TRUE(visibleLabels().contains("Ice"));

    // The replay's order: the pair is learned, then the tree is read anew.
    swappedIdsProvider.notifier(*m_container).record({{temporary.toString(), server.toString()}});
    m_source.project->books->front().drafts->front().chapters->back().id = server;
    m_container->invalidate(initialLoadProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_tree->sectionView(WSSection::books)->projectModel()->indexOfKey(server.toString()).isValid(); }, 10000));
    EXPECT_TRUE(isOpen(WSSection::books, server.toString()));
    EXPECT_TRUE(visibleLabels().contains("Ice"));
    // The new id replaces the old one in the set; keeping both would leave a key without a row.
    EXPECT_TRUE(m_tree->expandedKeys().contains(server.toString()));
    EXPECT_FALSE(m_tree->expandedKeys().contains(temporary.toString()));
    screenshot(QStringLiteral("workspace_tree_offline_chapter_after_replay"));
    const QString storedKey = "tree_expansion_workspace_" + fixedId(1).toString();
    // The save may finish after the rows have changed, so the store is polled until the new id
    // turns up; value_or covers a key not yet written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(storedKey).value_or(QString()).contains(server.toString()); }, 10000));
    EXPECT_FALSE(stored(storedKey)->contains(temporary.toString()));

    start();
    EXPECT_TRUE(isOpen(WSSection::books, server.toString()));
    EXPECT_TRUE(visibleLabels().contains("Ice"));
}

TEST_F(WorkspaceTreeView, ArrowsStopAtTheEndsAndSkipClosedSections)
{
    start();
    m_tree->toggleSection(WSSection::world);
    press(Qt::Key_Up);   // nothing selected: Up selects the first row too
    EXPECT_EQ(selectedLabel(), "Winter Road");
    // Three steps from Winter Road: the picture book, then, with the world passed over, Mind Maps,
    // then Research Boards.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(selectedLabel(), "") << "the world section is closed: its rows are passed over, the planning categories have no id";
    press(Qt::Key_Right);   // opens the "Mind Maps" category? no: a category has no id, nothing is selected
    m_tree->toggleSection(WSSection::world);
    m_tree->toggleSection(WSSection::planning);
    const auto visible = m_tree->visibleNodes();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back().section, WSSection::world);
    // Ten presses are more than the four visible rows, Winter Road, the picture book, Cast and The
    // Pass, so the surplus ones must leave the selection at the end.
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(selectedLabel(), "The Pass");   // the last visible row stays selected
}

TEST_F(WorkspaceTreeView, TapsSelectAndToggleAndDoubleTapsOpen)
{
    start();
    SectionTreeView *books = m_tree->sectionView(WSSection::books);
    // Worked out anew for each click, because opening a row moves those below it.
    const auto rowCentre = [&](const QString &key) {
        return books->visualRect(books->projectModel()->indexOfKey(key)).center() + QPoint(20, 0);
    };
    QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, rowCentre(fixedId(10).toString()));
    EXPECT_TRUE(isOpen(WSSection::books, fixedId(10).toString())) << "a book with children opens on a tap";
    QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, rowCentre(fixedId(20).toString()));
    EXPECT_EQ(selectedLabel(), "First Draft");
    EXPECT_TRUE(isOpen(WSSection::books, fixedId(20).toString()));
    // The draft is open at this point: the first tap closes it, the second opens it, the double
    // tap closes it.
    doubleClick(books->viewport(), rowCentre(fixedId(20).toString()));
    EXPECT_FALSE(isOpen(WSSection::books, fixedId(20).toString())) << "the two taps cancel out, the double tap toggles";
    EXPECT_TRUE(m_opened.empty()) << "a draft opens no tab";

    // The picture book's page: a tap shows it in the book's tab, a double tap opens the book first.
    std::vector<Uuid> pages;
    QObject::connect(m_tree.get(), &WorkspaceTree::pictureBookPageSelected, [&](const Uuid &, const Uuid &page) { pages.push_back(page); });
    QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, books->chevronRect(books->projectModel()->indexOfKey(fixedId(60).toString())).center());
    const QString pageKey = "picture-book-page:" + fixedId(61).toString();
    ASSERT_TRUE(isOpen(WSSection::books, fixedId(60).toString()));
    doubleClick(books->viewport(), rowCentre(pageKey));
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], (TreeTabRequest{.kind = TreeTabKind::pictureBook, .targetId = fixedId(60), .title = "Storybook"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages.size() >= 2; })) << "the tap selected it, the double tap shows it once the tab is open";
    EXPECT_EQ(pages.back(), fixedId(61));
}

TEST_F(WorkspaceTreeView, AppendsInPlaceUnderOpenRowsAndStartsAfreshOtherwise)
{
    start();
    // The author opens the book, the draft, the part and the first chapter.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right,
                              Qt::Key_Down, Qt::Key_Right})
        press(key);
    ASSERT_TRUE(isOpen(WSSection::books, fixedId(40).toString()));
    ProjectTreeModel *model = m_tree->sectionView(WSSection::books)->projectModel();
    // Counts full resets from here on; rows added in place leave the count alone. The checks below
    // are cumulative.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);

    changeProject([](Project &p) {
        (*(*(*p.books)[0].drafts)[0].chapters)[0].scenes->push_back(viewScene(52, "Avalanche", 10));
    });
    EXPECT_EQ(resets.size(), 0) << "appended at the end of an open chapter: the rows stay";
    EXPECT_TRUE(visibleLabels().contains("Avalanche"));

    changeProject([](Project &p) { (*(*(*p.books)[0].drafts)[0].chapters)[1].scenes->push_back(viewScene(53, "Melt", 10)); });
    EXPECT_EQ(resets.size(), 1) << "the first scene of an empty chapter: the view starts afresh";

    // The count is still the 1 from the step before: a new title does not change the structure.
    changeProject([](Project &p) { (*(*(*p.books)[0].drafts)[0].chapters)[0].title = QStringLiteral("Deep Snow"); });
    EXPECT_EQ(resets.size(), 1);
    EXPECT_TRUE(visibleLabels().contains("1. Deep Snow")) << "a rename shows in place";
}

TEST_F(WorkspaceTreeView, ClosedSectionsAndSizesAreKeptPerProject)
{
    start();
    m_tree->toggleSection(WSSection::planning);
    // The closed sections are stored, not the open ones, as a JSON array of names.
    EXPECT_EQ(stored("tree_expansion_workspace_sections_" + fixedId(1).toString()), QStringLiteral("[\"planning\"]"));
    EXPECT_FALSE(m_tree->findChild<QWidget *>("treeSection_planning")->findChild<SectionBar *>()->isHidden());
    m_tree->toggleSection(WSSection::planning);

    // All three are open at this point, so one toggle each closes them all.
    for (const WSSection section : kWSSections)
        m_tree->toggleSection(section);
    // Longer than the 400 ms after which sizes are saved, so a pending save would have shown up by
    // now.
    QTest::qWait(450);
    for (const char *pane : {"treeSection_books", "treeSection_world", "treeSection_planning"})
        EXPECT_EQ(m_tree->findChild<QWidget *>(pane)->height(), 34) << pane;
    screenshot(QStringLiteral("workspace_tree_sections_closed"));
    EXPECT_FALSE(stored("workspace_section_sizes_" + fixedId(1).toString())) << "closed panes store no sizes";
    for (const WSSection section : kWSSections)
        m_tree->toggleSection(section);

    QSplitter *splitter = m_tree->sectionsSplitter();
    QTest::qWait(10);   // the panes settle before the author drags
    const int total = splitter->sizes()[0] + splitter->sizes()[1] + splitter->sizes()[2];
    // The last pane takes what the two divisions leave, so the sizes add up to the total: 702
    // gives 351, 175 and 176.
    splitter->setSizes({total / 2, total / 4, total - total / 2 - total / 4});
    // setSizes does not emit splitterMoved, so the signal that a real drag would send is emitted
    // by hand.
    emit splitter->splitterMoved(total / 2, 1);   // what a drag of the first divider reports
    QTest::qWait(450);
    const std::optional<QString> sizes = stored("workspace_section_sizes_" + fixedId(1).toString());
    ASSERT_TRUE(sizes);

    start();
    const SectionWeights weights = m_tree->sectionWeights();
    // Half of the height comes back as 500 and a quarter as 250; the tolerance takes up the
    // rounding to whole pixels.
    EXPECT_NEAR(weights[0], 500, 5);
    EXPECT_NEAR(weights[1], 250, 5);

    // Another project keeps its own choices.
    m_source.project->id = fixedId(2);
    m_tree.reset();
    EXPECT_FALSE(stored("tree_expansion_workspace_sections_" + fixedId(2).toString()));
}

TEST_F(WorkspaceTreeView, ASizeSaveScheduledBeforeACollapseStoresNothing)
{
    start();
    QSplitter *splitter = m_tree->sectionsSplitter();
    const int total = splitter->sizes()[0] + splitter->sizes()[1] + splitter->sizes()[2];
    splitter->setSizes({total / 2, total / 4, total - total / 2 - total / 4});
    emit splitter->splitterMoved(total / 2, 1);
    // The save is still pending when the pane shrinks to its bar, so the sizes it would find are
    // no longer the ones the author dragged.
    m_tree->toggleSection(WSSection::world);   // within the 400 ms
    QTest::qWait(450);
    EXPECT_FALSE(stored("workspace_section_sizes_" + fixedId(1).toString())) << "the bar's share would have been stored";
}

TEST_F(WorkspaceTreeView, ShowsTheRingWhileAListLoadsAndCallsAScreenplayProjectsBooksScripts)
{
    m_worldLoading = true;
    m_source.project->type = ProjectType::screenplay;
    start(false);
    auto *ring = m_tree->findChild<BusyRing *>();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ring->isVisible(); }));
    // Gives the other lists time to arrive, so that a sidebar that became ready too early would be
    // caught.
    QTest::qWait(50);
    EXPECT_FALSE(m_tree->isReady()) << "the world entries are still loading";
    auto *books = m_tree->findChild<QWidget *>("treeSection_books")->findChild<SectionStrip *>();
    EXPECT_EQ(books->title(), "Scripts");
}

TEST_F(WorkspaceTreeView, WithoutAProjectOnlyTheNoticeShows)
{
    m_source.project.reset();
    // start() is left aside, since by default it waits for a ready sidebar and it fills lists for
    // a project id.
    m_container = std::make_unique<ProviderContainer>();
    m_container->overrideWithValue(preferenceStoreProvider, m_prefs);
    m_container->overrideWith(initialLoadProvider, m_source.provider);
    // A local, so it is destroyed at the end of the test while the container still exists.
    WorkspaceTree tree(*m_container);
    tree.show();
    auto *notice = tree.findChild<QLabel *>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->text(), "No project selected");
}

} // namespace
} // namespace brevadine::app::testing
