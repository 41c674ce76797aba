// tests/shell/startup_screens_test.cpp: the start-up error screen's detail line; the logo the
// branding panel reads ready-scaled, and its quote, measured once per width, saying what a layout
// made afresh at that width says, whatever order the layouts ask for widths in.
#include "app/platform/asset_paths.h"
#include "app/screens/branding_panel.h"
#include "app/screens/startup_screens.h"
#include "tests/shell/shell_run_fixture.h"
#include "tests/support/qt_printers.h"

#include <QFile>
#include <QTextDocument>

#include <cmath>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

TEST(StartupErrorScreen, AnEmptyErrorShowsNoDetailLine)
{
    const StartupErrorScreen screen(QString{});
    EXPECT_EQ(screen.detail(), nullptr);
    const StartupErrorScreen withText(QStringLiteral("The server did not answer within 10 seconds."));
    ASSERT_NE(withText.detail(), nullptr);
    EXPECT_EQ(withText.detail()->text(), QStringLiteral("The server did not answer within 10 seconds."));
}

TEST(StartupErrorScreen, ALongErrorIsCutToFourLinesWithAnEllipsis)
{
    const QFont font;
    const QString longText = QStringLiteral("connection refused while talking to the server ").repeated(40);
    const QString shown = elideToLines(longText, font, 420, 4);
    EXPECT_EQ(shown.count(u'\n'), 3);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…")));
    for (const QString &line : shown.split(u'\n'))
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(line.trimmed()), 420);
    EXPECT_EQ(elideToLines(QStringLiteral("short"), font, 420, 4), QStringLiteral("short"));
}

// The detail uses the width it is given and shows its lines whole, tops and bottoms.
TEST(StartupErrorScreen, TheDetailLineWrapsAtItsFullWidthAndShowsWholeLines)
{
    StartupErrorScreen screen(QStringLiteral("Could not reach the server at http://127.0.0.1:8080/ because the connection "
                                             "was refused while the application was starting up; retrying may help ")
                                  .repeated(3));
    screen.resize(900, 640);
    screen.show();
    QApplication::processEvents();
    QLabel *detail = screen.detail();
    ASSERT_NE(detail, nullptr);
    const QStringList lines = detail->text().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    const QFontMetrics metrics(detail->font());
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    EXPECT_GT(widest, StartupErrorScreen::kDetailWidth - 60) << "wrapped narrower than the width allows";
    EXPECT_LE(widest, StartupErrorScreen::kDetailWidth);
    EXPECT_GE(detail->width(), widest);
    EXPECT_GE(detail->height(), metrics.lineSpacing() * 4 - metrics.leading()) << "the lines are cut";
    shell_run::screenshot(screen, QStringLiteral("start-up-error-long-detail"));
}

// The ready-scaled copy must be the PNG as it scales: a logo redrawn without the copy made
// again would show the old one on the sign-in screen. The bytes it should hold are left beside
// the screenshots for copying over it.
TEST(PanelLogo, IsThePngScaledToThePanelsSize)
{
    const QImage scaled = scaledPanelLogo();
    ASSERT_EQ(scaled.size(), kPanelLogoSize) << "the PNG no longer scales to the panel's size";
    const QByteArray expected(reinterpret_cast<const char *>(scaled.constBits()), scaled.sizeInBytes());
    QFile shipped(assetPath(QStringLiteral("images/logo_new_44x28.rgba")));
    if (!shipped.open(QIODevice::ReadOnly) || shipped.readAll() != expected) {
        const QString made = QStringLiteral(BREVADINE_SCREENSHOT_DIR "/logo_new_44x28.rgba");
        QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        QFile out(made);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(expected) == expected.size());
        ADD_FAILURE() << "assets/images/logo_new_44x28.rgba is not logo_new.png scaled; copy " << made.toStdString()
                      << " over it";
    }
    EXPECT_EQ(panelLogo().toImage().convertToFormat(QImage::Format_RGBA8888_Premultiplied), scaled);
}

const QString kQuote = QStringLiteral("<i style='color:#F7F7FC'>The first draft is just you telling yourself the story.</i>"
                                      "<br/><span style='color:#6366F1'>A writer's saying</span>");

QSizeF freshSizeAt(const QFont &font, int width)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(kQuote);
    document.setDefaultFont(font);
    document.setTextWidth(width);
    return document.size();
}

// The widths the launch's layouts asked of the quote, in their order: back to widths measured
// before, and between them the narrowest, a negative one (no wrapping) and the natural one.
TEST(WrappedText, EachWidthMeasuresAsAFreshLayoutInAnyOrder)
{
    WrappedText quote(kQuote);
    const QFont font = quote.font();
    for (const int width : {283, 0, 294, -42, 691, -42, 45, 294, 691, 211, -42, 211, 0}) {
        EXPECT_EQ(quote.heightForWidth(width), freshSizeAt(font, width).toSize().height()) << "at " << width;
        const QSize hint = quote.sizeHint();
        // The natural width is the one read where the text was last laid out, as before.
        QTextDocument last;
        last.setDocumentMargin(0);
        last.setHtml(kQuote);
        last.setDefaultFont(font);
        last.setTextWidth(width);
        const int ideal = int(std::ceil(last.idealWidth()));
        EXPECT_EQ(hint, QSize(ideal, freshSizeAt(font, ideal).toSize().height())) << "after " << width;
    }
    EXPECT_EQ(quote.minimumSizeHint(), freshSizeAt(font, 0).toSize());
}

TEST(WrappedText, AFontChangeMeasuresAnew)
{
    WrappedText quote(kQuote);
    const int before = quote.heightForWidth(200);
    QFont larger = quote.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    quote.setFont(larger);
    EXPECT_EQ(quote.heightForWidth(200), freshSizeAt(larger, 200).toSize().height());
    EXPECT_GT(quote.heightForWidth(200), before);
}

} // namespace
} // namespace brevadine::app
