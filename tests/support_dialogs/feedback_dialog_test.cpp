// tests/support_dialogs/feedback_dialog_test.cpp: the feedback dialog against the local server: a
// bug report and a feature request (the type switch keeps what was typed), comments, badges of
// known and unknown types and statuses, the narrow layout with its back arrow, and a failed
// submission told with the form kept.
#include "app/dialogs/brevadine_dialog.h"
#include "app/support/rich_editor_box.h"
#include "app/support/support_texts.h"
#include "app/support/support_widgets.h"
#include "server/storage/record_store.h"
#include "tests/support_dialogs/support_fixture.h"

#include <QLabel>
#include <QSysInfo>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Drives the feedback dialog through its own widgets and then checks both what it shows and what
// reached the server's record store. Tests that need existing reports put them straight into the
// store before opening the dialog, then find their tiles by report id. Submitting, uploading and
// loading go on while the event loop runs, so a test waits for the dialog's busy flags to clear,
// or for the store to fill, before it reads the outcome. The cases cover a full round of reports
// and comments, badges, the narrow layout, a server that is gone, and a dialog closed in
// mid-submission.
class Feedback : public SupportFixture
{
protected:
    // Writes past the dialog, directly into the store with ann as owner. Call it before
    // openFeedback(), as the tests here do, so that the report is there when the dialog opens. The
    // returned copy carries the id that tileOf() looks for and that a comment needs as its
    // parentId.
    BugReport storedReport(const QString &title, const QString &type, const QString &status, std::optional<QString> platform)
    {
        BugReport made{.authorId = ann->profile.id, .title = title, .description = QStringLiteral("Seen twice"), .platform = std::move(platform),
                       .type = type, .status = status, .createdAt = Timestamp::now()};
        server->records().put(made, server::RecordPlace{.ownerId = ann->profile.id, .searchText = title});
        return made;
    }
    // Matches on the id rather than the title or the position, so the tests don't depend on the
    // order of the list. Null when no tile carries the id.
    static SelectableTile *tileOf(BugReportsDialog *dialog, const Uuid &id)
    {
        for (auto *tile : shown<SelectableTile>(dialog, "reportTile"))
            if (tile->property("reportId").toString() == id.toString())
                return tile;
        return nullptr;
    }
    // An editor configured without a placeholder reads as an empty text here, so a missing one
    // fails the comparison instead of breaking the test.
    static QString placeholderOf(BugReportsDialog *dialog)
    {
        return dialog->descriptionBox()->editor()->config().placeholder.value_or(QString());
    }
};

TEST_F(Feedback, ABugReportAndAFeatureRequestWithTheTypeSwitchKeepingTheText)
{
    BugReportsDialog *dialog = openFeedback();
    EXPECT_EQ(dialog->reportList()->shownText(), u"No reports yet");
    EXPECT_FALSE(dialog->submitButton()->isEnabled()) << "no title yet";
    typeInto(dialog->titleField(), QStringLiteral("   "));
    EXPECT_FALSE(dialog->submitButton()->isEnabled()) << "spaces are no title";
    // Takes the spaces out again, so that the picture shows the form empty.
    dialog->titleField()->clear();
    screenshot(dialog, QStringLiteral("feedback-01-form-empty-list"));

    typeInto(dialog->titleField(), QStringLiteral("Export crashes"));
    typeIntoBox(dialog->descriptionBox(), QStringLiteral("Open, export, boom"));
    fileOf(QStringLiteral("crash.log"), 300);
    pickWithDialog(dialog, dialog->addAttachmentButton(), files.path(), {QStringLiteral("crash.log")});
    // The order matters: the feature request comes first and the bug last, so the form is left on
    // "bug" and the submission below makes the report whose badge must read "Bug".
    const struct
    {
        QPushButton *chip;
        const char *type;
        const char *hint;
        const char *placeholder;
        const char *submit;
    } switches[] = {
        {dialog->featureChip(), "feature_request", "Brief summary of your idea", "Describe the feature and how it would help your writing…",
         "Submit Request"},
        {dialog->bugChip(), "bug", "Brief summary of the issue", "Steps to reproduce, what you expected, what happened…", "Submit Report"},
    };
    for (const auto &step : switches) {
        SCOPED_TRACE(step.type);
        click(step.chip);
        EXPECT_EQ(dialog->type(), QString::fromLatin1(step.type));
        EXPECT_EQ(dialog->titleField()->placeholderText(), QString::fromUtf8(step.hint));
        // Read as UTF-8 because of the "…", which is three bytes there; fromLatin1 would turn it
        // into three wrong characters. The type names are plain ASCII, so fromLatin1 does for
        // them.
        EXPECT_EQ(placeholderOf(dialog), QString::fromUtf8(step.placeholder));
        EXPECT_EQ(dialog->submitButton()->text(), QString::fromUtf8(step.submit));
        EXPECT_TRUE(step.chip->property("selected").toBool());
        EXPECT_EQ(dialog->titleField()->text(), u"Export crashes");
        // The document's plain text ends with a line break that nobody typed, hence the "\n" after
        // the typed words.
        EXPECT_EQ(dialog->descriptionController().document().toPlainText(), u"Open, export, boom\n");
        EXPECT_EQ(dialog->pendingFiles().size(), 1u);
    }
    screenshot(dialog, QStringLiteral("feedback-02-form-bug"));

    click(dialog->submitButton());
    // A selected report is not enough to go on: the attachment has a busy flag of its own, and the
    // checks below count the attachments.
    ASSERT_TRUE(spinUntil([&] { return dialog->selectedReport() && !dialog->isSubmitting() && !dialog->isUploading(); }));
    EXPECT_EQ(one<QLabel>(dialog, "reportTypeBadge")->text(), u"Bug");
    EXPECT_EQ(one<QLabel>(dialog, "bugStatusBadge")->text(), u"Open");
    // The expected text is asked of the system at run time, since it differs from one test machine
    // to another.
    EXPECT_EQ(one<QLabel>(dialog, "reportPlatform")->text(), QSysInfo::prettyProductName());
    ASSERT_EQ(dialog->attachments().size(), 1u);
    // The chips go into a section already on screen, which shows them on the loop's next turn.
    QToolButton *chip = nullptr;
    // The condition also stores what it finds, so chip is set once the wait succeeds; the ASSERT
    // keeps a null chip from being used on the next line.
    ASSERT_TRUE(spinUntil([&] { return (chip = one<QToolButton>(dialog, "attachmentChip")) != nullptr; }));
    EXPECT_EQ(chip->text(), u"crash.log");
    EXPECT_TRUE(dialog->titleField()->text().isEmpty()) << "the form is cleared behind the new report";
    EXPECT_EQ(dialog->commentList()->shownText(), u"No comments yet");
    screenshot(dialog, QStringLiteral("feedback-03-report-view"));
    const std::vector<BugReport> stored = server->records().ofOwner<BugReport>(ann->profile.id);
    // Has to be an ASSERT: front() of an empty vector is undefined.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().platform, QSysInfo::prettyProductName());
    EXPECT_EQ(stored.front().appVersion, QCoreApplication::applicationVersion());

    // A comment: "Post" follows the trimmed text; Enter posts.
    EXPECT_FALSE(dialog->postButton()->isEnabled());
    typeInto(dialog->commentField(), QStringLiteral("Also on import"));
    EXPECT_TRUE(dialog->postButton()->isEnabled());
    QTest::keyClick(dialog->commentField(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return dialog->comments().size() == 1 && !dialog->isPostingComment(); }));
    EXPECT_TRUE(dialog->commentField()->text().isEmpty());
    EXPECT_EQ(one<QLabel>(dialog, "commentInitial")->text(), u"A");

    // "New Feedback" after a feature request was being written: a bug, and an empty form.
    click(dialog->newReportButton());
    click(dialog->featureChip());
    typeInto(dialog->titleField(), QStringLiteral("Dark mode"));
    click(dialog->submitButton());
    // Two reports: the crash submitted above and this request.
    ASSERT_TRUE(spinUntil([&] { return dialog->reports().size() == 2 && !dialog->isSubmitting(); }));
    EXPECT_EQ(one<QLabel>(dialog, "reportTypeBadge")->text(), u"Feature Request");
    EXPECT_EQ(server->records().find<BugReport>(dialog->selectedReport()->id)->type, u"feature_request");
    click(dialog->newReportButton());
    click(dialog->featureChip());
    typeInto(dialog->titleField(), QStringLiteral("Half typed"));
    // This second press is the one under test: the form is already open, with a type chosen and a
    // title begun. Unlike the type chips, which keep the text, it must drop both.
    click(dialog->newReportButton());
    EXPECT_EQ(dialog->type(), u"bug");
    EXPECT_TRUE(dialog->titleField()->text().isEmpty());
}

TEST_F(Feedback, BadgesAndListIconsFollowTypeAndStatus)
{
    const QColor ink = QColor::fromRgba(container.read(brevadineColorsProvider).ink);
    const QColor primary = QColor::fromRgba(container.read(accentColorProvider));
    // The colour expected for a status the dialog doesn't know: the ink at 30% of its own opacity,
    // so an ink of alpha 1.0 gives 0.3.
    QColor faint = ink;
    faint.setAlphaF(ink.alphaF() * 0.3f);
    // The icon's colour follows the status and the badge's colour the type: the open and the
    // resolved bug share a badge colour but not an icon colour. In the last row both values are
    // unknown: "question" gets the feature request's badge but the bug's icon, and "triaged" is
    // shown as it is stored.
    const struct
    {
        const char *type;
        const char *status;
        const char *typeBadge;
        const char *statusBadge;
        const char *icon;
        QColor iconColor;
        QColor typeColor;
    } rows[] = {
        {"bug", "open", "Bug", "Open", "bug_report", QColor::fromRgba(0xFF8A4A4A), QColor::fromRgba(0xFF8A4A4A)},
        {"feature_request", "in_progress", "Feature Request", "In Progress", "lightbulb", QColor::fromRgba(0xFFB88A3B), primary},
        {"bug", "resolved", "Bug", "Resolved", "bug_report", QColor::fromRgba(0xFF5C8A64), QColor::fromRgba(0xFF8A4A4A)},
        {"question", "triaged", "Feature Request", "triaged", "bug_report", faint, primary},
    };
    std::vector<BugReport> reports;
    // Filled in the order of the rows, so that reports[i] belongs to rows[i] in the loop below.
    // The status serves as the title too.
    for (const auto &row : rows)
        reports.push_back(storedReport(QString::fromLatin1(row.status), QString::fromLatin1(row.type), QString::fromLatin1(row.status),
                                       std::nullopt));
    BugReportsDialog *dialog = openFeedback();
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(rows[i].status);
        SelectableTile *tile = tileOf(dialog, reports[i].id);
        ASSERT_NE(tile, nullptr);
        // Searched inside the tile, because the other tiles have an icon of the same name.
        auto *icon = tile->findChild<QLabel *>(QStringLiteral("reportIcon"));
        EXPECT_EQ(icon->property("icon").toString(), QString::fromLatin1(rows[i].icon));
        // Compared as rgba(), eight bits a channel. QColor's own == compares sixteen bits, where
        // the rounding of the computed faint alpha could make equal-looking colours differ.
        EXPECT_EQ(icon->property("iconColor").value<QColor>().rgba(), rows[i].iconColor.rgba());
        click(tile);
        EXPECT_EQ(one<QLabel>(dialog, "reportTypeBadge")->text(), QString::fromLatin1(rows[i].typeBadge));
        EXPECT_EQ(one<QLabel>(dialog, "reportTypeBadge")->property("badgeColor").value<QColor>(), rows[i].typeColor);
        EXPECT_EQ(one<QLabel>(dialog, "bugStatusBadge")->text(), QString::fromLatin1(rows[i].statusBadge));
        EXPECT_EQ(one(dialog, "reportPlatform"), nullptr) << "no platform: only the date line";
    }
    screenshot(dialog, QStringLiteral("feedback-04-unknown-status"));
}

TEST_F(Feedback, TheNarrowLayoutShowsOnePaneAndTheBackArrowReturnsToTheList)
{
    // A platform no test machine reports as its own, so the label checked below must come from the
    // stored report.
    const BugReport report = storedReport(QStringLiteral("Toolbar wraps"), QStringLiteral("bug"), QStringLiteral("open"), QStringLiteral("Plan 9"));
    const BugReportComment comment{.bugReportId = report.id, .authorName = QString(), .body = QStringLiteral("Which size?"), .createdAt = Timestamp::now()};
    // The parentId ties the comment to its report; the empty author name above is what leads to
    // the "?" initial.
    server->records().put(comment, server::RecordPlace{.ownerId = ann->profile.id, .parentId = report.id});
    BugReportsDialog *dialog = openFeedback(QSize(500, 760));
    EXPECT_TRUE(dialog->isNarrow());
    // The dialog measures 508 x 664; 24 less each way leaves 484 x 640.
    EXPECT_EQ(dialog->size() - QSize(24, 24), QSize(484, 640));
    EXPECT_FALSE(dialog->isDetailShown());
    EXPECT_TRUE(one(dialog, "reportListPane"));
    EXPECT_FALSE(one(dialog, "newReportForm")) << "the list fills the dialog";
    EXPECT_FALSE(dialog->backButton()->isVisible());
    screenshot(dialog, QStringLiteral("feedback-05-list-narrow"));

    click(tileOf(dialog, report.id));
    // Without this wait the check for a missing attachment section could pass merely because the
    // files had not been loaded yet.
    ASSERT_TRUE(spinUntil([&] { return !dialog->isLoadingComments() && !dialog->isLoadingAttachments(); }));
    EXPECT_TRUE(dialog->isDetailShown());
    EXPECT_TRUE(dialog->backButton()->isVisible());
    EXPECT_FALSE(one(dialog, "reportListPane"));
    EXPECT_TRUE(one(dialog, "reportView"));
    EXPECT_EQ(one<QLabel>(dialog, "reportPlatform")->text(), u"Plan 9");
    EXPECT_EQ(one<QLabel>(dialog, "commentInitial")->text(), u"?") << "a comment without a name";
    EXPECT_FALSE(one(dialog, "reportAttachments")) << "no files: no section";
    screenshot(dialog, QStringLiteral("feedback-06-report-narrow"));

    click(dialog->backButton());
    EXPECT_FALSE(dialog->isDetailShown());
    // Going back also drops the selection, it doesn't just hide the report.
    EXPECT_FALSE(dialog->selectedReport());
    EXPECT_TRUE(one(dialog, "reportListPane"));
    click(dialog->newReportButton());
    EXPECT_TRUE(dialog->isDetailShown());
    EXPECT_TRUE(one(dialog, "newReportForm"));
    EXPECT_TRUE(dialog->backButton()->isVisible());
    screenshot(dialog, QStringLiteral("feedback-07-form-narrow"));

    // Wider again: both panes.
    window.resize(1200, 780);
    // Lets the resize reach the dialog before its layout is read.
    QApplication::processEvents();
    EXPECT_FALSE(dialog->isNarrow());
    EXPECT_TRUE(one(dialog, "reportListPane") && one(dialog, "newReportForm"));
}

TEST_F(Feedback, AFailedSubmissionIsToldAndKeepsTheForm)
{
    BugReportsDialog *dialog = openFeedback();
    // A fresh form stands on "bug", so choosing the other type makes an unwanted reset visible
    // after the failure.
    click(dialog->featureChip());
    typeInto(dialog->titleField(), QStringLiteral("Offline idea"));
    typeIntoBox(dialog->descriptionBox(), QStringLiteral("Keep me"));
    // Stopped after the dialog is open and filled in, so that it is the submission that meets the
    // missing server.
    stopServer();
    click(dialog->submitButton());
    // No report can be waited for here; the end of the submission is the sign that the failure was
    // handled.
    ASSERT_TRUE(spinUntil([&] { return !dialog->isSubmitting(); }));
    EXPECT_EQ(notice(dialog), u"Failed to submit. Please try again.");
    EXPECT_EQ(SnackBar::current(dialog)->duration(), std::chrono::milliseconds(4000));
    EXPECT_EQ(dialog->type(), u"feature_request");
    EXPECT_EQ(dialog->titleField()->text(), u"Offline idea");
    EXPECT_EQ(dialog->descriptionController().document().toPlainText(), u"Keep me\n");
    // The button must come back to life, or the author could not try again with the kept text.
    EXPECT_TRUE(dialog->submitButton()->isEnabled());
    screenshot(dialog, QStringLiteral("feedback-08-submit-failed"));
}

TEST_F(Feedback, ADialogClosedWhileItsReportIsMadeStillMakesItWithItsFilesAndTellsNothing)
{
    BugReportsDialog *dialog = openFeedback();
    typeInto(dialog->titleField(), QStringLiteral("Closed early"));
    dialog->addFiles({fileOf(QStringLiteral("a.txt"), 5), fileOf(QStringLiteral("b.txt"), 6)});
    click(dialog->submitButton());
    // Follows the submission with no wait in between, so that the dialog closes while its report
    // is still being made.
    click(dialog->closeButton());
    // From here on the dialog can't be asked anything; the store alone tells whether the work was
    // completed.
    ASSERT_TRUE(spinUntil([&] { return window.findChild<BugReportsDialog *>() == nullptr; }));
    ASSERT_TRUE(spinUntil([&] {
        const std::vector<BugReport> made = server->records().ofOwner<BugReport>(ann->profile.id);
        // The count is checked first, so front() is not reached while the list is empty. Both
        // files must arrive, not just the report.
        return made.size() == 1 && server->records().children<BugReportAttachment>(made.front().id).size() == 2;
    }));
    // A notice could still be on its way, so its absence means something only after this. It is
    // looked for on the window, as the dialog is gone.
    protocol::testing::settle();
    EXPECT_EQ(SnackBar::current(&window), nullptr);
}

} // namespace
} // namespace brevadine::app::testing
