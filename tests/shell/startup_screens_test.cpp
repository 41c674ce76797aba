// tests/shell/startup_screens_test.cpp: the start-up error screen's detail line.
#include "app/screens/startup_screens.h"
#include "tests/support/qt_printers.h"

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

} // namespace
} // namespace brevadine::app
