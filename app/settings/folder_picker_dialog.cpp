// app/settings/folder_picker_dialog.cpp
#include "app/settings/folder_picker_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/screens/startup_screens.h"
#include "app/settings/backup_texts.h"
#include "app/state/session_state.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

namespace {

// Lets the user walk through the folders of a storage account and hands back the one they settle
// on. The trail of opened folders is the current position: opening a row pushes onto it, going up
// pops from it, and both then start a fresh listing. Drawing is separate from state: the loading
// flag, error, trail and folders are changed first, and showLevel redraws from them. Listings are
// numbered, so that a late answer for a level already left is dropped. The choice travels back
// through a shared slot, which has to be filled before the dialog closes.
const QColor kPickerInk(0x26, 0x2A, 0x3C);
const QColor kError(0x8A, 0x4A, 0x4A);
const QColor kMuted(0x96, 0x98, 0xB4);

// These values are the indices of the stacked widget, so the constructor has to insert its pages
// in this same order.
enum Page { Loading, Message, Folders };

// The button shows no text, so the tooltip doubles as the name a screen reader announces.
QToolButton *iconButton(const char *icon, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(common::Icon(QLatin1String(icon), kPickerInk, 20));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The small dialog that asks for the new folder's name: its trimmed text, or none.
QCoro::Task<std::optional<QString>> askFolderName(ProviderContainer &container, QWidget *parent)
{
    auto *ask = new BrevadineDialog(container, QStringLiteral("New folder"), 360, parent);
    auto *field = new DialogTextField(*ask, FieldDecoration{QString(), QStringLiteral("Folder name"), QStringLiteral("create_new_folder")});
    ask->setContent(dialogForm(QString(), {field}, true));
    ask->setFirstFocus(field->edit());
    // The handler copies the text here while the field is alive, and the coroutine reads this copy
    // once the dialog has ended, without touching the field again.
    auto name = std::make_shared<QString>();
    const auto create = [ask, field, name] {
        *name = field->trimmed();
        ask->closeWith(true);
    };
    QObject::connect(ask->addAction(QStringLiteral("Cancel"), false), &QPushButton::clicked, ask, [ask] { ask->closeWith(std::nullopt); });
    QObject::connect(ask->addAction(QStringLiteral("Create"), true), &QPushButton::clicked, ask, create);
    QObject::connect(field->edit(), &QLineEdit::returnPressed, ask, create);
    const BrevadineDialog::Result result = co_await ask->run();
    // Anything but an explicit true counts as no name, which covers Cancel's empty result.
    if (result != std::optional(true))
        co_return std::nullopt;
    // A blank entry comes back as an empty string rather than as none; askAndCreate turns it away.
    co_return *name;
}

} // namespace

// Builds the widgets, then draws the root level and starts its listing, so fetching begins before
// run() is called. The button m_use and the stack must exist by then, because showLevel writes to
// them.
FolderPickerDialog::FolderPickerDialog(ProviderContainer &container, Uuid connectionId, DialogAnswer<CloudStorageFolder> answer,
                                       QWidget *parent)
    : BrevadineDialog(container, QStringLiteral("Choose a destination folder"), 420, parent), m_connectionId(connectionId),
      m_answer(std::move(answer))
{
    setObjectName(QStringLiteral("folderPicker"));
    auto *content = new QWidget;
    content->setMinimumHeight(260);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    m_up = iconButton("arrow_back", QStringLiteral("Up"), content);
    m_up->setObjectName(QStringLiteral("folderUp"));
    m_path = new QLabel(content);
    m_path->setObjectName(QStringLiteral("folderPath"));
    m_path->setTextFormat(Qt::PlainText);
    QFont semibold = m_path->font();
    semibold.setWeight(QFont::DemiBold);
    m_path->setFont(semibold);
    m_path->setMinimumWidth(60);
    // Ignoring the label's own width keeps a long path from widening the dialog; the tooltip
    // carries the full path.
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_newFolder = iconButton("create_new_folder", QStringLiteral("New folder"), content);
    m_newFolder->setObjectName(QStringLiteral("newFolder"));
    header->addWidget(m_up);
    header->addWidget(m_path, 1);
    header->addWidget(m_newFolder);
    column->addLayout(header);
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E3E1EA;"));
    column->addWidget(divider);

    m_body = new QStackedWidget(content);
    auto *loadingPage = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(new ProgressRing(24, 2.5, kMuted, loadingPage), 0, Qt::AlignCenter);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("folderMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("folderList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIconSize(QSize(20, 20));
    m_body->insertWidget(Loading, loadingPage);
    m_body->insertWidget(Message, m_message);
    m_body->insertWidget(Folders, m_list);
    column->addWidget(m_body, 1);
    setContent(content);

    connect(m_up, &QToolButton::clicked, this, &FolderPickerDialog::goUp);
    connect(m_newFolder, &QToolButton::clicked, this, [this] { askAndCreate(); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { open(m_list->row(item)); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { open(m_list->row(item)); });
    connect(addAction(QStringLiteral("Cancel"), false), &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    // Created without a text because showLevel names it after the current folder.
    m_use = addAction(QString(), true);
    m_use->setObjectName(QStringLiteral("useFolder"));
    connect(m_use, &QPushButton::clicked, this, &FolderPickerDialog::choose);
    setFirstFocus(m_list);
    showLevel();
    load();
}

QCoro::Task<std::optional<CloudStorageFolder>> FolderPickerDialog::show(ProviderContainer &container, QWidget *parent, Uuid connectionId)
{
    // The dialog holds the same slot and fills it in choose(); the result of run() tells how the
    // dialog was closed, not which folder was picked.
    auto answer = std::make_shared<std::optional<CloudStorageFolder>>();
    auto *dialog = new FolderPickerDialog(container, connectionId, answer, parent);
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

QString FolderPickerDialog::bodyText() const
{
    return m_body->currentIndex() == Message ? m_message->text() : QString();
}

// Lists the level at the end of the trail. Callers do not wait for it: it draws the loading state,
// suspends, and redraws when the answer is in.
QCoro::Task<> FolderPickerDialog::load()
{
    const QPointer self(this);
    // If the root's listing is number 1 and the user opens a folder before it answers, that
    // listing becomes number 2. The late answer still holds 1, no longer matches, and cannot put
    // the root's folders under the opened folder's path.
    const quint64 listing = ++m_listing;
    m_loading = true;
    m_error.reset();
    showLevel();
    const std::optional<QString> parent = m_trail.empty() ? std::nullopt : std::optional(m_trail.back().id);
    Client &client = *container().read(clientProvider);
    // The outcome stays in locals until the check below, since the dialog may be gone by the time
    // the call returns.
    std::optional<QString> failure;
    std::vector<CloudStorageFolder> folders;
    try {
        const RecordList<CloudStorageFolder> listed = co_await client.cloudStorage.listFolders(m_connectionId, parent);
        folders.assign(listed.begin(), listed.end());
    } catch (...) {
        failure = noticeText(std::current_exception());
    }
    // The pointer is tested first because the other two conditions read the dialog itself.
    if (!self || !isShown() || listing != m_listing)
        co_return;   // closed, or moved on to another level meanwhile
    m_loading = false;
    m_error = failure;
    m_folders = std::move(folders);
    showLevel();
}

// Redraws the header, the button and the body from the members. Loading takes precedence over an
// error, and an error over the folders.
void FolderPickerDialog::showLevel()
{
    QStringList names;
    for (const CloudStorageFolder &folder : m_trail)
        names << folder.name;
    // The root is named just when the trail is empty: with Books and then Drafts opened, the path
    // reads "Books / Drafts".
    const QString path = m_trail.empty() ? QStringLiteral("Root") : names.join(QStringLiteral(" / "));
    m_path->setText(path);
    m_path->setToolTip(path);
    m_up->setVisible(!m_trail.empty());
    m_use->setText(m_trail.empty() ? QStringLiteral("Use root folder") : QStringLiteral("Use \"%1\"").arg(m_trail.back().name));
    m_list->clear();
    QPalette colors = m_message->palette();
    if (m_loading) {
        m_body->setCurrentIndex(Loading);
    } else if (m_error) {
        colors.setColor(QPalette::WindowText, kError);
        m_message->setText(QStringLiteral("Could not list folders:\n") + *m_error);
        m_body->setCurrentIndex(Message);
    } else if (m_folders.empty()) {
        colors.setColor(QPalette::WindowText, kMuted);
        m_message->setText(QStringLiteral("No subfolders here.\nUse this folder or create one."));
        m_body->setCurrentIndex(Message);
    } else {
        // Rows are added in the order of m_folders, and open() uses the row number as an index
        // into it, so the list must not be sorted or filtered on its own.
        for (const CloudStorageFolder &folder : m_folders) {
            auto *item = new QListWidgetItem(common::Icon(u"folder", kMuted, 20), folder.name + QStringLiteral("   ›"), m_list);
            item->setToolTip(folder.name);
        }
        m_list->setCurrentRow(0);
        m_body->setCurrentIndex(Folders);
    }
    m_message->setPalette(colors);
}

void FolderPickerDialog::open(int row)
{
    if (row < 0 || row >= int(m_folders.size()))
        return;
    // The folder is copied onto the trail before the clear destroys the original. With m_folders
    // empty, a second open during loading fails the range check above.
    m_trail.push_back(m_folders[size_t(row)]);
    m_folders.clear();
    load();
}

void FolderPickerDialog::goUp()
{
    if (m_trail.empty())
        return;
    // The new listing started below also outdates one still pending for the level just left.
    m_trail.pop_back();
    m_folders.clear();
    load();
}

// Takes the folder from the trail, not from the selected row, so it works while the level is still
// loading or could not be listed.
void FolderPickerDialog::choose()
{
    // The root by the id the schedules and the server accept: an empty id would be refused.
    *m_answer = m_trail.empty() ? CloudStorageFolder{.id = kRootFolderId, .name = QStringLiteral("Root"), .path = QStringLiteral("Root")}
                                : m_trail.back();
    // Closing comes last, since it lets show() go on to read the slot.
    closeWith(true);
}

QCoro::Task<> FolderPickerDialog::askAndCreate()
{
    const QPointer self(this);
    ProviderContainer &container = this->container();
    const std::optional<QString> name = co_await askFolderName(container, this);
    // Closing the picker, cancelling the question and leaving the name blank all end here, before
    // anything is sent.
    if (!self || !isShown() || !name || name->isEmpty())
        co_return;
    // Read after the question is answered, so the folder is created in the level shown at that
    // moment.
    const std::optional<QString> parent = m_trail.empty() ? std::nullopt : std::optional(m_trail.back().id);
    try {
        (void)co_await container.read(clientProvider)->cloudStorage.createFolder(m_connectionId, parent, *name);
    } catch (...) {
        if (self && isShown()) {
            m_loading = false;
            m_error = noticeText(std::current_exception());
            showLevel();
        }
        co_return;
    }
    if (self && isShown())
        load();   // the new folder is listed, not opened
}

} // namespace brevadine::app

#include "moc_folder_picker_dialog.cpp"
