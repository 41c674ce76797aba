// tests/export/cover/cover_fixture.h: a stored composition that uses every part of the format,
// and the check that a reading or validation is refused for the right field.
#pragma once

#include "common/json_text.h"
#include "export/cover/print_cover_spec.h"
#include "export/errors.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

QT_BEGIN_NAMESPACE
// An error's value shows as its text.
inline void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << value.typeName() << ' ' << value.toString().toStdString();
}
QT_END_NAMESPACE

namespace brevadine::exporter {

// Failures show values as their JSON, not their bytes.
template<typename Value>
    requires requires(const Value &value) { value.toJson(); }
void PrintTo(const Value &value, std::ostream *out)
{
    try
    {
        *out << common::writeJson(value.toJson());
    }
    catch (const std::exception &error)
    {
        *out << "(unwritable: " << error.what() << ")";
    }
}

} // namespace brevadine::exporter

namespace brevadine::exporter::cover_testing {

using common::Json;
using testing_support::PrintTo;

inline constexpr char kFrontAsset[] = "0a1b2c3d-0000-4000-8000-00000000000a";
inline constexpr char kImageAsset[] = "0a1b2c3d-0000-4000-8000-00000000000b";

// Version 2: a front text (order 0) and image (order 1), a back text, a spine title and an
// automatic pagination with its cache.
inline Json storedComposition()
{
    return common::parseJson(R"({
  "version": 2, "paperPreset": "kdpCream", "customCaliperPtPerPage": null, "bleedPt": 9.0, "safeMarginPt": 18.0,
  "surfaces": {
    "front": {"background": "#112233", "assetId": "0a1b2c3d-0000-4000-8000-00000000000a",
              "crop": {"x": 0.1, "y": 0.0, "width": 0.8, "height": 1.0}},
    "back": {"background": "#FFFFFF", "assetId": null, "crop": {"x": 0.0, "y": 0.0, "width": 1.0, "height": 1.0}},
    "spine": {"background": "#000000"}},
  "elements": [
    {"id": "11111111-1111-4111-8111-111111111111", "type": "text", "surface": "front", "sortOrder": 0,
     "x": 0.1, "y": 0.1, "width": 0.8, "height": 0.2, "rotationDegrees": 0.0, "opacity": 1.0, "locked": false,
     "text": "The Long Road", "fontKey": "lora", "fontSizePt": 36.0, "lineHeight": 1.2, "letterSpacingPt": 0.5,
     "bold": true, "italic": false, "color": "#FFFFFF", "alignment": "center"},
    {"id": "22222222-2222-4222-8222-222222222222", "type": "image", "surface": "front", "sortOrder": 1,
     "x": 0.25, "y": 0.5, "width": 0.5, "height": 0.3, "rotationDegrees": 5.0, "opacity": 0.8, "locked": true,
     "assetId": "0a1b2c3d-0000-4000-8000-00000000000b", "crop": {"x": 0.0, "y": 0.0, "width": 1.0, "height": 1.0},
     "fit": "contain", "altTextOverride": "A lighthouse"},
    {"id": "33333333-3333-4333-8333-333333333333", "type": "text", "surface": "back", "sortOrder": 0,
     "x": 0.1, "y": 0.1, "width": 0.8, "height": 0.5, "rotationDegrees": 0.0, "opacity": 1.0, "locked": false,
     "text": "A blurb.", "fontKey": "liberationSerif", "fontSizePt": 11.0, "lineHeight": 1.4, "letterSpacingPt": 0.0,
     "bold": false, "italic": true, "color": "#333333", "alignment": "left"},
    {"id": "44444444-4444-4444-8444-444444444444", "type": "text", "surface": "spine", "sortOrder": 0,
     "x": 0.0, "y": 0.0, "width": 1.0, "height": 1.0, "rotationDegrees": 90.0, "opacity": 1.0, "locked": false,
     "text": "The Long Road", "fontKey": "liberationSerif", "fontSizePt": 12.0, "lineHeight": 1.2,
     "letterSpacingPt": 0.0, "bold": false, "italic": false, "color": "#FFFFFF", "alignment": "center"}],
  "showBarcodeGuide": true,
  "prosePagination": {"mode": "automatic", "draftId": "55555555-5555-4555-8555-555555555555", "manualPageCount": null,
    "lastCalculated": {"inputFingerprint": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
                       "pageCount": 212, "calculatedAt": "2024-03-09T14:05:00.000Z"}}})");
}

// A row of a refusal table: what to change in the stored composition, and the field, message
// and (when given) value of the error.
struct RefusalCase
{
    const char *name;
    std::function<void(Json &)> change;
    const char *field;
    const char *message;   // "" for none
    QVariant value = {};   // checked when valid
};

template<typename Read>
void expectRefused(Read read, const char *field, const char *message, const QVariant &value = {})
{
    try
    {
        (void)read();
        ADD_FAILURE() << "accepted; expected a refusal naming " << field;
    }
    catch (const ArgumentError &error)
    {
        EXPECT_EQ(error.name().toStdString(), field);
        EXPECT_EQ(error.message().toStdString(), message);
        if (value.isValid())
        {
            EXPECT_EQ(error.invalidValue(), value);
        }
    }
}

} // namespace brevadine::exporter::cover_testing
