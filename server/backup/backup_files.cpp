// server/backup/backup_files.cpp
#include "server/backup/backup_files.h"

#include "export/book/prose_book_input.h"
#include "export/docx/docx_generator.h"
#include "export/epub/epub_generator.h"
#include "export/format/theme_choices.h"
#include "export/pdf/pdf_generator.h"
#include "export/project/export_names.h"
#include "export/project/project_export.h"
#include "server/dispatch/on_worker.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/storage/record_store.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <variant>

namespace brevadine::server {

using namespace protocol;

namespace {

template<typename T>
std::vector<T> listed(const std::optional<RecordList<T>> &list)
{
    return list ? std::vector<T>(list->begin(), list->end()) : std::vector<T>();
}

// The draft a book is read in: its active one, else its first.
std::optional<Draft> draftOf(const Book &book)
{
    const std::vector<Draft> drafts = listed(book.drafts);
    for (const Draft &draft : drafts)
        if (draft.isActive)
            return draft;
    return drafts.empty() ? std::nullopt : std::optional(drafts.front());
}

// The EPUB asks for a cover; a backup has no artwork to fetch, so a plain one stands in.
QByteArray plainCover()
{
    QImage image(600, 900, QImage::Format_RGB32);
    image.fill(QColor(0x2E, 0x33, 0x4D));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString reasonOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

BackupMaterial readBackupMaterial(const RecordStore &records, const BackupSchedule &schedule)
{
    BackupMaterial material;
    if (const std::optional<AuthorProfile> author = records.find<AuthorProfile>(schedule.authorId))
        material.authorName = author->penName;
    std::vector<Project> projects;
    if (schedule.projectId) {
        if (std::optional<Project> project = records.find<Project>(*schedule.projectId); project && project->authorId == schedule.authorId)
            projects.push_back(std::move(*project));
    } else {
        for (Project &project : records.ofOwner<Project>(schedule.authorId))
            if (project.authorId == schedule.authorId)   // shared work is its owner's to back up
                projects.push_back(std::move(project));
    }
    for (const Project &stored : projects) {
        BackupMaterial::ProjectMaterial each{.project = withTree(records, stored)};
        for (const Book &book : listed(each.project.books))
            for (const Draft &draft : listed(book.drafts))
                for (const Chapter &chapter : listed(draft.chapters))
                    for (const Scene &scene : listed(chapter.scenes))
                        for (const SceneContent &content : records.children<SceneContent>(scene.id))
                            if (content.content)
                                each.sceneContents.insert(scene.id, *content.content);
        each.worldNodes = records.ofProject<WorldNode>(stored.id);
        each.planningFolders = records.ofProject<PlanningFolder>(stored.id);
        each.mindMaps = records.ofProject<MindMap>(stored.id);
        each.timelines = records.ofProject<Timeline>(stored.id);
        each.researchBoards = records.ofProject<ResearchBoard>(stored.id);
        each.plots = records.ofProject<Plot>(stored.id);
        each.notes = records.ofProject<Note>(stored.id);
        material.projects.push_back(std::move(each));
    }
    return material;
}

QString backupTag(const BackupSchedule &schedule)
{
    return schedule.id.toString().left(8);
}

QString backupStamp(Timestamp startedAt)
{
    return startedAt.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
}

QString stampOfBackupFile(const QString &fileName, const QString &tag)
{
    const QRegularExpression form(QStringLiteral(" (\\d{4}-\\d{2}-\\d{2} \\d{6}) \\[%1\\]\\.[a-z]+$").arg(QRegularExpression::escape(tag)));
    const QRegularExpressionMatch match = form.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

BackupFileMaker::BackupFileMaker(QString fontFolder) : m_fonts(std::move(fontFolder)) {}

namespace {

// The book as its writers take it: its active draft's chapters and their texts.
std::optional<exporter::ProseBookInput> bookInput(const BackupMaterial &material, const BackupMaterial::ProjectMaterial &each,
                                                  const Book &book)
{
    const std::optional<Draft> draft = draftOf(book);
    if (!draft)
        return std::nullopt;
    exporter::ProseBookInput input{.authorName = material.authorName, .book = book, .chapters = listed(draft->chapters),
                                   .format = exporter::resolveThemeSpec(exporter::defaultThemeKey(book, {}), {}),
                                   .parts = listed(draft->parts)};
    input.book.drafts = std::nullopt;
    for (const Chapter &chapter : input.chapters)
        for (const Scene &scene : listed(chapter.scenes))
            if (const auto text = each.sceneContents.constFind(scene.id); text != each.sceneContents.constEnd())
                input.sceneContents[scene.id] = *text;
    return input;
}

// The faces of one book's PDF, or why they could not be had.
using LoadedFaces = std::variant<exporter::PdfFaces, QString>;

// Every file of the backup, written on a worker; `faces` holds those of each book's PDF in turn.
BackupFiles writeFiles(const BackupMaterial &material, const BackupSchedule &schedule, Timestamp startedAt,
                       const std::vector<LoadedFaces> &faces)
{
    BackupFiles files;
    const QString ending = u' ' + backupStamp(startedAt) + QStringLiteral(" [") + backupTag(schedule) + QStringLiteral("].");
    exporter::FolderNames stems;   // two books of one title still get a file each
    const auto nameFor = [&](const QString &stem, const char *extension) { return stem + ending + QLatin1String(extension); };
    const auto attempt = [&files](const QString &name, const std::function<QByteArray()> &write) {
        try {
            files.made.push_back(BackupFile{name, write()});
        } catch (...) {
            files.failed.push_back(BackupFileFailure{name, reasonOf(std::current_exception())});
        }
    };
    std::size_t pdfs = 0;
    for (const BackupMaterial::ProjectMaterial &each : material.projects) {
        const QString projectStem = stems.unique(exporter::sanitizeName(each.project.name, QStringLiteral("Project")));
        if (schedule.includeZip) {
            const exporter::ProjectExportInput input{.project = each.project, .sceneContents = each.sceneContents,
                                                     .worldNodes = each.worldNodes, .planningFolders = each.planningFolders,
                                                     .mindMaps = each.mindMaps, .timelines = each.timelines,
                                                     .researchBoards = each.researchBoards, .plots = each.plots, .notes = each.notes};
            attempt(nameFor(projectStem, "zip"), [&input] { return exporter::ProjectExportGenerator::generate(input); });
        }
        for (const Book &book : listed(each.project.books)) {
            const std::optional<exporter::ProseBookInput> input = bookInput(material, each, book);
            if (!input)
                continue;
            const QString stem = stems.unique(projectStem + QStringLiteral(" - ") + exporter::sanitizeName(book.title, QStringLiteral("Book")));
            if (schedule.includeDocx)
                attempt(nameFor(stem, "docx"), [&input] { return exporter::DocxGenerator::generate(*input); });
            if (schedule.includeEpub) {
                const exporter::EpubInput epub{.content = *input, .coverImage = plainCover(),
                                               .coverMediaType = QStringLiteral("image/png"), .modifiedAt = startedAt};
                attempt(nameFor(stem, "epub"), [&epub] { return exporter::EpubGenerator::generate(epub); });
            }
            if (schedule.includePdf) {
                const LoadedFaces &loaded = faces.at(pdfs++);
                if (const QString *failure = std::get_if<QString>(&loaded)) {
                    files.failed.push_back(BackupFileFailure{nameFor(stem, "pdf"), *failure});
                    continue;
                }
                attempt(nameFor(stem, "pdf"), [&] {
                    exporter::ProsePdfInput pdf{.authorName = input->authorName, .book = input->book, .chapters = input->chapters,
                                                .spec = input->format, .parts = input->parts,
                                                .sceneContents = exporter::PdfSceneContents(input->sceneContents.begin(),
                                                                                            input->sceneContents.end())};
                    return exporter::PdfGenerator::write(std::get<exporter::PdfFaces>(loaded), pdf)->bytes;
                });
            }
        }
    }
    return files;
}

} // namespace

QCoro::Task<BackupFiles> BackupFileMaker::make(BackupMaterial material, BackupSchedule schedule, Timestamp startedAt)
{
    // The fonts of each book's PDF through the cache, on the thread that owns it; then every file
    // on a worker: the PDF of a long book takes a second and more, which no other call may wait.
    std::vector<LoadedFaces> faces;
    if (schedule.includePdf)
        for (const BackupMaterial::ProjectMaterial &each : material.projects)
            for (const Book &book : listed(each.project.books)) {
                if (!draftOf(book))
                    continue;
                exporter::PdfGenerator pdf(m_fonts, m_fontCache);
                const exporter::FormatSpec spec = exporter::resolveThemeSpec(exporter::defaultThemeKey(book, {}), {});
                try {
                    faces.emplace_back(co_await pdf.loadFaces(spec));
                } catch (...) {
                    faces.emplace_back(reasonOf(std::current_exception()));
                }
            }
    std::function<BackupFiles()> write = [material = std::move(material), schedule = std::move(schedule), startedAt,
                                          faces = std::move(faces)] { return writeFiles(material, schedule, startedAt, faces); };
    BackupFiles files = co_await onWorker(std::move(write));
    co_return files;
}

} // namespace brevadine::server
