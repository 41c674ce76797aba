// app/settings/schedule_editor_dialog.cpp
#include "app/settings/schedule_editor_dialog.h"

#include "app/dialogs/dialog_style.h"
#include "app/settings/backup_texts.h"
#include "app/settings/folder_picker_dialog.h"
#include "app/settings/settings_accent_theme.h"
#include "app/state/app_context.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

namespace {

// Builds the form for creating or editing a backup schedule and hands the result back to the
// coroutine that opened it. The constructor fills every field from the given schedule or from a
// default daily one, then loadProjects() adds the author's projects when they arrive. The choices
// live in the boxes' item data and in the format chips, while the folder is kept in m_folderId and
// m_folderPath. save() checks the input, writes the schedule through m_answer and closes; show()
// reads that shared slot after the dialog's run has ended.
const QColor kInkBlack(0x1B, 0x1D, 0x2A);
const QColor kScheduleEditorDialogError(0x8A, 0x4A, 0x4A);
const QColor kScheduleEditorDialogMuted(0x96, 0x98, 0xB4);
// Must stay in ascending order: the constructor puts a stored count of another size before the
// first larger one.
constexpr int kKeepCounts[] = {3, 5, 10, 20, 50};

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text.toUpper(), parent);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    return label;
}

// Item data holds ids as text. The text is checked before it is parsed, so a choice without a
// valid id comes back as nullopt; save() uses this for the project as well as the account.
std::optional<Uuid> uuidIn(const QVariant &value)
{
    const QString text = value.toString();
    return Uuid::isValidText(text) ? std::optional(Uuid::parse(text)) : std::nullopt;
}

void paint(QLabel *label, const QColor &color)
{
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
}

// The box's choice for the value, or the first one when none holds it.
void select(QComboBox *box, const QVariant &value)
{
    // findData() gives -1 for an unknown value, which would leave the box blank if it were passed
    // on, so the first entry stands in.
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

QWidget *row(std::initializer_list<QWidget *> widgets, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Adding a widget to the layout also makes it a child of the new box. That is why the "UTC"
    // label can be created without a parent, and why hiding a row hides the box inside it.
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    // Takes up the spare width, so the widgets stay together on the left.
    layout->addStretch(1);
    return box;
}

} // namespace

BackupFormatChoice::BackupFormatChoice(const QString &label, bool selected, QWidget *parent) : QPushButton(label, parent)
{
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    restyle();
}

// The accent is looked up from the widget itself, so a new parent or style can call for another
// sheet. The base class handles the event first.
void BackupFormatChoice::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::StyleChange)
        restyle();
}

void BackupFormatChoice::showEvent(QShowEvent *event)
{
    // Looks the accent up again at each showing, before the base class handles the event.
    restyle();
    QPushButton::showEvent(event);
}

void BackupFormatChoice::restyle()
{
    // The accent gives the checked chip a tinted fill, a border in the full colour and a darker
    // text: darker(150) divides the brightness by 1.5, so 240 becomes 160.
    const QColor accent = SettingsAccentTheme::accentFor(this);
    const QString sheet = QStringLiteral("QPushButton { border: 1px solid #D9D6E3; border-radius: 14px; padding: 4px 12px; color: %1;"
                                         " background: white; }"
                                         "QPushButton:checked { background: %2; border-color: %3; color: %4; }"
                                         "QPushButton:focus { border-color: %3; }")
                              .arg(kInkBlack.name(), cssColor(withOpacity(accent, 0.16)), accent.name(), accent.darker(150).name());
    // Without this comparison, the style change sent by setStyleSheet() would lead back here
    // through changeEvent() without end. With it, the second pass finds the same sheet and stops.
    if (styleSheet() != sheet)   // setting it sends another style change
        setStyleSheet(sheet);
}

// The title is chosen while the base class is initialised, before the schedule is moved into
// m_edited. From then on, m_edited holding a value is what marks the dialog as editing.
ScheduleEditorDialog::ScheduleEditorDialog(ProviderContainer &container, std::vector<CloudStorageConnectionStatus> connections,
                                           std::optional<BackupSchedule> schedule, DialogAnswer<BackupSchedule> answer, QWidget *parent)
    : BrevadineDialog(container, schedule ? QStringLiteral("Edit backup schedule") : QStringLiteral("New backup schedule"), 440, parent),
      m_connections(std::move(connections)), m_edited(std::move(schedule)), m_answer(std::move(answer))
{
    setObjectName(QStringLiteral("scheduleEditor"));
    // The starting values for all fields. It is a copy, so m_edited keeps the stored schedule for
    // save() and loadProjects().
    const BackupSchedule start = m_edited.value_or(BackupSchedule{.frequency = BackupFrequency::daily});
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    const auto section = [&](const QString &label, QWidget *field) {
        column->addSpacing(8);
        column->addWidget(fieldLabel(label, content));
        column->addWidget(field);
    };

    m_account = new QComboBox(content);
    m_account->setObjectName(QStringLiteral("scheduleAccount"));
    for (const CloudStorageConnectionStatus &connection : m_connections)
        m_account->addItem(connectionLabel(connection), connection.id.toString());
    // An edited schedule asks for its own account even if that connection is no longer valid. A
    // new one takes the first valid connection, or the first of all when none is valid: with
    // invalid, valid, valid, the second is chosen.
    std::optional<Uuid> account;
    if (m_edited) {
        account = m_edited->connectionId;
    } else {
        for (const CloudStorageConnectionStatus &connection : m_connections)
            if (connection.isValid && !account)
                account = connection.id;
        if (!account && !m_connections.empty())
            account = m_connections.front().id;
    }
    // Without any connection there is nothing to select, and the box stays empty.
    if (account)
        select(m_account, account->toString());
    section(QStringLiteral("Storage account"), m_account);

    m_project = new QComboBox(content);
    m_project->setObjectName(QStringLiteral("scheduleProject"));
    m_project->addItem(QStringLiteral("All projects"), QString());
    // Disabled until loadProjects() has added the projects and selected the stored one.
    m_project->setEnabled(false);
    section(QStringLiteral("What to back up"), m_project);

    // An empty folder id counts as no folder, the same test that showFolder() and save() make.
    m_folderId = start.destinationFolderId.isEmpty() ? std::nullopt : std::optional(start.destinationFolderId);
    m_folderPath = start.destinationFolderPath;
    m_folderText = new QLabel(content);
    m_folderText->setObjectName(QStringLiteral("scheduleFolder"));
    // QLabel would otherwise guess the format and could show a folder name containing tags as rich
    // text.
    m_folderText->setTextFormat(Qt::PlainText);
    // The label's own width is ignored, so a long path does not force the dialog wider.
    m_folderText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_choose = new QPushButton(QStringLiteral("Choose"), content);
    m_choose->setObjectName(QStringLiteral("chooseFolder"));
    m_choose->setProperty("outlined", true);
    auto *folderRow = new QWidget(content);
    auto *folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->addWidget(m_folderText, 1);
    folderLayout->addWidget(m_choose);
    section(QStringLiteral("Destination folder"), folderRow);

    m_frequency = new QComboBox(content);
    m_frequency->setObjectName(QStringLiteral("scheduleFrequency"));
    m_frequency->addItem(QStringLiteral("Daily"), int(BackupFrequency::daily));
    m_frequency->addItem(QStringLiteral("Weekly"), int(BackupFrequency::weekly));
    m_frequency->addItem(QStringLiteral("Monthly"), int(BackupFrequency::monthly));
    select(m_frequency, int(start.frequency));
    m_hour = new QComboBox(content);
    m_hour->setObjectName(QStringLiteral("scheduleHour"));
    for (const auto &[value, text] : numberChoices(23, 1, QStringLiteral("h"), int(start.hourUtc)))
        m_hour->addItem(text, value);
    select(m_hour, int(start.hourUtc));
    m_minute = new QComboBox(content);
    m_minute->setObjectName(QStringLiteral("scheduleMinute"));
    // The stored minute is handed over too, because select() finds it only if an entry carries it
    // and otherwise takes the first one.
    for (const auto &[value, text] : numberChoices(55, 5, QStringLiteral("m"), int(start.minuteUtc)))
        m_minute->addItem(text, value);
    select(m_minute, int(start.minuteUtc));
    section(QStringLiteral("Frequency"), row({m_frequency, m_hour, m_minute, new QLabel(QStringLiteral("UTC"))}, content));
    m_weekday = new QComboBox(content);
    m_weekday->setObjectName(QStringLiteral("scheduleWeekday"));
    for (int day = 1; day <= 7; ++day)
        m_weekday->addItem(weekdayName(day), day);
    select(m_weekday, int(start.dayOfWeek.value_or(1)));
    // The box gets a row of its own, so that showCadence() can show or hide it as a whole.
    m_weekdayRow = row({m_weekday}, content);
    column->addWidget(m_weekdayRow);
    m_day = new QComboBox(content);
    m_day->setObjectName(QStringLiteral("scheduleDay"));
    // Stops at 28, the last day that every month has.
    for (int day = 1; day <= 28; ++day)
        m_day->addItem(QStringLiteral("Day %1").arg(day), day);
    select(m_day, int(start.dayOfMonth.value_or(1)));
    m_dayRow = row({m_day}, content);
    column->addWidget(m_dayRow);

    // The order ZIP, DOCX, PDF, EPUB is shared by the flags, the names and the indexes 0 to 3 that
    // save() reads from m_formats. A change in one place needs the same change in the others.
    const bool flags[] = {start.includeZip, start.includeDocx, start.includePdf, start.includeEpub};
    const QString names[] = {QStringLiteral("Project ZIP"), QStringLiteral("DOCX"), QStringLiteral("PDF"), QStringLiteral("EPUB")};
    auto *chips = new QWidget(content);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        m_formats.push_back(new BackupFormatChoice(names[i], flags[i], chips));
        m_formats.back()->setObjectName(QStringLiteral("format%1").arg(i));
        chipRow->addWidget(m_formats.back());
    }
    chipRow->addStretch(1);
    section(QStringLiteral("Formats"), chips);

    m_keep = new QComboBox(content);
    m_keep->setObjectName(QStringLiteral("scheduleKeep"));
    // Whether the stored count already has an entry. For 7, the loop adds 3 and 5, then puts 7 in
    // before 10 and goes on; for 10, the regular entry serves and nothing extra is added.
    bool keepListed = false;
    for (int count : kKeepCounts) {
        if (!keepListed && start.retentionCount < count) {   // a stored count of another size, in its place
            m_keep->addItem(QStringLiteral("%1 backups").arg(start.retentionCount), int(start.retentionCount));
            keepListed = true;
        }
        keepListed = keepListed || count == start.retentionCount;
        m_keep->addItem(QStringLiteral("%1 backups").arg(count), count);
    }
    // A count above the largest choice, such as 60, was never smaller than any entry in the loop
    // and is added at the end.
    if (!keepListed)
        m_keep->addItem(QStringLiteral("%1 backups").arg(start.retentionCount), int(start.retentionCount));
    select(m_keep, int(start.retentionCount));
    section(QStringLiteral("Keep most recent"), m_keep);

    m_error = new QLabel(content);
    m_error->setObjectName(QStringLiteral("scheduleError"));
    m_error->setWordWrap(true);
    paint(m_error, kScheduleEditorDialogError);
    m_error->hide();
    column->addWidget(m_error);
    setContent(content);

    // activated() comes from a choice by the user, not from setCurrentIndex(), so filling the box
    // in code does not discard a stored folder. The id and the path are cleared together because
    // they describe one folder.
    connect(m_account, &QComboBox::activated, this, [this] {   // even the same account: its folders are others
        m_folderId.reset();
        m_folderPath.reset();
        showFolder();
    });
    connect(m_choose, &QPushButton::clicked, this, [this] { chooseFolder(); });
    // Connected only now, when both day rows exist: showCadence() uses them, and the select() on
    // this box ran before they were built. The direct call below sets the first state.
    connect(m_frequency, &QComboBox::currentIndexChanged, this, &ScheduleEditorDialog::showCadence);
    // Closes without writing to m_answer, which therefore stays empty.
    connect(addAction(QStringLiteral("Cancel"), false), &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    m_save = addAction(QStringLiteral("Save"), true);
    m_save->setObjectName(QStringLiteral("saveSchedule"));
    connect(m_save, &QPushButton::clicked, this, &ScheduleEditorDialog::save);
    setFirstFocus(m_account);
    showFolder();
    showCadence();
    // The task is not awaited: it starts at once and continues by itself when the projects arrive,
    // while the form can already be used.
    loadProjects();
}

QCoro::Task<std::optional<BackupSchedule>> ScheduleEditorDialog::show(ProviderContainer &container, QWidget *parent,
                                                                      std::vector<CloudStorageConnectionStatus> connections,
                                                                      std::optional<BackupSchedule> schedule)
{
    // Shared between this coroutine and the dialog, so the schedule can be read after the run
    // without touching the dialog again.
    auto answer = std::make_shared<std::optional<BackupSchedule>>();
    auto *dialog = new ScheduleEditorDialog(container, std::move(connections), std::move(schedule), answer, parent);
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

QCoro::Task<> ScheduleEditorDialog::loadProjects()
{
    // The dialog can be deleted while the request is under way. The pointer lives in the coroutine
    // and becomes null then, so it has to be tested before any member is used after the wait.
    const QPointer self(this);
    const std::optional<AuthorProfile> profile = appContext(container()).authorProfile;
    std::vector<Project> projects;
    if (profile) {
        try {
            const RecordList<Project> listed = co_await container().read(clientProvider)->projects.getProjectsForAuthor(*profile);
            projects.assign(listed.begin(), listed.end());
        } catch (...) {
            // only "All projects" is offered
        }
    }
    // A dialog that still exists but is no longer shown gets no more entries either.
    if (!self || !isShown())
        co_return;
    for (const Project &project : projects)
        m_project->addItem(project.name, project.id.toString());
    if (m_edited && m_edited->projectId) {
        // Also the case when the list could not be loaded. Without this entry, select() would fall
        // back to "All projects" and the form would show a wider schedule than the stored one.
        if (m_project->findData(m_edited->projectId->toString()) < 0)   // not among the author's own: kept as it is
            m_project->addItem(QStringLiteral("One project"), m_edited->projectId->toString());
        select(m_project, m_edited->projectId->toString());
    }
    m_loadingProjects = false;
    m_project->setEnabled(true);
}

QCoro::Task<> ScheduleEditorDialog::chooseFolder()
{
    const QPointer self(this);
    const std::optional<Uuid> account = uuidIn(m_account->currentData());
    if (!account)
        co_return;
    const std::optional<CloudStorageFolder> folder = co_await FolderPickerDialog::show(container(), this, *account);
    // Leaving the picker without a folder keeps the earlier choice, since nothing has been changed
    // up to here.
    if (!self || !isShown() || !folder)
        co_return;
    m_folderId = folder->id;
    // A folder that comes without a path is shown, and later saved, under its name.
    m_folderPath = folder->path.value_or(folder->name);
    showFolder();
}

void ScheduleEditorDialog::showFolder()
{
    const bool chosen = m_folderId && !m_folderId->isEmpty();
    // A stored folder may have an id but no path; the id is shown then, so that the choice remains
    // visible.
    m_folderText->setText(chosen ? m_folderPath.value_or(*m_folderId) : QStringLiteral("No folder chosen"));
    paint(m_folderText, chosen ? kInkBlack : kScheduleEditorDialogMuted);
}

void ScheduleEditorDialog::showCadence()
{
    const auto frequency = BackupFrequency(m_frequency->currentData().toInt());
    // At most one of the two rows is visible, and a daily schedule shows neither. Their visibility
    // changes the height the form needs, hence the refit() at the end.
    m_weekdayRow->setVisible(frequency == BackupFrequency::weekly);
    m_dayRow->setVisible(frequency == BackupFrequency::monthly);
    refit();
}

void ScheduleEditorDialog::save()
{
    // Shows the message and leaves the dialog open. It returns nothing, so the checks below can
    // report and leave save() in one statement; of several problems, only the first is reported.
    const auto fail = [this](const QString &text) {
        m_error->setText(text);
        m_error->show();
        refit();
    };
    if (!m_folderId || m_folderId->isEmpty())
        return fail(QStringLiteral("Choose a destination folder."));
    if (std::ranges::none_of(m_formats, [](const BackupFormatChoice *chip) { return chip->isChecked(); }))
        return fail(QStringLiteral("Select at least one format to back up."));
    const std::optional<AuthorProfile> profile = appContext(container()).authorProfile;
    const std::optional<Uuid> account = uuidIn(m_account->currentData());
    // Nothing is written and the dialog stays open when there is no profile or no account is
    // selected.
    if (!profile || !account)
        return;
    const auto frequency = m_frequency->currentIndex() >= 0 ? BackupFrequency(m_frequency->currentData().toInt()) : BackupFrequency::daily;
    // Built anew from the fields instead of changing m_edited. Of the stored schedule, only the
    // active flag and the id below are carried over, so editing a paused schedule does not switch
    // it on. The next run is set to the moment of saving, for an edit as well.
    BackupSchedule schedule{.authorId = profile->id,
                            .connectionId = *account,
                            .projectId = uuidIn(m_project->currentData()),
                            .destinationFolderId = *m_folderId,
                            .destinationFolderPath = m_folderPath,
                            .frequency = frequency,
                            .hourUtc = m_hour->currentData().toInt(),
                            .minuteUtc = m_minute->currentData().toInt(),
                            .includeZip = m_formats[0]->isChecked(),
                            .includeDocx = m_formats[1]->isChecked(),
                            .includePdf = m_formats[2]->isChecked(),
                            .includeEpub = m_formats[3]->isChecked(),
                            .retentionCount = m_keep->currentIndex() >= 0 ? m_keep->currentData().toInt() : 10,
                            .isActive = m_edited ? m_edited->isActive : true,
                            .nextRunAt = Timestamp::now()};
    // Keeps the identity of the edited schedule; a new one stays with the id it was built with.
    if (m_edited)
        schedule.id = m_edited->id;
    // Only the day that belongs to the frequency is filled in. A weekly schedule changed to
    // monthly on day 15 gets 15 as its day of the month and does not take its former weekday
    // along.
    if (frequency == BackupFrequency::weekly)
        schedule.dayOfWeek = m_weekday->currentIndex() >= 0 ? m_weekday->currentData().toInt() : 1;
    if (frequency == BackupFrequency::monthly)
        schedule.dayOfMonth = m_day->currentIndex() >= 0 ? m_day->currentData().toInt() : 1;
    *m_answer = schedule;
    // Comes after the write to m_answer, because show() reads that slot once the run has ended.
    closeWith(true);
}

} // namespace brevadine::app

#include "moc_schedule_editor_dialog.cpp"
