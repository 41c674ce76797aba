// app/story_assist/story_assist_accept.cpp
#include "app/story_assist/story_assist_accept.h"

#include <algorithm>

namespace brevadine::app {
namespace {

using common::Json;
using protocol::RecordList;
using protocol::Timestamp;
using protocol::Uuid;

// Json holds UTF-8 and the records hold QString, so text crosses between the two through this
// helper and the next.
QString text(const Json &json) { return QString::fromStdString(common::writeJson(json)); }
std::string utf8(const QString &value) { return value.toStdString(); }

QString geometryJson(const NormalizedRect &frame)
{
    // Clamped on writing, whatever the caller passes in. Proposals carry no rotation, so it is
    // written as 0.
    const NormalizedRect clamped = frame.clamp();
    Json geometry = {{"x", clamped.x()}, {"y", clamped.y()}, {"width", clamped.width()}, {"height", clamped.height()},
                     {"rotationDegrees", 0.0}};
    return text(geometry);
}

Json fullCrop()
{
    // The crop starts at the origin and spans the full width and height, so the whole image shows.
    const NormalizedCrop crop = NormalizedCrop(0, 0, 1, 1).clamp();
    return Json{{"x", crop.x()}, {"y", crop.y()}, {"width", crop.width()}, {"height", crop.height()}};
}

void putTextProperty(Json &payload, const char *key, const ProposalElement &element)
{
    // A missing property comes back as an invalid QVariant, which is not a string, so the key is
    // left out of the payload instead of being written empty. The same goes for a value of another
    // type.
    const QVariant value = element.properties.value(QString::fromLatin1(key));
    if (value.typeId() == QMetaType::QString)
        payload[key] = utf8(value.toString());
}

Json artworkPayload(const ProposalElement &element)
{
    // An element without an asset is written with an empty assetId, so the key is present either
    // way. The note of the script travels along when there is one.
    Json payload = {{"assetId", utf8(element.assetId.value_or(QString()))}, {"crop", fullCrop()}};
    putTextProperty(payload, "note", element);
    return payload;
}

void putSourceRef(Json &payload, const ProposalElement &element)
{
    // Adds to a payload that is already filled: the callers assign the whole object first, and an
    // assignment after this call would drop the reference.
    if (element.sourceRef)
        payload["sourceRef"] = StoryAssistAccept::sourceRefJson(*element.sourceRef);
}

// Chooses the payload by the element's kind. Anything that is neither a balloon nor a caption is
// written as artwork.
QString comicPayload(const ProposalElement &element)
{
    Json payload;
    if (element.kind == u"balloon") {
        // The tail's tip in units of the balloon's own box, as the comic format keeps it: the
        // middle of its bottom edge.
        payload = {{"shape", "speech"}, {"text", utf8(element.text.value_or(QString()))}, {"tail", Json{{"x", 0.5}, {"y", 1.0}}},
                   {"style", Json{{"fontSize", 13}}}};
        putTextProperty(payload, "speaker", element);
    } else if (element.kind == u"caption") {
        payload = {{"text", utf8(element.text.value_or(QString()))}, {"style", Json{{"fontWeight", "bold"}}}};
    } else {
        payload = artworkPayload(element);
    }
    putSourceRef(payload, element);
    return text(payload);
}

QString pictureBookPayload(const ProposalElement &element)
{
    Json payload;
    if (element.kind == u"image") {
        payload = artworkPayload(element);
    } else {
        // The delta is stored as a string that itself holds JSON, not as a nested array, so a
        // reader has to parse it a second time. Without a delta the text is one empty insert.
        payload = {{"delta", utf8(element.delta.value_or(QStringLiteral("[{\"insert\":\"\"}]")))},
                   {"style", Json{{"fontSize", 22}}},
                   {"color", "#000000"},
                   {"alignment", "left"}};
    }
    putSourceRef(payload, element);
    return text(payload);
}

// One fixed style for all proposed panels; comicSpreads builds it once and gives the same text to
// each panel.
QString panelStyleJson()
{
    return text(Json{{"borderColor", "#000000"}, {"borderWidth", 2}, {"cornerRadius", 0}, {"gutter", 8}, {"clipContent", true},
                     {"backgroundColor", "#FFFFFF"}});
}

// Makes the spread and its only page for either book format; it works for record types that have
// these same field names. The page comes back beside the spread, not inside it, because the caller
// still has to fill it.
template<typename Spread, typename Page>
std::pair<Spread, Page> singlePageSpread(const Uuid &documentId, const QString &background, qsizetype position, const Timestamp &now)
{
    Spread spread;
    // The spread's id has to exist before the page is set up, since the page refers to it.
    spread.id = Uuid::random();
    spread.documentId = documentId;
    // The order comes from the position in the list, starting at 0, and not from
    // ProposalPage::number, which starts at 1.
    spread.sortOrder = qint64(position);
    spread.layout = QStringLiteral("single");
    spread.createdAt = now;
    Page page;
    page.id = Uuid::random();
    page.spreadId = spread.id;
    page.sortOrder = 0;
    page.backgroundColor = background;
    page.createdAt = now;
    return {std::move(spread), std::move(page)};
}

} // namespace

Json StoryAssistAccept::sourceRefJson(const ProposalSourceRef &ref)
{
    Json map = {{"beatKind", utf8(ref.beatKind)}, {"body", utf8(ref.body)}};
    // An absent page or panel leaves its key out, so a reader can tell it from any number.
    if (ref.page)
        map["page"] = *ref.page;
    if (ref.panel)
        map["panel"] = *ref.panel;
    return map;
}

RecordList<protocol::ComicBookSpread> StoryAssistAccept::comicSpreads(const protocol::ComicBookDocument &document,
                                                                      const QList<ProposalPage> &pages)
{
    // Taken once, so that the spreads, pages, panels and elements of one call share the same
    // creation time.
    const Timestamp now = Timestamp::now();
    const QString style = panelStyleJson();
    RecordList<protocol::ComicBookSpread> spreads;
    for (qsizetype s = 0; s < pages.size(); ++s) {
        auto [spread, page] = singlePageSpread<protocol::ComicBookSpread, protocol::ComicBookPage>(document.id, document.defaultBackground, s, now);
        RecordList<protocol::ComicPanel> panels;
        // Declared outside the panel loop because the page keeps its elements in one flat list;
        // each element names its panel through panelId.
        RecordList<protocol::ComicElement> elements;
        for (qsizetype j = 0; j < pages[s].panels.size(); ++j) {
            const ProposalPanel &proposed = pages[s].panels[j];
            protocol::ComicPanel panel;
            // Set before the elements are built, as they copy this id.
            panel.id = Uuid::random();
            panel.pageId = page.id;
            panel.sortOrder = qint64(j);
            panel.readingOrder = qint64(j);
            panel.geometryJson = geometryJson(proposed.frame);
            panel.styleJson = style;
            panel.createdAt = now;
            // The same clamped frame that geometryJson has just written for the panel. The
            // elements' fractions must be measured against the stored frame, or they would be
            // drawn out of place: in a panel at x 0.5 with width 0.5, an element at x 0.53 is
            // stored at 0.06.
            const NormalizedRect panelFrame = proposed.frame.clamp();
            for (const ProposalElement &proposedElement : proposed.elements) {
                protocol::ComicElement element;
                element.id = Uuid::random();
                element.pageId = page.id;
                element.panelId = panel.id;
                element.type = proposedElement.kind;
                // The size before the append is the next free number, and it runs on across
                // panels: if the first panel has elements 0 to 2, the second panel's artwork gets
                // 3.
                element.sortOrder = qint64(elements.size());
                element.readingOrder = qint64(elements.size());
                // The proposal places elements on the page; the comic format keeps an element of a
                // panel in fractions of that panel's frame.
                element.geometryJson = geometryJson(proposedElement.frame.clamp().fromParent(panelFrame));
                element.payloadJson = comicPayload(proposedElement);
                element.createdAt = now;
                elements.push_back(std::move(element));
            }
            panels.push_back(std::move(panel));
        }
        // Moved in only after the loop, when both lists are complete; the finished page then moves
        // into the spread, and the spread into the result.
        page.panels = std::move(panels);
        page.elements = std::move(elements);
        spread.pages = RecordList<protocol::ComicBookPage>{std::move(page)};
        spreads.push_back(std::move(spread));
    }
    return spreads;
}

// Unlike comicSpreads this reads the page's own elements, since picture-book proposals have no
// panels.
RecordList<protocol::PictureBookSpread> StoryAssistAccept::pictureBookSpreads(const protocol::PictureBookDocument &document,
                                                                              const QList<ProposalPage> &pages)
{
    const Timestamp now = Timestamp::now();
    RecordList<protocol::PictureBookSpread> spreads;
    for (qsizetype s = 0; s < pages.size(); ++s) {
        auto [spread, page] =
            singlePageSpread<protocol::PictureBookSpread, protocol::PictureBookPage>(document.id, document.defaultBackground, s, now);
        RecordList<protocol::PictureBookPageElement> elements;
        for (qsizetype j = 0; j < pages[s].elements.size(); ++j) {
            const ProposalElement &proposed = pages[s].elements[j];
            protocol::PictureBookPageElement element;
            element.id = Uuid::random();
            element.pageId = page.id;
            // Follows the order of the beats, which stackFrames has laid out from top to bottom.
            element.sortOrder = qint64(j);
            // Any kind other than "image" is stored as text. pictureBookPayload makes the same
            // split, and the two must agree, or a record's type would not match its payload.
            element.type = proposed.kind == u"image" ? QStringLiteral("image") : QStringLiteral("text");
            // The frame stays relative to the page, as there is no panel to convert it to.
            element.geometryJson = geometryJson(proposed.frame);
            element.payloadJson = pictureBookPayload(proposed);
            element.createdAt = now;
            elements.push_back(std::move(element));
        }
        page.elements = std::move(elements);
        spread.pages = RecordList<protocol::PictureBookPage>{std::move(page)};
        spreads.push_back(std::move(spread));
    }
    return spreads;
}

} // namespace brevadine::app
