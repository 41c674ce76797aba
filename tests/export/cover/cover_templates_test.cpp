// tests/export/cover/cover_templates_test.cpp: each template written as its golden file from a
// fixed id source, the print settings carried over, the resolved texts, the Full-Bleed asset
// rule and what counts as a visually blank design.
#include "export/cover/cover_templates.h"

#include "tests/export/cover/cover_fixture.h"

#include <QFile>

namespace brevadine::exporter {
namespace {

using common::Json;

// 00000000-0000-4000-8000-000000000001, ...002, ...: the same ids on every run.
std::function<QString()> countingIds(int *calls)
{
    // The counter belongs to the caller and is captured by pointer, so it must outlive the
    // returned function. It is raised before use: the first id ends in 000000000001, padded with
    // zeros to twelve digits.
    return [calls] { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++*calls, 12, 10, QLatin1Char('0')); };
}

// A file that cannot be opened is recorded as a failure and yields empty bytes, so the comparison
// in the caller fails too.
QByteArray templateGoldenFile(const QString &name)
{
    QFile file(QStringLiteral(BREVADINE_SOURCE_DIR "/tests/export/cover/golden/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A design with every print setting away from its default, and elements and colours to lose.
CoverComposition customisedDesign()
{
    // The stored composition brings the elements, the front asset, the crop and the dark
    // backgrounds that a template has to discard.
    CoverComposition design = CoverComposition::fromJson(cover_testing::storedComposition());
    design.paperPreset = PrintCoverPaperPreset::custom;
    design.customCaliperPtPerPage = 0.31;
    design.bleedPt = 12.5;
    design.safeMarginPt = 24;
    design.showBarcodeGuide = false;
    // Manual mode with 212 pages, no draft id and no cached calculation, unlike the automatic
    // pagination it replaces.
    design.prosePagination = ProseCoverPagination{CoverPageCountMode::manual, std::nullopt, 212, std::nullopt};
    // Validated here, so that later comparisons of the carried settings start from values already
    // in their settled form.
    return design.validated();
}

TEST(CoverTemplates, AreListedInGalleryOrderWithTheirRecords)
{
    const auto all = CoverTemplates::all();
    // Stops the test on a wrong count, since the loop and the checks after it index the list
    // directly.
    ASSERT_EQ(all.size(), 5u);
    const std::array keys{CoverTemplateKey::classic, CoverTemplateKey::modern, CoverTemplateKey::boldColor,
                          CoverTemplateKey::fullBleedArtwork, CoverTemplateKey::blank};
    const std::array names{"Classic", "Modern", "Bold Color", "Full-Bleed Artwork", "Blank"};
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(all[i].key, keys[i]);
        EXPECT_EQ(all[i].name, QString::fromLatin1(names[i]));
        // Compares addresses: byKey() must return a reference to the entry in the list itself, not
        // to a copy.
        EXPECT_EQ(&CoverTemplates::byKey(keys[i]), &all[i]);
    }
    EXPECT_EQ(coverEnumText(CoverTemplateKey::fullBleedArtwork), QStringLiteral("CoverTemplateKey.fullBleedArtwork"));
    EXPECT_TRUE(all[3].requiresAsset);
    EXPECT_TRUE(all[4].isBlank);
    // The preview record's creator colour is not the builder's.
    EXPECT_EQ(all[0].creatorColor, QStringLiteral("#4B5563"));
}

TEST(CoverTemplates, EachTemplateBuildsItsGoldenCompositionFromAFixedIdSource)
{
    // The files are matched to the templates by position, so a change in gallery order has to be
    // made here as well.
    const std::array files{"template_classic.json", "template_modern.json", "template_bold_color.json",
                           "template_full_bleed_artwork.json", "template_blank.json"};
    for (size_t i = 0; i < files.size(); ++i) {
        const CoverTemplate &cover = CoverTemplates::all()[i];
        SCOPED_TRACE(cover.name.toStdString());
        int calls = 0;
        // The title has spaces around it, and the asset id has both spaces and capitals, so the
        // golden files also fix how untidy input is stored.
        const CoverTemplateInput input{QStringLiteral("  The Lighthouse Keeper "), QStringLiteral("Mara Quill"),
                                       QStringLiteral(" 0A1B2C3D-0000-4000-8000-00000000000C "), countingIds(&calls),
                                       customisedDesign()};
        const CoverComposition built = cover.buildComposition(input);
        const std::string written = common::writeJson(built.toJson()) + "\n";
        EXPECT_EQ(written, templateGoldenFile(QString::fromLatin1(files[i])).toStdString());
        // Every template but the blank one draws exactly four ids. An extra or skipped draw would
        // shift the numbers of the ids after it.
        EXPECT_EQ(calls, cover.isBlank ? 0 : 4);
        // buildComposition() must return a composition that validation leaves as it is, so a
        // caller can store it directly.
        EXPECT_EQ(built.validated(), built);
    }
}

TEST(CoverTemplates, KeepThePrintSettingsAndDropEveryVisualPart)
{
    const CoverComposition current = customisedDesign();
    for (const CoverTemplate &cover : CoverTemplates::all()) {
        SCOPED_TRACE(cover.name.toStdString());
        int calls = 0;
        // An asset is supplied for every template because the Full-Bleed one refuses to build
        // without it.
        const CoverTemplateInput input{QStringLiteral("Title"), std::nullopt,
                                       QStringLiteral("0a1b2c3d-0000-4000-8000-00000000000c"), countingIds(&calls), current};
        const CoverComposition built = cover.buildComposition(input);
        EXPECT_EQ(built.paperPreset, current.paperPreset);
        EXPECT_EQ(built.customCaliperPtPerPage, current.customCaliperPtPerPage);
        EXPECT_EQ(built.bleedPt, current.bleedPt);
        EXPECT_EQ(built.safeMarginPt, current.safeMarginPt);
        EXPECT_EQ(built.showBarcodeGuide, current.showBarcodeGuide);
        EXPECT_EQ(built.prosePagination, current.prosePagination);
        // Ids from the counting source start with eight zeros, while those in the stored
        // composition start with repeated digits such as 11111111, so the prefix tells new
        // elements from old.
        for (const AnyCoverElement &element : built.elements)
            EXPECT_TRUE(coverElementBase(element).id.startsWith(QLatin1String("00000000-"))) << "an old element survived";
        EXPECT_FALSE(built.back.assetId);
        // The current design crops its front to x 0.1 and width 0.8; a built cover must be back at
        // the full surface.
        EXPECT_EQ(built.front.crop, PrintCoverCrop());
    }
}

TEST(CoverTemplates, BlankTitleAndMissingCreatorAreResolved)
{
    int calls = 0;
    // A title of only spaces counts as missing, just like the absent creator, so both placeholders
    // appear.
    const CoverTemplateInput input{QStringLiteral("   "), std::nullopt, std::nullopt, countingIds(&calls), CoverComposition()};
    const CoverComposition classic = CoverTemplates::byKey(CoverTemplateKey::classic).buildComposition(input);
    ASSERT_EQ(classic.elements.size(), 4);
    EXPECT_EQ(std::get<CoverTextElement>(classic.elements[0]).text, QStringLiteral("BOOK TITLE"));
    EXPECT_EQ(std::get<CoverTextElement>(classic.elements[1]).text, QStringLiteral("AUTHOR NAME"));
    // The third element joins both resolved texts around a bullet with two spaces on each side, so
    // the placeholders must be resolved before they are joined.
    EXPECT_EQ(std::get<CoverTextElement>(classic.elements[2]).text, QStringLiteral("BOOK TITLE  \u2022  AUTHOR NAME"));
    // A creator of only spaces is treated like an absent one.
    EXPECT_EQ((CoverTemplateInput{QString(), QStringLiteral("  "), {}, {}, {}}).resolvedCreator(), QStringLiteral("AUTHOR NAME"));
}

TEST(CoverTemplates, FullBleedArtworkNeedsAnAssetBeforeDrawingIds)
{
    // An asset of only spaces must be refused exactly like no asset at all.
    for (const std::optional<QString> &asset : {std::optional<QString>(), std::optional<QString>(QStringLiteral("   "))}) {
        int calls = 0;
        const CoverTemplateInput input{QStringLiteral("T"), std::nullopt, asset, countingIds(&calls), CoverComposition()};
        // Caught by hand because the message is checked as well; an exception of another type
        // escapes and fails the test.
        try {
            (void)CoverTemplates::byKey(CoverTemplateKey::fullBleedArtwork).buildComposition(input);
            ADD_FAILURE() << "built without an asset";
        } catch (const ArgumentError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Full-Bleed Artwork requires a selected illustration asset."));
        }
        // The refusal must come before the first id is drawn, so a failed build uses up none from
        // the caller's source.
        EXPECT_EQ(calls, 0);
    }
}

TEST(CoverTemplates, AnIdSourceThatRepeatsItselfIsRefusedByValidation)
{
    // The id is a well-formed UUID, so only its repetition can be at fault. Modern draws four ids,
    // and the second already collides with the first.
    const CoverTemplateInput input{QStringLiteral("T"), std::nullopt, std::nullopt,
                                   [] { return QStringLiteral("00000000-0000-4000-8000-000000000001"); }, CoverComposition()};
    EXPECT_THROW((void)CoverTemplates::byKey(CoverTemplateKey::modern).buildComposition(input), ArgumentError);
}

TEST(CoverTemplates, VisuallyBlankMeansNoElementsNoAssetsAndWhiteSurfaces)
{
    CoverComposition blank;
    // Lower case on purpose: white has to be recognised whatever the case of its letters.
    blank.front.background = QStringLiteral("#ffffff");
    CoverComposition spineOff = blank;
    spineOff.spine.background = QStringLiteral("#FFFFFE");
    CoverComposition backAsset = blank;
    backAsset.back.assetId = QString::fromLatin1(cover_testing::kFrontAsset);
    CoverComposition invisibleText = blank;
    CoverTextElement text;
    text.id = QStringLiteral("00000000-0000-4000-8000-000000000001");
    text.text = QStringLiteral("x");
    // Fully transparent, yet still an element: blankness is judged by whether elements exist, not
    // by whether they can be seen.
    text.opacity = 0;
    invisibleText.elements << text;
    CoverComposition croppedAndCustom = blank;
    croppedAndCustom.front.crop = PrintCoverCrop{0.1, 0.1, 0.5, 0.5};
    croppedAndCustom.bleedPt = 0;

    // Each row departs from the blank design in one respect, so a wrong result points to the rule
    // that broke. Crop and bleed change nothing visible on an empty white cover, whereas #FFFFFE
    // on the spine is enough to count as a design.
    const struct { const char *name; CoverComposition composition; bool blank; } cases[] = {
        {"lower-case white", blank, true},
        {"crop and print settings ignored", croppedAndCustom, true},
        {"spine one step off white", spineOff, false},
        {"back asset", backAsset, false},
        {"an invisible element", invisibleText, false},
    };
    for (const auto &row : cases)
        EXPECT_EQ(CoverTemplates::isVisuallyBlank(row.composition), row.blank) << row.name;

    // Starts from the customised design, so the result is blank only if the template drops its
    // elements, asset and colours.
    int calls = 0;
    const CoverTemplateInput input{QStringLiteral("T"), std::nullopt, std::nullopt, countingIds(&calls), customisedDesign()};
    EXPECT_TRUE(CoverTemplates::isVisuallyBlank(CoverTemplates::byKey(CoverTemplateKey::blank).buildComposition(input)));
}

} // namespace
} // namespace brevadine::exporter
