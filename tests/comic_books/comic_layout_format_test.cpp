// tests/comic_books/comic_layout_format_test.cpp: the reading and writing rules of the comic
// layout texts (geometry, panel style, each element type's payload): defaults, clamps, extras,
// number forms, failures, equality, and the decoded view of a book.
#include "comic_books/comic_book_layout.h"

#include "protocol/errors.h"
#include "tests/comic_books/comic_records.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <string>

namespace brevadine::comic_books {
namespace {

using namespace ::testing;
using namespace fixtures;

// Decodes one element with a fixed id, no panel and zero orders, so two results can differ only
// through the type and the two texts given.
ComicElementData decodeElement(const QString &type, const QString &geometry, const QString &payload)
{
    return ComicElementData::fromStorage(QStringLiteral("e"), std::nullopt, type, 0, 0, geometry, payload);
}

// --- geometry ---

struct GeometryCase
{
    // Doubles as the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    QString text;
    // The values expected after defaults and clamps, not the numbers as they stand in the text.
    double x, y, width, height, rotation;
};

// Runs one geometry text per case; the cases are listed below the test.
class GeometryReading : public TestWithParam<GeometryCase>
{
};

// Elements and panels share the geometry rules, so each text is read once as a caption's and once
// as a panel's, and both must give the same numbers.
TEST_P(GeometryReading, DefaultsThenClampsAsElementAndAsPanel)
{
    const GeometryCase &c = GetParam();
    const ComicElementData element = decodeElement(QStringLiteral("caption"), c.text, QStringLiteral("{}"));
    const ComicPanelData panel = ComicPanelData::fromRecord(panelRecord(1, c.text));
    for (const auto &[frame, rotation] : {std::pair(element.frame, element.rotationDegrees), std::pair(panel.frame, panel.rotationDegrees)}) {
        // These comparisons allow a few units in the last place, since a clamped position such as
        // 1 - 0.2 is computed and need not equal the literal bit for bit.
        EXPECT_DOUBLE_EQ(frame.x(), c.x);
        EXPECT_DOUBLE_EQ(frame.y(), c.y);
        EXPECT_DOUBLE_EQ(frame.width(), c.width);
        EXPECT_DOUBLE_EQ(frame.height(), c.height);
        EXPECT_DOUBLE_EQ(rotation, c.rotation);
    }
    // Whatever was read, the text written back reads back to the same frame and rotation.
    const ComicElementData again = decodeElement(QStringLiteral("caption"), element.geometryText(), QStringLiteral("{}"));
    // Here equality goes through the frame's own operator, as the reread frame must equal the one
    // the text was written from.
    EXPECT_EQ(again.frame, element.frame);
    EXPECT_EQ(again.rotationDegrees, element.rotationDegrees);
}

// Size is settled before position: with x 0.95 and width 0.2, x can be at most 1 - 0.2 = 0.8. A
// width of 5 becomes 1, and a width of 0.001 or a height of -3 becomes the minimum 0.01. A value
// that is not a finite number, such as "0.5" in quotes or 1e999, takes its default, whereas a huge
// but finite x is clamped to 1 - 0.01 = 0.99. Rotation is never clamped.
INSTANTIATE_TEST_SUITE_P(
    Texts, GeometryReading,
    Values(GeometryCase{"empty", "{}", 0, 0, 0.01, 0.01, 0},
           GeometryCase{"pulledBackInside", R"({"x":0.95,"width":0.2})", 0.8, 0, 0.2, 0.01, 0},
           GeometryCase{"tooWide", R"({"width":5})", 0, 0, 1, 0.01, 0},
           GeometryCase{"numberAsText", R"({"x":"0.5","y":0.25})", 0, 0.25, 0.01, 0.01, 0},
           GeometryCase{"overflowingNumbers", R"({"x":1e999,"width":-1e999,"rotationDegrees":1e999})", 0, 0, 0.01, 0.01, 0},
           GeometryCase{"negativeAndTiny", R"({"x":-1,"y":0.5,"height":-3,"width":0.001})", 0, 0.5, 0.01, 0.01, 0},
           GeometryCase{"integers", R"({"x":0,"y":0,"width":1,"height":1,"rotationDegrees":90})", 0, 0, 1, 1, 90},
           GeometryCase{"hugeInteger", R"({"x":123456789012345678901234567890,"rotationDegrees":-18446744073709551615})", 0.99,
                        0, 0.01, 0.01, -18446744073709551615.0},
           GeometryCase{"lastOfTwinKeysWins", R"({"x":0.1,"width":0.5,"x":0.3})", 0.3, 0, 0.5, 0.01, 0},
           GeometryCase{"nullsAndLists", R"({"x":null,"y":[0.5],"width":{"v":1},"height":true})", 0, 0, 0.01, 0.01, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Geometry has no extras: unlike payloads and panel styles, it drops a key it does not know, here
// zIndex. Key order is fixed whatever the input's, and whole numbers are written with a decimal
// point.
TEST(GeometryWriting, FiveKeysInOrderAsRealsWithoutOtherKeys)
{
    const ComicElementData element = decodeElement(
        QStringLiteral("caption"), R"({"rotationDegrees":0,"zIndex":4,"height":1,"width":1,"y":0,"x":0})", QStringLiteral("{}"));
    EXPECT_EQ(element.geometryText(), R"({"x":0.0,"y":0.0,"width":1.0,"height":1.0,"rotationDegrees":0.0})");
    // JSON has no form for NaN, so such a rotation is written as 0.0.
    EXPECT_EQ(comicGeometryText(NormalizedRect(0.25, 0.5, 0.5, 0.5), std::nan("")),
              R"({"x":0.25,"y":0.5,"width":0.5,"height":0.5,"rotationDegrees":0.0})");
    // The height of 1e-9 is first raised to 0.01, which leaves room for y up to 0.99, so the y of
    // 2 ends there; x 0.9 with width 0.5 is pulled back to 0.5.
    EXPECT_EQ(comicGeometryText(NormalizedRect(0.9, 2, 0.5, 1e-9), 12.5),
              R"({"x":0.5,"y":0.99,"width":0.5,"height":0.01,"rotationDegrees":12.5})");
}

// --- panel style ---

struct StyleCase
{
    // Used as the test's name, so letters, digits and underscores only.
    const char *name;
    QString text;
    ComicPanelStyle expected;
    // The exact text expected back. It differs from the input wherever a default was filled in, a
    // key moved or a number changed form.
    QString written;
};

// Builds an expected style from the defaults plus a patch. The extras are set afterwards on the
// copy, because copyWith carries over those of the style it starts from, here none.
ComicPanelStyle styleWith(const ComicPanelStylePatch &patch, Json extras = Json::object())
{
    ComicPanelStyle style = ComicPanelStyle().copyWith(patch);
    style.extras = ComicJsonMap(std::move(extras));
    return style;
}

// The text of a style with nothing set. It has no backgroundColor, as that key is written only
// when there is a colour.
const QString kDefaultStyleText = R"({"borderColor":"#000000","borderWidth":2.0,"cornerRadius":0.0,"gutter":8.0,"clipContent":true})";

class PanelStyleReading : public TestWithParam<StyleCase>
{
};

// Checks three things for each text: the style it reads as, the exact text written for it, and
// that this text reads back to an equal style.
TEST_P(PanelStyleReading, ReadsAndWritesBack)
{
    const StyleCase &c = GetParam();
    const ComicPanelData panel = ComicPanelData::fromRecord(panelRecord(1, QStringLiteral("{}"), c.text));
    EXPECT_EQ(panel.style, c.expected);
    EXPECT_EQ(panel.styleText(), c.written);
    // Reads the written text through the style's own parser instead of a panel record, so extras
    // must survive this way as well.
    EXPECT_EQ(ComicPanelStyle::fromJson(parseComicJson(panel.styleText())), panel.style);
}

// Style numbers are not clamped: a gutter of -4 and a border of -1 stay. A width given as the text
// "3" is no number and falls back to 2.0, and a null or overflowing value takes its default too.
// Unknown keys come first in the written text, and a background colour comes last. Inside extras
// an integer stays an integer and 2.0 stays 2.0, but 1.50 is shortened to 1.5.
INSTANTIATE_TEST_SUITE_P(
    Texts, PanelStyleReading,
    Values(StyleCase{"empty", "{}", ComicPanelStyle(), kDefaultStyleText},
           StyleCase{"drawnOnCanvas", R"({"borderColor":"#000000","borderWidth":2,"cornerRadius":0,"gutter":8,"clipContent":true})",
                     ComicPanelStyle(), kDefaultStyleText},
           StyleCase{"negativeGutterStays", R"({"gutter":-4,"borderWidth":-1})", styleWith({.borderWidth = -1, .gutter = -4}),
                     R"({"borderColor":"#000000","borderWidth":-1.0,"cornerRadius":0.0,"gutter":-4.0,"clipContent":true})"},
           StyleCase{"extrasFirst", R"({"borderColor":"#FFFFFF","shadow":2})", styleWith({.borderColor = "#FFFFFF"}, Json::object({{"shadow", 2}})),
                     R"({"shadow":2,"borderColor":"#FFFFFF","borderWidth":2.0,"cornerRadius":0.0,"gutter":8.0,"clipContent":true})"},
           StyleCase{"backgroundLast", R"({"backgroundColor":"#102030","borderWidth":"3","clipContent":false})",
                     styleWith({.clipContent = false, .backgroundColor = "#102030"}),
                     R"({"borderColor":"#000000","borderWidth":2.0,"cornerRadius":0.0,"gutter":8.0,"clipContent":false,"backgroundColor":"#102030"})"},
           StyleCase{"nullsAndOverflow", R"({"borderColor":null,"backgroundColor":null,"clipContent":null,"cornerRadius":1e999})",
                     ComicPanelStyle(), kDefaultStyleText},
           StyleCase{"nestedExtrasKeepTheirForm", R"({"glow":{"r":1.50,"list":[1,2.0,"é"]},"cornerRadius":6})",
                     styleWith({.cornerRadius = 6}, parseComicJson(R"({"glow":{"r":1.5,"list":[1,2.0,"é"]}})")),
                     R"({"glow":{"r":1.5,"list":[1,2.0,"é"]},"borderColor":"#000000","borderWidth":2.0,"cornerRadius":6.0,"gutter":8.0,"clipContent":true})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PanelStyle, CopyWithClearsOrKeepsTheBackgroundAndCarriesExtras)
{
    const ComicPanelStyle style = ComicPanelStyle::fromJson(parseComicJson(R"({"shadow":2,"backgroundColor":"#112233"})"));
    EXPECT_EQ(style.copyWith({.gutter = 4}).backgroundColor, "#112233");
    // When a patch both gives a colour and asks to clear it, clearing wins.
    EXPECT_EQ(style.copyWith({.backgroundColor = "#445566", .clearBackgroundColor = true}).backgroundColor, std::nullopt);
    EXPECT_EQ(style.copyWith({.backgroundColor = "#445566"}).backgroundColor, "#445566");
    // Extras must travel with each copy, otherwise changing the gutter would lose keys that
    // another writer put there.
    EXPECT_EQ(style.copyWith({.gutter = 4}).extras, style.extras);
    EXPECT_NE(style.copyWith({.gutter = 4}), style);
}

// --- payloads ---

struct PayloadCase
{
    // Used as the test's name, so letters, digits and underscores only.
    const char *name;
    QString type;
    QString payload;
    // The exact text expected, with the payload's unknown keys in the order they were read,
    // followed by the type's own keys in a fixed order.
    QString written;
};

// Shared by the balloon, artwork and lettering lists below, each instantiated under its own
// prefix.
class PayloadReading : public TestWithParam<PayloadCase>
{
};

// The geometry is always an empty object here, so only the payload and the type decide the
// outcome.
TEST_P(PayloadReading, WritesTheExtrasThenTheTypesKeys)
{
    const PayloadCase &c = GetParam();
    const ComicElementData element = decodeElement(c.type, QStringLiteral("{}"), c.payload);
    EXPECT_EQ(element.payloadText(), c.written);
    // Written once, the payload is stable: it reads back to an equal element and the same text.
    const ComicElementData again = decodeElement(c.type, QStringLiteral("{}"), element.payloadText());
    // Equality covers the fields and extras that the text comparison next to it shows only in
    // written form.
    EXPECT_EQ(again, element);
    EXPECT_EQ(again.payloadText(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Balloons, PayloadReading,
    Values(PayloadCase{"kindOnly", "balloon", R"({"kind":"shout"})", R"({"shape":"shout","text":"","tail":{"x":0.5,"y":1.0},"style":{}})"},
           PayloadCase{"nullShapeReadsKind", "balloon", R"({"shape":null,"kind":"thought"})",
                       R"({"shape":"thought","text":"","tail":{"x":0.5,"y":1.0},"style":{}})"},
           PayloadCase{"unknownShape", "balloon", R"({"shape":"cloud","kind":"shout"})",
                       R"({"shape":"speech","text":"","tail":{"x":0.5,"y":1.0},"style":{}})"},
           PayloadCase{"numberShape", "balloon", R"({"shape":3})", R"({"shape":"speech","text":"","tail":{"x":0.5,"y":1.0},"style":{}})"},
           PayloadCase{"tailEachCoordinate", "balloon", R"({"tail":{"x":0.2,"y":"far","z":1},"shape":"whisper"})",
                       R"({"shape":"whisper","text":"","tail":{"x":0.2,"y":1.0},"style":{}})"},
           PayloadCase{"tailOutsideTheBoxAndOverflow", "balloon", R"({"tail":{"x":1e999,"y":1.15}})",
                       R"({"shape":"speech","text":"","tail":{"x":0.5,"y":1.15},"style":{}})"},
           PayloadCase{"tailNotAnObject", "balloon", R"({"tail":[0.1,0.2],"text":null})",
                       R"({"shape":"speech","text":"","tail":{"x":0.5,"y":1.0},"style":{}})"},
           PayloadCase{"storyAssistExtrasAndStyleKept", "balloon",
                       R"({"speaker":"Ana","text":"Hi","style":{"fontSize":20,"b":[1,2.5]},"sourceRef":{"start":1}})",
                       R"({"speaker":"Ana","sourceRef":{"start":1},"shape":"speech","text":"Hi","tail":{"x":0.5,"y":1.0},"style":{"fontSize":20,"b":[1,2.5]}})"},
           PayloadCase{"styleNotAnObject", "balloon", R"({"style":[1]})", R"({"shape":"speech","text":"","tail":{"x":0.5,"y":1.0},"style":{}})"}),
    [](const auto &info) { return std::string(info.param.name); });

// A missing or malformed crop means the whole picture, and a partial one is filled in from it: x
// 0.25 and width 0.5 get y 0 and height 1. Clamping follows the geometry rules, so x 0.9 with
// width 0.5 becomes 0.5, and height 0 becomes 0.01. Unknown keys inside crop are lost, but style
// and note count as extras on artwork and survive.
INSTANTIATE_TEST_SUITE_P(
    Artwork, PayloadReading,
    Values(PayloadCase{"empty", "artwork", "{}", R"({"assetId":"","crop":{"x":0.0,"y":0.0,"width":1.0,"height":1.0}})"},
           PayloadCase{"styleAndNoteAreExtras", "artwork",
                       R"({"style":{"a":1},"assetId":"00000000-0000-4000-8000-0000000000a1","note":"dusk","crop":{"x":0.25,"width":0.5,"q":1}})",
                       R"({"style":{"a":1},"note":"dusk","assetId":"00000000-0000-4000-8000-0000000000a1","crop":{"x":0.25,"y":0.0,"width":0.5,"height":1.0}})"},
           PayloadCase{"cropClamped", "artwork", R"({"crop":{"x":0.9,"width":0.5,"height":0}})",
                       R"({"assetId":"","crop":{"x":0.5,"y":0.0,"width":0.5,"height":0.01}})"},
           PayloadCase{"cropNotAnObject", "artwork", R"({"crop":"all","assetId":null})",
                       R"({"assetId":"","crop":{"x":0.0,"y":0.0,"width":1.0,"height":1.0}})"}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Lettering, PayloadReading,
    Values(PayloadCase{"captionScriptLine", "caption", R"({"text":"Meanwhile…","scriptLineId":"a"})",
                       R"({"scriptLineId":"a","text":"Meanwhile…","style":{}})"},
           PayloadCase{"kindIsAnExtraOffBalloons", "caption", R"({"kind":"shout","text":"x"})", R"({"kind":"shout","text":"x","style":{}})"},
           PayloadCase{"captionBoldWeightKept", "caption", R"({"text":"Dawn","style":{"fontWeight":"bold"}})",
                       R"({"text":"Dawn","style":{"fontWeight":"bold"}})"},
           PayloadCase{"soundEffectIntegerSize", "sfx", R"({"style":{"fontSize":36,"bold":true},"text":"BLAM"})",
                       R"({"text":"BLAM","style":{"fontSize":36,"bold":true}})"},
           PayloadCase{"textDefaults", "text", "{}", R"({"delta":"[]","style":{},"color":"#000000","alignment":"left"})"},
           PayloadCase{"textOwnKeys", "text", R"({"alignment":"right","delta":"[{\"insert\":\"Hi\\n\"}]","x":1,"color":"#FF0000"})",
                       R"({"x":1,"delta":"[{\"insert\":\"Hi\\n\"}]","style":{},"color":"#FF0000","alignment":"right"})"},
           PayloadCase{"numberForms", "caption", R"({"n":2.0,"i":2,"big":18446744073709551615,"e":0.0000001,"neg":-0.0})",
                       R"({"n":2.0,"i":2,"big":18446744073709551615,"e":1e-7,"neg":-0.0,"text":"","style":{}})"},
           PayloadCase{"escapesOnlyWhereNeeded", "caption", R"({"text":"Line\u0001\t\"q\"\\ \u00e9 \ud83d\ude00 /"})",
                       "{\"text\":\"Line\\u0001\\t\\\"q\\\"\\\\ \xC3\xA9 \xF0\x9F\x98\x80 /\",\"style\":{}}"},
           PayloadCase{"lastOfTwinKeysWins", "sfx", R"({"text":"a","style":{},"text":"b"})", R"({"text":"b","style":{}})"}),
    [](const auto &info) { return std::string(info.param.name); });

// A held number that overflowed has no JSON text of its own: it is written as null, which every
// reader takes as "no number" just as it took the overflow, and writing never fails for it.
TEST(PayloadWriting, OverflowedNumbersBecomeNull)
{
    // Overflows stand in an extra, in the style and in a list inside the style, so the writer must
    // find them at every depth.
    const ComicElementData element = decodeElement(
        "caption", "{}", R"({"zoom":-1e999,"text":"Boom","style":{"fontSize":1e999,"list":[1e999,2]}})");
    EXPECT_EQ(element.text, "Boom");
    EXPECT_EQ(element.payloadText(), R"({"zoom":null,"text":"Boom","style":{"fontSize":null,"list":[null,2]}})");
}

// Guards against any length limit or truncation on the way through, both for a field the type
// knows and for an extra.
TEST(PayloadReading, MegabyteTextsTravelWhole)
{
    // There are 1,048,576 characters of two UTF-8 bytes each, so each text takes about two
    // megabytes once written.
    const QString words = QString(1 << 20, QChar(u'\u00e9'));
    const QString payload = comicJsonText(Json::object({{"note", comicJson(words)}, {"text", comicJson(words + "!")}}));
    const ComicElementData element = decodeElement("caption", "{}", payload);
    // Size counts UTF-16 units, one for each of these letters, plus one for the exclamation mark.
    EXPECT_EQ(element.text->size(), words.size() + 1);
    // The expected text has one key more than the input, the empty style that captions are written
    // with.
    EXPECT_EQ(element.payloadText(), comicJsonText(Json::object({{"note", comicJson(words)}, {"text", comicJson(words + "!")}, {"style", Json::object()}})));
}

// Fields that belong to another type are unset, not empty. The difference matters: an empty text
// is a balloon without words, while an unset one means that the type has no text at all.
TEST(PayloadReading, DecodedFieldsByType)
{
    const ComicElementData balloon = decodeElement(QStringLiteral("balloon"), QStringLiteral("{}"), QStringLiteral(R"({"kind":"shout"})"));
    EXPECT_EQ(balloon.shape, ComicBalloonShape::shout);
    EXPECT_EQ(balloon.text, QString());
    EXPECT_EQ(balloon.tailX, 0.5);
    EXPECT_EQ(balloon.tailY, 1.0);
    EXPECT_TRUE(balloon.style.isEmpty());
    EXPECT_EQ(balloon.assetId, std::nullopt);
    EXPECT_EQ(balloon.crop, std::nullopt);
    EXPECT_EQ(balloon.delta, std::nullopt);
    // Colour and alignment are not optional fields, so even a balloon, which does not write them,
    // holds their defaults.
    EXPECT_EQ(balloon.color, "#000000");
    EXPECT_EQ(balloon.alignment, "left");

    const ComicElementData artwork = decodeElement(QStringLiteral("artwork"), QStringLiteral("{}"), QStringLiteral("{}"));
    EXPECT_EQ(artwork.assetId, QString());
    EXPECT_EQ(artwork.crop, NormalizedCrop(0, 0, 1, 1));
    EXPECT_EQ(artwork.shape, std::nullopt);
    EXPECT_EQ(artwork.text, std::nullopt);
    EXPECT_EQ(artwork.tailX, std::nullopt);

    const ComicElementData text = decodeElement(QStringLiteral("text"), QStringLiteral("{}"), QStringLiteral("{}"));
    EXPECT_EQ(text.type, ComicElementType::text);
    // The default delta is the text of an empty JSON list; delta holds JSON inside a string and is
    // not parsed here.
    EXPECT_EQ(text.delta, "[]");
    EXPECT_EQ(text.text, std::nullopt);

    const ComicElementData sound = decodeElement(QStringLiteral("sfx"), QStringLiteral("{}"), QStringLiteral(R"({"text":"POW"})"));
    // The stored name "sfx" differs from the enum's name, so the two must not be used for one
    // another when reading or writing records.
    EXPECT_EQ(sound.type, ComicElementType::soundEffect);
    EXPECT_EQ(sound.text, "POW");
}

// --- failures ---

enum class Failure { json, format, type };

// One pair of texts that must be refused, with the kind of error expected: text that is not valid
// JSON, JSON of the wrong overall form or an unknown type, or a known key holding the wrong kind
// of value.
struct FailureCase
{
    const char *name;
    QString type;
    QString geometry;
    QString payload;
    // Tells the handlers in the test which of the three exception types is the right one.
    Failure failure;
    QString message;   // checked for the format errors
};

// Runs one refused record per case.
class ElementDecodeFailure : public TestWithParam<FailureCase>
{
};

// Each handler checks that its own exception type was the expected one. An exception of some other
// type is caught by none of them and fails the test through the test framework.
TEST_P(ElementDecodeFailure, FailsWithItsError)
{
    const FailureCase &c = GetParam();
    try {
        (void)decodeElement(c.type, c.geometry, c.payload);
        // Reached only if decoding succeeded. FAIL records the failure and returns from the test,
        // so by default it does not end up in the handlers below.
        FAIL() << "decoded";
    } catch (const common::JsonTextError &) {
        EXPECT_EQ(c.failure, Failure::json);
    } catch (const protocol::FormatError &error) {
        EXPECT_EQ(c.failure, Failure::format);
        // The message is compared in full, because it names which of the two texts or which type
        // was refused.
        EXPECT_EQ(error.message(), c.message);
    } catch (const protocol::TypeError &) {
        EXPECT_EQ(c.failure, Failure::type);
    }
}

// The order of checks is part of the contract: geometry 7 with payload [] reports the geometry,
// and a bad payload is reported before an unsupported type. An empty text is invalid JSON, not a
// wrong form. Type names are matched exactly, including case. Keys that must hold strings, such as
// text, delta or color, throw a type error for another kind of value; delta must be JSON kept in a
// string, so a real list is refused. Nesting 600 lists deep exceeds what the parser accepts.
INSTANTIATE_TEST_SUITE_P(
    Records, ElementDecodeFailure,
    Values(FailureCase{"geometryList", "caption", "[]", "{}", Failure::format, "geometry must be a JSON object."},
           FailureCase{"geometryEmptyText", "caption", "", "{}", Failure::json, {}},
           FailureCase{"geometryBeforePayload", "caption", "7", "[]", Failure::format, "geometry must be a JSON object."},
           FailureCase{"payloadList", "caption", "{}", "[]", Failure::format, "payload must be a JSON object."},
           FailureCase{"payloadString", "text", "{}", "\"{}\"", Failure::format, "payload must be a JSON object."},
           FailureCase{"textsBeforeType", "image", "{}", "[1]", Failure::format, "payload must be a JSON object."},
           FailureCase{"pictureBookType", "image", "{}", "{}", Failure::format, "Unsupported comic element type: image"},
           FailureCase{"typeCaseMatters", "Balloon", "{}", "{}", Failure::format, "Unsupported comic element type: Balloon"},
           FailureCase{"soundEffectByEnumName", "soundEffect", "{}", "{}", Failure::format, "Unsupported comic element type: soundEffect"},
           FailureCase{"assetIdNumber", "artwork", "{}", R"({"assetId":12})", Failure::type, {}},
           FailureCase{"balloonTextNumber", "balloon", "{}", R"({"text":5})", Failure::type, {}},
           FailureCase{"captionTextObject", "caption", "{}", R"({"text":{}})", Failure::type, {}},
           FailureCase{"deltaAsList", "text", "{}", R"({"delta":[{"insert":"x"}]})", Failure::type, {}},
           FailureCase{"colorBool", "text", "{}", R"({"color":true})", Failure::type, {}},
           FailureCase{"alignmentList", "text", "{}", R"({"alignment":[]})", Failure::type, {}},
           FailureCase{"loneSurrogateEscape", "caption", "{}", R"({"text":"\ud800"})", Failure::json, {}},
           FailureCase{"tooDeep", "caption", "{}", "{\"a\":" + QString(600, '[') + QString(600, ']') + "}", Failure::json, {}},
           FailureCase{"trailingGarbage", "caption", "{}x", "{}", Failure::json, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Marks the border to the type errors above: only keys with a declared string or boolean kind can
// fail, while the rest must stay readable whatever another writer put there.
TEST(ElementDecodeFailure, WrongKindsOfUntypedValuesNeverFail)
{
    // Numbers, tails, crops and styles of the wrong kind take their defaults.
    EXPECT_NO_THROW((void)decodeElement(QStringLiteral("balloon"), R"({"x":"a","rotationDegrees":{}})",
                                        R"({"tail":"down","style":"loud","shape":{},"kind":[]})"));
    // On artwork text and delta are extras, so numbers there are not checked, though the same
    // values would fail on a balloon or a text element.
    EXPECT_NO_THROW((void)decodeElement(QStringLiteral("artwork"), "{}", R"({"crop":[0,0,1,1],"text":5,"delta":1})"));
}

TEST(PanelDecodeFailure, NamesThePanelsTexts)
{
    // Returns the message of a format error, or an empty string if decoding succeeded. Errors of
    // other types are not caught and would end the test.
    const auto message = [](const QString &geometry, const QString &style) {
        try {
            (void)ComicPanelData::fromRecord(panelRecord(1, geometry, style));
        } catch (const protocol::FormatError &error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(message("[]", "{}"), "panel geometry must be a JSON object.");
    // The text null is valid JSON, so it gets past the parser and is refused for not being an
    // object. An empty text, tested below, already fails in the parser.
    EXPECT_EQ(message("{}", "null"), "panel style must be a JSON object.");
    // With both texts wrong the geometry is named, as it is checked first.
    EXPECT_EQ(message("3", "[]"), "panel geometry must be a JSON object.");
    EXPECT_THROW((void)ComicPanelData::fromRecord(panelRecord(1, "{}", "")), common::JsonTextError);
    // Numbers of the wrong kind fall back to defaults in a style, but the boolean and the two
    // colours are strict. A null in them is still accepted, as the reading cases above show.
    EXPECT_THROW((void)ComicPanelData::fromRecord(panelRecord(1, "{}", R"({"clipContent":"yes"})")), protocol::TypeError);
    EXPECT_THROW((void)ComicPanelData::fromRecord(panelRecord(1, "{}", R"({"borderColor":3})")), protocol::TypeError);
    EXPECT_THROW((void)ComicPanelData::fromRecord(panelRecord(1, "{}", R"({"backgroundColor":{}})")), protocol::TypeError);
}

// --- equality, hashing, copies ---

TEST(ElementEquality, StylesAndExtrasCompareDeeplyWhateverTheirOrder)
{
    const ComicElementData a = decodeElement("balloon", "{}", R"({"style":{"a":1,"b":[1,{"c":2}]},"z":{"p":1,"q":2}})");
    // The same content as the first element, with its keys in another order and with 1.0 in place
    // of 1 in several spots.
    const ComicElementData b = decodeElement("balloon", "{}", R"({"z":{"q":2,"p":1.0},"style":{"b":[1.0,{"c":2}],"a":1.0}})");
    // Only the list inside the style is turned round. Order carries meaning in lists, unlike in
    // objects, so this must differ.
    const ComicElementData listOrder = decodeElement("balloon", "{}", R"({"style":{"a":1,"b":[{"c":2},1]},"z":{"p":1,"q":2}})");
    const ComicElementData extraMore = decodeElement("balloon", "{}", R"({"style":{"a":1,"b":[1,{"c":2}]},"z":{"p":1,"q":2},"y":0})");
    EXPECT_EQ(a, b);
    // Equal elements must hash alike, so the hash may depend neither on key order nor on whether a
    // number is held as an integer or a real. Otherwise a QHash or QSet could miss an equal
    // element.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, listOrder);
    EXPECT_NE(a, extraMore);
    EXPECT_NE(a, a.copyWith({.text = "Hi"}));
    EXPECT_NE(a, a.copyWith({.tailY = 1.1}));
    // Only integers and reals are compared across kinds; a text holding a digit never equals the
    // number.
    EXPECT_FALSE(comicJsonDeepEquals(Json("1"), Json(1)));
    EXPECT_FALSE(comicJsonDeepEquals(Json(nullptr), Json::object()));
}

// A copy changes just the fields named in the patch, and a patch has to pass through the same
// frame clamps as decoding.
TEST(ElementCopy, ReplacesGivenFieldsAndNeverIdTypeOrExtras)
{
    const ComicElementData element = ComicElementData::fromStorage(
        "e1", QStringLiteral("p1"), "caption", 3, 4, R"({"x":0.1,"y":0.1,"width":0.2,"height":0.2})", R"({"text":"a","k":1})");
    const ComicElementData moved = element.copyWith({.frame = NormalizedRect(0.95, -1, 0.2, 3), .rotationDegrees = 10});
    // Width 0.2 leaves x at most 0.8; height 3 becomes 1, which leaves only 0 for y.
    EXPECT_EQ(moved.frame, NormalizedRect(0.8, 0, 0.2, 1));
    EXPECT_EQ(moved.rotationDegrees, 10);
    EXPECT_EQ(moved.panelId, "p1");
    EXPECT_EQ(moved.text, "a");
    // Clearing wins over a panel id given in the same patch. The flag is needed because an unset
    // panelId in a patch means that the element keeps its panel.
    EXPECT_EQ(element.copyWith({.panelId = "p2", .clearPanelId = true}).panelId, std::nullopt);
    EXPECT_EQ(element.copyWith({.panelId = "p2"}).panelId, "p2");
    // The with call returns a new map holding the added key, and the element's own map stays as it
    // was, which the check of element.style below confirms.
    const ComicElementData restyled = element.copyWith({.style = element.style.with("fontSize", 20)});
    // The extra k, which no patch can name, is still written, and still ahead of the caption's own
    // keys.
    EXPECT_EQ(restyled.payloadText(), R"({"k":1,"text":"a","style":{"fontSize":20}})");
    EXPECT_TRUE(element.style.isEmpty());   // the decoded map was not changed in place
    EXPECT_EQ(restyled.id, "e1");
    EXPECT_EQ(restyled.type, ComicElementType::caption);
    EXPECT_EQ(restyled.extras, element.extras);
    EXPECT_EQ(element.copyWith({}), element);
}

// --- the book ---

TEST(BookDecoding, ElementsGoToTheirPanelOrThePageAndOrphansNowhere)
{
    // One page covers each place an element can go: 10 and 13 name the first panel, 14 the second,
    // 11 names none and belongs to the page, and 12 names panel 99, which does not exist.
    protocol::ComicBookPage page = pageRecord(
        900, 5,
        {panelRecord(1, R"({"x":0.5,"y":0,"width":0.5,"height":1,"rotationDegrees":2})", R"({"gutter":4})"),
         panelRecord(2, "{}", "{}", 1, 1)},
        {elementRecord(10, "caption", "{}", R"({"text":"in one"})", 1), elementRecord(11, "sfx", "{}", R"({"text":"loose"})"),
         elementRecord(12, "balloon", "{}", "{}", 99), elementRecord(13, "text", "{}", "{}", 1), elementRecord(14, "artwork", "{}", "{}", 2)});
    page.updatedAt = testTime();
    protocol::ComicBookSpread noPages = spreadRecord(801, 0, {});
    // Pages are made absent here, which is not the same record as an empty list. Both must decode
    // to a spread without pages.
    noPages.pages.reset();
    const ComicBookLayout layout = ComicBookLayout::fromStorage(documentRecord(), {spreadRecord(800, 3, {page}), noPages});

    EXPECT_EQ(layout.id, testId(700).toString());
    EXPECT_EQ(layout.title, "Night Shift");
    ASSERT_EQ(layout.spreads.size(), 2);
    EXPECT_EQ(layout.spreads[0].sortOrder, 3);   // kept in the given order, not sorted
    EXPECT_TRUE(layout.spreads[1].pages.isEmpty());
    const ComicPageData &decoded = layout.spreads[0].pages.at(0);
    EXPECT_EQ(decoded.sortOrder, 5);
    EXPECT_EQ(decoded.backgroundColor, "#FFFFFF");
    EXPECT_EQ(decoded.updatedAt, testTime());
    ASSERT_EQ(decoded.panels.size(), 2);
    EXPECT_EQ(decoded.panels[0].frame, NormalizedRect(0.5, 0, 0.5, 1));
    EXPECT_EQ(decoded.panels[0].rotationDegrees, 2);
    EXPECT_EQ(decoded.panels[0].style.gutter, 4);
    QStringList inFirst;
    for (const ComicElementData &element : decoded.panels[0].elements)
        inFirst.append(element.id);
    // Elements 10 and 13 keep the order of the page's list although others stand between them.
    EXPECT_EQ(inFirst, QStringList({testId(10).toString(), testId(13).toString()}));
    ASSERT_EQ(decoded.panels[1].elements.size(), 1);
    EXPECT_EQ(decoded.panels[1].elements[0].type, ComicElementType::artwork);
    // Only the element without a panel id is left on the page. The one naming panel 99 must not
    // slip in here, or it would turn up as a loose element.
    ASSERT_EQ(decoded.elements.size(), 1);
    EXPECT_EQ(decoded.elements[0].text, "loose");
}

// Decoding a book is all or nothing: an error in one element throws out of the whole call, so
// callers never get a layout with pieces silently left out.
TEST(BookDecoding, OneBadTextFailsTheWholeBook)
{
    const protocol::ComicBookPage good = pageRecord(900, 0, {panelRecord(1, "{}")}, {elementRecord(10, "caption", "{}", "{}")});
    const protocol::ComicBookPage bad = pageRecord(901, 1, {}, {elementRecord(11, "caption", "{}", "[]", std::nullopt, 0, 0, 901)});
    // The first page is sound and comes before the bad one, yet no partial layout is returned for
    // it.
    EXPECT_THROW((void)ComicBookLayout::fromStorage(documentRecord(), {spreadRecord(800, 0, {good, bad})}), protocol::FormatError);
    // An element naming a missing panel is not decoded any less: its bad text still fails.
    const protocol::ComicBookPage orphan = pageRecord(902, 0, {}, {elementRecord(12, "image", "{}", "{}", 77)});
    EXPECT_THROW((void)ComicBookLayout::fromStorage(documentRecord(), {spreadRecord(800, 0, {orphan})}), protocol::FormatError);
}

} // namespace
} // namespace brevadine::comic_books
