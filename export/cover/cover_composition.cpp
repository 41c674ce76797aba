// export/cover/cover_composition.cpp
#include "export/cover/cover_composition.h"

#include "export/cover/cover_json_reading.h"
#include "export/cover/patch_field.h"
#include "export/errors.h"
#include "export/format/book_font.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace brevadine::exporter {

using common::Json;
using namespace cover_json;

namespace {

// Reads, checks, patches, writes and hashes a cover design: three surfaces, a list of text and
// image elements, paper measurements and page-count settings. Reading fills a value member by
// member and then calls validated(), which refuses a bad value through fail, naming the field, or
// returns a normalized copy. copyWith and toJson make no such check, so a patched value has to go
// through validated() before it is relied on. A composition validates its parts first and then the
// rules that span them, such as unique ids and gapless orders.
Json nameJson(auto value)
{
    const std::string_view name = coverEnumName(value);
    return Json(std::string(name));
}

Json textJson(const QString &text)
{
    return Json(text.toStdString());
}

// A missing text is written as an explicit null, so the key is still present in the object.
Json optionalTextJson(const std::optional<QString> &text)
{
    return text ? textJson(*text) : Json(nullptr);
}

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Used only as the value shown in a refusal. The numbers appear with six significant digits, so a
// width just above 1 may read as 1.
QString cropText(const PrintCoverCrop &crop)
{
    return QStringLiteral("PrintCoverCrop(x: %1, y: %2, width: %3, height: %4)")
        .arg(crop.x).arg(crop.y).arg(crop.width).arg(crop.height);
}

QString elementText(const CoverElement &element, CoverElementType type)
{
    // Both places are filled by a single arg call, so an id that itself contains %1 or %2 is shown
    // unchanged.
    return QStringLiteral("%1(id: %2)")
        .arg(type == CoverElementType::text ? QStringLiteral("CoverTextElement") : QStringLiteral("CoverImageElement"),
             element.id);
}

// An empty optional becomes an invalid QVariant, which lets a refusal report that there was no
// value.
QVariant optionalValue(const auto &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

template<typename T>
size_t optionalHash(const std::optional<T> &value, size_t seed)
{
    using brevadine::exporter::qHash;
    using ::qHash;
    // The plain int -1 brings in no namespace by its type, so ::qHash has to be named above; the
    // overloads of this namespace would otherwise hide it.
    return value ? qHash(*value, seed) : qHash(-1, seed);
}

size_t enumHash(auto value, size_t seed)
{
    return ::qHash(static_cast<int>(value), seed);
}

// Callers dereference the result at once. They rely on readMap, called with false, to refuse a
// missing map instead of returning null.
const Json *requiredMap(const Json &object, std::string_view key, const QString &name)
{
    return readMap(member(&object, key), name, false);
}

// A missing crop gives the default crop; one that is present goes through its own reader and range
// check.
PrintCoverCrop optionalCrop(const Json &object)
{
    const Json *crop = readMap(member(&object, "crop"), QStringLiteral("crop"), true);
    return crop ? PrintCoverCrop::fromJson(*crop) : PrintCoverCrop();
}

// Fills the part shared by both kinds of element. Rotation, opacity and the lock have fallbacks,
// so an element stored without them is upright, fully opaque and unlocked. The ranges are left to
// validated(), which the caller runs once the fields of the kind are read too.
void readBase(CoverElement &element, const Json &map)
{
    element.id = readString(member(&map, "id"), QStringLiteral("id"));
    element.surface = readEnum<CoverSurface>(member(&map, "surface"), QStringLiteral("surface"), std::nullopt);
    element.sortOrder = readInteger(member(&map, "sortOrder"), QStringLiteral("sortOrder"));
    element.x = readNumber(member(&map, "x"), QStringLiteral("x"), std::nullopt);
    element.y = readNumber(member(&map, "y"), QStringLiteral("y"), std::nullopt);
    element.width = readNumber(member(&map, "width"), QStringLiteral("width"), std::nullopt);
    element.height = readNumber(member(&map, "height"), QStringLiteral("height"), std::nullopt);
    element.rotationDegrees = readNumber(member(&map, "rotationDegrees"), QStringLiteral("rotationDegrees"), 0.0);
    element.opacity = readNumber(member(&map, "opacity"), QStringLiteral("opacity"), 1.0);
    element.locked = readBoolean(member(&map, "locked"), QStringLiteral("locked"), false);
}

// Taking base by value copies just the common part of a text or image element. The callers assign
// the result back to that part alone.
CoverElement patchedBase(CoverElement base, const CoverElementPatch &patch)
{
    applyGiven(base.id, patch.id);
    applyGiven(base.surface, patch.surface);
    applyGiven(base.sortOrder, patch.sortOrder);
    applyGiven(base.x, patch.x);
    applyGiven(base.y, patch.y);
    applyGiven(base.width, patch.width);
    applyGiven(base.height, patch.height);
    applyGiven(base.rotationDegrees, patch.rotationDegrees);
    applyGiven(base.opacity, patch.opacity);
    applyGiven(base.locked, patch.locked);
    return base;
}

// The key has to match exactly, letter case included.
bool isFontKey(const QString &key)
{
    const auto fonts = FontLibrary::all();
    return std::any_of(fonts.begin(), fonts.end(), [&](const BookFont &font) { return font.key == key; });
}

} // namespace

// Crops ---------------------------------------------------------------------------------------

bool PrintCoverCrop::isWithinPicture() const
{
    // The finite test comes first, then the edges are compared without tolerance: x 0.25 with
    // width 0.75 reaches exactly 1 and passes, x 0.5 with width 0.75 reaches 1.25 and fails. Zero
    // width or height fails too.
    return allFinite({x, y, width, height}) && x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= 1
        && y + height <= 1;
}

PrintCoverCrop PrintCoverCrop::validated() const
{
    if (!isWithinPicture())
        fail(QStringLiteral("crop"), QStringLiteral("Crop must stay within 0..1."), cropText(*this));
    return *this;
}

Json PrintCoverCrop::toJson() const
{
    Json map = Json::object();
    map["x"] = x;
    map["y"] = y;
    map["width"] = width;
    map["height"] = height;
    return map;
}

PrintCoverCrop PrintCoverCrop::fromJson(const Json &map)
{
    const auto numberOr = [&](std::string_view key, double fallback) {
        const Json *value = member(&map, key);
        return value != nullptr && value->is_number() ? value->get<double>() : fallback;
    };
    return PrintCoverCrop{numberOr("x", 0), numberOr("y", 0), numberOr("width", 1), numberOr("height", 1)}.validated();
}

// Surfaces ------------------------------------------------------------------------------------

CoverSurfaceSpec CoverSurfaceSpec::copyWith(const CoverSurfaceSpecPatch &patch) const
{
    // The copy is not checked here; a patch can leave a bad colour or crop in it until validated()
    // is called.
    CoverSurfaceSpec result = *this;
    applyGiven(result.background, patch.background);
    applyGiven(result.assetId, patch.assetId);
    applyGiven(result.crop, patch.crop);
    return result;
}

CoverSurfaceSpec CoverSurfaceSpec::validated() const
{
    // Starts from a default surface and not from a copy, so each member has to be assigned here;
    // one that is forgotten would silently fall back to its default.
    CoverSurfaceSpec result;
    result.background = checkedColor(background);
    if (assetId)
        result.assetId = checkedUuid(*assetId, QStringLiteral("assetId"));
    result.crop = crop.validated();
    return result;
}

Json CoverSurfaceSpec::toJson() const
{
    Json map = Json::object();
    // Upper case gives a colour one stored form, so #ffaa00 and #FFAA00 write the same text.
    map["background"] = textJson(background.toUpper());
    map["assetId"] = optionalTextJson(assetId);
    map["crop"] = crop.toJson();
    return map;
}

// The spine is stored as a colour only. An asset id is refused by the composition's check, and a
// crop set on the spine is not written.
Json CoverSurfaceSpec::toSpineJson() const
{
    Json map = Json::object();
    map["background"] = textJson(background.toUpper());
    return map;
}

// Also reads the spine, whose stored map holds nothing but the background; the asset id then stays
// empty and the crop takes its default.
CoverSurfaceSpec CoverSurfaceSpec::fromJson(const Json &map)
{
    CoverSurfaceSpec surface;
    surface.background = readColor(member(&map, "background"), QStringLiteral("#FFFFFF"));
    surface.assetId = readOptionalUuid(member(&map, "assetId"), QStringLiteral("assetId"));
    surface.crop = optionalCrop(map);
    return surface.validated();
}

// Elements ------------------------------------------------------------------------------------

Json CoverElement::baseJson(CoverElementType type) const
{
    // The type is no member of the element but comes from the caller. coverElementFromJson needs
    // it to choose which kind to build.
    Json map = Json::object();
    map["id"] = textJson(id);
    map["type"] = nameJson(type);
    map["surface"] = nameJson(surface);
    map["sortOrder"] = sortOrder;
    map["x"] = x;
    map["y"] = y;
    map["width"] = width;
    map["height"] = height;
    map["rotationDegrees"] = rotationDegrees;
    map["opacity"] = opacity;
    map["locked"] = locked;
    return map;
}

CoverElement CoverElement::validateBase() const
{
    // Returns a copy with the id in its checked form. Only a negative order is refused here, since
    // gaps and repeats can be seen only with all elements of a surface at hand.
    CoverElement result = *this;
    result.id = checkedUuid(id, QStringLiteral("id"));
    if (sortOrder < 0)
        fail(QStringLiteral("sortOrder"), QString(), qint64(sortOrder));
    return result;
}

bool CoverElement::baseEquals(const CoverElement &other) const
{
    // Doubles are compared exactly, so even a tiny rounding difference makes two elements unequal.
    return id == other.id && surface == other.surface && sortOrder == other.sortOrder && x == other.x
        && y == other.y && width == other.width && height == other.height
        && rotationDegrees == other.rotationDegrees && opacity == other.opacity && locked == other.locked;
}

size_t CoverElement::baseHash(size_t seed) const
{
    // Covers the same fields as baseEquals. Hashing a field that equality ignores would give equal
    // elements different hashes and break lookups in hash containers.
    return qHashMulti(seed, id, static_cast<int>(surface), qint64(sortOrder), x, y, width, height, rotationDegrees,
                      opacity, locked);
}

namespace {

// The geometry checks of both kinds, after the id and order.
void checkGeometry(const CoverElement &element, CoverElementType type)
{
    // Has to come before the range checks: comparisons with NaN are false, so a NaN opacity would
    // pass the test for below 0 or above 1.
    if (!allFinite({element.x, element.y, element.width, element.height, element.rotationDegrees, element.opacity}))
        fail(QStringLiteral("element"), QStringLiteral("Geometry must be finite."), elementText(element, type));
    // A frame may hang over an edge but must share some area with the surface. With x -0.25 and
    // width 0.5 the right edge is at 0.25 and it passes; with x -0.5 and width 0.5 it ends at 0
    // and is refused. Rotation is not taken into account.
    if (!(element.width > 0 && element.height > 0 && element.x < 1 && element.y < 1 && element.x + element.width > 0
          && element.y + element.height > 0))
        fail(QStringLiteral("element"), QStringLiteral("Frame must overlap its normalized surface."),
             elementText(element, type));
    if (element.opacity < 0 || element.opacity > 1)
        fail(QStringLiteral("opacity"), QString(), element.opacity);
}

} // namespace

CoverTextElement CoverTextElement::copyWith(const CoverTextElementPatch &patch) const
{
    CoverTextElement result = *this;
    // The cast limits the assignment to the common part, so the text fields copied from this
    // element stay until the patch lines below.
    static_cast<CoverElement &>(result) = patchedBase(*this, patch.base);
    applyGiven(result.text, patch.text);
    applyGiven(result.fontKey, patch.fontKey);
    applyGiven(result.fontSizePt, patch.fontSizePt);
    applyGiven(result.lineHeight, patch.lineHeight);
    applyGiven(result.letterSpacingPt, patch.letterSpacingPt);
    applyGiven(result.bold, patch.bold);
    applyGiven(result.italic, patch.italic);
    applyGiven(result.color, patch.color);
    applyGiven(result.alignment, patch.alignment);
    return result;
}

CoverTextElement CoverTextElement::validated() const
{
    CoverTextElement result = *this;
    // Same split as in copyWith: the checked base goes into the copy, while the text fields keep
    // the values copied above. The id and order are thus refused before any geometry or text
    // fault.
    static_cast<CoverElement &>(result) = validateBase();
    checkGeometry(*this, CoverElementType::text);
    // Trimming serves the test only. Text of nothing but spaces is refused, while spaces around
    // real text are kept.
    if (text.trimmed().isEmpty())
        fail(QStringLiteral("text"), QStringLiteral("Text cannot be empty."), text);
    if (!isFontKey(fontKey))
        fail(QStringLiteral("fontKey"), QStringLiteral("Unsupported font."), fontKey);
    // Size and line height must be above zero. Letter spacing only has to be finite, so zero and
    // negative values, which draw letters closer, are allowed.
    if (!allFinite({fontSizePt, lineHeight, letterSpacingPt}) || !(fontSizePt > 0) || !(lineHeight > 0))
        fail(QStringLiteral("typography"), QString(), elementText(*this, CoverElementType::text));
    result.color = checkedColor(color);
    return result;
}

Json CoverTextElement::toJson() const
{
    Json map = baseJson(CoverElementType::text);
    map["text"] = textJson(text);
    map["fontKey"] = textJson(fontKey);
    map["fontSizePt"] = fontSizePt;
    map["lineHeight"] = lineHeight;
    map["letterSpacingPt"] = letterSpacingPt;
    map["bold"] = bold;
    map["italic"] = italic;
    map["color"] = textJson(color.toUpper());
    map["alignment"] = nameJson(alignment);
    return map;
}

bool operator==(const CoverTextElement &a, const CoverTextElement &b)
{
    // Colours are compared as texts, so two elements whose colours differ only in letter case are
    // unequal although toJson writes them alike.
    return a.baseEquals(b) && a.text == b.text && a.fontKey == b.fontKey && a.fontSizePt == b.fontSizePt
        && a.lineHeight == b.lineHeight && a.letterSpacingPt == b.letterSpacingPt && a.bold == b.bold
        && a.italic == b.italic && a.color == b.color && a.alignment == b.alignment;
}

CoverImageElement CoverImageElement::copyWith(const CoverImageElementPatch &patch) const
{
    CoverImageElement result = *this;
    static_cast<CoverElement &>(result) = patchedBase(*this, patch.base);
    applyGiven(result.assetId, patch.assetId);
    applyGiven(result.crop, patch.crop);
    applyGiven(result.fit, patch.fit);
    applyGiven(result.altTextOverride, patch.altTextOverride);
    return result;
}

CoverImageElement CoverImageElement::validated() const
{
    // The asset id, the crop and the alternative text are replaced by their checked forms below;
    // the fit is carried over as it is.
    CoverImageElement result = *this;
    static_cast<CoverElement &>(result) = validateBase();
    checkGeometry(*this, CoverElementType::image);
    result.assetId = checkedUuid(assetId, QStringLiteral("assetId"));
    result.crop = crop.validated();
    // A text of spaces becomes empty but stays set. In memory it therefore differs from an unset
    // one, although both are written as null.
    if (altTextOverride)
        result.altTextOverride = altTextOverride->trimmed();
    return result;
}

Json CoverImageElement::toJson() const
{
    Json map = baseJson(CoverElementType::image);
    map["assetId"] = textJson(assetId);
    map["crop"] = crop.toJson();
    map["fit"] = nameJson(fit);
    // Trimmed again because toJson may be called on an element that was not validated. A text of
    // two spaces is written as null.
    const std::optional<QString> alt = altTextOverride ? std::optional(altTextOverride->trimmed()) : std::nullopt;
    map["altTextOverride"] = alt && !alt->isEmpty() ? textJson(*alt) : Json(nullptr);
    return map;
}

bool operator==(const CoverImageElement &a, const CoverImageElement &b)
{
    return a.baseEquals(b) && a.assetId == b.assetId && a.crop == b.crop && a.fit == b.fit
        && a.altTextOverride == b.altTextOverride;
}

const CoverElement &coverElementBase(const AnyCoverElement &element)
{
    // The stated return type makes the lambda give a reference to the base for either kind;
    // without it a copy of the derived element would be returned. The reference lasts only while
    // the variant lives and keeps its current element.
    return std::visit([](const auto &kind) -> const CoverElement & { return kind; }, element);
}

CoverElementType coverElementType(const AnyCoverElement &element)
{
    // Whatever is not text counts as an image, so a further kind in the variant would need a
    // branch of its own here.
    return std::holds_alternative<CoverTextElement>(element) ? CoverElementType::text : CoverElementType::image;
}

AnyCoverElement validatedCoverElement(const AnyCoverElement &element)
{
    // Each kind's validated() returns its own type, while std::visit needs one common type; the
    // stated return type wraps both in the variant.
    return std::visit([](const auto &kind) -> AnyCoverElement { return kind.validated(); }, element);
}

Json coverElementToJson(const AnyCoverElement &element)
{
    return std::visit([](const auto &kind) { return kind.toJson(); }, element);
}

AnyCoverElement coverElementFromJson(const Json &map)
{
    // Read before anything else, with no fallback, because the kind decides which members are
    // looked for.
    const auto type = readEnum<CoverElementType>(member(&map, "type"), QStringLiteral("type"), std::nullopt);
    if (type == CoverElementType::text)
    {
        CoverTextElement element;
        readBase(element, map);
        element.text = readString(member(&map, "text"), QStringLiteral("text"));
        element.fontKey = readString(member(&map, "fontKey"), QStringLiteral("fontKey"));
        element.fontSizePt = readNumber(member(&map, "fontSizePt"), QStringLiteral("fontSizePt"), std::nullopt);
        element.lineHeight = readNumber(member(&map, "lineHeight"), QStringLiteral("lineHeight"), std::nullopt);
        // Letter spacing, bold and italic may be missing from a stored text element and then mean
        // none, false and false. Its size, line height and alignment have no such fallback.
        element.letterSpacingPt = readNumber(member(&map, "letterSpacingPt"), QStringLiteral("letterSpacingPt"), 0.0);
        element.bold = readBoolean(member(&map, "bold"), QStringLiteral("bold"), false);
        element.italic = readBoolean(member(&map, "italic"), QStringLiteral("italic"), false);
        // Read as a plain string here; validated() checks that it is a colour. A surface falls
        // back to white, a text has no default colour.
        element.color = readString(member(&map, "color"), QStringLiteral("color"));
        element.alignment =
            readEnum<CoverTextAlignment>(member(&map, "alignment"), QStringLiteral("alignment"), std::nullopt);
        return element.validated();
    }
    CoverImageElement element;
    readBase(element, map);
    element.assetId = readString(member(&map, "assetId"), QStringLiteral("assetId"));
    element.crop = optionalCrop(map);
    // An image stored without a fit is read as cover. A missing crop likewise gets its default,
    // while the asset id has no fallback.
    element.fit = readEnum<CoverImageFit>(member(&map, "fit"), QStringLiteral("fit"), CoverImageFit::cover);
    element.altTextOverride = readOptionalTrimmedString(member(&map, "altTextOverride"));
    return element.validated();
}

// Pagination ----------------------------------------------------------------------------------

CoverPaginationCache CoverPaginationCache::validated() const
{
    // The fingerprint is a text of 64 hexadecimal digits in either letter case.
    const QRegularExpression fingerprint(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!fingerprint.match(inputFingerprint).hasMatch())
        fail(QStringLiteral("inputFingerprint"), QString(), inputFingerprint);
    if (pageCount <= 0)
        fail(QStringLiteral("pageCount"), QString(), qint64(pageCount));
    CoverPaginationCache result = *this;
    // Lower case makes fingerprints comparable as plain texts. A refusal above still reports the
    // text as it was given.
    result.inputFingerprint = inputFingerprint.toLower();
    return result;
}

Json CoverPaginationCache::toJson() const
{
    Json map = Json::object();
    map["inputFingerprint"] = textJson(inputFingerprint);
    map["pageCount"] = pageCount;
    map["calculatedAt"] = textJson(calculatedAt.isoText());
    return map;
}

CoverPaginationCache CoverPaginationCache::fromJson(const Json &map)
{
    CoverPaginationCache cache;
    cache.inputFingerprint = readString(member(&map, "inputFingerprint"), QStringLiteral("inputFingerprint"));
    cache.pageCount = readInteger(member(&map, "pageCount"), QStringLiteral("pageCount"));
    cache.calculatedAt = readDateTime(member(&map, "calculatedAt"));
    return cache.validated();
}

ProseCoverPagination ProseCoverPagination::copyWith(const ProseCoverPaginationPatch &patch) const
{
    // Changing the mode leaves the manual count alone. A patch from manual to automatic must also
    // clear the count, or validated() refuses the result.
    ProseCoverPagination result = *this;
    applyGiven(result.mode, patch.mode);
    applyGiven(result.draftId, patch.draftId);
    applyGiven(result.manualPageCount, patch.manualPageCount);
    applyGiven(result.lastCalculated, patch.lastCalculated);
    return result;
}

ProseCoverPagination ProseCoverPagination::validated() const
{
    // Mode and count have to agree: manual needs a count of at least 1, automatic must have none.
    // So manual with 320 passes, manual with 0 or without a count fails, and automatic with 320
    // fails in the next check.
    if (mode == CoverPageCountMode::manual && !(manualPageCount && *manualPageCount >= 1))
        fail(QStringLiteral("manualPageCount"), QString(), optionalValue(manualPageCount));
    if (mode == CoverPageCountMode::automatic && manualPageCount)
        fail(QStringLiteral("manualPageCount"), QStringLiteral("Automatic pagination cannot store a manual count."),
             qint64(*manualPageCount));
    ProseCoverPagination result = *this;
    if (draftId)
        result.draftId = checkedUuid(*draftId, QStringLiteral("draftId"));
    // Only the form of the cached result is checked here. Whether its fingerprint still fits the
    // current book is not decided in this class.
    if (lastCalculated)
        result.lastCalculated = lastCalculated->validated();
    return result;
}

Json ProseCoverPagination::toJson() const
{
    Json map = Json::object();
    map["mode"] = nameJson(mode);
    map["draftId"] = optionalTextJson(draftId);
    map["manualPageCount"] = manualPageCount ? Json(*manualPageCount) : Json(nullptr);
    map["lastCalculated"] = lastCalculated ? lastCalculated->toJson() : Json(nullptr);
    return map;
}

ProseCoverPagination ProseCoverPagination::fromJson(const Json &map)
{
    ProseCoverPagination pagination;
    pagination.mode = readEnum<CoverPageCountMode>(member(&map, "mode"), QStringLiteral("mode"),
                                                   CoverPageCountMode::automatic);
    pagination.draftId = readOptionalUuid(member(&map, "draftId"), QStringLiteral("draftId"));
    pagination.manualPageCount = readOptionalInteger(member(&map, "manualPageCount"));
    const Json *cache = member(&map, "lastCalculated");
    // An absent cache leaves lastCalculated unset. Anything else must be a map and pass the
    // cache's own check, so a damaged cache refuses the whole pagination.
    if (!isAbsent(cache))
        pagination.lastCalculated =
            CoverPaginationCache::fromJson(*readMap(cache, QStringLiteral("lastCalculated"), false));
    return pagination.validated();
}

// Compositions --------------------------------------------------------------------------------

CoverComposition CoverComposition::copyWith(const CoverCompositionPatch &patch) const
{
    CoverComposition result = *this;
    applyGiven(result.paperPreset, patch.paperPreset);
    applyGiven(result.customCaliperPtPerPage, patch.customCaliperPtPerPage);
    applyGiven(result.bleedPt, patch.bleedPt);
    applyGiven(result.safeMarginPt, patch.safeMarginPt);
    applyGiven(result.front, patch.front);
    applyGiven(result.back, patch.back);
    applyGiven(result.spine, patch.spine);
    // The list is replaced as a whole, not merged by id. A patch that changes one element has to
    // carry the others as well.
    applyGiven(result.elements, patch.elements);
    applyGiven(result.showBarcodeGuide, patch.showBarcodeGuide);
    applyGiven(result.prosePagination, patch.prosePagination);
    return result;
}

CoverComposition CoverComposition::validated() const
{
    if (!allFinite({bleedPt, safeMarginPt}) || bleedPt < 0 || safeMarginPt < 0)
        fail(QStringLiteral("composition"), QStringLiteral("Invalid measurements."), QStringLiteral("CoverComposition"));
    // A caliper that is given must be finite and above zero whatever the preset. Without one, any
    // preset but custom will do: kdpWhite alone passes, custom alone fails, and kdpWhite with -1
    // fails too.
    const bool caliperFine = customCaliperPtPerPage ? std::isfinite(*customCaliperPtPerPage) && *customCaliperPtPerPage > 0
                                                    : paperPreset != PrintCoverPaperPreset::custom;
    if (!caliperFine)
        fail(QStringLiteral("customCaliperPtPerPage"), QString(), optionalValue(customCaliperPtPerPage));

    CoverComposition result = *this;
    result.front = front.validated();
    result.back = back.validated();
    result.spine = spine.validated();
    // Comes after the spine's own check, so a malformed id is reported as assetId and a
    // well-formed one as spine.assetId. No picture asset is accepted on the spine.
    if (spine.assetId)
        fail(QStringLiteral("spine.assetId"), QString(), *spine.assetId);

    // The copied list is emptied and refilled with checked elements taken from this object's own
    // list, which stays unchanged.
    result.elements.clear();
    result.elements.reserve(elements.size());
    for (const AnyCoverElement &element : elements)
        result.elements.push_back(validatedCoverElement(element));

    // Looks at the checked elements, not at the originals, so the same id written once in upper
    // and once in lower case counts as a duplicate. Ids must be unique across the whole cover, not
    // just per surface.
    QSet<QString> ids;
    for (const AnyCoverElement &element : result.elements)
    {
        const QString &id = coverElementBase(element).id;   // lower case by now
        if (ids.contains(id))
            fail(QStringLiteral("element.id"), QStringLiteral("Duplicate ID."), id);
        ids.insert(id);
    }

    // Each surface counts its own orders from zero, wherever its elements stand in the list. Front
    // orders 1 and 0 sort to 0, 1 and pass; 0, 2 fails at index 1, and so does 0, 0. A surface
    // without elements passes.
    for (const CoverSurface surface : {CoverSurface::front, CoverSurface::back, CoverSurface::spine})
    {
        std::vector<std::int64_t> orders;
        for (const AnyCoverElement &element : result.elements)
            if (coverElementBase(element).surface == surface)
                orders.push_back(coverElementBase(element).sortOrder);
        std::sort(orders.begin(), orders.end());
        bool contiguous = true;
        for (size_t i = 0; i < orders.size(); ++i)
            contiguous = contiguous && orders[i] == std::int64_t(i);
        if (!contiguous)
        {
            QVariantList sorted;
            for (const std::int64_t order : orders)
                sorted.push_back(qint64(order));
            const std::string_view name = coverEnumName(surface);
            // The name is a string_view, which need not end in a null byte, so its length is
            // passed along. The refusal carries the sorted orders, where a gap or repeat is easy
            // to see.
            fail(QString::fromLatin1(name.data(), qsizetype(name.size())) + QStringLiteral(".sortOrder"),
                 QStringLiteral("Orders must be unique and contiguous from zero."), sorted);
        }
    }

    if (prosePagination)
        result.prosePagination = prosePagination->validated();
    return result;
}

// Lists each asset once in order of first use: front, back, spine, then the image elements. Ids
// are compared as texts, so call it on a validated composition, where letter case no longer makes
// one asset look like two.
QStringList CoverComposition::assetIds() const
{
    QStringList ids;
    const auto add = [&](const QString &id) {
        if (!ids.contains(id))
            ids.push_back(id);
    };
    for (const CoverSurfaceSpec *surface : {&front, &back, &spine})
        if (surface->assetId)
            add(*surface->assetId);
    for (const AnyCoverElement &element : elements)
        if (const auto *image = std::get_if<CoverImageElement>(&element))
            add(image->assetId);
    return ids;
}

Json CoverComposition::toJson() const
{
    Json map = Json::object();
    // fromJson chooses its reader by this number. A change of shape that fromVersionTwo cannot
    // read needs a new number and a branch there.
    map["version"] = 2;
    map["paperPreset"] = nameJson(paperPreset);
    map["customCaliperPtPerPage"] = customCaliperPtPerPage ? Json(*customCaliperPtPerPage) : Json(nullptr);
    map["bleedPt"] = bleedPt;
    map["safeMarginPt"] = safeMarginPt;
    Json surfaces = Json::object();
    surfaces["front"] = front.toJson();
    surfaces["back"] = back.toJson();
    surfaces["spine"] = spine.toSpineJson();
    map["surfaces"] = std::move(surfaces);
    Json items = Json::array();
    for (const AnyCoverElement &element : elements)
        items.push_back(coverElementToJson(element));
    map["elements"] = std::move(items);
    map["showBarcodeGuide"] = showBarcodeGuide;
    map["prosePagination"] = prosePagination ? prosePagination->toJson() : Json(nullptr);
    return map;
}

CoverComposition CoverComposition::fromJson(const Json &map)
{
    (void)readMap(&map, QStringLiteral("composition"), false);
    const Json *version = member(&map, "version");
    // A document without a version is read as version one. Version 2 goes to the reader below, and
    // any other value is refused, so a newer document is not half understood.
    if (isAbsent(version) || isWholeNumber(*version, 1))
        return fromVersionOne(map);
    if (!isWholeNumber(*version, 2))
        fail(QStringLiteral("version"), QString(), errorValue(version));
    return fromVersionTwo(map);
}

CoverComposition CoverComposition::fromVersionTwo(const Json &map)
{
    // The surfaces and the element list are looked at first and have no fallback: a document
    // lacking either is refused before its measurements are read. An empty element list is fine.
    const Json *surfaces = requiredMap(map, "surfaces", QStringLiteral("surfaces"));
    const Json *items = member(&map, "elements");
    if (items == nullptr || !items->is_array())
        fail(QStringLiteral("elements"), QString(), errorValue(items));

    CoverComposition composition;
    composition.paperPreset = readEnum<PrintCoverPaperPreset>(member(&map, "paperPreset"), QStringLiteral("paperPreset"),
                                                              PrintCoverPaperPreset::kdpWhite);
    composition.customCaliperPtPerPage = readOptionalNumber(member(&map, "customCaliperPtPerPage"));
    // Documents that leave out the measurements get 9 pt of bleed and 18 pt of safe margin; zero
    // is used only when it is stored.
    composition.bleedPt = readNumber(member(&map, "bleedPt"), QStringLiteral("bleedPt"), 9.0);
    composition.safeMarginPt = readNumber(member(&map, "safeMarginPt"), QStringLiteral("safeMarginPt"), 18.0);
    composition.front = CoverSurfaceSpec::fromJson(*requiredMap(*surfaces, "front", QStringLiteral("front")));
    composition.back = CoverSurfaceSpec::fromJson(*requiredMap(*surfaces, "back", QStringLiteral("back")));
    // The spine uses the same reader as the other surfaces, so an asset id stored there is read
    // and then refused by the final check.
    composition.spine = CoverSurfaceSpec::fromJson(*requiredMap(*surfaces, "spine", QStringLiteral("spine")));
    // Each element is validated as it is read, so the first bad one stops the reading. The final
    // validated() goes over them again and adds the checks between elements.
    for (const Json &item : *items)
        composition.elements.push_back(coverElementFromJson(*readMap(&item, QStringLiteral("element"), false)));
    composition.showBarcodeGuide = readBoolean(member(&map, "showBarcodeGuide"), QStringLiteral("showBarcodeGuide"), true);
    const Json *pagination = member(&map, "prosePagination");
    if (!isAbsent(pagination))
        composition.prosePagination =
            ProseCoverPagination::fromJson(*readMap(pagination, QStringLiteral("prosePagination"), false));
    return composition.validated();
}

// Hashes --------------------------------------------------------------------------------------

size_t qHash(const PrintCoverCrop &crop, size_t seed)
{
    // The hash functions below reach this one by argument-dependent lookup when a crop is passed
    // to qHashMulti.
    return qHashMulti(seed, crop.x, crop.y, crop.width, crop.height);
}

size_t qHash(const CoverSurfaceSpec &surface, size_t seed)
{
    return qHashMulti(seed, surface.background, optionalHash(surface.assetId, seed), surface.crop);
}

size_t qHash(const CoverTextElement &element, size_t seed)
{
    // The base hash serves as the seed for the text fields, so both parts influence the result.
    return qHashMulti(element.baseHash(seed), element.text, element.fontKey, element.fontSizePt, element.lineHeight,
                      element.letterSpacingPt, element.bold, element.italic, element.color,
                      static_cast<int>(element.alignment));
}

size_t qHash(const CoverImageElement &element, size_t seed)
{
    return qHashMulti(element.baseHash(seed), element.assetId, element.crop, static_cast<int>(element.fit),
                      optionalHash(element.altTextOverride, seed));
}

size_t qHash(const AnyCoverElement &element, size_t seed)
{
    // The index of the kind is mixed in, so a text and an image element with the same base fields
    // start from different input.
    return std::visit([&](const auto &kind) { return qHashMulti(seed, int(element.index()), kind); }, element);
}

size_t qHash(const CoverPaginationCache &cache, size_t seed)
{
    return qHashMulti(seed, cache.inputFingerprint, qint64(cache.pageCount),
                      qint64(cache.calculatedAt.microsecondsSinceEpoch()));
}

size_t qHash(const ProseCoverPagination &pagination, size_t seed)
{
    // A validated count is at least 1, so -1 for a missing one cannot be mistaken for a real
    // count.
    return qHashMulti(seed, static_cast<int>(pagination.mode), optionalHash(pagination.draftId, seed),
                      pagination.manualPageCount ? qint64(*pagination.manualPageCount) : qint64(-1),
                      optionalHash(pagination.lastCalculated, seed));
}

size_t qHash(const CoverComposition &composition, size_t seed)
{
    // A validated caliper is above zero, which leaves -1.0 free to mean none.
    size_t hash = qHashMulti(seed, static_cast<int>(composition.paperPreset),
                             composition.customCaliperPtPerPage ? *composition.customCaliperPtPerPage : -1.0,
                             composition.bleedPt, composition.safeMarginPt, composition.front, composition.back,
                             composition.spine, composition.showBarcodeGuide,
                             optionalHash(composition.prosePagination, seed));
    // Each element's hash becomes the seed of the next, so the order in the list matters. An empty
    // list leaves the hash as it is.
    for (const AnyCoverElement &element : composition.elements)
        hash = qHash(element, hash);
    return hash;
}

} // namespace brevadine::exporter
