// export/fixed_layout/comic_book_preflight.cpp
#include "export/fixed_layout/comic_book_preflight.h"

#include "export/work/on_worker.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace brevadine::exporter {
namespace {

// True when the box lies wholly within its owner, whose sides run from 0 to 1. Touching the far
// edge passes, so x 0.5 with width 0.5 is inside; a zero width or height, a NaN or an infinity is
// not.
bool inside(double x, double y, double width, double height)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) && x >= 0
           && y >= 0 && width > 0 && height > 0 && x + width <= 1 && y + height <= 1;
}

// Takes a copy to sort, so the caller's order stays. The values must be exactly 0 to n-1: {2, 0,
// 1} passes, {1, 2} fails at index 0 and the duplicate in {0, 1, 1} fails at index 2. An empty
// list passes.
bool contiguous(QList<int> orders)
{
    std::ranges::sort(orders);
    for (qsizetype i = 0; i < orders.size(); ++i)
        if (orders[i] != i)
            return false;
    return true;
}

// The share of the picture's pixels the crop leaves along one axis, held to the same 0.01 to 1 the
// PDF writer clamps crop sizes to.
double visibleFraction(double crop) { return std::isfinite(crop) ? std::clamp(crop, 0.01, 1.0) : 1.0; }

// Checks one page. It holds only references, so it lives no longer than the loop step that builds
// it, and each page appends to the same issue list.
struct PageChecks
{
    const ComicBookExportDocument &document;
    const QHash<QString, const ComicBookExportAsset *> &assets;
    DecodedImages &images;
    const ComicBookExportPage &page;
    QList<ComicBookIssue> &issues;

    void add(ComicBookIssueSeverity severity, const char *message)
    {
        issues.append(ComicBookIssue{severity, QString::fromLatin1(message), page.id});
    }
    void error(const char *message) { add(ComicBookIssueSeverity::error, message); }
    void warning(const char *message) { add(ComicBookIssueSeverity::warning, message); }

    void run()
    {
        // Points into page.panels, which stays unchanged while the checks run. Of two panels with
        // the same id, the later is the one elements are measured against.
        QHash<QString, const ComicBookExportPanel *> panels;
        QList<int> panelOrders;
        for (const ComicBookExportPanel &panel : page.panels) {
            panels.insert(panel.id, &panel);
            panelOrders.append(panel.readingOrder);
        }
        if (!contiguous(panelOrders))
            error("Panel reading order must be contiguous.");
        for (const ComicBookExportPanel &panel : page.panels) {
            if (!inside(panel.x, panel.y, panel.width, panel.height))
                error("Panel is outside the page.");
            if (panel.borderWidth <= 0 || panel.borderWidth > 12)
                warning("Panel border width is unusual.");
            if (panel.gutter < 0 || panel.gutter > 36)
                warning("Panel gutter is invalid.");
        }
        QList<int> elementOrders;
        // Reading order is counted over the whole page, not per panel: two panels with two
        // elements each need 0 to 3 between them, not 0 and 1 twice.
        for (const ComicBookExportElement &element : page.elements)
            elementOrders.append(element.readingOrder);
        if (!contiguous(elementOrders))
            error("Element reading order must be contiguous.");
        for (const ComicBookExportElement &element : page.elements) {
            const ComicBookExportPanel *panel = nullptr;
            if (element.panelId) {
                panel = panels.value(*element.panelId);
                if (!panel) {
                    error("Element panel is missing.");
                    // Going on with a null panel would measure the element as if it lay on the
                    // page.
                    continue;
                }
            }
            checkElement(element, panel);
        }
    }

    // A null panel means the element's fractions are of the page itself.
    void checkElement(const ComicBookExportElement &element, const ComicBookExportPanel *panel)
    {
        if (!inside(element.x, element.y, element.width, element.height))
            warning("Element leaves its owner bounds.");
        const bool artwork = element.type == ComicBookExportElementType::artwork;
        if (!artwork && document.safeMarginPt > 0) {
            // Turns fractions of the panel into fractions of the page: a panel at x 0.5, width
            // 0.4, puts an element's x of 0.25 at 0.6. The margin becomes a fraction too, so 18
            // points on a 600 point trim leave 0.03 to 0.97. Rotation is not counted.
            const double left = panel ? panel->x + panel->width * element.x : element.x;
            const double top = panel ? panel->y + panel->height * element.y : element.y;
            const double width = element.width * (panel ? panel->width : 1);
            const double height = element.height * (panel ? panel->height : 1);
            const double mx = document.safeMarginPt / document.trimWidthPt;
            const double my = document.safeMarginPt / document.trimHeightPt;
            if (left < mx || top < my || left + width > 1 - mx || top + height > 1 - my)
                warning("Lettering extends outside the print-safe area.");
        }
        if (artwork && !checkArtwork(element, panel))
            return;
        if (element.type == ComicBookExportElementType::balloon) {
            // The tip goes from the balloon's own box to its owner's fractions; unset, it is the
            // middle of the bottom edge, as in the PDF writer. With y 0.5 and height 0.2, a tailY
            // of 2 lands at 0.9 and passes, while 3 lands at 1.1 and warns.
            const double tipX = element.x + element.tailX.value_or(0.5) * element.width;
            const double tipY = element.y + element.tailY.value_or(1.0) * element.height;
            if (tipX < 0 || tipX > 1 || tipY < 0 || tipY > 1)
                warning("Balloon tail leaves its panel.");
        }
        // A rough estimate of 300 characters for a frame filling its owner, whatever the font
        // size: a frame of 0.5 by 0.2 takes 30.
        if (!artwork && element.text.value_or(QString()).size() > element.width * element.height * 300)
            warning("Text may overflow its frame.");
    }

    // False when the artwork has no asset, which ends the element's checks.
    bool checkArtwork(const ComicBookExportElement &element, const ComicBookExportPanel *panel)
    {
        const ComicBookExportAsset *asset = element.assetId ? assets.value(*element.assetId) : nullptr;
        // A found asset implies that assetId is set, so reading it after the first test is valid.
        if (!asset || element.assetId->isEmpty()) {
            error("Artwork asset is missing.");
            return false;
        }
        if (asset->bytes && !asset->bytes->isEmpty()) {
            // run() gathers artwork by this same condition, so these bytes have already gone
            // through images.check.
            if (!images.decodes(asset->id, *asset->bytes))
                error("Artwork source is corrupt or unsupported.");
        } else {
            error("Artwork source bytes are unavailable.");
        }
        if (asset->altText.value_or(QString()).trimmed().isEmpty())
            warning("Artwork needs alt text.");
        const double pw = panel ? panel->width : 1;
        const double ph = panel ? panel->height : 1;
        const double wIn = pw * element.width * document.trimWidthPt / 72;
        const double hIn = ph * element.height * document.trimHeightPt / 72;
        // The weaker axis decides. A 900 pixel wide picture cropped to 0.5 shows 450 pixels;
        // across 3 inches that is 150 DPI, which just passes. A frame without area counts as 0 and
        // warns.
        const double dpi = wIn <= 0 || hIn <= 0 ? 0
            : std::min(asset->pixelWidth * visibleFraction(element.cropWidth) / wIn,
                       asset->pixelHeight * visibleFraction(element.cropHeight) / hIn);
        if (dpi < 150)
            warning("Artwork is below 150 DPI.");
        return true;
    }
};

} // namespace

QString toString(ComicBookIssueSeverity severity)
{
    return severity == ComicBookIssueSeverity::error ? QStringLiteral("ComicBookIssueSeverity.error")
                                                     : QStringLiteral("ComicBookIssueSeverity.warning");
}

QList<ComicBookIssue> ComicBookPreflight::run(const ComicBookExportDocument &document)
{
    // This store is dropped on return, so nothing decoded here reaches a writer.
    DecodedImages images;
    return run(document, images);
}

QList<ComicBookIssue> ComicBookPreflight::run(const ComicBookExportDocument &document, DecodedImages &images,
                                              const OutputProgress *progress)
{
    QHash<QString, const ComicBookExportAsset *> assets;
    for (const ComicBookExportAsset &asset : document.assets)
        assets.insert(asset.id, &asset);   // a later asset with the same id wins
    // The placed artwork in the order the pages show it, so that the budget keeps the first ones.
    QList<std::pair<QString, QByteArray>> placed;
    for (const ComicBookExportPage &page : document.pages)
        for (const ComicBookExportElement &element : page.elements)
            if (element.type == ComicBookExportElementType::artwork && element.assetId)
                if (const ComicBookExportAsset *asset = assets.value(*element.assetId); asset && asset->bytes && !asset->bytes->isEmpty())
                    placed.push_back({asset->id, *asset->bytes});
    // Must come before the page checks, which ask the store about each artwork. Progress is passed
    // on only here.
    images.check(placed, progress);
    QList<ComicBookIssue> issues;
    for (const ComicBookExportPage &page : document.pages)
        PageChecks{document, assets, images, page, issues}.run();
    return issues;
}

QCoro::Task<QList<ComicBookIssue>> ComicBookPreflight::runOnWorker(ComicBookExportDocument document, OutputRun run)
{
    const OutputRun ready = run.ready();
    // The lambda owns the document and its own copy of the run, so neither depends on the caller's
    // objects while the worker reads them.
    std::function<QList<ComicBookIssue>()> check = [document = std::move(document), ready] {
        return ComicBookPreflight::run(document, *ready.images, ready.progress.get());
    };
    co_return co_await onWorker(std::move(check));
}

// Warnings alone, or an empty list, do not block.
bool hasBlockingIssue(const QList<ComicBookIssue> &issues)
{
    return std::ranges::any_of(issues, [](const ComicBookIssue &issue) { return issue.severity == ComicBookIssueSeverity::error; });
}

} // namespace brevadine::exporter
