// tests/import_dialogs/imported_tree_test.cpp: after a whole import the tree the window shows, the
// cached tree an offline start shows, and the lists the dashboard and the tools read (every
// project's tree, the project's books) are the server's (order, titles, ids, counts, stamps),
// though none is read again: the import's own answers are put into them.
#include "app/import/docx_import_dialog.h"
#include "app/import/manuscript_import.h"
#include "app/import/markdown_import_dialog.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/workspace/tree/workspace_tree.h"
#include "tests/import_dialogs/import_fixture.h"
#include "tests/server/call_log.h"

namespace brevadine::app::testing {
namespace {

// Where the import goes, as the dialog's boxes choose it (0: a new one).
struct Destination
{
    const char *name;
    // The row to choose in the dialog's book box.
    int book;
    // Read just when book is above 0.
    int draft;
    // A function rather than the text itself, so the large text is built when its test runs and
    // not when the cases are registered.
    QByteArray (*markdown)();
    int calls;   // the import's batched calls
    // GoogleTest prints a parameter through this; without it a failure would show the struct's raw
    // bytes.
    friend void PrintTo(const Destination &destination, std::ostream *out) { *out << destination.name; }
};

// Covers the shapes a chapter can take: text before the first heading, a chapter with two scenes,
// one with text but no scene heading, and one with nothing in it.
QByteArray fewChapters()
{
    return "Before any chapter.\n\n# The Harbour\n\n## Dawn\n\nThe *tide* rose.\n\n## Noon\n\nGulls.\n\n"
           "# The Lighthouse\n\nA keeper waited.\n\n# Empty\n\n";
}

// More text than one call carries in one chapter: its first scenes go in the first call, the
// rest in the second, whose answer holds the chapter anew.
QByteArray twoCalls()
{
    QByteArray text = "# Long\n\n";
    const QByteArray paragraph = QByteArray(1'000, 'w') + "\n\n";
    for (int scene = 1; scene <= 5; ++scene) {
        text += "## Scene " + QByteArray::number(scene) + "\n\n";
        // Each scene fills about 3/10 of a batch, so five make about 1.5 batches and need two
        // calls. The multiplication must come first: 3 / 10 alone is 0 in whole numbers, and no
        // text would be added.
        for (qsizetype filled = 0; filled < ManuscriptImport::kBatchCharacters * 3 / 10; filled += paragraph.size())
            text += paragraph;
    }
    return text;
}

class ImportedTree : public ImportFixture, public ::testing::WithParamInterface<Destination>
{
protected:
    ImportedTree()
    {
        // Points the preferences at a temporary file before any test body builds the sidebar, so a
        // test neither reads nor changes the user's own settings.
        container->overrideWithValue(preferenceStoreProvider,
                                     PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
    }
    // Runs before the base fixture is torn down, so the sidebar goes while the container and
    // window it was built on still exist. If the test stopped before making one, the pointer is
    // null and delete does nothing.
    ~ImportedTree() override { delete sidebar.data(); }

    // Every row of the sidebar's books section, depth first: its id and label.
    QStringList sidebarRows() const
    {
        QStringList rows;
        const ProjectTreeModel *model = sidebar->sectionView(WSSection::books)->projectModel();
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                // A node without an id adds no row, but its children are still walked.
                if (const WSNode *node = model->nodeAt(index); node && node->id)
                    rows << node->id->toString() + u' ' + node->label;
                walk(index);
            }
        };
        walk(QModelIndex());
        return rows;
    }
    // Must write rows exactly as sidebarRows does, id, space, title, with each chapter ahead of
    // its scenes, since the test looks for one list inside the other.
    static QStringList rowsOf(const Draft &draft)
    {
        QStringList rows;
        for (const Chapter &chapter : listOf(draft.chapters)) {
            rows << chapter.id.toString() + u' ' + chapter.title;
            for (const Scene &scene : listOf(chapter.scenes))
                rows << scene.id.toString() + u' ' + scene.title;
        }
        return rows;
    }
    // Empty both while the tree has no data and when the loaded answer holds no project.
    std::optional<Project> shownTree()
    {
        const AsyncValue<std::optional<Project>> tree = container->read(initialLoadProvider);
        return tree.hasData() ? *tree.valueOrNull() : std::nullopt;
    }

    QTemporaryDir prefsFolder;
    QPointer<WorkspaceTree> sidebar;
    std::shared_ptr<protocol::testing::Outcome<void>> outcome;
};

TEST_P(ImportedTree, IsTheServersWithoutReadingTheProjectAgain)
{
    server::testing::logEveryCall(server, clock);
    sidebar = new WorkspaceTree(*container, &window);
    sidebar->setGeometry(0, 0, 340, 780);
    sidebar->show();
    ASSERT_TRUE(spinUntil([&] { return shownTree().has_value() && sidebar->isReady(); }));
    // Held as the dashboard and the tools hold them.
    const Uuid projectId = shownTree()->id;
    // The same provider is listened to here and read again after the import.
    const FutureProvider<RecordList<Book>> &books = projectBooksProvider(std::optional(projectId));
    const Subscription libraryHeld = container->listen(projectFullListProvider, [](const auto *, const auto &) {});
    const Subscription shelfHeld = container->listen(books, [](const auto *, const auto &) {});
    // Both lists must be loaded before the import starts; otherwise a first load afterwards would
    // fetch the server's state and the comparison would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return container->read(projectFullListProvider).hasData() && container->read(books).hasData(); }));

    answers->files = {writeFile(QStringLiteral("Book.md"), GetParam().markdown())};
    outcome = open(MarkdownImportDialog::show(*container, &window));
    auto *shown = qobject_cast<SectionImportDialog *>(dialog());
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("singleFile")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; }, std::chrono::minutes(2)));
    // Row 0 asks for a new book; row 1 is the project's first book, which the sidebar check below
    // takes from the front of the list.
    chooseWithKeys(shown->bookBox(), GetParam().book);
    if (GetParam().book > 0)
        chooseWithKeys(shown->draftBox(), GetParam().draft);
    // Marks where the import's calls begin in the log, so that the loads made while setting up do
    // not count as reading again.
    const qsizetype before = server::testing::callsInLog(*server).size();
    // Turns null when the dialog is deleted, which is how the test knows the import has ended;
    // shown must not be used after that.
    QPointer<SectionImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !guard; }, std::chrono::minutes(2)));
    ASSERT_TRUE(notice().startsWith(u"Imported ")) << notice().toStdString();

    const QStringList calls = server::testing::callsInLog(*server).mid(before);
    EXPECT_EQ(calls.filter(QStringLiteral("projects.importChapters 200")).size(), GetParam().calls);
    // calls is a copy taken before the test puts its own questions to the server, so the reads
    // further down do not trip this check.
    for (const char *read : {"projects.getAuthorCurrentProject", "projects.getFullProjectsForAuthor", "projects.getProjectsForAuthor",
                             "projects.getBooksForProject"})
        EXPECT_TRUE(calls.filter(QLatin1String(read)).isEmpty()) << read << ": " << calls.join(u", ").toStdString();
    // Compares records as JSON text, so a difference in order or in a field that toJson writes
    // shows up.
    const auto listed = [](const auto &records) {
        common::Json array = common::Json::array();
        for (const auto &record : records)
            array.push_back(record.toJson());
        return common::writeJson(array);
    };
    const AsyncValue<ProjectList> library = container->read(projectFullListProvider);
    const AsyncValue<RecordList<Book>> shelved = container->read(books);
    // A value may still be held while a reload runs, so having data is not enough: the list must
    // also not be loading.
    ASSERT_TRUE(library.hasData() && !library.isLoading());
    ASSERT_TRUE(shelved.hasData() && !shelved.isLoading());
    EXPECT_EQ(listed(*library.valueOrNull()), listed(finish(author->client->projects.getFullProjectsForAuthor(author->profile.id))));
    EXPECT_EQ(listed(*shelved.valueOrNull()), listed(finish(author->client->projects.getBooksForProject(projectId))));
    const std::optional<Project> fresh = serverTree();
    ASSERT_TRUE(fresh);
    const std::optional<Project> held = shownTree();
    ASSERT_TRUE(held);
    EXPECT_EQ(common::writeJson(held->toJson()), common::writeJson(fresh->toJson()));
    // The cached tree is written in the background; reading it before the writes finish could find
    // the tree from before the import.
    store->waitForWrites();
    EXPECT_EQ(common::writeJson(cachedTree().toJson()), common::writeJson(fresh->toJson()));

    // The sidebar shows the imported chapters and scenes of the book's active draft, in order.
    const Book &book = GetParam().book > 0 ? fresh->books->front() : fresh->books->back();
    const auto active = std::ranges::find_if(listOf(book.drafts), &Draft::isActive);
    ASSERT_NE(active, listOf(book.drafts).end());
    const QStringList expected = rowsOf(*active);
    // The sidebar may catch up a little later, hence the wait. The expected rows must stand in one
    // unbroken run, while rows of other books or drafts may come before or after.
    ASSERT_TRUE(spinUntil([&] {
        const QStringList rows = sidebarRows();
        return std::ranges::search(rows, expected).begin() != rows.end();
    })) << sidebarRows().join(u"\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Destinations, ImportedTree, ::testing::Values(
    Destination{"new_book", 0, 0, fewChapters, 1},
    Destination{"new_draft", 1, 0, fewChapters, 1},
    Destination{"existing_draft", 1, 1, fewChapters, 1},
    Destination{"two_calls", 1, 1, twoCalls, 2}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
