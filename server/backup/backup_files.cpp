// server/backup/backup_files.cpp
#include "server/backup/backup_files.h"

#include "export/book/prose_book_input.h"
#include "export/docx/docx_generator.h"
#include "export/epub/epub_generator.h"
#include "export/fixed_layout/picture_book_epub_generator.h"
#include "export/fixed_layout/picture_book_pdf_generator.h"
#include "export/format/theme_choices.h"
#include "export/pdf/pdf_generator.h"
#include "export/project/export_names.h"
#include "export/project/project_export.h"
#include "server/dispatch/on_worker.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/storage/record_store.h"
#include "server/uploads/cover_uploads.h"
#include "server/uploads/upload_store.h"
#include "server/visual/visual_books.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <variant>

namespace brevadine::server {

using namespace protocol;

namespace {

// Turns an author's stored projects into the files of one backup: a ZIP per project and its books
// as DOCX, EPUB and PDF, as the schedule asks. readBackupMaterial() copies what is needed out of
// the record store, and BackupFileMaker::make() works from that copy and the uploads folder.
// make() first loads the fonts for the prose PDFs, then has a worker read the pictures and write
// the ZIPs and prose files, and last awaits the picture-book writers. A writer that throws costs
// only its own file, which is listed as failed with the reason.
template<typename T>
std::vector<T> listed(const std::optional<RecordList<T>> &list)
{
    return list ? std::vector<T>(list->begin(), list->end()) : std::vector<T>();
}

// The draft a book is read in: its active one, else its first.
std::optional<Draft> draftOf(const Book &book)
{
    // An active draft wins wherever it stands in the list. make() and bookInput() both choose
    // through this function, so they agree on which books have no draft and are passed over.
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
    // An exception_ptr can be looked into only by throwing it again. It must not be null, so the
    // callers take it from current_exception() inside a catch block.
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
    // Without a profile the author's name stays empty and the backup goes on.
    if (const std::optional<AuthorProfile> author = records.find<AuthorProfile>(schedule.authorId))
        material.authorName = author->penName;
    std::vector<Project> projects;
    if (schedule.projectId) {
        // If the one project asked for is gone or belongs to another author, the material simply
        // comes back without projects.
        if (std::optional<Project> project = records.find<Project>(*schedule.projectId); project && project->authorId == schedule.authorId)
            projects.push_back(std::move(*project));
    } else {
        for (Project &project : records.ofOwner<Project>(schedule.authorId))
            if (project.authorId == schedule.authorId)   // shared work is its owner's to back up
                projects.push_back(std::move(project));
    }
    for (const Project &stored : projects) {
        BackupMaterial::ProjectMaterial each{.project = withTree(records, stored)};
        // The texts of every draft are gathered, not only those of the active one: the ZIP is
        // given them all, and bookInput() later picks those of its own draft. A scene without text
        // gets no entry.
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
        for (PictureBookDocument &document : records.children<PictureBookDocument>(stored.id)) {
            std::vector<PictureBookSpread> spreads = records.children<PictureBookSpread>(document.id);
            // The ZIP and the picture-book writers take the spreads in the order left here. The
            // sort is stable, so spreads with the same sortOrder stay as the store gave them.
            std::ranges::stable_sort(spreads, {}, &PictureBookSpread::sortOrder);
            document.spreads = RecordList<PictureBookSpread>(std::move(spreads));
            each.pictureBooks.push_back(std::move(document));
        }
        each.illustrations = records.children<IllustrationAsset>(stored.id);
        material.projects.push_back(std::move(each));
    }
    return material;
}

QString backupTag(const BackupSchedule &schedule)
{
    // The first eight characters of the schedule's id, by which stampOfBackupFile() tells this
    // schedule's files from those of another.
    return schedule.id.toString().left(8);
}

QString backupStamp(Timestamp startedAt)
{
    // In UTC the stamp does not jump with daylight saving, and with the year first and fixed
    // widths it sorts as text in order of time. It has no colons, which some file systems refuse:
    // a start at 14:05:09 UTC ends in "140509".
    return startedAt.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
}

QString stampOfBackupFile(const QString &fileName, const QString &tag)
{
    // Matches the end of the names built in writeFiles() and make(): a space, the stamp, a space,
    // the tag in brackets, a dot and an extension in small letters. A title that itself contains
    // brackets or digits does no harm, since the match is tied to the end of the name. Another
    // schedule's tag, or a name of another form, gives an empty string. Change the ending there
    // and this pattern together.
    const QRegularExpression form(QStringLiteral(" (\\d{4}-\\d{2}-\\d{2} \\d{6}) \\[%1\\]\\.[a-z]+$").arg(QRegularExpression::escape(tag)));
    const QRegularExpressionMatch match = form.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

BackupFileMaker::BackupFileMaker(QString fontFolder, QString dataDir) : m_dataDir(std::move(dataDir)), m_fonts(std::move(fontFolder)) {}

namespace {

// The book as its writers take it: its active draft's chapters and their texts.
std::optional<exporter::ProseBookInput> bookInput(const BackupMaterial &material, const BackupMaterial::ProjectMaterial &each,
                                                  const Book &book)
{
    const std::optional<Draft> draft = draftOf(book);
    if (!draft)
        return std::nullopt;
    // The format comes from the same two calls as in make(), so it agrees with the faces loaded
    // there for this book's PDF.
    exporter::ProseBookInput input{.authorName = material.authorName, .book = book, .chapters = listed(draft->chapters),
                                   .format = exporter::resolveThemeSpec(exporter::defaultThemeKey(book, {}), {}),
                                   .parts = listed(draft->parts)};
    // The chosen draft's chapters and parts are already in the input, so the copy of the book
    // drops its drafts.
    input.book.drafts = std::nullopt;
    for (const Chapter &chapter : input.chapters)
        for (const Scene &scene : listed(chapter.scenes))
            if (const auto text = each.sceneContents.constFind(scene.id); text != each.sceneContents.constEnd())
                input.sceneContents[scene.id] = *text;
    return input;
}

// The stored pictures of one project, read from the uploads.
struct ProjectPictures
{
    std::map<Uuid, exporter::BookCoverPictures> covers;   // by book id
    QHash<QString, QByteArray> illustrationBytes;         // by asset id
    QHash<QString, IllustrationAsset> illustrations;      // by asset id
};

// The bytes of an upload the server stored under `folder`; none for a path of anywhere else
// (an address on the web is not fetched for a backup) or a file that is gone.
std::optional<QByteArray> uploadBytes(const QString &folder, QString path, const char *urlPath)
{
    if (path.startsWith(QLatin1String(urlPath)))
        path = path.mid(qsizetype(qstrlen(urlPath)));
    // Only a bare file name may pass, because it is joined to the folder below: "../a.png" stops
    // at its slash, and so does a web address. An empty path would name the folder itself.
    if (path.isEmpty() || path.contains(u'/') || path.contains(u'\\') || path.startsWith(u'.'))
        return std::nullopt;
    QFile file(folder + u'/' + path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

ProjectPictures readPictures(const QString &dataDir, const BackupMaterial::ProjectMaterial &each)
{
    ProjectPictures pictures;
    const QString covers = UploadStore::folderIn(dataDir, UploadFolder::Covers);
    for (const Book &book : listed(each.project.books)) {
        exporter::BookCoverPictures cover;
        if (book.frontCoverPath)
            cover.front = uploadBytes(covers, *book.frontCoverPath, kCoverUrlPath);
        if (book.backCoverPath)
            cover.back = uploadBytes(covers, *book.backCoverPath, kCoverUrlPath);
        // A book with neither picture gets no entry, so a lookup by book id has to allow for a
        // miss, as writeFiles() does.
        if (cover.front || cover.back)
            pictures.covers.emplace(book.id, std::move(cover));
    }
    const QString illustrations = UploadStore::folderIn(dataDir, UploadFolder::Illustrations);
    for (const IllustrationAsset &asset : each.illustrations) {
        const QString id = asset.id.toString();
        // The record goes in even if its bytes cannot be read, so an id found here may be absent
        // from illustrationBytes.
        pictures.illustrations.insert(id, asset);
        if (std::optional<QByteArray> bytes = uploadBytes(illustrations, asset.storagePath, kIllustrationUrlPath))
            pictures.illustrationBytes.insert(id, std::move(*bytes));
    }
    return pictures;
}

// The media type of stored picture bytes as the EPUB names it.
QString pictureMediaType(const QByteArray &bytes)
{
    // Only the start of the PNG signature is looked at; bytes that begin otherwise are named as
    // JPEG.
    return bytes.startsWith("\x89PNG") ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
}

// The faces of one book's PDF, or why they could not be had.
using LoadedFaces = std::variant<exporter::PdfFaces, QString>;

// Every file of the backup, written on a worker; `faces` holds those of each book's PDF in turn.
BackupFiles writeFiles(const BackupMaterial &material, const BackupSchedule &schedule, Timestamp startedAt,
                       const std::vector<LoadedFaces> &faces, const std::vector<ProjectPictures> &pictures)
{
    BackupFiles files;
    // make() builds the same ending for the picture books, and stampOfBackupFile() reads it back,
    // so the three must keep one form.
    const QString ending = u' ' + backupStamp(startedAt) + QStringLiteral(" [") + backupTag(schedule) + QStringLiteral("].");
    exporter::FolderNames stems;   // two books of one title still get a file each
    const auto nameFor = [&](const QString &stem, const char *extension) { return stem + ending + QLatin1String(extension); };
    const auto attempt = [&files](const QString &name, const std::function<QByteArray()> &write) {
        // The writer runs at once, inside this call, which is why the lambdas passed in may hold
        // references to locals of the loop. Whatever it throws becomes a failure under the name
        // the file would have had.
        try {
            files.made.push_back(BackupFile{name, write()});
        } catch (...) {
            files.failed.push_back(BackupFileFailure{name, reasonOf(std::current_exception())});
        }
    };
    // The place in `faces`, which make() filled in the same order of projects and books, leaving
    // out those without a draft. If the first book has no draft and the second has one, the second
    // takes faces[0]. The order and the skipping must stay alike in both loops, or a book would be
    // set in the fonts of another.
    std::size_t pdfs = 0;
    for (std::size_t p = 0; p < material.projects.size(); ++p) {
        const BackupMaterial::ProjectMaterial &each = material.projects[p];
        const ProjectPictures &stored = pictures[p];
        // Made unique even when no ZIP is wanted, since the names of the project's books begin
        // with it. Two projects of one name thus keep their books apart as well.
        const QString projectStem = stems.unique(exporter::sanitizeName(each.project.name, QStringLiteral("Project")));
        if (schedule.includeZip) {
            const exporter::ProjectExportInput input{.project = each.project, .sceneContents = each.sceneContents,
                                                     .worldNodes = each.worldNodes, .planningFolders = each.planningFolders,
                                                     .mindMaps = each.mindMaps, .timelines = each.timelines,
                                                     .researchBoards = each.researchBoards, .plots = each.plots, .notes = each.notes,
                                                     .bookCovers = stored.covers, .pictureBooks = each.pictureBooks,
                                                     .illustrations = stored.illustrations,
                                                     .illustrationBytes = stored.illustrationBytes};
            attempt(nameFor(projectStem, "zip"), [&input] { return exporter::ProjectExportGenerator::generate(input); });
        }
        for (const Book &book : listed(each.project.books)) {
            const std::optional<exporter::ProseBookInput> input = bookInput(material, each, book);
            if (!input)
                continue;
            const QString stem = stems.unique(projectStem + QStringLiteral(" - ") + exporter::sanitizeName(book.title, QStringLiteral("Book")));
            const auto covers = stored.covers.find(book.id);
            const exporter::BookCoverPictures cover = covers == stored.covers.end() ? exporter::BookCoverPictures() : covers->second;
            if (schedule.includeDocx)
                attempt(nameFor(stem, "docx"), [&input] { return exporter::DocxGenerator::generate(*input); });
            if (schedule.includeEpub) {
                // Without a front cover the plain one fills both fields, so the media type belongs
                // to the bytes beside it.
                exporter::EpubInput epub{.content = *input, .coverImage = cover.front.value_or(plainCover()),
                                         .coverMediaType = pictureMediaType(cover.front.value_or(plainCover())), .modifiedAt = startedAt};
                if (cover.back) {
                    epub.backCoverImage = *cover.back;
                    epub.backCoverMediaType = pictureMediaType(*cover.back);
                }
                attempt(nameFor(stem, "epub"), [&epub] { return exporter::EpubGenerator::generate(epub); });
            }
            if (schedule.includePdf) {
                // The place is used up before the result is looked at, so a book whose fonts
                // failed does not shift the ones after it.
                const LoadedFaces &loaded = faces.at(pdfs++);
                if (const QString *failure = std::get_if<QString>(&loaded)) {
                    files.failed.push_back(BackupFileFailure{nameFor(stem, "pdf"), *failure});
                    // Ends this book only. The PDF comes last in the loop, so its DOCX and EPUB
                    // have been made by now.
                    continue;
                }
                attempt(nameFor(stem, "pdf"), [&] {
                    exporter::ProsePdfInput pdf{.authorName = input->authorName, .book = input->book, .chapters = input->chapters,
                                                .spec = input->format, .includeCover = cover.front.has_value(), .parts = input->parts,
                                                .sceneContents = exporter::PdfSceneContents(input->sceneContents.begin(),
                                                                                            input->sceneContents.end()),
                                                .coverImageBytes = cover.front, .backCoverImageBytes = cover.back};
                    return exporter::PdfGenerator::write(std::get<exporter::PdfFaces>(loaded), pdf)->bytes;
                });
            }
        }
    }
    return files;
}

} // namespace

// The parameters are taken by value because a coroutine can outlive the call that started it: they
// live in its frame and stay valid over each co_await, where references to the caller's objects
// might not.
QCoro::Task<BackupFiles> BackupFileMaker::make(BackupMaterial material, BackupSchedule schedule, Timestamp startedAt)
{
    // The fonts of each book's PDF through the cache, on the thread that owns it; then every file
    // on a worker: the PDF of a long book takes a second and more, which no other call may wait.
    std::vector<LoadedFaces> faces;
    if (schedule.includePdf)
        for (const BackupMaterial::ProjectMaterial &each : material.projects)
            for (const Book &book : listed(each.project.books)) {
                // No entry for a book without a draft, as writeFiles() takes none for it.
                if (!draftOf(book))
                    continue;
                exporter::PdfGenerator pdf(m_fonts, m_fontCache);
                const exporter::FormatSpec spec = exporter::resolveThemeSpec(exporter::defaultThemeKey(book, {}), {});
                try {
                    // A failed load leaves its reason in the book's own place, so the order holds
                    // and the other files are still made.
                    faces.emplace_back(co_await pdf.loadFaces(spec));
                } catch (...) {
                    faces.emplace_back(reasonOf(std::current_exception()));
                }
            }
    // The pictures are read there too: a project's illustrations may be many megabytes.
    using Written = std::pair<BackupFiles, std::vector<ProjectPictures>>;
    // The worker uses material and schedule by reference; they stay in this coroutine's frame,
    // which waits at the co_await below, and must not be changed meanwhile. The faces are moved in
    // and are not for use here afterwards.
    std::function<Written()> write = [&material, &schedule, startedAt, faces = std::move(faces), dataDir = m_dataDir] {
        std::vector<ProjectPictures> pictures;
        for (const BackupMaterial::ProjectMaterial &each : material.projects)
            pictures.push_back(readPictures(dataDir, each));
        BackupFiles files = writeFiles(material, schedule, startedAt, faces, pictures);
        // The pictures come back with the files, so the picture books below need no second reading
        // of the uploads.
        return Written(std::move(files), std::move(pictures));
    };
    Written written = co_await onWorker(std::move(write));
    BackupFiles files = std::move(written.first);

    // Each picture book as it is published; its writers lay out their pages on workers themselves.
    // One without pages publishes nothing (the ZIP still names it).
    const QString ending = u' ' + backupStamp(startedAt) + QStringLiteral(" [") + backupTag(schedule) + QStringLiteral("].");
    exporter::PictureBookPdfGenerator pdfWriter(m_fonts, m_fontCache);
    exporter::PictureBookEpubGenerator epubWriter(m_fonts);
    // A set of names apart from the one in writeFiles(); the words "(picture book)" in each stem
    // mark these files off from the prose books.
    exporter::FolderNames stems;
    for (std::size_t p = 0; p < material.projects.size(); ++p) {
        const BackupMaterial::ProjectMaterial &each = material.projects[p];
        const ProjectPictures &pictures = written.second[p];
        const QString projectStem = exporter::sanitizeName(each.project.name, QStringLiteral("Project"));
        for (const PictureBookDocument &book : each.pictureBooks) {
            const std::vector<PictureBookSpread> listedSpreads = listed(book.spreads);
            const QList<PictureBookSpread> spreads(listedSpreads.begin(), listedSpreads.end());
            // An empty list passes this test too, so a book without spreads is skipped just like
            // one whose spreads have no pages.
            if (std::ranges::none_of(spreads, [](const PictureBookSpread &spread) { return spread.pages && !spread.pages->empty(); }))
                continue;
            const QString stem = stems.unique(projectStem + QStringLiteral(" - ")
                                              + exporter::sanitizeName(book.title, QStringLiteral("Picture Book"))
                                              + QStringLiteral(" (picture book)"));
            // Each output is kept as a function, so nothing is generated until the loop below
            // calls it, one after the other. The lambdas refer to the book, its spreads and the
            // pictures, which last for this turn of the loop; they must be awaited within it.
            std::vector<std::pair<QString, std::function<QCoro::Task<QByteArray>()>>> outputs;
            if (schedule.includePdf)
                outputs.emplace_back(stem + ending + QStringLiteral("pdf"), [&] {
                    return pdfWriter.generate(pictures.illustrationBytes, pictures.illustrations, book, false, spreads);
                });
            if (schedule.includeEpub)
                outputs.emplace_back(stem + ending + QStringLiteral("epub"), [&] {
                    return epubWriter.generate(pictures.illustrationBytes, pictures.illustrations, book, spreads);
                });
            for (const auto &[name, output] : outputs) {
                // The co_await stands inside the try block because a task's exception comes out
                // where it is awaited.
                try {
                    QByteArray bytes = co_await output();
                    files.made.push_back(BackupFile{name, std::move(bytes)});
                } catch (...) {
                    files.failed.push_back(BackupFileFailure{name, reasonOf(std::current_exception())});
                }
            }
        }
    }
    // Files that could not be written are reported in `failed` and not thrown, so a caller has to
    // look there to know whether the backup is complete.
    co_return files;
}

} // namespace brevadine::server
