// tests/workspace/book_details_test.cpp: a book tab's details page against the local server,
// offscreen: its chips, counts and texts; the author sharing the book from the keyboard, the
// invitee's own device opening it, role changes and removal; failed writes told; covers fetched
// only from the image host or the server's uploads. Pictures go to build/screenshots/.
#include "app/components/cover_image.h"
#include "app/manuscript/shared_book_view.h"
#include "app/state/live_reload.h"
#include "app/state/navigation_state.h"
#include "app/state/preference_store.h"
#include "app/state/team_state.h"
#include "app/book_details/book_details_view.h"
#include "app/book_details/book_sharing_section.h"
#include "app/book_details/collaborator_roles.h"
#include "app/book_details/invite_collaborator_dialog.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace brevadine::app::testing {
namespace {

using protocol::BookCollaborator;
using protocol::BookCollaboratorRole;

// --- What the page shows of a record --------------------------------------------------------

struct TargetCase { const char *name; qint64 words; const char *expected; };
class TargetWords : public ::testing::TestWithParam<TargetCase> {};

// Groups are counted from the right: 1234567 becomes 1,234,567, while 950 is too short for a
// comma.
TEST_P(TargetWords, GroupsDigitsByThreeWithCommas)
{
    EXPECT_EQ(targetWordsText(GetParam().words), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetWords, ::testing::Values(
    TargetCase{"eighty_thousand", 80000, "Target 80,000 words"},
    TargetCase{"under_a_thousand", 950, "Target 950 words"},
    TargetCase{"millions", 1234567, "Target 1,234,567 words"}),
    [](const auto &info) { return std::string(info.param.name); });

// The outer list holds drafts, the inner one the chapters of a draft, and each number is that
// chapter's scene count. {{4, 0, 5}, {1, 1}} gives two drafts with 3 + 2 chapters and 9 + 2
// scenes.
Book bookWith(const std::vector<std::vector<int>> &scenesPerChapterPerDraft)
{
    Book book{.title = QStringLiteral("Counted"), .status = QStringLiteral("Draft")};
    // The lists are optional, so each is created even when nothing goes in; a chapter given 0 has
    // an empty scene list, not a missing one.
    book.drafts.emplace();
    for (const std::vector<int> &chapters : scenesPerChapterPerDraft) {
        Draft draft;
        draft.chapters.emplace();
        for (const int scenes : chapters) {
            Chapter chapter;
            chapter.scenes.emplace();
            chapter.scenes->resize(size_t(scenes));
            draft.chapters->push_back(chapter);
        }
        book.drafts->push_back(draft);
    }
    return book;
}

TEST(BookDetailsRecord, CountsEveryDraftsChaptersAndScenes)
{
    // The chapter without scenes still counts as a chapter.
    EXPECT_EQ(bookCounts(bookWith({{4, 0, 5}, {1, 1}})), (BookCounts{.drafts = 2, .chapters = 5, .scenes = 11}));
    Book bare = bookWith({});
    bare.drafts.reset();   // no list at all counts as empty
    EXPECT_EQ(bookCounts(bare), BookCounts{});
}

// Keeps the chips' order, so the tests check the sequence along with the wording.
QStringList chipTextsOf(const Book &book)
{
    QStringList texts;
    for (const BookChip &chip : bookChips(book))
        texts << chip.text;
    return texts;
}

// The order is genre, status, year, ISBN, target. The ISBN loses its outer spaces, a genre of
// spaces counts as blank, and the status is shown exactly as stored, "in_progress" included.
TEST(BookDetailsRecord, ChipsLeaveOutWhatIsBlankButAlwaysShowTheStatus)
{
    Book full{.title = QStringLiteral("T"), .genre = QStringLiteral("Fantasy"), .isbn = QStringLiteral("  978-3-16  "),
              .yearPublished = 2024, .status = QStringLiteral("in_progress"), .targetWordCount = 80000};
    EXPECT_EQ(chipTextsOf(full), (QStringList{QStringLiteral("Fantasy"), QStringLiteral("in_progress"), QStringLiteral("2024"),
                                              QStringLiteral("ISBN 978-3-16"), QStringLiteral("Target 80,000 words")}));
    Book blank{.title = QStringLiteral("T"), .genre = QStringLiteral("  "), .isbn = QString(), .status = QStringLiteral("Draft")};
    EXPECT_EQ(chipTextsOf(blank), QStringList{QStringLiteral("Draft")});
}

// One collaborator entry and the three texts made from it. The expected texts are UTF-8, as some
// hold a dash or a middle dot.
struct PersonCase
{
    const char *name;
    std::optional<QString> penName;   // none: no profile
    std::optional<QString> email;
    bool accepted;
    BookCollaboratorRole role;
    const char *shownName;
    const char *status;
    const char *removal;
};
class CollaboratorTexts : public ::testing::TestWithParam<PersonCase> {};

// The name falls back from the pen name to the invited address to "Unknown author"; the removal
// question says "This collaborator" in that last case.
TEST_P(CollaboratorTexts, NameStatusAndRemovalQuestion)
{
    const PersonCase &c = GetParam();
    BookCollaborator entry{.role = c.role};
    // A profile is attached only when a pen name is given, be it an empty one. That keeps "no
    // account" apart from "an account without a pen name", which read differently while an
    // invitation is pending.
    if (c.penName)
        entry.profile = AuthorProfile{.penName = *c.penName};
    entry.inviteEmail = c.email;
    // Only the presence of the time matters here; the moment itself is not shown.
    if (c.accepted)
        entry.acceptedAt = protocol::Timestamp::fromMillisecondsSinceEpoch(1);
    EXPECT_EQ(collaboratorDisplayName(entry), QString::fromUtf8(c.shownName));
    EXPECT_EQ(collaboratorStatus(entry), QString::fromUtf8(c.status));
    EXPECT_EQ(removalQuestion(entry, QStringLiteral("Winter")), QString::fromUtf8(c.removal));
}

// Until it is accepted, the status depends on the profile: without one the person must still sign
// up, with one they only have to answer. After that the role takes its place.
INSTANTIATE_TEST_SUITE_P(People, CollaboratorTexts, ::testing::Values(
    PersonCase{"invited_without_account", std::nullopt, QStringLiteral("zoe@example.org"), false, BookCollaboratorRole::editor,
               "zoe@example.org", "Invited — awaiting sign-up", "zoe@example.org will lose access to \"Winter\"."},
    PersonCase{"invited_with_account", QStringLiteral("Zoe Quill"), QStringLiteral("zoe@example.org"), false, BookCollaboratorRole::viewer,
               "Zoe Quill", "Invited — awaiting response", "Zoe Quill will lose access to \"Winter\"."},
    PersonCase{"accepted_editor", QStringLiteral("Zoe Quill"), std::nullopt, true, BookCollaboratorRole::editor, "Zoe Quill",
               "Editor · Accepted", "Zoe Quill will lose access to \"Winter\"."},
    PersonCase{"profile_without_pen_name", QString(), QStringLiteral("zoe@example.org"), true, BookCollaboratorRole::coAuthor,
               "zoe@example.org", "Co-Author · Accepted", "zoe@example.org will lose access to \"Winter\"."},
    PersonCase{"nobody", std::nullopt, std::nullopt, true, BookCollaboratorRole::viewer, "Unknown author", "Viewer · Accepted",
               "This collaborator will lose access to \"Winter\"."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BookDetailsRecord, RolesKeepTheirColoursAndOnlyTheOwnerIsNeverGiven)
{
    EXPECT_EQ(roleLook(BookCollaboratorRole::owner).color, 0xFF6366F1u);
    EXPECT_EQ(roleLook(BookCollaboratorRole::coAuthor).color, 0xFF3B82F6u);
    EXPECT_EQ(roleLook(BookCollaboratorRole::editor).color, 0xFF5C8A64u);
    EXPECT_EQ(roleLook(BookCollaboratorRole::viewer).color, 0xFF9698B4u);
    // The list of roles that can be handed out must not hold the owner, or sharing could give the
    // book away.
    EXPECT_EQ(std::ranges::count(kGivenRoles, BookCollaboratorRole::owner), 0);
}

// The prefix is cut once and only at the start. Replacing every occurrence would turn the second
// example into "a b" and damage the message itself.
TEST(BookDetailsRecord, OnlyTheFirstExceptionPrefixGoes)
{
    EXPECT_EQ(withoutExceptionPrefix(QStringLiteral("Exception: No such author")), QStringLiteral("No such author"));
    EXPECT_EQ(withoutExceptionPrefix(QStringLiteral("Exception: a Exception: b")), QStringLiteral("a Exception: b"));
    EXPECT_EQ(withoutExceptionPrefix(QStringLiteral("Forbidden")), QStringLiteral("Forbidden"));
}

// Loading the bytes shows that they decode as a picture; only the proportions are checked, so the
// artwork may change as long as it stays taller than wide.
TEST(BookDetailsRecord, TheDefaultCoverIsAPortraitPicture)
{
    const QByteArray bytes = protocol::testing::finish(defaultCoverBytes());
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(bytes));
    EXPECT_GT(picture.height(), picture.width());
}

// --- The page against the local server --------------------------------------------------------

// Ada's book tab on her device; Bob registered beside her, with a device of his own.
class BookDetails : public DialogFixture
{
protected:
    // Preferences go to a file in this test's temporary folder, so nothing carries over from
    // another run. The book is the first one in the server's tree, which the tests below expect to
    // be titled "One".
    BookDetails()
    {
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini"))));
        bob = registerAuthor(QStringLiteral("bob@example.org"));
        book = serverTree()->books->front();
    }
    // Bob's view works on his container and the container holds a bare pointer to his client, so
    // they go in that order. settle() is called once they are gone but while bob and the base
    // fixture are still alive.
    ~BookDetails() override
    {
        tab.reset();
        bobsView.reset();
        bobsDevice.reset();
        protocol::testing::settle();
    }

    // The book as the server keeps it, with these changes, then the tab opened on it.
    void store(const std::function<void(Book &)> &change)
    {
        // Starts from the server's present record and not from the book member, so an earlier
        // change made elsewhere, such as a new word count, is not written over.
        Book changed = serverTree()->books->front();
        change(changed);
        book = *finish(author->client->projects.updateBook(changed));
        // The container still holds the project as it was loaded before the write. Invalidating
        // and waiting for the new load means it is there on return, though a page already open may
        // need some more turns of the event loop to show it.
        container->invalidate(initialLoadProvider);
        finish(futureOf(*container, initialLoadProvider));
    }
    // Gives null if no page turned up in time, since the expectation records the failure without
    // ending the test. Tests that go on to use the page therefore assert on it first.
    BookDetailsView *openTab()
    {
        showTab();
        EXPECT_TRUE(spinUntil([&] { return page() != nullptr; }));
        return page();
    }
    // Separate from openTab for the case where a message is shown and no page will come.
    void showTab()
    {
        WorkspaceController &controller = *container->read(workspaceControllerProvider);
        tab.reset(buildWorkspaceTabContent(*container, controller, WorkspaceTab(WorkspaceTabKind::book, book.id.toString(), book.title)));
        // A widget takes one layout only, so the one from an earlier opening is used again.
        auto *column = window.layout() ? window.layout() : new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The window becomes the tab's parent while the unique_ptr keeps deleting it; a widget
        // deleted first takes itself out of its parent, so it is not deleted twice.
        column->addWidget(tab.get());
    }
    // Looked up anew at each call because a change in what the page shows replaces the widget.
    // Null before a tab is opened and while its page has not been built.
    BookDetailsView *page() const { return tab ? tab->findChild<BookDetailsView *>() : nullptr; }
    // Needs a page that is already there.
    BookSharingSection *sharing() const { return page()->sharing(); }
    QStringList shownNames() const
    {
        QStringList names;
        for (const BookCollaborator &each : sharing()->shown())
            names << collaboratorDisplayName(each);
        return names;
    }
    // value() gives null for a row that does not exist, so a wait can ask for a row before it has
    // appeared.
    CollaboratorRow *row(int n) const { return sharing()->findChildren<CollaboratorRow *>().value(n); }
    // Has no such check: conditions test row(n) first and rely on && to stop there.
    QString rowStatus(int n) const { return row(n)->findChild<QLabel *>(QStringLiteral("collaboratorStatus"))->text(); }
    bool showsEmptyState() const { return sharing()->findChild<QLabel *>(QStringLiteral("notSharedText")) != nullptr; }
    // Read from the labels on the page, so this covers what the author sees and not just what
    // bookCounts returns.
    QStringList counts() const
    {
        QStringList shown;
        for (const QLabel *value : page()->findChildren<QLabel *>(QStringLiteral("countValue")))
            shown << value->text();
        return shown;
    }
    // Asks the server through Ada's client, past anything the page holds, to tell a stored change
    // from one merely drawn. It needs the server running.
    RecordList<BookCollaborator> onServer() { return finish(author->client->collaborator.getCollaboratorsForBook(book.id)); }
    void pageScreenshot(const QString &name)
    {
        // Lets pending layout and updates through, so the picture shows the state just waited for.
        QApplication::processEvents();
        // This folder is the screenshot directory and hides the temporary one of the same name in
        // the fixture.
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    // Bob's own device: a container of his against the same server.
    void startBobsDevice()
    {
        // Nothing is shared with Ada's container, so whatever Bob sees of the book must have come
        // by way of the server.
        bobsDevice = std::make_unique<ProviderContainer>();
        bobsDevice->overrideWithValue(cacheStoreProvider, CacheStore::open(bobsFolder.path()));
        // A bare pointer: bob keeps the client and has to outlive this container.
        bobsDevice->overrideWithValue(clientProvider, bob->client.get());
        // His profile is handed over as already loaded, so no sign-in has to run on this device.
        bobsDevice->overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(bob->profile)));
        // A connection of his own, separate from the one in Ada's container.
        bobsDevice->overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(std::make_shared<SwitchableConnectivity>()));
    }

    QTemporaryDir folder;
    QTemporaryDir bobsFolder;
    // Declared before bobsDevice and so destroyed after it, which the bare client pointer needs.
    std::unique_ptr<server::testing::SignedInAuthor> bob;
    // The record as last read or stored by the test; its id decides which book showTab opens and
    // onServer asks about.
    Book book;
    std::unique_ptr<WorkspaceTabContent> tab;
    std::unique_ptr<ProviderContainer> bobsDevice;
    std::unique_ptr<SharedBookView> bobsView;
};

TEST_F(BookDetails, ShowsTheBooksDetailsAsStoredAndFollowsItsChanges)
{
    // The spaces around the subtitle and the ISBN are deliberate: the page must drop them, while
    // the record keeps them.
    store([](Book &b) {
        b.subtitle = QStringLiteral("  A winter's tale  ");
        b.genre = QStringLiteral("Fantasy");
        b.status = QStringLiteral("in_progress");
        b.yearPublished = 2024;
        b.isbn = QStringLiteral(" 978-3-16-148410-0 ");
        b.targetWordCount = 80000;
        b.description = QStringLiteral("Snow falls on a town that forgot summer.\nThen it thaws.");
    });
    BookDetailsView *shown = openTab();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("bookTitle"))->text(), QStringLiteral("One"));
    EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("bookSubtitle"))->text(), QStringLiteral("A winter's tale"));
    EXPECT_EQ(shown->chipTexts(), (QStringList{QStringLiteral("Fantasy"), QStringLiteral("in_progress"), QStringLiteral("2024"),
                                               QStringLiteral("ISBN 978-3-16-148410-0"), QStringLiteral("Target 80,000 words")}));
    // One draft with one chapter and one scene, as the fixture's book comes.
    EXPECT_EQ(counts(), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_NE(shown->findChild<QLabel *>(QStringLiteral("bookDescription")), nullptr);
    EXPECT_FALSE(shown->findChild<QPushButton *>(QStringLiteral("previewCover"))->isEnabled());   // no print cover yet
    EXPECT_TRUE(spinUntil([&] { return showsEmptyState(); }));
    pageScreenshot(QStringLiteral("book_details"));

    // The designer has been there (even an empty text counts); the subtitle was cleared.
    store([](Book &b) {
        b.printCoverJson = QString();
        b.subtitle = QStringLiteral("   ");
    });
    ASSERT_TRUE(spinUntil([&] { return page() != shown; }));   // built anew from the refreshed project
    EXPECT_TRUE(page()->findChild<QPushButton *>(QStringLiteral("previewCover"))->isEnabled());
    EXPECT_EQ(page()->findChild<QLabel *>(QStringLiteral("bookSubtitle")), nullptr);

    // The cover buttons reach the designer with the book.
    std::vector<std::pair<bool, QString>> asked;
    // Takes the designer's place and notes each request, true for design and false for preview,
    // with the book's title. Both finish at once, so no dialog opens to hold up the test.
    struct AskedWorkflow : ProseCoverWorkflow
    {
        std::vector<std::pair<bool, QString>> *asked;
        explicit AskedWorkflow(std::vector<std::pair<bool, QString>> *list) : asked(list) {}
        QCoro::Task<> design(QWidget *, Book b) override { asked->emplace_back(true, b.title); co_return; }
        QCoro::Task<> preview(QWidget *, Book b) override { asked->emplace_back(false, b.title); co_return; }
    };
    // Set when the page already exists, so the clicks below must reach the workflow that is
    // current at that time.
    container->overrideWithValue(proseCoverWorkflowProvider, std::shared_ptr<ProseCoverWorkflow>(std::make_shared<AskedWorkflow>(&asked)));
    click(page()->findChild<QPushButton *>(QStringLiteral("designCover")));
    click(page()->findChild<QPushButton *>(QStringLiteral("previewCover")));
    // One entry per click, in order, shows that neither button starts the other's work or runs
    // twice.
    EXPECT_EQ(asked, (std::vector<std::pair<bool, QString>>{{true, QStringLiteral("One")}, {false, QStringLiteral("One")}}));
}

TEST_F(BookDetails, AScenesNewWordCountLeavesThePageAndTheAuthorsFocusAlone)
{
    BookDetailsView *shown = openTab();
    ASSERT_NE(shown, nullptr);
    // A widget has the keyboard focus only in a visible, active window, so both steps come before
    // the focus is set.
    window.show();
    QApplication::setActiveWindow(&window);
    QPushButton *edit = shown->findChild<QPushButton *>(QStringLiteral("editBook"));
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(spinUntil([&] { return edit->hasFocus(); }));

    // Words saved into the book's scene elsewhere: the refreshed project carries the new count.
    const protocol::Scene scene = book.drafts->front().chapters->front().scenes->front();
    // Goes straight to the server, past this page. The text has four words, the count the wait
    // below looks for.
    finish(author->client->projects.saveSceneContent(scene.id, QStringLiteral(R"([{"insert":"Snow on the roofs.\n"}])"), 4, 4, 18));
    container->invalidate(initialLoadProvider);
    finish(futureOf(*container, initialLoadProvider));
    const auto wordsHeld = [&] { return page()->book().drafts->front().chapters->front().scenes->front().wordCount; };
    // page() is tested before wordsHeld(), which goes through it without a check of its own.
    ASSERT_TRUE(spinUntil([&] { return page() && wordsHeld() == 4; }));
    // The same widget now holds the new count: the record was taken in without a rebuild, which
    // would have cost the author the focus and the place on the page.
    EXPECT_EQ(page(), shown);   // not built anew
    EXPECT_TRUE(edit->hasFocus());

    // A change the page shows builds it anew.
    store([](Book &b) { b.title = QStringLiteral("Two"); });
    // The old page may be gone before the new one stands, so an absent page does not end the wait.
    ASSERT_TRUE(spinUntil([&] { return page() && page() != shown; }));
    EXPECT_EQ(page()->findChild<QLabel *>(QStringLiteral("bookTitle"))->text(), QStringLiteral("Two"));
    // The rebuilt page has the word count as well, because store() began from the server's record.
    EXPECT_EQ(page()->book().drafts->front().chapters->front().scenes->front().wordCount, 4);
}

TEST_F(BookDetails, ABookThatIsGoneSaysSo)
{
    // A random id matches no book on the server, which is how a tab left over from a deleted book
    // looks.
    book.id = Uuid::random();
    showTab();
    EXPECT_TRUE(spinUntil([&] {
        const auto *message = tab->findChild<TabContentMessage *>();
        return message && message->text() == QStringLiteral("Book not found");
    }));
}

TEST_F(BookDetails, TheAuthorSharesFromTheKeyboardAndTheInviteeOpensTheBookOnTheirOwnDevice)
{
    // Ada's device follows her project's updates, as the running application does.
    const Subscription updates = container->listen(liveReloadProvider, [](const auto *, const auto &) {});
    // The stream has to be open before anything changes: further down Ada's row must follow Bob's
    // answer with no invalidate from the test.
    ASSERT_TRUE(waitForStreams(1));
    BookDetailsView *shown = openTab();
    ASSERT_TRUE(spinUntil([&] { return showsEmptyState(); }));

    // Tab from the cover buttons to Share (Preview is disabled and skipped), Space opens the dialog.
    auto *design = shown->findChild<QPushButton *>(QStringLiteral("designCover"));
    design->setFocus();
    QTest::keyClick(design, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), shown->findChild<QPushButton *>(QStringLiteral("shareBook")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    auto *invite = qobject_cast<InviteCollaboratorDialog *>(dialog());
    ASSERT_NE(invite, nullptr);
    QStringList labels;
    for (const QLabel *label : invite->findChildren<QLabel *>())
        labels << label->text();
    // On failure the labels found are printed, joined by bars.
    EXPECT_TRUE(labels.contains(QStringLiteral("Share \"One\""))) << labels.join(u'|').toStdString();
    QLineEdit *identifier = field("identifierField");
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == identifier; }));   // focused at once

    // Enter on a blank identifier sends nothing.
    QTest::keyClicks(identifier, QStringLiteral("   "));
    pressEnter(identifier);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Enter an email or pen name")});
    // The notice alone would not prove it: the list on the server shows that no invitation went
    // out.
    EXPECT_TRUE(onServer().empty());

    // Spaces around the address go; Tab to the role, Down from Editor to Viewer, back and Enter.
    typeInto(identifier, QStringLiteral("  bob@example.org  "));
    QTest::keyClick(identifier, Qt::Key_Tab);
    auto *role = field<QComboBox>("roleField");
    ASSERT_EQ(QApplication::focusWidget(), role);
    EXPECT_EQ(invite->chosenRole(), BookCollaboratorRole::editor);
    QTest::keyClick(role, Qt::Key_Down);
    EXPECT_EQ(invite->chosenRole(), BookCollaboratorRole::viewer);
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("roleNote"))->text(),
              QStringLiteral("Viewers can read the manuscript but not make changes."));
    screenshot(QStringLiteral("book_invite_dialog"));
    // Moves the focus back from the role to the identifier, so that Enter is pressed in the text
    // field; the next line takes whichever widget has the focus.
    QTest::keyClick(role, Qt::Key_Backtab);
    pressEnter(QApplication::focusWidget());
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    const RecordList<BookCollaborator> stored = onServer();
    ASSERT_EQ(stored.size(), 1u);
    // The address arrives without the spaces typed around it, so it can match Bob's account.
    EXPECT_EQ(stored[0].inviteEmail, QStringLiteral("bob@example.org"));
    EXPECT_EQ(stored[0].role, BookCollaboratorRole::viewer);
    // Bob has an account: the row waits for his answer, not for a sign-up.
    ASSERT_TRUE(spinUntil([&] { return shownNames() == QStringList{QStringLiteral("bob@example.org")}; }));
    EXPECT_EQ(rowStatus(0), QStringLiteral("Invited — awaiting response"));
    pageScreenshot(QStringLiteral("book_details_invited"));

    // Bob's own device lists the book, accepts, and opens it: he sees its chapter and scene.
    startBobsDevice();
    // The invitation reaches Bob through his own list, not by passing the record across in the
    // test.
    const RecordList<BookCollaborator> invitations = finish(futureOf(*bobsDevice, sharedWithMeProvider));
    ASSERT_EQ(invitations.size(), 1u);
    finish(CollaboratorActions::acceptInvite(*bobsDevice, invitations.front()));
    // His container still holds the list from before he accepted, in which the entry has no
    // acceptance time.
    bobsDevice->invalidate(sharedWithMeProvider);
    const BookCollaborator accepted = finish(futureOf(*bobsDevice, sharedWithMeProvider)).front();
    // Both parts are read below, so the test ends here if the server left either out.
    ASSERT_TRUE(accepted.acceptedAt && accepted.book);
    EXPECT_EQ(accepted.book->title, QStringLiteral("One"));
    activeSharedCollaborationProvider.notifier(*bobsDevice).set(accepted);
    bobsView = std::make_unique<SharedBookView>(*bobsDevice, accepted);
    bobsView->resize(1200, 800);
    bobsView->show();
    const Scene scene = book.drafts->front().chapters->front().scenes->front();
    // Every text ends with an empty one, so without a title the wait below would be content with
    // any row at all.
    ASSERT_FALSE(scene.title.isEmpty());
    EXPECT_TRUE(spinUntil([&] {
        for (const QPushButton *row : bobsView->binder()->findChildren<QPushButton *>(QStringLiteral("sceneRow")))
            if (row->text().endsWith(scene.title))
                return true;
        return false;
    }));
    QApplication::processEvents();
    const QDir shots(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    // The directory is not created here, as pageScreenshot has already made it earlier in this
    // test.
    EXPECT_TRUE(bobsView->grab().save(shots.filePath(QStringLiteral("book_shared_on_second_device.png"))));
    // As a viewer he may not share the book on.
    EXPECT_ANY_THROW(finish(CollaboratorActions::invite(*bobsDevice, book.id, QStringLiteral("cat@example.org"),
                                                        BookCollaboratorRole::coAuthor, book.title)));
    // The view is closed before Ada changes his role and removes him; his container stays until
    // the fixture is torn down.
    bobsView.reset();

    // Ada's row follows his answer by itself.
    ASSERT_TRUE(spinUntil([&] { return row(0) && rowStatus(0) == QStringLiteral("Viewer · Accepted"); }));
    pageScreenshot(QStringLiteral("book_details_shared"));

    // The role pill opens its menu from the keyboard: Co-Author first, Down to Editor, Enter.
    QPushButton *pill = row(0)->rolePill();
    pill->setFocus();
    QTest::keyClick(pill, Qt::Key_Space);
    QMenu *menu = nullptr;
    // The menu comes up through the event loop, so the condition both looks for it and keeps the
    // pointer for the steps that follow.
    ASSERT_TRUE(spinUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }));
    QStringList items;
    for (const QAction *action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Co-Author"), QStringLiteral("Editor"), QStringLiteral("Viewer")}));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return row(0) && rowStatus(0) == QStringLiteral("Editor · Accepted"); }));
    // The label could change ahead of the write, so the stored role is checked too.
    EXPECT_EQ(onServer()[0].role, BookCollaboratorRole::editor);
    // The same green that roleLook gives for an editor, here read from the pill itself.
    EXPECT_EQ(row(0)->rolePill()->property("roleColor").value<QColor>(), QColor::fromRgba(0xFF5C8A64));

    // Remove asks first; Cancel keeps him, confirming removes him.
    click(row(0)->removeButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    // The name is worked out from the stored record, so the question must name the person the
    // server knows.
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
              collaboratorDisplayName(onServer()[0]) + QStringLiteral(" will lose access to \"One\"."));
    screenshot(QStringLiteral("book_remove_collaborator"));
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(onServer().size(), 1u);
    click(row(0)->removeButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Remove")));
    // With the last collaborator gone the section goes back to the text it shows for a book that
    // is not shared.
    ASSERT_TRUE(spinUntil([&] { return showsEmptyState(); }));
    EXPECT_TRUE(onServer().empty());
}

TEST_F(BookDetails, FailedInvitesRoleChangesAndRemovalsAreTold)
{
    // Made directly through the client before the tab opens, so the row is part of the first load
    // and is there when the server stops.
    const BookCollaborator invited = finish(author->client->collaborator.inviteCollaborator(book.id, bob->email, BookCollaboratorRole::editor));
    openTab();
    ASSERT_TRUE(spinUntil([&] { return row(0) != nullptr; }));

    stopServer();
    // The dialog stays open with what was entered, the notice says why.
    click(page()->findChild<QPushButton *>(QStringLiteral("inviteButton")));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("identifierField"), QStringLiteral("cat@example.org"));
    pressEnter(field("identifierField"));
    // Waits for both, since the notice may come while the dialog is still busy; the checks below
    // need the field given back.
    ASSERT_TRUE(spinUntil([&] { return !notice().isEmpty() && !dialog()->isBusy(); }));
    EXPECT_FALSE(notice().startsWith(QStringLiteral("Exception: ")));
    EXPECT_EQ(field("identifierField")->text(), QStringLiteral("cat@example.org"));
    EXPECT_TRUE(field("identifierField")->isEnabled());
    // The dialog has to be gone, or the wait for the removal question further down would find this
    // one.
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));

    // A role change that fails is told; the row stays as it was.
    row(0)->rolePill()->click();
    QMenu *menu = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }));
    menu->actions().front()->trigger();   // Co-Author
    // Triggering an action from code does not close its menu, and an open popup would take the
    // clicks that follow.
    menu->close();
    // The notice from the failed invitation may still be showing, so the wait asks for this
    // wording and not just for some notice.
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Could not change role: ")); }));
    EXPECT_EQ(rowStatus(0), QStringLiteral("Invited — awaiting response"));
    EXPECT_EQ(row(0)->rolePill()->text(), QStringLiteral("Editor"));

    // So is a removal that fails.
    click(row(0)->removeButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Remove")));
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Could not remove collaborator: ")); }));
    pageScreenshot(QStringLiteral("book_details_failed_write"));
    // onServer() needs an answering server. The same id afterwards shows that the entry was kept,
    // not removed and made again.
    restartServer();
    EXPECT_EQ(onServer().size(), 1u);
    EXPECT_EQ(onServer()[0].id, invited.id);
}

TEST_F(BookDetails, CollaboratorsThatCannotBeLoadedSayLeavingThePageAlone)
{
    // Set before the tab opens, so the section meets the error on its first look. Only this book's
    // list is replaced.
    container->overrideWithValue(collaboratorsProvider(book.id),
                                 AsyncValue<RecordList<BookCollaborator>>::error(std::make_exception_ptr(std::runtime_error("no list"))));
    BookDetailsView *shown = openTab();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(spinUntil([&] { return sharing()->findChild<QLabel *>(QStringLiteral("collaboratorsError")) != nullptr; }));
    EXPECT_EQ(sharing()->findChild<QLabel *>(QStringLiteral("collaboratorsError"))->text(), QStringLiteral("Could not load collaborators."));
    // All three counts are still there, so the error stays within the sharing section.
    EXPECT_EQ(counts().size(), 3);
}

// A cover a record names by full address is fetched only from the server's uploads (or the
// image host); anything else shows the default without a request.
TEST_F(BookDetails, CoversComeOnlyFromTheImageHostOrTheServersUploads)
{
    QImage red(30, 45, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer must be open for writing before the picture can be encoded into the byte array.
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The server gives back the name the file was stored under, and the addresses below are built
    // from it.
    const QString name = finish(author->client->fileUpload.uploadCover(png, QStringLiteral("red.png")));
    const CoverImageSources sources = container->read(coverImageSourcesProvider);
    // Pins the one address prefix that counts as the server's cover uploads; the refused addresses
    // below are measured against it.
    ASSERT_EQ(sources.serverUploads, server->baseUrl() + QStringLiteral("images/uploads/covers/"));

    const QString uploaded = server->baseUrl() + QStringLiteral("images/uploads/covers/") + name;
    BookCoverImage fromUploads(uploaded, sources);
    // The spy is connected after construction, which is early enough as long as the picture
    // arrives through the event loop that wait() runs.
    QSignalSpy loaded(&fromUploads, &CoverImageView::imageLoaded);
    EXPECT_TRUE(loaded.wait(10'000));
    EXPECT_TRUE(fromUploads.hasImage());

    // Three ways to be outside: another host, another folder on the same server, and an address
    // that begins with the allowed prefix but climbs out of it with "..". A plain comparison of
    // the beginning would let the last one through.
    for (const QString &elsewhere : {QStringLiteral("https://tracker.example/pixel.png"),
                                     server->baseUrl() + QStringLiteral("images/uploads/avatars/") + name,
                                     server->baseUrl() + QStringLiteral("images/uploads/covers/../avatars/") + name}) {
        BookCoverImage refused(elsewhere, sources);
        // No address means there is nothing to request, which says more than a missing picture:
        // that could also be a download that failed.
        EXPECT_EQ(refused.address(), std::nullopt) << elsewhere.toStdString();
        EXPECT_FALSE(refused.hasImage());
    }

    // On the page: a record naming an outside address shows the default cover.
    store([](Book &b) { b.frontCoverPath = QStringLiteral("https://tracker.example/pixel.png"); });
    BookDetailsView *shown = openTab();
    auto *cover = shown->findChild<BookCoverImage *>(QStringLiteral("bookCover"));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->address(), std::nullopt);
}

} // namespace
} // namespace brevadine::app::testing
