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

Json nameJson(auto value)
{
    const std::string_view name = coverEnumName(value);
    return Json(std::string(name));
}

Json textJson(const QString &text)
{
    return Json(text.toStdString());
}

Json optionalTextJson(const std::optional<QString> &text)
{
    return text ? textJson(*text) : Json(nullptr);
}

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

QString cropText(const PrintCoverCrop &crop)
{
    return QStringLiteral("PrintCoverCrop(x: %1, y: %2, width: %3, height: %4)")
        .arg(crop.x).arg(crop.y).arg(crop.width).arg(crop.height);
}

QString elementText(const CoverElement &element, CoverElementType type)
{
    return QStringLiteral("%1(id: %2)")
        .arg(type == CoverElementType::text ? QStringLiteral("CoverTextElement") : QStringLiteral("CoverImageElement"),
             element.id);
}

QVariant optionalValue(const auto &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

template<typename T>
size_t optionalHash(const std::optional<T> &value, size_t seed)
{
    using brevadine::exporter::qHash;
    using ::qHash;
    return value ? qHash(*value, seed) : qHash(-1, seed);
}

size_t enumHash(auto value, size_t seed)
{
    return ::qHash(static_cast<int>(value), seed);
}

const Json *requiredMap(const Json &object, std::string_view key, const QString &name)
{
    return readMap(member(&object, key), name, false);
}

PrintCoverCrop optionalCrop(const Json &object)
{
    const Json *crop = readMap(member(&object, "crop"), QStringLiteral("crop"), true);
    return crop ? PrintCoverCrop::fromJson(*crop) : PrintCoverCrop();
}

void readBase(CoverElement &element, const Json &map)
{
    readField(map, "id", element.id);
    readField(map, "surface", element.surface);
    readField(map, "sortOrder", element.sortOrder);
    readField(map, "x", element.x);
    readField(map, "y", element.y);
    readField(map, "width", element.width);
    readField(map, "height", element.height);
    readField(map, "rotationDegrees", element.rotationDegrees, 0.0);
    readField(map, "opacity", element.opacity, 1.0);
    readField(map, "locked", element.locked, false);
}

// Each record's patchable fields, once: its copyWith applies them, a hand-written == compares them.
constexpr std::tuple kSurfaceFields{
    patchField(&CoverSurfaceSpec::background, &CoverSurfaceSpecPatch::background),
    patchField(&CoverSurfaceSpec::assetId, &CoverSurfaceSpecPatch::assetId),
    patchField(&CoverSurfaceSpec::crop, &CoverSurfaceSpecPatch::crop),
};

constexpr std::tuple kBaseFields{
    patchField(&CoverElement::id, &CoverElementPatch::id),
    patchField(&CoverElement::surface, &CoverElementPatch::surface),
    patchField(&CoverElement::sortOrder, &CoverElementPatch::sortOrder),
    patchField(&CoverElement::x, &CoverElementPatch::x),
    patchField(&CoverElement::y, &CoverElementPatch::y),
    patchField(&CoverElement::width, &CoverElementPatch::width),
    patchField(&CoverElement::height, &CoverElementPatch::height),
    patchField(&CoverElement::rotationDegrees, &CoverElementPatch::rotationDegrees),
    patchField(&CoverElement::opacity, &CoverElementPatch::opacity),
    patchField(&CoverElement::locked, &CoverElementPatch::locked),
};

constexpr std::tuple kTextFields{
    patchField(&CoverTextElement::text, &CoverTextElementPatch::text),
    patchField(&CoverTextElement::fontKey, &CoverTextElementPatch::fontKey),
    patchField(&CoverTextElement::fontSizePt, &CoverTextElementPatch::fontSizePt),
    patchField(&CoverTextElement::lineHeight, &CoverTextElementPatch::lineHeight),
    patchField(&CoverTextElement::letterSpacingPt, &CoverTextElementPatch::letterSpacingPt),
    patchField(&CoverTextElement::bold, &CoverTextElementPatch::bold),
    patchField(&CoverTextElement::italic, &CoverTextElementPatch::italic),
    patchField(&CoverTextElement::color, &CoverTextElementPatch::color),
    patchField(&CoverTextElement::alignment, &CoverTextElementPatch::alignment),
};

constexpr std::tuple kImageFields{
    patchField(&CoverImageElement::assetId, &CoverImageElementPatch::assetId),
    patchField(&CoverImageElement::crop, &CoverImageElementPatch::crop),
    patchField(&CoverImageElement::fit, &CoverImageElementPatch::fit),
    patchField(&CoverImageElement::altTextOverride, &CoverImageElementPatch::altTextOverride),
};

constexpr std::tuple kPaginationFields{
    patchField(&ProseCoverPagination::mode, &ProseCoverPaginationPatch::mode),
    patchField(&ProseCoverPagination::draftId, &ProseCoverPaginationPatch::draftId),
    patchField(&ProseCoverPagination::manualPageCount, &ProseCoverPaginationPatch::manualPageCount),
    patchField(&ProseCoverPagination::lastCalculated, &ProseCoverPaginationPatch::lastCalculated),
};

constexpr std::tuple kCompositionFields{
    patchField(&CoverComposition::paperPreset, &CoverCompositionPatch::paperPreset),
    patchField(&CoverComposition::customCaliperPtPerPage, &CoverCompositionPatch::customCaliperPtPerPage),
    patchField(&CoverComposition::bleedPt, &CoverCompositionPatch::bleedPt),
    patchField(&CoverComposition::safeMarginPt, &CoverCompositionPatch::safeMarginPt),
    patchField(&CoverComposition::front, &CoverCompositionPatch::front),
    patchField(&CoverComposition::back, &CoverCompositionPatch::back),
    patchField(&CoverComposition::spine, &CoverCompositionPatch::spine),
    patchField(&CoverComposition::elements, &CoverCompositionPatch::elements),
    patchField(&CoverComposition::showBarcodeGuide, &CoverCompositionPatch::showBarcodeGuide),
    patchField(&CoverComposition::prosePagination, &CoverCompositionPatch::prosePagination),
};

// An element of either kind with the fields both kinds share replaced.
template<typename Kind>
Kind withBase(Kind element, const CoverElement &base)
{
    static_cast<CoverElement &>(element) = base;
    return element;
}

bool isFontKey(const QString &key)
{
    const auto fonts = FontLibrary::all();
    return std::any_of(fonts.begin(), fonts.end(), [&](const BookFont &font) { return font.key == key; });
}

} // namespace

// Crops ---------------------------------------------------------------------------------------

bool PrintCoverCrop::isWithinPicture() const
{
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
    return applyPatch(*this, patch, kSurfaceFields);
}

CoverSurfaceSpec CoverSurfaceSpec::validated() const
{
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
    map["background"] = textJson(background.toUpper());
    map["assetId"] = optionalTextJson(assetId);
    map["crop"] = crop.toJson();
    return map;
}

Json CoverSurfaceSpec::toSpineJson() const
{
    Json map = Json::object();
    map["background"] = textJson(background.toUpper());
    return map;
}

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
    CoverElement result = *this;
    result.id = checkedUuid(id, QStringLiteral("id"));
    if (sortOrder < 0)
        fail(QStringLiteral("sortOrder"), QString(), qint64(sortOrder));
    return result;
}

bool CoverElement::baseEquals(const CoverElement &other) const
{
    return fieldsEqual(*this, other, kBaseFields);
}

size_t CoverElement::baseHash(size_t seed) const
{
    return qHashMulti(seed, id, static_cast<int>(surface), qint64(sortOrder), x, y, width, height, rotationDegrees,
                      opacity, locked);
}

namespace {

// The geometry checks of both kinds, after the id and order.
void checkGeometry(const CoverElement &element, CoverElementType type)
{
    if (!allFinite({element.x, element.y, element.width, element.height, element.rotationDegrees, element.opacity}))
        fail(QStringLiteral("element"), QStringLiteral("Geometry must be finite."), elementText(element, type));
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
    return withBase(applyPatch(*this, patch, kTextFields), applyPatch<CoverElement>(*this, patch.base, kBaseFields));
}

CoverTextElement CoverTextElement::validated() const
{
    CoverTextElement result = withBase(*this, validateBase());
    checkGeometry(*this, CoverElementType::text);
    if (text.trimmed().isEmpty())
        fail(QStringLiteral("text"), QStringLiteral("Text cannot be empty."), text);
    if (!isFontKey(fontKey))
        fail(QStringLiteral("fontKey"), QStringLiteral("Unsupported font."), fontKey);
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
    return a.baseEquals(b) && fieldsEqual(a, b, kTextFields);
}

CoverImageElement CoverImageElement::copyWith(const CoverImageElementPatch &patch) const
{
    return withBase(applyPatch(*this, patch, kImageFields), applyPatch<CoverElement>(*this, patch.base, kBaseFields));
}

CoverImageElement CoverImageElement::validated() const
{
    CoverImageElement result = withBase(*this, validateBase());
    checkGeometry(*this, CoverElementType::image);
    result.assetId = checkedUuid(assetId, QStringLiteral("assetId"));
    result.crop = crop.validated();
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
    const std::optional<QString> alt = altTextOverride ? std::optional(altTextOverride->trimmed()) : std::nullopt;
    map["altTextOverride"] = alt && !alt->isEmpty() ? textJson(*alt) : Json(nullptr);
    return map;
}

bool operator==(const CoverImageElement &a, const CoverImageElement &b)
{
    return a.baseEquals(b) && fieldsEqual(a, b, kImageFields);
}

const CoverElement &coverElementBase(const AnyCoverElement &element)
{
    return std::visit([](const auto &kind) -> const CoverElement & { return kind; }, element);
}

CoverElementType coverElementType(const AnyCoverElement &element)
{
    return std::holds_alternative<CoverTextElement>(element) ? CoverElementType::text : CoverElementType::image;
}

AnyCoverElement validatedCoverElement(const AnyCoverElement &element)
{
    return std::visit([](const auto &kind) -> AnyCoverElement { return kind.validated(); }, element);
}

Json coverElementToJson(const AnyCoverElement &element)
{
    return std::visit([](const auto &kind) { return kind.toJson(); }, element);
}

AnyCoverElement coverElementFromJson(const Json &map)
{
    const auto type = readEnum<CoverElementType>(member(&map, "type"), QStringLiteral("type"), std::nullopt);
    if (type == CoverElementType::text)
    {
        CoverTextElement element;
        readBase(element, map);
        readField(map, "text", element.text);
        readField(map, "fontKey", element.fontKey);
        readField(map, "fontSizePt", element.fontSizePt);
        readField(map, "lineHeight", element.lineHeight);
        readField(map, "letterSpacingPt", element.letterSpacingPt, 0.0);
        readField(map, "bold", element.bold, false);
        readField(map, "italic", element.italic, false);
        readField(map, "color", element.color);
        readField(map, "alignment", element.alignment);
        return element.validated();
    }
    CoverImageElement element;
    readBase(element, map);
    readField(map, "assetId", element.assetId);
    element.crop = optionalCrop(map);
    readField(map, "fit", element.fit, CoverImageFit::cover);
    element.altTextOverride = readOptionalTrimmedString(member(&map, "altTextOverride"));
    return element.validated();
}

// Pagination ----------------------------------------------------------------------------------

CoverPaginationCache CoverPaginationCache::validated() const
{
    const QRegularExpression fingerprint(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!fingerprint.match(inputFingerprint).hasMatch())
        fail(QStringLiteral("inputFingerprint"), QString(), inputFingerprint);
    if (pageCount <= 0)
        fail(QStringLiteral("pageCount"), QString(), qint64(pageCount));
    CoverPaginationCache result = *this;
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
    readField(map, "inputFingerprint", cache.inputFingerprint);
    readField(map, "pageCount", cache.pageCount);
    cache.calculatedAt = readDateTime(member(&map, "calculatedAt"));
    return cache.validated();
}

ProseCoverPagination ProseCoverPagination::copyWith(const ProseCoverPaginationPatch &patch) const
{
    return applyPatch(*this, patch, kPaginationFields);
}

ProseCoverPagination ProseCoverPagination::validated() const
{
    if (mode == CoverPageCountMode::manual && !(manualPageCount && *manualPageCount >= 1))
        fail(QStringLiteral("manualPageCount"), QString(), optionalValue(manualPageCount));
    if (mode == CoverPageCountMode::automatic && manualPageCount)
        fail(QStringLiteral("manualPageCount"), QStringLiteral("Automatic pagination cannot store a manual count."),
             qint64(*manualPageCount));
    ProseCoverPagination result = *this;
    if (draftId)
        result.draftId = checkedUuid(*draftId, QStringLiteral("draftId"));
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
    readField(map, "mode", pagination.mode, CoverPageCountMode::automatic);
    pagination.draftId = readOptionalUuid(member(&map, "draftId"), QStringLiteral("draftId"));
    pagination.manualPageCount = readOptionalInteger(member(&map, "manualPageCount"));
    const Json *cache = member(&map, "lastCalculated");
    if (!isAbsent(cache))
        pagination.lastCalculated =
            CoverPaginationCache::fromJson(*readMap(cache, QStringLiteral("lastCalculated"), false));
    return pagination.validated();
}

// Compositions --------------------------------------------------------------------------------

CoverComposition CoverComposition::copyWith(const CoverCompositionPatch &patch) const
{
    return applyPatch(*this, patch, kCompositionFields);
}

CoverComposition CoverComposition::validated() const
{
    if (!allFinite({bleedPt, safeMarginPt}) || bleedPt < 0 || safeMarginPt < 0)
        fail(QStringLiteral("composition"), QStringLiteral("Invalid measurements."), QStringLiteral("CoverComposition"));
    const bool caliperFine = customCaliperPtPerPage ? std::isfinite(*customCaliperPtPerPage) && *customCaliperPtPerPage > 0
                                                    : paperPreset != PrintCoverPaperPreset::custom;
    if (!caliperFine)
        fail(QStringLiteral("customCaliperPtPerPage"), QString(), optionalValue(customCaliperPtPerPage));

    CoverComposition result = *this;
    result.front = front.validated();
    result.back = back.validated();
    result.spine = spine.validated();
    if (spine.assetId)
        fail(QStringLiteral("spine.assetId"), QString(), *spine.assetId);

    result.elements.clear();
    result.elements.reserve(elements.size());
    for (const AnyCoverElement &element : elements)
        result.elements.push_back(validatedCoverElement(element));

    QSet<QString> ids;
    for (const AnyCoverElement &element : result.elements)
    {
        const QString &id = coverElementBase(element).id;   // lower case by now
        if (ids.contains(id))
            fail(QStringLiteral("element.id"), QStringLiteral("Duplicate ID."), id);
        ids.insert(id);
    }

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
            fail(QString::fromLatin1(name.data(), qsizetype(name.size())) + QStringLiteral(".sortOrder"),
                 QStringLiteral("Orders must be unique and contiguous from zero."), sorted);
        }
    }

    if (prosePagination)
        result.prosePagination = prosePagination->validated();
    return result;
}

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
    if (isAbsent(version) || isWholeNumber(*version, 1))
        return fromVersionOne(map);
    if (!isWholeNumber(*version, 2))
        fail(QStringLiteral("version"), QString(), errorValue(version));
    return fromVersionTwo(map);
}

CoverComposition CoverComposition::fromVersionTwo(const Json &map)
{
    const Json *surfaces = requiredMap(map, "surfaces", QStringLiteral("surfaces"));
    const Json *items = member(&map, "elements");
    if (items == nullptr || !items->is_array())
        fail(QStringLiteral("elements"), QString(), errorValue(items));

    CoverComposition composition;
    readField(map, "paperPreset", composition.paperPreset, PrintCoverPaperPreset::kdpWhite);
    composition.customCaliperPtPerPage = readOptionalNumber(member(&map, "customCaliperPtPerPage"));
    readField(map, "bleedPt", composition.bleedPt, 9.0);
    readField(map, "safeMarginPt", composition.safeMarginPt, 18.0);
    composition.front = CoverSurfaceSpec::fromJson(*requiredMap(*surfaces, "front", QStringLiteral("front")));
    composition.back = CoverSurfaceSpec::fromJson(*requiredMap(*surfaces, "back", QStringLiteral("back")));
    composition.spine = CoverSurfaceSpec::fromJson(*requiredMap(*surfaces, "spine", QStringLiteral("spine")));
    for (const Json &item : *items)
        composition.elements.push_back(coverElementFromJson(*readMap(&item, QStringLiteral("element"), false)));
    readField(map, "showBarcodeGuide", composition.showBarcodeGuide, true);
    const Json *pagination = member(&map, "prosePagination");
    if (!isAbsent(pagination))
        composition.prosePagination =
            ProseCoverPagination::fromJson(*readMap(pagination, QStringLiteral("prosePagination"), false));
    return composition.validated();
}

// Hashes --------------------------------------------------------------------------------------

size_t qHash(const PrintCoverCrop &crop, size_t seed)
{
    return qHashMulti(seed, crop.x, crop.y, crop.width, crop.height);
}

size_t qHash(const CoverSurfaceSpec &surface, size_t seed)
{
    return qHashMulti(seed, surface.background, optionalHash(surface.assetId, seed), surface.crop);
}

size_t qHash(const CoverTextElement &element, size_t seed)
{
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
    return std::visit([&](const auto &kind) { return qHashMulti(seed, int(element.index()), kind); }, element);
}

size_t qHash(const CoverPaginationCache &cache, size_t seed)
{
    return qHashMulti(seed, cache.inputFingerprint, qint64(cache.pageCount),
                      qint64(cache.calculatedAt.microsecondsSinceEpoch()));
}

size_t qHash(const ProseCoverPagination &pagination, size_t seed)
{
    return qHashMulti(seed, static_cast<int>(pagination.mode), optionalHash(pagination.draftId, seed),
                      pagination.manualPageCount ? qint64(*pagination.manualPageCount) : qint64(-1),
                      optionalHash(pagination.lastCalculated, seed));
}

size_t qHash(const CoverComposition &composition, size_t seed)
{
    size_t hash = qHashMulti(seed, static_cast<int>(composition.paperPreset),
                             composition.customCaliperPtPerPage ? *composition.customCaliperPtPerPage : -1.0,
                             composition.bleedPt, composition.safeMarginPt, composition.front, composition.back,
                             composition.spine, composition.showBarcodeGuide,
                             optionalHash(composition.prosePagination, seed));
    for (const AnyCoverElement &element : composition.elements)
        hash = qHash(element, hash);
    return hash;
}

} // namespace brevadine::exporter
