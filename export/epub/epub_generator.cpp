// export/epub/epub_generator.cpp
#include "export/epub/epub_generator.h"

#include "export/epub/epub_css.h"
#include "export/epub/epub_xhtml.h"
#include "export/errors.h"
#include "export/matter/book_matter_pages.h"
#include "export/matter/matter_page_labels.h"
#include "export/zip/zip_writer.h"

#include <QDateTime>
#include <QHash>

#include <vector>

namespace brevadine::exporter {
namespace {

// Builds a complete EPUB 3 archive in memory from one EpubInput. Small functions turn book data
// into XHTML or XML strings, and EpubGenerator::generate stores them as named entries in an
// EpubPackage. While it walks the chapters it collects a TocEntry list in reading order; navXhtml
// and contentOpf read that list, so they have to run after the walk. File names are spelled out
// separately in generate, navXhtml and contentOpf and must stay in step. Book text is escaped
// where it enters markup, while xhtmlPage expects its title and body to be finished markup.
const QLatin1String kXmlDeclaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
const QLatin1String kXhtmlStart("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n");
// The href is relative to the page, so it resolves only from pages stored directly in OEBPS/.
const QLatin1String kStylesheetLink(R"(<link rel="stylesheet" type="text/css" href="css/styles.css"/>)");

// A part or chapter page in reading order: feeds the navigation and the package document.
struct TocEntry
{
    QString href;   // relative to OEBPS/
    QString id;     // the manifest id
    bool isPart = false;
    // Kept as plain text: navXhtml escapes it, so escaping it here as well would show entities to
    // the reader.
    QString title;
};

// 01 to 99, then 100 and up as they are.
QString padded(int number)
{
    // Two is a minimum width, not a limit: 7 gives "07" and 100 gives "100".
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString pageTitle(const protocol::FrontMatterPage &page)
{
    return page.title.value_or(QString());
}

// Title and body are inserted as they are, so the caller must have escaped or built them as valid
// XHTML.
QString xhtmlPage(const QString &title, const QString &body, bool epubNamespace)
{
    // The epub prefix has to be declared on any page that uses epub:type, or the page is not
    // well-formed XML. Chapters pass true because of their footnote marks and endnotes; matter and
    // part pages carry none and pass false.
    return kXhtmlStart
        + (epubNamespace ? QLatin1String(R"(<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">)")
                         : QLatin1String(R"(<html xmlns="http://www.w3.org/1999/xhtml">)"))
        + QLatin1String("\n<head>\n  <title>") + title + QLatin1String("</title>\n  ") + kStylesheetLink
        + QLatin1String("\n</head>\n<body>\n  ") + body + QLatin1String("\n</body>\n</html>\n");
}

QString containerXml()
{
    return kXmlDeclaration
        + QLatin1String(R"(<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">)"
                        "\n  <rootfiles>\n"
                        R"(    <rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>)"
                        "\n  </rootfiles>\n</container>\n");
}

// A page that is one picture: the cover, or the back cover after the back matter.
QString pictureXhtml(const QString &pageTitle, const QString &image, const QString &alt, const char *bodyType)
{
    // Uses its own inline style to fill the page width and does not link the stylesheet. Only alt
    // is escaped here; the page title and image name must already be fit for markup. A null
    // bodyType gives a plain body element, as the back cover has.
    return kXhtmlStart
        + QLatin1String(R"(<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">)"
                        "\n<head>\n  <title>")
        + pageTitle
        + QLatin1String("</title>\n"
                        R"(  <style type="text/css">body{margin:0;padding:0;}img{width:100%;height:auto;display:block;}</style>)"
                        "\n</head>\n")
        + (bodyType ? QLatin1String(R"(<body epub:type=")") + QLatin1String(bodyType) + QLatin1String("\">") : QStringLiteral("<body>"))
        + QLatin1String("\n  <img src=\"images/") + image + QLatin1String(R"(" alt=")") + epubEscape(alt)
        + QLatin1String("\"/>\n</body>\n</html>\n");
}

QString pictureExtension(const QString &mediaType)
{
    // Anything other than exactly "image/png" is named as a JPEG. Both generate and contentOpf
    // take the back cover's extension from here, so the archive entry and its manifest href agree.
    return mediaType == u"image/png" ? QStringLiteral("png") : QStringLiteral("jpg");
}

QString matterXhtml(const protocol::FrontMatterPage &page)
{
    const QString title = pageTitle(page);
    const std::string_view typeName = protocol::kFrontMatterPageTypeNames[size_t(page.pageType)];
    // An untitled page shows the name of its type in the title element, since that element should
    // not be empty. The view is passed with its length because a string_view need not end in a
    // null. The null footnote list means notes in matter text leave no mark on the page.
    return xhtmlPage(title.isEmpty() ? QString::fromLatin1(typeName.data(), qsizetype(typeName.size())) : epubEscape(title),
                     epubDeltaToXhtml(page.content.value_or(QString()), nullptr), false);
}

QString partXhtml(const protocol::BookPart &part)
{
    const QString title = epubEscape(part.title);
    QString body = QLatin1String(R"(<h1 class="chapter-title">)") + title + QLatin1String("</h1>");
    const QString subtitle = part.subtitle.value_or(QString());
    if (!subtitle.isEmpty())
        body += QLatin1String("\n  <p class=\"front-title\">") + epubEscape(subtitle) + QLatin1String("</p>");
    return xhtmlPage(title, body, false);
}

QString sceneBreakHtml(const FormatSpec &format, bool ornament)
{
    // The picture needs both the custom style and the ornament flag, because the flag also decides
    // whether images/ornament.png is in the archive. In every other case the break is the theme's
    // text.
    if (format.sceneBreakStyle == SceneBreakStyle::custom && ornament)
        return QStringLiteral(R"(<p class="scene-break"><img src="images/ornament.png" alt="* * *"/></p>)");
    return QLatin1String(R"(<p class="scene-break">)") + epubEscape(format.sceneBreakText()) + QLatin1String("</p>");
}

QString footnotesSection(const QStringList &notes)
{
    if (notes.isEmpty())
        return {};
    QString section = QStringLiteral(R"(<section epub:type="endnotes" class="footnotes"><hr/>)");
    // The ids pair with the marks that epubDeltaToXhtml writes: the note at index 0 becomes fn1
    // and links back to fnref1. The list must therefore keep the order in which the notes were
    // appended.
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const QString n = QString::number(i + 1);
        section += QLatin1String(R"(<aside epub:type="footnote" id="fn)") + n + QLatin1String(R"("><p class="fn-item"><a href="#fnref)") + n
            + QLatin1String(R"(">)") + n + QLatin1String(".</a> ") + epubEscape(notes[i]) + QLatin1String("</p></aside>");
    }
    return section + QLatin1String("</section>");
}

QString chapterXhtml(const ProseBookInput &input, const protocol::Chapter &chapter, bool ornament)
{
    const FormatSpec &format = input.format;
    const QString sceneBreak = sceneBreakHtml(format, ornament);
    // One list serves all scenes of the chapter, so note numbers run on: if the first scene has
    // two notes, the next scene's first note is number 3. Ids need to be unique only within this
    // page, so each chapter starts again at 1.
    QStringList notes;
    QStringList pieces;
    const std::vector<const protocol::Scene *> scenes = scenesInOrder(chapter);
    for (size_t k = 0; k < scenes.size(); ++k) {
        // Breaks go between scenes only: three scenes give two breaks, one scene gives none.
        if (k > 0)
            pieces << sceneBreak;
        QString html = epubDeltaToXhtml(sceneText(input, *scenes[k]).value_or(QString()), &notes);
        if (k == 0) {
            // Only a bare first paragraph tag matches. A chapter that opens with a header or an
            // aligned paragraph, whose tag carries a style, gets no first-para class.
            if (format.dropCapEnabled && html.startsWith(QLatin1String("<p>")))
                html.replace(0, 3, QStringLiteral(R"(<p class="first-para">)"));
            html = epubApplyRunIn(html, format.firstLineSmallCapsWords);
        }
        // A scene without usable text still gets one blank paragraph, so that scene breaks do not
        // end up next to each other. The space is a numeric reference because XML does not
        // predefine the name nbsp.
        pieces << (html.isEmpty() ? QStringLiteral("<p>&#160;</p>") : html);
    }
    // Built after the loop, when every scene has added its notes, and placed last on the page.
    const QString footnotes = footnotesSection(notes);
    if (!footnotes.isEmpty())
        pieces << footnotes;
    const QString title = epubEscape(chapter.title);
    QString body = QLatin1String(R"(<h1 class="chapter-title">)") + title + QLatin1String("</h1>");
    for (const QString &piece : pieces)
        body += QLatin1String("\n  ") + piece;
    return xhtmlPage(title, body, true);
}

QString matterNavTitle(const protocol::FrontMatterPage &page)
{
    const QString title = pageTitle(page);
    // An untitled page is listed under its type's label, whereas matterXhtml puts the type's name
    // in the page title.
    return epubEscape(title.isEmpty() ? matterPageTypeLabel(page.pageType) : title);
}

QString navXhtml(const QString &bookTitle, const BookMatterPageSections &matter, const std::vector<TocEntry> &toc, bool backCover)
{
    // Entries follow the same order as the spine in contentOpf: cover, front matter, parts and
    // chapters, back matter, back cover. The cover is always there.
    QString items = QStringLiteral("      <li><a href=\"cover.xhtml\">Cover</a></li>\n");
    // Takes text that is already markup, which lets part titles arrive wrapped in strong.
    const auto item = [&items](const QString &href, const QString &text) {
        items += QLatin1String("      <li><a href=\"") + href + QLatin1String("\">") + text + QLatin1String("</a></li>\n");
    };
    for (size_t i = 0; i < matter.front.size(); ++i)
        item(QStringLiteral("front_matter_%1.xhtml").arg(i), matterNavTitle(matter.front[i]));
    for (const TocEntry &entry : toc) {
        const QString title = epubEscape(entry.title);
        // The list is flat: a part is a bold entry ahead of its chapters, not their parent.
        item(entry.href, entry.isPart ? QLatin1String("<strong>") + title + QLatin1String("</strong>") : title);
    }
    for (size_t i = 0; i < matter.back.size(); ++i)
        item(QStringLiteral("back_matter_%1.xhtml").arg(i), matterNavTitle(matter.back[i]));
    if (backCover)
        item(QStringLiteral("back_cover.xhtml"), QStringLiteral("Back Cover"));
    return kXhtmlStart
        + QLatin1String(R"(<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">)"
                        "\n<head>\n  <title>")
        + epubEscape(bookTitle)
        + QLatin1String("</title>\n</head>\n<body>\n  <nav epub:type=\"toc\" id=\"toc\">\n    <h1>Contents</h1>\n    <ol>\n") + items
        + QLatin1String("    </ol>\n  </nav>\n</body>\n</html>\n");
}

QString compactIsbn(const QString &isbn)
{
    QString compact;
    // Drops hyphens and white space and keeps every other character, without checking length or
    // digits: "978-0-00" becomes "978000". An ISBN made only of separators comes out empty, and
    // metadata then writes no ISBN identifier.
    for (const QChar c : isbn) {
        if (c != u'-' && !c.isSpace())
            compact += c;
    }
    return compact;
}

QString metadata(const EpubInput &input)
{
    const protocol::Book &book = input.content.book;
    QStringList lines;
    // The id book-id is what the package element names as its unique-identifier, so the two must
    // change together.
    lines << QLatin1String(R"(<dc:identifier id="book-id">urn:uuid:)") + book.id.toString() + QLatin1String("</dc:identifier>");
    const QString isbn = compactIsbn(book.isbn.value_or(QString()));
    if (!isbn.isEmpty())
        lines << QLatin1String("<dc:identifier>urn:isbn:") + epubEscape(isbn) + QLatin1String("</dc:identifier>");
    // Writes the title and two meta lines that refine it. They point at the title through its id,
    // so each call needs an id of its own.
    const auto title = [&lines](const char *id, const QString &text, const char *type, const char *seq) {
        const QString ref = QLatin1String(R"(<meta refines="#)") + QLatin1String(id);
        lines << QLatin1String(R"(<dc:title id=")") + QLatin1String(id) + QLatin1String("\">") + epubEscape(text) + QLatin1String("</dc:title>")
              << ref + QLatin1String(R"(" property="title-type">)") + QLatin1String(type) + QLatin1String("</meta>")
              << ref + QLatin1String(R"(" property="display-seq">)") + QLatin1String(seq) + QLatin1String("</meta>");
    };
    title("main-title", book.title, "main", "1");
    const QString subtitle = book.subtitle.value_or(QString());
    if (!subtitle.isEmpty())
        title("sub-title", subtitle, "subtitle", "2");
    const QString author = input.content.authorName.value_or(QString());
    if (!author.isEmpty()) {
        lines << QLatin1String(R"(<dc:creator id="creator">)") + epubEscape(author) + QLatin1String("</dc:creator>")
              << QStringLiteral(R"(<meta refines="#creator" property="role" scheme="marc:relators">aut</meta>)")
              << QStringLiteral(R"(<meta refines="#creator" property="display-seq">1</meta>)");
    }
    lines << QStringLiteral("<dc:language>en</dc:language>");
    const QString description = book.description.value_or(QString());
    if (!description.isEmpty())
        lines << QLatin1String("<dc:description>") + epubEscape(description) + QLatin1String("</dc:description>");
    const QString genre = book.genre.value_or(QString());
    if (!genre.isEmpty())
        lines << QLatin1String("<dc:subject>") + epubEscape(genre) + QLatin1String("</dc:subject>");
    if (book.yearPublished)
        lines << QLatin1String("<dc:date>") + QString::number(*book.yearPublished) + QLatin1String("</dc:date>");
    // Converted to UTC before formatting because the closing Z is added as plain text and states
    // UTC. The format has no fraction, as EPUB 3 wants whole seconds here.
    const QString modified = input.modifiedAt.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + u'Z';
    lines << QLatin1String(R"(<meta property="dcterms:modified">)") + modified + QLatin1String("</meta>")
          << QStringLiteral(R"(<meta name="cover" content="cover-img"/>)");
    return QLatin1String("    ") + lines.join(QLatin1String("\n    ")) + u'\n';
}

QString contentOpf(const EpubInput &input, const QString &coverMediaType, const QString &coverExtension, bool ornament,
                   const BookMatterPageSections &matter, const std::vector<TocEntry> &toc)
{
    QString manifest;
    // The cover page is placed in the spine here, which is why it is later added with item; using
    // page for it would list it twice.
    QString spine = QStringLiteral("    <itemref idref=\"cover\"/>\n");
    // Adds a resource to the manifest only, which suits the navigation, the stylesheet and
    // pictures. Id, href and media type are not escaped here. Null properties leave the attribute
    // out.
    const auto item = [&manifest](const QString &id, const QString &href, const QString &mediaType, const char *properties = nullptr) {
        manifest += QLatin1String(R"(    <item id=")") + id + QLatin1String(R"(" href=")") + href + QLatin1String(R"(" media-type=")")
            + mediaType + u'"';
        if (properties)
            manifest += QLatin1String(R"( properties=")") + QLatin1String(properties) + u'"';
        manifest += QLatin1String("/>\n");
    };
    // Adds a page to both manifest and spine, so the order of these calls is the reading order.
    const auto page = [&item, &spine](const QString &id, const QString &href) {
        item(id, href, QStringLiteral("application/xhtml+xml"));
        spine += QLatin1String(R"(    <itemref idref=")") + id + QLatin1String("\"/>\n");
    };
    item(QStringLiteral("nav"), QStringLiteral("nav.xhtml"), QStringLiteral("application/xhtml+xml"), "nav");
    item(QStringLiteral("css"), QStringLiteral("css/styles.css"), QStringLiteral("text/css"));
    // Listed under the same flag that made generate store the file; a manifest entry without its
    // file would make the package invalid.
    if (ornament)
        item(QStringLiteral("ornament"), QStringLiteral("images/ornament.png"), QStringLiteral("image/png"));
    item(QStringLiteral("cover-img"), QLatin1String("images/cover.") + coverExtension, epubEscape(coverMediaType), "cover-image");
    item(QStringLiteral("cover"), QStringLiteral("cover.xhtml"), QStringLiteral("application/xhtml+xml"));
    for (size_t i = 0; i < matter.front.size(); ++i)
        page(QStringLiteral("fm%1").arg(i), QStringLiteral("front_matter_%1.xhtml").arg(i));
    for (const TocEntry &entry : toc)
        page(entry.id, entry.href);
    for (size_t i = 0; i < matter.back.size(); ++i)
        page(QStringLiteral("bm%1").arg(i), QStringLiteral("back_matter_%1.xhtml").arg(i));
    if (input.backCoverImage) {
        // The fallback must match the one in generate, or the href would name a file with another
        // extension.
        const QString mediaType = input.backCoverMediaType.value_or(QStringLiteral("image/jpeg"));
        item(QStringLiteral("back-cover-img"), QLatin1String("images/back-cover.") + pictureExtension(mediaType), epubEscape(mediaType));
        page(QStringLiteral("back-cover"), QStringLiteral("back_cover.xhtml"));
    }
    return kXmlDeclaration
        + QLatin1String(R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="book-id" xml:lang="en">)"
                        "\n  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n")
        + metadata(input) + QLatin1String("  </metadata>\n  <manifest>\n") + manifest + QLatin1String("  </manifest>\n  <spine>\n") + spine
        + QLatin1String("  </spine>\n</package>\n");
}

class EpubPackage
{
public:
    // Entries keep the order of the calls, which matters for the first one.
    void add(const QString &name, const QByteArray &content, ZipCompression compression = ZipCompression::deflate)
    {
        m_entries.push_back(ZipEntry{name, content, compression});
    }
    void addText(const QString &name, const QString &text) { add(name, text.toUtf8()); }

    [[nodiscard]] QByteArray encode() const
    {
        QByteArray bytes;
        try {
            bytes = encodeZip(m_entries);
        } catch (const ExportError &) {
            bytes.clear();   // the library's reason means nothing to the author; the message below does
        }
        // A caught ExportError and an empty result end in the same StateError, so callers handle
        // one failure. Other exceptions pass through.
        if (bytes.isEmpty())
            throw StateError(QStringLiteral("Failed to encode EPUB archive."));
        return bytes;
    }

private:
    std::vector<ZipEntry> m_entries;
};

} // namespace

QByteArray EpubGenerator::generate(const EpubInput &input)
{
    const ProseBookInput &content = input.content;
    // The container format requires mimetype to be the first entry and uncompressed, so nothing
    // may be added before it and it alone asks for store.
    EpubPackage package;
    package.add(QStringLiteral("mimetype"), QByteArrayLiteral("application/epub+zip"), ZipCompression::store);
    package.addText(QStringLiteral("META-INF/container.xml"), containerXml());
    package.addText(QStringLiteral("OEBPS/css/styles.css"), formatCss(content.format));

    const QString coverMediaType = input.coverMediaType.value_or(QStringLiteral("image/jpeg"));
    const QString coverExtension = pictureExtension(coverMediaType);
    package.add(QLatin1String("OEBPS/images/cover.") + coverExtension, input.coverImage);
    package.addText(QStringLiteral("OEBPS/cover.xhtml"),
                    pictureXhtml(QStringLiteral("Cover"), QLatin1String("cover.") + coverExtension, content.book.title, "cover"));

    // Decided once and passed on, so the stored picture, the scene breaks and the manifest agree.
    // The dereference below relies on this being true only when an image is present.
    const bool ornament = usesOrnamentImage(content);
    if (ornament)
        package.add(QStringLiteral("OEBPS/images/ornament.png"), *content.sceneBreakImage);

    // The index within each list becomes the file number, counted from 0, so navXhtml and
    // contentOpf are given these same lists.
    const BookMatterPageSections matter = splitBookMatterPages(content.matterPages);
    for (size_t i = 0; i < matter.front.size(); ++i)
        package.addText(QStringLiteral("OEBPS/front_matter_%1.xhtml").arg(i), matterXhtml(matter.front[i]));

    // Holds pointers into content.parts, which must not change while the map is in use.
    QHash<protocol::Uuid, const protocol::BookPart *> partsById;
    for (const protocol::BookPart &part : content.parts)
        partsById.insert(part.id, &part);
    std::vector<TocEntry> toc;
    // Starts empty, so leading chapters that belong to no part bring no part page.
    std::optional<protocol::Uuid> previousPart;
    int partCount = 0;
    const std::vector<const protocol::Chapter *> chapters = chaptersInOrder(content.chapters);
    for (size_t i = 0; i < chapters.size(); ++i) {
        const protocol::Chapter &chapter = *chapters[i];
        // A part page is written when the part id differs from the previous chapter's. Chapters
        // with parts none, A, A, B give chapter_01, part_01, chapter_02, chapter_03, part_02,
        // chapter_04.
        if (chapter.partId != previousPart) {
            previousPart = chapter.partId;
            // An id that matches no part gives null: the chapter is written without a part page
            // and no part number is used up.
            const protocol::BookPart *part = chapter.partId ? partsById.value(*chapter.partId) : nullptr;
            if (part) {
                const QString number = padded(++partCount);
                const QString href = QLatin1String("part_") + number + QLatin1String(".xhtml");
                package.addText(QLatin1String("OEBPS/") + href, partXhtml(*part));
                toc.push_back({href, QLatin1String("pt") + number, true, part->title});
            }
        }
        // Chapter numbers run through the whole book and do not restart in a new part.
        const QString number = padded(int(i + 1));
        const QString href = QLatin1String("chapter_") + number + QLatin1String(".xhtml");
        package.addText(QLatin1String("OEBPS/") + href, chapterXhtml(content, chapter, ornament));
        // Added after any part entry for the same chapter, which keeps the list in reading order.
        toc.push_back({href, QLatin1String("ch") + number, false, chapter.title});
    }

    for (size_t i = 0; i < matter.back.size(); ++i)
        package.addText(QStringLiteral("OEBPS/back_matter_%1.xhtml").arg(i), matterXhtml(matter.back[i]));
    if (input.backCoverImage) {
        const QString image = QLatin1String("back-cover.") + pictureExtension(input.backCoverMediaType.value_or(QStringLiteral("image/jpeg")));
        package.add(QLatin1String("OEBPS/images/") + image, *input.backCoverImage);
        package.addText(QStringLiteral("OEBPS/back_cover.xhtml"),
                        pictureXhtml(QStringLiteral("Back Cover"), image, content.book.title + QStringLiteral(", back cover"), nullptr));
    }
    package.addText(QStringLiteral("OEBPS/nav.xhtml"), navXhtml(content.book.title, matter, toc, input.backCoverImage.has_value()));
    package.addText(QStringLiteral("OEBPS/content.opf"), contentOpf(input, coverMediaType, coverExtension, ornament, matter, toc));
    return package.encode();
}

} // namespace brevadine::exporter
