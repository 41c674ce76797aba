// app/profile/edit_profile_dialog.cpp
#include "app/profile/edit_profile_dialog.h"

#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/file_dialog_awaiter.h"
#include "app/profile/avatar_circle.h"
#include "app/profile/avatar_file.h"
#include "app/profile/notification_settings_tab.h"
#include "app/profile/works_editor.h"
#include "app/state/session_state.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::PublishedWork;

namespace {

// Builds the profile form, fills it from the input and turns its contents into one save. Picking a
// picture only records its path; the upload reads the file when Save runs. Save copies the form's
// values, the works list and a set of server calls into locals and hands them to the shared plan,
// so nothing in flight needs the dialog. pickAvatar() and runSave() test a QPointer to the dialog
// after their waits before touching a member again.
QCoro::Task<std::optional<QString>> pickImage(std::shared_ptr<FileDialogFolder> folder, QWidget *parent)
{
    QCoro::Task<QStringList> asked = askOpenPaths(std::move(folder), parent, QObject::tr("Choose a profile picture"),
                                                  QObject::tr("Images (*.png *.jpg *.jpeg *.webp)"), QFileDialog::ExistingFile);
    const QStringList paths = co_await std::move(asked);
    // Only the first path counts. An empty list and a list whose first entry is an empty text both
    // come out as nullopt, while a list holding /pics/me.png gives that path.
    co_return paths.isEmpty() || paths.constFirst().isEmpty() ? std::nullopt : std::optional(paths.constFirst());
}

// Looks the client up anew at each call and turns a null one into an exception, so callers can use
// the reference without a test. Nothing here keeps the reference for a later call.
protocol::Client &client(ProviderContainer &container)
{
    protocol::Client *client = container.read(clientProvider);
    if (!client)
        throw std::runtime_error("Not connected to the server");
    return *client;
}

// The file is read here, during the save, so it can have changed or gone since it was picked. The
// bytes and the name live in the coroutine frame until the upload ends. /pics/me.png is sent as
// me.png.
QCoro::Task<QString> uploadAvatar(ProviderContainer &container, QString path)
{
    const QByteArray bytes = readAvatarFile(path);   // refused by its size before it is read
    const QString name = QFileInfo(path).fileName();
    co_return co_await client(container).fileUpload.uploadAvatar(bytes, name);
}

QCoro::Task<> addWork(ProviderContainer &container, protocol::Uuid authorId, PublishedWork work)
{
    co_await client(container).social.addPublishedWork(authorId, work);
}

QCoro::Task<> updateWork(ProviderContainer &container, PublishedWork work)
{
    co_await client(container).social.updatePublishedWork(work);
}

// A free coroutine holding the plan: a save goes on with its calls when the dialog is closed.
QCoro::Task<> runPlan(std::shared_ptr<ProfileSave> plan, ProfileSaveCalls calls, ProfileFields fields,
                      protocol::RecordList<PublishedWork> works, std::optional<QString> avatarFile)
{
    co_await plan->run(std::move(calls), std::move(fields), std::move(works), std::move(avatarFile));
}

// Called inside a catch: the failure in hand, in the author's words.
QString errorText()
{
    return protocol::noticeText(std::current_exception());
}

} // namespace

AvatarPicker::AvatarPicker(ProviderContainer &container, QWidget *parent)
    : QAbstractButton(parent), m_container(container),
      m_circle(new AvatarCircle(44, {"person", QColor(10, 11, 18, 77), QColor(10, 11, 18, 20), 40}, this))
{
    setObjectName(QStringLiteral("avatarPicker"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Profile picture"));
    m_circle->move(4, 4);
    m_circle->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A picked file goes before the stored picture. m_file is written in both cases, so after a call
// without a file shownFile() gives none, even if one was shown before.
void AvatarPicker::showAvatar(const std::optional<QString> &avatarUrl, const std::optional<QString> &file)
{
    m_file = file;
    if (file)
        m_circle->showFile(*file);
    else
        m_circle->showAvatar(m_container, avatarUrl);
}

void AvatarPicker::paintEvent(QPaintEvent *)
{
    // The camera badge on the circle's lower right, ringed in white.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF badge(4 + 88 - 28, 4 + 88 - 28, 28, 28);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(0xFF30344B));
    painter.drawEllipse(badge);
    common::Icon("photo_camera", Qt::white).paint(painter, badge.adjusted(6, 6, -6, -6));
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0xFF30344B), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(2, 2, 92, 92));
    }
}

// Initialisation follows the declaration order in the class: m_input takes over the input first,
// and m_plan and m_avatarUrl then read from m_input, since the parameter has been moved from.
// m_works and m_save are set only in the body, so setSaving() must not run before that.
EditProfileDialog::EditProfileDialog(ProviderContainer &container, EditProfileInput input, OnSave onSave, QWidget *parent)
    : BrevadineDialog(container, tr("Edit Profile"), 560, parent), m_input(std::move(input)), m_onSave(std::move(onSave)),
      m_picker(std::bind_front(pickImage, container.read(fileDialogFolderProvider))), m_plan(std::make_shared<ProfileSave>(m_input.works)),
      m_avatarUrl(m_input.avatarUrl),
      m_tabs(new QTabBar), m_avatar(new AvatarPicker(container)),
      m_penName(new DialogTextField(*this, FieldDecoration{tr("Pen Name"), tr("Your author name"), std::nullopt})),
      m_bio(new QPlainTextEdit),
      m_website(new DialogTextField(*this, FieldDecoration{tr("Website"), QStringLiteral("https://yourwebsite.com"), std::nullopt})),
      m_public(new QCheckBox), m_notifications(new NotificationSettingsTab(container))
{
    setObjectName(QStringLiteral("editProfileDialog"));
    QPointer<EditProfileDialog> guard(this);
    m_works = new WorksEditor(m_input.authorId, m_input.works, [guard](const PublishedWork &work, std::function<void()> remove) {
        if (!guard)
            return;
        // This coroutine captures nothing and gets all it needs as parameters. Parameters are
        // copied into the coroutine frame, while captures would live in the temporary lambda,
        // which is gone at the end of this statement while the question is still open. The title
        // is copied too, because work is only a reference.
        [](QPointer<EditProfileDialog> dialog, QString title, std::function<void()> remove) -> QCoro::Task<> {
            const bool yes = co_await ConfirmDeleteDialog::show(dialog->container(), dialog, QObject::tr("Delete published work?"),
                                                                QStringLiteral("\"") + title + QObject::tr("\" will be removed from your public profile."));
            // The dialog may have gone while the question was open; remove belongs to its editor
            // and is then not called.
            if (yes && dialog)
                remove();
        }(guard, work.title, std::move(remove));
    });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_tabs->setObjectName(QStringLiteral("editProfileTabs"));
    m_tabs->addTab(tr("Profile"));
    m_tabs->addTab(tr("Notifications"));
    m_tabs->setExpanding(true);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { color: rgba(10, 11, 18, 115); padding: 8px 16px; font-weight: 600; }"
                                         "QTabBar::tab:selected { color: #0A0B12; border-bottom: 2px solid #0A0B12; }"));
    column->addWidget(m_tabs);
    auto *pages = new QStackedWidget;
    pages->setFixedHeight(480);
    column->addWidget(pages);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("profilePage"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *profile = new QWidget;
    auto *form = new QVBoxLayout(profile);
    form->setSpacing(16);
    form->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_penName->edit()->setObjectName(QStringLiteral("penNameField"));
    m_penName->edit()->setText(m_input.penName);
    m_penName->edit()->addAction(common::Icon("person", QColor(10, 11, 18, 140), 20), QLineEdit::LeadingPosition);
    m_penName->edit()->setProperty("leadingIcon", true);
    form->addWidget(m_penName);
    auto *bioBox = new QWidget;
    auto *bioColumn = new QVBoxLayout(bioBox);
    bioColumn->setContentsMargins(0, 0, 0, 0);
    bioColumn->setSpacing(4);
    auto *bioLabel = new QLabel(tr("Bio"));
    bioLabel->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; color: rgba(10, 11, 18, 166);"));
    bioColumn->addWidget(bioLabel);
    m_bio->setObjectName(QStringLiteral("bioField"));
    m_bio->setPlaceholderText(tr("A short bio visible on your public profile"));
    // An absent bio and an empty one look the same here, and runSave() sends both as an empty
    // text.
    m_bio->setPlainText(m_input.bio.value_or(QString()));
    m_bio->setAccessibleName(tr("Bio"));
    m_bio->setTabChangesFocus(true);
    m_bio->setMinimumHeight(56);
    m_bio->setMaximumHeight(96);
    m_bio->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: #0A0B12; border: 1px solid rgba(10, 11, 18, 40); "
                                        "border-radius: 8px; padding: 6px; font-size: 14px; }"
                                        "QPlainTextEdit:focus { border: 1px solid #30344B; }"));
    bioColumn->addWidget(m_bio);
    form->addWidget(bioBox);
    m_website->edit()->setObjectName(QStringLiteral("websiteField"));
    m_website->edit()->setText(m_input.websiteUrl.value_or(QString()));
    m_website->edit()->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_website->edit()->addAction(common::Icon("public", QColor(10, 11, 18, 140), 20), QLineEdit::LeadingPosition);
    m_website->edit()->setProperty("leadingIcon", true);
    form->addWidget(m_website);

    auto *toggle = new QWidget;
    toggle->setObjectName(QStringLiteral("publicToggle"));
    toggle->setAttribute(Qt::WA_StyledBackground);
    toggle->setStyleSheet(QStringLiteral("QWidget#publicToggle { background: rgba(10, 11, 18, 10); border-radius: 8px; }"));
    auto *toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(12, 10, 12, 10);
    auto *toggleTexts = new QVBoxLayout;
    auto *toggleTitle = new QLabel(tr("Public Profile"));
    toggleTitle->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: #0A0B12;"));
    auto *toggleText = new QLabel(tr("Appear in the author directory so readers can discover your work."));
    toggleText->setWordWrap(true);
    toggleText->setStyleSheet(QStringLiteral("font-size: 12px; color: rgba(10, 11, 18, 140);"));
    toggleTexts->addWidget(toggleTitle);
    toggleTexts->addWidget(toggleText);
    toggleRow->addLayout(toggleTexts, 1);
    m_public->setObjectName(QStringLiteral("publicSwitch"));
    m_public->setAccessibleName(tr("Public Profile"));
    m_public->setChecked(m_input.isPublic);
    toggleRow->addWidget(m_public);
    form->addWidget(toggle);
    form->addWidget(m_works);
    form->addStretch(1);
    scroll->setWidget(profile);
    pages->addWidget(scroll);
    pages->addWidget(m_notifications);
    // The tab's index is used directly as the page's index: 0 is the form, 1 the notifications. A
    // new tab therefore needs its page added at the same position in the stack.
    connect(m_tabs, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);
    setContent(content);
    setFirstFocus(m_penName->edit());

    m_avatar->showAvatar(m_avatarUrl, std::nullopt);
    connect(m_avatar, &QAbstractButton::clicked, this, [this] { pickAvatar(); });
    connect(m_penName->edit(), &QLineEdit::returnPressed, m_bio, qOverload<>(&QWidget::setFocus));
    connect(m_website->edit(), &QLineEdit::returnPressed, m_public, qOverload<>(&QWidget::setFocus));
    m_cancel = addAction(tr("Cancel"), false);
    m_save = addAction(tr("Save"), true);
    m_save->setObjectName(QStringLiteral("saveProfileButton"));
    // Cancel stays usable during a save: closing then drops only the window, while the plan runs
    // on with its own copies.
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_save, &QPushButton::clicked, this, &EditProfileDialog::save);
}

QCoro::Task<> EditProfileDialog::show(ProviderContainer &container, QWidget *parent, EditProfileInput input, OnSave onSave)
{
    auto *dialog = new EditProfileDialog(container, std::move(input), std::move(onSave), parent);
    co_await dialog->run();
}

QLineEdit *EditProfileDialog::penNameField() const
{
    return m_penName->edit();
}

QLineEdit *EditProfileDialog::websiteField() const
{
    return m_website->edit();
}

// Lets the author choose a file and shows it, without sending anything. Does nothing during a save
// or when no picker is set, which happens if setAvatarPicker() was given an empty function.
QCoro::Task<> EditProfileDialog::pickAvatar()
{
    if (m_saving || !m_picker)
        co_return;
    QPointer self(this);
    QCoro::Task<std::optional<QString>> picked = m_picker(this);
    const std::optional<QString> path = co_await std::move(picked);
    // The state can change while the file dialog is open, so all is tested again. self comes first
    // because isShown() and m_saving read the dialog. A file arriving during a save is dropped:
    // that save has already taken its copy of m_avatarFile.
    if (!self || !isShown() || m_saving || !path || path->isEmpty())
        co_return;
    // A picture above the limit is turned away by its size, before it is read or shown.
    if (const QString refusal = avatarFileRefusal(*path); !refusal.isEmpty()) {
        showNotice(refusal);
        co_return;
    }
    // From here the stored address is cleared, so m_avatarUrl and m_avatarFile are never both set.
    // The file stays set after a failed save and goes along with the next one.
    m_avatarFile = path;
    m_avatarUrl.reset();
    m_avatar->showAvatar(std::nullopt, m_avatarFile);
}

// runSave() sets m_saving before its first wait, so a second click during a save stops at this
// test. The returned task is not kept; the coroutine runs on without it.
void EditProfileDialog::save()
{
    if (!m_saving)
        runSave();
}

// Takes all it needs from the dialog before the wait. A failure leaves the texts in place and
// unlocks them, so Save can be pressed again with the same m_plan.
QCoro::Task<> EditProfileDialog::runSave()
{
    setSaving(true);
    QPointer self(this);
    // A local reference, since container() can no longer be called once the dialog is deleted. The
    // container itself has to outlive the save.
    ProviderContainer &container = this->container();
    const protocol::Uuid authorId = m_input.authorId;
    ProfileSaveCalls calls;
    calls.uploadAvatar = [&container](QString path) { return uploadAvatar(container, std::move(path)); };
    calls.saveProfile = m_onSave;
    calls.deleteWork = [&container](protocol::Uuid id) { return client(container).social.deletePublishedWork(id); };
    calls.addWork = [&container, authorId](PublishedWork work) { return addWork(container, authorId, std::move(work)); };
    calls.updateWork = [&container](PublishedWork work) { return updateWork(container, std::move(work)); };
    // The texts as they stand: an emptied field is an empty text, not an absent one.
    ProfileFields fields;
    fields.penName = m_penName->text();
    fields.avatarUrl = m_avatarUrl;
    fields.bio = m_bio->toPlainText();
    fields.websiteUrl = m_website->text();
    fields.isPublic = m_public->isChecked();
    std::shared_ptr<ProfileSave> plan = m_plan;
    protocol::RecordList<PublishedWork> works = m_works->works();
    std::optional<QString> avatarFile = m_avatarFile;
    try {
        co_await runPlan(std::move(plan), std::move(calls), std::move(fields), std::move(works), std::move(avatarFile));
        // Done also when the dialog has been closed meanwhile, as the stored profile has changed
        // all the same; skipped when a step throws.
        container.invalidate(authorProfileProvider);   // the works as now stored
        if (self && isShown())
            closeWith(true);
    } catch (const std::exception &) {
        if (self && isShown())
            showNotice(tr("Failed to save profile: ") + errorText());
    }
    if (self)
        setSaving(false);
}

// Locks or unlocks the form. Edits made during a save would be missing from it, since runSave()
// has already copied the values. The tabs, the notifications page and Cancel are left as they are.
void EditProfileDialog::setSaving(bool saving)
{
    m_saving = saving;
    m_penName->edit()->setEnabled(!saving);
    m_bio->setEnabled(!saving);
    m_website->edit()->setEnabled(!saving);
    m_public->setEnabled(!saving);
    m_avatar->setEnabled(!saving);
    m_avatar->setCursor(saving ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_works->setSaving(saving);
    m_save->setLoading(saving);
}

} // namespace brevadine::app
