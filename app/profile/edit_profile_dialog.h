// app/profile/edit_profile_dialog.h: the edit-profile dialog: the "Profile" tab (picture, pen
// name, bio, website, public switch, published works), saved in one ordered sequence by Save,
// and the "Notifications" tab, whose choices are stored at once.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/profile/profile_save.h"
#include "protocol/records.h"

#include <QAbstractButton>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;

namespace brevadine::app {

class AvatarCircle;
class DialogTextField;
class NotificationSettingsTab;
class WorksEditor;

struct EditProfileInput
{
    protocol::Uuid authorId;
    QString penName;
    std::optional<QString> avatarUrl;
    std::optional<QString> bio;
    std::optional<QString> websiteUrl;
    bool isPublic = false;
    protocol::RecordList<protocol::PublishedWork> works;
};

// The round picture with its camera badge; a click picks a new one.
class AvatarPicker : public QAbstractButton
{
    Q_OBJECT
public:
    AvatarPicker(ProviderContainer &container, QWidget *parent = nullptr);
    void showAvatar(const std::optional<QString> &avatarUrl, const std::optional<QString> &file);
    [[nodiscard]] std::optional<QString> shownFile() const { return m_file; }
    [[nodiscard]] QSize sizeHint() const override { return {96, 96}; }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    ProviderContainer &m_container;
    AvatarCircle *m_circle;
    std::optional<QString> m_file;
};

class EditProfileDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    // Stores pen name, picture address, bio, website and the public flag, then reloads the profile.
    using OnSave = std::function<QCoro::Task<>(ProfileFields fields)>;
    // The system's open-file dialog for one image, awaited; none when cancelled.
    using AvatarFilePicker = std::function<QCoro::Task<std::optional<QString>>(QWidget *parent)>;

    EditProfileDialog(ProviderContainer &container, EditProfileInput input, OnSave onSave, QWidget *parent);
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, EditProfileInput input, OnSave onSave);

    void setAvatarPicker(AvatarFilePicker picker) { m_picker = std::move(picker); }
    QCoro::Task<> pickAvatar();
    void save();

    [[nodiscard]] QTabBar *tabs() const { return m_tabs; }
    [[nodiscard]] QLineEdit *penNameField() const;
    [[nodiscard]] QPlainTextEdit *bioField() const { return m_bio; }
    [[nodiscard]] QLineEdit *websiteField() const;
    [[nodiscard]] QCheckBox *publicSwitch() const { return m_public; }
    [[nodiscard]] WorksEditor *worksEditor() const { return m_works; }
    [[nodiscard]] NotificationSettingsTab *notificationsTab() const { return m_notifications; }
    [[nodiscard]] AvatarPicker *avatarPicker() const { return m_avatar; }
    [[nodiscard]] DialogButton *saveButton() const { return m_save; }
    [[nodiscard]] bool isSaving() const { return m_saving; }

private:
    QCoro::Task<> runSave();
    void setSaving(bool saving);

    EditProfileInput m_input;
    OnSave m_onSave;
    AvatarFilePicker m_picker;
    std::shared_ptr<ProfileSave> m_plan;   // shared with a save that outlives the dialog
    std::optional<QString> m_avatarUrl;
    std::optional<QString> m_avatarFile;
    bool m_saving = false;
    QTabBar *m_tabs;
    AvatarPicker *m_avatar;
    DialogTextField *m_penName;
    QPlainTextEdit *m_bio;
    DialogTextField *m_website;
    QCheckBox *m_public;
    WorksEditor *m_works;
    NotificationSettingsTab *m_notifications;
    DialogButton *m_cancel;
    DialogButton *m_save;
};

} // namespace brevadine::app
