// tests/app/matter_and_annotations_test.cpp: a book's matter pages and a scene's comments and
// tags through the real client against the local server: their order, the writes and what they
// refresh and announce, the refusal offline, and another author kept out.
#include "app/events/state_events.h"
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/matter_pages.h"
#include "app/state/project_actions.h"
#include "app/state/scene_annotations.h"
#include "protocol/client/call_errors.h"
#include "tests/app/device_fixture.h"

#include <algorithm>

namespace brevadine::app::testing {
namespace {

// The activity texts of the events fired while it lives.
struct FiredEvents
{
    // The listener captures this, so the object has to stay at one address while it listens; the
    // tests keep it as a local variable and never move it.
    explicit FiredEvents(ProviderContainer &container)
    {
        m_listening = appEventBus(container).listen([this](const std::shared_ptr<const AppEvent> &event) { texts.push_back(event->toString()); });
    }
    // Texts stand in order of arrival, and the tests compare the complete list, so an extra,
    // missing or reordered event fails them.
    QStringList texts;
private:
    // Declared after texts and therefore destroyed before it: the handle is released while the
    // list the listener appends to still exists.
    std::shared_ptr<void> m_listening;
};

// Builds a custom page whose title is the first character of its id, so an expected order can be
// written as letters: "f2000000-..." becomes "f". createdMs matters only where placement and
// sortOrder tie.
FrontMatterPage page(const char *id, BookMatterPlacement placement, qint64 sortOrder, qint64 createdMs = 0)
{
    return FrontMatterPage{.id = Uuid::parse(QString::fromLatin1(id)), .placement = placement,
                           .pageType = FrontMatterPageType::custom, .title = QString::fromLatin1(id).left(1),
                           .sortOrder = sortOrder, .createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs)};
}

// A page without a title yields an empty string rather than being skipped, so positions match
// those of the page list.
QStringList titles(const RecordList<FrontMatterPage> &pages)
{
    QStringList out;
    for (const FrontMatterPage &each : pages)
        out << each.title.value_or(QString());
    return out;
}

// Each key decides at least one neighbouring pair. Placement puts f (front, 99) before b (back,
// 0); sortOrder puts 5 before 99; creation puts c (10 ms) before a and d (both 20 ms); the id text
// then puts a before d.
TEST(MatterOrder, FrontBeforeBackThenSortOrderCreationAndIdText)
{
    const RecordList<FrontMatterPage> given{
        page("b0000000-0000-4000-8000-000000000000", BookMatterPlacement::back, 0),
        page("f2000000-0000-4000-8000-000000000000", BookMatterPlacement::front, 99),
        page("d0000000-0000-4000-8000-000000000000", BookMatterPlacement::front, 5, 20),
        page("c0000000-0000-4000-8000-000000000000", BookMatterPlacement::front, 5, 10),
        page("a1000000-0000-4000-8000-000000000000", BookMatterPlacement::front, 5, 20),
    };
    const RecordList<FrontMatterPage> ordered = orderBookMatterPages(given);
    EXPECT_EQ(titles(ordered), (QStringList{"c", "a", "d", "f", "b"}));
    EXPECT_EQ(titles(given).front(), u"b");   // the given list is left as it was
    RecordList<FrontMatterPage> reversed = given;
    std::ranges::reverse(reversed);
    // In the given list d comes before a, in the reversed one a before d. Equal results show that
    // the order comes from the keys alone and not from the input sequence.
    EXPECT_EQ(titles(orderBookMatterPages(reversed)), titles(ordered));
}

class MatterAndAnnotations : public DeviceFixture
{
protected:
    // The profile must be in the app context before comments are written, as they throw StateError
    // without one. The server tree is dereferenced unchecked, so it must hold a project with at
    // least one book, draft, chapter and scene.
    MatterAndAnnotations()
    {
        appContext(*container).authorProfile = author->profile;
        const std::optional<Project> tree = serverTree();
        projectId = tree->id;
        book = tree->books->front();
        sceneId = tree->books->front().drafts->front().chapters->front().scenes->front().id;
    }

    // Waits until the provider has left its loading state and returns its value as a copy. The
    // subscription is held until the return, so the provider has a listener during the whole wait.
    // Tests call this again after each write to see the refreshed list.
    template<typename P>
    auto loaded(const P &provider)
    {
        const Subscription watching = container->listen(provider, [](const auto *, const auto &) {});
        EXPECT_TRUE(spinUntil([&] { return !container->read(provider).isLoading(); }));
        return container->read(provider).value();
    }
    // Runs the task and returns the text of its offline refusal. An empty string means that the
    // task completed; any other exception passes through and fails the test. The task's own result
    // is dropped, which lets one helper serve every action.
    template<typename T>
    static QString refusal(QCoro::Task<T> task)
    {
        try {
            finish(std::move(task));
        } catch (const NeedsConnectionError &error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }

    Uuid projectId;
    // A copy taken at construction. Its title, "One", is passed to the page actions and shows up
    // in the expected event texts.
    Book book;
    Uuid sceneId;
};

TEST_F(MatterAndAnnotations, MatterPagesAreCreatedUpdatedAndDeletedInTheirSections)
{
    FiredEvents fired{*container};
    EXPECT_TRUE(container->read(bookMatterSectionsProvider(book.id)).front.empty());   // still loading: two empty lists
    // Left without a title on purpose: the event texts then name the page by its type,
    // "aboutAuthor".
    const FrontMatterPage about = finish(FrontMatterActions::createPage(
        *container, FrontMatterPage{.bookId = book.id, .placement = BookMatterPlacement::back, .pageType = FrontMatterPageType::aboutAuthor,
                                    .sortOrder = 0},
        book.title));
    // No placement is set, and the page is expected in the front section, so this also covers the
    // default.
    FrontMatterPage dedication = finish(FrontMatterActions::createPage(
        *container, FrontMatterPage{.bookId = book.id, .pageType = FrontMatterPageType::dedication, .title = QStringLiteral("For A."),
                                    .sortOrder = 99, .isEnabled = false},
        book.title));
    // Waiting for the pages comes first, because the sections stay empty while the pages load.
    EXPECT_EQ(loaded(frontMatterPagesProvider(book.id)).size(), 2u);
    BookMatterSections sections = container->read(bookMatterSectionsProvider(book.id));
    ASSERT_EQ(sections.front.size(), 1u);   // disabled, and still in its section
    EXPECT_EQ(sections.front.front().id, dedication.id);
    ASSERT_EQ(sections.back.size(), 1u);
    EXPECT_EQ(sections.back.front().id, about.id);

    dedication.title = QStringLiteral("For Ada");
    finish(FrontMatterActions::updatePage(*container, dedication, book.title));
    // The dedication comes first although it was created second and has sortOrder 99 against 0:
    // front placement outranks both.
    EXPECT_EQ(loaded(frontMatterPagesProvider(book.id)).front().title, u"For Ada");
    EXPECT_TRUE(finish(FrontMatterActions::deletePage(*container, about, book.title)));
    EXPECT_EQ(loaded(frontMatterPagesProvider(book.id)).size(), 1u);
    EXPECT_FALSE(finish(FrontMatterActions::deletePage(*container, about, book.title)));   // gone: nothing fired
    EXPECT_EQ(fired.texts, (QStringList{
        QStringLiteral("Created front matter page \"aboutAuthor\" in \"One\""),
        QStringLiteral("Created front matter page \"For A.\" in \"One\""),
        QStringLiteral("Updated front matter page \"For Ada\" in \"One\""),
        QStringLiteral("Deleted front matter page \"aboutAuthor\" from \"One\""),
    }));
}

TEST_F(MatterAndAnnotations, CommentsAreAnchoredRepliedResolvedAndDeleted)
{
    FiredEvents fired{*container};
    const SceneComment plain = finish(CommentActions::createComment(*container, sceneId, {}, QStringLiteral("Slow start")));
    EXPECT_EQ(plain.anchorIndex, std::nullopt);
    EXPECT_EQ(plain.anchorQuote, std::nullopt);
    const SceneComment anchored = finish(CommentActions::createComment(
        *container, sceneId, CommentAnchor{.index = 4, .length = 5, .quote = QStringLiteral("snow")}, QStringLiteral("Which snow?")));
    EXPECT_EQ(anchored.anchorIndex, 4);
    EXPECT_EQ(anchored.authorProfileId, author->profile.id);
    // The reply names its parent by id, and the scene's list holds it beside the top-level
    // comments, hence three below.
    const SceneComment answer = finish(CommentActions::reply(*container, anchored.id, QStringLiteral("The first"), sceneId));
    EXPECT_EQ(answer.parentId, anchored.id);
    EXPECT_EQ(loaded(sceneCommentsProvider(sceneId)).size(), 3u);

    EXPECT_TRUE(finish(CommentActions::resolve(*container, anchored)).resolvedAt);
    // anchored is still the copy from before resolve, with no resolvedAt of its own. The new state
    // is read from the comment each call returns.
    EXPECT_FALSE(finish(CommentActions::unresolve(*container, anchored)).resolvedAt);
    EXPECT_TRUE(finish(CommentActions::remove(*container, anchored)));   // its reply goes with it
    // Of three comments, the anchored one and its reply are gone, which leaves the plain one.
    EXPECT_EQ(loaded(sceneCommentsProvider(sceneId)).size(), 1u);
    EXPECT_FALSE(finish(CommentActions::remove(*container, anchored)));
    // A reply is announced like any other comment. Unresolving adds no text, nor does the second
    // removal, which returned false.
    EXPECT_EQ(fired.texts, (QStringList{"Added a comment", "Added a comment", "Added a comment", "Resolved a comment",
                                        "Deleted a comment"}));
}

TEST_F(MatterAndAnnotations, WithoutASignedInAuthorNoCommentIsSent)
{
    appContext(*container).authorProfile.reset();
    EXPECT_THROW(finish(CommentActions::createComment(*container, sceneId, {}, QStringLiteral("x"))), StateError);
    // The parent id is random and belongs to no comment, yet the expected error is the one for the
    // absent author.
    EXPECT_THROW(finish(CommentActions::reply(*container, Uuid::random(), QStringLiteral("x"), sceneId)), StateError);
    // Asks the server through the author's client, bypassing the container's providers, so no
    // cached list can hide a comment that was sent.
    EXPECT_TRUE(finish(author->client->comment.getCommentsForScene(sceneId)).empty());
}

TEST_F(MatterAndAnnotations, TagsAreCreatedLinkedAndUnlinked)
{
    EXPECT_TRUE(loaded(sceneTagsProvider(std::nullopt)).empty());   // no scene: no call
    finish(SceneTagActions::createAndLinkTag(*container, projectId, sceneId, QStringLiteral("flashback")));
    const RecordList<SceneTag> linked = loaded(sceneTagsProvider(std::optional(sceneId)));
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked.front().name, u"flashback");
    EXPECT_EQ(loaded(projectTagsProvider(projectId)).size(), 1u);
    EXPECT_EQ(loaded(initialLoadProvider)->sceneTags->size(), 1u);   // the tree lists the project's tags

    // Only the link is removed. The tag itself survives, which is why the same id can be linked
    // again below.
    finish(SceneTagActions::removeTagFromScene(*container, sceneId, linked.front().id));
    EXPECT_TRUE(loaded(sceneTagsProvider(std::optional(sceneId))).empty());
    finish(SceneTagActions::addTagToScene(*container, sceneId, linked.front().id));
    EXPECT_EQ(loaded(sceneTagsProvider(std::optional(sceneId))).size(), 1u);
}

TEST_F(MatterAndAnnotations, OfflineEveryWriteIsRefusedBeforeAnyCall)
{
    // Written while still online, so that the removal below has a real comment as its target.
    const SceneComment kept = finish(CommentActions::createComment(*container, sceneId, {}, QStringLiteral("Kept")));
    setOnline(false);
    const FrontMatterPage blank{.bookId = book.id, .pageType = FrontMatterPageType::blank, .sortOrder = 0};
    EXPECT_EQ(refusal(FrontMatterActions::createPage(*container, blank, book.title)),
              u"Adding a matter page needs a connection. Try again when you are online.");
    EXPECT_EQ(refusal(CommentActions::createComment(*container, sceneId, {}, QStringLiteral("Lost?"))),
              u"Comments need a connection. Try again when you are online.");
    EXPECT_FALSE(refusal(CommentActions::remove(*container, kept)).isEmpty());
    EXPECT_EQ(refusal(SceneTagActions::createAndLinkTag(*container, projectId, sceneId, QStringLiteral("x"))),
              u"Tags need a connection. Try again when you are online.");
    EXPECT_TRUE(queue().pending.empty());   // nothing waits for a replay
    // The client is called directly here and still reaches the server: setOnline(false) holds back
    // the app's actions, not this connection.
    EXPECT_EQ(finish(author->client->comment.getCommentsForScene(sceneId)).size(), 1u);
    EXPECT_TRUE(finish(author->client->frontMatter.getPagesForBook(book.id)).empty());
    EXPECT_TRUE(finish(author->client->sceneTags.getAllTags(projectId)).empty());
}

TEST_F(MatterAndAnnotations, AnotherAuthorReachesNeitherPagesNorCommentsNorTags)
{
    const SceneComment mine = finish(CommentActions::createComment(*container, sceneId, {}, QStringLiteral("Mine")));
    const auto bob = registerAuthor(QStringLiteral("bob@example.org"));
    // Declared after bob, so it is destroyed first; it holds only a raw pointer to the client that
    // bob owns.
    ProviderContainer bobs;
    bobs.overrideWithValue(clientProvider, bob->client.get());
    // With a profile set, Bob's comment calls get past the signed-in check, and the refusal comes
    // from the server as ServerCallForbidden.
    appContext(bobs).authorProfile = bob->profile;
    const FrontMatterPage intruder{.bookId = book.id, .pageType = FrontMatterPageType::blank, .sortOrder = 0};
    EXPECT_THROW(finish(FrontMatterActions::createPage(bobs, intruder, book.title)), ServerCallForbidden);
    EXPECT_THROW(finish(CommentActions::reply(bobs, mine.id, QStringLiteral("Me too"), sceneId)), ServerCallForbidden);
    EXPECT_THROW(finish(CommentActions::remove(bobs, mine)), ServerCallForbidden);
    EXPECT_THROW(finish(SceneTagActions::createAndLinkTag(bobs, projectId, sceneId, QStringLiteral("mine now"))), ServerCallForbidden);
    // Exactly one comment means neither call took effect: a stored reply would make two, a removal
    // none.
    EXPECT_EQ(finish(author->client->comment.getCommentsForScene(sceneId)).size(), 1u);
    EXPECT_TRUE(finish(author->client->sceneTags.getAllTags(projectId)).empty());
}

} // namespace
} // namespace brevadine::app::testing
