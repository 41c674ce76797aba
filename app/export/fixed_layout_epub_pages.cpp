// app/export/fixed_layout_epub_pages.cpp: a scanner of our own for the writer's well-formed
// markup; attribute values are looked at in place, so that the pictures' data addresses (most of
// a preview's size) are never copied.
#include "app/export/fixed_layout_epub_pages.h"

#include <QHash>
#include <QPolygonF>
#include <QStringList>

#include <cmath>

#include <vector>

namespace brevadine::app {
namespace {

using Item = EpubPreviewItem;

// One piece of markup between "<" and ">". The views point into the scanned text, so a Tag is good
// only while that string lives unchanged.
struct Tag
{
    QStringView name;
    // What stands between the name and the closing ">", without a self-closing slash and still
    // escaped.
    QStringView attributes;
    qsizetype start = 0;   // at "<"
    qsizetype end = 0;     // after ">"
    bool closing = false;
    bool selfClosing = false;
};

// One pass from left to right, in which decoded text is not looked at again: "&amp;lt;" gives
// "&lt;" and not "<".
QString decodeEntities(QStringView text)
{
    // Most text has no entity and needs only the copy.
    if (!text.contains(u'&'))
        return text.toString();
    static const QHash<QString, QChar> kNamed{{QStringLiteral("amp"), u'&'}, {QStringLiteral("lt"), u'<'}, {QStringLiteral("gt"), u'>'},
                                              {QStringLiteral("quot"), u'"'}, {QStringLiteral("apos"), u'\''}, {QStringLiteral("nbsp"), QChar(0xA0)}};
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype semicolon = text[at] == u'&' ? text.indexOf(u';', at) : -1;
        // An "&" without a semicolon within the next ten characters is kept as a plain character.
        // The longest code point forms still fit: in "&#x10FFFF;" the semicolon is nine places
        // after the "&".
        if (semicolon < 0 || semicolon - at > 10) {
            out += text[at];
            continue;
        }
        const QStringView name = text.mid(at + 1, semicolon - at - 1);
        bool ok = false;
        uint code = 0;
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            // Converted from UCS-4 because a code point above U+FFFF takes two QChars: "&#x1F600;"
            // becomes a surrogate pair.
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else if (kNamed.contains(name.toString())) {
            out += kNamed.value(name.toString());
        } else {
            // An unknown name, or a number outside 1 to 0x10FFFF, stays as written, semicolon
            // included.
            out += text.mid(at, semicolon - at + 1);
            at = semicolon;
            continue;
        }
        at = semicolon;
    }
    return out;
}

// The value of `name` among a tag's attributes, in place and still escaped; empty when absent.
// Walks from one attribute to the next, jumping over each value: a picture's data address is
// a value of megabytes that no search should read through.
QStringView attribute(const Tag &tag, QStringView name, bool *found = nullptr)
{
    const QStringView text = tag.attributes;
    qsizetype at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at].isSpace())
            ++at;
        const qsizetype nameStart = at;
        while (at < text.size() && text[at] != u'=' && !text[at].isSpace())
            ++at;
        // The whole name is compared further down, so asking for "href" does not find
        // "xlink:href", nor "id" find "data-id".
        const QStringView attributeName = text.mid(nameStart, at - nameStart);
        if (at >= text.size() || text[at] != u'=') {
            ++at;
            continue;   // an attribute without a value
        }
        ++at;
        if (at >= text.size() || text[at] != u'"')
            break;   // the writer quotes every value
        // Values are quoted with double quotes, so the next one ends the value; equals signs,
        // spaces and single quotes within it do no harm.
        const qsizetype close = text.indexOf(u'"', at + 1);
        if (close < 0)
            break;
        if (attributeName == name) {
            if (found)
                *found = true;
            return text.mid(at + 1, close - at - 1);
        }
        at = close + 1;
    }
    if (found)
        *found = false;
    return {};
}

// Compares whole words of the class list: "comic-panel wide" has the class "comic-panel" but not
// "comic".
bool hasClass(const Tag &tag, QStringView name)
{
    for (const QStringView each : attribute(tag, u"class").split(u' ', Qt::SkipEmptyParts))
        if (each == name)
            return true;
    return false;
}

// The next tag at or after `from`; none at the end of the text. Comments, declarations and
// processing instructions are passed over.
std::optional<Tag> nextTag(const QString &html, qsizetype from)
{
    for (qsizetype at = html.indexOf(u'<', from); at >= 0; at = html.indexOf(u'<', at + 1)) {
        // Comments are tested before the search for ">", because a comment may itself contain
        // tags; only "-->" ends it. One that is never closed ends the scan.
        if (html.mid(at, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QLatin1String("-->"), at);
            if (end < 0)
                return std::nullopt;
            at = end;
            continue;
        }
        // The first ">" ends the tag, even inside a quoted value, so the markup must hold that
        // character escaped in its attributes.
        const qsizetype end = html.indexOf(u'>', at);
        if (end < 0)
            return std::nullopt;
        if (at + 1 < html.size() && (html[at + 1] == u'!' || html[at + 1] == u'?')) {
            at = end;
            continue;
        }
        Tag tag;
        tag.start = at;
        tag.end = end + 1;
        qsizetype nameStart = at + 1;
        // Reading this character is within bounds, since a ">" was found after the "<".
        if (html[nameStart] == u'/') {
            tag.closing = true;
            ++nameStart;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < end && !html[nameEnd].isSpace() && html[nameEnd] != u'/')
            ++nameEnd;
        tag.name = QStringView(html).mid(nameStart, nameEnd - nameStart);
        // For `<image width="10"/>` the name is "image", selfClosing is true, and the attributes
        // are ` width="10"` without the slash.
        tag.selfClosing = html[end - 1] == u'/';
        tag.attributes = QStringView(html).mid(nameEnd, end - nameEnd - (tag.selfClosing ? 1 : 0));
        return tag;
    }
    return std::nullopt;
}

// The end of the element `open` starts: after its matching closing tag.
qsizetype elementEnd(const QString &html, const Tag &open)
{
    if (open.selfClosing)
        return open.end;
    // Only tags of the same name change the depth, so other elements inside need no tracking. For
    // a div holding one div the depth goes 1, 2, 1, 0, and the second closing tag is the end.
    int depth = 1;
    qsizetype at = open.end;
    while (const std::optional<Tag> tag = nextTag(html, at)) {
        at = tag->end;
        if (tag->name != open.name || tag->selfClosing)
            continue;
        depth += tag->closing ? -1 : 1;
        if (depth == 0)
            return at;
    }
    // An element that is never closed reaches to the end of the text, so a caller that jumps here
    // stops reading.
    return html.size();
}

// A property given twice keeps its last value, as in CSS. Names are lower-cased for the lookups;
// values keep their case and have their entities decoded.
QHash<QString, QString> styleOf(const Tag &tag)
{
    QHash<QString, QString> style;
    for (const QStringView each : attribute(tag, u"style").split(u';', Qt::SkipEmptyParts)) {
        // The first colon separates, so a value may contain more of them; a declaration without a
        // name or a colon is dropped.
        const qsizetype colon = each.indexOf(u':');
        if (colon > 0)
            style.insert(each.left(colon).trimmed().toString().toLower(), decodeEntities(each.mid(colon + 1).trimmed()));
    }
    return style;
}

// Accepts "12.5px" and "12.5" alike. Other units, such as "50%", an empty string and a missing
// property give the fallback.
double pixels(const QString &value, double fallback = 0)
{
    QString number = value.trimmed();
    if (number.endsWith(QLatin1String("px")))
        number.chop(2);
    bool ok = false;
    const double parsed = number.toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : fallback;
}

// Takes what QColor can parse, such as "#RRGGBB" or a colour name. None lets each caller choose
// its own default: black for text, white for a page, transparent for a shape.
std::optional<QColor> colour(const QString &value)
{
    const QColor parsed = QColor::fromString(value.trimmed());
    return parsed.isValid() ? std::optional(parsed) : std::nullopt;
}

double rotationOf(const QString &transform)
{
    const qsizetype open = transform.indexOf(QLatin1String("rotate("));
    if (open < 0)
        return 0;
    const qsizetype close = transform.indexOf(u')', open);
    // 7 is the length of "rotate(". From "rotate(-12.5deg)" this leaves "-12.5deg", and -12.5 once
    // the unit is cut.
    QString degrees = transform.mid(open + 7, close - open - 7).trimmed();
    if (degrees.endsWith(QLatin1String("deg")))
        degrees.chop(3);
    return pixels(degrees);
}

// Missing sides count as 0, so an element without a size gets an empty rectangle at its position.
QRectF rectOf(const QHash<QString, QString> &style)
{
    return QRectF(pixels(style.value(QStringLiteral("left"))), pixels(style.value(QStringLiteral("top"))),
                  pixels(style.value(QStringLiteral("width"))), pixels(style.value(QStringLiteral("height"))));
}

// "2px solid #000000"
void readBorder(const QString &border, Item &item)
{
    const QStringList parts = border.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    // A border of "none" has no number in its first word and gives the width 0.
    item.borderWidth = std::max(0.0, pixels(parts.first()));
    // The colour is the last of at least three words, so it must be written without spaces, as in
    // "#000000". With fewer words the item's own border colour stays.
    if (parts.size() >= 3)
        item.borderColor = colour(parts.last()).value_or(Qt::black);
}

QRectF viewBoxOf(const Tag &tag)
{
    const QList<QStringView> numbers = attribute(tag, u"viewBox").split(u' ', Qt::SkipEmptyParts);
    // Needs exactly four numbers separated by spaces; otherwise the rectangle is null.
    if (numbers.size() != 4)
        return {};
    return QRectF(numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble(), numbers[3].toDouble());
}

// `contentEnd` is where the closing tag starts. The text between is taken as it stands, with its
// entities decoded but no tags removed.
void readLettering(const Tag &tag, const QString &html, qsizetype contentEnd, Item &item)
{
    const QHash<QString, QString> style = styleOf(tag);
    item.kind = Item::Kind::lettering;
    // A missing size reads as 16, and the lower bound of 1 keeps a zero or negative size from
    // reaching a font.
    item.fontSize = std::max(1.0, pixels(style.value(QStringLiteral("font-size")), 16));
    // The weight is read as a number: 700 is bold, 400 is not, and a missing one reads as 0.
    item.bold = style.value(QStringLiteral("font-weight")).toInt() >= 600;
    item.italic = style.value(QStringLiteral("font-style")) == u"italic";
    const QString align = style.value(QStringLiteral("text-align"));
    item.alignment = align == u"left" ? Qt::AlignLeft : align == u"right" ? Qt::AlignRight : align == u"justify" ? Qt::AlignJustify : Qt::AlignHCenter;
    item.color = colour(style.value(QStringLiteral("color"))).value_or(Qt::black);
    item.background = colour(style.value(QStringLiteral("background")));
    readBorder(style.value(QStringLiteral("border")), item);
    const QString shadow = style.value(QStringLiteral("text-shadow"));
    if (!shadow.isEmpty())
        item.outline = colour(shadow.section(u',', 0, 0).section(u' ', -1));
    item.padding = hasClass(tag, u"sound-effect") ? 0 : 5;
    item.text = decodeEntities(QStringView(html).mid(tag.end, contentEnd - tag.end));
}

// An attribute that is absent or not a number gives 0.
double number(const Tag &tag, QStringView name) { return attribute(tag, name).toDouble(); }

// The balloon shapes the writer draws: paths of lines and curves; ellipses, circles and polygons
// as older books hold them.
std::optional<EpubPreviewShape> shapeOf(const Tag &tag)
{
    EpubPreviewShape shape;
    if (tag.name == u"ellipse") {
        const QPointF centre(number(tag, u"cx"), number(tag, u"cy"));
        shape.path.addEllipse(centre, number(tag, u"rx"), number(tag, u"ry"));
    } else if (tag.name == u"circle") {
        const double r = number(tag, u"r");
        shape.path.addEllipse(QPointF(number(tag, u"cx"), number(tag, u"cy")), r, r);
    } else if (tag.name == u"polygon") {
        QPolygonF points;
        for (const QStringView pair : attribute(tag, u"points").split(u' ', Qt::SkipEmptyParts)) {
            const QList<QStringView> xy = pair.split(u',');
            if (xy.size() == 2)
                points << QPointF(xy[0].toDouble(), xy[1].toDouble());
        }
        // Points are written "x,y" and separated by spaces, so "0,0 10,0 5,8" gives three; closing
        // the subpath draws the edge from the last back to the first.
        shape.path.addPolygon(points);
        shape.path.closeSubpath();
    } else if (tag.name == u"path") {
        // The writer's path data: "M x y", "L x y", "C x1 y1 x2 y2 x y" and "Z", spaced.
        const QList<QStringView> words = attribute(tag, u"d").split(u' ', Qt::SkipEmptyParts);
        // Reads the two words from `i` on as a point. It checks no bounds: the branches below make
        // sure that enough words follow.
        const auto at = [&](qsizetype i) { return QPointF(words[i].toDouble(), words[i + 1].toDouble()); };
        // Each command moves `i` past its own letter and numbers: for "M 0 0 L 10 0 L 10 5 Z" it
        // goes 0, 3, 6, 9 and ends at 10. An unknown or cut-off command stops the loop, and the
        // path keeps what was read before it.
        for (qsizetype i = 0; i < words.size();) {
            if (words[i] == u"Z") {
                shape.path.closeSubpath();
                i += 1;
            } else if (words[i] == u"C" && i + 6 < words.size()) {
                shape.path.cubicTo(at(i + 1), at(i + 3), at(i + 5));
                i += 7;
            } else if ((words[i] == u"M" || words[i] == u"L") && i + 2 < words.size()) {
                if (words[i] == u"M")
                    shape.path.moveTo(at(i + 1));
                else
                    shape.path.lineTo(at(i + 1));
                i += 3;
            } else {
                break;
            }
        }
        // Set in both cases, because QPainterPath starts with the odd-even rule while SVG's
        // default is nonzero, which is Qt's winding fill.
        shape.path.setFillRule(attribute(tag, u"fill-rule") == u"evenodd" ? Qt::OddEvenFill : Qt::WindingFill);
    } else {
        // Groups, definitions and other elements inside the balloon are no shapes; the caller
        // passes over them.
        return std::nullopt;
    }
    // "none" is no colour to QColor, so it comes out transparent, as does a missing attribute.
    shape.fill = colour(decodeEntities(attribute(tag, u"fill"))).value_or(Qt::transparent);
    shape.stroke = colour(decodeEntities(attribute(tag, u"stroke"))).value_or(Qt::transparent);
    shape.strokeWidth = std::max(0.0, number(tag, u"stroke-width"));
    shape.dashed = !attribute(tag, u"stroke-dasharray").isEmpty();
    shape.roundJoins = attribute(tag, u"stroke-linejoin") == u"round";
    return shape;
}

// Where the items of the element being read go, and what it is.
struct Open
{
    // Compared with the closing tag's name to find which element ends. Like the names in Tag, it
    // points into the scanned text.
    QStringView name;
    // Points into a list owned by the page or by an item of it, so that list must not grow or move
    // while this element is open.
    QList<Item> *children = nullptr;   // none: nothing of it is drawn
    Item *item = nullptr;              // the svg being read, for its image
};

// A picture whose markup named no data address has nothing to draw (a page's empty viewport).
void dropEmptyPictures(QList<Item> &items)
{
    // A picture counts as filled by either source, a stretch of the html or a name among the given
    // pictures. This can run only after the reading: the item is added at its svg tag, before its
    // image is known.
    items.removeIf([](const Item &item) { return (item.kind == Item::Kind::picture || item.kind == Item::Kind::artwork) && item.dataLength == 0 && item.pictureName.isEmpty(); });
    for (Item &item : items)
        dropEmptyPictures(item.children);
}

} // namespace

// Undoes an address such as "data:image/png;base64,iVBORw0K": the bytes come from what follows the
// first comma. Anything but a base64 data address gives an empty array.
QByteArray dataAddressBytes(QStringView address)
{
    if (!address.startsWith(u"data:"))
        return {};
    const qsizetype comma = address.indexOf(u',');
    if (comma < 0 || !address.left(comma).endsWith(u";base64"))
        return {};
    return QByteArray::fromBase64(address.mid(comma + 1).toLatin1());
}

ReadEpubPreview readEpubPreview(QString html, QHash<QString, QByteArray> pictures)
{
    ReadEpubPreview read;
    // The html moves into the result before it is read, because the pages refer to pictures by
    // position in that very text. Text and pages have to stay together.
    read.html = std::move(html);
    read.pictures = std::move(pictures);
    read.pages = readEpubPreviewPages(read.html, &read.pictures);
    return read;
}

// One walk over the tags, with a stack of the open elements. Each element decides where items
// inside it go; those whose content is read on the spot jump past their end and never enter the
// stack.
EpubPreviewPages readEpubPreviewPages(const QString &html, const QHash<QString, QByteArray> *pictures)
{
    EpubPreviewPages read;
    std::vector<Open> open;
    // The list that takes the next item; null outside a page's main element, where panels,
    // lettering and svgs are ignored.
    QList<Item> *container = nullptr;
    qsizetype at = 0;
    while (const std::optional<Tag> found = nextTag(html, at)) {
        const Tag &tag = *found;
        at = tag.end;
        if (tag.closing) {
            // Pops up to the element that matches, so an inner element left open is closed along
            // with its parent.
            while (!open.empty()) {
                const bool match = open.back().name == tag.name;
                open.pop_back();
                if (match)
                    break;
            }
            // Items go again to the innermost open element that has a list: after a panel's
            // closing tag, to the list the panel itself is in.
            container = nullptr;
            for (auto each = open.rbegin(); each != open.rend() && !container; ++each)
                container = each->children;
            continue;
        }
        const QStringView name = tag.name;
        if (name == u"head" || name == u"script" || name == u"style" || name == u"title" || hasClass(tag, u"semantic-page")) {
            // These parts are skipped as a whole, so that nothing inside them is read as a page,
            // link or item.
            at = elementEnd(html, tag);
            continue;
        }
        // By default an element hands on the list of its parent, so a plain wrapper around a panel
        // changes nothing.
        Open entry{name, container, nullptr};
        if (name == u"section" && hasClass(tag, u"preview-frame")) {
            // The frame starts a page and gives its label; size, background and items come from
            // the main element inside it.
            read.pages.append(EpubPreviewPage{.label = decodeEntities(attribute(tag, u"aria-label"))});
            entry.children = nullptr;
        } else if (name == u"main" && !read.pages.isEmpty()) {
            EpubPreviewPage &page = read.pages.last();
            const QHash<QString, QString> style = styleOf(tag);
            // Decoded in the same way as the link targets below, so the two can be compared.
            page.anchor = decodeEntities(attribute(tag, u"id"));
            page.size = QSizeF(pixels(style.value(QStringLiteral("width"))), pixels(style.value(QStringLiteral("height"))));
            page.background = colour(style.value(QStringLiteral("background"))).value_or(Qt::white);
            // This pointer holds only until another page is appended, which may move the pages;
            // the main element has to be closed by then.
            entry.children = &page.items;
        } else if (name == u"nav") {
            // The links are read in a loop of their own, up to the end of the nav, and the outer
            // walk goes on after it.
            const qsizetype end = elementEnd(html, tag);
            for (qsizetype link = tag.end; const std::optional<Tag> a = nextTag(html, link);) {
                if (a->start >= end)
                    break;
                link = a->end;
                if (a->name != u"a" || a->closing)
                    continue;
                const qsizetype close = html.indexOf(QLatin1String("</a>"), a->end);
                const QStringView href = attribute(*a, u"href");
                if (close < 0 || !href.startsWith(u'#'))
                    continue;
                // `<a href="#page-2">Page 2</a>` gives "Page 2" and "page-2". Links that lead
                // outside the document were passed over above.
                read.links.append(EpubPreviewLink{decodeEntities(QStringView(html).mid(a->end, close - a->end)).trimmed(),
                                                  decodeEntities(href.mid(1))});
                link = close;
            }
            at = end;
            continue;
        } else if (container && name == u"div" && (hasClass(tag, u"comic-panel") || hasClass(tag, u"comic-element"))) {
            const QHash<QString, QString> style = styleOf(tag);
            Item item;
            item.rect = rectOf(style);
            item.rotationDegrees = rotationOf(style.value(QStringLiteral("transform")));
            item.clip = style.value(QStringLiteral("overflow")) == u"hidden";
            readBorder(style.value(QStringLiteral("border")), item);
            item.cornerRadius = pixels(style.value(QStringLiteral("border-radius")));
            item.background = colour(style.value(QStringLiteral("background")));
            // The item is copied into the list, so its own properties are complete before this;
            // children are added later through the pointer taken next.
            container->append(item);
            entry.children = &container->last().children;
        } else if (container && name == u"div" && hasClass(tag, u"lettering")) {
            // The first closing div ends the lettering, so it cannot hold a div of its own. The
            // walk resumes after that tag, 6 characters long, because the lettering was not put on
            // the stack.
            const qsizetype close = html.indexOf(QLatin1String("</div>"), tag.end);
            Item item;
            readLettering(tag, html, close < 0 ? html.size() : close, item);
            container->append(item);
            at = close < 0 ? html.size() : close + 6;
            continue;
        } else if (container && name == u"svg" && hasClass(tag, u"balloon-shape")) {
            const qsizetype end = elementEnd(html, tag);
            Item item;
            item.kind = Item::Kind::balloon;
            item.viewBox = viewBoxOf(tag);
            // The shapes are kept in document order, nested ones too, since the loop takes every
            // opening tag up to the svg's end.
            for (qsizetype shape = tag.end; const std::optional<Tag> part = nextTag(html, shape);) {
                if (part->start >= end)
                    break;
                shape = part->end;
                if (!part->closing)
                    if (std::optional<EpubPreviewShape> read = shapeOf(*part))
                        item.shapes.append(*read);
            }
            container->append(item);
            at = end;
            continue;
        } else if (container && name == u"svg" && (hasClass(tag, u"artwork-crop") || hasClass(tag, u"page-viewport"))) {
            Item item;
            item.kind = hasClass(tag, u"artwork-crop") ? Item::Kind::artwork : Item::Kind::picture;
            item.viewBox = viewBoxOf(tag);
            // "xMidYMid slice" sets only `slice`, "xMidYMid meet" neither flag, and "none" both. A
            // missing attribute counts as slice.
            item.slice = !attribute(tag, u"preserveAspectRatio").contains(u"meet");
            item.stretched = attribute(tag, u"preserveAspectRatio") == u"none";
            container->append(item);
            // The image tag that follows fills this item in. The pointer stays good because the
            // svg has no list, so nothing is appended while its image is read.
            entry.item = &container->last();
            entry.children = nullptr;
        } else if (name == u"image" && !open.empty() && open.back().item) {
            // Only an image directly inside such an svg gets here, since the top of the stack must
            // carry an item.
            Item &svg = *open.back().item;
            svg.imageSize = QSizeF(attribute(tag, u"width").toDouble(), attribute(tag, u"height").toDouble());
            const QStringView href = attribute(tag, u"href");
            if (href.startsWith(u"data:")) {
                // A position and length in QChars within the html, not a copy; dataAddressBytes
                // can decode that stretch when the picture is needed.
                svg.dataFrom = href.data() - html.constData();
                svg.dataLength = href.size();
            } else if (href.startsWith(u"../images/") && pictures) {
                // sizeof counts the terminating zero, hence the 1 taken off: the prefix is 10
                // characters, and "../images/p1.png" leaves "p1.png".
                const QString name = decodeEntities(href.mid(qsizetype(sizeof "../images/") - 1));
                // A name that is not among the pictures is left out, so the item stays empty and
                // is dropped at the end.
                if (pictures->contains(name))
                    svg.pictureName = name;
            }
        }
        // A self-closing element has no closing tag to pop it, so it must not go on the stack.
        if (!tag.selfClosing) {
            open.push_back(entry);
            container = entry.children;
        }
    }
    for (EpubPreviewPage &page : read.pages)
        dropEmptyPictures(page.items);
    return read;
}

} // namespace brevadine::app
