// tests/picture_books/picture_book_layout_test.cpp: reading elements from their stored texts
// (defaults, clamping, the errors) and the exact texts that new elements and edits write.
#include "picture_books/picture_book_editing.h"
#include "protocol/errors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brevadine::picture_books {
namespace {

using protocol::PictureBookPageElement;

// Id and sort order are the same in each call, so two results differ only through the type and the
// two texts. The texts must be Latin-1, which the cases keep to.
PictureBookElementData read(const char *type, const char *geometry, const char *payload)
{
    return PictureBookElementData::fromStorage(QStringLiteral("e"), QString::fromLatin1(type), 0, QString::fromLatin1(geometry),
                                               QString::fromLatin1(payload));
}

// A geometry text and the frame and rotation it must be read as, after defaults and clamping.
struct FrameCase
{
    const char *name;
    const char *geometry;
    double x, y, width, height, rotation;
};

class FrameReading : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameReading, DefaultsAndClampsButNeverWrapsTheRotation)
{
    const FrameCase &c = GetParam();
    // The payload is an empty object, valid for a text element, so only the geometry can affect
    // the outcome.
    const PictureBookElementData element = read("text", c.geometry, "{}");
    EXPECT_DOUBLE_EQ(element.frame.x(), c.x);
    EXPECT_DOUBLE_EQ(element.frame.y(), c.y);
    EXPECT_DOUBLE_EQ(element.frame.width(), c.width);
    EXPECT_DOUBLE_EQ(element.frame.height(), c.height);
    EXPECT_DOUBLE_EQ(element.rotationDegrees, c.rotation);
}

// A missing size reads as 0 and is raised to the minimum 0.01. Width 2 is cut to 1, which forces x
// from 0.3 to 0, and x 0.9 with width 0.5 moves to 0.5. A rotation of 725 is not reduced to 5.
// Numbers in quotes count as missing, and 1e999 is too large for a double and gives 0 without
// spoiling the fields beside it.
INSTANTIATE_TEST_SUITE_P(
    Geometry, FrameReading,
    ::testing::Values(FrameCase{"empty", "{}", 0, 0, 0.01, 0.01, 0},
                      FrameCase{"too_wide", R"({"x":0.3,"y":0,"width":2,"height":0.5})", 0, 0, 1, 0.5, 0},
                      FrameCase{"pushed_back_inside", R"({"x":0.9,"y":0,"width":0.5,"height":0.5})", 0.5, 0, 0.5, 0.5, 0},
                      FrameCase{"rotation_kept", R"({"x":0,"y":0,"width":0.5,"height":0.5,"rotationDegrees":725})", 0, 0, 0.5, 0.5, 725},
                      FrameCase{"strings_are_not_numbers", R"({"x":"0.4","width":"0.5","rotationDegrees":"9"})", 0, 0, 0.01, 0.01, 0},
                      FrameCase{"overflowing_number", R"({"x":1e999,"y":0.2,"width":0.5,"height":0.5})", 0, 0.2, 0.5, 0.5, 0}),
    [](const auto &info) { return std::string(info.param.name); });

struct FailureCase
{
    const char *name;
    const char *type;
    const char *geometry;
    const char *payload;
    const char *message;   // empty: a format error of the JSON reader, any text
};

class ReadingFailures : public ::testing::TestWithParam<FailureCase> {};

// Only FormatError is caught, so an exception of an unrelated type fails the case as well.
TEST_P(ReadingFailures, AreFormatErrorsWithTheirMessages)
{
    const FailureCase &c = GetParam();
    try {
        read(c.type, c.geometry, c.payload);
        FAIL() << "read";
    } catch (const protocol::FormatError &error) {
        // An empty expected message checks the kind of error alone, since the wording of the JSON
        // reader is not fixed here.
        if (*c.message) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

// The object errors say which of the two texts was at fault. Type names are matched with their
// case, so "Image" is as unsupported as "video", and the message repeats the name as it was
// stored.
INSTANTIATE_TEST_SUITE_P(
    Elements, ReadingFailures,
    ::testing::Values(FailureCase{"geometry_array", "text", "[1]", "{}", "geometry must be a JSON object."},
                      FailureCase{"payload_number", "image", "{}", "5", "payload must be a JSON object."},
                      FailureCase{"not_json", "text", "{x", "{}", ""},
                      FailureCase{"video", "video", "{}", "{}", "Unsupported picture-book element: video"},
                      FailureCase{"capital_image", "Image", "{}", "{}", "Unsupported picture-book element: Image"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureBookElement, ReadsTheDefaultsOfEmptyPayloads)
{
    const PictureBookElementData text = read("text", "{}", "{}");
    EXPECT_EQ(text.delta, QStringLiteral("[]"));
    EXPECT_TRUE(text.style.isEmpty());
    EXPECT_EQ(text.color, QStringLiteral("#000000"));
    EXPECT_EQ(text.alignment, QStringLiteral("left"));
    // An absent asset id marks a text element; the image below has one that is present but empty.
    EXPECT_FALSE(text.assetId);

    const PictureBookElementData image = read("image", "{}", R"({"crop":5})");
    EXPECT_EQ(image.assetId, QString());
    // A crop that is not an object is no error and gives the whole picture.
    EXPECT_EQ(*image.crop, NormalizedCrop(0, 0, 1, 1));
    EXPECT_FALSE(image.delta);

    const PictureBookElementData cropped = read("image", "{}", R"({"assetId":"a","crop":{"x":0.5,"width":0.8}})");
    // With width 0.8 the crop can start at 0.2 at most, so x 0.5 moves there. The expected value
    // is written as 1 - 0.8 because that subtraction in doubles falls just short of the literal
    // 0.2.
    EXPECT_EQ(*cropped.crop, NormalizedCrop(1 - 0.8, 0, 0.8, 1)) << "missing values 0, 0, 1, 1, then clamped";
    // Reading keeps an unknown alignment, while setTextStyle ignores one that it does not accept.
    EXPECT_EQ(read("text", "{}", R"({"alignment":"start"})").alignment, QStringLiteral("start")) << "other strings as they are";
}

// Stricter than the numbers in a geometry or a crop of the wrong kind, which fall back to
// defaults: a text field that is present must be a string.
TEST(PictureBookElement, ANonStringTextFieldIsATypeErrorNotAFormatError)
{
    for (const char *payload : {R"({"assetId":5})", R"({"delta":[]})", R"({"color":1})", R"({"alignment":true})"}) {
        // The asset id is read for images and the other fields for texts, so each payload has to
        // go with the type that looks at its field.
        const char *type = QByteArray(payload).contains("assetId") ? "image" : "text";
        EXPECT_THROW(read(type, "{}", payload), protocol::TypeError) << payload;
    }
}

TEST(PictureBookElement, EqualityIgnoresStyleKeyOrderAndHashesAlike)
{
    // Key order differs, and so does the form of the size, 12 against 12.0; neither may make the
    // elements unequal.
    const PictureBookElementData a = read("text", "{}", R"({"style":{"bold":true,"fontSize":12}})");
    const PictureBookElementData b = read("text", "{}", R"({"style":{"fontSize":12.0,"bold":true}})");
    EXPECT_EQ(a, b);
    // Equal elements must hash alike or a QHash or QSet would fail to find them.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, read("text", "{}", R"({"style":{"fontSize":12,"bold":false}})"));
    EXPECT_NE(a, read("text", R"({"rotationDegrees":1})", R"({"style":{"bold":true,"fontSize":12}})"));
}

TEST(PictureBookTexts, NewElementsAreWrittenExactly)
{
    const protocol::Uuid page = protocol::Uuid::random();
    const PictureBookPageElement text = PictureBookEditing::newTextElement(page, protocol::Uuid::random(), 3, protocol::Timestamp::now());
    EXPECT_EQ(text.type, QStringLiteral("text"));
    EXPECT_EQ(text.sortOrder, 3);
    EXPECT_EQ(text.geometryJson, QStringLiteral(R"({"x":0.15,"y":0.7,"width":0.7,"height":0.15,"rotationDegrees":0.0})"));
    // The starting size is written as 24, not 24.0, whereas geometry numbers carry a decimal
    // point. The comparison is on exact text, so a change of number form shows up here.
    EXPECT_EQ(text.payloadJson,
              QStringLiteral(R"({"delta":"[{\"insert\":\"Type your story here\\n\"}]","style":{"fontSize":24},"color":"#000000","alignment":"center"})"));

    const protocol::Uuid asset = protocol::Uuid::random();
    const Elements placed = PictureBookEditing::insertIllustration({}, page, asset, protocol::Uuid::random(), protocol::Timestamp::now());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].geometryJson, QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.8,"height":0.8,"rotationDegrees":0.0})"));
    // A new illustration has its crop written out in full, covering the whole picture, rather than
    // left to the reader's default.
    EXPECT_EQ(placed[0].payloadJson,
              QStringLiteral(R"({"assetId":"%1","crop":{"x":0.0,"y":0.0,"width":1.0,"height":1.0}})").arg(asset.toString()));
    EXPECT_FALSE(placed[0].updatedAt);
}

// One delta with its two readings, which differ at the end of the text and when the delta cannot
// be read.
struct DeltaCase
{
    const char *name;
    QString delta;
    QString shown;    // on the canvas
    QString story;    // in the inspector, from a payload holding the delta
};

class DeltaTexts : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaTexts, ShowTheInsertsOrTheTextAsItIs)
{
    const DeltaCase &c = GetParam();
    EXPECT_EQ(deltaPlainText(c.delta), c.shown);
    // The delta is first written as a JSON string, with its quotes and newlines escaped, so that
    // it can stand as a value in the payload; put in raw, it would be a list or break the JSON.
    EXPECT_EQ(storyTextOf(QStringLiteral("{\"delta\":%1}").arg(QString::fromStdString(common::writeJson(common::Json(c.delta.toStdString()))))),
              c.story);
}

// Inserts are joined: "Big ", "day" and a newline show as "Big day\n", and the story text loses
// the white space at its end. A delta that is no JSON list is shown as it stands but gives an
// empty story. Entries without a text insert, such as 5 or an image, are passed over.
INSTANTIATE_TEST_SUITE_P(
    Deltas, DeltaTexts,
    ::testing::Values(DeltaCase{"formatted", R"([{"insert":"Big "},{"insert":"day","attributes":{"bold":true}},{"insert":"\n"}])", "Big day\n", "Big day"},
                      DeltaCase{"not_json", "once upon", "once upon", ""},
                      DeltaCase{"not_a_list", R"({"insert":"x"})", R"({"insert":"x"})", ""},
                      DeltaCase{"entries_without_text", R"([5,{"insert":{"image":"a"}},{"insert":"ok  \n\n"}])", "ok  \n\n", "ok"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureBookTexts, LayoutColoursAreSixDigitsAfterAHashAndNothingElse)
{
    for (const char *good : {"#A1b2C3", "#000000"})
        EXPECT_TRUE(isLayoutColor(QString::fromLatin1(good))) << good;
    // The two with a trailing space or newline matter most: a pattern ending in a plain "$" can
    // accept a final newline, so the whole string has to match.
    for (const char *bad : {"#abc", "red", "#abcdef ", "abcdef", "#abcdef\n", "#abcdeg", "##abcdef"})
        EXPECT_FALSE(isLayoutColor(QString::fromLatin1(bad))) << bad;
}

} // namespace
} // namespace brevadine::picture_books
