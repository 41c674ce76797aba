// export/fixed_layout/comic_epub_package.cpp
#include "export/fixed_layout/comic_epub_package.h"

#include "export/fixed_layout/comic_epub_text.h"

#include <algorithm>

namespace brevadine::exporter::comic_epub {
namespace {

// Builds, as plain strings, the EPUB documents that surround the comic's pages. The functions
// share no changing state, but their output must agree: packageOpf lists the files that the
// container, the stylesheet, the navigation and the cover refer to, and pageName gives the one
// spelling used for page ids, links and spine entries. Values taken from the document are mostly
// trimmed or escaped where they are inserted, and optional parts such as cover, fonts, creator or
// date are left out when their data is absent.
const QLatin1String kXmlDeclaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

// The paths start from the styles folder, hence the "../". The four file names must match
// kEpubFontFiles, which packageOpf uses for the manifest; a name changed in one place only would
// leave a face pointing at a file the manifest does not list.
const char *const kFontFaces =
    "@font-face {\n  font-family: \"Brevadine Comic\";\n  src: url(\"../fonts/LiberationSans-Regular.ttf\");\n"
    "  font-weight: 400;\n  font-style: normal;\n}\n"
    "@font-face {\n  font-family: \"Brevadine Comic\";\n  src: url(\"../fonts/LiberationSans-Bold.ttf\");\n"
    "  font-weight: 700;\n  font-style: normal;\n}\n"
    "@font-face {\n  font-family: \"Brevadine Comic\";\n  src: url(\"../fonts/LiberationSans-Italic.ttf\");\n"
    "  font-weight: 400;\n  font-style: italic;\n}\n"
    "@font-face {\n  font-family: \"Brevadine Comic\";\n  src: url(\"../fonts/LiberationSans-BoldItalic.ttf\");\n"
    "  font-weight: 700;\n  font-style: italic;\n}\n";

// Order matters here: .sound-effect and .lettering have equal specificity and sit on the same div,
// so the zero padding wins only because it comes later. .semantic-page shrinks the reading text to
// a clipped 1px box instead of using display:none, which would also remove it from assistive
// technology.
const char *const kRules =
    "html, body {\n  margin: 0;\n  padding: 0;\n  width: 100%;\n  height: 100%;\n}\n"
    ".comic-page, .page-visual {\n  display: block;\n  width: 100%;\n  height: 100%;\n}\n"
    ".comic-page {\n  position: relative;\n  overflow: hidden;\n}\n"
    ".page-visual, .page-viewport {\n  position: absolute;\n  inset: 0;\n}\n"
    ".balloon-shape, .lettering {\n  position: absolute;\n  inset: 0;\n  width: 100%;\n  height: 100%;\n  box-sizing: border-box;\n}\n"
    ".artwork-crop {\n  display: block;\n  width: 100%;\n  height: 100%;\n}\n"
    ".lettering {\n  display: flex;\n  flex-direction: column;\n  justify-content: center;\n  padding: 5px;\n"
    "  overflow: hidden;\n  font-family: \"Brevadine Comic\", sans-serif;\n  line-height: 1.1;\n}\n"
    ".sound-effect {\n  padding: 0;\n}\n"
    ".semantic-page {\n  position: absolute;\n  width: 1px;\n  height: 1px;\n  padding: 0;\n  margin: -1px;\n"
    "  overflow: hidden;\n  clip: rect(0, 0, 0, 0);\n  white-space: normal;\n  border: 0;\n}\n";

// Leaves the html element open; navXhtml and coverXhtml add head and body and close it themselves.
QString xhtmlOpening(const ComicBookExportDocument &document)
{
    return kXmlDeclaration + QLatin1String("<!DOCTYPE html>\n<html xmlns=\"") + QLatin1String(kXhtmlNamespace)
           + QLatin1String("\" xmlns:epub=\"") + QLatin1String(kEpubNamespace) + QLatin1String("\" lang=\"")
           + _xml(languageText(document)) + QLatin1String("\">\n");
}

QString trimmedLine(const char *element, const std::optional<QString> &value)
{
    // A missing value and one made of spaces both end as empty text and give no line at all, so
    // the metadata never holds an empty dc element.
    const QString text = value.value_or(QString()).trimmed();
    if (text.isEmpty())
        return {};
    return QLatin1String("    <dc:") + QLatin1String(element) + u'>' + _xml(text) + QLatin1String("</dc:")
           + QLatin1String(element) + QLatin1String(">\n");
}

// Every artwork the pages show names an asset with alternative text.
bool everyArtworkDescribed(const ComicBookExportDocument &document)
{
    for (const ComicBookExportPage &page : document.pages)
        for (const ComicBookExportElement &element : page.elements) {
            // Artwork that names no asset is passed over and does not count as undescribed. A book
            // without artwork therefore returns true.
            if (element.type != ComicBookExportElementType::artwork || !element.assetId)
                continue;
            const auto asset = std::ranges::find(document.assets, *element.assetId, &ComicBookExportAsset::id);
            // An id that matches no asset counts the same as blank alternative text: one such
            // element is enough to make the whole answer false.
            if (asset == document.assets.end() || asset->altText.value_or(QString()).trimmed().isEmpty())
                return false;
        }
    return true;
}

} // namespace

QString languageText(const ComicBookExportDocument &document) { return document.language.trimmed(); }

// Reading systems start from this file and follow full-path, so the text of packageOpf has to be
// stored as EPUB/package.opf. The relative links in the manifest are then resolved from the EPUB
// folder.
QString containerXml()
{
    return kXmlDeclaration
           + QLatin1String("<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
                           "  <rootfiles>\n"
                           "    <rootfile full-path=\"EPUB/package.opf\" media-type=\"application/oebps-package+xml\" />\n"
                           "  </rootfiles>\n"
                           "</container>\n");
}

QString comicStylesheet(bool withFontFaces)
{
    // The argument has to agree with the fontCount given to packageOpf: faces written here refer
    // to font files that only a nonzero count puts in the manifest.
    return (withFontFaces ? QLatin1String(kFontFaces) : QLatin1String()) + QLatin1String(kRules);
}

QString pageName(qsizetype pageIndex)
{
    // The index is zero-based and the name one-based: 0 gives page-0001. rightJustified pads but
    // does not cut, so 9999 gives page-10000 and names stay unique.
    return QLatin1String("page-") + QString::number(pageIndex + 1).rightJustified(4, u'0');
}

QString packageOpf(const ComicBookExportDocument &document, const EpubAssets &assets, qsizetype fontCount)
{
    const QString isbn = document.isbn.value_or(QString()).trimmed();
    // A nonblank ISBN becomes the identifier in URN form, otherwise the document's own id is used.
    // Either way it lands in the element with id book-id, which the package's unique-identifier
    // attribute must name.
    const QString identifier = isbn.isEmpty() ? document.id : QLatin1String("urn:isbn:") + isbn;
    // Only a cover the package holds: a manifest item must name a file that is there.
    const bool hasCover = document.coverAssetId && assets.find(*document.coverAssetId);
    QString text = kXmlDeclaration
                   + QLatin1String("<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"book-id\" "
                                   "prefix=\"rendition: http://www.idpf.org/vocab/rendition/# schema: http://schema.org/\">\n"
                                   "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                                   "    <dc:identifier id=\"book-id\">")
                   + _xml(identifier) + QLatin1String("</dc:identifier>\n    <dc:title>") + _xml(document.title)
                   + QLatin1String("</dc:title>\n    <dc:language>") + _xml(languageText(document))
                   + QLatin1String("</dc:language>\n") + trimmedLine("creator", document.creator)
                   + trimmedLine("publisher", document.publisher);
    // An absent or invalid date writes no element, because dc:date needs a real date to be of use.
    if (document.publicationDate && document.publicationDate->isValid())
        text += QLatin1String("    <dc:date>") + _date(*document.publicationDate) + QLatin1String("</dc:date>\n");
    // Declared only when it holds: a reader that trusts it would leave a picture unexplained.
    const bool described = everyArtworkDescribed(document);
    if (described)
        text += QLatin1String("    <meta property=\"schema:accessibilityFeature\">alternativeText</meta>\n");
    // The modified stamp is a constant, so this line does not depend on the clock. The summary
    // follows the same flag as the alternativeText feature: when some artwork is undescribed, the
    // document's own summary is passed over for the fixed sentence, so that the two statements
    // cannot contradict each other.
    text += QLatin1String("    <meta property=\"dcterms:modified\">2000-01-01T00:00:00Z</meta>\n"
                          "    <meta property=\"rendition:layout\">pre-paginated</meta>\n"
                          "    <meta property=\"rendition:orientation\">auto</meta>\n"
                          "    <meta property=\"rendition:spread\">auto</meta>\n"
                          "    <meta property=\"schema:accessMode\">visual</meta>\n"
                          "    <meta property=\"schema:accessMode\">textual</meta>\n"
                          "    <meta property=\"schema:accessibilityFeature\">readingOrder</meta>\n"
                          "    <meta property=\"schema:accessibilityFeature\">structuralNavigation</meta>\n"
                          "    <meta property=\"schema:accessibilityHazard\">none</meta>\n"
                          "    <meta property=\"schema:accessibilitySummary\">")
            + _xml(described ? document.accessibilitySummary.value_or(
                           QStringLiteral("Fixed-layout comic with ordered text and alternative text for meaningful artwork."))
                             : QStringLiteral("Fixed-layout book with ordered text; some artwork has no alternative text."))
            + QLatin1String("</meta>\n  </metadata>\n  <manifest>\n"
                            "    <item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\" />\n"
                            "    <item id=\"style\" href=\"styles/comic.css\" media-type=\"text/css\" />\n");
    if (hasCover)
        text += QLatin1String("    <item id=\"cover-page\" href=\"cover.xhtml\" media-type=\"application/xhtml+xml\" properties=\"svg\" />\n");
    // Each page is declared with the svg property, which EPUB requires of documents with inline
    // SVG. _pageXhtml writes an svg element into each page, even one without artwork or balloons,
    // so the declaration holds.
    for (qsizetype page = 0; page < document.pages.size(); ++page) {
        const QString name = pageName(page);
        text += QLatin1String("    <item id=\"") + name + QLatin1String("\" href=\"pages/") + name
                + QLatin1String(".xhtml\" media-type=\"application/xhtml+xml\" properties=\"svg\" />\n");
    }
    for (qsizetype index = 0; index < assets.list().size(); ++index) {
        const EpubAsset &asset = assets.list()[index];
        // exportIdAt and list share their index, which is what lets the prepared image be matched
        // to the document's cover id. Ids are unique in the prepared list, so at most one item
        // gets the cover-image property.
        const bool isCover = hasCover && assets.exportIdAt(index) == *document.coverAssetId;
        text += QLatin1String("    <item id=\"") + asset.id + QLatin1String("\" href=\"images/") + _xml(asset.fileName)
                + QLatin1String("\" media-type=\"") + asset.mediaType + u'"'
                + (isCover ? QLatin1String(" properties=\"cover-image\"") : QLatin1String()) + QLatin1String(" />\n");
    }
    // fontCount must not exceed the four entries of kEpubFontFiles, since k indexes that array
    // directly. Zero writes no font items.
    for (qsizetype k = 0; k < fontCount; ++k)
        text += QLatin1String("    <item id=\"font-") + QString::number(k + 1) + QLatin1String("\" href=\"fonts/")
                + QLatin1String(kEpubFontFiles[size_t(k)]) + QLatin1String("\" media-type=\"application/vnd.ms-opentype\" />\n");
    // Only the exact value rightToLeft sets the direction; with any other text the attribute is
    // left out and the reading system uses its default.
    text += QLatin1String("  </manifest>\n  <spine")
            + (document.readingDirection == u"rightToLeft" ? QLatin1String(" page-progression-direction=\"rtl\"") : QLatin1String())
            + QLatin1String(">\n");
    // linear="no" keeps the cover page out of the normal page sequence while it stays reachable
    // from the landmarks in navXhtml. The idref needs the cover-page item written above under the
    // same condition.
    if (hasCover)
        text += QLatin1String("    <itemref idref=\"cover-page\" linear=\"no\" />\n");
    for (qsizetype page = 0; page < document.pages.size(); ++page) {
        // The side is appended to "page-spread-", so "left" becomes page-spread-left. An empty
        // side writes no property and leaves the placement to the reading system.
        const QString &side = document.pages[page].spreadSide;
        text += QLatin1String("    <itemref idref=\"") + pageName(page) + u'"'
                + (side.isEmpty() ? QString() : QLatin1String(" properties=\"page-spread-") + side + u'"') + QLatin1String(" />\n");
    }
    return text + QLatin1String("  </spine>\n</package>\n");
}

QString navXhtml(const ComicBookExportDocument &document, bool withCover)
{
    // Escaped once and inserted twice, as the document title and as the heading; it must not go
    // through _xml again.
    const QString title = _xml(document.title);
    QString text = xhtmlOpening(document) + QLatin1String("<head><title>") + title
                   + QLatin1String(" navigation</title></head>\n<body>\n  <nav epub:type=\"toc\" id=\"toc\" aria-label=\"Contents\">\n    <h1>")
                   + title + QLatin1String("</h1>\n    <ol>\n");
    // The links start from the nav file, which lies beside the pages folder. The visible number is
    // the plain one-based count without padding: index 11 links to page-0012 and reads Page 12.
    for (qsizetype page = 0; page < document.pages.size(); ++page)
        text += QLatin1String("      <li><a href=\"pages/") + pageName(page) + QLatin1String(".xhtml\">Page ")
                + QString::number(page + 1) + QLatin1String("</a></li>\n");
    text += QLatin1String("    </ol>\n  </nav>\n");
    // Must match the cover decision of packageOpf, or the landmark would link to a page the
    // manifest does not have.
    if (withCover)
        text += QLatin1String("  <nav epub:type=\"landmarks\" aria-label=\"Landmarks\">\n    <ol>\n"
                              "      <li><a href=\"cover.xhtml\" epub:type=\"cover\">Cover</a></li>\n    </ol>\n  </nav>\n");
    else
        text += u'\n';
    return text + QLatin1String("</body>\n</html>\n");
}

// idAttribute is placed right after "<main", so a nonempty one must bring its own leading space.
// href goes in unchanged and must already be escaped.
QString coverMain(const ComicBookExportDocument &document, const EpubAsset &cover, const QString &idAttribute, const QString &href)
{
    const QString width = _number(document.trimWidthPt);
    const QString height = _number(document.trimHeightPt);
    const QString alt = cover.altText.value_or(QString()).trimmed();
    // Blank alternative text falls back to the title, so a book called Dawn gets the label "Dawn
    // cover". The label is escaped here and then used three times as it is.
    const QString label = alt.isEmpty() ? _xml(document.title + QLatin1String(" cover")) : _xml(alt);
    // "slice" scales the picture until it covers the trim box and cuts the overflow evenly. On a
    // 600 by 900 box a square picture is drawn 900 by 900 and loses 150 at the left and right.
    return QLatin1String("  <main") + idAttribute + QLatin1String(" class=\"comic-page cover-page\" aria-label=\"") + label
           + QLatin1String("\" style=\"width:") + width + QLatin1String("px;height:") + height
           + QLatin1String("px\">\n    <svg class=\"page-viewport\" xmlns=\"") + QLatin1String(kSvgNamespace)
           + QLatin1String("\" viewBox=\"0 0 ") + width + u' ' + height + QLatin1String("\" role=\"img\" aria-label=\"") + label
           + QLatin1String("\">\n      <title>") + label + QLatin1String("</title>\n      <image href=\"") + href
           + QLatin1String("\" x=\"0\" y=\"0\" width=\"") + width + QLatin1String("\" height=\"") + height
           + QLatin1String("\" preserveAspectRatio=\"xMidYMid slice\" />\n    </svg>\n  </main>");
}

QString coverXhtml(const ComicBookExportDocument &document, const EpubAsset &cover)
{
    // The viewport repeats the trim size that coverMain uses for its box and viewBox; a
    // pre-paginated page is scaled by this value, so the two must stay equal. Links have no "../"
    // because the cover lies beside the images and styles folders.
    return xhtmlOpening(document) + QLatin1String("<head>\n  <meta charset=\"UTF-8\" />\n  <meta name=\"viewport\" content=\"width=")
           + _number(document.trimWidthPt) + QLatin1String(",height=") + _number(document.trimHeightPt)
           + QLatin1String("\" />\n  <title>") + _xml(document.title)
           + QString::fromUtf8(" — Cover</title>\n  <link rel=\"stylesheet\" type=\"text/css\" href=\"styles/comic.css\" />\n</head>\n<body>\n")
           + coverMain(document, cover, QString(), QLatin1String("images/") + _xml(cover.fileName))
           + QLatin1String("\n</body>\n</html>\n");
}

} // namespace brevadine::exporter::comic_epub
