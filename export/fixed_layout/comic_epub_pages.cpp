// export/fixed_layout/comic_epub_pages.cpp
#include "export/fixed_layout/comic_epub_pages.h"

#include "export/fixed_layout/comic_balloon_outline.h"
#include "export/fixed_layout/comic_epub_package.h"
#include "export/fixed_layout/comic_epub_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brevadine::exporter::comic_epub {
namespace {

using Type = ComicBookExportElementType;

// A box in CSS pixels (one per point of the trim box).
struct Owner
{
    // Panels and elements store positions and sizes as fractions; multiplying by these two gives
    // pixels. The box is the page for free elements and the panel for those inside one.
    double width = 0;
    double height = 0;
};

// Returns pointers into items, so the list must outlive the result and stay unchanged meanwhile.
// key is a pointer to the member to sort by.
template<typename Item, typename Key>
std::vector<const Item *> sortedBy(const QList<Item> &items, Key key, const auto &keep)
{
    std::vector<const Item *> kept;
    for (const Item &item : items)
        if (keep(item))
            kept.push_back(&item);
    // Stable, so items with equal order values keep their order in the document and the output is
    // the same on each run.
    std::ranges::stable_sort(kept, {}, [key](const Item *item) { return item->*key; });
    return kept;
}

QString rotation(double degrees)
{
    // Starts with a semicolon because the style it is appended to ends without one. Zero degrees
    // adds nothing.
    return degrees == 0 ? QString() : QLatin1String(";transform:rotate(") + _number(degrees) + QLatin1String("deg)");
}

QString elementStyle(const ComicBookExportElement &element, Owner owner)
{
    // With an owner 600 wide, x 0.25 and width 0.5 give left:150px and width:300px. The style ends
    // without a semicolon, so what a caller appends must begin with one.
    return QLatin1String("position:absolute;left:") + _number(element.x * owner.width) + QLatin1String("px;top:")
           + _number(element.y * owner.height) + QLatin1String("px;width:") + _number(element.width * owner.width)
           + QLatin1String("px;height:") + _number(element.height * owner.height)
           + QLatin1String("px;box-sizing:border-box") + rotation(element.rotationDegrees);
}

// The element's div up to the end of its style, which the caller may extend before closing the tag.
QString openingDiv(const char *classes, const ComicBookExportElement &element, Owner owner, const QString &attributes = {})
{
    // Both the style attribute and the tag are still open on return; each caller has to add the
    // closing quote and bracket. Extra attributes need a leading space.
    return QLatin1String("      <div class=\"") + QLatin1String(classes) + QLatin1String("\" id=\"element-")
           + _attribute(element.id) + u'"' + attributes + QLatin1String(" style=\"") + elementStyle(element, owner);
}

QString artworkHtml(const ComicBookExportElement &element, Owner owner, const EpubAssets &assets)
{
    // An asset that prepare left out is not found, and the element then writes nothing, not even
    // an empty frame, so no page links to an absent image.
    const EpubAsset *asset = element.assetId ? assets.find(*element.assetId) : nullptr;
    if (!asset)
        return {};
    // Start limits of 0.99 leave at least 0.01 for the size, which keeps the upper bound below
    // from falling under the lower one, as std::clamp requires. With cropX 0.8 and cropWidth 0.5,
    // cw becomes 0.2; on an image 1000 pixels wide the view starts at 800 and spans 200.
    const double cx = std::clamp(element.cropX, 0.0, 0.99);
    const double cy = std::clamp(element.cropY, 0.0, 0.99);
    const double cw = std::clamp(element.cropWidth, 0.01, 1 - cx);
    const double ch = std::clamp(element.cropHeight, 0.01, 1 - cy);
    const double pw = asset->pixelWidth;
    const double ph = asset->pixelHeight;
    const QString crop = QLatin1String(" data-crop=\"") + _number(element.cropX) + u' ' + _number(element.cropY) + u' '
                         + _number(cw) + u' ' + _number(ch) + u'"';
    // The image is placed at its full pixel size and the viewBox selects the crop, so both must
    // use the same pixel units. The svg then stretches that part over the frame.
    return openingDiv("comic-element artwork", element, owner, crop)
           + QLatin1String(";overflow:hidden\">\n        <svg class=\"artwork-crop\" xmlns=\"") + QLatin1String(kSvgNamespace)
           + QLatin1String("\" viewBox=\"") + _number(cx * pw) + u' ' + _number(cy * ph) + u' ' + _number(pw * cw) + u' '
           // The crop fills the frame, as the studio and the PDF draw it.
           + _number(ph * ch) + QLatin1String("\" preserveAspectRatio=\"none\">\n          <image href=\"../images/")
           + _xml(asset->fileName) + QLatin1String("\" x=\"0\" y=\"0\" width=\"") + QString::number(asset->pixelWidth)
           + QLatin1String("\" height=\"") + QString::number(asset->pixelHeight)
           + QLatin1String("\" />\n        </svg>\n      </div>\n");
}

QString alignment(const QString &value)
{
    // The value is written into a style attribute without escaping, so just these four words pass
    // and other text becomes center.
    static const QStringList known{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"), QStringLiteral("justify")};
    return known.contains(value) ? value : QStringLiteral("center");
}

QString letteringStyle(const ComicBookExportElement &element)
{
    return QLatin1String("font-size:") + _number(element.fontSize) + QLatin1String("px;font-weight:")
           + (element.bold ? QLatin1String("700") : QLatin1String("400")) + QLatin1String(";font-style:")
           + (element.italic ? QLatin1String("italic") : QLatin1String("normal")) + QLatin1String(";text-align:")
           + alignment(element.alignment) + QLatin1String(";color:") + _cssColor(element.color);
}

// The lettering line of a text, caption, sound effect or balloon; extraStyle follows the lettering style.
QString _letteringHtml(const ComicBookExportElement &element, const char *kind, const QString &extraStyle = {})
{
    // Lettering without text still writes its div, so a caption or balloon keeps its box.
    // extraStyle must start with a semicolon, as letteringStyle ends without one.
    return QLatin1String("        <div class=\"lettering ") + QLatin1String(kind) + QLatin1String("\" style=\"")
           + letteringStyle(element) + extraStyle + QLatin1String("\">") + (element.text ? _xml(*element.text) : QString())
           + QLatin1String("</div>\n");
}

QString offset(double value, const QString &magnitude)
{
    // Zero is written bare, without sign or unit, so no "-0px" can appear.
    if (magnitude == u"0")
        return magnitude;
    return (value < 0 ? QLatin1String("-") : QLatin1String()) + magnitude + QLatin1String("px");
}

QString textShadow(const ComicBookExportElement &element)
{
    const QString o = _number(element.outlineWidth);
    const QString outline = _cssColor(element.outline);
    // Written from the width's own text so that -o and o differ by the sign alone.
    const QString magnitude = o.startsWith(u'-') ? o.mid(1) : o;
    // A negative width flips the direction of each pair, while magnitude carries no sign. The same
    // eight offsets result, in another order.
    const double sign = o.startsWith(u'-') ? -1 : 1;
    // Four sides and four corners, so the copies surround the letters. When the width is written
    // as 2, the first entry is "-2px 0" with the colour and the last "2px 2px".
    const int pairs[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    QStringList shadows;
    for (const auto &pair : pairs) {
        const QString zero = QStringLiteral("0");
        // A zero component passes "0" in place of the magnitude; otherwise offset would give it
        // the full width and the straight shifts would turn diagonal.
        shadows << offset(pair[0] * sign, pair[0] == 0 ? zero : magnitude) + u' ' + offset(pair[1] * sign, pair[1] == 0 ? zero : magnitude)
                       + u' ' + outline;
    }
    return shadows.join(u',');
}

// A tail value beyond -1..2 is pulled back into it and one that is not finite is its default,
// as the PDF reads them.
double tailFraction(const std::optional<double> &fraction, double fallback)
{
    // An absent value takes the fallback first. The finite test comes before the clamp because
    // clamping would pass NaN through and turn infinity into a limit.
    const double value = fraction.value_or(fallback);
    return std::isfinite(value) ? std::clamp(value, -1.0, 2.0) : fallback;
}

// The outline the studio paints, in the element's own CSS pixels; the tail may reach beyond the
// box, so the shape is not clipped to it.
QString _balloonSvg(const ComicBookExportElement &element, Owner owner)
{
    const ComicBalloonShape form = comicBalloonShapeOf(element.shape);
    // Each shape text that maps to the speech form gets the one class speech; for other forms the
    // element's own text is the class.
    const QString shape = form == ComicBalloonShape::speech ? QStringLiteral("speech") : element.shape;
    // A product that is not finite becomes 0, so the box, the tail and the viewBox get usable
    // numbers.
    const double w = std::isfinite(element.width * owner.width) ? element.width * owner.width : 0;
    const double h = std::isfinite(element.height * owner.height) ? element.height * owner.height : 0;
    const QRectF box(0, 0, w, h);
    // The tail is a fraction of the box, by default the middle of the lower edge. In a 200 by 100
    // box, 0.5 and 1.3 put the tip at (100, 130), 30 pixels below it.
    const QPointF tip(tailFraction(element.tailX, 0.5) * w, tailFraction(element.tailY, 1.0) * h);
    const QPainterPath outline = buildBalloonPath(comicBalloonBody(box), form, tip);
    const QString stroke = QLatin1String(" stroke=\"") + _cssColor(element.outline) + QLatin1String("\" stroke-width=\"")
                           + _number(element.outlineWidth) + QLatin1String("\" stroke-linejoin=\"round\"");
    const QString fill = QLatin1String(" fill=\"") + _cssColor(element.fill) + u'"';
    QString markup = QLatin1String("<path d=\"") + svgPathData(outline) + u'"' + fill;
    // A whisper needs two paths: the closed outline carries the fill without a stroke, and the
    // dash pieces carry the stroke without a fill. Other forms draw both with one path.
    if (form == ComicBalloonShape::whisper)
        markup += QLatin1String(" stroke=\"none\" /><path class=\"dashes\" d=\"") + svgPathData(comicDashPieces(outline))
                  + QLatin1String("\" fill=\"none\"") + stroke + QLatin1String(" stroke-linecap=\"butt\" />");
    else
        markup += stroke + QLatin1String(" />");
    return QLatin1String("        <svg class=\"balloon-shape ") + shape + QLatin1String("\" data-tail=\"")
           + _number(element.tailX.value_or(0.5)) + u' ' + _number(element.tailY.value_or(1.0)) + QLatin1String("\" xmlns=\"")
           + QLatin1String(kSvgNamespace) + QLatin1String("\" viewBox=\"0 0 ") + _number(w) + u' ' + _number(h)
           + QLatin1String("\" preserveAspectRatio=\"none\" overflow=\"visible\">\n          ") + markup + QLatin1String("\n        </svg>\n");
}

QString _elementHtml(const ComicBookExportElement &element, Owner owner, const EpubAssets &assets)
{
    const QLatin1String close("      </div>\n");
    switch (element.type) {
    case Type::artwork:
        return artworkHtml(element, owner, assets);
    case Type::text:
        return openingDiv("comic-element", element, owner) + QLatin1String("\">\n") + _letteringHtml(element, "page-text") + close;
    case Type::caption:
        // The fill and outline go on the lettering div itself, which spans the element. Its
        // border-box sizing keeps the border inside the element's size.
        return openingDiv("comic-element", element, owner) + QLatin1String("\">\n")
               + _letteringHtml(element, "caption",
                                QLatin1String(";background:") + _cssColor(element.fill) + QLatin1String(";border:")
                                    + _number(element.outlineWidth) + QLatin1String("px solid ") + _cssColor(element.outline))
               + close;
    case Type::soundEffect:
        return openingDiv("comic-element", element, owner) + QLatin1String("\">\n")
               + _letteringHtml(element, "sound-effect", QLatin1String(";text-shadow:") + textShadow(element)) + close;
    case Type::balloon:
        // The shape is written before the lettering. Both are positioned over the full element, so
        // the later one paints on top and the text stays visible.
        return openingDiv("comic-element balloon-frame", element, owner) + QLatin1String("\">\n") + _balloonSvg(element, owner)
               + _letteringHtml(element, "balloon-text") + close;
    }
    return {};
}

QString _panelHtml(const ComicBookExportPage &page, const ComicBookExportPanel &panel, Owner pageBox, const EpubAssets &assets)
{
    // This box becomes the owner of the elements inside. On a 600 by 900 page a panel of 0.5 by
    // 0.5 is 300 by 450, and an element of width 0.5 in it is 150 pixels wide.
    const Owner box{panel.width * pageBox.width, panel.height * pageBox.height};
    QString text = QLatin1String("      <div class=\"comic-panel\" id=\"panel-") + _attribute(panel.id) + QLatin1String("\" data-gutter=\"")
                   + _number(panel.gutter) + QLatin1String("\" style=\"position:absolute;left:") + _number(panel.x * pageBox.width)
                   + QLatin1String("px;top:") + _number(panel.y * pageBox.height) + QLatin1String("px;width:") + _number(box.width)
                   + QLatin1String("px;height:") + _number(box.height) + QLatin1String("px;box-sizing:border-box;overflow:")
                   + (panel.clipContent ? QLatin1String("hidden") : QLatin1String("visible")) + QLatin1String(";border:")
                   + _number(panel.borderWidth) + QLatin1String("px solid ") + _cssColor(panel.borderColor)
                   + QLatin1String(";border-radius:") + _number(panel.cornerRadius) + QLatin1String("px");
    if (panel.backgroundColor)
        text += QLatin1String(";background:") + _cssColor(*panel.backgroundColor);
    // The elements are nested in this div, so they turn with the panel, and their own rotation is
    // added to it.
    text += rotation(panel.rotationDegrees) + QLatin1String("\">\n");
    // An element belongs here when its panelId equals this panel's id; an empty panelId matches no
    // panel and leaves the element to _pageXhtml.
    for (const ComicBookExportElement *element :
         sortedBy(page.elements, &ComicBookExportElement::sortOrder, [&](const auto &e) { return e.panelId == panel.id; }))
        text += _elementHtml(*element, box, assets);
    return text + QLatin1String("      </div>\n");
}

QString _semanticElement(const ComicBookExportElement &element, const EpubAssets &assets, const char *indent)
{
    QString paragraphClass;
    QString text;
    if (element.type == Type::artwork) {
        const EpubAsset *asset = element.assetId ? assets.find(*element.assetId) : nullptr;
        // The description comes from the prepared asset, so artwork whose image is not in the
        // package gets no paragraph, just as it gets no picture.
        text = asset ? asset->altText.value_or(QString()).trimmed() : QString();
        paragraphClass = QStringLiteral("art-description");
    } else {
        text = element.text.value_or(QString()).trimmed();
        paragraphClass = element.type == Type::balloon       ? QStringLiteral("balloon-text")
                         : element.type == Type::caption     ? QStringLiteral("caption-text")
                         : element.type == Type::soundEffect ? QStringLiteral("sound-effect-text")
                                                             : QStringLiteral("page-text");
    }
    // Blank text writes nothing; _semanticHtml relies on this to recognise panels that have
    // nothing to read.
    if (text.isEmpty())
        return {};
    return QLatin1String(indent) + QLatin1String("<p class=\"") + paragraphClass + QLatin1String("\" data-element-id=\"")
           + _attribute(element.id) + QLatin1String("\">") + _xml(text) + QLatin1String("</p>\n");
}

QString _semanticHtml(const ComicBookExportPage &page, qsizetype pageIndex, const EpubAssets &assets)
{
    // The visual layer is hidden from assistive technology, so this section is what a screen
    // reader gets. It follows readingOrder, while the drawing follows sortOrder; the two may
    // differ.
    QString text = QLatin1String("    <section class=\"semantic-page\" aria-label=\"Page ") + QString::number(pageIndex + 1)
                   + QLatin1String("\">\n");
    for (const ComicBookExportElement *element :
         sortedBy(page.elements, &ComicBookExportElement::readingOrder, [](const auto &e) { return !e.panelId; }))
        text += _semanticElement(*element, assets, "        ");
    int j = 0;
    for (const ComicBookExportPanel *panel : sortedBy(page.panels, &ComicBookExportPanel::readingOrder, [](const auto &) { return true; })) {
        // Counts panels without text too, so a label keeps the panel's place in the reading order:
        // if the second of three is empty, the labels are Panel 1 and Panel 3.
        ++j;
        QString paragraphs;
        for (const ComicBookExportElement *element :
             sortedBy(page.elements, &ComicBookExportElement::readingOrder, [&](const auto &e) { return e.panelId == panel->id; }))
            paragraphs += _semanticElement(*element, assets, "        ");
        if (!paragraphs.isEmpty())
            text += QLatin1String("      <section class=\"semantic-panel\" aria-label=\"Panel ") + QString::number(j)
                    + QLatin1String("\">\n") + paragraphs + QLatin1String("      </section>\n");
    }
    return text + QLatin1String("    </section>");
}

} // namespace

// Assembles one page: the drawn layer first, then the readable one. pageIndex is zero-based and
// must be the page's place in document.pages, as packageOpf and navXhtml number pages from there.
QString _pageXhtml(const ComicBookExportDocument &document, const ComicBookExportPage &page, qsizetype pageIndex,
                   const EpubAssets &assets)
{
    const QString width = _number(document.trimWidthPt);
    const QString height = _number(document.trimHeightPt);
    const QString n = QString::number(pageIndex + 1);
    const Owner pageBox{document.trimWidthPt, document.trimHeightPt};
    // The trim size appears as viewport, as the size of main and as viewBox. One point is one CSS
    // pixel in all three, and the positions computed from pageBox fit only while they agree.
    QString text = QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<html xmlns=\"")
                   + QLatin1String(kXhtmlNamespace) + QLatin1String("\" xmlns:epub=\"") + QLatin1String(kEpubNamespace)
                   + QLatin1String("\" lang=\"") + _xml(languageText(document))
                   + QLatin1String("\">\n<head>\n  <meta charset=\"UTF-8\" />\n  <meta name=\"viewport\" content=\"width=") + width
                   + QLatin1String(",height=") + height + QLatin1String("\" />\n  <title>") + _xml(document.title)
                   + QString::fromUtf8(" — Page ") + n
                   + QLatin1String("</title>\n  <link rel=\"stylesheet\" type=\"text/css\" href=\"../styles/comic.css\" />\n</head>\n"
                                   "<body>\n  <main class=\"comic-page\" aria-label=\"Page ")
                   + n + QLatin1String("\" style=\"width:") + width + QLatin1String("px;height:") + height
                   + QLatin1String("px;background:") + _cssColor(page.backgroundColor)
                   + QLatin1String("\">\n    <div class=\"page-visual\" aria-hidden=\"true\">\n      <svg class=\"page-viewport\" xmlns=\"")
                   + QLatin1String(kSvgNamespace) + QLatin1String("\" viewBox=\"0 0 ") + width + u' ' + height
                   + QLatin1String("\"></svg>\n");
    // Panels come first and free elements after them, so a balloon without a panel lies over the
    // panels whatever its sortOrder. That value ranks items only within their own group.
    for (const ComicBookExportPanel *panel : sortedBy(page.panels, &ComicBookExportPanel::sortOrder, [](const auto &) { return true; }))
        text += _panelHtml(page, *panel, pageBox, assets);
    for (const ComicBookExportElement *element :
         sortedBy(page.elements, &ComicBookExportElement::sortOrder, [](const auto &e) { return !e.panelId; }))
        text += _elementHtml(*element, pageBox, assets);
    // Closes page-visual before the readable section; inside that div the section would be covered
    // by aria-hidden as well.
    return text + QLatin1String("    </div>\n") + _semanticHtml(page, pageIndex, assets)
           + QLatin1String("\n  </main>\n</body>\n</html>\n");
}

} // namespace brevadine::exporter::comic_epub
