// tests/support_dialogs/support_dialog_test.cpp: the support dialog against the local server as an
// author uses it: a ticket with a formatted description and three files of which one cannot be
// read, the ticket list with its badges, a reply; a submission with the server stopped, told and
// with nothing of the form lost; a dialog closed while its ticket is made.
#include "app/support/rich_editor_box.h"
#include "app/support/support_description.h"
#include "app/support/support_texts.h"
#include "app/support/support_widgets.h"
#include "richtext/toolbar/simple_toolbar.h"
#include "server/storage/record_store.h"
#include "tests/support_dialogs/support_fixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Adds to the signed-in author a way to put tickets straight into the server's records, and two
// helpers that read tiles and attachment chips off the dialog. Each test gets a new instance, so
// no ticket of one test is in the fixture members of the next.
class SupportTickets : public SupportFixture
{
protected:
    // A ticket as the server would have it from another route (the web site, staff changes).
    SupportTicket storedTicket(const QString &subject, const QString &status, std::optional<QString> number, const QString &source,
                               const QString &description = QString())
    {
        // The author is the signed-in one, so the ticket belongs to the account the dialog lists.
        // A number of nullopt stands for a ticket without one, which the tile and the ticket view
        // must cope with.
        SupportTicket made{.ticketNumber = std::move(number), .authorId = ann->profile.id, .subject = subject, .description = description,
                           .source = source, .status = status, .createdAt = Timestamp::now()};
        // This goes round the ticket calls and tells no open dialog. A test that wants the ticket
        // in the list has to store it before openSupport(), which loads the list once on opening.
        // The owner id given here is what ofOwner() later looks up.
        server->records().put(made, server::RecordPlace{.ownerId = ann->profile.id, .searchText = subject});
        return made;
    }
    // Finds a tile by the ticket id it carries as a property, compared as text, so the order of
    // the list does not matter. Gives null when no visible tile has that id; click() reports a
    // null widget as a failure.
    static SelectableTile *tileOf(SupportDialog *dialog, const Uuid &id)
    {
        for (auto *tile : shown<SelectableTile>(dialog, "ticketTile"))
            if (tile->property("ticketId").toString() == id.toString())
                return tile;
        return nullptr;
    }
    static QStringList attachmentNames(SupportDialog *dialog)
    {
        // Only chips visible within the dialog count, in the order the dialog holds them as
        // children. The tests compare the whole list, so a missing file, an extra one and a
        // changed order all fail.
        QStringList names;
        for (QToolButton *chip : shown<QToolButton>(dialog, "attachmentChip"))
            names << chip->text();
        return names;
    }
};

TEST_F(SupportTickets, ATicketWithAFormattedDescriptionAndThreeFilesShowsTheTwoThatWentAndTellsTheThird)
{
    SupportDialog *dialog = openSupport();
    // openSupport() has already waited for the list to load, so this is the text of a finished,
    // empty list and not one shown while loading.
    EXPECT_EQ(dialog->ticketList()->shownText(), u"No tickets yet");
    EXPECT_TRUE(dialog->descriptionBox()->isVisible());
    screenshot(dialog, QStringLiteral("support-01-form-empty-list"));

    typeInto(dialog->subjectField(), QStringLiteral("Printing stops"));
    typeIntoBox(dialog->descriptionBox(), QStringLiteral("It stops "));
    // With nothing selected, Ctrl+B changes the style of what is typed next. The second press
    // further down ends it, so "every time" is bold while the line break after it carries no
    // attribute; the stored description below depends on both presses.
    QTest::keyClick(&dialog->descriptionBox()->editor()->rawEditor(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(&dialog->descriptionBox()->editor()->rawEditor(), QStringLiteral("every time"));
    QTest::keyClick(&dialog->descriptionBox()->editor()->rawEditor(), Qt::Key_B, Qt::ControlModifier);
    fileOf(QStringLiteral("log.txt"), 40);
    fileOf(QStringLiteral("shot.png"), 2000, '\x89');
    const QString locked = fileOf(QStringLiteral("locked.bin"), 10);
    pickWithDialog(dialog, dialog->addAttachmentButton(), files.path(), {QStringLiteral("log.txt"), QStringLiteral("shot.png"), QStringLiteral("locked.bin")});
    // All three files are still readable when they are picked, so all three must be waiting here.
    // Taking the permissions away earlier would test the picking and not the sending.
    ASSERT_EQ(dialog->pendingFiles().size(), 3u);
    EXPECT_EQ(shown(dialog, "pendingAttachmentChip").size(), 3);
    screenshot(dialog, QStringLiteral("support-02-form-filled"));
    // The third cannot be read by the time it is sent (as root, permissions do not stop a read).
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // The probe finds out whether the permissions really keep this process out. If the file still
    // opens, it is removed instead, so reading it at submission fails either way.
    if (QFile probe(locked); probe.open(QIODevice::ReadOnly)) {
        probe.close();
        QFile::remove(locked);
    }

    click(dialog->submitButton());
    // Looked at directly after the press, before the wait below gives the submission time to
    // finish and the form time to change.
    EXPECT_FALSE(dialog->submitButton()->isEnabled()) << "one submission at a time";
    // Three things have to hold: a ticket is selected, the submission with its uploads is over,
    // and the details are loaded. The chips and replies checked next belong to those details, so a
    // shorter wait could read them too early.
    ASSERT_TRUE(spinUntil([&] { return dialog->selectedTicket() && !dialog->isSubmitting() && !dialog->isLoadingDetails(); }));
    EXPECT_EQ(attachmentNames(dialog), (QStringList{QStringLiteral("log.txt"), QStringLiteral("shot.png")}));
    // The notice must name the file that failed and, by the next check, not one that went through.
    EXPECT_TRUE(notice(dialog).contains(u"locked.bin")) << notice(dialog).toStdString();
    EXPECT_FALSE(notice(dialog).contains(u"log.txt"));
    EXPECT_EQ(one<QLabel>(dialog, "ticketNumberChip")->text(), u"T-1001");
    EXPECT_EQ(one<QLabel>(dialog, "ticketStatusBadge")->text(), u"OPEN");
    // A document's plain text ends with the line break of its last line, hence the "\n" that
    // nobody typed.
    EXPECT_EQ(dialog->viewDescription()->document().toPlainText(), u"It stops every time\n");
    EXPECT_EQ(dialog->replyList()->shownText(), u"No replies yet");
    screenshot(dialog, QStringLiteral("support-03-ticket-view"));

    // Read from the server's own records, so these checks hold for what was stored and not just
    // for what the dialog shows.
    const std::vector<SupportTicket> stored = server->records().ofOwner<SupportTicket>(ann->profile.id);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().subject, u"Printing stops");
    EXPECT_EQ(stored.front().platform, QSysInfo::prettyProductName()) << "the device's own system";
    // The three runs typed above come back as three inserts: "It stops " plain, "every time" bold,
    // and the closing line break plain. Had bold stayed on, that break could have carried the
    // attribute too.
    EXPECT_EQ(stored.front().description,
              QStringLiteral(R"([{"insert":"It stops "},{"insert":"every time","attributes":{"bold":true}},{"insert":"\n"}])"));
    // Two records for three files: the unreadable one leaves no attachment behind, and its failure
    // does not undo the ticket or the other two.
    EXPECT_EQ(server->records().children<SupportTicketAttachment>(stored.front().id).size(), 2u);

    // A reply: white space alone posts nothing; Ctrl+Enter sends it.
    typeInto(dialog->replyField(), QStringLiteral("   "));
    click(dialog->sendButton());
    EXPECT_TRUE(dialog->replies().empty());
    // The refused blanks stay in the field; it is emptied only for a reply that was posted.
    EXPECT_EQ(dialog->replyField()->toPlainText(), u"   ");
    // typeInto() adds to what is there, so without this the reply would begin with the three
    // blanks.
    dialog->replyField()->clear();
    typeInto(dialog->replyField(), QStringLiteral("Any news?"));
    QTest::keyClick(dialog->replyField(), Qt::Key_Return, Qt::ControlModifier);
    // The reply being listed and the posting being over are separate states; the field is checked
    // for being empty only once both are reached.
    ASSERT_TRUE(spinUntil([&] { return dialog->replies().size() == 1 && !dialog->isPostingReply(); }));
    EXPECT_TRUE(dialog->replyField()->toPlainText().isEmpty());
    // The name set for the author in SetUp(), so the reply carries the profile's name and not the
    // mail address.
    EXPECT_EQ(dialog->replies().front().authorName, u"Ann Vale");
    EXPECT_EQ(server->records().children<SupportTicketComment>(stored.front().id).size(), 1u);

    // After a submission, "New Ticket" shows an empty form.
    click(dialog->newTicketButton());
    // Subject, description, files and selection are checked one by one, because each is kept in a
    // place of its own and could be left over by itself.
    EXPECT_FALSE(dialog->selectedTicket());
    EXPECT_TRUE(dialog->subjectField()->text().isEmpty());
    EXPECT_TRUE(dialog->descriptionController().document().isEmpty());
    EXPECT_TRUE(dialog->pendingFiles().empty());
}

// Bold turned off before Enter stays off on the lines below, a list included: only the words
// typed while it was on are stored bold.
TEST_F(SupportTickets, BoldEndsWhereTheAuthorTurnedItOff)
{
    SupportDialog *dialog = openSupport();
    typeInto(dialog->subjectField(), QStringLiteral("Export steps"));
    RichEditorBox *box = dialog->descriptionBox();
    richtext::RichRawEditor *raw = &box->editor()->rawEditor();
    // The keys below go straight to the raw editor without typeIntoBox(), so the focus has to be
    // given here first.
    activate(raw);
    QTest::keyClick(raw, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(raw, QStringLiteral("Steps:"));
    // Turned off before Enter on purpose: the line break that follows, and the lines after it,
    // must not take bold over from the words before them.
    QTest::keyClick(raw, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(raw, Qt::Key_Return);
    // Pressed with the cursor on the new, still empty line, so only the lines from here on become
    // list items and "Steps:" stays an ordinary line.
    click(box->toolbar()->item(QStringLiteral("bulletList")));
    typeIntoBox(box, QStringLiteral("Open the book"));
    // Enter inside a list item starts another item, so the second line needs no press of the list
    // button.
    QTest::keyClick(raw, Qt::Key_Return);
    QTest::keyClicks(raw, QStringLiteral("Export it"));
    screenshot(dialog, QStringLiteral("support-bold-ends-before-the-list"));

    click(dialog->submitButton());
    ASSERT_TRUE(spinUntil([&] { return dialog->selectedTicket() && !dialog->isSubmitting(); }));
    const std::vector<SupportTicket> stored = server->records().ofOwner<SupportTicket>(ann->profile.id);
    ASSERT_EQ(stored.size(), 1u);
    // A line's list format sits on the line break that ends it, not on its words. The break after
    // "Steps:" has no attribute and neither has "Open the book", so the two join into one insert,
    // "\nOpen the book"; the list attribute follows on the next break.
    EXPECT_EQ(stored.front().description,
              QStringLiteral(R"([{"insert":"Steps:","attributes":{"bold":true}},{"insert":"\nOpen the book"},)"
                             R"({"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Export it"},{"insert":"\n","attributes":{"list":"bullet"}}])"));
}

TEST_F(SupportTickets, TheListShowsEachStatusNumberAndSourceAndTheStaffsReplies)
{
    // The three differ in status, number and source, so each badge is seen both present and
    // absent. They are stored before the dialog opens and so are part of the list it loads.
    const SupportTicket open = storedTicket(QStringLiteral("Login"), QStringLiteral("open"), QStringLiteral("T-7"), QStringLiteral("app"));
    const SupportTicket working = storedTicket(QStringLiteral("Sync"), QStringLiteral("in_progress"), QStringLiteral("T-8"), QStringLiteral("web"));
    const SupportTicket closed = storedTicket(QStringLiteral("Fonts"), QStringLiteral("closed"), std::nullopt, QStringLiteral("app"));
    const SupportTicketComment staff{.ticketId = working.id, .authorName = QStringLiteral("Sam from support"), .isStaffReply = true,
                                     .body = QStringLiteral("Looking into it."), .createdAt = Timestamp::now()};
    // The parent id ties the reply to its ticket, so it belongs to the "in progress" one alone.
    server->records().put(staff, server::RecordPlace{.ownerId = ann->profile.id, .parentId = working.id});

    SupportDialog *dialog = openSupport();
    // Closed tickets take a colour of the current theme, so it is read from the container rather
    // than written down like the two fixed ones.
    const QColor softInk = QColor::fromRgba(container.read(brevadineColorsProvider).softInk);
    const struct
    {
        const SupportTicket *ticket;
        const char *badge;
        QColor color;
        bool web;
        const char *line;   // the tile's second line before the date
    } rows[] = {
        {&open, "OPEN", QColor::fromRgba(0xFF22C55E), false, "T-7  ·  "},
        {&working, "IN PROGRESS", QColor::fromRgba(0xFFF59E0B), true, "T-8  ·  "},
        {&closed, "CLOSED", softInk, false, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.badge);
        SelectableTile *tile = tileOf(dialog, row.ticket->id);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->findChild<QLabel *>(QStringLiteral("ticketIcon"))->property("iconColor").value<QColor>(), row.color);
        const QString line = tile->findChild<QLabel *>(QStringLiteral("ticketTileLine"))->text();
        // With a number the line is the number, a separator and the date, as in "T-7  ·  " and
        // then the date; without one it is the date alone, with no separator left in front. The
        // separator's dot is not ASCII, hence fromUtf8().
        EXPECT_EQ(line, QString::fromUtf8(row.line) + shortDate(row.ticket->createdAt));
        click(tile);
        ASSERT_TRUE(spinUntil([&] { return !dialog->isLoadingDetails(); }));
        QLabel *badge = one<QLabel>(dialog, "ticketStatusBadge");
        EXPECT_EQ(badge->text(), QString::fromLatin1(row.badge));
        EXPECT_EQ(badge->property("badgeColor").value<QColor>(), row.color);
        // one() gives null for a badge that does not exist as well as for a hidden one, so both
        // count as not shown. Only the ticket from the web may have this badge.
        EXPECT_EQ(one(dialog, "ticketSourceBadge") != nullptr, row.web);
        EXPECT_EQ(one(dialog, "ticketNumberChip") != nullptr, row.ticket->ticketNumber.has_value());
    }
    // The loop ended on the closed ticket, which has no reply. The one with the staff's reply has
    // to be selected again.
    click(tileOf(dialog, working.id));
    ASSERT_TRUE(spinUntil([&] { return !dialog->isLoadingDetails(); }));
    ASSERT_EQ(dialog->replies().size(), 1u);
    EXPECT_TRUE(one(dialog, "commentBubble")->property("staff").toBool());
    screenshot(dialog, QStringLiteral("support-04-staff-reply"));

    // A narrow window squeezes the panel; the panes stay side by side.
    window.resize(560, 700);
    // Lets the dialog follow the window's new size before its width is measured. The check then
    // allows a width of at most 528 + 24 = 552.
    QApplication::processEvents();
    EXPECT_LE(dialog->width() - 24, 560 - 32);
    screenshot(dialog, QStringLiteral("support-05-ticket-view-narrow"));
    click(dialog->newTicketButton());
    screenshot(dialog, QStringLiteral("support-06-form-narrow"));
}

TEST_F(SupportTickets, WithTheServerStoppedASubmissionIsToldAndTheFormKeepsEverything)
{
    SupportDialog *dialog = openSupport();
    typeInto(dialog->subjectField(), QStringLiteral("Offline"));
    typeIntoBox(dialog->descriptionBox(), QStringLiteral("Every word stays"));
    fileOf(QStringLiteral("notes.txt"), 12);
    pickWithDialog(dialog, dialog->addAttachmentButton(), files.path(), {QStringLiteral("notes.txt")});
    // The file has to be waiting before the server goes, or the check after the failed submission
    // would prove nothing about keeping it.
    ASSERT_EQ(dialog->pendingFiles().size(), 1u);

    stopServer();
    click(dialog->submitButton());
    // Only the end of the attempt is awaited, since no ticket will be selected.
    ASSERT_TRUE(spinUntil([&] { return !dialog->isSubmitting(); }));
    EXPECT_TRUE(notice(dialog).startsWith(u"Failed to submit ticket: ")) << notice(dialog).toStdString();
    EXPECT_FALSE(dialog->selectedTicket());
    EXPECT_EQ(dialog->subjectField()->text(), u"Offline");
    EXPECT_EQ(dialog->descriptionController().document().toPlainText(), u"Every word stays\n");
    ASSERT_EQ(dialog->pendingFiles().size(), 1u);
    EXPECT_EQ(dialog->pendingFiles().front().name, u"notes.txt");
    // The button was disabled for the length of the attempt. It must come back after a failure, or
    // the author could not try again without retyping the form.
    EXPECT_TRUE(dialog->submitButton()->isEnabled());
    screenshot(dialog, QStringLiteral("support-07-submit-failed"));

    // Back on line, the same press sends it all.
    restartServer();
    click(dialog->submitButton());
    // Nothing was typed or picked again, so a ticket with its file here shows that the form kept
    // everything a submission needs.
    ASSERT_TRUE(spinUntil([&] { return dialog->selectedTicket() && !dialog->isLoadingDetails(); }));
    EXPECT_EQ(attachmentNames(dialog), QStringList{QStringLiteral("notes.txt")});
}

TEST_F(SupportTickets, ALoadingFailureIsToldInPlaceOfTheList)
{
    // Set before the dialog opens, because opening it is what asks for the list. Only this one
    // call fails; the rest of the server answers as usual.
    server->setFailing(QStringLiteral("supportTicket"), QStringLiteral("listMyTickets"), true);
    SupportDialog *dialog = openSupport();
    EXPECT_TRUE(dialog->ticketList()->shownText().startsWith(u"Error: ")) << dialog->ticketList()->shownText().toStdString();
    server->setFailing(QStringLiteral("supportTicket"), QStringLiteral("listMyTickets"), false);

    const SupportTicket ticket = storedTicket(QStringLiteral("Login"), QStringLiteral("open"), std::nullopt, QStringLiteral("app"));
    server->setFailing(QStringLiteral("supportTicket"), QStringLiteral("listComments"), true);
    // Handed over directly: the list failed to load and the ticket was stored afterwards, so there
    // is no tile to click.
    dialog->selectTicket(ticket);
    ASSERT_TRUE(spinUntil([&] { return !dialog->isLoadingDetails(); }));
    EXPECT_TRUE(dialog->replyList()->shownText().startsWith(u"Error: "));

    // A failed reply keeps its text and is told.
    server->setFailing(QStringLiteral("supportTicket"), QStringLiteral("addComment"), true);
    typeInto(dialog->replyField(), QStringLiteral("Hello?"));
    click(dialog->sendButton());
    // Waits for the notice as well as for the end of the posting, so the text is compared once
    // both are there.
    ASSERT_TRUE(spinUntil([&] { return !notice(dialog).isEmpty() && !dialog->isPostingReply(); }));
    EXPECT_TRUE(notice(dialog).startsWith(u"Could not send reply: "));
    EXPECT_EQ(dialog->replyField()->toPlainText(), u"Hello?");
}

TEST_F(SupportTickets, ADialogClosedWhileItsTicketIsMadeStillMakesItWithItsFiles)
{
    SupportDialog *dialog = openSupport();
    typeInto(dialog->subjectField(), QStringLiteral("Closed early"));
    fileOf(QStringLiteral("a.txt"), 5);
    // Given by path, without the file dialog, which has its own tests.
    dialog->addFiles({files.filePath(QStringLiteral("a.txt"))});
    click(dialog->submitButton());
    click(dialog->closeButton());   // before the answer: the dialog goes at once
    // From here on the dialog is deleted and its pointer must not be used. The rest of the test
    // asks the window and the server's records.
    ASSERT_TRUE(spinUntil([&] { return window.findChild<SupportDialog *>() == nullptr; }));
    // The ticket and its file arrive one after the other, as an attachment needs the id of its
    // ticket, so the records are asked until both are there. The count is tested first, which
    // keeps front() off an empty list.
    ASSERT_TRUE(spinUntil([&] {
        const std::vector<SupportTicket> made = server->records().ofOwner<SupportTicket>(ann->profile.id);
        return made.size() == 1 && server->records().children<SupportTicketAttachment>(made.front().id).size() == 1;
    }));
    EXPECT_EQ(server->records().ofOwner<SupportTicket>(ann->profile.id).front().subject, u"Closed early");
}

} // namespace
} // namespace brevadine::app::testing
