// tests/story_assist/story_assist_provider_test.cpp: generate and re-run: the digest that skips an
// unchanged source, the revisions, what a re-run keeps, and the failures.
#include "app/state/author_profile_state.h"
#include "app/story_assist/story_assist_provider.h"
#include "protocol/errors.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::testing::finish;

// Runs the provider's generate and re-run through a container and checks both the returned value
// and the state left behind. A run stores its source, proposal, page size and direction, and a
// re-run takes only new text and draws the rest from that state, so generate has to come first.
// The digest of the text decides whether a re-run rebuilds the layout. Failures are checked for
// the exception the caller sees and, for generate, for the error kept in the state.
const PageSizeMetrics kProviderPage{612, 792, 36};
const QString kScript = QStringLiteral("[PAGE 1]\n[PANEL 1]\nHero: Look out!\nA\n[PANEL 2]\nB\n[PAGE 2]\nC");

// GoogleTest builds a new fixture for each test, so each one starts with its own container and no
// earlier run.
class StoryAssistState_ : public ::testing::Test
{
protected:
    StoryAssistProvider &notifier() { return storyAssistProvider.notifier(container); }
    ProviderContainer container;
};

using StoryAssistStateTest = StoryAssistState_;

TEST_F(StoryAssistStateTest, StartsEmptyLeftToRight)
{
    const StoryAssistState state = container.read(storyAssistProvider);
    EXPECT_TRUE(state.bookKind.isEmpty());
    EXPECT_EQ(state.readingDirection, QStringLiteral("leftToRight"));
    // Passes only if source, proposal, page size and error are all absent, since a single present
    // one makes the condition true.
    EXPECT_FALSE(state.source || state.proposal || state.pageSize || state.error);
}

TEST_F(StoryAssistStateTest, ReRunSkipsTheUnchangedTextAndRebuildsOnAnyChange)
{
    const LayoutProposal first = finish(notifier().generate(QStringLiteral("comic"), kProviderPage, kScript, QStringLiteral("Night Watch"),
                                                            QStringLiteral("rightToLeft")));
    EXPECT_EQ(first.revision, 1);
    EXPECT_EQ(first.sourceDigest, StorySourceModel::computeContentDigest(kScript));
    EXPECT_EQ(notifier().state().source->contentDigest, *first.sourceDigest);

    // The digest matches the stored one, so nothing is rebuilt: the result carries no proposal or
    // source, and the revision stays at 1.
    const StoryAssistRerunResult same = finish(notifier().rerun(kScript));
    EXPECT_EQ(same.status, StoryAssistRerunStatus::unchanged);
    EXPECT_EQ(same.message, QStringLiteral("Source unchanged — the layout is still up to date."));
    EXPECT_FALSE(same.proposal || same.source);
    EXPECT_EQ(notifier().state().proposal->revision, 1);

    // The digest covers the raw text, so one trailing space is enough for a rebuild, even though
    // the parser trims it from the line.
    const StoryAssistRerunResult spaced = finish(notifier().rerun(kScript + u' '));
    ASSERT_EQ(spaced.status, StoryAssistRerunStatus::replaced);
    EXPECT_EQ(spaced.proposal->revision, 2);
    // The title and kind are not passed to the re-run; they are carried over from the source that
    // generate stored.
    EXPECT_EQ(spaced.source->title, QStringLiteral("Night Watch"));
    EXPECT_EQ(spaced.source->kind, QStringLiteral("comic"));
    EXPECT_EQ(spaced.message, std::nullopt);
    const StoryAssistState kept = notifier().state();
    EXPECT_EQ(kept.bookKind, QStringLiteral("comic"));
    EXPECT_EQ(kept.pageSize, kProviderPage);
    EXPECT_EQ(kept.readingDirection, QStringLiteral("rightToLeft"));
    // Right to left survives the re-run: page 1's two panels start with the right column.
    EXPECT_EQ(kept.proposal->pages[0].panels[0].frame.x(), 0.515);

    const StoryAssistRerunResult third = finish(notifier().rerun(kScript + QStringLiteral("\nD")));
    // The number follows the stored proposal, and the skipped run did not use one up: 1,
    // unchanged, 2, 3.
    EXPECT_EQ(third.proposal->revision, 3);
}

TEST_F(StoryAssistStateTest, AnyOtherKindIsAPictureBookAndIgnoresTheDirection)
{
    const LayoutProposal ltr = finish(notifier().generate(QStringLiteral("picture-book"), kProviderPage, kScript, std::nullopt));
    const LayoutProposal rtl = finish(notifier().generate(QStringLiteral("picture-book"), kProviderPage, kScript, std::nullopt, QStringLiteral("rightToLeft")));
    // Equality includes the revision, so this also shows that a second generate starts again at 1
    // instead of counting on.
    EXPECT_EQ(ltr, rtl);
    EXPECT_EQ(ltr.pages.front().kind, QStringLiteral("picture-book"));
    // An unknown kind does not fail; it takes the picture-book path.
    const LayoutProposal other = finish(notifier().generate(QStringLiteral("storybook"), kProviderPage, kScript, std::nullopt));
    EXPECT_EQ(other.pages.front().kind, QStringLiteral("picture-book"));
    const LayoutProposal comicLtr = finish(notifier().generate(QStringLiteral("comic"), kProviderPage, kScript, std::nullopt));
    const LayoutProposal comicRtl = finish(notifier().generate(QStringLiteral("comic"), kProviderPage, kScript, std::nullopt, QStringLiteral("rightToLeft")));
    // The same script and page size give different comics, so the equality above comes from the
    // kind and not from a direction that has no effect.
    EXPECT_NE(comicLtr, comicRtl);
}

TEST_F(StoryAssistStateTest, AFailedGenerateRecordsItsTextAndKeepsThePreviousRun)
{
    finish(notifier().generate(QStringLiteral("comic"), kProviderPage, kScript, QStringLiteral("Night Watch")));
    // The marker number does not fit into 64 bits, which makes the parser throw. The exception
    // reaches the caller and its text is also recorded in the state.
    EXPECT_THROW(finish(notifier().generate(QStringLiteral("picture-book"), kProviderPage, QStringLiteral("[PAGE 99999999999999999999]"), std::nullopt)),
                 protocol::FormatError);
    const StoryAssistState state = notifier().state();
    ASSERT_TRUE(state.error);
    EXPECT_TRUE(state.error->contains(QStringLiteral("99999999999999999999")));
    // The failed call asked for a picture book with other text, yet kind and source are still
    // those of the first run. A state written before parsing had succeeded would break this.
    EXPECT_EQ(state.bookKind, QStringLiteral("comic"));
    EXPECT_EQ(state.source->text, kScript);
    // The next successful run clears it.
    finish(notifier().generate(QStringLiteral("comic"), kProviderPage, kScript, std::nullopt));
    EXPECT_FALSE(notifier().state().error);
}

TEST_F(StoryAssistStateTest, ReRunNeedsAProposalAndAPageSize)
{
    // The exception is caught by hand so that its message can be compared; ADD_FAILURE is reached
    // only if nothing was thrown.
    try {
        finish(notifier().rerun(kScript));
        ADD_FAILURE() << "no proposal yet";
    } catch (const StateError &error) {
        EXPECT_STREQ(error.what(), "No proposal to re-run. Call generate() first.");
    }
    finish(notifier().generate(QStringLiteral("comic"), kProviderPage, kScript, std::nullopt));
    StoryAssistState withoutSize = notifier().state();
    // Writing back a copy without its size gives a state that has a proposal but no page size,
    // which reaches the second check of the re-run.
    withoutSize.pageSize.reset();
    notifier().setState(withoutSize);
    try {
        // The added character changes the digest, so the call cannot end early as unchanged.
        finish(notifier().rerun(kScript + u'!'));
        ADD_FAILURE() << "no page size";
    } catch (const StateError &error) {
        EXPECT_STREQ(error.what(), "No page size recorded for the pending proposal.");
    }
}

TEST(StoryAssistStateCopy, ReplacesWhatIsGivenAndKeepsAnErrorOnlyWhenGiven)
{
    StoryAssistState state;
    state.error = QStringLiteral("old");
    state.bookKind = QStringLiteral("comic");
    // A copy keeps the other fields when they are not given, but drops the error, so an old
    // message does not outlive the next change of state.
    EXPECT_EQ(state.copyWith({}).error, std::nullopt);
    EXPECT_EQ(state.copyWith({.error = QStringLiteral("new")}).error, QStringLiteral("new"));
    // clearError wins even when a new error is passed along with it.
    EXPECT_EQ(state.copyWith({.clearError = true, .error = QStringLiteral("new")}).error, std::nullopt);
    const StoryAssistState copy = state.copyWith({.readingDirection = QStringLiteral("rightToLeft")});
    EXPECT_EQ(copy.readingDirection, QStringLiteral("rightToLeft"));
    EXPECT_EQ(copy.bookKind, QStringLiteral("comic"));
}

} // namespace
} // namespace brevadine::app
