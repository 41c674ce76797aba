// tests/export_dialogs/fixed_layout_output_steps_test.cpp: the steps both studios' outputs share:
// the failure text for each format and mode of either studio, and the save before an output
// through every way a pending save can end, the studio going away included.
#include "app/comic_studio/comic_book_output_menus.h"
#include "app/export/fixed_layout_output_steps.h"
#include "app/picture_studio/picture_book_output_menu.h"
#include "export/errors.h"
#include "protocol/client/notice_text.h"

#include <QCoroTask>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// Two shared coroutines are run to their end against tables of cases. For the failure text, a
// small task either finishes or throws a prepared exception, and the optional text that comes back
// is compared. For the save before an output, a fake studio supplies the callbacks, which change
// its own flags as they run, so a row describes how the save ends and the counters show which
// steps were taken. The callbacks point back at the studio, which therefore has to outlive the
// task.
QCoro::Task<> outputStepsRun(std::exception_ptr error)
{
    if (error)
        std::rethrow_exception(error);
    // Makes this function a coroutine, so the exception above is kept in the task and comes out
    // where the task is awaited, not where it is created.
    co_return;
}

// Runs the event loop until the task is done, so a plain test body can check what a coroutine
// returns.
template <typename Value>
Value outputStepsResult(QCoro::Task<Value> task)
{
    return QCoro::waitFor(std::move(task));
}

TEST(FixedLayoutOutputSteps, AFailureIsNamedByFormatAndModeInEitherStudio)
{
    struct Row
    {
        FixedLayoutOutputKind kind;
        // True asks for the wording of an export, false for that of a preview.
        bool allowExport;
        const char *prefix;
    };
    // Each format appears twice, once as an export and once as a preview, and the two rows come
    // from different studios, so the prefix has to depend on the format and mode alone.
    const Row rows[] = {
        {fixedLayoutOutputKind(ComicBookExportFormat::pdf), true, "Export failed: "},
        {fixedLayoutOutputKind(PictureBookOutputFormat::pdf), false, "Preview failed: "},
        {fixedLayoutOutputKind(PictureBookOutputFormat::epub), true, "EPUB export failed: "},
        {fixedLayoutOutputKind(ComicBookExportFormat::epub), false, "EPUB preview failed: "},
        {fixedLayoutOutputKind(ComicBookExportFormat::printCoverPdf), true, "Print cover export failed: "},
        {fixedLayoutOutputKind(PictureBookOutputFormat::printCoverPdf), false, "Print cover preview failed: "},
    };
    const std::exception_ptr error = std::make_exception_ptr(exporter::StateError(QStringLiteral("The print cover could not be read.")));
    for (const Row &row : rows) {
        const std::optional<QString> failure = outputStepsResult(fixedLayoutOutputFailure(row.kind, row.allowExport, outputStepsRun(error)));
        ASSERT_TRUE(failure) << row.prefix;
        // The end of the text is taken from noticeText, so this pins the prefix and how the parts
        // are joined, not the wording of the error.
        EXPECT_EQ(*failure, QString::fromUtf8(row.prefix) + protocol::noticeText(error));
    }
}

TEST(FixedLayoutOutputSteps, AnOutputThatRanThroughOrLostItsStudioHasNoFailure)
{
    // The null pointer stands for a run without an error. FixedLayoutStudioGone is thrown like any
    // other error but must give no text, since no studio is left to show it.
    for (const std::exception_ptr &error : {std::exception_ptr(), std::make_exception_ptr(FixedLayoutStudioGone{})}) {
        const std::optional<QString> failure =
            outputStepsResult(fixedLayoutOutputFailure(ComicBookExportFormat::epub, true, outputStepsRun(error)));
        EXPECT_FALSE(failure) << failure.value_or(QString()).toStdString();
    }
}

// A studio's save state as the save before an output sees it.
struct OutputStepsStudio
{
    bool shown = true;
    bool dirty = true;
    bool landingStores = false;   // the save under way already holds the changes
    bool mayStart = true;
    bool saveStores = false;
    bool goneWhileLanding = false;
    bool goneWhileSaving = false;
    int saves = 0;
    // Counts questions and messages that reach the studio after it has gone; it has to stay 0.
    int askedWhenGone = 0;
    std::optional<QString> message;

    FixedLayoutPendingSave steps()
    {
        FixedLayoutPendingSave pending{
            .shown = [this] { return shown; },
            .dirty =
                [this] {
                    askedWhenGone += shown ? 0 : 1;
                    return dirty;
                },
            .landing = [this]() -> QCoro::Task<> {
                // Changes stay unsaved unless the landing save held them: with dirty true and
                // landingStores false, dirty remains true and a new save is needed.
                dirty = dirty && !landingStores;
                shown = !goneWhileLanding;
                co_return;
            },
            .canSave = [this] { return mayStart; },
            .save = [this]() -> QCoro::Task<> {
                ++saves;
                // A failed save does not throw here; it shows only in dirty still being true
                // afterwards.
                dirty = !saveStores;
                shown = !goneWhileSaving;
                co_return;
            },
            .notSaved =
                [this](const QString &reason) {
                    askedWhenGone += shown ? 0 : 1;
                    message = reason;
                },
        };
        return pending;
    }
};

TEST(FixedLayoutOutputSteps, TheSaveBeforeAnOutputGoesOnOnlyOnceNothingIsLeftUnsaved)
{
    struct Row
    {
        const char *name;
        OutputStepsStudio studio;
        bool goesOn;
        int saves;
        bool toldWhy;
    };
    const QString why = QStringLiteral("The changes could not be saved, so nothing was exported.");
    // In "the save fails" the landing leaves the changes, one save runs, they are still unsaved,
    // and the author is told why. In the two rows where the studio goes, the output stops as well
    // but without a message.
    Row rows[] = {
        {"nothing to save", {.dirty = false}, true, 0, false},
        {"the save under way held the changes", {.landingStores = true}, true, 0, false},
        {"a new save stores them", {.saveStores = true}, true, 1, false},
        {"the save fails", {}, false, 1, true},
        {"no save may start", {.mayStart = false}, false, 0, true},
        {"the studio went while the save landed", {.goneWhileLanding = true}, false, 0, false},
        {"the studio went while it saved", {.goneWhileSaving = true}, false, 1, false},
    };
    // The rows are not const because running the steps changes the studio inside each row, and the
    // checks below read its counters.
    for (Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outputStepsResult(saveBeforeFixedLayoutOutput(row.studio.steps())), row.goesOn);
        EXPECT_EQ(row.studio.saves, row.saves);
        EXPECT_EQ(row.studio.message, row.toldWhy ? std::optional(why) : std::nullopt);
        EXPECT_EQ(row.studio.askedWhenGone, 0);
    }
}

} // namespace
} // namespace brevadine::app
