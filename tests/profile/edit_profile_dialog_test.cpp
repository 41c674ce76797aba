// tests/profile/edit_profile_dialog_test.cpp: the edit-profile dialog opened from the profile
// card, as an author fills it in: the picture, the texts, the public switch and the published
// works; a save whose last call fails and its retry, read from the server's log; a picture too
// large to send; the notifications tab.
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/profile/avatar_file.h"
#include "app/profile/edit_profile_dialog.h"
#include "app/profile/notification_settings_tab.h"
#include "app/profile/profile_card.h"
#include "app/profile/works_editor.h"
#include "app/state/notification_state.h"
#include "server/storage/record_store.h"
#include "tests/profile/profile_fixture.h"
#include "tests/server/test_images.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabBar>

namespace brevadine::app::testing {
namespace {

// A real picture: the server decodes every upload.
QByteArray pngBytes() { return server::testing::imageBytes("PNG"); }

class EditProfile : public ProfileFixture
{
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // A skip or fatal failure inside the base SetUp ends just that function, so it has to be
        // asked for here before the server or the author is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests rely on this order: "Old Tides" is the first row of the works editor and "Kept
        // Shores" the second. Waiting for each call before the next keeps it.
        for (const QString &title : {QStringLiteral("Old Tides"), QStringLiteral("Kept Shores")}) {
            PublishedWork work;
            work.title = title;
            work.genre = QStringLiteral("Fantasy");
            work.year = 2021;
            finish(author->client->social.addPublishedWork(author->profile.id, work));
        }
        // The load comes before the copy, so the app context receives the profile as the server
        // has it now.
        loadProfile(*author);
        appContext(*container).authorProfile = author->profile;
        card = new ProfileCard(*container, &window);
        card->setGeometry(20, 600, 200, 60);
        card->show();
    }

    // Checks here are EXPECT because a fatal assertion cannot be used in a function that returns a
    // value. A dialog that does not open, or is of another type, comes back as null, so callers
    // assert on the result before using it.
    EditProfileDialog *openFromCard()
    {
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);   // the card opens its menu from the keyboard too
        EXPECT_TRUE(spinUntil([&] { return card->menu() && card->menu()->isVisible(); }));
        QStringList entries;
        for (QAction *action : card->menu()->actions())
            entries << action->text();
        EXPECT_EQ(entries, (QStringList{QStringLiteral("Edit Profile"), QStringLiteral("Log Out")}));
        // Triggering the action from code runs it but leaves the popup menu open, hence the close
        // that follows. The entries were compared above, so the first one is "Edit Profile".
        card->menu()->actions().front()->trigger();
        card->menu()->close();
        EXPECT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        return qobject_cast<EditProfileDialog *>(dialog());
    }

    // The file closes when the local QFile goes out of scope, which writes out its buffer: the
    // whole content is on disk by the time the caller has the path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(deviceFolder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Leaves the work in the dialog's list alone; nothing reaches the server until the profile is
    // saved. The year is passed as typed text, so callers can also give one that is no number.
    void addWork(EditProfileDialog *edit, const QString &title, const QString &year)
    {
        click(edit->worksEditor()->addLink());
        typeInto(edit->worksEditor()->titleField(), title);
        typeInto(edit->worksEditor()->yearField(), year);
        edit->worksEditor()->genreField()->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which QComboBox keeps for a choice
        // made by the user, so the signal is sent by hand.
        emit edit->worksEditor()->genreField()->activated(1);
        click(edit->findChild<QPushButton *>(QStringLiteral("saveWorkButton")));
    }

    // Reads the server's own records instead of asking through the client, so it shows what was
    // really stored and adds no call to the log.
    std::vector<PublishedWork> storedWorks() { return server->records().ofOwner<PublishedWork>(author->profile.id); }

    ProfileCard *card = nullptr;
};

TEST_F(EditProfile, AnEditedProfileIsSavedInOrderAndARetryAfterAFailureSendsOnlyWhatFailed)
{
    EditProfileDialog *edit = openFromCard();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(spinUntil([&] { return QApplication::focusWidget() == edit->penNameField(); }));
    const QString picture = writeFile(QStringLiteral("me.png"), pngBytes());
    // The picker stands in for the system's file dialog and answers without suspending, so the
    // chosen file can be checked right after the click.
    edit->setAvatarPicker([picture](QWidget *) -> QCoro::Task<std::optional<QString>> { co_return std::optional(picture); });
    click(edit->avatarPicker());
    EXPECT_EQ(edit->avatarPicker()->shownFile(), picture);

    typeInto(edit->penNameField(), QStringLiteral("Ada Vale"));
    edit->bioField()->setFocus();
    QTest::keyClicks(edit->bioField(), QStringLiteral("Sea stories"));
    typeInto(edit->websiteField(), QStringLiteral("https://ada.example"));
    QTest::keyClick(edit->publicSwitch(), Qt::Key_Space);
    // The two years cover the parsing: " 2024 " loses its spaces and becomes 2024, while "soon" is
    // no number and leaves the work without a year.
    addWork(edit, QStringLiteral("First Light"), QStringLiteral(" 2024 "));
    addWork(edit, QStringLiteral("Second Sea"), QStringLiteral("soon"));

    // "Old Tides" goes, after the question.
    QList<QPushButton *> bins = edit->findChildren<QPushButton *>(QStringLiteral("deleteWorkButton"));
    // Two works from SetUp and two just added make four bins; the first belongs to "Old Tides".
    ASSERT_EQ(bins.size(), 4);
    click(bins.front());
    ConfirmDeleteDialog *question = nullptr;
    // The assignment inside the condition keeps the dialog for the lines below. Existing is not
    // enough, it must also be visible before its button is clicked.
    ASSERT_TRUE(spinUntil([&] { return (question = window.findChild<ConfirmDeleteDialog *>()) && question->isVisible(); }));
    DialogButton *yes = nullptr;
    for (DialogButton *each : question->findChildren<DialogButton *>())
        if (each->text() == u"Delete")
            yes = each;
    ASSERT_NE(yes, nullptr);
    click(yes);
    ASSERT_TRUE(spinUntil([&] { return window.findChild<ConfirmDeleteDialog *>() == nullptr; }));
    // With the first row gone the list is "Kept Shores", "First Light", "Second Sea": index 1
    // holds the year 2024 and index 2 the unreadable one.
    ASSERT_EQ(edit->worksEditor()->works().size(), 3u);
    EXPECT_FALSE(edit->worksEditor()->works()[2].year);
    EXPECT_EQ(edit->worksEditor()->works()[1].year, 2024);
    screenshot(QStringLiteral("profile-edit-dialog"));

    // Marks the end of the log so far. SetUp has already added two works through the same
    // endpoint, and those calls must not count as part of the save.
    const qsizetype before = callsInLog().size();
    // Updating the kept work is the last step of the save, so failing it leaves the upload, the
    // profile, the deletion and both additions already done.
    server->failNextCall(QStringLiteral("social"), QStringLiteral("updatePublishedWork"));
    click(edit->saveButton());
    ASSERT_TRUE(spinUntil([&] { return !edit->isSaving(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Failed to save profile: "))) << notice().toStdString();
    EXPECT_EQ(dialog(), edit);
    screenshot(QStringLiteral("profile-edit-failed"));
    // Two stored, one deleted and two added make three: a failed save does not take back the steps
    // that went through.
    EXPECT_EQ(storedWorks().size(), 3u);

    // The injected failure was for one call and is used up, so the same button now succeeds.
    // Sending everything again would add the two new works a second time.
    click(edit->saveButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    const QStringList endpoints{QStringLiteral("fileUpload"), QStringLiteral("author"), QStringLiteral("social")};
    // The calls since the first save, of these endpoints only (the quest tracker's own calls
    // of other endpoints may fall between them).
    QStringList calls;
    for (const QString &call : callsInLog().mid(before))
        if (endpoints.contains(call.section(u'.', 0, 0)))
            calls << call;
    // Reads of the profile are not steps of the save and would blur the order being compared.
    calls.erase(std::remove_if(calls.begin(), calls.end(), [](const QString &call) { return call.startsWith(u"author.getAuthorProfile"); }),
                calls.end());
    // The first six entries are the first save, ending in the 500. The seventh is the whole retry:
    // the one update that had failed.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("fileUpload.uploadAvatar 200"), QStringLiteral("author.updateProfile 200"),
                                  QStringLiteral("social.deletePublishedWork 200"), QStringLiteral("social.addPublishedWork 200"),
                                  QStringLiteral("social.addPublishedWork 200"), QStringLiteral("social.updatePublishedWork 500"),
                                  QStringLiteral("social.updatePublishedWork 200")}));

    QStringList titles;
    for (const PublishedWork &work : storedWorks())
        titles << work.title;
    // Sorted because the order in which the store returns works is not what is checked here.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("First Light"), QStringLiteral("Kept Shores"), QStringLiteral("Second Sea")}));
    const AuthorProfile stored = *server->records().find<AuthorProfile>(author->profile.id);
    EXPECT_EQ(stored.penName, u"Ada Vale");
    EXPECT_EQ(stored.bio, u"Sea stories");
    EXPECT_TRUE(stored.isPublic);
    ASSERT_TRUE(stored.avatarUrl);
    // The stored address is the server's own path for the upload, not the path of the local file
    // that was picked.
    EXPECT_TRUE(stored.avatarUrl->startsWith(QStringLiteral("/images/uploads/avatars/")));
}

TEST_F(EditProfile, APictureAboveTheLimitIsTurnedAwayAndCancellingUploadsNothing)
{
    EditProfileDialog *edit = openFromCard();
    ASSERT_NE(edit, nullptr);
    QFile large(deviceFolder.filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // Resizing gives the file its length without writing picture data. One byte above the limit is
    // the smallest size that must be refused.
    ASSERT_TRUE(large.resize(kMaxAvatarFileBytes + 1));
    large.close();
    const QString path = large.fileName();
    edit->setAvatarPicker([path](QWidget *) -> QCoro::Task<std::optional<QString>> { co_return std::optional(path); });
    click(edit->avatarPicker());
    EXPECT_EQ(notice(), u"The picture is larger than 2 MB.");
    EXPECT_FALSE(edit->avatarPicker()->shownFile());

    // A second pick after the refusal shows that the picker still works and that a picture within
    // the limit is taken.
    const QString small = writeFile(QStringLiteral("small.png"), pngBytes());
    edit->setAvatarPicker([small](QWidget *) -> QCoro::Task<std::optional<QString>> { co_return std::optional(small); });
    click(edit->avatarPicker());
    EXPECT_EQ(edit->avatarPicker()->shownFile(), small);
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    // Picking a file just remembers its path and the upload waits for the save, so cancelling
    // leaves no such call. The whole log is searched, whatever status a call ended with.
    EXPECT_FALSE(callsInLog().join(u' ').contains(QStringLiteral("uploadAvatar")));
    EXPECT_FALSE(server->records().find<AuthorProfile>(author->profile.id)->avatarUrl);
}

TEST_F(EditProfile, TheWorkFormKeepsOneWorkAtATimeAndCancelLeavesItAsItWas)
{
    EditProfileDialog *edit = openFromCard();
    ASSERT_NE(edit, nullptr);
    WorksEditor *works = edit->worksEditor();
    click(edit->findChildren<QPushButton *>(QStringLiteral("editWorkButton")).front());
    EXPECT_EQ(works->editingIndex(), 0);
    EXPECT_FALSE(works->addLink()->isVisible());
    // Holds in either case, whether the edit buttons are removed while the form is open or merely
    // hidden.
    EXPECT_TRUE(edit->findChildren<QPushButton *>(QStringLiteral("editWorkButton")).isEmpty() ||
                std::ranges::none_of(edit->findChildren<QPushButton *>(QStringLiteral("editWorkButton")),
                                     [](QPushButton *each) { return each->isVisible(); }));
    EXPECT_EQ(works->titleField()->text(), u"Old Tides");
    EXPECT_EQ(works->genreField()->currentText(), u"Fantasy");
    // The typed title lives in the form's field until the work is saved, so cancelling leaves the
    // list entry untouched.
    typeInto(works->titleField(), QStringLiteral("Changed"));
    click(edit->findChild<QPushButton *>(QStringLiteral("cancelWorkButton")));
    EXPECT_EQ(works->works()[0].title, u"Old Tides");

    click(works->addLink());
    typeInto(works->titleField(), QStringLiteral("   "));
    // Enter in the title field asks the form to save. The form staying in its adding state, with
    // still two works in the list, shows that the save was refused.
    pressEnter(works->titleField());
    EXPECT_EQ(works->editingIndex(), WorksEditor::kAdding);   // a title of spaces saves nothing
    EXPECT_EQ(works->works().size(), 2u);
    screenshot(QStringLiteral("profile-work-form"));

    // The four combinations of genre and year: the dot appears when both are set, and with neither
    // the subtitle is empty.
    PublishedWork both, genre, year, neither;
    both.genre = genre.genre = QStringLiteral("Poetry");
    both.year = year.year = 1999;
    EXPECT_EQ(workSubtitle(both), u"Poetry · 1999");
    EXPECT_EQ(workSubtitle(genre), u"Poetry");
    EXPECT_EQ(workSubtitle(year), u"1999");
    EXPECT_EQ(workSubtitle(neither), u"");
}

TEST_F(EditProfile, ANotificationChoiceIsStoredAtOnceAndCancelKeepsIt)
{
    EditProfileDialog *edit = openFromCard();
    ASSERT_NE(edit, nullptr);
    // This name is never saved. It serves two checks: it must survive the change of tabs, and it
    // must not reach the server after Cancel.
    typeInto(edit->penNameField(), QStringLiteral("Unsaved"));
    edit->tabs()->setCurrentIndex(1);
    NotificationSettingsTab *tab = edit->notificationsTab();
    // The choices come from the server, so a segment may still be missing at first; the null check
    // lets the wait go on until the stored choice is shown.
    ASSERT_TRUE(spinUntil([&] {
        QAbstractButton *both = tab->segment(NotificationEventGroup::backup, NotificationChannel::both);
        return both && both->isVisible() && both->isChecked();
    }));
    for (const NotificationGroupRow &row : kNotificationGroups)
        EXPECT_TRUE(tab->segment(row.group, NotificationChannel::both)->isChecked());
    click(tab->segment(NotificationEventGroup::backup, NotificationChannel::none));
    EXPECT_TRUE(tab->segment(NotificationEventGroup::backup, NotificationChannel::none)->isChecked());
    screenshot(QStringLiteral("profile-notifications-tab"));
    edit->tabs()->setCurrentIndex(0);
    EXPECT_EQ(edit->penNameField()->text(), u"Unsaved");   // the Profile tab keeps its edits
    click(button(QStringLiteral("Cancel")));
    // Storing the choice runs apart from closing the dialog, so the server is asked again on each
    // round until the answer holds the new channel.
    ASSERT_TRUE(spinUntil([&] {
        for (const UserNotificationPreference &stored : finish(author->client->notificationPreferences.getPreferences()))
            if (stored.eventGroup == NotificationEventGroup::backup && stored.channel == NotificationChannel::none)
                return true;
        return false;
    }));
    EXPECT_NE(server->records().find<AuthorProfile>(author->profile.id)->penName, u"Unsaved");
}

TEST(SegmentLabel, IsInkOnALightAccentAndWhiteFromLuminanceOneHalfDown)
{
    // QColor built from a plain RGB number ignores the alpha byte, so the leading FF does not
    // affect the comparison.
    EXPECT_EQ(chosenSegmentText(QColor(Qt::white)), QColor(0xFF0A0B12));
    EXPECT_EQ(chosenSegmentText(QColor(Qt::black)), QColor(Qt::white));
    // Grey 187 lies just below luminance 0.5 and 188 just above it.
    EXPECT_NEAR(relativeLuminance(QColor(187, 187, 187)), 0.497, 0.001);
    // For a grey the luminance is its one channel made linear: 187 gives about 0.497 and gets
    // white, 188 gives about 0.503 and gets ink. These two neighbours pin the switch to one half.
    EXPECT_EQ(chosenSegmentText(QColor(187, 187, 187)), QColor(Qt::white));
    EXPECT_EQ(chosenSegmentText(QColor(188, 188, 188)), QColor(0xFF0A0B12));
}

} // namespace
} // namespace brevadine::app::testing
