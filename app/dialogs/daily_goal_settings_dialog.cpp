// app/dialogs/daily_goal_settings_dialog.cpp
#include "app/dialogs/daily_goal_settings_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/state/author_actions.h"

namespace brevadine::app {

// Asks for a daily word goal in a single field and saves it if it differs from the current one.
// The field's check and save() both read the text with parseWholeNumber, so a text that passed the
// check can be dereferenced without another test. Return and the Save button lead to the same
// save(), and setBusy() locks the field while the update runs.
DailyGoalSettingsDialog::DailyGoalSettingsDialog(ProviderContainer &container, qint64 currentGoal, QWidget *parent)
    : BrevadineDialog(container, tr("Daily Word Goal"), kSmallWidth, parent), m_current(currentGoal),
      m_goal(new DialogTextField(*this, FieldDecoration{tr("Word Goal"), tr("e.g. 1000"), "edit_note"}))
{
    m_goal->edit()->setObjectName(QStringLiteral("goalField"));
    m_goal->edit()->setText(QString::number(currentGoal));
    // This is a hint for on-screen keyboards and doesn't stop other characters, so the check is
    // still needed.
    m_goal->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // An empty answer means the text passed. "0" and "-5" pass, while "1,000" and "12.5" don't.
    m_goal->setCheck([](const QString &text) {
        if (text.trimmed().isEmpty())
            return tr("Please enter a goal");
        return parseWholeNumber(text) ? QString() : tr("Please enter a valid number");   // no bounds
    });
    setContent(dialogForm({}, {m_goal}, true));
    setFirstFocus(m_goal->edit());
    DialogButton *cancel = addAction(tr("Cancel"), false);   // pressable while busy
    m_save = addAction(tr("Save"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_goal->edit(), &QLineEdit::returnPressed, this, [this] { save(); });
}

QCoro::Task<BrevadineDialog::Result> DailyGoalSettingsDialog::show(ProviderContainer &container, QWidget *parent, qint64 currentGoal)
{
    auto *dialog = new DailyGoalSettingsDialog(container, currentGoal, parent);
    co_return co_await dialog->run();
}

void DailyGoalSettingsDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_goal->edit()->setEnabled(!busy);
    m_save->setLoading(busy);
}

void DailyGoalSettingsDialog::save()
{
    if (isBusy() || !m_goal->validate())
        return;
    const qint64 goal = *parseWholeNumber(m_goal->text());
    // Numbers are compared, not texts: with a goal of 1000, "+1000" and "0x3E8" count as unchanged
    // and no request is sent.
    if (goal == m_current) {
        closeWith(false);
        return;
    }
    perform([&container = container(), goal] { return AuthorActions::updateDailyWordGoal(container, goal); },
                     tr("Error updating daily goal: "));
}

} // namespace brevadine::app
