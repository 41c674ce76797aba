// export/cover/cover_templates.cpp
#include "export/cover/cover_templates.h"

#include "export/errors.h"

namespace brevadine::exporter {
namespace {

// The spaces belong to the joiner, since designed() adds none of its own between title and
// creator.
const QString kBullet = QStringLiteral("  \u2022  ");
const QString kBar = QStringLiteral("  |  ");

// One template's typography: the four texts differ only in these values.
struct TextStyle
{
    // The styles below are filled by position, and six of the members are doubles, so the order
    // here must not change without changing every initializer. In each template x + width and y +
    // height stay below 1; 0.1 and 0.8, for example, leave 0.1 free on the other side.
    double x, y, width, height;
    QString fontKey;
    double sizePt;
    double letterSpacingPt;
    bool bold;
    QString color;
    CoverTextAlignment alignment;
};

// What the templates have in common is fixed here: full opacity, unlocked, not italic. A template
// that is to differ in one of these needs a new TextStyle member or parameter.
CoverTextElement textElement(const QString &id, CoverSurface surface, std::int64_t sortOrder, const QString &text,
                             const TextStyle &style, double lineHeight, double rotation = 0)
{
    CoverTextElement element;
    element.id = id;
    element.surface = surface;
    element.sortOrder = sortOrder;
    element.x = style.x;
    element.y = style.y;
    element.width = style.width;
    element.height = style.height;
    element.rotationDegrees = rotation;
    element.opacity = 1;
    element.locked = false;
    element.text = text;
    element.fontKey = style.fontKey;
    element.fontSizePt = style.sizePt;
    element.lineHeight = lineHeight;
    element.letterSpacingPt = style.letterSpacingPt;
    element.bold = style.bold;
    element.italic = false;
    element.color = style.color;
    element.alignment = style.alignment;
    return element;
}

struct Typography
{
    // Designs fill this by position as well: two nested styles, then font, spine size, spine
    // weight, spine colour and description colour.
    TextStyle title;
    TextStyle creator;
    QString fontKey;          // the spine's and the description's
    double spineSizePt;
    bool spineBold;
    QString spineColor;
    QString descriptionColor;
};

// Without an asset id the surface carries its background alone. The crop is set either way and
// covers the whole picture: for 1200 by 1600 pixels cropRectInPixels turns it into 0, 0, 1200,
// 1600.
CoverSurfaceSpec surface(const QString &background, std::optional<QString> assetId = std::nullopt)
{
    CoverSurfaceSpec spec;
    spec.background = background;
    spec.assetId = std::move(assetId);
    spec.crop = PrintCoverCrop{0, 0, 1, 1};
    return spec;
}

// Only the print settings of the replaced design survive.
CoverComposition preserveTechnical(const CoverComposition &current, CoverSurfaceSpec front, CoverSurfaceSpec back,
                                   CoverSurfaceSpec spine, QList<AnyCoverElement> elements)
{
    // Starts from a default composition rather than a copy of the current one, so old artwork and
    // elements cannot slip through. A print setting added to the composition later is lost on a
    // template change until it is copied here.
    CoverComposition next;
    next.paperPreset = current.paperPreset;
    next.customCaliperPtPerPage = current.customCaliperPtPerPage;
    next.bleedPt = current.bleedPt;
    next.safeMarginPt = current.safeMarginPt;
    next.showBarcodeGuide = current.showBarcodeGuide;
    next.prosePagination = current.prosePagination;
    next.front = std::move(front);
    next.back = std::move(back);
    next.spine = std::move(spine);
    next.elements = std::move(elements);
    return next;
}

// Title, creator, spine text, back description: the ids are drawn in that order.
QList<AnyCoverElement> texts(const CoverTemplateInput &input, const Typography &typography, const QString &spineText)
{
    // Four ids are drawn whatever the texts say, so newId must hold a callable; an empty
    // std::function throws when called. Validation refuses an id that repeats.
    const QString titleId = input.newId();
    const QString creatorId = input.newId();
    const QString spineId = input.newId();
    const QString descriptionId = input.newId();
    // Spine and description have the same box in every design; only font, colours and the spine's
    // size and weight come from the typography.
    const TextStyle spine{0.05, 0.1, 0.9, 0.8, typography.fontKey, typography.spineSizePt, 0, typography.spineBold,
                          typography.spineColor, CoverTextAlignment::center};
    const TextStyle description{0.12, 0.18, 0.76, 0.55, typography.fontKey, 13, 0, false,
                                typography.descriptionColor, CoverTextAlignment::left};
    QList<AnyCoverElement> elements;
    // The sort order counts within one surface: the front has 0 and 1, while spine and back each
    // start again at 0. Only the spine text is rotated, by 90 degrees, to run along the narrow
    // strip.
    elements << textElement(titleId, CoverSurface::front, 0, input.resolvedTitle(), typography.title, 1.2)
             << textElement(creatorId, CoverSurface::front, 1, input.resolvedCreator(), typography.creator, 1.2)
             << textElement(spineId, CoverSurface::spine, 0, spineText, spine, 1.2, 90)
             << textElement(descriptionId, CoverSurface::back, 0, QStringLiteral("Add your book description"), description, 1.4);
    return elements;
}

// A design's backgrounds and texts; the spine joins title and creator with the joiner, or
// carries the title alone when it has none.
struct Design
{
    // Filled by position too. The four strings after the typography are all QString, so a colour
    // and the joiner could change places without a compile error.
    Typography typography;
    QString front;
    QString back;
    QString spine;
    QString spineJoiner;
};

CoverComposition designed(const CoverTemplateInput &input, const Design &design, std::optional<QString> frontAssetId = std::nullopt)
{
    // Uses the resolved texts, so placeholders reach the spine as well: the title "Harbour"
    // without a creator and with the bar joiner gives "Harbour  |  AUTHOR NAME".
    const QString spineText = design.spineJoiner.isEmpty() ? input.resolvedTitle()
                                                           : input.resolvedTitle() + design.spineJoiner + input.resolvedCreator();
    // Only the front can receive an asset; back and spine are plain colours in every design.
    return preserveTechnical(input.current, surface(design.front, std::move(frontAssetId)), surface(design.back),
                             surface(design.spine), texts(input, design.typography, spineText));
}

CoverComposition buildClassic(const CoverTemplateInput &input)
{
    const QString serif = QStringLiteral("liberationSerif");
    const QString paper = QStringLiteral("#FAF8F5");
    // The outer braces are the Design and the next ones its Typography, whose first two rows are
    // the title and the creator. The title box ends at 0.48 of the height and the creator begins
    // at 0.68, so the two do not overlap.
    return designed(input, {{{0.1, 0.22, 0.8, 0.26, serif, 32, 0, true, QStringLiteral("#1A1A1A"), CoverTextAlignment::center},
                              {0.1, 0.68, 0.8, 0.14, serif, 18, 0, false, QStringLiteral("#333333"), CoverTextAlignment::center},
                              serif, 13, false, QStringLiteral("#1A1A1A"), QStringLiteral("#2C2C2C")},
                             paper, paper, paper, kBullet});
}

CoverComposition buildModern(const CoverTemplateInput &input)
{
    const QString sans = QStringLiteral("liberationSans");
    const QString slate = QStringLiteral("#0F172A");
    // The only design with letter spacing: 1 pt for the title and 1.5 pt for the creator.
    return designed(input, {{{0.1, 0.14, 0.8, 0.36, sans, 36, 1, true, QStringLiteral("#F8FAFC"), CoverTextAlignment::left},
                              {0.1, 0.76, 0.8, 0.12, sans, 15, 1.5, false, QStringLiteral("#94A3B8"), CoverTextAlignment::left},
                              sans, 12, false, QStringLiteral("#E2E8F0"), QStringLiteral("#CBD5E1")},
                             slate, slate, slate, kBar});
}

CoverComposition buildBoldColor(const CoverTemplateInput &input)
{
    const QString sans = QStringLiteral("liberationSans");
    const QString zinc = QStringLiteral("#18181B");
    // The empty joiner makes designed() put the title alone on the spine. Only the front is
    // crimson; back and spine share the dark tone.
    return designed(input, {{{0.08, 0.15, 0.84, 0.45, sans, 44, 0, true, QStringLiteral("#FFFFFF"), CoverTextAlignment::left},
                              {0.08, 0.74, 0.84, 0.14, sans, 18, 0, true, QStringLiteral("#FDE047"), CoverTextAlignment::left},
                              sans, 13, true, QStringLiteral("#FFFFFF"), QStringLiteral("#E4E4E7")},
                             QStringLiteral("#BE123C"), zinc, zinc, QString()});
}

CoverComposition buildFullBleedArtwork(const CoverTemplateInput &input)
{
    // An id of spaces alone counts as missing. The trimmed id goes into the design, while the
    // refusal carries the text as it was given.
    const QString assetId = input.assetId.value_or(QString()).trimmed();
    // Checked before any id is drawn.
    if (assetId.isEmpty())
        throw ArgumentError(QStringLiteral("Full-Bleed Artwork requires a selected illustration asset."),
                            QStringLiteral("assetId"), input.assetId.value_or(QString()));
    const QString sans = QStringLiteral("liberationSans");
    const QString zinc = QStringLiteral("#18181B");
    return designed(input, {{{0.1, 0.12, 0.8, 0.28, sans, 32, 0, true, QStringLiteral("#FFFFFF"), CoverTextAlignment::center},
                              {0.1, 0.78, 0.8, 0.12, sans, 16, 0, true, QStringLiteral("#F1F5F9"), CoverTextAlignment::center},
                              sans, 12, false, QStringLiteral("#FFFFFF"), QStringLiteral("#E2E8F0")},
                             zinc, zinc, zinc, kBullet},
                    assetId);
}

// Draws no ids and reads neither title nor creator, so it works without an id source. The result
// meets the conditions of isVisuallyBlank.
CoverComposition buildBlank(const CoverTemplateInput &input)
{
    const QString white = QStringLiteral("#FFFFFF");
    return preserveTechnical(input.current, surface(white), surface(white), surface(white), {});
}

// The rows must stand in the order of the CoverTemplateKey enumerators, because byKey uses the key
// as an index. Builders never read their row, so a colour or font changed here does not reach the
// composition they build.
const std::array<CoverTemplate, 5> kTemplates{{
    {CoverTemplateKey::classic, QStringLiteral("Classic"),
     QStringLiteral("Restrained serif typography with centered title and back description."), false, false,
     QStringLiteral("#FAF8F5"), QStringLiteral("#FAF8F5"), QStringLiteral("#FAF8F5"), QStringLiteral("#1A1A1A"),
     QStringLiteral("#4B5563"), QStringLiteral("liberationSerif"), CoverTextAlignment::center, &buildClassic},
    {CoverTemplateKey::modern, QStringLiteral("Modern"),
     QStringLiteral("Asymmetric sans-serif typography with high contrast and dark surfaces."), false, false,
     QStringLiteral("#0F172A"), QStringLiteral("#0F172A"), QStringLiteral("#0F172A"), QStringLiteral("#F8FAFC"),
     QStringLiteral("#94A3B8"), QStringLiteral("liberationSans"), CoverTextAlignment::left, &buildModern},
    {CoverTemplateKey::boldColor, QStringLiteral("Bold Color"),
     QStringLiteral("Saturated crimson front cover with oversized high-contrast title text."), false, false,
     QStringLiteral("#BE123C"), QStringLiteral("#18181B"), QStringLiteral("#18181B"), QStringLiteral("#FFFFFF"),
     QStringLiteral("#FDE047"), QStringLiteral("liberationSans"), CoverTextAlignment::left, &buildBoldColor},
    {CoverTemplateKey::fullBleedArtwork, QStringLiteral("Full-Bleed Artwork"),
     QStringLiteral("Uses selected illustration for the front cover with overlaid text."), true, false,
     QStringLiteral("#18181B"), QStringLiteral("#18181B"), QStringLiteral("#18181B"), QStringLiteral("#FFFFFF"),
     QStringLiteral("#F1F5F9"), QStringLiteral("liberationSans"), CoverTextAlignment::center, &buildFullBleedArtwork},
    {CoverTemplateKey::blank, QStringLiteral("Blank"),
     QStringLiteral("Empty visual canvas preserving paper and print settings."), false, true,
     QStringLiteral("#FFFFFF"), QStringLiteral("#FFFFFF"), QStringLiteral("#FFFFFF"), QStringLiteral("#000000"),
     QStringLiteral("#6B7280"), QStringLiteral("liberationSerif"), CoverTextAlignment::center, &buildBlank},
}};

} // namespace

// Only the ends are trimmed; spaces inside the title stay as they are.
QString CoverTemplateInput::resolvedTitle() const
{
    const QString trimmed = title.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("BOOK TITLE") : trimmed;
}

QString CoverTemplateInput::resolvedCreator() const
{
    // A missing creator and a blank one are treated alike, so both show the placeholder.
    const QString trimmed = creator.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("AUTHOR NAME") : trimmed;
}

// The builder pointer must be set: it is null in a default-made CoverTemplate, though every
// built-in row has one. The input is not modified, so after an ArgumentError the caller still has
// the current design intact.
CoverComposition CoverTemplate::buildComposition(const CoverTemplateInput &input) const
{
    return builder(input).validated();
}

// The span refers to the constant table itself, so it and references to its rows stay valid while
// the program runs.
std::span<const CoverTemplate> CoverTemplates::all()
{
    return kTemplates;
}

const CoverTemplate &CoverTemplates::byKey(CoverTemplateKey key)
{
    // There is no range check, so the key must be one of the enumerators. fullBleedArtwork, for
    // example, has the value 3 and selects the fourth row.
    return kTemplates[static_cast<size_t>(key)];
}

// Any element makes the cover not blank, even one with empty text, because elements are only
// counted and not examined. Print settings play no part in the answer.
bool CoverTemplates::isVisuallyBlank(const CoverComposition &composition)
{
    const auto white = [](const CoverSurfaceSpec &surface) {
        // The background is compared as text, so only the six-digit form counts as white. An asset
        // id that is set rules the surface out whatever it contains.
        return surface.background.toUpper() == QLatin1String("#FFFFFF") && !surface.assetId;
    };
    return composition.elements.isEmpty() && white(composition.front) && white(composition.back) && white(composition.spine);
}

} // namespace brevadine::exporter
