// export/project/project_export.cpp
#include "export/project/project_export.h"

#include "export/errors.h"
#include "export/fixed_layout/picture_book_epub_generator.h"
#include "export/project/export_names.h"
#include "export/project/planning_diagrams.h"
#include "export/zip/zip_writer.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace brevadine::exporter {
namespace {

using protocol::PlanningCategory;
using protocol::Uuid;

// The entries in the order they are written; folders exist only through the files below them.
class ArchiveBuilder
{
public:
    // The path is the full path inside the archive, with "/" between folders, and must be new to
    // it: nothing here compares it with earlier entries. Callers that build names from titles draw
    // them from one FolderNames for each folder.
    void addText(const QString &path, const QString &text) { m_entries.push_back({path, text.toUtf8()}); }
    // Pictures are compressed already: stored as they are.
    void addPicture(const QString &path, const QByteArray &bytes) { m_entries.push_back({path, bytes, ZipCompression::store}); }
    // Asked by generate after every writer has run. A book without covers or chapters, or a folder
    // with nothing below it, adds no entry and so leaves this true.
    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }
    [[nodiscard]] const std::vector<ZipEntry> &entries() const { return m_entries; }
private:
    std::vector<ZipEntry> m_entries;
};

// Returns pointers into the list, so the list must outlive the result and stay unchanged
// meanwhile. The sort is stable: records with sort orders 2, 1, 1 come out as second, third,
// first. T has to be named by the caller because it cannot be deduced from the list parameter.
template<typename T, typename Key>
std::vector<const T *> sortedPointers(const auto &list, Key key)
{
    std::vector<const T *> items;
    for (const T &item : list)
        items.push_back(&item);
    std::ranges::stable_sort(items, {}, [&key](const T *item) { return key(*item); });
    return items;
}

// The file extension of stored picture bytes, read from their first bytes.
QString pictureExtension(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xFF\xD8"))
        return QStringLiteral("jpg");
    // RIFF is a container shared with other formats, such as WAV sound, so the form name in bytes
    // 8 to 11 decides. On a short array mid returns fewer bytes or none, and the comparison simply
    // fails.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    // Unrecognised and empty bytes end here, so such a picture is still written, under a neutral
    // extension.
    return QStringLiteral("img");
}

void writeCovers(ArchiveBuilder &archive, const QString &bookFolder, const ProjectExportInput &input, const protocol::Uuid &bookId)
{
    // Looked up with find because the map is const; a book without an entry has no covers. Front
    // and back are independent, so either may be given alone.
    const auto covers = input.bookCovers.find(bookId);
    if (covers == input.bookCovers.end())
        return;
    if (covers->second.front)
        archive.addPicture(bookFolder + QLatin1String("/Front Cover.") + pictureExtension(*covers->second.front), *covers->second.front);
    if (covers->second.back)
        archive.addPicture(bookFolder + QLatin1String("/Back Cover.") + pictureExtension(*covers->second.back), *covers->second.back);
}

void writeBooks(ArchiveBuilder &archive, const QString &root, const ProjectExportInput &input)
{
    if (!input.project.books)
        return;
    FolderNames bookNames;
    // Counts every book in sort order, also those that end up writing nothing. Books with sort
    // orders 20 and 10 get positions 2 and 1, so the prefix gives the place in the project and not
    // the number of folders written.
    qsizetype position = 0;
    for (const protocol::Book *book : sortedPointers<protocol::Book>(*input.project.books, [](const protocol::Book &b) { return b.sortOrder; })) {
        const QString bookFolder = root + QLatin1String("/Books/")
                                   + bookNames.unique(positionPrefix(++position) + sanitizeName(book->title, QStringLiteral("Book")));
        writeCovers(archive, bookFolder, input, book->id);
        // The covers are written before this check, so a book without drafts still shows up in the
        // archive when it has one.
        if (!book->drafts)
            continue;
        FolderNames draftNames;
        for (const protocol::Draft &draft : *book->drafts) {   // in stored order
            const QString draftFolder = bookFolder + u'/' + draftNames.unique(sanitizeName(draft.name, QStringLiteral("Draft")));
            // The draft's name was already taken from draftNames above, so a draft without
            // chapters still counts when a later one has the same name.
            if (!draft.chapters)
                continue;
            FolderNames chapterNames;
            qsizetype chapterPosition = 0;
            for (const protocol::Chapter *chapter :
                 sortedPointers<protocol::Chapter>(*draft.chapters, [](const protocol::Chapter &c) { return c.sortOrder; })) {
                const QString name = chapterNames.unique(positionPrefix(++chapterPosition) + sanitizeName(chapter->title, QStringLiteral("Chapter")));
                // The extension is added after unique has run, so the names are told apart by
                // their stems.
                archive.addText(draftFolder + u'/' + name + QLatin1String(".md"), chapterMarkdown(*chapter, input.sceneContents));
            }
        }
    }
}

// One picture book as a folder: its pages' text in reading order, each illustration where its
// page shows it, and the illustrations themselves beside it.
void writePictureBook(ArchiveBuilder &archive, const QString &folder, const protocol::PictureBookDocument &book,
                      const ProjectExportInput &input)
{
    QString text = QLatin1String("# ") + book.title + QLatin1String("\n");
    FolderNames pictureNames;
    QHash<QString, QString> written;   // asset id to its file name: a picture shown twice is one file
    // Runs on across the spreads: a spread of two pages followed by a spread of one gives Page 1,
    // Page 2 and Page 3. A page without elements still takes a number and a heading.
    qsizetype pageNumber = 0;
    // A book without spreads still gets a Pages.md with its title alone, which also keeps the
    // archive from counting as empty.
    if (!book.spreads)
        return archive.addText(folder + QLatin1String("/Pages.md"), text);
    for (const protocol::PictureBookSpread *spread :
         sortedPointers<protocol::PictureBookSpread>(*book.spreads, [](const protocol::PictureBookSpread &s) { return s.sortOrder; })) {
        if (!spread->pages)
            continue;
        for (const protocol::PictureBookPage *page :
             sortedPointers<protocol::PictureBookPage>(*spread->pages, [](const protocol::PictureBookPage &p) { return p.sortOrder; })) {
            text += QLatin1String("\n## Page ") + QString::number(++pageNumber) + QLatin1String("\n");
            if (!page->elements)
                continue;
            for (const protocol::PictureBookPageElement *element : sortedPointers<protocol::PictureBookPageElement>(
                     *page->elements, [](const protocol::PictureBookPageElement &e) { return e.sortOrder; })) {
                // Text and asset id both come back as optionals, so the branches below test the
                // element's type and the value together before dereferencing.
                const ComicBookExportElement read = PictureBookEpubGenerator::_element(*element);
                if (element->type == u"text" && read.text && !read.text->isEmpty()) {
                    text += u'\n' + *read.text + u'\n';
                    continue;
                }
                // Elements of other kinds, empty text elements and images without an asset id
                // leave no trace in the page.
                if (element->type != u"image" || !read.assetId)
                    continue;
                // An unknown asset id yields a default record here, with no alternative text and
                // no file name. The bytes are looked up separately, so a picture can be written
                // even without its record; its stem is then the fallback "Illustration".
                const protocol::IllustrationAsset asset = input.illustrations.value(*read.assetId);
                const QString alt = asset.altText.value_or(QString()).trimmed();
                const auto bytes = input.illustrationBytes.constFind(*read.assetId);
                // The reader is told where a picture is missing. With the alternative text "A red
                // kite" the line reads "(An illustration that could not be read: A red kite)";
                // without one the colon is left out too.
                if (bytes == input.illustrationBytes.constEnd()) {
                    text += QLatin1String("\n(An illustration that could not be read") + (alt.isEmpty() ? QString() : QLatin1String(": ") + alt)
                            + QLatin1String(")\n");
                    continue;
                }
                // The lookup inserts an empty name the first time an asset is seen, and empty
                // means not yet written. The reference fills that same entry, so a second use of
                // the asset skips the block and links to the first file. Nothing may insert into
                // the hash while the reference is in use.
                QString &name = written[*read.assetId];
                if (name.isEmpty()) {
                    // Only the last extension of the original name is dropped: "fox.sketch.png"
                    // gives the stem "fox.sketch". The new extension comes from the bytes, so a
                    // wrongly named upload still gets a matching one.
                    const QString stem = sanitizeName(QFileInfo(asset.originalFileName).completeBaseName(), QStringLiteral("Illustration"));
                    // Here the extension takes part in the uniqueness test, unlike chapter names,
                    // because the finished name is what the link needs.
                    name = pictureNames.unique(stem + u'.' + pictureExtension(*bytes));
                    archive.addPicture(folder + QLatin1String("/Illustrations/") + name, *bytes);
                }
                // The angle brackets let the Markdown link target contain blanks, which file names
                // made from titles often have.
                text += QLatin1String("\n![") + alt + QLatin1String("](<Illustrations/") + name + QLatin1String(">)\n");
            }
        }
    }
    // Added last, because the text is complete only once all pages are walked; the illustrations
    // therefore come before it in the archive.
    archive.addText(folder + QLatin1String("/Pages.md"), text);
}

void writePictureBooks(ArchiveBuilder &archive, const QString &root, const ProjectExportInput &input)
{
    FolderNames names;
    qsizetype position = 0;
    for (const protocol::PictureBookDocument &book : input.pictureBooks)   // in stored order
        writePictureBook(archive,
                         root + QLatin1String("/Picture Books/") + names.unique(positionPrefix(++position) + sanitizeName(book.title, QStringLiteral("Picture Book"))),
                         book, input);
}

// A tree given as a flat list: each item's children by its id; unreachable items stay out.
template<typename T>
struct FlatTree
{
    // Items without a parent. An item whose parent id matches no listed item goes into children
    // under that id, where no walk from the top asks for it.
    std::vector<const T *> top;
    QHash<Uuid, std::vector<const T *>> children;

    // No id means the top level, so a walk can begin with nullopt and go on with real ids through
    // the same call.
    const std::vector<const T *> &childrenOf(const std::optional<Uuid> &id) const
    {
        // Static because a reference is returned: a local empty vector would be gone before the
        // caller could read it.
        static const std::vector<const T *> none;
        if (!id)
            return top;
        const auto it = children.constFind(*id);
        return it == children.constEnd() ? none : *it;
    }
};

// Files every item under its parent in one pass and keeps the incoming order among siblings; the
// writers sort each group themselves. The tree borrows the records, so they must outlive it.
template<typename T>
FlatTree<T> flatTree(const std::vector<const T *> &items, auto parentOf)
{
    FlatTree<T> tree;
    for (const T *item : items) {
        const std::optional<Uuid> parent = parentOf(*item);
        (parent ? tree.children[*parent] : tree.top).push_back(item);
    }
    return tree;
}

// The pointers hold as long as the vector is neither changed nor destroyed; here they point into
// the const export input.
template<typename T>
std::vector<const T *> allPointers(const std::vector<T> &list)
{
    std::vector<const T *> items;
    for (const T &item : list)
        items.push_back(&item);
    return items;
}

// Walks the node tree from the top by recursion. One writer serves the whole walk, because the set
// of written nodes has to be shared by all its levels.
class WorldWriter
{
public:
    WorldWriter(ArchiveBuilder &archive, const std::vector<protocol::WorldNode> &nodes)
        : m_archive(archive), m_tree(flatTree<protocol::WorldNode>(allPointers(nodes), [](const protocol::WorldNode &n) { return n.parentId; }))
    {}

    void write(const std::vector<const protocol::WorldNode *> &group, const QString &folder)
    {
        // Sorted as a copy, since group refers to a list owned by the tree.
        std::vector<const protocol::WorldNode *> sorted = group;
        std::ranges::stable_sort(sorted, {}, &protocol::WorldNode::sortOrder);
        FolderNames names;   // files and sub-folders share it
        for (const protocol::WorldNode *node : sorted) {
            if (m_written.contains(node))   // ids repeated into a cycle: each node once
                continue;
            m_written.insert(node);
            const bool isFolder = node->type == protocol::WorldNodeType::folder;
            // One name serves both the node's file and its sub-folder. A node "Town" that is no
            // folder and has a child "Inn" gives Town.md and Town/Inn.md.
            const QString name = names.unique(sanitizeName(node->name, isFolder ? QStringLiteral("Folder") : QStringLiteral("Node")));
            if (!isFolder)
                m_archive.addText(folder + u'/' + name + QLatin1String(".md"), worldNodeMarkdown(*node));
            const std::vector<const protocol::WorldNode *> &children = m_tree.childrenOf(node->id);
            // Folder nodes add no entry of their own, so an empty folder leaves nothing in the
            // archive.
            if (isFolder || !children.empty())
                write(children, folder + u'/' + name);
        }
    }

    [[nodiscard]] const std::vector<const protocol::WorldNode *> &top() const { return m_tree.top; }

private:
    ArchiveBuilder &m_archive;
    FlatTree<protocol::WorldNode> m_tree;
    // Holds record addresses and not ids, so two records that share an id are still each written
    // once.
    QSet<const protocol::WorldNode *> m_written;
};

// One planning item: its name, its folder and how its file reads.
struct PlanningItem
{
    QString name;
    std::optional<Uuid> folderId;
    // Runs only when the item is written. The function refers to the original record, which must
    // still exist by then.
    std::function<QString()> render;
};

struct CategoryRow
{
    // The category's folder below Planning; it is read as Latin-1, so it has to stay within that
    // range. The extension is held without its dot, which write adds.
    const char *folder;
    PlanningCategory category;
    const char *extension;
};

// Writes one category: the constructor files folders and items by their parent ids, then write
// walks down from the top. It keeps pointers into both lists, which must outlive it.
class CategoryWriter
{
public:
    CategoryWriter(ArchiveBuilder &archive, const CategoryRow &row, const std::vector<protocol::PlanningFolder> &folders,
                   const std::vector<PlanningItem> &items)
        : m_archive(archive), m_extension(QString::fromLatin1(row.extension))
    {
        std::vector<const protocol::PlanningFolder *> ofCategory;
        for (const protocol::PlanningFolder &folder : folders) {
            // A folder of another category stays out of the tree. Items or sub-folders that name
            // it as their parent are therefore not reached by the walk.
            if (folder.category == row.category)
                ofCategory.push_back(&folder);
        }
        m_folders = flatTree<protocol::PlanningFolder>(ofCategory, [](const protocol::PlanningFolder &f) { return f.parentId; });
        for (const PlanningItem &item : items)
            (item.folderId ? m_items[*item.folderId] : m_topItems).push_back(&item);
    }

    // Call with nullopt for the category's top; the recursion passes real folder ids. Items ask
    // for their names before the sub-folders do, so when both are called "Ideas" the item comes
    // first.
    void write(const std::optional<Uuid> &folderId, const QString &path)
    {
        FolderNames names;   // items and sub-folders share it; an item enters without its extension
        std::vector<const PlanningItem *> items = folderId ? m_items.value(*folderId) : m_topItems;
        // Planning items are ordered by name regardless of case, where world nodes follow their
        // stored sort order: "beta" and "Alpha" come out as "Alpha", "beta". Names equal but for
        // case keep their stored order.
        std::ranges::stable_sort(items, {}, [](const PlanningItem *item) { return item->name.toLower(); });
        for (const PlanningItem *item : items)
            m_archive.addText(path + u'/' + names.unique(sanitizeName(item->name, QStringLiteral("Item"))) + u'.' + m_extension, item->render());
        std::vector<const protocol::PlanningFolder *> subFolders = m_folders.childrenOf(folderId);
        std::ranges::stable_sort(subFolders, {}, [](const protocol::PlanningFolder *folder) { return folder->name.toLower(); });
        for (const protocol::PlanningFolder *folder : subFolders) {
            if (m_walked.contains(folder))   // ids repeated into a cycle: each folder once
                continue;
            m_walked.insert(folder);
            write(folder->id, path + u'/' + names.unique(sanitizeName(folder->name, QStringLiteral("Folder"))));
        }
    }

private:
    ArchiveBuilder &m_archive;
    QString m_extension;
    FlatTree<protocol::PlanningFolder> m_folders;
    std::vector<const PlanningItem *> m_topItems;
    QHash<Uuid, std::vector<const PlanningItem *>> m_items;
    QSet<const protocol::PlanningFolder *> m_walked;
};

// Pairs each record with its render function without calling it. The lambda holds the record by
// reference and the function pointer by value, so the records must outlive the items; passing a
// temporary vector would leave the references dangling.
template<typename Record>
std::vector<PlanningItem> planningItems(const std::vector<Record> &records, QString (*render)(const Record &))
{
    std::vector<PlanningItem> items;
    for (const Record &record : records)
        items.push_back({record.name, record.folderId, [&record, render] { return render(record); }});
    return items;
}

void writePlanning(ArchiveBuilder &archive, const QString &root, const ProjectExportInput &input)
{
    const std::pair<CategoryRow, std::vector<PlanningItem>> categories[] = {
        {{"Mind Maps", PlanningCategory::mindMap, "mmd"}, planningItems(input.mindMaps, &mindMapMermaid)},
        {{"Timelines", PlanningCategory::timeline, "mmd"}, planningItems(input.timelines, &timelineMermaid)},
        {{"Research Boards", PlanningCategory::researchBoard, "mmd"}, planningItems(input.researchBoards, &researchBoardMermaid)},
        {{"Plots", PlanningCategory::plot, "md"}, planningItems(input.plots, &plotMarkdown)},
        {{"Notes", PlanningCategory::note, "md"}, planningItems(input.notes, &noteMarkdown)},
    };
    for (const auto &[row, items] : categories) {
        if (items.empty())
            continue;   // no folder of an empty category is walked
        // A fresh writer for each category, so the folders already walked are not carried from one
        // to the next.
        CategoryWriter writer(archive, row, input.planningFolders, items);
        writer.write(std::nullopt, root + QLatin1String("/Planning/") + QLatin1String(row.folder));
    }
}

} // namespace

// Runs the writers in a fixed order, which is also the order of the archive's entries, and encodes
// the collected entries at the end. The input must not change during the call, since the writers
// keep pointers into it.
QByteArray ProjectExportGenerator::generate(const ProjectExportInput &input, const ExportProgress &progress)
{
    // The callback is optional, and calling an empty std::function would throw.
    const auto tell = [&progress](const QString &phase) {
        if (progress)
            progress(phase);
    };
    ArchiveBuilder archive;
    const QString root = sanitizeName(input.project.name, QStringLiteral("Project"));

    tell(QStringLiteral("Writing books…"));
    writeBooks(archive, root, input);
    writePictureBooks(archive, root, input);

    tell(QStringLiteral("Writing world building…"));
    WorldWriter world(archive, input.worldNodes);
    world.write(world.top(), root + QLatin1String("/World"));

    tell(QStringLiteral("Writing planning…"));
    writePlanning(archive, root, input);

    // Must come after all the writers: it replaces an archive without files by one that explains
    // itself.
    if (archive.isEmpty())
        archive.addText(root + QLatin1String("/README.md"),
                        QLatin1String("# ") + input.project.name + QLatin1String("\n\nThis project has no content to export yet.\n"));

    // A StateError from the encoder and an empty result are brought together into one error with
    // one message. Other exceptions pass through unchanged.
    QByteArray bytes;
    try {
        bytes = encodeZip(archive.entries());
    } catch (const StateError &) {
        bytes.clear();
    }
    if (bytes.isEmpty())
        throw StateError(QStringLiteral("Failed to encode project archive."));
    return bytes;
}

} // namespace brevadine::exporter
