// tests/settings/setup_wizard_test.cpp: the first-run wizard over a window, for an author who
// already has a current project: where each stored step resumes, a project step that asks for
// nothing, a book made again after Back, AI stored only by Finish, and a save that fails
// while the server is away, told on its step.
#include "app/dialogs/dialog_fields.h"
#include "app/settings/settings_accent_theme.h"
#include "app/settings/setup_wizard_dialog.h"
#include "app/state/project_state.h"
#include "tests/settings/settings_fixture.h"

namespace brevadine::app::testing {
namespace {

TEST(SetupWizardStart, EachStoredStepResumesAfterItself)
{
    const struct
    {
        int stored;
        bool hasProject;
        int shown;
    } rows[] = {{0, true, 0}, {0, false, 0}, {-1, false, 0}, {1, false, 2}, {2, false, 3},
                {3, true, 4}, {3, false, 3}, {4, true, 4}, {9, true, 4}, {9, false, 3}};
    for (const auto &row : rows)
        EXPECT_EQ(SetupWizardDialog::startStep(row.stored, row.hasProject), row.shown) << row.stored << " " << row.hasProject;
}

class SetupWizardTest : public SettingsFixture
{
protected:
    SetupWizardDialog *openWizard(int setupStep)
    {
        EXPECT_TRUE(finish(futureOf(*container, initialLoadProvider)).has_value());
        outcome = open(SetupWizardDialog::show(*container, &window, setupStep));
        return findChildWizard();
    }
    SetupWizardDialog *findChildWizard()
    {
        for (SetupWizardDialog *each : window.findChildren<SetupWizardDialog *>())
            if (each->isVisible() && each->isShown())
                return each;
        return nullptr;
    }
    static bool atStep(SetupWizardDialog *shown, int step)
    {
        return spinUntil([&] { return shown->currentStep() == step && !shown->isBusy(); });
    }
    size_t bookCount() { return serverTree()->books->size(); }

    std::shared_ptr<Outcome<std::optional<bool>>> outcome;
};

TEST_F(SetupWizardTest, AnExistingProjectIsTakenAndEveryNextOnTheBookStepMakesABook)
{
    SetupWizardDialog *shown = openWizard(2);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->currentStep(), 3);
    EXPECT_FALSE(shown->projectField()->edit()->isEnabled()) << "no name is asked for";
    EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("projectCreated"))->text(), QStringLiteral("Created \"Winter Book\"."));
    const size_t projectsBefore = finish(author->client->projects.getFullProjectsForAuthor(author->profile.id)).size();
    click(shown->primaryButton());
    ASSERT_TRUE(atStep(shown, 4));
    EXPECT_EQ(serverProfile().setupStep, 3);
    EXPECT_EQ(finish(author->client->projects.getFullProjectsForAuthor(author->profile.id)).size(), projectsBefore);

    // An empty title is refused in place; each Next after that makes a book.
    const size_t booksBefore = bookCount();
    pressEnter(shown->bookField()->edit());
    EXPECT_EQ(shown->bookField()->message(), QStringLiteral("Please enter a title"));
    typeInto(shown->bookField()->edit(), QStringLiteral("Two"));
    pressEnter(shown->bookField()->edit());
    ASSERT_TRUE(atStep(shown, 5));
    EXPECT_EQ(bookCount(), booksBefore + 1);
    EXPECT_EQ(serverProfile().setupStep, 4);
    click(shown->backButton());
    ASSERT_TRUE(atStep(shown, 4));
    click(shown->primaryButton());
    ASSERT_TRUE(atStep(shown, 5));
    EXPECT_EQ(bookCount(), booksBefore + 2) << "returning with Back and pressing Next makes a further book";

    // The AI choice is stored by Finish alone, and the setup step stays at 4.
    ASSERT_TRUE(serverProfile().aiEnabled);
    ASSERT_TRUE(shown->aiSwitch()->isChecked()) << "it starts as the profile says";
    press(shown->aiSwitch());
    EXPECT_FALSE(shown->aiSwitch()->isChecked());
    EXPECT_TRUE(serverProfile().aiEnabled);
    click(shown->primaryButton());
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_FALSE(serverProfile().aiEnabled);
    EXPECT_EQ(serverProfile().setupStep, 4);
}

// A newcomer who runs the wizard offline ends the book step with somewhere to write, as online:
// the book's first draft holding "Chapter 1" and its scene, and the same once the queue has gone.
TEST_F(SetupWizardTest, OfflineTheBookStepLeavesAChapterToWriteIn)
{
    SetupWizardDialog *shown = openWizard(3);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(atStep(shown, 4));
    setOnline(false);
    typeInto(shown->bookField()->edit(), QStringLiteral("Tide Tables"));
    pressEnter(shown->bookField()->edit());
    ASSERT_TRUE(atStep(shown, 5));
    screenshot(QStringLiteral("setup-wizard-offline-book"));

    const auto outline = [](const Project &project) {
        QStringList lines;
        for (const Book &book : project.books.value_or(RecordList<Book>{}))
            if (book.title == u"Tide Tables")
                for (const Draft &draft : book.drafts.value_or(RecordList<Draft>{}))
                    for (const Chapter &chapter : draft.chapters.value_or(RecordList<Chapter>{}))
                        for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>{}))
                            lines << QStringList{draft.name, chapter.title, scene.title}.join(QStringLiteral(" / "));
        return lines;
    };
    const QStringList expected{QStringLiteral("First Draft / Chapter 1 / Scene 1")};
    EXPECT_EQ(outline(cachedTree()), expected);

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_EQ(outline(*serverTree()), expected);
}

// On a window as narrow as a phone's the wizard covers all of it; on a wide one it is the card.
TEST_F(SetupWizardTest, OnANarrowWindowTheWizardFillsIt)
{
    window.resize(480, 760);
    SetupWizardDialog *shown = openWizard(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->fillsWindow());
    ASSERT_TRUE(spinUntil([&] { return shown->geometry() == QRect(window.mapToGlobal(QPoint(0, 0)), window.size()); }))
        << shown->geometry().width() << "x" << shown->geometry().height();
    click(shown->primaryButton());
    ASSERT_TRUE(atStep(shown, 1));
    typeInto(shown->penNameField()->edit(), QStringLiteral("Ada Quill"));
    EXPECT_TRUE(shown->primaryButton()->isVisible());
    EXPECT_LE(shown->primaryButton()->mapTo(shown, QPoint(0, shown->primaryButton()->height())).y(), shown->height());
    screenshot(QStringLiteral("setup-wizard-10-narrow"));

    // Wide again: the floating card, narrower than the window.
    window.resize(1200, 780);
    ASSERT_TRUE(spinUntil([&] { return !shown->fillsWindow() && shown->width() < window.width(); }));
}

TEST_F(SetupWizardTest, ASaveThatFailsIsToldOnItsStepWhichStays)
{
    SetupWizardDialog *shown = openWizard(0);
    ASSERT_NE(shown, nullptr);
    click(shown->primaryButton());
    ASSERT_TRUE(atStep(shown, 1));
    typeInto(shown->penNameField()->edit(), QStringLiteral("Ada Quill"));
    stopServer();
    pressEnter(shown->penNameField()->edit());
    ASSERT_TRUE(spinUntil([&] { return !shown->isBusy() && shown->stepError()->isVisible(); }));
    EXPECT_EQ(shown->currentStep(), 1);
    EXPECT_TRUE(shown->stepError()->text().startsWith(QStringLiteral("Could not save your pen name: ")));
    EXPECT_TRUE(shown->primaryButton()->isEnabled());
    screenshot(QStringLiteral("setup-wizard-09-save-failed"));

    restartServer();
    pressEnter(shown->penNameField()->edit());
    ASSERT_TRUE(atStep(shown, 2));
    EXPECT_FALSE(shown->stepError()->isVisible());
    EXPECT_EQ(serverProfile().penName, QStringLiteral("Ada Quill"));
    EXPECT_EQ(serverProfile().setupStep, 1);

    // Closed another way than Skip or Finish: no answer, and nothing more stored.
    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_EQ(resultOf(outcome), std::nullopt);
    EXPECT_EQ(serverProfile().setupStep, 1);
}

} // namespace
} // namespace brevadine::app::testing
