// tests/comic_studio/comic_element_drawing_test.cpp: the balloon outlines vertex by vertex, the
// whisper's dashes per contour, the balloon pictures against the filled outlines, the colour rule,
// the Delta's plain text and the artwork's crop.
#include "app/comic_studio/comic_balloon_path.h"
#include "app/comic_studio/comic_canvas.h"
#include "app/comic_studio/comic_element_widget.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QLineF>
#include <QPainter>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using comic_books::ComicBalloonShape;

// The body of a 200 x 100 balloon box, as the painter gives it, and the default tail.
const QRectF kBody(1, 1, 198, 78);
// The tail point sits in the middle of the box's bottom edge, 21 below the body's own bottom at y
// = 79, so a tail drawn to it has to leave the body.
const QPointF kTail(100, 100);

// Compares the axes separately, so a failure names the coordinate that is off. It does not stop
// the test, and `what` tells which vertex was being compared.
void expectNear(const QPointF &actual, const QPointF &expected, const char *what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

// True when an element of the path lies on `point`. The 1e-6 margin, wider than in expectNear,
// leaves room for rounding when outlines are united. Control points of curves are elements too and
// would also count, so ask only for points that are real corners.
bool hasVertex(const QPainterPath &path, const QPointF &point)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (QLineF(QPointF(path.elementAt(i)), point).length() < 1e-6)
            return true;
    return false;
}

// The tail's base is 24 wide and lies 5 above the body's bottom edge, so triangle and body overlap
// and can be united. Only the base is clamped; the tip stays at the tail point even when that is
// far to one side.
TEST(ComicBalloonPath, SpeechTailSitsUnderTheBodyAndIsClampedToItsMiddleSixtyPercent)
{
    struct Case
    {
        QPointF tail;
        QPolygonF triangle;
    };
    // The base centre may run from 1 + 0.2 * 198 = 40.6 to 1 + 0.8 * 198 = 159.4. A tail at x =
    // 200 is therefore held at 159.4, giving corners at 147.4 and 171.4, and a tail at x = 0 is
    // held at 40.6, giving 28.6 and 52.6.
    const Case cases[] = {
        {kTail, QPolygonF({QPointF(88, 74), QPointF(100, 100), QPointF(112, 74)})},
        {QPointF(200, 100), QPolygonF({QPointF(147.4, 74), QPointF(200, 100), QPointF(171.4, 74)})},
        {QPointF(0, 100), QPolygonF({QPointF(28.6, 74), QPointF(0, 100), QPointF(52.6, 74)})},
    };
    for (const Case &c : cases)
        for (const ComicBalloonShape shape : {ComicBalloonShape::speech, ComicBalloonShape::whisper}) {
            const ComicBalloonParts parts = comicBalloonParts(kBody, shape, c.tail);
            // Stops here on a wrong count, because the loop below indexes three vertices.
            ASSERT_EQ(parts.tail.size(), 3);
            for (int i = 0; i < 3; ++i)
                expectNear(parts.tail[i], c.triangle[i], "tail vertex");
            // United into one outline that reaches the tail point.
            const QPainterPath path = buildBalloonPath(kBody, shape, c.tail);
            // A tail that only touched or missed the body would leave a second subpath, and its
            // outline would cut across the balloon.
            EXPECT_EQ(path.toSubpathPolygons().size(), 1);
            EXPECT_TRUE(hasVertex(path, c.tail));
        }
}

// Vertices are 15 degrees apart, starting at -90 degrees. Even ones lie on the body's ellipse,
// with radii 99 and 39 about (100, 40), and odd ones at 0.78 of those radii.
TEST(ComicBalloonPath, ShoutIsATwentyFourPointStarClockwiseFromTheTop)
{
    const ComicBalloonParts parts = comicBalloonParts(kBody, ComicBalloonShape::shout, kTail);
    ASSERT_EQ(parts.star.size(), 24);
    expectNear(parts.star[0], QPointF(100, 1), "vertex 0");
    // Vertex 1 is one step on from the top: -90 + 15 = -75 degrees. With y pointing down, a
    // growing angle runs clockwise.
    const double a = -75 * M_PI / 180;
    expectNear(parts.star[1], QPointF(100 + std::cos(a) * 99 * 0.78, 40 + std::sin(a) * 39 * 0.78), "vertex 1");
    expectNear(parts.star[6], QPointF(199, 40), "vertex 6");
    expectNear(parts.star[12], QPointF(100, 79), "vertex 12");
    EXPECT_GT(parts.star[1].x(), parts.star[0].x()) << "clockwise on screen";
    // The base is 24.96 below the centre. The star's inner vertices beside the bottom point are at
    // about y = 69.4, so the base corners lie inside the star and the union leaves no gap.
    EXPECT_NEAR(parts.tail[0].y(), 64.96, 1e-9);
    expectNear(parts.tail[0], QPointF(84, 64.96), "tail base left");
    expectNear(parts.tail[2], QPointF(116, 64.96), "tail base right");
    const QPainterPath path = buildBalloonPath(kBody, ComicBalloonShape::shout, kTail);
    EXPECT_EQ(path.toSubpathPolygons().size(), 1);
    EXPECT_TRUE(hasVertex(path, kTail));
    EXPECT_TRUE(hasVertex(path, QPointF(100, 1)));
}

// Each measure here is a share of the body's size, so the numbers change with kBody. The tail
// point only sets where the bubbles go.
TEST(ComicBalloonPath, ThoughtIsACloudWithTwoSeparateBubblesTowardTheTail)
{
    const ComicBalloonParts parts = comicBalloonParts(kBody, ComicBalloonShape::thought, kTail);
    // 0.8 of the width 198 and 0.75 of the height 78. The ellipse is smaller than the body to
    // leave room for the puffs round it.
    EXPECT_NEAR(parts.ellipse.width(), 158.4, 1e-9);
    EXPECT_NEAR(parts.ellipse.height(), 58.5, 1e-9);
    expectNear(parts.ellipse.center(), QPointF(100, 40), "ellipse centre");
    EXPECT_NEAR(parts.puffRadius, 12.48, 1e-9);
    ASSERT_EQ(parts.puffCentres.size(), 12);
    // Twelve puffs stand 30 degrees apart from the right-hand side. Their centres lie 0.42 * 198 =
    // 83.16 across and 0.38 * 78 = 29.64 down from the middle, so index 3 is at 90 degrees,
    // straight below.
    expectNear(parts.puffCentres[0], QPointF(183.16, 40), "puff 0");
    expectNear(parts.puffCentres[3], QPointF(100, 40 + 78 * 0.38), "puff 3, below: clockwise");
    ASSERT_EQ(parts.bubbles.size(), 2);
    // The bubbles sit at 0.62 and 0.82 of the way from the body's centre to the tail: 40 + 0.62 *
    // 60 = 77.2 and 40 + 0.82 * 60 = 89.2.
    expectNear(parts.bubbles[0].center(), QPointF(100, 77.2), "big bubble");
    EXPECT_DOUBLE_EQ(parts.bubbles[0].width(), 16);
    expectNear(parts.bubbles[1].center(), QPointF(100, 89.2), "small bubble");
    EXPECT_DOUBLE_EQ(parts.bubbles[1].width(), 8);
    // The cloud is one contour; the bubbles are not united with it.
    EXPECT_EQ(buildBalloonPath(kBody, ComicBalloonShape::thought, kTail).toSubpathPolygons().size(), 3);
}

// A very small box leaves a body of negative width. Both sides are raised to 1 while the top-left
// corner stays, so the shapes still have something to build on.
TEST(ComicBalloonPath, ABodyIsNeverSmallerThanOnePixel)
{
    for (const ComicBalloonShape shape : {ComicBalloonShape::speech, ComicBalloonShape::thought, ComicBalloonShape::shout}) {
        const ComicBalloonParts parts = comicBalloonParts(QRectF(1, 1, -1, 0.78), shape, QPointF(0.5, 1));
        EXPECT_EQ(parts.body, QRectF(1, 1, 1, 1));
        EXPECT_FALSE(buildBalloonPath(QRectF(1, 1, -1, 0.78), shape, QPointF(0.5, 1)).isEmpty());
    }
}

TEST(ComicBalloonPath, DashesRestartAtTheBeginningOfEveryContour)
{
    // Two open contours of 10 and 20: 5-pixel dashes every 8 pixels, each from its own start.
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.moveTo(0, 50);
    path.lineTo(20, 50);
    const QList<QPolygonF> pieces = comicDashPieces(path);
    // The last dash of each contour is cut at its end: 8 to 10, and 16 to 20 instead of 21. Were
    // the pattern carried over, the second contour would begin with the 3 pixels left of that cut
    // dash, not a full 5.
    const QList<QLineF> expected{{0, 0, 5, 0}, {8, 0, 10, 0}, {0, 50, 5, 50}, {8, 50, 13, 50}, {16, 50, 20, 50}};
    ASSERT_EQ(pieces.size(), expected.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].first(), expected[i].p1()) << i;
        EXPECT_EQ(pieces[i].last(), expected[i].p2()) << i;
    }
    // A dash round a corner keeps the corner.
    QPainterPath corner;
    corner.moveTo(0, 0);
    corner.lineTo(3, 0);
    corner.lineTo(3, 10);
    const QList<QPolygonF> bent = comicDashPieces(corner);
    // The 5 pixels are spent as 3 along the first side and 2 down the second, so the piece has
    // three points instead of a straight cut across.
    EXPECT_EQ(bent.first(), QPolygonF({QPointF(0, 0), QPointF(3, 0), QPointF(3, 2)}));
}

TEST(ComicBalloonPath, TheCacheGivesTheSameOutlineAsBuildingIt)
{
    ComicBalloonPathCache cache;
    for (const ComicBalloonShape shape : {ComicBalloonShape::speech, ComicBalloonShape::thought, ComicBalloonShape::shout}) {
        const QPainterPath built = buildBalloonPath(kBody, shape, kTail);
        EXPECT_EQ(cache.path(kBody, shape, kTail), built);
        // Asked again with the same arguments, when the outline may come from the store instead of
        // being built.
        EXPECT_EQ(cache.path(kBody, shape, kTail), built);
    }
    // The speech outline for kTail is already held here. A lookup that ignored the tail would hand
    // it back for this other tail.
    EXPECT_NE(cache.path(kBody, ComicBalloonShape::speech, QPointF(200, 100)), buildBalloonPath(kBody, ComicBalloonShape::speech, kTail));
}

// The largest difference of any colour channel between two pictures of one size.
int largestChannelDifference(const QImage &a, const QImage &b)
{
    // Alpha is left out, and the loops follow the size of `a`, so `b` must be at least as large.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(ComicBalloonPath, ABalloonCopiedFromItsPictureLooksAsFilledAtEveryScaleAndTurn)
{
    struct View
    {
        double scale;
        double turn;
    };
    // Enlarging, shrinking and turning are each covered, and the last view combines scale with a
    // turn.
    const View views[] = {{1, 0}, {2, 0}, {0.5, 0}, {1, 5}, {2, -30}};
    const QColor fill(0xFF, 0xF4, 0xC2);
    const QColor outline(0x1E, 0x3A, 0x8A);
    for (const ComicBalloonShape shape : {ComicBalloonShape::speech, ComicBalloonShape::thought, ComicBalloonShape::whisper, ComicBalloonShape::shout})
        for (const View &view : views) {
            const double scale = view.scale;
            // No tail is set, so the widget must arrive at kTail from the element's default for
            // the two pictures to agree.
            comic_books::ComicElementData balloon;
            balloon.type = comic_books::ComicElementType::balloon;
            balloon.shape = shape;
            balloon.rotationDegrees = view.turn;
            balloon.style = comic_books::ComicJsonMap(comic_books::parseComicJson(
                QStringLiteral(R"({"fill":"%1","outline":"%2","outlineWidth":3})").arg(fill.name(), outline.name())));
            const auto paint = [&](bool copied) {
                // The page is the 200 x 100 box with 60 to spare each way, grown with the scale so
                // that both ways of painting cover the same pixels.
                QImage page(int(260 * scale), int(160 * scale), QImage::Format_ARGB32_Premultiplied);
                page.fill(Qt::white);
                QPainter painter(&page);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.scale(scale, scale);
                painter.translate(30, 20);
                // A new cache for each painting, so neither picture can draw on what the other
                // stored.
                ComicBalloonPathCache paths;
                if (copied) {
                    ComicElementWidget(balloon, nullptr).paint(painter, QRectF(0, 0, 200, 100), paths);
                } else {
                    painter.translate(100, 50);   // the turn about the box's centre
                    painter.rotate(view.turn);
                    painter.translate(-100, -50);
                    // The same body, tail and outline width of 3 that the widget has to work out
                    // for itself from the element and its box.
                    const ComicBalloonDrawing &drawing = paths.drawing(kBody, shape, kTail, 3);
                    painter.fillPath(drawing.fill, fill);
                    painter.fillPath(drawing.stroke, outline);
                }
                return page;
            };
            const QImage copied = paint(true);
            // Placed to a quarter of a pixel: antialiased edges may differ a little, nothing more.
            EXPECT_LE(largestChannelDifference(copied, paint(false)), 48) << int(shape) << " at " << scale << " turned " << view.turn;
            // (130, 60) is the body's centre (100, 40) moved by the page offset (30, 20). Turned
            // by -30 degrees about the box's centre, the body still covers it. Without this check
            // two equally empty pictures would pass.
            EXPECT_EQ(copied.pixelColor(int(130 * scale), int(60 * scale)), fill) << "the body is filled";
        }
    // A balloon too large to keep as a picture is filled each time instead.
    ComicBalloonPathCache paths;
    // A null picture is an ordinary answer, which callers must expect. The small body gives a
    // picture at the identity transform, the 1600 x 1000 one does not.
    EXPECT_NE(paths.picture(kBody, ComicBalloonShape::speech, kTail, 2, Qt::white, Qt::black, QTransform()), nullptr);
    EXPECT_EQ(paths.picture(QRectF(0, 0, 1600, 1000), ComicBalloonShape::speech, QPointF(800, 1200), 2, Qt::white, Qt::black, QTransform()),
              nullptr);
}

// Reading is lenient: any hexadecimal number will do, and the fallback serves only text that holds
// none.
TEST(ComicColorRule, ReadsTheLowTwentyFourBitsOfTheHexNumber)
{
    struct Case
    {
        QString text;
        QColor fallback;
        QColor expected;
    };
    const Case cases[] = {
        {u"#1E90FF"_s, Qt::black, QColor(0x1E, 0x90, 0xFF)},
        {u"#80FF0000"_s, Qt::black, QColor(0xFF, 0, 0)},   // alpha first: dropped
        {u"#FFF"_s, Qt::black, QColor(0, 0x0F, 0xFF)},      // three digits are not expanded
        {u"00ff00"_s, Qt::black, QColor(0, 0xFF, 0)},       // no number sign
        {u"red"_s, Qt::black, QColor(Qt::black)},
        {QString(), Qt::black, QColor(Qt::black)},
        {u"#"_s, Qt::white, QColor(Qt::white)},
        {u"#GG0000"_s, Qt::white, QColor(Qt::white)},
    };
    for (const Case &c : cases) {
        const QColor read = comicColor(c.text, c.fallback);
        EXPECT_EQ(read, c.expected) << c.text.toStdString();
        // Even #80FF0000, whose first two digits would make it half transparent, must come out
        // opaque.
        EXPECT_EQ(read.alpha(), 255) << c.text.toStdString();
    }
}

// Stricter than comicColor: #abc and A1B2C3 are refused here although the reader above takes such
// forms. Spaces round the text are ignored and letters may be of either case.
TEST(ComicColorRule, OnlySixDigitsAfterTheNumberSignAreAccepted)
{
    const std::pair<QString, bool> cases[] = {
        {u"#A1B2C3"_s, true}, {u" #a1b2c3 "_s, true}, {u"#A1B2C"_s, false}, {u"#abc"_s, false},
        {u"A1B2C3"_s, false}, {u"#A1B2C3D4"_s, false}, {u"#G1B2C3"_s, false}, {QString(), false}, {u"blue"_s, false},
    };
    for (const auto &[text, accepted] : cases)
        EXPECT_EQ(comicIsHexColor(text), accepted) << text.toStdString();
}

TEST(ComicPlainDelta, JoinsTextInsertsAndShowsAnythingElseAsItStands)
{
    // The inserts are joined first and blanks trimmed from the end afterwards, so the space inside
    // "Bold word" survives while " \n\n" goes. Entries without a text insert are skipped. Text
    // that is not a JSON array comes back unchanged, but an empty array gives an empty string.
    const std::pair<QString, QString> cases[] = {
        {uR"([{"insert":"Hello\n"}])"_s, u"Hello"_s},
        {uR"([{"insert":"Bold","attributes":{"bold":true}},{"insert":" word \n\n"}])"_s, u"Bold word"_s},
        {uR"([{"insert":{"image":"x"}},"loose",{"insert":"kept"}])"_s, u"kept"_s},
        {u"[]"_s, QString()},
        {u"not json"_s, u"not json"_s},
        {uR"({"insert":"an object"})"_s, uR"({"insert":"an object"})"_s},
    };
    for (const auto &[delta, plain] : cases)
        EXPECT_EQ(comicPlainDelta(delta), plain) << delta.toStdString();
}

TEST(ComicCroppedArtwork, TheCropRectangleFillsTheBox)
{
    // The whole image is scaled by box over crop, 100 / 0.5 = 200, then shifted back by the crop's
    // start, 0.25 * 200 = 50. The result is where to draw the full image so that the crop exactly
    // covers the box.
    EXPECT_EQ(comicCroppedImageRect(NormalizedCrop(0.25, 0.25, 0.5, 0.5), QSizeF(100, 100)), QRectF(-50, -50, 200, 200));
    EXPECT_EQ(comicCroppedImageRect(NormalizedCrop(0, 0, 1, 1), QSizeF(80, 40)), QRectF(0, 0, 80, 40));
    // Clamped first: a crop past the image's edge is pulled back inside it.
    EXPECT_EQ(comicCroppedImageRect(NormalizedCrop(0.9, 0, 0.5, 1), QSizeF(100, 100)), QRectF(-100, 0, 200, 100));
}

TEST(ComicCanvasGeometry, PageHeightFollowsTheRoomWithinItsLimits)
{
    // The height is the room less 48, held between 180 and 900: 800 gives 752, while 200 would
    // give 152 and is raised to 180. Rooms of 228 and 948 land exactly on the two limits.
    const std::pair<double, double> cases[] = {{800, 752}, {200, 180}, {2000, 900}, {228, 180}, {948, 900}};
    for (const auto &[room, height] : cases)
        EXPECT_DOUBLE_EQ(ComicCanvas::pageHeightFor(room), height) << room;
}

} // namespace
} // namespace brevadine::app::testing
