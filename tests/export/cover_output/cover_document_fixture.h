// tests/export/cover_output/cover_document_fixture.h: a clean cover of a 6 × 9 inch book (no
// finding at all) that each test changes in one place: a title on the front, an illustration at
// exactly 300 dpi beside it, a blurb on the back, and the ISBN the barcode guide asks for.
#pragma once

#include "export/cover/cover_render_document.h"
#include "tests/export/cover_output/cover_pictures.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::exporter::cover_testing {

using testing_support::PrintTo;

// Assembles a complete cover in memory and lets a test change one piece of it. cleanCover() fills
// the trim, the backgrounds, the elements and their asset, using textElement() and imageElement()
// so that positions read as one row of numbers. It returns the document by value, so each test
// works on its own copy. elementOf() then reaches back into that copy by id, which is why the ids
// are constants shared by the builder and the tests.
inline const QString kTitleId = QStringLiteral("11111111-1111-4111-8111-111111111111");
inline const QString kPictureId = QStringLiteral("22222222-2222-4222-8222-222222222222");
inline const QString kBlurbId = QStringLiteral("33333333-3333-4333-8333-333333333333");
inline const QString kSpineId = QStringLiteral("44444444-4444-4444-8444-444444444444");
inline const QString kArtAsset = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
inline const QString kBackdropAsset = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000002");

// The frame is given as fractions of the surface, not in points: a width of 0.8 on a 432 pt wide
// front is 345.6 pt. Fields that are not parameters keep the defaults of CoverTextElement.
inline CoverTextElement textElement(const QString &id, CoverSurface surface, std::int64_t order, double x, double y,
                                    double width, double height, const QString &text, double sizePt = 12)
{
    CoverTextElement element;
    element.id = id;
    element.surface = surface;
    element.sortOrder = order;
    element.x = x;
    element.y = y;
    element.width = width;
    element.height = height;
    element.text = text;
    element.fontSizePt = sizePt;
    return element;
}

inline CoverImageElement imageElement(const QString &id, CoverSurface surface, std::int64_t order, const QString &assetId,
                                      double x, double y, double width, double height)
{
    CoverImageElement element;
    element.id = id;
    element.surface = surface;
    element.sortOrder = order;
    element.assetId = assetId;
    element.x = x;
    element.y = y;
    element.width = width;
    element.height = height;
    return element;
}

// The illustration's frame is 216 × 162 pt (3 × 2.25 in) and its picture 900 × 675 pixels.
inline CoverRenderDocument cleanCover()
{
    CoverRenderDocument document;
    document.id = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000001");
    document.title = QStringLiteral("Night Harbor");
    document.creator = QStringLiteral("Ada Lane");
    // The last digit is a true check digit: 9 + 3×7 + 8 = 38, and 2 more reaches a multiple of
    // ten. Another final digit would make the number invalid.
    document.isbn = QStringLiteral("978-0-00-000000-2");
    // Points, 72 to the inch: 6 × 72 = 432 and 9 × 72 = 648.
    document.trimWidthPt = 432;
    document.trimHeightPt = 648;
    document.pageCount = 120;
    CoverComposition &composition = document.composition;
    composition.front.background = QStringLiteral("#1D3557");
    composition.back.background = QStringLiteral("#F1FAEE");
    composition.spine.background = QStringLiteral("#E63946");
    // The sort order is counted per surface, so the blurb on the back starts again at 0.
    composition.elements = {
        textElement(kTitleId, CoverSurface::front, 0, 0.1, 0.1, 0.8, 0.2, QStringLiteral("Night Harbor"), 36),
        imageElement(kPictureId, CoverSurface::front, 1, kArtAsset, 0.25, 0.5, 0.5, 0.25),
        textElement(kBlurbId, CoverSurface::back, 0, 0.1, 0.1, 0.8, 0.5, QStringLiteral("A town that keeps its lights on.\nAll night."), 11)};
    // The picture must keep this size to sit on the limit: 900 pixels over 3 inches and 675 over
    // 2.25 both give 300 dpi. Enlarging its frame lowers the resolution.
    document.assets = {{kArtAsset, QStringLiteral("A lighthouse at dusk"), pngPicture(900, 675)}};
    return document;
}

// The reference points into the document passed in, so writing through it edits that cover.
// Element must be the type stored under the id, since std::get throws on the other one.
template<typename Element>
Element &elementOf(CoverRenderDocument &document, const QString &id)
{
    for (AnyCoverElement &element : document.composition.elements)
        if (coverElementBase(element).id == id)
            return std::get<Element>(element);
    throw std::logic_error("no such element in the fixture");
}

} // namespace brevadine::exporter::cover_testing
