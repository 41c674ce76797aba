// app/import/scrivener_import_dialog.cpp
#include "app/import/scrivener_import_dialog.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/events/import_export_events.h"
#include "app/import/file_questions.h"
#include "app/import/import_worker.h"
#include "app/import/scrivener_import.h"
#include "app/import/section_plans.h"
#include "app/state/project_state.h"
#include "common/icons/icon.h"
#include "import/import_limits.h"
#include "protocol/client/notice_text.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevadine::app {

using importer::ScrivenerParser;
using importer::ScrivenerProject;

namespace {

// A parse and its word count, both done on the worker: counting a large project takes long.
struct ScrivenerRead
{
    std::optional<ScrivenerProject> project;
    int words = 0;
};

ScrivenerRead withWords(std::optional<ScrivenerProject> project)
{
    // The project is moved into the result before it is looked at, so the test has to use
    // read.project. When none was found the words stay 0.
    ScrivenerRead read{std::move(project), 0};
    if (read.project)
        read.words = read.project->totalWords();
    return read;
}

constexpr int kScrivenerImportDialogMaxContentHeight = 520;
constexpr int kScrivenerImportDialogMaxListHeight = 180;
constexpr std::chrono::milliseconds kScrivenerImportDialogNoticeTime{4'000};
// For the notices of a failed or stopped import; the shorter time is used when there is no active
// project.
constexpr std::chrono::milliseconds kLongNoticeTime{8'000};

QString scrivenerImportDialogCounted(qint64 n, const QString &word)
{
    // Only 1 goes without the "s": "0 scenes", "1 scene", "3 scenes". The "s" is added to the word
    // as translated.
    return QStringLiteral("%1 %2%3").arg(n).arg(word, n == 1 ? QString() : QStringLiteral("s"));
}

// A row that flips its check box wherever it is clicked.
class ToggleRow : public QWidget
{
public:
    ToggleRow(QCheckBox *box) : m_box(box) { setCursor(Qt::PointingHandCursor); }
protected:
    // A click on the box itself is handled by the box and does not arrive here, so it flips once,
    // not twice. Clicks on the labels do arrive, as a plain label passes them on to its parent.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_box->toggle();
    }
private:
    QCheckBox *m_box;
};

QWidget *toggleRow(const BrevadineTheme &theme, const BrevadineColors &colors, const QString &icon, const QString &label,
                   QLabel *text, QCheckBox *box)
{
    // `box` and `text` belong to the row once its layouts hold them, so the row's pointer to the
    // box stays valid as long as the row. The dialog keeps its own pointers to read the choice and
    // set the text.
    auto *row = new ToggleRow(box);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(12);
    auto *picture = new QLabel;
    picture->setPixmap(common::Icon(icon, theme.primary, 20).pixmap());
    layout->addWidget(picture);
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    auto *name = new QLabel(label);
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    words->addWidget(name);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(QColor::fromRgba(colors.softInk))));
    text->setWordWrap(true);
    words->addWidget(text);
    layout->addLayout(words, 1);
    layout->addWidget(box);
    return row;
}

} // namespace

ScrivenerImportDialog::ScrivenerImportDialog(ProviderContainer &container, QWidget *parent)
    : BrevadineDialog(container, tr("Import from Scrivener"), kWidth, parent), m_pages(new QStackedWidget),
      m_error(new ImportErrorBox(theme())),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Book Title"), tr("Enter a title for the imported book"), "book"})),
      m_draft(new DialogTextField(*this, FieldDecoration{tr("Draft Name"), tr("e.g. Draft 1"), "calendar_today"})),
      m_chapterRows(new QWidget), m_chapterColumn(new QVBoxLayout(m_chapterRows)), m_stats(new QLabel), m_extras(new QWidget),
      m_frontMatterText(new QLabel), m_researchText(new QLabel), m_frontMatter(new QCheckBox), m_research(new QCheckBox),
      m_progress(new ImportProgressView(theme(), tr("Importing…")))
{
    // Otherwise a stray click beside the dialog could drop the project just read, or stop an
    // import under way.
    setClosesOnOutsideClick(false);

    auto *pick = new QWidget;
    auto *pickColumn = new QVBoxLayout(pick);
    pickColumn->setContentsMargins(0, 0, 0, 0);
    pickColumn->setSpacing(20);
    pickColumn->addWidget(importIntro(colors(), tr("Pick your Scrivener project — either the .scriv folder directly, or a ZIP "
                                                   "export (File → Back Up → Back Up To…).")));
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    auto *folderButton = new ImportPickButton(theme(), "folder", tr("Pick .scriv Folder"));
    folderButton->setObjectName(QStringLiteral("pickScrivFolder"));
    auto *zipButton = new ImportPickButton(theme(), "layers", tr("Choose ZIP File"));
    zipButton->setObjectName(QStringLiteral("chooseZip"));
    buttonRow->addWidget(folderButton);
    buttonRow->addWidget(zipButton);
    connect(folderButton, &QPushButton::clicked, this, [this] { pickDirectory(); });
    connect(zipButton, &QPushButton::clicked, this, [this] { pickFile(); });
    pickColumn->addWidget(buttons, 0, Qt::AlignHCenter);
    pickColumn->addWidget(m_error);
    pickColumn->addStretch();
    setFirstFocus(folderButton);

    auto *preview = new QWidget;
    auto *column = new QVBoxLayout(preview);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_title->edit()->setObjectName(QStringLiteral("bookTitleField"));
    m_draft->edit()->setObjectName(QStringLiteral("draftNameField"));
    // Only the draft has a name from the start. The title stays empty until loadFromPath() fills
    // it from the project.
    m_draft->edit()->setText(tr("Draft 1"));
    column->addWidget(m_title);
    column->addWidget(m_draft);
    column->addWidget(new ImportDivider(colors(), tr("PREVIEW")));
    auto *list = new QScrollArea;
    list->setObjectName(QStringLiteral("chapterList"));
    list->setWidgetResizable(true);
    list->setMaximumHeight(kScrivenerImportDialogMaxListHeight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rule names the object, so the border is drawn round the list only and not round the
    // widgets inside it.
    list->setStyleSheet(QStringLiteral("QScrollArea#chapterList { border: 1px solid %1; border-radius: 8px; background: transparent; }")
                            .arg(cssColor(withOpacity(QColor::fromRgba(colors().softInk), 0.2))));
    m_chapterColumn->setContentsMargins(8, 4, 8, 4);
    m_chapterColumn->setSpacing(0);
    list->setWidget(m_chapterRows);
    column->addWidget(list);
    m_stats->setObjectName(QStringLiteral("statsLine"));
    m_stats->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor::fromRgba(colors().softInk))));
    column->addWidget(m_stats);
    auto *extras = new QVBoxLayout(m_extras);
    extras->setContentsMargins(0, 0, 0, 0);
    extras->setSpacing(4);
    extras->addWidget(new ImportDivider(colors(), tr("ALSO IMPORT")));
    m_frontMatter->setObjectName(QStringLiteral("frontMatterBox"));
    m_research->setObjectName(QStringLiteral("researchBox"));
    // The ticks stay as they are when another project is picked. A hidden row may keep its tick,
    // as the import also asks whether there are documents of that kind.
    m_frontMatter->setChecked(true);
    m_research->setChecked(true);
    m_frontMatterRow = toggleRow(theme(), colors(), "book", tr("Front matter"), m_frontMatterText, m_frontMatter);
    m_researchRow = toggleRow(theme(), colors(), "grid_view", tr("Research"), m_researchText, m_research);
    extras->addWidget(m_frontMatterRow);
    extras->addWidget(m_researchRow);
    column->addWidget(m_extras);
    column->addStretch();

    // The order of the pages is fixed: showPhase() uses the number of the phase as the page's
    // index, so pick, review and importing must match first, second and third.
    m_pages->addWidget(pick);
    m_pages->addWidget(preview);
    m_pages->addWidget(m_progress);
    m_pages->setMaximumHeight(kScrivenerImportDialogMaxContentHeight);
    setContent(m_pages);

    m_cancel = addAction(tr("Cancel"), false);
    m_import = addAction(tr("Import"), true);
    // Cancel has two meanings: during a reading it only ends the reading, otherwise it closes the
    // dialog. It is hidden while an import runs.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_phase == ImportPhase::reading)
            stopReading();   // back to the pick page: another project may be picked
        else
            closeWith(std::nullopt);
    });
    // The worker only stores its progress in the shared control; the dialog looks ten times a
    // second, so no signal has to cross the threads.
    m_readingTimer.setInterval(100);
    connect(&m_readingTimer, &QTimer::timeout, this, &ScrivenerImportDialog::showReadingProgress);
    connect(m_import, &QPushButton::clicked, this, [this] { runImport(); });
    connect(m_title->edit(), &QLineEdit::textChanged, this, &ScrivenerImportDialog::refreshImportButton);
    connect(m_draft->edit(), &QLineEdit::textChanged, this, &ScrivenerImportDialog::refreshImportButton);
    // Return does not go through the button and works even when that is disabled or hidden.
    // runImport() therefore tests the phase and both names itself.
    connect(m_title->edit(), &QLineEdit::returnPressed, this, [this] { runImport(); });
    connect(m_draft->edit(), &QLineEdit::returnPressed, this, [this] { runImport(); });
    // Has to come last, as it sets both action buttons, which exist only since addAction().
    showPhase(ImportPhase::pick);
}

ScrivenerImportDialog::~ScrivenerImportDialog()
{
    if (m_reading)
        m_reading->cancel();   // the worker stops at its next document; its result goes nowhere
}

void ScrivenerImportDialog::stopReading()
{
    // Cancelling only asks the worker to stop at its next step. Letting go of the control is what
    // makes the waiting loadFromPath() drop the result, since its own control no longer equals
    // m_reading.
    if (m_reading)
        m_reading->cancel();
    m_reading.reset();
    m_readingTimer.stop();
    showPhase(ImportPhase::pick);
}

void ScrivenerImportDialog::showReadingProgress()
{
    // Without a reading, or before the first whole percent, no number is shown; 425 of 1000 shows
    // as 42%. The name is filled in before the percent text is joined on, so a "%1" in a file name
    // is not replaced by the number.
    const int percent = m_reading ? m_reading->percent() : 0;
    m_progress->setLine(tr("Reading %1…").arg(quoted(m_readingName)) + (percent > 0 ? QStringLiteral(" %1%").arg(percent) : QString()));
}

QCoro::Task<> ScrivenerImportDialog::show(ProviderContainer &container, QWidget *parent)
{
    co_await (new ScrivenerImportDialog(container, parent))->run();
}

QString ScrivenerImportDialog::statsLine() const { return m_stats->text(); }

void ScrivenerImportDialog::showPhase(ImportPhase phase)
{
    m_phase = phase;
    // The reading shows its line where the import later shows its own.
    showPage(m_pages, int(phase == ImportPhase::reading ? ImportPhase::importing : phase));
    // An import under way offers no button: it stops when the dialog is no longer shown, which the
    // stillOpen of runImport() reports.
    m_cancel->setVisible(phase != ImportPhase::importing);
    m_import->setVisible(phase == ImportPhase::review);
    refreshImportButton();
    // The pages and the visible buttons differ in size, so the dialog is fitted after both have
    // been set.
    refit();
}

void ScrivenerImportDialog::refreshImportButton()
{
    // Blanks alone do not count as a name, matching the trimmed texts that runImport() hands on.
    m_import->setEnabled(!m_title->trimmed().isEmpty() && !m_draft->trimmed().isEmpty());
}

QCoro::Task<> ScrivenerImportDialog::pickDirectory()
{
    QPointer self(this);
    const FileQuestions questions = container().read(fileQuestionsProvider);   // held while awaited
    QCoro::Task<std::optional<QString>> asked = questions.pickFolder(this, tr("Select .scriv Folder"));
    const std::optional<QString> folder = co_await asked;
    if (self && self->isShown() && folder && !folder->isEmpty())
        co_await loadFromPath(*folder);
}

QCoro::Task<> ScrivenerImportDialog::pickFile()
{
    QPointer self(this);
    // Held while the question is awaited: the answering function lives in it.
    const FileQuestions questions = container().read(fileQuestionsProvider);
    // "scriv" is offered beside "zip" because macOS shows such a folder as a single file.
    // loadFromPath() tells the two apart again by the path.
    const OpenFilesQuestion question{tr("Select Scrivener Project"), {QStringLiteral("zip"), QStringLiteral("scriv")}, false};
    QCoro::Task<QStringList> asked = questions.openFiles(this, question);
    const QStringList paths = co_await asked;
    if (self && self->isShown() && !paths.isEmpty() && !paths.front().isEmpty())
        co_await loadFromPath(paths.front());
}

QCoro::Task<> ScrivenerImportDialog::loadFromPath(QString path)
{
    QPointer self(this);
    using Parsed = ScrivenerRead;
    WorkerResult<Parsed> parsed;
    QString emptyText;
    // A reading still running is asked to stop. Once m_reading holds the new control, the older
    // call finds that its own differs and returns without touching the dialog.
    if (m_reading)
        m_reading->cancel();
    const std::shared_ptr<ReadingControl> control = std::make_shared<ReadingControl>();
    m_reading = control;
    m_readingName = lastPathPart(path);
    m_error->setMessage(QString());
    // Shown at once, as the timer first fires after 100 ms and the line would until then still
    // hold older text. It needs m_reading and m_readingName, so both are set before.
    showReadingProgress();
    m_readingTimer.start();
    showPhase(ImportPhase::reading);
    // The pick buttons leave the view with their page, so the keyboard focus goes to the one
    // button still shown.
    m_cancel->setFocus();
    // A directory of any name is read as a project folder, and so is any path ending in ".scriv";
    // everything else is taken for an archive.
    if (QFileInfo(path).isDir() || path.toLower().endsWith(QStringLiteral(".scriv"))) {
        emptyText = tr("No Scrivener project (.scrivx) found in the folder.");
        QFuture<WorkerResult<Parsed>> job = inWorker<Parsed>([path, control] {
            return withWords(ScrivenerParser::parseDirectory(path, control.get()));
        });
        parsed = co_await job;
    } else {
        emptyText = tr("No Scrivener project (.scrivx) found in the ZIP.");
        // The archive's name is handed to the parser as a title: "My Novel.zip" gives "My Novel".
        // A file called just ".zip" leaves nothing, so no title is passed rather than an empty
        // one.
        QString name = lastPathPart(path);
        if (name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
            name.chop(4);
        name = name.trimmed();
        const std::optional<QString> title = name.isEmpty() ? std::nullopt : std::optional(name);
        // Read on the worker too: a project archive with its research can be large.
        QFuture<WorkerResult<Parsed>> job = inWorker<Parsed>([path, title, control] {
            // The size is tested before the open because readAll() takes the whole archive into
            // memory. Both errors are thrown on the worker and come back as a result without a
            // value.
            QFile file(path);
            if (file.size() > importer::kMaxPackageFileBytes)
                throw importer::ImportError(importer::tooLargeMessage(importer::kMaxPackageFileBytes));
            if (!file.open(QIODevice::ReadOnly))
                throw importer::ImportError(file.errorString());
            return withWords(ScrivenerParser::parse(file.readAll(), title, control.get()));
        });
        parsed = co_await job;
    }
    // Closed, cancelled or overtaken by another pick meanwhile: this reading's result goes nowhere.
    if (!self || !self->isShown() || control != self->m_reading || control->cancelled())
        co_return;
    // Reached only by the reading that is still current; clearing m_reading any earlier could take
    // the control away from a newer one.
    m_reading.reset();
    m_readingTimer.stop();
    // Back to the pick page first, because the error box is there; a good result moves on to the
    // review through showPreview().
    showPhase(ImportPhase::pick);
    if (!parsed.value) {
        m_error->setMessage(tr("Failed to parse file: ") + parsed.error);
        co_return;
    }
    // Replaced even when nothing was found, so a project read earlier is gone by then and cannot
    // be imported under the wrong name.
    m_project = std::move(parsed.value->project);
    m_words = parsed.value->words;
    m_error->setMessage(m_project ? QString() : emptyText);
    if (!m_project)
        co_return;
    // Overwrites a title typed for an earlier project, while the draft's name is kept. The change
    // also refreshes the Import button through textChanged.
    m_title->edit()->setText(m_project->title);
    showPreview();
}

void ScrivenerImportDialog::showPreview()
{
    // Clears the rows of an earlier project together with the stretch at the end. The stretch has
    // no widget, and deleting null does nothing. The layout gives up ownership in takeAt(), so the
    // item must be deleted as well.
    while (QLayoutItem *item = m_chapterColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QColor line = withOpacity(QColor::fromRgba(colors().softInk), 0.15);
    bool first = true;
    for (const importer::ScrivenerChapter &chapter : m_project->chapters) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("chapterRow"));
        // The line is drawn above each row but the first, so it appears between rows only.
        if (!first)
            row->setStyleSheet(QStringLiteral("QWidget#chapterRow { border-top: 1px solid %1; }").arg(cssColor(line)));
        first = false;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 6, 4, 6);
        layout->setSpacing(10);
        auto *icon = new QLabel;
        icon->setPixmap(common::Icon("notes", QColor::fromRgba(colors().softInk), 18).pixmap());
        layout->addWidget(icon);
        auto *title = new QLabel;
        // The ignored width keeps a long title from widening the list. The text is cut at 300
        // pixels, and the tooltip has it whole.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        title->setText(title->fontMetrics().elidedText(chapter.title, Qt::ElideRight, 300));
        title->setToolTip(chapter.title);
        layout->addWidget(title, 1);
        auto *count = new QLabel(scrivenerImportDialogCounted(qint64(chapter.scenes.size()), tr("scene")));
        count->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(QColor::fromRgba(colors().softInk))));
        layout->addWidget(count);
        m_chapterColumn->addWidget(row);
    }
    m_chapterColumn->addStretch();
    const int words = m_words;
    // Two chapters with five scenes and no words read "2 chapters · 5 scenes · no content"; from
    // one word on, the last part is a rounded-looking count after "~".
    m_stats->setText(QStringList{scrivenerImportDialogCounted(qint64(m_project->chapters.size()), tr("chapter")),
                                 scrivenerImportDialogCounted(m_project->totalScenes(), tr("scene")),
                                 words < 1 ? tr("no content") : QStringLiteral("~") + shortCount(words) + tr(" words")}
                         .join(QStringLiteral(" · ")));
    const bool hasFrontMatter = !m_project->frontMatter.empty();
    const bool hasResearch = !m_project->research.empty();
    m_frontMatterText->setText(scrivenerImportDialogCounted(qint64(m_project->frontMatter.size()), tr("page")) + tr(" (title page, copyright, …)"));
    m_researchText->setText(scrivenerImportDialogCounted(qint64(m_project->research.size()), tr("document")) + tr(" as notes on a new research board"));
    m_frontMatterRow->setVisible(hasFrontMatter);
    m_researchRow->setVisible(hasResearch);
    // With neither kind of document the "ALSO IMPORT" heading goes too, not just the two rows.
    m_extras->setVisible(hasFrontMatter || hasResearch);
    showPhase(ImportPhase::review);
    m_title->edit()->setFocus();
}

QCoro::Task<> ScrivenerImportDialog::runImport()
{
    // Also stops a second start: the first one sets the importing phase before its first await, so
    // another Return or click ends here.
    if (m_phase != ImportPhase::review || !m_project)
        co_return;
    // Notices after the import belong on the parent's window, as the dialog may be gone by then.
    // Without a parent the dialog itself serves, but only for the notice below, which comes before
    // any await.
    QPointer<QWidget> host = parentWidget() ? parentWidget()->window() : nullptr;
    QWidget *noticeHost = host ? host.data() : this;
    const AsyncValue<std::optional<protocol::Project>> current = container().read(initialLoadProvider);
    // A project still loading, a load that failed and no project chosen all end as an empty value
    // and get the same notice.
    const std::optional<protocol::Project> project = current.valueOrNull() ? *current.valueOrNull() : std::nullopt;
    if (!project) {
        SnackBar::show(noticeHost, tr("No active project found. Please select a project first."), 0xFF30344B, kScrivenerImportDialogNoticeTime);
        co_return;
    }
    // The fields are read into values now, because the widgets may not outlive the awaits.
    ScrivenerChoices choices{m_title->trimmed(), m_draft->trimmed(), m_frontMatter->isChecked(), m_research->isChecked()};
    if (choices.bookTitle.isEmpty() || choices.draftName.isEmpty())
        co_return;
    QPointer self(this);
    ProviderContainer &state = container();
    // A copy, so that m_project stays for another try and the chapter count can still be read
    // after the await, when the dialog may be gone.
    const ScrivenerProject parsed = *m_project;
    // A retry keeps the book and draft an earlier try made and could not remove, and counts afresh.
    auto report = std::make_shared<ImportReport>();
    // Only the book and draft are carried over; failures and counts from the earlier try would
    // otherwise be reported again. m_made is read here and so must already point to a report on
    // the first try.
    report->createdBook = m_made->createdBook;
    report->createdDraft = m_made->createdDraft;
    m_made = report;
    ImportSteps steps;
    // Closing the dialog is what stops an import: a destroyed or hidden dialog answers no at the
    // next question.
    steps.stillOpen = [self] { return self && self->isShown(); };
    steps.progress = [self](const QString &line) {
        if (self && self->isShown())
            self->m_progress->setLine(line);
    };
    // Set before the page appears, as the same line last showed the progress of the reading.
    m_progress->setLine(tr("Creating book…"));
    showPhase(ImportPhase::importing);
    try {
        co_await ScrivenerImport::run(state, *project, parsed, choices, steps, report);
    } catch (...) {
        // The text is made inside the handler, where current_exception() still gives the error.
        const QString text = failedNotice(*report, protocol::noticeText(std::current_exception()));
        if (self && self->isShown()) {
            // The review returns with the project and the typed names as they were, ready for
            // another try.
            m_progress->setLine(QString());
            showPhase(ImportPhase::review);
        }
        if (host)
            SnackBar::show(host, text, 0xFF30344B, kLongNoticeTime);
        co_return;
    }
    // Stopping means the dialog is no longer shown, so no page is changed and only the parent's
    // window gets a notice.
    if (report->stopped) {
        if (host)
            SnackBar::show(host, stoppedNotice(*report), 0xFF30344B, kLongNoticeTime);
        co_return;
    }
    const Summary summary = scrivenerImportSummary(*report, int(parsed.chapters.size()));
    if (report->incomplete()) {   // removed again: the author may try again
        if (self && self->isShown()) {
            m_progress->setLine(QString());
            showPhase(ImportPhase::review);
        }
        if (host)
            SnackBar::show(host, summary.text, 0xFF30344B, summary.duration);
        co_return;
    }
    // Fired only for an import that ended whole. It uses `state`, taken before the await, because
    // container() would need the dialog.
    AppEvent::fire<ScrivenerImportedEvent>(state, report->bookTitle, qint64(parsed.chapters.size()), qint64(report->sceneCount));
    // True tells the caller of run() that something was imported; Cancel closes with no value.
    if (self && self->isShown())
        closeWith(true);
    if (host)
        SnackBar::show(host, summary.text, 0xFF30344B, summary.duration);
}

} // namespace brevadine::app
