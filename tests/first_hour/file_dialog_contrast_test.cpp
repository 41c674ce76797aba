// tests/first_hour/file_dialog_contrast_test.cpp: Qt's own file dialog in the application as
// main() starts it, in each built-in palette, asked for over the main window and over one of the
// application's dialogs (whose style sheet reaches the windows it opens): its drop-downs ("Look
// in", the file types) and its buttons read on what they are drawn on. Pictures go to
// build/screenshots/.
#include "app/dialogs/brevadine_dialog.h"
#include "app/import/file_questions.h"
#include "app/shell/my_app.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_palette.h"
#include "tests/first_hour/first_hour_fixture.h"
#include "tests/protocol/client/task_runner.h"

#include <QComboBox>
#include <QFileDialog>

namespace brevadine::app {
namespace {

using namespace first_hour;

// Runs when googletest registers the tests, before any fixture exists; plain std::string keeps the
// parameter printable and usable as a test name.
std::vector<std::string> fileDialogPaletteIds()
{
    std::vector<std::string> ids;
    for (const BrevadinePalette &palette : BrevadinePalette::builtIns())
        ids.push_back(palette.id.toStdString());
    return ids;
}

class FileDialogPaletteContrast : public FirstHourRun, public ::testing::WithParamInterface<std::string>
{
protected:
    // The attribute belongs to the whole process, so the destructor clears it again for tests that
    // follow. Without it the platform could show its own dialog, whose parts are not widgets the
    // checks can reach.
    FileDialogPaletteContrast() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }   // the dialog the author met
    ~FileDialogPaletteContrast() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    // The question hands back only a pending answer, so the dialog is looked up among the
    // top-level widgets. Hidden ones are passed over; null means none is up yet, and callers poll.
    static QFileDialog *shownFileDialog()
    {
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QFileDialog *>(shown); found && found->isVisible())
                return found;
        return nullptr;
    }
};

TEST_P(FileDialogPaletteContrast, ItsDropDownsAndButtonsRead)
{
    const BrevadinePalette &palette = BrevadinePalette::byId(QString::fromStdString(GetParam()));
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    ShellWindow &window = app->window();
    finish(themePaletteProvider.notifier(app->container()).setPalette(palette));
    // Colours read during the theme's animation would be in-between ones, so both the provider's
    // value and a stopped animation are awaited. The root is looked up on each poll, not kept
    // across the switch.
    ASSERT_TRUE(spinUntil([&] {
        auto *root = window.findChild<MyApp *>();
        return app->container().read(brevadineColorsProvider).surface1 == palette.surface1 && root
               && root->themeAnimation().state() == QAbstractAnimation::Stopped;
    }));

    // Stays open through both passes below, the one over the main window included, until
    // closeWith() ends its run.
    auto *frame = new BrevadineDialog(app->container(), QStringLiteral("Import"), BrevadineDialog::kSmallWidth, &window);
    auto framed = protocol::testing::start(frame->run());
    ASSERT_TRUE(spinUntil([&] { return frame->isVisible(); }));
    const std::vector<std::pair<const char *, QWidget *>> parents{{"window", &window}, {"dialog", frame}};
    for (const auto &[name, parent] : parents) {
        SCOPED_TRACE(name);
        const OpenFilesQuestion question{QStringLiteral("Select Markdown File"), {QStringLiteral("md")}, false};
        auto asked = protocol::testing::start(app->container().read(fileQuestionsProvider).openFiles(parent, question));
        QFileDialog *dialog = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (dialog = shownFileDialog()) != nullptr; }));
        auto *lookIn = dialog->findChild<QComboBox *>(QStringLiteral("lookInCombo"));
        // A missing combo box fails this wait instead of being dereferenced, and an empty one
        // would leave no text to measure.
        ASSERT_TRUE(spinUntil([&] { return lookIn && lookIn->isVisible() && !lookIn->currentText().isEmpty(); }));
        EXPECT_EQ(unreadableDropDowns(*dialog), QStringList());
        EXPECT_EQ(unreadableTexts(*dialog), QStringList());
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // save() creates no folders. Offscreen, the first pass writes
        // first-hour-offscreen-file-dialog-<palette id>-over-window.png.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(dialog->grab().save(folder.filePath(shotName(QStringLiteral("file-dialog-%1-over-%2").arg(palette.id, QLatin1String(name))) + QStringLiteral(".png"))));
        // Rejecting answers the question with an empty list. Waiting for that answer finishes this
        // pass before the next one searches for its own dialog.
        dialog->reject();
        ASSERT_TRUE(spinUntil([&] { return asked->done; }));
        EXPECT_TRUE(asked->get().isEmpty());
    }
    frame->closeWith(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return framed->done; }));
}

// Each palette id becomes the test's name suffix, so ids must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BuiltIns, FileDialogPaletteContrast, ::testing::ValuesIn(fileDialogPaletteIds()),
                         [](const auto &info) { return info.param; });

} // namespace
} // namespace brevadine::app
