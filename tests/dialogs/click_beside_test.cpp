// tests/dialogs/click_beside_test.cpp: a click on the dimmed window beside a dialog, with real
// keys and a real mouse: it closes a dialog the author has not touched, and never one whose
// fields they typed into or changed, which keeps what they wrote.
#include "app/dialogs/edit_timeline_event_dialog.h"
#include "app/dialogs/new_note_and_folder_dialogs.h"
#include "app/dialogs/new_plot_dialog.h"
#include "app/dialogs/new_task_dialog.h"
#include "app/dialogs/rich_text_box.h"
#include "app/dialogs/screenplay_dialogs.h"
#include "richtext/editor/rich_editor.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <functional>

namespace brevadine::app::testing {
namespace {

// Takes each table row through two rounds of one dialog: the first is clicked beside at once and
// must finish, the second is touched by the row's own function and must survive the click with its
// words in place. An opener returns a predicate over the dialog's outcome, so dialogs with
// different result types share one table and one test body. The first dialog has to be gone before
// the second opens, since dialog() searches everything shown over the same window.
class ClickBeside;

struct BesideCase
{
    const char *name;
    // Opens the dialog over the window; hands back whether it has closed.
    std::function<std::function<bool()>(ClickBeside &)> open;
    // What the author does with keys, and what must still be shown afterwards.
    std::function<void(BrevadineDialog &)> touch;
    std::function<bool(BrevadineDialog &)> keeps;
};

class ClickBeside : public DialogFixture, public ::testing::WithParamInterface<BesideCase>
{
public:
    // Hides T, the task's result type, behind a plain bool function. The lambda copies the shared
    // pointer, so the outcome lives as long as the predicate does.
    template<typename T>
    std::function<bool()> opened(QCoro::Task<T> task)
    {
        auto outcome = open(std::move(task));
        return [outcome] { return outcome->done; };
    }
    [[nodiscard]] ProviderContainer &providers() { return *container; }
    // window is protected in DialogFixture and the row lambdas are not members, so they need a
    // public way to it.
    [[nodiscard]] QWidget *host() { return &window; }
    Uuid projectId = serverTree()->id;
};

// Keys go where the focus is, as they do for the author.
void typeAt(QWidget *target, const QString &words)
{
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton);
    target->setFocus();
    // The keys go to whatever holds the focus by now, which can be a child of target or its focus
    // proxy.
    QTest::keyClicks(QApplication::focusWidget(), words);
}

// The lookup waits until the row runs, because no dialog exists when the table is built. Only the
// pointer in name is captured, which holds for string literals.
auto typeInto(const char *name, QString words)
{
    return [name, words](BrevadineDialog &dialog) { typeAt(dialog.findChild<QWidget *>(QString::fromLatin1(name)), words); };
}

auto showsText(const char *name, QString words)
{
    return [name, words](BrevadineDialog &dialog) {
        // Serves one-line and multi-line fields alike; a name that fits neither gives false and so
        // fails the row.
        if (auto *line = dialog.findChild<QLineEdit *>(QString::fromLatin1(name)))
            return line->text() == words;
        if (auto *plain = dialog.findChild<QPlainTextEdit *>(QString::fromLatin1(name)))
            return plain->toPlainText() == words;
        return false;
    };
}

auto openPlot() { return [](ClickBeside &f) { return f.opened(NewPlotDialog::show(f.providers(), f.host())); }; }
auto openTask() { return [](ClickBeside &f) { return f.opened(NewTaskDialog::show(f.providers(), f.host())); }; }

const QString kEditorWords = QStringLiteral("Ask the harbour office.");

const auto kCases = ::testing::Values(
    BesideCase{"folder_name",
               [](ClickBeside &f) { return f.opened(NewPlanningFolderDialog::show(f.providers(), f.host())); },
               typeInto("nameField", QStringLiteral("Act One")), showsText("nameField", QStringLiteral("Act One"))},
    BesideCase{"season_name",
               [](ClickBeside &f) { return f.opened(NewSeasonDialog::show(f.providers(), f.host(), f.projectId, 0)); },
               typeInto("season-name", QStringLiteral("Pilot Season")), showsText("season-name", QStringLiteral("Pilot Season"))},
    BesideCase{"plot_description", openPlot(), typeInto("descriptionField", QStringLiteral("The slow-burn subplot")),
               showsText("descriptionField", QStringLiteral("The slow-burn subplot"))},
    BesideCase{"plot_template_chosen", openPlot(),
               [](BrevadineDialog &dialog) {
                   auto *box = dialog.findChild<QComboBox *>(QStringLiteral("templateField"));
                   box->setFocus();
                   QTest::keyClick(box, Qt::Key_Down);   // a closed drop-down takes the next entry
               },
               [](BrevadineDialog &dialog) { return dialog.findChild<QComboBox *>(QStringLiteral("templateField"))->currentIndex() == 1; }},
    BesideCase{"task_rich_description", openTask(),
               [](BrevadineDialog &dialog) {
                   // The keys enter the raw editor while the check reads RichTextBox, so the row
                   // also proves that the words got from one to the other. contains() leaves room
                   // for what the stored form puts around them.
                   auto *editor = dialog.findChild<richtext::RichEditor *>();
                   editor->rawEditor().setFocus();
                   QTest::keyClicks(&editor->rawEditor(), kEditorWords);
               },
               [](BrevadineDialog &dialog) { return dialog.findChild<RichTextBox *>()->storedText().contains(kEditorWords); }},
    BesideCase{"event_plain_description",
               [](ClickBeside &f) {
                   // No timeline is created for this random id, which is enough here because the
                   // row opens, types and closes but does not save.
                   const TimelineEventDialogInputs inputs{.mode = TimelineCoordinateMode::numeric, .startValue = 0.0, .endValue = 10.0,
                                                          .projectId = f.projectId, .timelineId = Uuid::random()};
                   return f.opened(EditTimelineEventDialog::show(f.providers(), f.host(), inputs));
               },
               typeInto("descriptionField", QStringLiteral("Mara swims for the far bank.")),
               showsText("descriptionField", QStringLiteral("Mara swims for the far bank."))});

TEST_P(ClickBeside, ClosesAnUntouchedDialogAndKeepsATouchedOneWithItsWords)
{
    const BesideCase &row = GetParam();
    const QString name = QString::fromLatin1(row.name);

    const std::function<bool()> untouchedClosed = row.open(*this);
    ASSERT_NE(dialog(), nullptr);
    screenshot(QStringLiteral("click_beside_%1_untouched").arg(name));
    clickBeside();
    EXPECT_TRUE(spinUntil(untouchedClosed)) << "an untouched dialog closes on a click beside it";

    const std::function<bool()> touchedClosed = row.open(*this);
    ASSERT_NE(dialog(), nullptr);
    row.touch(*dialog());
    clickBeside();
    // Lets a closing that the click only queued take effect; without it the checks below could
    // pass too early.
    QApplication::processEvents();
    ASSERT_FALSE(touchedClosed()) << "the click beside threw the author's words away";
    // keeps dereferences the dialog, so the test has to stop here if there is none.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(row.keeps(*dialog()));
    screenshot(QStringLiteral("click_beside_%1_kept").arg(name));

    // The author who means to leave still can, by the close button.
    clickCloseButton();
    EXPECT_TRUE(spinUntil(touchedClosed));
}

// GoogleTest accepts only letters, digits and underscores in these names, and the same strings go
// into the screenshot names.
INSTANTIATE_TEST_SUITE_P(Dialogs, ClickBeside, kCases, [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
