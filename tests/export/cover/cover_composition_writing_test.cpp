// tests/export/cover/cover_composition_writing_test.cpp: the written form keeps every key, and
// random valid compositions read back to the same value and the same bytes.
#include "export/cover/cover_composition.h"

#include "export/format/book_font.h"
#include "tests/export/cover/cover_fixture.h"

#include <QHash>

#include <random>

namespace brevadine::exporter {
namespace {

using common::Json;

// Validates before writing, so the result shows the normalised form: a difference in the case of a
// colour or UUID disappears here.
std::string written(const CoverComposition &composition)
{
    return common::writeJson(composition.validated().toJson());
}

// A composition straight from its default constructor is valid and can be written. The comparison
// is on the whole text, so the order of keys counts as well as their values. Absent values are
// spelled out as null, measurements keep a decimal point even when whole, and the spine has a
// background and nothing else.
TEST(CoverCompositionWriting, WritesEveryKeyWithNullForAbsentValues)
{
    EXPECT_EQ(written(CoverComposition()),
              R"({"version":2,"paperPreset":"kdpWhite","customCaliperPtPerPage":null,"bleedPt":9.0,"safeMarginPt":18.0,)"
              R"("surfaces":{"front":{"background":"#FFFFFF","assetId":null,"crop":{"x":0.0,"y":0.0,"width":1.0,"height":1.0}},)"
              R"("back":{"background":"#FFFFFF","assetId":null,"crop":{"x":0.0,"y":0.0,"width":1.0,"height":1.0}},)"
              R"("spine":{"background":"#FFFFFF"}},"elements":[],"showBarcodeGuide":true,"prosePagination":null})");
}

TEST(CoverCompositionWriting, WritesElementsAndPaginationInTheirKeyOrder)
{
    CoverImageElement picture;
    picture.id = QStringLiteral("22222222-2222-4222-8222-22222222222A");
    // The picture is on the front and the title on the back, and both have order 0: numbering
    // starts again from zero on each surface, so this is no clash.
    picture.sortOrder = 0;
    picture.x = 0.1;
    picture.y = 0.2;
    picture.width = 0.5;
    // A very small number checks the exponent form, which is written as 1e-7 without padding the
    // exponent.
    picture.height = 1e-7;
    picture.assetId = QString::fromLatin1(cover_testing::kImageAsset).toUpper();
    // An alt text of blanks only has nothing left after trimming and is written as null below.
    picture.altTextOverride = QStringLiteral("   ");
    CoverTextElement title;
    title.id = QStringLiteral("11111111-1111-4111-8111-111111111111");
    title.surface = CoverSurface::back;
    title.width = 1;
    title.height = 0.25;
    title.text = QStringLiteral("Line one\n\"Line\" two");
    title.color = QStringLiteral("#ff00aa");
    CoverComposition composition;
    // In doubles this sum is not exactly 0.3. The writer must give enough digits to restore the
    // same double, hence 0.30000000000000004.
    composition.customCaliperPtPerPage = 0.1 + 0.2;
    composition.elements = {picture, title};
    // The manual count of 120 and the cached count of 118 differ on purpose of the check: both are
    // written as they are, and validation does not compare them. The fingerprint is given in upper
    // case to show it being lowered.
    composition.prosePagination = ProseCoverPagination{
        CoverPageCountMode::manual, std::nullopt, 120, CoverPaginationCache{
            QString(64, QLatin1Char('A')), 118, CoverTime::fromMicroseconds(1'710'000'000'000'001)}};

    const Json map = composition.validated().toJson();
    EXPECT_EQ(common::writeJson(map["customCaliperPtPerPage"]), "0.30000000000000004");
    EXPECT_EQ(common::writeJson(map["elements"][0]),
              R"({"id":"22222222-2222-4222-8222-22222222222a","type":"image","surface":"front","sortOrder":0,)"
              R"("x":0.1,"y":0.2,"width":0.5,"height":1e-7,"rotationDegrees":0.0,"opacity":1.0,"locked":false,)"
              R"("assetId":"0a1b2c3d-0000-4000-8000-00000000000b","crop":{"x":0.0,"y":0.0,"width":1.0,"height":1.0},)"
              R"("fit":"cover","altTextOverride":null})");
    // Fields the test leaves alone show the defaults for a text, such as size 12.0, line height
    // 1.2 and centred alignment.
    EXPECT_EQ(common::writeJson(map["elements"][1]),
              R"({"id":"11111111-1111-4111-8111-111111111111","type":"text","surface":"back","sortOrder":0,)"
              R"("x":0.0,"y":0.0,"width":1.0,"height":0.25,"rotationDegrees":0.0,"opacity":1.0,"locked":false,)"
              R"("text":"Line one\n\"Line\" two","fontKey":"liberationSerif","fontSizePt":12.0,"lineHeight":1.2,)"
              R"("letterSpacingPt":0.0,"bold":false,"italic":false,"color":"#FF00AA","alignment":"center"})");
    // The time ends in a single microsecond, so it needs six fraction digits; cutting it to
    // milliseconds would lose the 1.
    EXPECT_EQ(common::writeJson(map["prosePagination"]),
              R"({"mode":"manual","draftId":null,"manualPageCount":120,"lastCalculated":{"inputFingerprint":)"
              R"(")" + std::string(64, 'a') + R"(","pageCount":118,"calculatedAt":"2024-03-09T16:00:00.000001Z"}})");
}

// Upper case is applied by the writing itself as well as by validated(), which is deliberately not
// called here.
TEST(CoverCompositionWriting, ColoursAreWrittenUpperCaseEvenUnvalidated)
{
    CoverSurfaceSpec surface;
    surface.background = QStringLiteral("#abcdef");
    EXPECT_EQ(common::writeJson(surface.toSpineJson()), R"({"background":"#ABCDEF"})");
}

// A change can leave an optional field alone or empty it. Not naming the field keeps its value;
// naming it with an empty optional clears it. Treating the two alike would make it impossible to
// remove a caliper, an alt text or an asset through copyWith.
TEST(CoverCompositionCopies, CopyWithTellsAbsentFromCleared)
{
    CoverComposition composition;
    composition.customCaliperPtPerPage = 0.2;
    composition.prosePagination = ProseCoverPagination();
    const CoverComposition kept = composition.copyWith({.bleedPt = 3.0});
    EXPECT_EQ(kept.customCaliperPtPerPage, 0.2);
    EXPECT_TRUE(kept.prosePagination);
    EXPECT_EQ(kept.bleedPt, 3.0);
    const CoverComposition cleared =
        composition.copyWith({.customCaliperPtPerPage = std::optional<double>(), .prosePagination = std::optional<ProseCoverPagination>()});
    EXPECT_EQ(cleared.customCaliperPtPerPage, std::nullopt);
    EXPECT_EQ(cleared.prosePagination, std::nullopt);

    CoverImageElement picture;
    picture.altTextOverride = QStringLiteral("Sea");
    // Fields shared by both kinds of element are grouped under base in the changes, while the
    // image's own fields stand beside it.
    EXPECT_EQ(picture.copyWith({.base = {.x = 0.5}}).altTextOverride, QStringLiteral("Sea"));
    EXPECT_EQ(picture.copyWith({.base = {.x = 0.5}}).x, 0.5);
    EXPECT_EQ(picture.copyWith({.altTextOverride = std::optional<QString>()}).altTextOverride, std::nullopt);
    CoverSurfaceSpec surface{QStringLiteral("#000000"), QString::fromLatin1(cover_testing::kFrontAsset), {}};
    EXPECT_EQ(surface.copyWith({.assetId = std::optional<QString>()}).assetId, std::nullopt);
    EXPECT_EQ(surface.copyWith({.background = QStringLiteral("#111111")}).assetId, surface.assetId);
}

// The ids are collected from the front, then the back, then the elements in list order, and
// repeats are dropped. With the back and the second picture sharing an asset, the result is front,
// other. Once the front surface uses the other asset, that one is seen first and the order flips.
// Text elements add nothing.
TEST(CoverCompositionCopies, AssetIdsListEachOnceInFirstSeenOrder)
{
    const QString front = QString::fromLatin1(cover_testing::kFrontAsset);
    const QString other = QString::fromLatin1(cover_testing::kImageAsset);
    CoverImageElement picture;
    picture.assetId = other;
    CoverImageElement frontAgain;
    frontAgain.assetId = front;
    CoverComposition composition;
    composition.back.assetId = front;
    composition.elements = {picture, frontAgain, picture, CoverTextElement()};
    EXPECT_EQ(composition.assetIds(), (QStringList{front, other}));
    composition.front.assetId = other;
    EXPECT_EQ(composition.assetIds(), (QStringList{other, front}));
}

// Default text and image elements agree in their shared fields, so baseEquals holds, yet as
// variants they differ because the kind is part of the comparison.
TEST(CoverCompositionEquality, ComparesByValueAndKind)
{
    CoverTextElement text;
    CoverImageElement image;
    EXPECT_TRUE(text.baseEquals(image));
    EXPECT_NE(AnyCoverElement(text), AnyCoverElement(image));
    CoverComposition a;
    a.elements = {text};
    CoverComposition b = a;
    b.bleedPt = 9.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Negative and positive zero compare equal although their bits differ, so the hash must treat
    // them alike too; otherwise equal compositions could land in different places of a QHash.
    b.safeMarginPt = -0.0;
    a.safeMarginPt = 0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.elements = {image};
    EXPECT_NE(a, b);
    CoverPaginationCache early{QString(64, QLatin1Char('a')), 1, CoverTime::fromMicroseconds(1)};
    CoverPaginationCache late = early;
    late.calculatedAt = CoverTime::fromMicroseconds(2);
    EXPECT_NE(early, late);
}

// Random valid compositions: every kind, optional part and awkward text the format can hold.
class RandomComposition
{
public:
    explicit RandomComposition(unsigned seed) : m_random(seed) {}

    // Each draw respects the rules of validation, because the round trip calls validated() at once
    // and a refusal would end the test.
    CoverComposition next()
    {
        CoverComposition composition;
        // The number is cast straight to the enumeration, so the 5 must match its values 0 to 4. A
        // custom preset cannot go without a caliper, which is why the next condition forces one in
        // that case.
        composition.paperPreset = static_cast<PrintCoverPaperPreset>(pick(5));
        if (composition.paperPreset == PrintCoverPaperPreset::custom || pick(2) == 0)
            composition.customCaliperPtPerPage = real(0.0001, 1);
        composition.bleedPt = pick(3) == 0 ? 9.0 : real(0, 36);
        composition.safeMarginPt = pick(4) == 0 ? 0.0 : real(0, 72);
        composition.front = surface(true);
        composition.back = surface(true);
        composition.spine = surface(false);
        for (const CoverSurface place : {CoverSurface::front, CoverSurface::back, CoverSurface::spine})
        {
            const int count = pick(4);
            for (int order = 0; order < count; ++order)
            {
                // Both branches are wrapped because the conditional operator needs one common
                // type.
                AnyCoverElement item = pick(2) == 0 ? AnyCoverElement(textElement()) : AnyCoverElement(imageElement());
                // Surface and order are set through the shared base, whichever kind was drawn.
                // Counting up from 0 for each surface gives the gapless orders validation demands.
                std::visit([&](CoverElement &base) {
                    base.surface = place;
                    base.sortOrder = order;
                }, item);
                // Inserting at any position from the front to the end mixes the surfaces and
                // separates list order from sortOrder. For an empty list, pick(1) can only give 0.
                composition.elements.insert(pick(int(composition.elements.size()) + 1), item);
            }
        }
        composition.showBarcodeGuide = pick(2) == 0;
        if (pick(3) != 0)
            composition.prosePagination = pagination();
        return composition;
    }

private:
    // Gives 0 to count - 1, as the distribution includes both ends; count must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }

    QString mixedCase(QString text)
    {
        for (QChar &c : text)
            if (pick(2) == 0)
                c = c.toUpper();
        return text;
    }

    QString hex(int digits)
    {
        QString text;
        for (int i = 0; i < digits; ++i)
            text += QString::number(pick(16), 16);
        return text;
    }

    // All digits are random, including those that mark version and variant in a UUID, so the
    // reader must check the shape 8-4-4-4-12 and not a particular version.
    QString uuid()
    {
        return mixedCase(hex(8) + QLatin1Char('-') + hex(4) + QLatin1Char('-') + hex(4) + QLatin1Char('-') + hex(4)
                         + QLatin1Char('-') + hex(12));
    }

    // The number runs from 0 to 0xFFFFFF and is padded to six hex digits, so 255 becomes #0000ff
    // before the case is mixed.
    QString color()
    {
        return mixedCase(QStringLiteral("#%1").arg(pick(0x1000000), 6, 16, QLatin1Char('0')));
    }

    PrintCoverCrop crop()
    {
        if (pick(3) == 0)
            return {};
        for (;;)
        {
            // Start and size are each at most 0.5, so their sum stays within 1 and nearly every
            // candidate passes; the loop is there for one the check still rejects.
            const PrintCoverCrop candidate{real(0, 0.5), real(0, 0.5), real(0.01, 0.5), real(0.01, 0.5)};
            if (candidate.isWithinPicture())
                return candidate;
        }
    }

    // The spine is called with false: validation refuses an asset there, and its written form has
    // no place for a crop.
    CoverSurfaceSpec surface(bool mayHaveAsset)
    {
        CoverSurfaceSpec result;
        result.background = color();
        if (mayHaveAsset && pick(2) == 0)
            result.assetId = uuid();
        if (mayHaveAsset)
            result.crop = crop();
        return result;
    }

    void frame(CoverElement &element)
    {
        element.id = uuid();
        element.width = real(0.001, 1.5);
        element.height = real(0.001, 1.5);
        // Keeps at least 0.0001 of the frame on the surface. With a width of 0.5, x runs from
        // -0.4999, where the right edge is at 0.0001, up to 0.999, still short of the right
        // border. The height works the same way.
        element.x = real(-element.width + 0.0001, 0.999);
        element.y = real(-element.height + 0.0001, 0.999);
        element.rotationDegrees = pick(2) == 0 ? 0.0 : real(-360, 360);
        element.opacity = pick(3) == 0 ? 1.0 : real(0, 1);
        element.locked = pick(4) == 0;
    }

    // The leading "A" ensures the text is never blank, whatever pieces follow. Quotes,
    // backslashes, control characters and a character outside the basic plane exercise the
    // escaping, and the outer spaces must survive in a title.
    QString words()
    {
        static constexpr const char16_t *pieces[] = {u"The", u" Long", u" Road", u"\n", u"\"quoted\"", u"back\\slash",
                                                     u"\t", u"\u0001", u"caf\u00e9", u"\U0001F600", u"\uE000", u" "};
        QString text = QStringLiteral("A");
        const int count = pick(8);
        for (int i = 0; i < count; ++i)
            text += QString::fromUtf16(pieces[pick(std::size(pieces))]);
        return pick(2) == 0 ? QStringLiteral(" ") + text + QStringLiteral(" ") : text;
    }

    CoverTextElement textElement()
    {
        CoverTextElement element;
        frame(element);
        element.text = words();
        const auto fonts = FontLibrary::all();
        element.fontKey = fonts[size_t(pick(int(fonts.size())))].key;
        element.fontSizePt = pick(2) == 0 ? 12.0 : real(0.5, 200);
        element.lineHeight = real(0.5, 3);
        element.letterSpacingPt = pick(2) == 0 ? 0.0 : real(-5, 5);
        element.bold = pick(2) == 0;
        element.italic = pick(2) == 0;
        element.color = color();
        element.alignment = static_cast<CoverTextAlignment>(pick(3));
        return element;
    }

    CoverImageElement imageElement()
    {
        CoverImageElement element;
        frame(element);
        element.assetId = uuid();
        element.crop = crop();
        element.fit = static_cast<CoverImageFit>(pick(2));
        // Covers the three cases of an alt text: none, blank, and real words. The blank one
        // becomes an empty text in validation and is written as null.
        switch (pick(3))
        {
        case 0: break;
        case 1: element.altTextOverride = QStringLiteral("  "); break;
        default: element.altTextOverride = words(); break;
        }
        return element;
    }

    ProseCoverPagination pagination()
    {
        ProseCoverPagination result;
        // The mode decides whether a count may exist: manual needs one of at least 1, hence 1 +
        // pick, and automatic must not have any.
        result.mode = static_cast<CoverPageCountMode>(pick(2));
        if (result.mode == CoverPageCountMode::manual)
            result.manualPageCount = 1 + pick(900);
        if (pick(2) == 0)
            result.draftId = uuid();
        if (pick(2) == 0)
        {
            const QString digits = hex(64);
            const std::int64_t micros = std::uniform_int_distribution<std::int64_t>(0, 253'402'300'799'999'999)(m_random);
            // Dividing and multiplying by 1000 drops the microseconds, turning 1234567 into
            // 1234000, so that times with three and with six fraction digits both occur.
            result.lastCalculated = CoverPaginationCache{mixedCase(digits), 1 + pick(2000),
                                                         CoverTime::fromMicroseconds(pick(2) == 0 ? micros / 1000 * 1000 : micros)};
        }
        return result;
    }

    // Every draw advances this one generator, so adding, removing or moving a draw changes all the
    // compositions that come after it for a given seed.
    std::mt19937 m_random;
};

TEST(CoverCompositionRoundTrip, ThousandRandomCompositionsReadBackByteForByte)
{
    RandomComposition random(20240309);
    for (int i = 0; i < 1000; ++i)
    {
        // Validating first brings case and blanks to their final form. Without it, the first text
        // could differ from the second merely through normalisation.
        const CoverComposition original = random.next().validated();
        const std::string first = common::writeJson(original.toJson());
        const CoverComposition read = CoverComposition::fromJson(common::parseJson(first));
        const std::string second = common::writeJson(read.validated().toJson());
        // ASSERT ends the run at the first mismatch rather than repeating the failure for the
        // remaining rounds.
        ASSERT_EQ(second, first);
        // A blank alt text is an empty text in the value and none once read; both write null.
        const CoverComposition again = CoverComposition::fromJson(common::parseJson(second));
        ASSERT_EQ(again, read);
        ASSERT_EQ(qHash(again), qHash(read));
    }
}

TEST(CoverCompositionRoundTrip, BlankAltTextIsWrittenAsNull)
{
    CoverImageElement picture;
    picture.id = QStringLiteral("22222222-2222-4222-8222-222222222222");
    picture.width = 1;
    picture.height = 1;
    picture.assetId = QString::fromLatin1(cover_testing::kImageAsset);
    picture.altTextOverride = QStringLiteral(" \t ");
    // The optional is filled with an empty text here and is not empty itself; the next line shows
    // that it is still written as null.
    EXPECT_EQ(picture.validated().altTextOverride, QString());
    EXPECT_TRUE(picture.validated().toJson()["altTextOverride"].is_null());
}

} // namespace
} // namespace brevadine::exporter
