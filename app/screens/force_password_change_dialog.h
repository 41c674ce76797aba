// app/screens/force_password_change_dialog.h: the dialog an author whom the server marks must
// pass before entering: set a new password that meets the rules, or sign out. Nothing else
// closes it.
#pragma once

#include "app/theme/brevadine_colors.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QCoroTask>

namespace brevadine::protocol {
class Client;
class SessionManager;
}

namespace brevadine::app {

class ForcePasswordChangeDialog : public QDialog
{
    Q_OBJECT
public:
    // Ends with closedWith(true) when the password was set, closedWith(false) when the author
    // signed out instead; it then deletes itself.
    ForcePasswordChangeDialog(protocol::Client &client, protocol::SessionManager &sessions, const BrevadineColors &colors,
                              QWidget *parent = nullptr);

    // The new password meets every rule and equals the confirmation.
    [[nodiscard]] bool isValid() const;
    [[nodiscard]] bool isBusy() const { return m_busy; }

    void reject() override {}   // Escape does not dismiss it

signals:
    void closedWith(bool passwordSet);

protected:
    void closeEvent(QCloseEvent *event) override;   // nor does the window's close

private:
    void finish(bool passwordSet);
    QCoro::Task<> submit();
    QCoro::Task<> signOutInstead();
    void refresh();

    protocol::Client &m_client;
    protocol::SessionManager &m_sessions;
    QLineEdit *m_password;
    QLineEdit *m_confirmation;
    QLabel *m_rules;
    QLabel *m_mismatch;
    QLabel *m_error;
    QPushButton *m_submit;
    QPushButton *m_signOut;
    bool m_busy = false;
};

} // namespace brevadine::app
