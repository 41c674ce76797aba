// export/cover/print_cover_spec.cpp: the version-one settings and their migration.
#include "export/cover/print_cover_spec.h"

#include "export/cover/canonical_json.h"
#include "export/cover/cover_json_reading.h"
#include "export/errors.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace brevadine::exporter {

using common::Json;
using namespace cover_json;

namespace {

// Reads, checks and writes the flat version-one cover settings, and converts them to a
// composition. Reading goes through small helpers that differ in strictness: some raise a type
// error that names the field, others fall back to a default. Whatever they accept still has to
// pass validated, which the reader calls last. Migration starts from that checked result, spreads
// it over the front, back and spine surfaces, and validates the composition again under its own
// rules.
[[noreturn]] void typeFailure(const char *field, const char *expected)
{
    throw TypeError(QStringLiteral("%1: Expected %2.").arg(QLatin1String(field), QLatin1String(expected)));
}

// Returns null for an absent value, so callers test one pointer; a present value of another type
// raises the error.
const Json *stringOrAbsent(const Json &map, const char *key)
{
    const Json *value = member(&map, key);
    if (!isAbsent(value) && !value->is_string())
        typeFailure(key, "a string");
    return isAbsent(value) ? nullptr : value;
}

std::optional<QString> optionalString(const Json &map, const char *key)
{
    const Json *value = stringOrAbsent(map, key);
    if (value == nullptr)
        return std::nullopt;
    const auto &text = value->get_ref<const Json::string_t &>();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A value that is not a number is ignored: a bleedPt stored as the string "12" reads as the
// default 9.
double numberOr(const Json &map, const char *key, double fallback)
{
    const Json *value = member(&map, key);
    return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

// Upper case gives #ffcc00 and #FFCC00 one form, so settings that differ only in case compare
// equal. The text is not checked as a colour here; validated does that.
QString colorOr(const Json &map, const char *key, const char *fallback)
{
    const Json *value = member(&map, key);
    if (value == nullptr || !value->is_string())
        return QString::fromLatin1(fallback);
    const auto &text = value->get_ref<const Json::string_t &>();
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toUpper();
}

// An absent crop is read from an empty object, so its defaults stay defined in the crop's own
// reader.
PrintCoverCrop cropOf(const Json &map, const char *key)
{
    const Json *value = member(&map, key);
    if (isAbsent(value))
        return PrintCoverCrop::fromJson(Json::object());
    if (!value->is_object())
        typeFailure(key, "an object");
    return PrintCoverCrop::fromJson(*value);
}

bool isColor(const QString &text)
{
    // Exactly six hex digits are required, so #FFF and forms with alpha digits are refused.
    return QRegularExpression(QStringLiteral("^#[0-9A-Fa-f]{6}$")).match(text).hasMatch();
}

QString specText()
{
    return QStringLiteral("PrintCoverSpec");
}

} // namespace

// The named papers ignore the custom caliper. For example, 200 kdpWhite pages make a spine of 200
// * 0.162144 = 32.4288 points.
double PrintCoverSpec::caliperPtPerPage() const
{
    switch (paperPreset)
    {
    case PrintCoverPaperPreset::kdpWhite:
    case PrintCoverPaperPreset::kdpStandardColor: return 0.162144;
    case PrintCoverPaperPreset::kdpCream: return 0.18;
    case PrintCoverPaperPreset::kdpPremiumColor: return 0.168984;
    case PrintCoverPaperPreset::custom: break;
    }
    // The dereference below needs a value, so custom paper without one has to end in the error
    // here.
    if (!customCaliperPtPerPage)
        fail(QStringLiteral("customCaliperPtPerPage"), QString(), QVariant());
    return *customCaliperPtPerPage;
}

// Returns a copy with nothing corrected. Crops are checked first, then measurements, caliper and
// colours, so the first broken rule decides which error the caller gets.
PrintCoverSpec PrintCoverSpec::validated() const
{
    (void)frontCrop.validated();
    (void)backCrop.validated();
    // NaN compares false with everything and would slip past the bleed and margin tests, hence the
    // finite checks. Bleed and margin may be zero; the font size may not.
    if (!std::isfinite(bleedPt) || !std::isfinite(safeMarginPt) || !std::isfinite(spineFontSizePt) || bleedPt < 0
        || safeMarginPt < 0 || !(spineFontSizePt > 0))
        fail(QStringLiteral("spec"), QStringLiteral("Invalid cover measurements."), specText());
    // The caliper is examined for custom paper only, so a value left beside a named paper is kept
    // and does not cause an error.
    if (paperPreset == PrintCoverPaperPreset::custom
        && !(customCaliperPtPerPage && std::isfinite(*customCaliperPtPerPage) && *customCaliperPtPerPage > 0))
        fail(QStringLiteral("customCaliperPtPerPage"), QString(),
             customCaliperPtPerPage ? QVariant(*customCaliperPtPerPage) : QVariant());
    for (const QString *color : {&frontBackground, &backBackground, &spineBackground, &spineTextColor})
        if (!isColor(*color))
            fail(QStringLiteral("color"), QString(), *color);
    return *this;
}

// Does not validate. Each key is written, with null for an unset optional, and colours are put in
// the upper case that reading produces.
Json PrintCoverSpec::toJson() const
{
    const auto optionalText = [](const std::optional<QString> &text) {
        return text ? Json(text->toStdString()) : Json(nullptr);
    };
    Json map = Json::object();
    map["version"] = 1;
    map["paperPreset"] = std::string(coverEnumName(paperPreset));
    map["customCaliperPtPerPage"] = customCaliperPtPerPage ? Json(*customCaliperPtPerPage) : Json(nullptr);
    map["bleedPt"] = bleedPt;
    map["safeMarginPt"] = safeMarginPt;
    map["frontAssetId"] = optionalText(frontAssetId);
    map["backAssetId"] = optionalText(backAssetId);
    map["frontCrop"] = frontCrop.toJson();
    map["backCrop"] = backCrop.toJson();
    map["frontBackground"] = frontBackground.toUpper().toStdString();
    map["backBackground"] = backBackground.toUpper().toStdString();
    map["spineBackground"] = spineBackground.toUpper().toStdString();
    // The spine text passes through the same conversion as on reading, so both directions follow
    // one rule. The function takes a pointer, so the value needs a named variable.
    const Json spineTextValue = optionalText(spineText);
    map["spineText"] = optionalText(textOfAnyValue(&spineTextValue));
    map["spineTextColor"] = spineTextColor.toUpper().toStdString();
    map["spineFontSizePt"] = spineFontSizePt;
    map["showBarcodeGuide"] = showBarcodeGuide;
    return map;
}

PrintCoverSpec PrintCoverSpec::fromJson(const Json &map)
{
    (void)readMap(&map, QStringLiteral("spec"), false);
    PrintCoverSpec spec;
    // The paper's type is checked before the version, and its name after it, so with several bad
    // fields this order decides which error is raised.
    const std::optional<QString> preset = optionalString(map, "paperPreset");
    const Json *version = member(&map, "version");
    // A missing version counts as version one; a present value other than 1 is refused.
    if (!isAbsent(version) && !isWholeNumber(*version, 1))
        fail(QStringLiteral("version"), QString(), errorValue(version));
    const QString presetName = preset.value_or(QStringLiteral("kdpWhite"));
    const std::optional<PrintCoverPaperPreset> known =
        coverEnumFromName<PrintCoverPaperPreset>(presetName.toStdString());
    // A string that names no known paper is an error, with no fallback to kdpWhite; that default
    // serves only an absent preset.
    if (!known)
        fail(QStringLiteral("paperPreset"), QString(), presetName);
    spec.paperPreset = *known;
    // A caliper that is not a number stays unset, which becomes an error in validated only when
    // the paper is custom.
    if (const Json *caliper = member(&map, "customCaliperPtPerPage"); caliper != nullptr && caliper->is_number())
        spec.customCaliperPtPerPage = caliper->get<double>();
    spec.bleedPt = numberOr(map, "bleedPt", 9);
    spec.safeMarginPt = numberOr(map, "safeMarginPt", 18);
    spec.frontAssetId = optionalString(map, "frontAssetId");
    spec.backAssetId = optionalString(map, "backAssetId");
    spec.frontCrop = cropOf(map, "frontCrop");
    spec.backCrop = cropOf(map, "backCrop");
    spec.frontBackground = colorOr(map, "frontBackground", "#FFFFFF");
    spec.backBackground = colorOr(map, "backBackground", "#FFFFFF");
    spec.spineBackground = colorOr(map, "spineBackground", "#FFFFFF");
    spec.spineText = textOfAnyValue(member(&map, "spineText"));
    spec.spineTextColor = colorOr(map, "spineTextColor", "#000000");
    spec.spineFontSizePt = numberOr(map, "spineFontSizePt", 12);
    const Json *barcode = member(&map, "showBarcodeGuide");
    if (!isAbsent(barcode) && !barcode->is_boolean())
        typeFailure("showBarcodeGuide", "a boolean");
    // An absent setting shows the guide, and the short circuit keeps get from running on a missing
    // value.
    spec.showBarcodeGuide = isAbsent(barcode) || barcode->get<bool>();
    return spec.validated();
}

// Takes the stored map and not a parsed spec, because the title's id is derived from that map.
CoverComposition CoverComposition::fromVersionOne(const Json &map)
{
    const PrintCoverSpec spec = PrintCoverSpec::fromJson(map);
    CoverComposition composition;
    composition.paperPreset = spec.paperPreset;
    composition.customCaliperPtPerPage = spec.customCaliperPtPerPage;
    composition.bleedPt = spec.bleedPt;
    composition.safeMarginPt = spec.safeMarginPt;
    composition.showBarcodeGuide = spec.showBarcodeGuide;
    composition.front = CoverSurfaceSpec{spec.frontBackground, spec.frontAssetId, spec.frontCrop};
    composition.back = CoverSurfaceSpec{spec.backBackground, spec.backAssetId, spec.backCrop};
    // Version one has no picture or crop for the spine, so only its background carries over.
    composition.spine = CoverSurfaceSpec{spec.spineBackground, std::nullopt, PrintCoverCrop()};
    if (spec.spineText)
    {
        // Derived from the stored settings, so each reading of them gives the same element.
        CoverTextElement title;
        // The id depends on the whole map and not just the title, so a change to the bleed alone
        // also changes the input it is made from.
        title.id = stableUuid(QString::fromStdString(canonicalJson(map)));
        title.surface = CoverSurface::spine;
        title.sortOrder = 0;
        title.x = 0;
        title.y = 0;
        title.width = 1;
        title.height = 1;
        // The quarter turn makes the title run along the spine's height instead of across its
        // narrow width.
        title.rotationDegrees = 90;
        title.text = *spec.spineText;
        title.fontKey = QStringLiteral("liberationSerif");
        title.fontSizePt = spec.spineFontSizePt;
        title.lineHeight = 1.2;
        title.color = spec.spineTextColor;
        title.alignment = CoverTextAlignment::center;
        composition.elements.push_back(title);
    }
    return composition.validated();
}

// Covers the same fields that equality compares. A field mixed in here but left out of the
// comparison would let equal settings hash differently.
size_t qHash(const PrintCoverSpec &spec, size_t seed)
{
    // The marker keeps an absent text apart from an empty one. The caliper's -1 below plays the
    // same part, as validation refuses that value for custom paper.
    const auto optionalText = [](const std::optional<QString> &text) { return text ? *text : QStringLiteral("\x01"); };
    return qHashMulti(seed, static_cast<int>(spec.paperPreset),
                      spec.customCaliperPtPerPage ? *spec.customCaliperPtPerPage : -1.0, spec.bleedPt,
                      spec.safeMarginPt, optionalText(spec.frontAssetId), optionalText(spec.backAssetId),
                      spec.frontCrop, spec.backCrop, spec.frontBackground, spec.backBackground,
                      spec.spineBackground, optionalText(spec.spineText), spec.spineTextColor, spec.spineFontSizePt,
                      spec.showBarcodeGuide);
}

} // namespace brevadine::exporter
