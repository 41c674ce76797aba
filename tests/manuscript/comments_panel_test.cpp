// tests/manuscript/comments_panel_test.cpp: the writing toolbar's comments on a scene, against the
// local server and beside the chapter's editor, driven from the keyboard as an author would:
// anchoring a comment to selected text, replying, resolving, reopening, deleting, jumping back to
// the quoted text (also past the end of a shortened scene), and what offline writes and a
// reader's refused writes show. The panel leaves pictures; the threads' order and the relative
// ages are read as tables.
#include "app/state/scene_annotations.h"
#include "app/writing_panels/comments_panel.h"
#include "app/writing_panels/panel_cards.h"
#include "tests/app/server_time_clock.h"
#include "tests/manuscript/tool_panel_host.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include <limits>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using protocol::SceneComment;

// ---- relative ages

struct AgeCase
{
    const char *name;
    qint64 ageMicroseconds;
    QString expected;
};

class RelativeAge : public ::testing::TestWithParam<AgeCase> {};

TEST_P(RelativeAge, TruncatesToWholeUnitsAtEachBoundary)
{
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(1'800'000'000'000);
    const Timestamp created = Timestamp::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() - GetParam().ageMicroseconds);
    EXPECT_EQ(relativeAgeText(created, now), GetParam().expected);
}

constexpr qint64 kSecond = 1'000'000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kHour = 60 * kMinute;

INSTANTIATE_TEST_SUITE_P(Boundaries, RelativeAge, ::testing::Values(
    AgeCase{"zero", 0, u"just now"_s},
    AgeCase{"fifty_nine_seconds", 59 * kSecond, u"just now"_s},
    AgeCase{"a_hair_under_a_minute", kMinute - 1, u"just now"_s},
    AgeCase{"exactly_a_minute", kMinute, u"1m ago"_s},
    AgeCase{"fifty_nine_fifty_nine", 59 * kMinute + 59 * kSecond, u"59m ago"_s},
    AgeCase{"exactly_an_hour", kHour, u"1h ago"_s},
    AgeCase{"twenty_three_fifty_nine", 23 * kHour + 59 * kMinute, u"23h ago"_s},
    AgeCase{"exactly_a_day", 24 * kHour, u"1d ago"_s},
    AgeCase{"ten_days", 10 * 24 * kHour + 5 * kHour, u"10d ago"_s},
    AgeCase{"a_minute_in_the_future", -kMinute, u"just now"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- which threads show, in which order

SceneComment comment(const char *id, std::optional<qint64> anchor, qint64 createdSeconds, std::optional<const char *> parent = {},
                     bool resolved = false)
{
    const auto uuid = [](const char *name) { return Uuid(QUuid::createUuidV5(QUuid(), QString::fromLatin1(name))); };
    SceneComment made{.id = uuid(id), .body = QString::fromLatin1(id), .createdAt = Timestamp::fromMillisecondsSinceEpoch(createdSeconds * 1000)};
    made.anchorIndex = anchor;
    if (parent)
        made.parentId = uuid(*parent);
    if (resolved)
        made.resolvedAt = made.createdAt;
    return made;
}

QStringList bodies(const std::vector<CommentThread> &threads)
{
    QStringList listed;
    for (const CommentThread &thread : threads) {
        QString line = thread.first.body;
        for (const SceneComment &reply : thread.replies)
            line += u' ' + reply.body;
        listed.append(line);
    }
    return listed;
}

TEST(CommentThreads, UnanchoredFirstThenByAnchorWithRepliesOldestFirstAndOneLevelDeep)
{
    const std::vector<SceneComment> comments{
        comment("a40", 40, 1), comment("b", std::nullopt, 2), comment("c10", 10, 3), comment("r2", std::nullopt, 9, "a40"),
        comment("r1", std::nullopt, 5, "a40"), comment("rr", std::nullopt, 6, "r1"), comment("done", 0, 4, {}, true),
        comment("rd", std::nullopt, 7, "done")};
    EXPECT_EQ(bodies(commentThreads(comments, false)), (QStringList{u"b"_s, u"c10"_s, u"a40 r1 r2"_s}));
    EXPECT_EQ(bodies(commentThreads(comments, true)), (QStringList{u"b"_s, u"done rd"_s, u"c10"_s, u"a40 r1 r2"_s}));
    EXPECT_TRUE(commentThreads({}, true).empty());
}

// ---- the panel

class CommentsOnServer : public ToolPanelHost
{
protected:
    CommentsOnServer()
    {
        appClock = &appTime;
        startApp();
        container->overrideWithValue(preferenceStoreProvider,
                                     PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
        appContext(*container).authorProfile = author->profile;   // the writer of new comments
    }

    void openPanel(std::optional<Uuid> sceneId)
    {
        openHost();
        panel = showTool<CommentsPanel>(WritingTool::comments, sceneId);
        ASSERT_NE(panel, nullptr);
    }
    bool listShows(qsizetype threads)
    {
        return spinUntil([&] { return !panel->isLoading() && panel->threadViews().size() == threads; });
    }
    std::vector<SceneComment> serverComments(const Uuid &sceneId)
    {
        return finish(author->client->comment.getCommentsForScene(sceneId));
    }
    // Types a comment and adds it with the keyboard: Tab from the field to the button, then Space.
    void addComment(const QString &text)
    {
        panel->commentField()->setFocus();
        QTest::keyClicks(panel->commentField(), text);
        QTest::keyClick(panel->commentField(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), panel->addButton());
        QTest::keyClick(panel->addButton(), Qt::Key_Space);
    }
    // Selects `length` characters from `start` in the scene with the keyboard.
    void selectInScene(const Uuid &sceneId, int start, int length)
    {
        QWidget *focus = clickIntoScene(sceneId);
        QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
        for (int n = 0; n < start; ++n)
            QTest::keyClick(focus, Qt::Key_Right);
        for (int n = 0; n < length; ++n)
            QTest::keyClick(focus, Qt::Key_Right, Qt::ShiftModifier);
    }
    bool resolvedOnServer(const QString &body)
    {
        for (const SceneComment &stored : serverComments(scenes[0]))
            if (stored.body == body)
                return stored.resolvedAt.has_value();
        return false;
    }
    CommentThreadView *threadWithBody(const QString &body)
    {
        for (CommentThreadView *view : panel->threadViews())
            if (view->thread().first.body == body)
                return view;
        return nullptr;
    }
    void confirmDeletion(bool confirm)
    {
        BrevadineDialog *dialog = shownDialog(u"Delete comment?"_s);
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->findChild<QLabel *>(), nullptr);
        press(buttonLabelled(dialog, confirm ? u"Delete"_s : u"Cancel"_s));
        ASSERT_TRUE(noDialogShown());
    }

    ServerTimeClock appTime{clock};
    CommentsPanel *panel = nullptr;
};

TEST_F(CommentsOnServer, WithoutASceneOnlyTheLineShows)
{
    openPanel(std::nullopt);
    EXPECT_EQ(panel->listMessage(), u"Select a scene to view comments"_s);
    EXPECT_EQ(panel->commentField(), nullptr);
    EXPECT_TRUE(panel->findChildren<CommentThreadView *>().isEmpty());
}

TEST_F(CommentsOnServer, AnAnchoredCommentIsRepliedToResolvedReopenedAndDeletedFromTheKeyboard)
{
    openPanel(scenes[0]);
    ASSERT_TRUE(listShows(0));
    EXPECT_EQ(panel->listMessage(), u"No open comments."_s);

    // " road " with its spaces: the quote is trimmed, the range keeps them.
    selectInScene(scenes[0], 3, 6);
    addComment(u"  Which road?  "_s);
    ASSERT_TRUE(listShows(1));
    EXPECT_TRUE(panel->commentField()->toPlainText().isEmpty());
    EXPECT_FALSE(panel->isAdding());
    std::vector<SceneComment> stored = serverComments(scenes[0]);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].body, u"Which road?"_s);
    EXPECT_EQ(stored[0].anchorIndex, 3);
    EXPECT_EQ(stored[0].anchorLength, 6);
    EXPECT_EQ(stored[0].anchorQuote, u"road"_s);

    // Nothing selected now: stored without anchor or quote, and listed before the anchored one.
    clickIntoScene(scenes[0]);
    addComment(u"Pace feels slow"_s);
    ASSERT_TRUE(listShows(2));
    CommentThreadView *loose = panel->threadViews().at(0);
    EXPECT_EQ(loose->thread().first.body, u"Pace feels slow"_s);
    EXPECT_FALSE(loose->thread().first.anchorIndex);
    EXPECT_EQ(loose->quoteRow(), nullptr);
    CommentThreadView *anchored = panel->threadViews().at(1);
    ASSERT_NE(anchored->quoteRow(), nullptr);
    EXPECT_TRUE(anchored->quoteRow()->jumps());
    EXPECT_EQ(anchored->quoteRow()->shownText(), u"\"road\""_s);
    EXPECT_EQ(anchored->findChild<QLabel *>(u"commentAuthor"_s)->text(), u"Author"_s);
    EXPECT_EQ(anchored->findChild<QLabel *>(u"commentAge"_s)->text(), u"just now"_s);

    // The quote takes the author back to the text it quotes.
    press(anchored->quoteRow(), Qt::Key_Return);
    EXPECT_EQ(selectionIn(scenes[0]), std::pair(qsizetype(3), qsizetype(9)));

    // Reply: the button opens the field, Tab reaches Send, Return sends.
    press(anchored->buttons(u"Reply"_s).value(0));
    ASSERT_TRUE(anchored->isReplying());
    EXPECT_EQ(QApplication::focusWidget(), anchored->replyField());
    QTest::keyClicks(anchored->replyField(), u"The north road."_s);
    QTest::keyClick(anchored->replyField(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), anchored->sendButton());
    QTest::keyClick(anchored->sendButton(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return anchored->thread().replies.size() == 1u; }));
    EXPECT_FALSE(anchored->isReplying());
    EXPECT_TRUE(anchored->replyField()->toPlainText().isEmpty());
    EXPECT_EQ(anchored->findChild<QLabel *>(u"replyBody"_s)->text(), u"The north road."_s);
    EXPECT_EQ(anchored->buttons(u"Delete reply"_s).size(), 1);
    // Back to writing: a later reload of the threads (a collaborator's comment, say) makes the
    // cards anew, and the keyboard stays in the scene instead of going back to the card.
    press(anchored->quoteRow(), Qt::Key_Return);
    QWidget *writing = clickIntoScene(scenes[0]);
    ASSERT_EQ(QApplication::focusWidget(), writing);
    const QPointer<QWidget> oldCardButton = anchored->buttons(u"Reply"_s).value(0);
    container->invalidate(sceneCommentsProvider(scenes[0]));
    ASSERT_TRUE(spinUntil([&] { return oldCardButton.isNull(); }));
    EXPECT_EQ(QApplication::focusWidget(), writing);
    anchored = panel->threadViews().at(1);
    appTime.ahead = std::chrono::minutes(5);   // ages are read when the cards are built
    press(panel->resolvedToggle());
    EXPECT_EQ(panel->resolvedToggle()->text(), u"Hide Resolved"_s);
    EXPECT_EQ(anchored->findChild<QLabel *>(u"commentAge"_s)->text(), u"5m ago"_s);
    EXPECT_EQ(anchored->findChild<QLabel *>(u"replyByline"_s)->text(), u"Author · 5m ago"_s);
    press(panel->resolvedToggle());
    saveScreenshot(host.get(), u"comments_panel"_s);

    // Resolving hides the thread until resolved ones are shown; then it is dimmed and reopens.
    press(anchored->buttons(u"Resolve"_s).value(0));
    ASSERT_TRUE(listShows(1));
    EXPECT_TRUE(resolvedOnServer(u"Which road?"_s));
    press(panel->resolvedToggle());
    ASSERT_TRUE(listShows(2));
    anchored = threadWithBody(u"Which road?"_s);
    ASSERT_NE(anchored, nullptr);
    EXPECT_TRUE(anchored->isResolved());
    EXPECT_TRUE(anchored->buttons(u"Reply"_s).isEmpty());
    EXPECT_EQ(anchored->buttons(u"Unresolve"_s).size(), 1);
    EXPECT_EQ(anchored->bodyLabel()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF9698B4));
    saveScreenshot(frame, u"comments_panel_resolved"_s);
    press(anchored->buttons(u"Unresolve"_s).value(0));
    ASSERT_TRUE(spinUntil([&] { return !threadWithBody(u"Which road?"_s)->isResolved(); }));
    EXPECT_FALSE(resolvedOnServer(u"Which road?"_s));

    // Deleting asks first: Cancel keeps the reply, Delete removes it; the thread goes with its replies.
    anchored = threadWithBody(u"Which road?"_s);
    press(anchored->buttons(u"Delete reply"_s).value(0));
    confirmDeletion(false);
    EXPECT_EQ(serverComments(scenes[0]).size(), 3u);
    press(anchored->buttons(u"Delete reply"_s).value(0));
    confirmDeletion(true);
    ASSERT_TRUE(spinUntil([&] { return anchored->thread().replies.empty(); }));
    EXPECT_EQ(serverComments(scenes[0]).size(), 2u);
    press(threadWithBody(u"Pace feels slow"_s)->buttons(u"Delete"_s).value(0));
    confirmDeletion(true);
    ASSERT_TRUE(listShows(1));
    EXPECT_EQ(serverComments(scenes[0]).size(), 1u);
}

TEST_F(CommentsOnServer, ASelectionOfSpacesKeepsItsRangeButHasNoQuoteToJumpFrom)
{
    openPanel(scenes[0]);
    ASSERT_TRUE(listShows(0));
    selectInScene(scenes[0], 3, 1);   // the space after "The"
    addComment(u"Double space?"_s);
    ASSERT_TRUE(listShows(1));
    const std::vector<SceneComment> stored = serverComments(scenes[0]);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].anchorIndex, 3);
    EXPECT_EQ(stored[0].anchorLength, 1);
    EXPECT_FALSE(stored[0].anchorQuote);
    EXPECT_EQ(panel->threadViews().at(0)->quoteRow(), nullptr);
}

// Anchors are never moved when the text changes: one past the end of a shortened scene selects up
// to its end, and one far beyond it (or absurdly long) leaves an empty selection at the end.
struct AnchorCase
{
    const char *name;
    qint64 index;
    qint64 length;
    qsizetype start;
    qsizetype end;
};

class CommentAnchors : public CommentsOnServer, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(CommentAnchors, AreClampedToTheTextAsItNowStands)
{
    const AnchorCase &row = GetParam();
    SceneComment note{.sceneId = scenes[1], .authorProfileId = author->profile.id, .body = u"Here"_s,
                      .anchorIndex = row.index, .anchorLength = row.length, .anchorQuote = u"somewhere"_s};
    finish(author->client->comment.createComment(note));
    openPanel(scenes[1]);
    ASSERT_TRUE(listShows(1));
    // "Wind came at noon." is 18 characters; the final line break is never selected.
    press(panel->threadViews().at(0)->quoteRow(), Qt::Key_Space);
    EXPECT_EQ(selectionIn(scenes[1]), std::pair(row.start, row.end));
}

INSTANTIATE_TEST_SUITE_P(Anchors, CommentAnchors, ::testing::Values(
    AnchorCase{"inside", 5, 4, 5, 9},
    AnchorCase{"running_past_the_end", 10, 40, 10, 18},
    AnchorCase{"wholly_beyond", 300, 12, 18, 18},
    AnchorCase{"longest_length", 2, std::numeric_limits<qint64>::max(), 2, 18},
    AnchorCase{"largest_index", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), 18, 18}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CommentsOnServer, OfflineTheAddFailsWithANoticeAndKeepsTheText)
{
    openPanel(scenes[0]);
    ASSERT_TRUE(listShows(0));
    setOnline(false);
    addComment(u"Later"_s);
    ASSERT_TRUE(spinUntil([&] { return !panel->isAdding(); }));
    EXPECT_EQ(snack(panel), u"Error: Comments need a connection. Try again when you are online."_s);
    EXPECT_EQ(panel->commentField()->toPlainText(), u"Later"_s);
    EXPECT_TRUE(panel->addButton()->isEnabled());
    EXPECT_TRUE(serverComments(scenes[0]).empty());
    saveScreenshot(frame, u"comments_panel_offline"_s);

    setOnline(true);
    QTest::keyClick(panel->addButton(), Qt::Key_Return);   // the text is still there for another try
    ASSERT_TRUE(listShows(1));
    EXPECT_EQ(serverComments(scenes[0]).size(), 1u);
}

// The server's access checks stand behind the panel: a reader of a shared book sees its comments,
// and what she may not do fails as any write does.
TEST_F(CommentsOnServer, AReaderOfASharedBookSeesItsThreadsButItsWritesAreRefused)
{
    const auto ann = registerAuthor(u"ann@example.org"_s);
    const Project project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = u"Winter"_s}));
    const Book book = finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = u"The Long Thaw"_s}));
    const Uuid annScene = server::testing::addFirstChapter(*ann->client, book.drafts->front().id).scenes->front().id;
    finish(ann->client->comment.createComment(SceneComment{.sceneId = annScene, .authorProfileId = ann->profile.id, .body = u"Tighten this"_s}));
    const BookCollaborator invited =
        finish(ann->client->collaborator.inviteCollaborator(book.id, author->email, protocol::BookCollaboratorRole::viewer));
    finish(author->client->collaborator.acceptInvite(invited.id));

    openPanel(annScene);
    ASSERT_TRUE(listShows(1));
    addComment(u"Agreed"_s);
    ASSERT_TRUE(spinUntil([&] { return !panel->isAdding(); }));
    EXPECT_TRUE(snack(panel).startsWith(u"Error: "_s)) << snack(panel).toStdString();
    EXPECT_EQ(panel->commentField()->toPlainText(), u"Agreed"_s);
    press(panel->threadViews().at(0)->buttons(u"Resolve"_s).value(0));
    protocol::testing::settle();
    const std::vector<SceneComment> stored = finish(ann->client->comment.getCommentsForScene(annScene));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_FALSE(stored[0].resolvedAt);
    EXPECT_FALSE(panel->threadViews().at(0)->isResolved());
}

TEST_F(CommentsOnServer, ALoadThatFailsShowsTheErrorInTheList)
{
    openHost();
    stopServer();
    panel = showTool<CommentsPanel>(WritingTool::comments, scenes[2]);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(spinUntil([&] { return panel->listMessage().startsWith(u"Error: "_s); }));
    EXPECT_TRUE(panel->threadViews().isEmpty());
    EXPECT_TRUE(panel->commentField()->isEnabled());
    restartServer();
}

} // namespace
} // namespace brevadine::app::testing
