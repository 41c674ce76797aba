// tests/common/icons/icon_test.cpp
#include "common/icons/icon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brevadine::common {
namespace {

QImage image(const QPixmap &pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

int inkedPixels(const QImage &picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += qAlpha(picture.pixel(x, y)) > 0;
    return count;
}

const QColor kRed(0xD0, 0x20, 0x30);

// Premultiplied pixels round a faded colour by a unit or so.
bool sameHue(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

struct NameCase { const char *name; const char *given; };
class IconNames : public ::testing::TestWithParam<NameCase> {};

// Each name draws its own glyph: ink, and not the crossed box of an unknown name.
TEST_P(IconNames, ResolveToAGlyph)
{
    const Icon icon(QString::fromLatin1(GetParam().given), kRed, 24);
    EXPECT_TRUE(icon.isKnown());
    const QImage picture = image(icon.pixmap());
    EXPECT_GT(inkedPixels(picture), 20);
    EXPECT_NE(picture, image(Icon(u"no_such_icon", kRed, 24).pixmap()));
}

INSTANTIATE_TEST_SUITE_P(Names, IconNames, ::testing::Values(
    NameCase{"plain", "open_in_new"},
    NameCase{"person_add", "person_add"},
    NameCase{"rounded_style", "insights_rounded"},
    NameCase{"outlined_style", "settings_outlined"},
    NameCase{"outline_in_the_name", "chat_bubble_outline_rounded"},
    NameCase{"drawn_where_the_font_lacks_it", "barcode_reader"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Icon, StyleSuffixesNameTheSameGlyph)
{
    EXPECT_EQ(image(Icon(u"settings_outlined", kRed).pixmap()), image(Icon(u"settings", kRed).pixmap()));
    EXPECT_EQ(Icon(u"outlined_flag", kRed).name(), QStringLiteral("outlined_flag"));   // a name of its own stays whole
}

TEST(Icon, UnknownNamesShowOneVisibleCrossedBox)
{
    const Icon unknown(u"no_such_icon", kRed, 24);
    EXPECT_FALSE(unknown.isKnown());
    const QImage picture = image(unknown.pixmap());
    EXPECT_GT(inkedPixels(picture), 40);
    EXPECT_EQ(picture.pixelColor(12, 12).rgb(), kRed.rgb());                 // where the diagonals cross
    EXPECT_EQ(picture, image(Icon(u"another_unknown", kRed, 24).pixmap()));   // the same box for every unknown name
    EXPECT_EQ(picture, image(Icon(u"no_such_icon", kRed, 24).pixmap()));
}

// "stop" is a filled square in the middle of the grid: its centre shows the colour exactly.
TEST(Icon, DrawsInItsColourAndFadesWhenDisabled)
{
    const QImage normal = image(Icon(u"stop", kRed, 24).pixmap());
    EXPECT_EQ(normal.pixelColor(12, 12), kRed);
    EXPECT_EQ(qAlpha(normal.pixel(1, 1)), 0);

    const QImage faded = image(Icon(u"stop", kRed, 24).pixmap(1.0, QIcon::Disabled));
    EXPECT_TRUE(sameHue(faded.pixelColor(12, 12), kRed));
    EXPECT_NEAR(faded.pixelColor(12, 12).alphaF(), 0.38, 0.01);

    const QImage same = image(Icon(u"stop", kRed, 24, DisabledLook::Same).pixmap(1.0, QIcon::Disabled));
    EXPECT_EQ(same, normal);

    const QIcon icon = Icon(u"stop", kRed, 24);
    EXPECT_NEAR(image(icon.pixmap(QSize(24, 24), QIcon::Disabled)).pixelColor(12, 12).alphaF(), 0.38, 0.01);
    EXPECT_EQ(image(icon.pixmap(QSize(24, 24), QIcon::Active)), normal);
}

TEST(Icon, DrawsForTheDevicePixelRatio)
{
    const Icon icon(u"stop", kRed, 18);
    const QPixmap sharp = icon.pixmap(2.0);
    EXPECT_EQ(sharp.size(), QSize(36, 36));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(18, 18));

    const QIcon widgetIcon = icon;
    EXPECT_EQ(widgetIcon.pixmap(QSize(18, 18), 2.0).size(), QSize(36, 36));
    EXPECT_EQ(widgetIcon.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));   // smaller where the widget asks
    EXPECT_EQ(widgetIcon.pixmap(QSize(32, 32), 1.0).size(), QSize(18, 18));   // never larger than its own size

    // Painting onto a device of ratio 2 uses the sharp picture: the square's edge is one device pixel wide.
    QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2.0);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    Icon(u"stop", kRed, 24).paint(painter, QRectF(0, 0, 24, 24));
    painter.end();
    EXPECT_EQ(canvas, Icon(u"stop", kRed, 24).pixmap(2.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(Icon, EqualIconsShareOneCachedPicture)
{
    const qint64 first = Icon(u"open_in_new", kRed, 20).pixmap().cacheKey();
    EXPECT_EQ(Icon(u"open_in_new", kRed, 20).pixmap().cacheKey(), first);
    EXPECT_NE(Icon(u"open_in_new", Qt::blue, 20).pixmap().cacheKey(), first);
    EXPECT_NE(Icon(u"open_in_new", kRed, 22).pixmap().cacheKey(), first);
    EXPECT_NE(Icon(u"open_in_new", kRed, 20).pixmap(2.0).cacheKey(), first);
    EXPECT_NE(Icon(u"open_in_new", kRed, 20).pixmap(1.0, QIcon::Disabled).cacheKey(), first);
}

} // namespace
} // namespace brevadine::common
