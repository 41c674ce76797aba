// app/settings/api_keys_settings_card.h: the content of Settings' "AI API Keys" card: a row per AI
// platform, where the author stores, verifies, switches and removes a cloud platform's key, and
// connects a model server of their own (tested from this device, or by the server when it can
// reach it). Everything goes through the server; a typed key lives only in its field until it
// is sent, and the field is emptied once the server has it.
#pragma once

#include "app/ai/local_llm_service.h"
#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QLabel>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

#include <vector>

class QCheckBox;
class QComboBox;

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class ProgressRing;
class SettingsSwitch;

// The badge, name, status line and switch both kinds of row start with.
class ApiKeyRowHead : public QWidget
{
    Q_OBJECT
public:
    ApiKeyRowHead(protocol::AiPlatform platform, QWidget *parent = nullptr);
    void show(const protocol::UserApiKeyStatus &status, bool busy);
    [[nodiscard]] QLabel *statusLine() const { return m_status; }
    [[nodiscard]] SettingsSwitch *enabledSwitch() const { return m_switch; }
private:
    QLabel *m_statusIcon;
    QLabel *m_status;
    SettingsSwitch *m_switch;
    QString m_fullStatus;
protected:
    void resizeEvent(QResizeEvent *event) override;
};

// A row's message under it: an error in red, a success in green.
class RowMessage : public QLabel
{
    Q_OBJECT
public:
    explicit RowMessage(QWidget *parent = nullptr);
    void set(const QString &text, bool error);
    void clear();
    [[nodiscard]] bool isError() const { return m_error; }
private:
    bool m_error = false;
};

// What both kinds of row share: the head with its switch over a body of two pages (the form, and
// the actions on what is stored), the message under it, and the calls to the server that hold
// the row busy.
class ApiPlatformRow : public QWidget
{
    Q_OBJECT
public:
    void setStatus(protocol::UserApiKeyStatus status);
    [[nodiscard]] protocol::AiPlatform platform() const { return m_status.platform; }
    [[nodiscard]] ApiKeyRowHead *head() const { return m_head; }
    [[nodiscard]] QPushButton *removeButton() const { return m_remove; }
    [[nodiscard]] RowMessage *message() const { return m_message; }
    [[nodiscard]] bool isEditing() const { return m_editing; }

protected:
    ApiPlatformRow(ProviderContainer &container, protocol::UserApiKeyStatus status, const QString &name, QWidget *parent);
    virtual void refresh() = 0;
    void setMessage(const QString &text, bool error);
    // The actions page: a check and an edit button, then Remove; its pages' parent is m_body.
    [[nodiscard]] QWidget *actionsPage(const QString &check, const QString &checkName, const QString &edit, const QString &editName,
                                       const QString &removeName, QPushButton **checkButton, QPushButton **editButton);
    // Puts the two pages in the body and the message under it.
    void addBody(QWidget *form, QWidget *actions);
    // The form or the actions, the body as high as the page shown.
    void showPage(bool form);
    // A call to the server: the row is busy meanwhile, and the last message goes unless kept.
    void beginCall(bool keepMessage = false);
    void endCall();
    // One call, begun and ended as above; a failure is told as `failurePrefix` and why. The call
    // checks its own guard after each co_await: the row may go meanwhile.
    QCoro::Task<> runCall(std::function<QCoro::Task<>()> call, QString failurePrefix, bool keepMessage = false);
    // A save's or a check's answer: `works` when the server found it working; when the server
    // could not try it, `notTried` and the reason (where the row says so apart); else the
    // server's reason, or `fails` without one.
    void tellOutcome(const protocol::UserApiKeyStatus &answer, const QString &works, const std::optional<QString> &notTried,
                     const QString &fails);
    QCoro::Task<> switchEnabled(bool enabled);
    QCoro::Task<> remove(QString title, QString consequence);

    ProviderContainer &m_container;
    protocol::UserApiKeyStatus m_status;
    ApiKeyRowHead *m_head;
    QStackedWidget *m_body;
    QPushButton *m_remove = nullptr;
    RowMessage *m_message = nullptr;
    bool m_busy = false;
    bool m_editing = false;
    bool m_keepsMessage = false;   // a switch or a remove leaves the last message standing
};

class ApiKeyRow : public ApiPlatformRow
{
    Q_OBJECT
public:
    ApiKeyRow(ProviderContainer &container, protocol::UserApiKeyStatus status, QWidget *parent = nullptr);
    [[nodiscard]] QLineEdit *keyField() const { return m_key; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QPushButton *verifyButton() const { return m_verify; }
    [[nodiscard]] QPushButton *updateButton() const { return m_update; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    void refresh() override;
    QCoro::Task<> save();
    QCoro::Task<> verify();

    QLineEdit *m_key;
    QPushButton *m_save;
    ProgressRing *m_saveRing;
    QPushButton *m_cancel;
    QPushButton *m_verify;
    QPushButton *m_update;
};

class LocalConnectionRow : public ApiPlatformRow
{
    Q_OBJECT
public:
    LocalConnectionRow(ProviderContainer &container, protocol::UserApiKeyStatus status, QWidget *parent = nullptr);
    [[nodiscard]] QLineEdit *addressField() const { return m_address; }
    [[nodiscard]] QLabel *unencryptedNote() const { return m_unencrypted; }
    [[nodiscard]] QPushButton *connectButton() const { return m_connect; }
    [[nodiscard]] QComboBox *modelBox() const { return m_modelBox; }
    [[nodiscard]] QLineEdit *modelField() const { return m_modelField; }
    [[nodiscard]] QPushButton *typeManuallyButton() const { return m_typeManually; }
    [[nodiscard]] QPushButton *chooseFromListButton() const { return m_chooseFromList; }
    [[nodiscard]] QCheckBox *serverReachableBox() const { return m_serverReachable; }
    [[nodiscard]] QLineEdit *keyField() const { return m_key; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QPushButton *testButton() const { return m_test; }
    [[nodiscard]] QPushButton *editButton() const { return m_edit; }
    [[nodiscard]] bool isBusy() const { return m_busy || m_connecting; }
    [[nodiscard]] QStringList modelItems() const;
    [[nodiscard]] QString effectiveModel() const;
    // Whether what the address names is reached in the clear over a network.
    [[nodiscard]] static bool isUnencryptedRemote(const QString &address);

    // How long the device waits for the model server; the tests make it short.
    void setLimits(LocalLlmLimits limits) { m_limits = limits; }

private:
    void refresh() override;
    void refreshModels();
    [[nodiscard]] std::optional<QString> keyOrNull() const;
    QCoro::Task<> connectToServer();
    QCoro::Task<> save();
    QCoro::Task<> verify();

    LocalLlmLimits m_limits;
    QLineEdit *m_address;
    QLabel *m_unencrypted;
    QPushButton *m_connect;
    ProgressRing *m_connectRing;
    QStackedWidget *m_modelStack;
    QComboBox *m_modelBox;
    QLineEdit *m_modelField;
    QPushButton *m_typeManually;
    QPushButton *m_chooseFromList;
    QCheckBox *m_serverReachable;
    QLineEdit *m_key;
    QPushButton *m_save;
    ProgressRing *m_saveRing;
    QPushButton *m_cancel;
    QPushButton *m_test;
    QPushButton *m_edit;
    QStringList m_models;
    QString m_selectedModel;
    bool m_manualEntry = false;
    bool m_deviceVerified = false;
    std::optional<QString> m_deviceError;
    bool m_connecting = false;
};

class ApiKeysSettingsCard : public QWidget
{
    Q_OBJECT
public:
    explicit ApiKeysSettingsCard(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] ApiKeyRow *keyRow(protocol::AiPlatform platform) const;
    [[nodiscard]] LocalConnectionRow *localRow(protocol::AiPlatform platform) const;
    [[nodiscard]] QLabel *loadError() const { return m_error; }
    [[nodiscard]] bool isLoading() const;
private:
    void refresh();

    ProviderContainer &m_container;
    QVBoxLayout *m_layout;
    ProgressRing *m_spinner;
    QLabel *m_error;
    QWidget *m_rows = nullptr;
    std::vector<ApiKeyRow *> m_keyRows;
    std::vector<LocalConnectionRow *> m_localRows;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
