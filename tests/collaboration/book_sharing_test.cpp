// tests/collaboration/book_sharing_test.cpp: a book shared one by one between two authors through
// the Collaboration page: Ada's card with a chip per collaborator, Bea's card with accept, open in
// the shared-book view and leave, and a chip removed after its question.
#include "app/collaboration/book_sharing_blocks.h"
#include "app/manuscript/shared_book_view.h"
#include "app/writing_panels/comments_panel.h"
#include "app/state/navigation_state.h"
#include "tests/collaboration/collaboration_fixture.h"
#include "tests/support/text_contrast_check.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Follows one book through two authors' Collaboration pages, each with its own container and
// window. An action on one page reaches the other through the server and shows there once that
// page loads its data again, which the tests bring about by invalidating a provider or pressing
// refresh. Cards and chips are found by title or name and awaited, then the server is asked
// directly to confirm the outcome. The second test adds a team that shares the project and checks
// that the role shown and the comments offered follow.
class BookSharing : public CollaborationFixture
{
protected:
    void SetUp() override
    {
        CollaborationFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // checked here before the server's tree is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        book = serverTree()->books->front();
    }
    QWidget *chipOf(const QString &name)
    {
        // Searches shown chips only and compares their name property. Null means no such chip at
        // the moment, which the waits use to see one disappear.
        for (QWidget *chip : shown(window, "collaboratorChip"))
            if (chip->property("name").toString() == name)
                return chip;
        return nullptr;
    }
    // Reads through the chip without a check, so call it once chipOf has found that name.
    QString chipTag(const QString &name) { return chipOf(name)->findChild<QLabel *>(QStringLiteral("chipTag"))->text(); }
    bool asked(QWidget &in, const QString &text)
    {
        // Waits for a dialog to appear, then looks through its labels once for the exact text. A
        // dialog with another text gives false, as does none at all.
        if (!spinUntil([&] { return dialogIn(in) != nullptr; }))
            return false;
        for (QLabel *label : dialogIn(in)->findChildren<QLabel *>())
            if (label->text() == text)
                return true;
        return false;
    }

    Book book;
};

TEST_F(BookSharing, AcceptedOpenedLeftAndRemovedThroughBothAuthorsPages)
{
    // The invitations differ in role and in how the person is named: Bea by her author name, the
    // other by an address. Both chips read Pending until accepted, whatever the role.
    finish(author->client->collaborator.inviteCollaborator(book.id, QStringLiteral("Bea"), BookCollaboratorRole::editor));
    finish(author->client->collaborator.inviteCollaborator(book.id, QStringLiteral("cal@example.org"), BookCollaboratorRole::viewer));
    showSection(*container, window);
    ASSERT_TRUE(spinUntil([&] { return chipOf(QStringLiteral("Bea")) && chipOf(QStringLiteral("cal@example.org")); }));
    EXPECT_EQ(chipTag(QStringLiteral("Bea")), u"Pending");
    EXPECT_EQ(chipTag(QStringLiteral("cal@example.org")), u"Pending");   // no account yet: the address stands for them

    // Bea accepts; her card then opens the book and offers to leave it.
    showSection(*beaContainer, beaWindow);
    ASSERT_TRUE(spinUntil([&] { return card(beaWindow, "sharedWithMeCard", QStringLiteral("One")) != nullptr; }));
    QWidget *shared = card(beaWindow, "sharedWithMeCard", QStringLiteral("One"));
    EXPECT_NE(shared->findChild<QLabel *>(QStringLiteral("pendingPill")), nullptr);
    // Opening is offered only after accepting, so the pending card has the pill and no open
    // button.
    EXPECT_EQ(shared->findChild<QPushButton *>(QStringLiteral("openBookButton")), nullptr);
    bool byAda = false;
    for (QLabel *label : shared->findChildren<QLabel *>())
        byAda = byAda || label->text() == u"by Ada";
    EXPECT_TRUE(byAda);
    shoot(beaWindow, QStringLiteral("collaboration-11-shared-with-me-pending"));
    press(shared->findChild<QPushButton *>(QStringLiteral("acceptBookButton")));
    // The card is fetched again on each try, since accepting may replace it, and the pointer taken
    // before is not used to see the change.
    ASSERT_TRUE(spinUntil([&] {
        QWidget *now = card(beaWindow, "sharedWithMeCard", QStringLiteral("One"));
        return now && now->findChild<QPushButton *>(QStringLiteral("openBookButton"));
    }));
    shared = card(beaWindow, "sharedWithMeCard", QStringLiteral("One"));
    EXPECT_EQ(shared->findChild<QLabel *>(QStringLiteral("pendingPill")), nullptr);
    shoot(beaWindow, QStringLiteral("collaboration-12-shared-with-me"));

    press(shared->findChild<QPushButton *>(QStringLiteral("openBookButton")));
    // Opening a book goes through two providers: one asks for the Workspace section, the other
    // holds the collaboration record to show there. The record must already carry its acceptance
    // time.
    EXPECT_EQ(beaContainer->read(requestedSectionProvider), std::optional(BrevadineSection::workspace));
    const std::optional<BookCollaborator> chosen = beaContainer->read(activeSharedCollaborationProvider);
    ASSERT_TRUE(chosen && chosen->acceptedAt);
    EXPECT_EQ(chosen->bookId, book.id);
    {
        // What the Workspace shows for the chosen record: the shared book's binder.
        SharedBookView opened(*beaContainer, *chosen);
        opened.resize(1000, 700);
        opened.show();
        EXPECT_TRUE(spinUntil([&] {
            for (QLabel *label : opened.findChildren<QLabel *>())
                if (label->isVisible() && label->text() == u"Chapter 1")
                    return true;
            return false;
        }));
        // Every name of the binder reads on the panel drawn behind it.
        EXPECT_EQ(unreadableTexts(opened), QStringList());
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        EXPECT_TRUE(opened.grab().save(folder.filePath(QStringLiteral("collaboration-12b-shared-book.png"))));
    }

    // Ada's chip follows once her page is loaded again.
    container->invalidate(mySharedBooksProvider);
    // The chip is tested before its tag is read, because it may be missing while the page reloads.
    // The tag now shows the role she was invited with, in place of Pending.
    ASSERT_TRUE(spinUntil([&] { return chipOf(QStringLiteral("Bea")) && chipTag(QStringLiteral("Bea")) == u"Editor"; }));
    shoot(window, QStringLiteral("collaboration-13-books-im-sharing"));

    // Bea leaves after her question; "Cancel" first keeps the card.
    press(shared->findChild<QPushButton *>(QStringLiteral("leaveBookButton")));
    ASSERT_TRUE(asked(beaWindow, QStringLiteral("Remove yourself from \"One\"?")));
    press(dialogButton(beaWindow, QStringLiteral("Cancel")));
    // The first dialog must be gone before the button is pressed again, or the next check could
    // find the old question and pass.
    ASSERT_TRUE(spinUntil([&] { return dialogIn(beaWindow) == nullptr; }));
    EXPECT_NE(card(beaWindow, "sharedWithMeCard", QStringLiteral("One")), nullptr);
    press(card(beaWindow, "sharedWithMeCard", QStringLiteral("One"))->findChild<QPushButton *>(QStringLiteral("leaveBookButton")));
    ASSERT_TRUE(asked(beaWindow, QStringLiteral("Remove yourself from \"One\"?")));
    press(dialogButton(beaWindow, QStringLiteral("Leave")));
    ASSERT_TRUE(spinUntil([&] { return card(beaWindow, "sharedWithMeCard", QStringLiteral("One")) == nullptr; }));
    // The card's disappearance is confirmed on the server: nothing is shared with Bea any more.
    EXPECT_TRUE(finish(bea->client->collaborator.getSharedWithMe(bea->profile.id)).empty());

    // Ada withdraws the other invitation from its chip after the question.
    container->invalidate(mySharedBooksProvider);
    // Leaving removes Bea's chip, while the other invitation is untouched and keeps the book's
    // card on Ada's page.
    ASSERT_TRUE(spinUntil([&] { return !chipOf(QStringLiteral("Bea")) && chipOf(QStringLiteral("cal@example.org")); }));
    press(chipOf(QStringLiteral("cal@example.org"))->findChild<QToolButton *>(QStringLiteral("removeCollaboratorButton")));
    ASSERT_TRUE(asked(window, QStringLiteral("cal@example.org will lose access to \"One\".")));
    shoot(window, QStringLiteral("collaboration-14-remove-collaborator"));
    press(dialogButton(window, QStringLiteral("Remove")));
    // That was the last collaborator, so the whole card goes and not just the chip.
    ASSERT_TRUE(spinUntil([&] { return shown(window, "sharedByMeCard").isEmpty(); }));
    EXPECT_TRUE(finish(author->client->collaborator.getCollaboratorsForBook(book.id)).empty());
}

TEST_F(BookSharing, AViewerWhoseTeamSharesTheProjectIsShownAndOfferedWhatTheServerAllows)
{
    // Gives an empty string while the card or its pill is missing, so a wait can keep asking
    // during a reload. Empty labels in the pill are skipped in favour of the first with text.
    const auto rolePillText = [&] {
        QWidget *shared = card(beaWindow, "sharedWithMeCard", book.title);
        QWidget *pill = shared ? shared->findChild<QWidget *>(QStringLiteral("rolePill")) : nullptr;
        if (!pill)
            return QString();
        for (QLabel *label : pill->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                return label->text();
        return QString();
    };
    // Invited and accepted directly on the server, as the page's own steps are covered by the test
    // above. This is the one book shared with Bea, so front() is her invitation.
    finish(author->client->collaborator.inviteCollaborator(book.id, QStringLiteral("Bea"), BookCollaboratorRole::viewer));
    finish(bea->client->collaborator.acceptInvite(finish(bea->client->collaborator.getSharedWithMe(bea->profile.id)).front().id));
    CollaborationSection *beaSection = showSection(*beaContainer, beaWindow);
    // Viewer has to be seen first, otherwise the later change to Co-Author would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return rolePillText() == u"Viewer"; })) << rolePillText().toStdString();

    // Ada shares the book's project with a team Bea is in: the server lets her write it as a co-author.
    const Team team = finish(author->client->team.createTeam(QStringLiteral("Night Writers"), std::nullopt));
    // Bea is invited, accepts, and then the project joins the team. Her personal invitation to the
    // book stays a viewer's throughout, so the new role can come only from the team.
    finish(author->client->team.inviteMember(team.id, bea->email, TeamMemberRole::member));
    finish(bea->client->team.acceptInvite(finish(bea->client->team.getMyTeamMemberships()).front().id));
    finish(author->client->team.addProjectToTeam(team.id, book.projectId));
    // The page was loaded before the team existed, so it is asked to read the server again.
    press(beaSection->findChild<QToolButton *>(QStringLiteral("collaborationRefresh")));
    ASSERT_TRUE(spinUntil([&] { return rolePillText() == u"Co-Author"; })) << rolePillText().toStdString();
    shoot(beaWindow, QStringLiteral("collaboration-12c-shared-through-a-team"));

    // The book she opens offers her comments, and the server takes hers.
    press(card(beaWindow, "sharedWithMeCard", book.title)->findChild<QPushButton *>(QStringLiteral("openBookButton")));
    const std::optional<BookCollaborator> chosen = beaContainer->read(activeSharedCollaborationProvider);
    ASSERT_TRUE(chosen);
    SharedBookView opened(*beaContainer, *chosen);
    opened.resize(1000, 700);
    opened.show();
    EXPECT_FALSE(opened.isReadOnly());
    QPushButton *scene = nullptr;
    // The view loads the book after it is shown, so the wait assigns the row as soon as one
    // exists; pressing it selects the scene the comments belong to.
    ASSERT_TRUE(spinUntil([&] { return (scene = opened.findChild<QPushButton *>(QStringLiteral("sceneRow"))) != nullptr; }));
    press(scene);
    CommentsPanel *comments = nullptr;
    // Waits for the field as well as the panel, since the panel can be there before it offers a
    // field to type in.
    ASSERT_TRUE(spinUntil([&] { return (comments = opened.findChild<CommentsPanel *>()) && comments->commentField(); }));
    // Asked relative to the panel, so the answer depends on whether the panel offers the button
    // and not on what surrounds the panel.
    ASSERT_TRUE(comments->addButton()->isVisibleTo(comments));
    comments->commentField()->setFocus();
    QTest::keyClicks(comments->commentField(), QStringLiteral("The harbour scene could open the book"));
    press(comments->addButton());
    ASSERT_TRUE(spinUntil([&] { return comments->threadViews().size() == 1; }));
    // Ada's client reads the comment back, which shows that the server accepted it and that it is
    // not just drawn in Bea's panel.
    EXPECT_EQ(finish(author->client->comment.getCommentsForScene(*opened.selectedSceneId())).size(), 1u);
}

} // namespace
} // namespace brevadine::app::testing
