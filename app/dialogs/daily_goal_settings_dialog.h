// app/dialogs/daily_goal_settings_dialog.h: the number of words the author means to write each day.
// Answers true when a new goal was saved, false when the goal was confirmed unchanged, none when
// cancelled or dismissed. Online only.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

namespace brevadine::app {

class DialogTextField;

class DailyGoalSettingsDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    DailyGoalSettingsDialog(ProviderContainer &container, qint64 currentGoal, QWidget *parent);
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, qint64 currentGoal);

protected:
    void setBusy(bool busy) override;

private:
    void save();

    qint64 m_current;
    DialogTextField *m_goal;
    DialogButton *m_save;
};

} // namespace brevadine::app
