// app/settings/backup_settings_card.cpp
#include "app/settings/backup_settings_card.h"

#include "app/components/clear_layout.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/settings/backup_state.h"
#include "app/settings/backup_texts.h"
#include "app/settings/redirect_listener.h"
#include "app/settings/schedule_editor_dialog.h"
#include "app/settings/settings_accent_theme.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

namespace {

// Shows the connected storage accounts and the backup schedules on one card and runs the calls
// that change them. Listeners on three providers drive the display, and showConnections() and
// showSchedules() build rows and tiles anew from the current values instead of updating them. Each
// user action is a coroutine that awaits a dialog or a notifier call and checks a QPointer before
// it touches the card again, since the card may be gone by then. m_connecting and m_busy outlive
// the rebuilt widgets, keep an action from starting twice and tell the new widgets what to
// disable. Results go to the message line or a snack bar.
const QColor kBackupSettingsCardInk(0x26, 0x2A, 0x3C);
const QColor kBackupSettingsCardError(0x8A, 0x4A, 0x4A);
const QColor kSuccess(0x5C, 0x8A, 0x64);
const QColor kBackupSettingsCardMuted(0x96, 0x98, 0xB4);

// Plain text matters because account names and error messages are shown through this, and QLabel
// would otherwise render anything that looks like markup. The parent may be null when a layout or
// stack adopts the label later.
QLabel *label(const QString &text, const QColor &color, QWidget *parent, int pixels = 13, int weight = QFont::Normal)
{
    auto *shown = new QLabel(text, parent);
    shown->setTextFormat(Qt::PlainText);
    QFont font = shown->font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    shown->setFont(font);
    QPalette colors = shown->palette();
    colors.setColor(QPalette::WindowText, color);
    shown->setPalette(colors);
    return shown;
}

// The text itself is put in capitals, so shownText() returns "CONNECTED ACCOUNTS" and not the
// spelling passed in.
QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    QLabel *shown = label(text.toUpper(), withOpacity(kBackupSettingsCardInk, 0.55), parent, 11, QFont::DemiBold);
    QFont spaced = shown->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    shown->setFont(spaced);
    return shown;
}

// One line cut with an ellipsis at the width it gets.
QLabel *oneLine(const QString &text, const QColor &color, QWidget *parent)
{
    QLabel *shown = label(text, color, parent);
    // With the Ignored policy the layout disregards the text's width, so a long error message
    // can't force the card wider. The tooltip holds the whole text.
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    shown->setToolTip(text);
    return shown;
}

// The style sheet removes the border, so the underline is what shows keyboard focus. color.name()
// gives #RRGGBB without opacity, so a translucent colour would come out solid.
QPushButton *textButton(const QString &text, const QColor &color, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; }"
                                         "QPushButton:focus { text-decoration: underline; }"
                                         "QPushButton:disabled { color: #BDBECF; }")
                              .arg(color.name()));
    return button;
}

// A failure of the device's own flow reads "Exception: " and its message; a call's, as notices say it.
QString errorText(const std::exception_ptr &error)
{
    // Rethrowing is the way to get at the type behind an exception_ptr. The pointer must not be
    // null; the callers pass std::current_exception() from inside a catch block. SignInError has
    // to be caught before the catch-all.
    try {
        std::rethrow_exception(error);
    } catch (const SignInError &failure) {
        return QStringLiteral("Exception: ") + failure.message();
    } catch (...) {
        return noticeText(error);
    }
}

} // namespace

// ---- tile

ScheduleTile::ScheduleTile(const BackupSchedule &schedule, const std::vector<CloudStorageConnectionStatus> &connections, bool busy,
                           QWidget *parent)
    : QFrame(parent), m_schedule(schedule)
{
    // A tile is a picture of the schedule at one moment and doesn't update itself. When anything
    // changes, showSchedules() replaces it with a new one.
    setObjectName(QStringLiteral("scheduleTile"));
    // The selector names the object because QLabel is a QFrame too: a plain QFrame rule would draw
    // the border around each label in the tile as well.
    setStyleSheet(QStringLiteral("QFrame#scheduleTile { background: #F8F8FC; border: 1px solid #E6E5EE; border-radius: 10px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->addWidget(label(schedule.projectId ? QStringLiteral("One project") : QStringLiteral("All projects"), kBackupSettingsCardInk, this, 14, QFont::DemiBold));
    top->addStretch(1);
    m_activeSwitch = new SettingsSwitch(this);
    m_activeSwitch->setObjectName(QStringLiteral("scheduleActive"));
    m_activeSwitch->setAccessibleName(QStringLiteral("Schedule on"));
    m_activeSwitch->setChecked(schedule.isActive);
    top->addWidget(m_activeSwitch);
    column->addLayout(top);
    // A schedule without a stored path still names a destination, with "chosen folder" standing in
    // for it.
    m_destinationLine = oneLine(scheduleAccountLabel(schedule, connections) + QStringLiteral(" → ")
                                  + schedule.destinationFolderPath.value_or(QStringLiteral("chosen folder")),
                              kBackupSettingsCardInk, this);
    m_destinationLine->setObjectName(QStringLiteral("scheduleDestination"));
    column->addWidget(m_destinationLine);
    m_summaryLine = oneLine(scheduleSummary(schedule), kBackupSettingsCardMuted, this);
    m_summaryLine->setObjectName(QStringLiteral("scheduleSummary"));
    column->addWidget(m_summaryLine);
    // These defaults hold for a schedule whose status is none of the three below. The icon pointer
    // then stays null, and the row starts with the text.
    QString lastRun = QStringLiteral("Not run yet");
    QColor lastRunColor = kBackupSettingsCardMuted;
    const char16_t *lastRunIcon = nullptr;
    if (schedule.lastRunStatus == BackupRunStatus::running) {
        lastRun = QStringLiteral("Running…");
        lastRunIcon = u"sync";
    } else if (schedule.lastRunStatus == BackupRunStatus::success) {
        lastRun = QStringLiteral("Last backup succeeded");
        lastRunColor = kSuccess;
        lastRunIcon = u"check_circle";
    } else if (schedule.lastRunStatus == BackupRunStatus::failed) {
        // The reason is added only if there is one: an error of "disk full" gives "Last backup
        // failed — disk full".
        lastRun = QStringLiteral("Last backup failed") + (schedule.lastRunError ? QStringLiteral(" — ") + *schedule.lastRunError : QString());
        lastRunColor = kBackupSettingsCardError;
        lastRunIcon = u"error";
    }
    auto *lastRunRow = new QHBoxLayout;
    lastRunRow->setSpacing(6);
    if (lastRunIcon) {
        auto *icon = new QLabel(this);
        icon->setPixmap(common::Icon(QStringView(lastRunIcon), lastRunColor, 16).toQIcon().pixmap(16, 16));
        lastRunRow->addWidget(icon);
    }
    m_lastRunLine = oneLine(lastRun, lastRunColor, this);
    m_lastRunLine->setObjectName(QStringLiteral("scheduleLastRun"));
    lastRunRow->addWidget(m_lastRunLine, 1);
    column->addLayout(lastRunRow);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    m_runButton = textButton(QStringLiteral("Back up now"), kBackupSettingsCardInk, this);
    m_runButton->setObjectName(QStringLiteral("runSchedule"));
    m_runButton->setIcon(common::Icon(u"cloud_upload", kBackupSettingsCardInk, 16));
    // The ring takes the place of the icon. It is a child of the button outside any layout, so it
    // is positioned by hand.
    if (busy) {
        m_runButton->setIcon(QIcon());
        auto *ring = new ProgressRing(14, 2, kBackupSettingsCardInk, m_runButton);
        ring->move(6, 8);
    }
    m_editButton = textButton(QStringLiteral("Edit"), kBackupSettingsCardInk, this);
    m_editButton->setObjectName(QStringLiteral("editSchedule"));
    m_deleteButton = textButton(QStringLiteral("Delete"), kBackupSettingsCardError, this);
    m_deleteButton->setObjectName(QStringLiteral("deleteSchedule"));
    buttons->addWidget(m_runButton);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // While one action runs, all four controls are off, so a schedule can't be edited or deleted
    // in the middle of its own backup. The card's m_busy checks back this up.
    for (QWidget *control : std::initializer_list<QWidget *>{m_activeSwitch, m_runButton, m_editButton, m_deleteButton})
        control->setEnabled(!busy);
}

// ---- card

BackupSettingsCard::BackupSettingsCard(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("backupSettingsCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);
    auto *loading = new QWidget;
    (new QVBoxLayout(loading))->addWidget(new ProgressRing(20, 2, kBackupSettingsCardMuted, loading), 0, Qt::AlignLeft);
    m_loadError = label(QString(), kBackupSettingsCardError, nullptr);
    m_loadError->setObjectName(QStringLiteral("backupLoadError"));
    m_loadError->setWordWrap(true);
    auto *content = new QWidget;
    // The order fixes the page numbers: 0 is loading, 1 the error, 2 the content.
    // showConnections() and showSchedules() use these numbers, so a new page belongs at the end.
    m_stack->addWidget(loading);
    m_stack->addWidget(m_loadError);
    m_stack->addWidget(content);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(sectionLabel(QStringLiteral("Connected accounts"), content));
    m_noAccounts = label(QStringLiteral("No storage connected yet. Connect an account below to schedule automatic backups."), kBackupSettingsCardMuted, content);
    m_noAccounts->setObjectName(QStringLiteral("noAccounts"));
    m_noAccounts->setWordWrap(true);
    column->addWidget(m_noAccounts);
    // Shares its place with m_noAccounts. showConnections() shows at most one of the two,
    // depending on whether the server offers any storage.
    m_unavailable = label(QStringLiteral("Backups are not available on this server: it has no cloud storage set up, so there is no "
                                         "account to connect. To back up automatically, sign in to a Brevadine server that offers "
                                         "Google Drive, Dropbox or OneDrive. Until then, your projects are stored by this server alone."),
                          kBackupSettingsCardInk, content);
    m_unavailable->setObjectName(QStringLiteral("backupsUnavailable"));
    m_unavailable->setWordWrap(true);
    m_unavailable->hide();
    column->addWidget(m_unavailable);
    m_accountRows = new QVBoxLayout;
    m_accountRows->setSpacing(6);
    column->addLayout(m_accountRows);
    auto *connectRow = new QHBoxLayout;
    connectRow->setSpacing(12);
    // A button's position in m_connectButtons is its position in kBackupProviders, while
    // connectButton() and showConnections() also index by the enum value. The two must agree, so
    // kBackupProviders has to list the providers in the order of their values.
    for (CloudStorageProvider provider : kBackupProviders) {
        auto *button = new QPushButton(common::Icon(u"link", kBackupSettingsCardInk, 18), QStringLiteral("Connect ") + cloudProviderName(provider), content);
        button->setObjectName(QStringLiteral("connect_%1").arg(int(provider)));
        button->setProperty("outlined", true);
        button->setCursor(Qt::PointingHandCursor);
        // Made once and kept hidden; showConnections() swaps it with the link icon while this
        // provider is connecting.
        auto *ring = new ProgressRing(14, 2, kBackupSettingsCardInk, button);
        ring->move(12, 9);
        ring->hide();
        connect(button, &QPushButton::clicked, this, [this, provider] { connectProvider(provider); });
        connectRow->addWidget(button);
        m_connectButtons.push_back(button);
        m_connectRings.push_back(ring);
    }
    connectRow->addStretch(1);
    column->addSpacing(4);
    column->addLayout(connectRow);
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E7E1D6;"));
    column->addSpacing(12);
    column->addWidget(divider);
    column->addSpacing(12);

    auto *scheduleHeader = new QHBoxLayout;
    scheduleHeader->addWidget(sectionLabel(QStringLiteral("Backup schedules"), content));
    scheduleHeader->addStretch(1);
    m_addSchedule = new QPushButton(common::Icon(u"add", kBackupSettingsCardInk, 18), QStringLiteral("Add schedule"), content);
    m_addSchedule->setObjectName(QStringLiteral("addSchedule"));
    m_addSchedule->setProperty("outlined", true);
    m_addSchedule->setCursor(Qt::PointingHandCursor);
    connect(m_addSchedule, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    scheduleHeader->addWidget(m_addSchedule);
    column->addLayout(scheduleHeader);
    m_scheduleStack = new QStackedWidget(content);
    auto *schedulesLoading = new QWidget;
    (new QVBoxLayout(schedulesLoading))->addWidget(new ProgressRing(20, 2, kBackupSettingsCardMuted, schedulesLoading), 0, Qt::AlignLeft);
    // One label serves both a load error and the hint for an empty list, so whoever sets its text
    // must set its colour too.
    m_schedulesText = label(QString(), kBackupSettingsCardMuted, nullptr);
    m_schedulesText->setObjectName(QStringLiteral("schedulesText"));
    m_schedulesText->setWordWrap(true);
    auto *tiles = new QWidget;
    m_tileColumn = new QVBoxLayout(tiles);
    m_tileColumn->setContentsMargins(0, 0, 0, 0);
    m_tileColumn->setSpacing(10);
    // Numbered like the outer stack: 0 is loading, 1 the text, 2 the tiles.
    m_scheduleStack->addWidget(schedulesLoading);
    m_scheduleStack->addWidget(m_schedulesText);
    m_scheduleStack->addWidget(tiles);
    column->addWidget(m_scheduleStack);
    m_message = label(QString(), kSuccess, content);
    m_message->setObjectName(QStringLiteral("backupMessage"));
    m_message->setWordWrap(true);
    m_message->hide();
    column->addWidget(m_message);

    // The listeners come after all widgets, since their callbacks touch nearly everything made
    // above. Connections also refresh the schedules, because tiles name the account and "Add
    // schedule" needs a valid one.
    m_watches.push_back(container.listen(cloudStorageConnectionsProvider, [this](const auto *, const auto &) {
        showConnections();
        showSchedules();
    }, true));
    m_watches.push_back(container.listen(backupSchedulesProvider, [this](const auto *, const auto &) { showSchedules(); }, true));
    // What the server offers decides which connect buttons are visible and how both empty lists
    // are worded, so both halves are refreshed.
    m_watches.push_back(container.listen(offeredCloudProvidersProvider, [this](const auto *, const auto &) {
        showConnections();
        showSchedules();
    }, true));
    showConnections();
    showSchedules();
}

// The coroutine in connectProvider() isn't stopped by the card's end, so a connection still under
// way is cancelled here. The container must therefore outlive the card.
BackupSettingsCard::~BackupSettingsCard()
{
    if (m_connecting)
        cloudStorageConnectionsProvider.notifier(m_container).cancelConnect();
}

// Uses the enum value as the index; at() throws std::out_of_range for a provider without a button.
QPushButton *BackupSettingsCard::connectButton(CloudStorageProvider provider) const
{
    return m_connectButtons.at(size_t(provider));
}

std::vector<ScheduleTile *> BackupSettingsCard::tiles() const
{
    std::vector<ScheduleTile *> found;
    for (int i = 0; i < m_tileColumn->count(); ++i)
        if (auto *tile = dynamic_cast<ScheduleTile *>(m_tileColumn->itemAt(i)->widget()))
            found.push_back(tile);
    return found;
}

// findChildren() also returns buttons of rows already taken out of the layout, as long as they are
// still children of the card. The mark set in showConnections() filters those out.
std::vector<QPushButton *> BackupSettingsCard::disconnectButtons() const
{
    std::vector<QPushButton *> found;
    for (QPushButton *button : findChildren<QPushButton *>(QStringLiteral("disconnectAccount")))
        if (!button->parent()->property("leaving").toBool())
            found.push_back(button);
    return found;
}

QString BackupSettingsCard::shownText() const
{
    QStringList texts;
    // isVisibleTo(this) asks whether a label would show if the card did, so this works before the
    // card is on screen and leaves out stack pages that aren't current. Only the direct parent is
    // checked for the mark, so labels must be created with their row or tile as parent.
    for (const QLabel *shown : findChildren<QLabel *>())
        if (shown->isVisibleTo(this) && !shown->text().isEmpty() && !shown->parent()->property("leaving").toBool())
            texts << shown->text();
    return texts.join(u'\n');
}

// Returns an empty list while loading and after an error as well. A caller that must tell these
// from having no accounts has to look at the provider's value itself.
std::vector<CloudStorageConnectionStatus> BackupSettingsCard::connections() const
{
    const AsyncValue<CloudConnectionList> &value = m_container.read(cloudStorageConnectionsProvider);
    const CloudConnectionList *list = value.valueOrNull();
    return list ? std::vector<CloudStorageConnectionStatus>(list->begin(), list->end()) : std::vector<CloudStorageConnectionStatus>();
}

std::vector<CloudStorageProvider> BackupSettingsCard::offeredProviders() const
{
    // The pointer below leads into this local copy, so the list is copied out before the function
    // returns.
    const AsyncValue<std::vector<CloudStorageProvider>> value = m_container.read(offeredCloudProvidersProvider);
    const std::vector<CloudStorageProvider> *offered = value.valueOrNull();
    return offered ? *offered : std::vector<CloudStorageProvider>();
}

// offeredProviders() is also empty while the answer is pending. Asking for hasValue() first keeps
// the card from claiming that the server has no storage before that is known.
bool BackupSettingsCard::offersNoStorage() const
{
    return m_container.read(offeredCloudProvidersProvider).hasValue() && offeredProviders().empty();
}

void BackupSettingsCard::showConnections()
{
    const AsyncValue<CloudConnectionList> &value = m_container.read(cloudStorageConnectionsProvider);
    // An error here takes the place of the whole content page, schedules included, because without
    // the accounts neither half can be shown properly.
    if (value.hasError()) {
        m_loadError->setText(QStringLiteral("Could not load backups: ") + noticeText(value.errorPtr()));
        m_stack->setCurrentWidget(m_loadError);
        return;
    }
    if (!value.hasValue()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(2);
    // The rows are marked before they are cleared so that disconnectButtons() and shownText() pass
    // over them even if they remain children of the card for a while.
    for (int i = 0; i < m_accountRows->count(); ++i)
        if (QWidget *old = m_accountRows->itemAt(i)->widget())
            old->setProperty("leaving", true);
    clearLayout(m_accountRows);
    const std::vector<CloudStorageConnectionStatus> listed = connections();
    const std::vector<CloudStorageProvider> offered = offeredProviders();
    const bool noneOffered = offersNoStorage();
    m_noAccounts->setVisible(listed.empty() && !noneOffered);
    m_unavailable->setVisible(listed.empty() && noneOffered);
    for (const CloudStorageConnectionStatus &connection : listed) {
        auto *row = new QWidget(m_stack->widget(2));
        row->setObjectName(QStringLiteral("accountRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        auto *icon = new QLabel(row);
        icon->setPixmap(common::Icon(u"cloud_done", kSuccess, 22).toQIcon().pixmap(22, 22));
        layout->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(label(cloudProviderName(connection.provider), kBackupSettingsCardInk, row, 14, QFont::Bold));
        // A valid account shows its label, or "Connected" if it has none. An invalid one shows
        // "Needs reconnect", followed by the last error if there is one, as in "Needs reconnect —
        // access expired".
        const QString line = connection.isValid ? connection.accountLabel.value_or(QStringLiteral("Connected"))
                                                : QStringLiteral("Needs reconnect")
                                                      + (connection.lastError ? QStringLiteral(" — ") + *connection.lastError : QString());
        texts->addWidget(oneLine(line, connection.isValid ? kBackupSettingsCardMuted : kBackupSettingsCardError, row));
        layout->addLayout(texts, 1);
        QPushButton *disconnect = textButton(QStringLiteral("Disconnect"), kBackupSettingsCardError, row);
        disconnect->setObjectName(QStringLiteral("disconnectAccount"));
        // The connection is captured by value, because the list it comes from ends with this call
        // and the click comes later.
        connect(disconnect, &QPushButton::clicked, this, [this, connection] { disconnectAccount(connection); });
        layout->addWidget(disconnect);
        m_accountRows->addWidget(row);
    }
    // While one provider connects, all buttons are disabled, but only its own trades the icon for
    // the ring. With m_connecting at value 1, button 1 shows the ring and the others keep their
    // link icon. Until the offer is known the list is empty and no button is visible.
    for (size_t i = 0; i < m_connectButtons.size(); ++i) {
        const bool mine = m_connecting && size_t(*m_connecting) == i;
        m_connectButtons[i]->setVisible(std::ranges::find(offered, kBackupProviders[i]) != offered.end());
        m_connectButtons[i]->setEnabled(!m_connecting);
        m_connectButtons[i]->setIcon(mine ? QIcon() : QIcon(common::Icon(u"link", kBackupSettingsCardInk, 18)));
        m_connectRings[i]->setVisible(mine);
    }
}

void BackupSettingsCard::showSchedules()
{
    const std::vector<CloudStorageConnectionStatus> listed = connections();
    // One valid account is enough to allow a new schedule; accounts that need a reconnect don't
    // count.
    const bool anyValid = std::ranges::any_of(listed, &CloudStorageConnectionStatus::isValid);
    m_addSchedule->setEnabled(anyValid);
    // Marked for the same reason as the account rows: shownText() must not pick up labels of tiles
    // that are being replaced.
    for (ScheduleTile *tile : tiles())
        tile->setProperty("leaving", true);
    clearLayout(m_tileColumn);
    const AsyncValue<BackupScheduleList> &value = m_container.read(backupSchedulesProvider);
    if (value.hasError()) {
        m_schedulesText->setText(QStringLiteral("Could not load schedules: ") + noticeText(value.errorPtr()));
        // The label may still have the muted colour of the empty-list hint, so the error colour is
        // set each time. The empty case below sets the muted one back.
        QPalette colors = m_schedulesText->palette();
        colors.setColor(QPalette::WindowText, kBackupSettingsCardError);
        m_schedulesText->setPalette(colors);
        m_scheduleStack->setCurrentWidget(m_schedulesText);
        return;
    }
    if (!value.hasValue()) {
        m_scheduleStack->setCurrentIndex(0);
        return;
    }
    const BackupScheduleList &schedules = *value.valueOrNull();
    if (schedules.empty()) {
        // The hint names the next possible step: add a schedule if an account is valid, connect
        // one if the server has storage on offer, and otherwise say that this server can't do it.
        m_schedulesText->setText(anyValid            ? QStringLiteral("No schedules yet. Add one to start automatic backups.")
                                 : offersNoStorage() ? QStringLiteral("Schedules need a storage account, which this server cannot connect.")
                                                     : QStringLiteral("Connect an account above to add a backup schedule."));
        QPalette colors = m_schedulesText->palette();
        colors.setColor(QPalette::WindowText, kBackupSettingsCardMuted);
        m_schedulesText->setPalette(colors);
        m_scheduleStack->setCurrentWidget(m_schedulesText);
        return;
    }
    for (const BackupSchedule &schedule : schedules) {
        // The busy state comes from m_busy and not from the old tile, so a running action still
        // shows after the tiles were rebuilt for some other reason.
        auto *tile = new ScheduleTile(schedule, listed, m_busy.contains(schedule.id), m_scheduleStack->widget(2));
        const Uuid id = schedule.id;
        connect(tile->runButton(), &QPushButton::clicked, this, [this, id] { runNow(id); });
        connect(tile->editButton(), &QPushButton::clicked, this, [this, schedule] { openEditor(schedule); });
        connect(tile->deleteButton(), &QPushButton::clicked, this, [this, id] { deleteSchedule(id); });
        // Listens to clicked and not to toggled, because the setChecked() below would emit toggled
        // again. setChecked() doesn't emit clicked.
        connect(tile->activeSwitch(), &QAbstractButton::clicked, this, [this, schedule, tile] {
            tile->activeSwitch()->setChecked(schedule.isActive);   // the stored value stays shown until the server answers
            // This marks the schedule busy and rebuilds the tiles before it first waits, so the
            // tile must not be used after this call.
            setActive(schedule, !schedule.isActive);
        });
        m_tileColumn->addWidget(tile);
    }
    m_scheduleStack->setCurrentIndex(2);
}

// An empty text hides the line, which is how connectProvider() clears the previous result.
void BackupSettingsCard::setMessage(const QString &text, bool isError)
{
    m_message->setText(text);
    QPalette colors = m_message->palette();
    colors.setColor(QPalette::WindowText, isError ? kBackupSettingsCardError : kSuccess);
    m_message->setPalette(colors);
    m_message->setVisible(!text.isEmpty());
}

// Rebuilds all the tiles, the one whose button was just clicked included. Callers must not hold on
// to a tile across this call.
void BackupSettingsCard::setTileBusy(const Uuid &scheduleId, bool busy)
{
    if (busy)
        m_busy.insert(scheduleId);
    else
        m_busy.erase(scheduleId);
    showSchedules();
}

QCoro::Task<> BackupSettingsCard::connectProvider(CloudStorageProvider provider)
{
    if (m_connecting)
        co_return;
    // Becomes null when the card is destroyed. The coroutine runs on regardless, so each use of a
    // member after a co_await needs this check first.
    const QPointer self(this);
    ProviderContainer &container = m_container;
    // Set before the first wait, so a second click finds it and returns at the top. It stays set
    // until the answer is in, and the destructor reads it to know whether there is something to
    // cancel.
    m_connecting = provider;
    setMessage(QString(), false);
    showConnections();
    const QString name = cloudProviderName(provider);
    try {
        const CloudStorageConnectionStatus status = co_await cloudStorageConnectionsProvider.notifier(container).connect(provider);
        if (!self)
            co_return;
        // A call can succeed and still report an account that isn't valid. That is shown in the
        // error colour, with the server's reason if it gave one.
        if (status.isValid)
            setMessage(QStringLiteral("Connected ") + name + (status.accountLabel ? QStringLiteral(" (") + *status.accountLabel + u')' : QString())
                           + u'.',
                       false);
        else
            setMessage(status.lastError.value_or(QStringLiteral("Connected, but the account needs attention.")), true);
    } catch (...) {
        if (self)
            setMessage(QStringLiteral("Could not connect ") + name + QStringLiteral(": ") + errorText(std::current_exception()), true);
    }
    if (!self)
        co_return;
    // Reached after success and failure alike. The reset has to come before showConnections(),
    // which reads m_connecting to enable the buttons and hide the ring.
    m_connecting.reset();
    showConnections();
}

// Takes the connection by value: the argument comes from the lambda of a row that may be replaced
// while the question is open, and the coroutine keeps its own copy.
QCoro::Task<> BackupSettingsCard::disconnectAccount(CloudStorageConnectionStatus connection)
{
    const QPointer self(this);
    ProviderContainer &container = m_container;
    const QString name = cloudProviderName(connection.provider);
    const bool confirmed = co_await ConfirmDeleteDialog::show(
        container, window(), QStringLiteral("Disconnect ") + name + u'?',
        QStringLiteral("Any backup schedules using this account will also be removed. Files already backed up are not deleted."),
        QStringLiteral("Disconnect"));
    // If the card went away while the question was open, nothing is disconnected, even after a
    // yes.
    if (!confirmed || !self)
        co_return;
    try {
        // No refresh follows here; the listener on the connections provider redraws the rows when
        // the list changes.
        co_await cloudStorageConnectionsProvider.notifier(container).disconnect(connection.id);
    } catch (...) {
        if (self)
            setMessage(QStringLiteral("Could not disconnect: ") + errorText(std::current_exception()), true);
    }
}

// Without a schedule the editor makes a new one; with one it changes that. isNew is noted before
// the dialog and decides both the call and the message.
QCoro::Task<> BackupSettingsCard::openEditor(std::optional<BackupSchedule> schedule)
{
    const QPointer self(this);
    ProviderContainer &container = m_container;
    const bool isNew = !schedule;
    const std::optional<BackupSchedule> edited = co_await ScheduleEditorDialog::show(container, window(), connections(), schedule);
    // No result means that the editor was closed without saving.
    if (!edited || !self)
        co_return;
    try {
        BackupSchedulesNotifier &schedules = backupSchedulesProvider.notifier(container);
        if (isNew)
            (void)co_await schedules.create(*edited);
        else
            (void)co_await schedules.updateSchedule(*edited);
        // The save goes through even if the card was closed meanwhile; only the message is dropped
        // then.
        if (self)
            setMessage(isNew ? QStringLiteral("Backup schedule created.") : QStringLiteral("Backup schedule updated."), false);
    } catch (...) {
        if (self)
            setMessage(QStringLiteral("Could not save schedule: ") + errorText(std::current_exception()), true);
    }
}

// The id comes by value because setTileBusy() rebuilds the tiles, and with them goes the click
// handler that held the original.
QCoro::Task<> BackupSettingsCard::runNow(Uuid scheduleId)
{
    if (m_busy.contains(scheduleId))
        co_return;
    const QPointer self(this);
    ProviderContainer &container = m_container;
    setTileBusy(scheduleId, true);
    QString notice;
    try {
        const BackupRun run = co_await backupSchedulesProvider.notifier(container).runNow(scheduleId);
        // A backup can fail without an exception, as a run with another status, so both ways end
        // in the same notice. A run with 3 files reads "Backup complete — 3 file(s) uploaded."; a
        // missing count is shown as 0.
        notice = run.status == BackupRunStatus::success
                     ? QStringLiteral("Backup complete — %1 file(s) uploaded.").arg(run.fileCount.value_or(0))
                     : QStringLiteral("Backup failed: ") + run.errorMessage.value_or(QStringLiteral("unknown error"));
    } catch (...) {
        notice = QStringLiteral("Backup failed: ") + errorText(std::current_exception());
    }
    if (!self)
        co_return;
    SnackBar::show(this, notice);
    // Exceptions were caught above, so this line is reached after a failed run too and the tile
    // doesn't stay disabled.
    setTileBusy(scheduleId, false);
}

QCoro::Task<> BackupSettingsCard::setActive(BackupSchedule schedule, bool active)
{
    if (m_busy.contains(schedule.id))
        co_return;
    const QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid id = schedule.id;
    setTileBusy(id, true);
    // Changes only the coroutine's own copy. The provider's list keeps the old value until the
    // update has gone through, and the busy tile shows that old value in the meantime.
    schedule.isActive = active;
    try {
        (void)co_await backupSchedulesProvider.notifier(container).updateSchedule(schedule);
    } catch (...) {
        if (self) {
            SnackBar::show(this, QStringLiteral("Could not switch the schedule: ") + errorText(std::current_exception()));
            container.invalidate(backupSchedulesProvider);   // the tile shows what the server holds
        }
    }
    // Stands after the try block so that it runs for success and failure. The rebuilt tile takes
    // its switch from the provider's current value.
    if (self)
        setTileBusy(id, false);
}

QCoro::Task<> BackupSettingsCard::deleteSchedule(Uuid scheduleId)
{
    if (m_busy.contains(scheduleId))
        co_return;
    const QPointer self(this);
    ProviderContainer &container = m_container;
    const bool confirmed = co_await ConfirmDeleteDialog::show(
        container, window(), QStringLiteral("Delete backup schedule?"),
        QStringLiteral("The schedule and its run history are removed. Files already backed up are not deleted."), QStringLiteral("Delete"));
    // The schedule is marked busy only after the confirmation, so cancelling leaves the tile as it
    // was.
    if (!confirmed || !self)
        co_return;
    setTileBusy(scheduleId, true);
    try {
        co_await backupSchedulesProvider.notifier(container).remove(scheduleId);
    } catch (...) {
        // Refetching after an error brings the list back in line with the server, where the
        // schedule may or may not still exist.
        if (self) {
            SnackBar::show(this, QStringLiteral("Could not delete the schedule: ") + errorText(std::current_exception()));
            container.invalidate(backupSchedulesProvider);
        }
    }
    // Needed after a successful deletion too, or the id would stay in m_busy although its schedule
    // is gone.
    if (self)
        setTileBusy(scheduleId, false);
}

} // namespace brevadine::app

#include "moc_backup_settings_card.cpp"
