// app/export/project_export_dialog.cpp
#include "app/export/project_export_dialog.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/dialog_style.h"
#include "app/events/import_export_events.h"
#include "app/export/export_services.h"
#include "app/import/import_widgets.h"
#include "app/state/action_support.h"
#include "app/state/project_state.h"
#include "common/icons/icon.h"
#include "export/project/project_export.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace brevadine::app {

using protocol::Project;

namespace {

// Gathers a project's scene texts, world nodes and planning records from the server, has them
// built into a ZIP and writes it where the author chooses. runExport() drives the whole path as
// one coroutine, moving the dialog between its settings page and its progress page through
// setExporting(). The dialog can be closed at any await, so the coroutine asks stillOpen() before
// it touches the dialog again. The project is either the one handed in or the one currently
// loaded, and shownProject() hides that difference from the rest.
constexpr int kExportMaxContentHeight = 420;

// Copies a protocol list into the std::vector that the export input holds.
template<typename T>
std::vector<T> plainList(const protocol::RecordList<T> &list)
{
    return std::vector<T>(list.begin(), list.end());
}

// One row of an icon beside a bold title and a wrapped description. The row is returned without a
// parent; the layout it is added to takes it over.
QWidget *bullet(const BrevadineColors &colors, const QString &icon, const QString &title, const QString &description)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(14);
    auto *picture = new QLabel;
    picture->setPixmap(common::Icon(icon, QColor::fromRgba(colors.info), 22).pixmap());
    layout->addWidget(picture, 0, Qt::AlignTop);
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    auto *name = new QLabel(title);
    name->setStyleSheet(QStringLiteral("font-weight: 700;"));
    words->addWidget(name);
    auto *text = new QLabel(description);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(QColor::fromRgba(colors.softInk))));
    words->addWidget(text);
    layout->addLayout(words, 1);
    return row;
}

// Written whole or not at all: the temporary file replaces the old one only once complete.
void writeArchive(const QString &path, const QByteArray &bytes)
{
    // The steps stop at the first failure, and a short write counts as one. Without a commit()
    // QSaveFile discards its temporary file, so a throw here leaves an existing archive as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace

QString projectExportFileName(const QString &projectName)
{
    QString stem;
    for (const QChar c : projectName)
        if (c.unicode() >= 0x20 && !QStringView(u"<>:\"/\\|?*").contains(c))
            stem += c;
    // Trimmed after the filtering, since a removed character can leave a space at the end: "?
    // Draft" first becomes " Draft".
    stem = stem.trimmed();
    return (stem.isEmpty() ? QStringLiteral("Project") : stem) + QStringLiteral(".zip");
}

// Builds both pages at once. A project handed in stays fixed; without one, the subscription calls
// refresh() as the loaded project changes.
ProjectExportDialog::ProjectExportDialog(ProviderContainer &container, std::optional<Project> project, QWidget *parent)
    : BrevadineDialog(container, tr("Export Project Folder"), kWidth, parent), m_given(std::move(project)),
      m_pages(new QStackedWidget), m_intro(new QLabel), m_progress(new ImportProgressView(theme(), tr("Exporting…")))
{
    setClosesOnOutsideClick(false);
    auto *idle = new QWidget;
    auto *column = new QVBoxLayout(idle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_intro->setObjectName(QStringLiteral("exportIntro"));
    m_intro->setWordWrap(true);
    column->addWidget(m_intro);
    column->addWidget(bullet(colors(), "menu_book", tr("Books"),
                             tr("Each chapter is one Markdown file with its scenes in order (all drafts included).")));
    column->addWidget(bullet(colors(), "hub", tr("World building"),
                             tr("The node tree is preserved as nested folders, each node a Markdown file.")));
    column->addWidget(bullet(colors(), "schema", tr("Planning"),
                             tr("Mind maps, timelines and research boards export as Mermaid (.mmd); plots and notes as Markdown.")));
    column->addStretch();
    // The order of these two calls gives the page numbers setExporting() uses: 0 for the settings,
    // 1 for the progress.
    m_pages->addWidget(idle);
    m_pages->addWidget(m_progress);
    m_pages->setMaximumHeight(kExportMaxContentHeight);
    setContent(m_pages);

    m_cancel = addAction(tr("Cancel"), false);
    m_export = addAction(tr("Export ZIP"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    // The returned task is dropped: the coroutine runs on by itself and catches its own failures.
    connect(m_export, &QPushButton::clicked, this, [this] { runExport(); });
    setFirstFocus(m_export);
    if (!m_given)
        m_projectWatch = container.listen(initialLoadProvider, [this](const auto *, const auto &) { refresh(); });
    // Called directly so that the intro and the export button are also right for a fixed project,
    // which has no subscription.
    refresh();
}

QCoro::Task<> ProjectExportDialog::show(ProviderContainer &container, QWidget *parent, std::optional<Project> project)
{
    co_await (new ProjectExportDialog(container, std::move(project), parent))->run();
}

QString ProjectExportDialog::introText() const { return m_intro->text(); }
QString ProjectExportDialog::statusText() const { return m_progress->line(); }

std::optional<Project> ProjectExportDialog::shownProject() const
{
    if (m_given)
        return m_given;
    // Two layers are folded into one: a value not yet loaded and a loaded value without a project
    // both come out as nullopt.
    const AsyncValue<std::optional<Project>> value = container().read(initialLoadProvider);
    return value.valueOrNull() ? *value.valueOrNull() : std::nullopt;
}

// Sets the intro and the export button from the same project, so the button is enabled only while
// the intro names one.
void ProjectExportDialog::refresh()
{
    const std::optional<Project> project = shownProject();
    m_intro->setText(project ? tr("Export \"%1\" as a ZIP archive that mirrors your workspace structure.").arg(project->name)
                             : tr("No project is currently open."));
    m_export->setEnabled(project.has_value());
}

// Swaps the page and hides both buttons for the length of an export. refit() comes last, when the
// page and the buttons are already settled.
void ProjectExportDialog::setExporting(bool exporting)
{
    m_exporting = exporting;
    showPage(m_pages, exporting ? 1 : 0);
    m_cancel->setVisible(!exporting);
    m_export->setVisible(!exporting);
    // Emptied on the way back, so the next export does not open with the last one's status.
    if (!exporting)
        m_progress->setLine(QString());
    refit();
}

void ProjectExportDialog::setStatus(const QString &status) { m_progress->setLine(status); }

// Runs the export from the first scene to the written file. It ends in one of four ways: the
// dialog was closed, the file was saved, the author gave no path, or something threw.
QCoro::Task<> ProjectExportDialog::runExport()
{
    // A copy is exported, so a project that changes while the scenes load does not alter this run.
    const std::optional<Project> chosen = shownProject();
    // m_exporting keeps a second run from starting beside the first.
    if (m_exporting || !chosen)
        co_return;
    const Project project = *chosen;
    QPointer self(this);
    const auto stillOpen = [self] { return self && self->isShown(); };
    // Taken before the first await because the success message is shown on this window after the
    // dialog has closed.
    QPointer<QWidget> host = parentWidget() ? parentWidget()->window() : nullptr;
    // The container, the client and the save question are fetched up front, while the dialog
    // surely exists, so that the later steps need not ask it for them.
    ProviderContainer &state = container();
    protocol::Client &client = serverClient(state);
    const SaveFileAsker askSave = state.read(saveFileAskerProvider);
    setExporting(true);
    setStatus(tr("Loading scene content…"));
    try {
        std::vector<protocol::Uuid> sceneIds;
        // Each list may be absent and then counts as empty. The conditional yields a temporary
        // copy, which the range-for keeps alive for its whole loop. Two books of two drafts, each
        // with three chapters of four scenes, give 48 ids.
        for (const protocol::Book &book : project.books ? *project.books : protocol::RecordList<protocol::Book>())
            for (const protocol::Draft &draft : book.drafts ? *book.drafts : protocol::RecordList<protocol::Draft>())
                for (const protocol::Chapter &chapter : draft.chapters ? *draft.chapters : protocol::RecordList<protocol::Chapter>())
                    for (const protocol::Scene &scene : chapter.scenes ? *chapter.scenes : protocol::RecordList<protocol::Scene>())
                        sceneIds.push_back(scene.id);
        exporter::ProjectExportInput input;
        input.project = project;
        for (size_t i = 0; i < sceneIds.size(); ++i) {
            const std::optional<QString> content = co_await client.projects.getSceneContent(sceneIds[i]);
            // A scene without content gets no entry in the map.
            if (content)
                input.sceneContents.insert(sceneIds[i], *content);
            if (stillOpen())
                setStatus(tr("Loading scene content (%1 / %2)…").arg(i + 1).arg(sceneIds.size()));
        }
        // Closed meanwhile: the seven list requests below are not started.
        if (!stillOpen())
            co_return;
        setStatus(tr("Loading world & planning…"));
        // Started together, awaited together: a task runs from its call on.
        const protocol::Uuid projectId = project.id;
        auto nodes = client.world.getAllNodes(projectId);
        auto folders = client.planningFolder.getFoldersForProject(projectId);
        auto mindMaps = client.mindMap.getMindMapsForProject(projectId);
        auto boards = client.researchBoard.getResearchBoardsForProject(projectId);
        auto timelines = client.timeline.getTimelinesForProject(projectId);
        auto plots = client.plot.getPlotsForProject(projectId);   // sends includeArchived false: archived plots stay out
        auto notes = client.note.getNotesForProject(projectId);
        // Awaiting takes the task over, hence the moves. The order of the awaits does not delay
        // the requests, which are already under way; a failed one throws here and ends in the
        // catch below.
        input.worldNodes = plainList(co_await std::move(nodes));
        input.planningFolders = plainList(co_await std::move(folders));
        input.mindMaps = plainList(co_await std::move(mindMaps));
        input.researchBoards = plainList(co_await std::move(boards));
        input.timelines = plainList(co_await std::move(timelines));
        input.plots = plainList(co_await std::move(plots));
        input.notes = plainList(co_await std::move(notes));
        if (!stillOpen())
            co_return;
        setStatus(tr("Building archive…"));
        // A plain call, not an await: the coroutine goes on only when the archive is complete. The
        // generator reports each phase through the callback.
        const QByteArray bytes = exporter::ProjectExportGenerator::generate(input, [&](const QString &phase) {
            if (stillOpen())
                setStatus(phase);
        });
        if (!stillOpen())
            co_return;
        const QString fileName = projectExportFileName(project.name);
        SaveFileQuestion question{tr("Save Project Export"), fileName, QStringLiteral("zip")};
        // The task gets a name of its own, so no temporary has to live across the co_await.
        QCoro::Task<std::optional<QString>> asked = askSave(this, std::move(question));
        const std::optional<QString> path = co_await std::move(asked);
        if (!stillOpen())
            co_return;
        // No path means the author cancelled the save; the built archive is dropped and the
        // settings come back at the end of the method.
        if (path) {
            writeArchive(*path, bytes);
            if (!stillOpen())
                co_return;
            AppEvent::fire<ProjectFolderExportedEvent>(state, project.name);
            // The dialog is closed before the message is shown, and none of its members is used
            // after this.
            closeWith(true);
            if (host)
                SnackBar::show(host, tr("Exported \"%1\" successfully.").arg(fileName));
            co_return;
        }
    } catch (...) {
        // Server and write failures both arrive here. The settings return before the notice, so
        // the author can try again.
        if (stillOpen()) {
            setExporting(false);
            showNotice(tr("Export failed: ") + protocol::noticeText(std::current_exception()));
        }
        co_return;
    }
    if (stillOpen())
        setExporting(false);
}

} // namespace brevadine::app
