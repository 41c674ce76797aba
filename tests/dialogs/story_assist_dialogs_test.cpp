// tests/dialogs/story_assist_dialogs_test.cpp: story assist's source dialog and review dialog
// driven as an author would: pasting a script, the format error shown in place, the summary and
// tiles of a comic and a picture-book proposal, accepting one page, the selected pages or all,
// rejecting, re-running on edited text, and the source reference of an element.
#include "app/dialogs/story_assist_dialog.h"
#include "app/dialogs/story_assist_source_dialog.h"
#include "app/story_assist/layout_suggestion_engine.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Scripts are turned into a proposal by the story assist provider, reviewed in a dialog over the
// window, and the pages the author accepts go to a handler that records them. A test calls
// generate() first, since review() opens on the provider's current proposal and source, and then
// works the controls by their object names. Two kinds of dialog are in play: reviewDialog() is the
// review itself, while dialog() gives the source or reference dialog opened from it. The last part
// checks, without a window, the label made for an element and the text made for a source location.
const PageSizeMetrics kPage{612, 792, 36};

// The pages differ on purpose: page 1 has an art note, speech and a caption, page 2 has a panel
// with nothing in it, and page 3 has no [PANEL] line at all. The tests count on 3 pages and 5 art
// placeholders, so a changed line here changes their numbers.
const char *const kComicScript = "[PAGE 1]\n[PANEL 1]\n// rooftops at dusk\nHero: Look out!\nThe city sleeps.\n[PANEL 2]\nVillain: Too late.\n"
                                 "[PAGE 2]\n[PANEL 1]\nA long fall.\n[PANEL 2]\n[PANEL 3]\nHero: Caught you.\n"
                                 "[PAGE 3]\nSilence.";
// The blank line parts the two pages, and each page has one "//" line, which becomes an image with
// that note. The notes stand in different places, in the middle of page 1 and at the end of page
// 2.
const char *const kPictureBookScript = "The fox woke.\n// a lantern in the snow\nIt was dark.\nFox: Who is there?\n"
                                       "No one answered.\n\nThe owl laughed.\n// the owl on a branch";

class StoryAssistDialogs : public DialogFixture
{
protected:
    StoryAssistProvider &storyAssist() { return storyAssistProvider.notifier(*container); }

    // Waits for the run to end, so review() can be called straight after it. The title is fixed
    // because the re-run test expects to find "Night Watch" again.
    LayoutProposal generate(const char *kind, const char *script)
    {
        return finish(storyAssist().generate(QString::fromLatin1(kind), kPage, QString::fromUtf8(script), QStringLiteral("Night Watch")));
    }

    // Opens the review of the provider's current run; accepted pages are recorded, a failure
    // taken from `acceptFailure` when set.
    std::shared_ptr<protocol::testing::Outcome<AcceptedPages>> review()
    {
        // Proposal and source are dereferenced below, so a run must have finished before this is
        // called.
        const StoryAssistState state = storyAssist().state();
        // The co_return makes the handler a coroutine, so the exception travels in the returned
        // task and surfaces where that is awaited, not at the call. The counter goes up before the
        // throw: failed attempts count too, but leave `handed` as it was.
        StoryAssistAcceptHandler accept = [this](QList<ProposalPage> pages) -> QCoro::Task<> {
            ++acceptCalls;
            if (acceptFailure)
                throw std::runtime_error(acceptFailure);
            handed = pages;
            co_return;
        };
        StoryAssistRerunCallback rerun = [this](QString text) { return storyAssist().rerun(std::move(text)); };
        auto outcome = open(showStoryAssistDialog(*container, &window, accept, rerun, *state.proposal, *state.source));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. The wait lets tests use reviewDialog() right after review().
        EXPECT_TRUE(spinUntil([&] { return reviewDialog() && reviewDialog()->isVisible(); }));
        return outcome;
    }

    // Looked up anew at each call, so it gives null once the dialog is gone and never a stale
    // pointer.
    StoryAssistDialog *reviewDialog() { return window.findChild<StoryAssistDialog *>(); }
    template<typename W>
    W *control(const QString &key)
    {
        W *found = reviewDialog()->findChild<W *>(key);
        // A misspelt or missing key is reported by name here; the null pointer is still returned
        // to the caller.
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }
    QPushButton *footButton(const char *key) { return control<QPushButton>(QString::fromLatin1(key)); }
    // A missing label and an empty one both read as an empty string. Tests that mean "there is no
    // such label" therefore ask findChild themselves.
    QString summaryText(const char *key)
    {
        auto *label = reviewDialog()->findChild<QLabel *>(QString::fromLatin1(key));
        return label ? label->text() : QString();
    }
    QStringList elementLabels(const QString &tileKey)
    {
        QStringList labels;
        for (QLabel *label : control<QWidget>(tileKey)->findChildren<QLabel *>(QStringLiteral("storyElementLabel")))
            labels << label->property("fullText").toString();
        // Reads the property and not text(), so the comparison does not hang on what the label
        // displays.
        return labels;
    }
    // Keeps the order of the pages, so the comparisons also check in which order they were handed
    // over.
    QList<int> numbers(const QList<ProposalPage> &pages)
    {
        QList<int> result;
        for (const ProposalPage &page : pages)
            result.append(page.number);
        return result;
    }
    // The review dialog drawn over the window (it covers it whole).
    void reviewShot(const QString &name)
    {
        // Lets pending layout and paint events run, so the picture shows the state after the last
        // click.
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // Creates the screenshot folder itself if needed, since saving a picture does not create
        // directories.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(reviewDialog()->grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }
    QPlainTextEdit *sourceEditor()
    {
        // The dialog may appear some time after the click that asks for it. If it never does, the
        // expectation fails here, and callers check the pointer before typing.
        EXPECT_TRUE(spinUntil([&] { return dialog() && dialog()->findChild<QPlainTextEdit *>(QStringLiteral("storySourceText")); }));
        return dialog()->findChild<QPlainTextEdit *>(QStringLiteral("storySourceText"));
    }

    int acceptCalls = 0;
    // While set, each accept throws this text; a test puts it back to null to let the next one
    // through.
    const char *acceptFailure = nullptr;
    QList<ProposalPage> handed;
};

TEST_F(StoryAssistDialogs, TheSourceDialogGivesTheTextAsTypedAndTellsAnUnreadableNumberInPlace)
{
    auto answer = open(showStoryAssistSourceDialog(*container, &window, true));
    QPlainTextEdit *editor = sourceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Paste a comic script"));
    EXPECT_TRUE(editor->placeholderText().startsWith(QStringLiteral("[PAGE 1]\n[PANEL 1]\nHero: Dialogue line")));
    EXPECT_EQ(editor->width(), 480);
    EXPECT_TRUE(spinUntil([&] { return editor->hasFocus(); }));   // focused at once: the author types straight away
    screenshot(QStringLiteral("story_assist_source_dialog_empty"));

    // Twenty digits, more than a signed 64-bit integer holds, so the marker has the right form but
    // its number cannot be read.
    QTest::keyClicks(editor, QStringLiteral("[PAGE 12345678901234567890]"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("Hero: Up here!  "));
    click(button(QStringLiteral("Generate layout")));
    // Gives the dialog the chance to close, so that finding it still open afterwards means
    // something.
    QApplication::processEvents();
    auto *shown = qobject_cast<StoryAssistSourceDialog *>(dialog());
    ASSERT_NE(shown, nullptr) << "the dialog stays open";
    EXPECT_TRUE(shown->errorText().contains(QStringLiteral("12345678901234567890")));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("[PAGE 12345678901234567890]\nHero: Up here!  "));
    screenshot(QStringLiteral("story_assist_source_dialog_error"));

    // Mend the number with the keyboard: back to the start, past "[PAGE ", drop the digits.
    editor->moveCursor(QTextCursor::Start);
    // "[PAGE " is six characters, so the cursor ends up before the first digit.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(editor, Qt::Key_Right);
    // Nineteen of the twenty digits go, and the last one, 0, stays. That leaves "[PAGE 0]", which
    // the dialog lets through.
    for (int i = 0; i < 19; ++i)
        QTest::keyClick(editor, Qt::Key_Delete);
    click(button(QStringLiteral("Generate layout")));
    EXPECT_EQ(resultOf(answer), QStringLiteral("[PAGE 0]\nHero: Up here!  "));   // untrimmed, exactly as typed
}

TEST_F(StoryAssistDialogs, CancellingTheSourceDialogGivesNothing)
{
    auto answer = open(showStoryAssistSourceDialog(*container, &window, false));
    QPlainTextEdit *editor = sourceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->placeholderText(), QStringLiteral("Once upon a time there was a fox.\n\nThe fox found a lantern…"));
    QTest::keyClicks(editor, QStringLiteral("Once upon a time"));
    screenshot(QStringLiteral("story_assist_source_dialog_picture_book"));
    click(button(QStringLiteral("Cancel")));
    // The typed text is dropped: cancelling gives nullopt, which differs from an answer with an
    // empty text.
    EXPECT_EQ(resultOf(answer), std::nullopt);
}

TEST_F(StoryAssistDialogs, AComicReviewShowsItsPagesPanelsAndSourceAndAcceptsTheSelectedPagesInOrder)
{
    generate("comic", kComicScript);
    auto result = review();
    EXPECT_EQ(summaryText("storySummaryPages"), QStringLiteral("3 pages"));
    EXPECT_EQ(summaryText("storySummaryArt"), QStringLiteral("5 art placeholders"));   // 2 + 2 + 1 panels: the empty panel 2 of page 2 makes none
    // Without warnings the label is not created at all, which is why the pointer is tested and not
    // the text.
    EXPECT_EQ(reviewDialog()->findChild<QLabel *>(QStringLiteral("storySummaryWarnings")), nullptr);
    EXPECT_EQ(elementLabels(QStringLiteral("story-panel-panel-1-0")),
              (QStringList{QStringLiteral("Artwork placeholder — rooftops at dusk"), QStringLiteral("Hero: Look out!"), QStringLiteral("The city sleeps.")}));
    EXPECT_EQ(footButton("accept-selected")->text(), QStringLiteral("Accept selected (0)"));
    EXPECT_FALSE(footButton("accept-selected")->isEnabled());
    reviewShot(QStringLiteral("story_assist_review_comic"));

    // The source of a balloon: page 1, panel 1.
    click(control<QToolButton>(QStringLiteral("source-trace-balloon-1-0-0")));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->property("role").toString() == u"sourceReference"; }));
    // Object names count panels from 0 and the text shown counts from 1: "balloon-1-0-0" is on
    // page 1 and reads "panel 1".
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("sourceReferenceText"))->text(), QStringLiteral("…page 1 · panel 1…"));
    {
        QPixmap picture = reviewDialog()->grab();
        QPainter painter(&picture);
        // Grabbing the review does not include the reference dialog, so that is painted on top, at
        // its screen position converted to the review's coordinates.
        painter.drawPixmap(reviewDialog()->mapFromGlobal(dialog()->pos()), dialog()->grab());
        // The painter has to let go of the picture before it is saved.
        painter.end();
        EXPECT_TRUE(picture.save(QDir(QStringLiteral(BREVADINE_SCREENSHOT_DIR)).filePath(QStringLiteral("story_assist_source_reference.png"))));
    }
    QTest::keyClick(dialog(), Qt::Key_Escape);
    // Escape must close just the reference. Waiting until it is gone keeps the next clicks from
    // reaching the review while another dialog is still open over it.
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }));
    // Artwork has no source, so no button.
    EXPECT_EQ(reviewDialog()->findChild<QToolButton *>(QStringLiteral("source-trace-art-1-0")), nullptr);

    // Page 3 with its check box and the space bar, page 1 with its "Accept page".
    QCheckBox *third = control<QCheckBox>(QStringLiteral("select-page-3"));
    third->setFocus();
    QTest::keyClick(third, Qt::Key_Space);
    click(control<QToolButton>(QStringLiteral("accept-page-1")));
    EXPECT_EQ(footButton("accept-selected")->text(), QStringLiteral("Accept selected (2)"));
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("select-page-1"))->isChecked());
    reviewShot(QStringLiteral("story_assist_review_comic_selected"));
    click(footButton("accept-selected"));
    const AcceptedPages accepted = resultOf(result);
    ASSERT_TRUE(accepted);
    // Page 3 was chosen before page 1, yet the pages come in page order, both in the result and in
    // what the handler received.
    EXPECT_EQ(numbers(*accepted), (QList<int>{1, 3}));
    EXPECT_EQ(numbers(handed), (QList<int>{1, 3}));
    EXPECT_EQ(acceptCalls, 1);
}

TEST_F(StoryAssistDialogs, APictureBookReviewCountsItsImagesAndAcceptsPageOneAlone)
{
    generate("picture-book", kPictureBookScript);
    auto result = review();
    EXPECT_EQ(summaryText("storySummaryPages"), QStringLiteral("2 pages"));
    EXPECT_EQ(summaryText("storySummaryArt"), QStringLiteral("2 art placeholders"));
    // Text elements end in a line break taken from their content, and the speaker is left out:
    // "Fox: Who is there?" reads "Who is there?".
    EXPECT_EQ(elementLabels(QStringLiteral("story-page-1")),
              (QStringList{QStringLiteral("The fox woke.\n"), QStringLiteral("Art placeholder — a lantern in the snow"), QStringLiteral("It was dark.\n"),
                           QStringLiteral("Who is there?\n"), QStringLiteral("No one answered.\n")}));
    EXPECT_NE(reviewDialog()->findChild<QLabel *>(QStringLiteral("page-warning-1")), nullptr);   // the fox speaks on page 1
    EXPECT_EQ(reviewDialog()->findChild<QLabel *>(QStringLiteral("page-warning-2")), nullptr);
    reviewShot(QStringLiteral("story_assist_review_picture_book"));
    click(control<QToolButton>(QStringLiteral("accept-page-1")));
    click(control<QToolButton>(QStringLiteral("accept-page-2")));
    click(control<QToolButton>(QStringLiteral("reject-page-2")));
    // Page 2 was accepted and then rejected, so of two choices one is left.
    EXPECT_EQ(footButton("accept-selected")->text(), QStringLiteral("Accept selected (1)"));
    click(footButton("accept-selected"));
    EXPECT_EQ(numbers(resultOf(result).value()), QList<int>{1});
}

TEST_F(StoryAssistDialogs, RejectAllEmptiesTheSelectionAndAFailedAcceptKeepsTheDialogAndItsSelection)
{
    generate("comic", kComicScript);
    auto result = review();
    for (int page : {1, 2, 3})
        click(control<QToolButton>(QStringLiteral("accept-page-%1").arg(page)));
    EXPECT_EQ(footButton("accept-selected")->text(), QStringLiteral("Accept selected (3)"));
    click(footButton("reject-all"));
    EXPECT_TRUE(reviewDialog()->selectedPages().isEmpty());
    EXPECT_EQ(footButton("accept-selected")->text(), QStringLiteral("Accept selected (0)"));
    // Rejecting all the pages only clears the choice; the review stays open and has no result yet.
    EXPECT_FALSE(result->done);

    click(control<QToolButton>(QStringLiteral("accept-page-2")));
    acceptFailure = "Layout was changed elsewhere.";
    click(footButton("accept-selected"));
    // The counter alone would be too early, since it rises before the handler throws. The button
    // being enabled again shows that the dialog has dealt with the failure.
    ASSERT_TRUE(spinUntil([&] { return acceptCalls == 1 && footButton("accept-selected")->isEnabled(); }));
    EXPECT_FALSE(result->done);
    EXPECT_EQ(reviewDialog()->selectedPages(), QSet<int>{2});
    EXPECT_TRUE(SnackBar::current(reviewDialog())->text().contains(QStringLiteral("changed elsewhere")));
    // Accepting again succeeds with the very same pages; a second quick click adds nothing twice.
    acceptFailure = nullptr;
    // Page 2 is still the one selected page, but accepting all ignores the selection and gives 1,
    // 2 and 3.
    click(footButton("accept-all"));
    click(footButton("accept-all"));
    EXPECT_EQ(numbers(resultOf(result).value()), (QList<int>{1, 2, 3}));
    // One failed attempt and one successful one. Had the second click started an accept of its
    // own, this would be 3.
    EXPECT_EQ(acceptCalls, 2);
}

TEST_F(StoryAssistDialogs, AnEmptyProposalHasNothingToReview)
{
    // Blank text is not a failure: the run still gives a proposal, one with no pages, and the
    // review can open on it.
    generate("comic", "   \n\n");
    auto result = review();
    EXPECT_EQ(reviewDialog()->findChild<QLabel *>(QStringLiteral("storyNothing"))->text(), QStringLiteral("Nothing to review yet."));
    EXPECT_EQ(summaryText("storySummaryPages"), QStringLiteral("0 pages"));
    EXPECT_FALSE(footButton("reject-all")->isEnabled());
    EXPECT_FALSE(footButton("accept-all")->isEnabled());
    click(control<QToolButton>(QStringLiteral("story-assist-close")));
    EXPECT_EQ(resultOf(result), std::nullopt);
}

TEST_F(StoryAssistDialogs, AReviewDestroyedWithItsWindowEndsWithNothingAccepted)
{
    generate("picture-book", kPictureBookScript);
    auto result = review();
    click(control<QToolButton>(QStringLiteral("accept-page-1")));
    // Deleted directly, with no close or cancel before it. The outcome must complete all the same,
    // and the page chosen above must not count as accepted.
    delete reviewDialog();
    EXPECT_EQ(resultOf(result), std::nullopt);
    EXPECT_EQ(acceptCalls, 0);
}

TEST_F(StoryAssistDialogs, ReRunReplacesTheProposalOnEditedTextAndKeepsEverythingOnUnchangedText)
{
    generate("comic", kComicScript);
    auto result = review();
    click(control<QToolButton>(QStringLiteral("accept-page-2")));

    // Unchanged text: the provider's message, the selection kept.
    click(control<QToolButton>(QStringLiteral("story-assist-rerun")));
    QPlainTextEdit *editor = sourceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->toPlainText().isEmpty());   // empty also when opened for a re-run
    // Set in one go, so that the text is the same, character for character, as that of the first
    // run; any difference would count as an edit.
    editor->setPlainText(QString::fromUtf8(kComicScript));
    click(button(QStringLiteral("Generate layout")));
    ASSERT_TRUE(spinUntil([&] { return SnackBar::current(reviewDialog()) && !reviewDialog()->isRerunning(); }));
    EXPECT_EQ(SnackBar::current(reviewDialog())->text(), QStringLiteral("Source unchanged — the layout is still up to date."));
    EXPECT_EQ(reviewDialog()->selectedPages(), QSet<int>{2});
    EXPECT_EQ(reviewDialog()->proposal().revision, 1);

    // Edited text, typed: a new proposal of revision 2, the selection emptied.
    click(control<QToolButton>(QStringLiteral("story-assist-rerun")));
    // The editor belonged to the source dialog of the previous re-run, so it has to be looked up
    // again in the new one.
    editor = sourceEditor();
    ASSERT_NE(editor, nullptr);
    // Return follows each of these lines but not the last one typed below, so the text ends
    // without a line break, as the source check expects.
    for (const char *line : {"[PAGE 1]", "Hero: Again!", "[PAGE 2]"}) {
        QTest::keyClicks(editor, QString::fromLatin1(line));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QTest::keyClicks(editor, QStringLiteral("Villain: Never!"));
    screenshot(QStringLiteral("story_assist_rerun_source"));
    click(button(QStringLiteral("Generate layout")));
    // Waits for the revision and not for a message, because the message of the first re-run may
    // still be showing.
    ASSERT_TRUE(spinUntil([&] { return reviewDialog()->proposal().revision == 2; }));
    EXPECT_TRUE(reviewDialog()->selectedPages().isEmpty());
    EXPECT_EQ(summaryText("storySummaryPages"), QStringLiteral("2 pages"));
    EXPECT_EQ(SnackBar::current(reviewDialog())->text(), QStringLiteral("Regenerated from the updated source (2 pages). Review and accept."));
    EXPECT_EQ(reviewDialog()->source().text, QStringLiteral("[PAGE 1]\nHero: Again!\n[PAGE 2]\nVillain: Never!"));
    // The re-run was given the text alone, so the title must have been carried over from the first
    // run.
    EXPECT_EQ(reviewDialog()->source().title, QStringLiteral("Night Watch"));
    EXPECT_FALSE(reviewDialog()->isRerunning());
    reviewShot(QStringLiteral("story_assist_review_rerun"));
    click(footButton("accept-all"));
    EXPECT_EQ(numbers(resultOf(result).value()), (QList<int>{1, 2}));
}

TEST_F(StoryAssistDialogs, WarningsAreCountedInTheSummary)
{
    // Eight plain lines on each of two pages bring one warning per page. Placeholders do not
    // follow the lines one to one: 16 lines give 12.
    QString eight;
    for (int i = 1; i <= 8; ++i)
        eight += QStringLiteral("Line %1\n").arg(i);
    finish(storyAssist().generate(QStringLiteral("comic"), kPage, QStringLiteral("[PAGE 1]\n") + eight + QStringLiteral("[PAGE 2]\n") + eight,
                                  std::nullopt));
    auto result = review();
    QLabel *warnings = reviewDialog()->findChild<QLabel *>(QStringLiteral("storySummaryWarnings"));
    ASSERT_NE(warnings, nullptr);
    EXPECT_EQ(warnings->text(), QStringLiteral("2 warnings"));
    // The tooltip has one line per warning, so two warnings mean a single line break.
    EXPECT_EQ(warnings->toolTip().count(u'\n'), 1);
    EXPECT_EQ(summaryText("storySummaryArt"), QStringLiteral("12 art placeholders"));
    QTest::keyClick(reviewDialog(), Qt::Key_Escape);
    EXPECT_EQ(resultOf(result), std::nullopt);
}

// One row of the label table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores. The label is read as UTF-8 because some contain a dash
// outside ASCII.
struct LabelCase
{
    const char *name;
    ProposalElement element;
    const char *label;
};

// The id is the same for every case. Arguments left out stay nullopt or empty, so each row shows
// just what matters to its label.
ProposalElement element(const char *kind, std::optional<QString> text = std::nullopt, QVariantMap properties = {},
                        std::optional<QString> delta = std::nullopt)
{
    return ProposalElement{.id = QStringLiteral("e"), .kind = QString::fromLatin1(kind), .delta = std::move(delta), .text = std::move(text),
                           .properties = std::move(properties)};
}

class ElementLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ElementLabels, SayWhatTheElementHolds)
{
    EXPECT_EQ(storyElementLabel(GetParam().element), QString::fromUtf8(GetParam().label));
}

// The rows fix the fallbacks too: an empty speaker counts as none, an unreadable delta gives an
// empty label, and an image without a note reads "Artwork placeholder", although one with a note
// starts "Art placeholder". A delta's inserts are joined, "Hi " and a line break here, and its
// speaker attribute is not shown.
INSTANTIATE_TEST_SUITE_P(Kinds, ElementLabels, ::testing::Values(
    LabelCase{"balloon_with_speaker", element("balloon", QStringLiteral("Run!"), {{QStringLiteral("speaker"), QStringLiteral("Hero")}}), "Hero: Run!"},
    LabelCase{"balloon_without_speaker", element("balloon", QStringLiteral("Run!")), "Run!"},
    LabelCase{"balloon_with_empty_speaker", element("balloon", QStringLiteral("Run!"), {{QStringLiteral("speaker"), QString()}}), "Run!"},
    LabelCase{"caption", element("caption", QStringLiteral("Later.")), "Later."},
    LabelCase{"caption_without_text", element("caption"), ""},
    LabelCase{"artwork_with_note", element("artwork", {}, {{QStringLiteral("note"), QStringLiteral("rain")}}), "Artwork placeholder — rain"},
    LabelCase{"artwork", element("artwork"), "Artwork placeholder"},
    LabelCase{"image_with_note", element("image", {}, {{QStringLiteral("note"), QStringLiteral("owl")}}), "Art placeholder — owl"},
    LabelCase{"image", element("image"), "Artwork placeholder"},
    LabelCase{"text_delta", element("text", {}, {}, QStringLiteral("[{\"insert\":\"Hi \",\"attributes\":{\"speaker\":\"Fox\"}},{\"insert\":\"\\n\"}]")), "Hi \n"},
    LabelCase{"text_bad_delta", element("text", {}, {}, QStringLiteral("[{")), ""},
    LabelCase{"text_no_delta", element("text"), ""},
    LabelCase{"other_kind", element("sfx", QStringLiteral("BOOM")), "BOOM"}),
    [](const auto &info) { return std::string(info.param.name); });

// The separator stands only between two present parts, so a lone page or panel has no stray dot.
TEST(StorySourceLocation, JoinsWhatIsPresent)
{
    EXPECT_EQ(storySourceLocation({QStringLiteral("dialogue"), QStringLiteral("x"), 2, 3}), QStringLiteral("page 2 · panel 3"));
    EXPECT_EQ(storySourceLocation({QStringLiteral("dialogue"), QStringLiteral("x"), {}, 3}), QStringLiteral("panel 3"));
    EXPECT_EQ(storySourceLocation({QStringLiteral("dialogue"), QStringLiteral("x"), 2, {}}), QStringLiteral("page 2"));
}

} // namespace
} // namespace brevadine::app::testing
