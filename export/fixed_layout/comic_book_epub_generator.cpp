// export/fixed_layout/comic_book_epub_generator.cpp
#include "export/fixed_layout/comic_book_epub_generator.h"

#include "export/errors.h"
#include "export/fixed_layout/comic_book_epub_preflight.h"
#include "export/fixed_layout/comic_epub_assets.h"
#include "export/fixed_layout/comic_epub_package.h"
#include "export/fixed_layout/comic_epub_pages.h"
#include "export/fixed_layout/comic_epub_text.h"
#include "export/work/on_worker.h"
#include "export/zip/zip_writer.h"

#include <QHash>

#include <cmath>
#include <functional>
#include <vector>

namespace brevadine::exporter {

using namespace comic_epub;

namespace {

// Builds the EPUB archive and the HTML previews of a comic book from the same page markup. Both
// routes run the preflight on the document as given, stop on a blocking issue, and only then
// replace non-finite numbers and prepare the assets. generate awaits the preflight and the fonts
// first and packs everything in one function on a worker. The previews go through
// buildComicPreview, which cuts the main element out of each page and hands the frames to a
// callback that either inlines the pictures or returns them beside the text. A DecodedImages store
// is passed through both steps, so preflight and asset preparation work on the same one.
void finite(double &value, double fallback)
{
    if (!std::isfinite(value))
        value = fallback;
}

// An optional number has no fallback: one that is not finite becomes absent, as if it had never
// been set.
void finite(std::optional<double> &value)
{
    if (value && !std::isfinite(*value))
        value.reset();
}

const QLatin1String kImageReference("href=\"../images/");
// In HTML an svg element is in its namespace without the attribute; left out, the preview names
// no address outside itself at all.
const QLatin1String kSvgNamespaceAttribute(" xmlns=\"http://www.w3.org/2000/svg\"");

// What the preview's frames are: each page's main element, and where its images go.
struct PreviewFrames
{
    QString text;
    // Points into the EpubAssets local to buildComicPreview, so the pointers hold only until the
    // finish callback returns.
    QHash<QString, const EpubAsset *> assetsByFileName;
    qsizetype inlinedLength = 0;   // the text's length with every image reference replaced
};

// Four characters for each started group of three bytes: 10 bytes give 12 / 3 * 4 = 16. The
// division has to come first, as it does the rounding.
qsizetype base64Length(qsizetype bytes) { return (bytes + 2) / 3 * 4; }

qsizetype dataUriLength(const EpubAsset &asset)
{
    // Must count exactly what inlined writes. sizeof includes the terminating null, hence each -
    // 1: 10 bytes of image/png take 5 + 9 + 8 + 16 = 38 characters.
    return qsizetype(sizeof "data:") - 1 + asset.mediaType.size() + qsizetype(sizeof ";base64,") - 1 + base64Length(asset.bytes.size());
}

// Calls reference(at, fileName) for every image the text refers to as href="../images/<file>":
// only in the attribute, since an author's words never hold an unescaped quote.
template<typename Visit>
void forEachImageReference(const QString &text, const QHash<QString, const EpubAsset *> &assets, Visit visit)
{
    for (qsizetype at = text.indexOf(kImageReference); at >= 0; at = text.indexOf(kImageReference, at + 1)) {
        const qsizetype nameStart = at + kImageReference.size();
        const qsizetype nameEnd = text.indexOf(u'"', nameStart);
        if (nameEnd < 0)
            return;
        // A name that is not among the assets is passed over and its reference stays as it is. The
        // visited range covers the address without its quotes: for a match at 100 the name starts
        // at 116 and the range at 106, so href=" and the closing quote are kept.
        if (const EpubAsset *asset = assets.value(text.mid(nameStart, nameEnd - nameStart)))
            visit(nameStart - qsizetype(sizeof "../images/") + 1, nameEnd, *asset);
    }
}

// The frames' text with every image reference replaced by its data address, built into one
// string of the final size: the preview of a long book is large, and growing it would copy it.
QString inlined(const PreviewFrames &frames, const QString &head, const QString &tail)
{
    // The first pass only measures and the second writes. Both must visit the same references, or
    // the reserved size no longer fits.
    qsizetype length = head.size() + frames.text.size() + tail.size();
    forEachImageReference(frames.text, frames.assetsByFileName, [&](qsizetype from, qsizetype to, const EpubAsset &asset) {
        length += dataUriLength(asset) - (to - from);
    });
    QString html;
    html.reserve(length);
    html += head;
    qsizetype copied = 0;
    forEachImageReference(frames.text, frames.assetsByFileName, [&](qsizetype from, qsizetype to, const EpubAsset &asset) {
        // copied is the end of the last replaced address, so this adds the untouched text between
        // two references; the rest follows after the loop.
        html += QStringView(frames.text).mid(copied, from - copied);
        html += QLatin1String("data:") + asset.mediaType + QLatin1String(";base64,");
        html += QLatin1StringView(asset.bytes.toBase64());
        copied = to;
    });
    html += QStringView(frames.text).mid(copied);
    html += tail;
    return html;
}

using PreviewFinish = std::function<void(const PreviewFrames &frames, const QString &head, const QString &tail)>;
// Declared here for the public functions below and defined where the unnamed namespace is
// reopened. finish is called once, before the return, so callers may capture locals by reference;
// when the preflight blocks, it is not called at all.
void buildComicPreview(const ComicBookExportDocument &given, DecodedImages &images, const PreviewFinish &finish);

} // namespace

// Works on its own by-value copy, so the caller's document keeps its numbers. Only NaN and
// infinities are replaced; negative or very large values pass unchanged.
ComicBookExportDocument withFiniteNumbers(ComicBookExportDocument document)
{
    finite(document.trimWidthPt, 0);
    finite(document.trimHeightPt, 0);
    finite(document.bleedPt, 0);
    finite(document.safeMarginPt, 0);
    for (ComicBookExportPage &page : document.pages) {
        for (ComicBookExportPanel &panel : page.panels) {
            finite(panel.x, 0);
            finite(panel.y, 0);
            finite(panel.width, 0);
            finite(panel.height, 0);
            // Border, gutter, font size and outline fall back to a visible value rather than to 0,
            // and the crop to 0, 0, 1, 1 so that it keeps an area.
            finite(panel.borderWidth, 2);
            finite(panel.gutter, 8);
            finite(panel.rotationDegrees, 0);
            finite(panel.cornerRadius, 0);
        }
        for (ComicBookExportElement &element : page.elements) {
            finite(element.x, 0);
            finite(element.y, 0);
            finite(element.width, 0);
            finite(element.height, 0);
            finite(element.tailX);
            finite(element.tailY);
            finite(element.fontSize, 18);
            finite(element.rotationDegrees, 0);
            finite(element.outlineWidth, 1.5);
            finite(element.cropX, 0);
            finite(element.cropY, 0);
            finite(element.cropWidth, 1);
            finite(element.cropHeight, 1);
        }
    }
    return document;
}

std::shared_ptr<DecodedImages> ComicBookEpubGenerator::pictures(const ComicBookExportDocument &document)
{
    auto images = std::make_shared<DecodedImages>();
    // The tests for missing and empty bytes come first, as the last one dereferences them. Assets
    // that keptAsItIs accepts are not registered.
    for (const ComicBookExportAsset &asset : document.assets)
        if (asset.bytes && !asset.bytes->isEmpty() && !keptAsItIs(*asset.bytes))
            images->expectUse(asset.id);
    return images;
}

// The document is taken by value because the coroutine outlives the call. fontLoader is only a
// reference and must live until the task has finished.
QCoro::Task<QByteArray> ComicBookEpubGenerator::generate(ComicBookExportDocument document, FontLoader &fontLoader, OutputRun run)
{
    // Has to precede ready(), whose result is what both the preflight and the packing receive. A
    // store supplied by the caller is kept, along with what it already holds.
    if (!run.images)
        run.images = pictures(document);
    const OutputRun ready = run.ready();
    // Passes a copy, since the document is still needed for the packing.
    const QList<ComicBookIssue> issues = co_await ComicBookEpubPreflight::runOnWorker(document, ready);
    if (hasBlockingIssue(issues))
        throw StateError(QStringLiteral("Comic EPUB export has blocking preflight issues."));
    std::vector<EpubFont> fonts;
    // Fonts are loaded one after another here, because pack is a plain function and cannot await.
    for (const char *file : kEpubFontFiles) {
        const QString fileName = QString::fromLatin1(file);
        QByteArray bytes = co_await fontLoader.load(fileName);
        EpubFont font;
        font.fileName = fileName;
        font.bytes = std::move(bytes);
        fonts.push_back(std::move(font));
    }
    ready.progress->throwIfCancelled();
    // The conversions, the pages and the deflating happen on a worker.
    std::function<QByteArray()> pack = [given = std::move(document), fonts = std::move(fonts), ready] {
        // Done after the preflight, which therefore sees the numbers as the author's document
        // holds them.
        const ComicBookExportDocument document = withFiniteNumbers(given);
        const EpubAssets assets = EpubAssets::prepare(document.assets, ready.images.get());
        std::vector<ZipEntry> entries;
        const auto add = [&entries](const QString &name, const QByteArray &content, ZipCompression compression = ZipCompression::deflate) {
            ZipEntry entry;
            entry.name = name;
            entry.content = content;
            entry.compression = compression;
            entries.push_back(std::move(entry));
        };
        // The EPUB container format requires this entry to be first in the archive and stored
        // without compression.
        add(QStringLiteral("mimetype"), QByteArrayLiteral("application/epub+zip"), ZipCompression::store);
        add(QStringLiteral("META-INF/container.xml"), containerXml().toUtf8());
        add(QStringLiteral("EPUB/styles/comic.css"), comicStylesheet(true).toUtf8());
        for (const EpubAsset &asset : assets.list())   // PNG and JPEG: compressed already
            add(QLatin1String("EPUB/images/") + asset.fileName, asset.bytes, ZipCompression::deflateQuickly);
        for (const EpubFont &font : fonts)
            add(QLatin1String("EPUB/fonts/") + font.fileName, font.bytes);
        // Null both when no cover is set and when its asset was not prepared. Either way there is
        // no cover page, and the navigation is told so.
        const EpubAsset *cover = document.coverAssetId ? assets.find(*document.coverAssetId) : nullptr;
        if (cover)
            add(QStringLiteral("EPUB/cover.xhtml"), coverXhtml(document, *cover).toUtf8());
        const int total = int(document.pages.size());
        for (qsizetype page = 0; page < document.pages.size(); ++page) {
            // Reports the pages already finished: a book of three reports 0, 1 and 2 of 3.
            ready.progress->step(OutputStage::drawing, int(page), total);
            add(QLatin1String("EPUB/pages/") + pageName(page) + QLatin1String(".xhtml"),
                _pageXhtml(document, document.pages[page], page, assets).toUtf8());
        }
        add(QStringLiteral("EPUB/nav.xhtml"), navXhtml(document, cover != nullptr).toUtf8());
        add(QStringLiteral("EPUB/package.opf"), packageOpf(document, assets, qsizetype(fonts.size())).toUtf8());
        ready.progress->step(OutputStage::packing, 0, 1);
        QByteArray bytes;
        try {
            bytes = encodeZip(entries);
        } catch (const ExportError &) {
            // An empty result stands for failure, so an ExportError and an encoder that returns
            // nothing end in the same StateError below.
            bytes.clear();   // the library's reason means nothing to the author; the message below does
        }
        if (bytes.isEmpty())
            throw StateError(QStringLiteral("Failed to encode comic EPUB."));
        ready.progress->step(OutputStage::packing, 1, 1);
        return bytes;
    };
    co_return co_await onWorker(std::move(pack));
}

QString ComicBookEpubGenerator::previewHtml(const ComicBookExportDocument &given)
{
    DecodedImages images;
    return previewHtml(given, images);
}

QString ComicBookEpubGenerator::previewHtml(const ComicBookExportDocument &given, DecodedImages &images)
{
    QString html;
    buildComicPreview(given, images, [&html](const PreviewFrames &frames, const QString &head, const QString &tail) { html = inlined(frames, head, tail); });
    return html;
}

ComicBookEpubGenerator::PreviewParts ComicBookEpubGenerator::previewParts(const ComicBookExportDocument &given, DecodedImages &images)
{
    PreviewParts parts;
    buildComicPreview(given, images, [&parts](const PreviewFrames &frames, const QString &head, const QString &tail) {
        // The references stay as they are, and each picture is stored under the file name they
        // use. QByteArray is implicitly shared, so the bytes outlive the prepared assets without
        // being copied.
        parts.html = head + frames.text + tail;
        for (auto it = frames.assetsByFileName.cbegin(); it != frames.assetsByFileName.cend(); ++it)
            parts.pictures.insert(it.key(), it.value()->bytes);
    });
    return parts;
}

namespace {
// The preview's frames, head and tail, handed to finish while the prepared assets they point to live.
void buildComicPreview(const ComicBookExportDocument &given, DecodedImages &images, const PreviewFinish &finish)
{
    if (hasBlockingIssue(ComicBookEpubPreflight::run(given, images)))
        throw StateError(QStringLiteral("Comic EPUB preview has blocking preflight issues."));
    // document, assets and frames are locals that refer to one another, which is why the result is
    // handed to finish instead of being returned.
    const ComicBookExportDocument document = withFiniteNumbers(given);
    const EpubAssets assets = EpubAssets::prepare(document.assets, &images);
    PreviewFrames frames;
    for (const EpubAsset &asset : assets.list())
        frames.assetsByFileName.insert(asset.fileName, &asset);
    QString links;
    if (const EpubAsset *cover = document.coverAssetId ? assets.find(*document.coverAssetId) : nullptr) {
        // The cover's reference goes through the same inlining as the pages'.
        const QString main = coverMain(document, *cover, QStringLiteral(" id=\"preview-cover\""), QLatin1String("../images/") + cover->fileName);
        frames.text += QLatin1String("<section class=\"preview-frame\" aria-label=\"Digital cover\">")
                       + QString(main).remove(kSvgNamespaceAttribute) + QLatin1String("</section>\n");
        links += QLatin1String("<a href=\"#preview-cover\" aria-label=\"Show digital cover\">Cover</a>");
    }
    for (qsizetype index = 0; index < document.pages.size(); ++index) {
        const QString n = QString::number(index + 1);
        const QString page = _pageXhtml(document, document.pages[index], index, assets);
        const qsizetype start = page.indexOf(QLatin1String("<main "));
        const qsizetype end = page.indexOf(QLatin1String("</main>"), start);
        // Cuts from the opening tag through the closing one; indexOf gives the start of "</main>",
        // so its 7 characters are added.
        QString main = page.mid(start, end + qsizetype(sizeof "</main>") - 1 - start);
        // Replaces by length, not by matching: _pageXhtml must open its main element with exactly
        // these 24 characters. The id inserted is the target of the link built below, so both must
        // use the same n.
        main.replace(0, qsizetype(sizeof "<main class=\"comic-page\"") - 1,
                     QLatin1String("<main id=\"preview-page-") + n + QLatin1String("\" class=\"comic-page\""));
        main.remove(kSvgNamespaceAttribute);
        frames.text += QLatin1String("<section class=\"preview-frame\" aria-label=\"Page ") + n + QLatin1String("\">") + main
                       + QLatin1String("</section>\n");
        links += QLatin1String("<a href=\"#preview-page-") + n + QLatin1String("\" aria-label=\"Show page ") + n + QLatin1String("\">")
                 + n + QLatin1String("</a>");
    }
    // Each frame was added with a line feed, and the closing text passed to finish brings its own
    // two.
    frames.text.chop(1);   // the frames end without their last line feed
    QString stylesheet = comicStylesheet(false);
    stylesheet.chop(1);
    // Title and language come from the document and go through _xml before entering the markup.
    // Only the exact text "rightToLeft" gives rtl; anything else reads left to right.
    const QString head =
        QLatin1String("<!DOCTYPE html>\n<html lang=\"") + _xml(languageText(document)) + QLatin1String("\" dir=\"")
        + (document.readingDirection == u"rightToLeft" ? QLatin1String("rtl") : QLatin1String("ltr"))
        + QLatin1String("\">\n<head>\n  <meta charset=\"UTF-8\" />\n"
                        "  <meta name=\"viewport\" content=\"width=device-width,initial-scale=1\" />\n  <title>")
        + _xml(document.title) + QLatin1String(" preview</title>\n  <style>\n") + stylesheet
        + QLatin1String("\n\nbody { background: #202124; overflow: auto; }\n"
                        ".preview-navigation { position: sticky; top: 0; z-index: 10; display: flex; gap: 8px; justify-content: center; "
                        "padding: 10px; background: #202124; }\n"
                        ".preview-navigation a { color: #fff; border: 1px solid #fff; border-radius: 999px; min-width: 24px; "
                        "padding: 4px; text-align: center; text-decoration: none; }\n"
                        ".preview-frame { display: flex; justify-content: center; padding: 16px; min-width: max-content; }\n"
                        ".preview-frame .comic-page { flex: none; box-shadow: 0 10px 40px #000; }\n"
                        "  </style>\n</head>\n<body>\n  <nav class=\"preview-navigation\" aria-label=\"Page navigation\">")
        + links + QLatin1String("</nav>\n");
    finish(frames, head, QStringLiteral("\n\n</body>\n</html>\n"));
}
} // namespace

} // namespace brevadine::exporter
