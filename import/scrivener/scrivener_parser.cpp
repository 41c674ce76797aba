// import/scrivener/scrivener_parser.cpp
#include "import/scrivener/scrivener_parser.h"

#include "import/errors.h"
#include "import/import_limits.h"
#include "import/rtf/rtf_to_rich.h"
#include "import/text/delta_ops.h"
#include "import/xml/xml_tree.h"
#include "import/zip/zip_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <functional>

namespace brevadine::importer {

namespace {

// Reads one file of the project by its path relative to the project; none when it is missing.
using FileReader = std::function<std::optional<QByteArray>(const QString &path)>;

QString titleFromPath(const QString &path)
{
    static const QRegularExpression extension(QStringLiteral("\\.(scrivx|scriv|zip)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString title = QString(path).remove(extension).trimmed();
    return title.isEmpty() ? QStringLiteral("Untitled") : title;
}

QString itemType(pugi::xml_node item)
{
    return attributeText(item, "Type");
}

std::optional<QString> itemTitle(pugi::xml_node item)
{
    const pugi::xml_node title = firstChildNamed(item, "Title");
    if (!title)
        return std::nullopt;
    return textContent(title).trimmed();
}

constexpr qint64 kMaxProjectFileBytes = qint64(64) << 20;
// All the documents' text read together: a small package may name thousands of large documents.
constexpr qint64 kMaxProjectTextBytes = qint64(128) << 20;

// Reads through `read`, stopping once the documents read add up to more than the bound.
FileReader withinProjectBound(FileReader read)
{
    return [read = std::move(read), left = kMaxProjectTextBytes](const QString &path) mutable -> std::optional<QByteArray> {
        std::optional<QByteArray> bytes = read(path);
        left -= bytes ? bytes->size() : 0;
        if (left < 0)
            throw ImportError(QStringLiteral("The project's documents are too large to import together (more than %1 MB).")
                                  .arg(kMaxProjectTextBytes >> 20));
        return bytes;
    };
}

// How far below the chosen folder a project package is looked for.
constexpr int kMaxSearchDepth = 4;

// The project file of a folder: one directly inside it, else the first found in the shallowest
// sub-folder that has one. Links to folders are not followed, so the search stays below the
// chosen folder and cannot loop.
std::optional<QString> findProjectFile(const QString &directory)
{
    QStringList level{directory};
    for (int depth = 0; depth <= kMaxSearchDepth && !level.isEmpty(); ++depth) {
        QStringList next;
        for (const QString &folder : level) {
            const QDir dir(folder);
            const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo &file : files)
                if (file.fileName().toLower().endsWith(QLatin1String(".scrivx")))
                    return file.filePath();
            for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
                if (!sub.isSymLink())
                    next << sub.filePath();
        }
        level = next;
    }
    return std::nullopt;
}

// Ids name folders of the project: one that is no plain folder name has no document.
bool isSafeId(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && !id.contains(QLatin1Char('/'))
           && !id.contains(QLatin1Char('\\'));
}

// Where a document's files lie: Scrivener 3 gives each document a folder named by its UUID,
// Scrivener 2 numbered files side by side, named by the item's ID.
struct DocumentFiles
{
    QString content;
    QString comments;          // Scrivener 3 keeps linked comments and footnotes beside the text
    QString packagedContent;   // Scrivener 2 keeps a document with pictures as a package instead
    QString notes;
    QString packagedNotes;     // and notes with pictures the same way
    QString synopsis;
};

std::optional<DocumentFiles> documentFiles(pugi::xml_node item)
{
    if (const QString uuid = attributeText(item, "UUID"); !uuid.isEmpty()) {
        if (!isSafeId(uuid))
            return std::nullopt;
        const QString folder = QStringLiteral("Files/Data/") + uuid;
        return DocumentFiles{folder + QStringLiteral("/content.rtf"), folder + QStringLiteral("/content.comments"), {},
                             folder + QStringLiteral("/notes.rtf"), {},
                             folder + QStringLiteral("/synopsis.txt")};
    }
    const QString id = attributeText(item, "ID");
    if (!isSafeId(id))
        return std::nullopt;
    const QString stem = QStringLiteral("Files/Docs/") + id;
    return DocumentFiles{stem + QStringLiteral(".rtf"), {}, stem + QStringLiteral(".rtfd/TXT.rtf"), stem + QStringLiteral("_notes.rtf"),
                         stem + QStringLiteral("_notes.rtfd/TXT.rtf"), stem + QStringLiteral("_synopsis.txt")};
}

std::optional<QString> nonBlank(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// A piece of RTF, or of plain text where it is none, as plain text.
QString plainOf(const QString &text)
{
    if (!text.trimmed().startsWith(QLatin1String("{\\rtf")))
        return text.trimmed();
    QString plain;
    for (const QString &insert : textInserts(RtfToRich::convert(text.toUtf8())))
        plain += insert;
    return plain.trimmed();
}

// The comments file of a document: <Comments><Comment ID=".." Footnote="Yes">RTF</Comment>..,
// in the order it lists them. Unreadable, it gives none: the text is imported all the same.
std::vector<std::pair<QString, LinkedNote>> linkedNotes(const QByteArray &xml)
{
    std::vector<std::pair<QString, LinkedNote>> notes;
    pugi::xml_document document;
    if (xml.isEmpty() || !parseXml(xml, document))
        return notes;
    forEachNamed(document, "Comment", [&](pugi::xml_node comment) {
        const QString footnote = attributeText(comment, "Footnote");
        notes.push_back({attributeText(comment, "ID"),
                         LinkedNote{plainOf(textContent(comment)), footnote.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0}});
        return true;
    });
    return notes;
}

ScrivenerScene loadScene(pugi::xml_node item, const QString &title, const FileReader &read)
{
    ScrivenerScene scene{title, emptyDeltaJson(), std::nullopt, std::nullopt, {}};
    const std::optional<DocumentFiles> files = documentFiles(item);
    if (!files)
        return scene;
    std::optional<QByteArray> rtf = read(files->content);
    if (!rtf && !files->packagedContent.isEmpty())
        rtf = read(files->packagedContent);
    std::vector<std::pair<QString, LinkedNote>> linked;
    if (!files->comments.isEmpty())
        if (const std::optional<QByteArray> xml = read(files->comments))
            linked = linkedNotes(*xml);
    QHash<QString, LinkedNote> byId;
    for (const auto &[id, note] : linked)
        if (!id.isEmpty())
            byId.insert(id, note);
    QSet<QString> placed;
    if (rtf && !rtf->isEmpty()) {
        RichWithComments converted = RtfToRich::convertWithComments(*rtf, byId);
        scene.content = std::move(converted.delta);
        scene.comments = std::move(converted.comments);
        placed = QSet<QString>(converted.placedLinks.begin(), converted.placedLinks.end());
    }
    // A note the text no longer links is kept too, unanchored: its words are the author's.
    for (const auto &[id, note] : linked)
        if (!placed.contains(id) && !note.text.isEmpty())
            scene.comments.push_back({QString(), note.footnote ? QStringLiteral("Footnote: ") + note.text : note.text});
    std::optional<QByteArray> notes = read(files->notes);
    if (!notes && !files->packagedNotes.isEmpty())
        notes = read(files->packagedNotes);
    if (notes && !notes->isEmpty()) {
        QString text;
        for (const QString &insert : textInserts(RtfToRich::convert(*notes)))
            text += insert;
        scene.notes = nonBlank(text);
    }
    const std::optional<QByteArray> synopsis = read(files->synopsis);
    if (synopsis && !synopsis->isEmpty())
        scene.synopsis = nonBlank(QString::fromUtf8(*synopsis));
    return scene;
}

// Scrivener lets a folder hold text of its own (a part's epigraph, a chapter's opening): when it
// does, the folder is a scene too, titled as the folder, before what it holds.
void addFolderText(pugi::xml_node folder, const QString &title, const FileReader &read, std::vector<ScrivenerScene> &scenes)
{
    ScrivenerScene scene = loadScene(folder, title, read);
    if (!scene.plainText().isEmpty())
        scenes.push_back(std::move(scene));
}

// The text documents below an item, depth first; a folder gives what it holds, after its own
// text when it has some. An explicit stack keeps a deep binder off the call stack.
void collectScenes(pugi::xml_node item, const FileReader &read, std::vector<ScrivenerScene> &scenes)
{
    std::vector<pugi::xml_node> pending;
    const auto pushChildren = [&](pugi::xml_node parent) {
        const pugi::xml_node children = firstChildNamed(parent, "Children");
        std::vector<pugi::xml_node> items;
        for (pugi::xml_node child = children.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                items.push_back(child);
        }
        pending.insert(pending.end(), items.rbegin(), items.rend());
    };
    pushChildren(item);
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        const QString type = itemType(node);
        if (type == QLatin1String("Text")) {
            scenes.push_back(loadScene(node, itemTitle(node).value_or(QStringLiteral("Untitled")), read));
            pushChildren(node);
        } else if (type == QLatin1String("Folder")) {
            addFolderText(node, itemTitle(node).value_or(QStringLiteral("Untitled")), read, scenes);
            pushChildren(node);
        }
    }
}

std::optional<ScrivenerProject> parseProjectXml(const QByteArray &xml, const FileReader &readDocument, const QString &title,
                                                ParseControl *control)
{
    pugi::xml_document document;
    if (!parseXml(xml, document))
        return std::nullopt;
    // How far the reading is: by the documents the binder names (a text, notes and a synopsis each).
    qint64 documents = 0;
    forEachNamed(document, "BinderItem", [&documents](pugi::xml_node) {
        documents += 3;
        return true;
    });
    qint64 opened = 0;
    reportStep(control, 0, documents);
    const FileReader read = [&readDocument, control, &opened, documents](const QString &path) {
        ++opened;
        reportStep(control, opened, std::max(documents, opened));
        return readDocument(path);
    };
    pugi::xml_node binder;
    forEachNamed(document, "Binder", [&](pugi::xml_node node) {
        binder = node;
        return false;
    });
    if (!binder)
        return std::nullopt;

    ScrivenerProject project;
    project.title = title;
    pugi::xml_node draft;
    QSet<QString> frontMatterTitles;
    for (pugi::xml_node item = binder.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element)
            continue;
        const QString type = itemType(item);
        if (type == QLatin1String("DraftFolder")) {
            if (!draft)
                draft = item;
        } else if (type == QLatin1String("ResearchFolder")) {
            collectScenes(item, read, project.research);
        } else if (type == QLatin1String("Folder")
                   && itemTitle(item).value_or(QString()).toLower() == QLatin1String("front matter")) {
            std::vector<ScrivenerScene> pages;
            collectScenes(item, read, pages);
            for (ScrivenerScene &page : pages) {
                const QString key = page.title.toLower();
                if (!frontMatterTitles.contains(key)) {
                    frontMatterTitles.insert(key);
                    project.frontMatter.push_back(std::move(page));
                }
            }
        }
    }
    if (!draft)
        return std::nullopt;

    std::vector<ScrivenerScene> looseScenes;
    std::vector<ScrivenerChapter> folderChapters;
    const pugi::xml_node children = firstChildNamed(draft, "Children");
    for (pugi::xml_node item = children.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element)
            continue;
        const QString type = itemType(item);
        const QString itemName = itemTitle(item).value_or(QStringLiteral("Untitled"));
        if (type == QLatin1String("Folder")) {
            ScrivenerChapter chapter{itemName, {}};
            addFolderText(item, itemName, read, chapter.scenes);
            collectScenes(item, read, chapter.scenes);
            if (!chapter.scenes.empty())
                folderChapters.push_back(std::move(chapter));
        } else if (type == QLatin1String("Text")) {
            looseScenes.push_back(loadScene(item, itemName, read));
            collectScenes(item, read, looseScenes);
        }
    }
    if (!looseScenes.empty())
        project.chapters.push_back({QStringLiteral("Chapter 1"), std::move(looseScenes)});
    for (ScrivenerChapter &chapter : folderChapters)
        project.chapters.push_back(std::move(chapter));
    if (project.chapters.empty() && project.frontMatter.empty() && project.research.empty())
        return std::nullopt;
    if (project.totalScenes() + qsizetype(project.frontMatter.size()) + qsizetype(project.research.size()) > kMaxSections)
        throw ImportError(tooManySectionsMessage());
    return project;
}

} // namespace

QString ScrivenerScene::plainText() const
{
    QString text;
    for (const QString &insert : textInserts(content))
        text += insert;
    return text.trimmed();
}

std::optional<QString> ScrivenerScene::sceneNotes() const
{
    QStringList parts;
    if (synopsis)
        parts << *synopsis;
    if (notes)
        parts << *notes;
    QStringList lines;
    for (const AnchoredComment &comment : comments)
        lines << (comment.anchor.isEmpty() ? QStringLiteral("Comment: ") + comment.text
                                           : QStringLiteral("Comment on \"") + comment.anchor + QStringLiteral("\": ") + comment.text);
    if (!lines.isEmpty())
        parts << lines.join(u'\n');
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("\n\n"));
}

int ScrivenerScene::wordCount() const
{
    const QString text = plainText();
    return text.isEmpty() ? 0 : countWords(text);
}

int ScrivenerScene::charCount() const
{
    return deltaCharCount(content);
}

int ScrivenerProject::totalScenes() const
{
    int count = 0;
    for (const ScrivenerChapter &chapter : chapters)
        count += int(chapter.scenes.size());
    return count;
}

int ScrivenerProject::totalWords() const
{
    int words = 0;
    for (const ScrivenerChapter &chapter : chapters) {
        for (const ScrivenerScene &scene : chapter.scenes)
            words += scene.wordCount();
    }
    return words;
}

std::optional<ScrivenerProject> ScrivenerParser::parse(const QByteArray &zipBytes, const std::optional<QString> &title,
                                                       ParseControl *control)
{
    // Only the project file and the documents the binder names are unpacked, each within a bound.
    ZipArchive archive(zipBytes);
    const ZipEntryInfo *projectFile = nullptr;
    qsizetype fewestParts = 0;
    for (const ZipEntryInfo &entry : archive.entries()) {
        if (!entry.isFile || !entry.name.toLower().endsWith(QLatin1String(".scrivx")))
            continue;
        const qsizetype parts = entry.name.count(QLatin1Char('/')) + 1;
        if (!projectFile || parts < fewestParts) {
            projectFile = &entry;
            fewestParts = parts;
        }
    }
    if (!projectFile)
        return std::nullopt;
    const QString name = projectFile->name;
    const QString prefix = name.left(name.lastIndexOf(QLatin1Char('/')) + 1);
    const QByteArray xml = archive.read(name, kMaxProjectFileBytes).value_or(QByteArray());
    const FileReader read = withinProjectBound([&archive, &prefix](const QString &path) { return archive.read(prefix + path, kMaxRtfBytes); });
    return parseProjectXml(xml, read, title ? *title : titleFromPath(name), control);
}

std::optional<ScrivenerProject> ScrivenerParser::parseDirectory(const QString &directory, ParseControl *control)
{
    if (directory.isEmpty() || !QDir(directory).exists())
        return std::nullopt;
    // The project file directly in the chosen folder, or else in the shallowest folder below it
    // that holds one: an author may pick the folder the package lies in.
    const std::optional<QString> projectPath = findProjectFile(directory);
    if (!projectPath)
        return std::nullopt;
    const QString projectFolder = QFileInfo(*projectPath).absolutePath();
    const QString rootCanonical = QFileInfo(projectFolder).canonicalFilePath();
    // A file that resolves outside the project folder, through a link, is not read.
    const auto insideProject = [rootCanonical](const QString &path) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return !canonical.isEmpty() && canonical.startsWith(rootCanonical + u'/');
    };
    const auto readFile = [](const QString &path) -> QByteArray {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ImportError(QStringLiteral("Cannot read %1").arg(path));
        if (file.size() > kMaxRtfBytes)
            throw ImportError(tooLargeMessage(kMaxRtfBytes));
        return file.readAll();
    };
    if (!insideProject(*projectPath))
        return std::nullopt;
    const QByteArray xml = readFile(*projectPath);
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder(xml));
    if (decoder.hasError())
        throw ImportError(QStringLiteral("The project file is not valid UTF-8."));
    const QDir root(projectFolder);
    const FileReader read = withinProjectBound([&root, &readFile, &insideProject](const QString &path) -> std::optional<QByteArray> {
        const QString full = root.filePath(path);
        if (!QFileInfo(full).isFile() || !insideProject(full))
            return std::nullopt;
        return readFile(full);
    });
    const QString folderName = QFileInfo(QDir::cleanPath(projectFolder)).fileName();
    return parseProjectXml(xml, read, titleFromPath(folderName), control);
}

} // namespace brevadine::importer
