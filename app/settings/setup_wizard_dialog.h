// app/settings/setup_wizard_dialog.h: the first-run set-up of a new account in six steps: welcome,
// pen name, colour scheme and accent, first project, first book, AI on or off. Each finished
// step is recorded on the profile, so an interrupted set-up resumes where it stopped; a failed
// save is told in place and the wizard stays on its step.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <optional>

class QLabel;
class QStackedWidget;
class QWidget;

namespace brevadine::app {

class DialogTextField;
class SettingsSwitch;

class SetupWizardDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr int kStepCount = 6;

    SetupWizardDialog(ProviderContainer &container, int setupStep, QWidget *parent);

    // True when the author finished, false for "Skip for now", none when closed otherwise.
    static QCoro::Task<std::optional<bool>> show(ProviderContainer &container, QWidget *parent, int setupStep);
    // The step the wizard opens at for a stored setup step, with or without a current project.
    [[nodiscard]] static int startStep(int setupStep, bool hasProject);

    [[nodiscard]] int currentStep() const { return m_step; }
    [[nodiscard]] DialogButton *primaryButton() const { return m_primary; }
    [[nodiscard]] DialogButton *backButton() const { return m_back; }
    [[nodiscard]] QPushButton *skipButton() const { return m_skip; }
    [[nodiscard]] DialogTextField *penNameField() const { return m_penName; }
    [[nodiscard]] DialogTextField *projectField() const { return m_projectName; }
    [[nodiscard]] DialogTextField *bookField() const { return m_bookTitle; }
    [[nodiscard]] SettingsSwitch *aiSwitch() const { return m_aiSwitch; }
    [[nodiscard]] QLabel *stepError() const { return m_stepError; }   // a failed save, told in place
    [[nodiscard]] const std::optional<protocol::Project> &project() const { return m_project; }

protected:
    void setBusy(bool busy) override;
    void changeEvent(QEvent *event) override;   // the frame restyled for a new accent

private:
    QWidget *welcomePage();
    QWidget *penNamePage();
    QWidget *appearancePage();
    QWidget *projectPage();
    QWidget *bookPage();
    QWidget *aiPage();
    void goTo(int step);
    void paintProgress();   // the step line and the bars done so far, in the accent
    void showProject();
    QCoro::Task<> next();
    void back();

    int m_step = 0;
    std::optional<protocol::AuthorProfile> m_profile;   // the author being set up, as the wizard opened
    std::optional<protocol::Project> m_project;
    bool m_aiChoice = false;
    QLabel *m_stepLine;
    QLabel *m_stepTitle;
    std::vector<QWidget *> m_bars;
    QStackedWidget *m_pages;
    QLabel *m_stepError;
    DialogTextField *m_penName;
    DialogTextField *m_projectName;
    QWidget *m_projectCreated;
    QLabel *m_projectCreatedText;
    DialogTextField *m_bookTitle;
    QLabel *m_bookIntro;
    SettingsSwitch *m_aiSwitch;
    QLabel *m_aiLabel;
    DialogButton *m_back;
    QPushButton *m_skip;
    DialogButton *m_primary;
};

} // namespace brevadine::app
