// tests/export/pdf/script_pdf_test.cpp: a script's PDF read back with poppler: the title page
// and then exactly the pages the estimate counts, each element at its indent, a split speech
// continued under its cue, and the file sound for qpdf.
#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/script_pdf.h"
#include "tests/export/pdf/pdf_reading.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>

namespace brevadine::screenplay {
namespace {

using exporter::testing::PdfReading;
using Type = ScriptElementType;

QFont monoFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts/LiberationMono-Regular.ttf"));
    return QFont(QFontDatabase::applicationFontFamilies(id).value(0));
}

ScriptDocument flood()
{
    ScriptDocument script;
    const auto add = [&](Type type, const QString &text) {
        script.blocks.push_back(ScriptBlock{QString::number(script.blocks.size()), type, text, {}});
    };
    QString speech;
    for (int i = 0; i < 90; ++i)
        speech += QStringLiteral("We cannot wait for the water again. ");
    for (int scene = 0; scene < 12; ++scene) {
        add(Type::sceneHeading, QStringLiteral("ext. farm road - day %1").arg(scene));
        add(Type::action, QStringLiteral("The rain has not stopped for three days and the road is a river now."));
        add(Type::character, QStringLiteral("Mara"));
        if (scene == 3) {
            add(Type::dialogue, speech);
        } else {
            add(Type::parenthetical, QStringLiteral("(quietly)"));
            add(Type::dialogue, QStringLiteral("Not again."));
        }
        add(Type::transition, QStringLiteral("CUT TO:"));
    }
    return script;
}

TEST(ScriptPdf, HoldsTheTitlePageAndThePagesTheEstimateCounts)
{
    const ScriptDocument script = flood();
    ScreenplayTitlePageData title;
    title.credit = QStringLiteral("Written by Ann Lee");
    title.contact = QStringLiteral("ann@example.org");
    const PdfReading pdf(scriptPdf(script, title, QStringLiteral("The Flood"), monoFont()));
    EXPECT_FALSE(pdf.check().isEmpty());
    const int estimate = ScreenplayPaginator::pageCount(script);
    ASSERT_GT(estimate, 3);
    EXPECT_EQ(pdf.pageCount(), estimate + 1);

    const auto pages = pdf.pages();
    ASSERT_EQ(int(pages.size()), estimate + 1);
    EXPECT_TRUE(pages[0].text().contains(QStringLiteral("THE FLOOD"))) << pages[0].text().toStdString();
    EXPECT_TRUE(pages[0].text().contains(QStringLiteral("Written by Ann Lee")));
    // Page 1 of the script: the heading in capitals at the left margin (1.5 in), the cue at
    // 3.5 in, the dialogue at 2.5 in; ten characters to the inch.
    const auto *heading = pages[1].find(QStringLiteral("EXT."));
    const auto *cue = pages[1].find(QStringLiteral("MARA"));
    const auto *line = pages[1].find(QStringLiteral("Not"));
    ASSERT_TRUE(heading && cue && line) << pages[1].text().toStdString();
    EXPECT_NEAR(heading->xMin, 108, 2);
    EXPECT_NEAR(cue->xMin, 252, 2);
    EXPECT_NEAR(line->xMin, 180, 2);
    EXPECT_NEAR(heading->xMax - heading->xMin, 4 * 7.2, 1);
    // The long speech goes on under its cue on the next page.
    bool continued = false;
    for (const auto &page : pages)
        continued = continued || page.text().contains(QStringLiteral("MARA (CONT'D)"));
    EXPECT_TRUE(continued);
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    pdf.renderPage(2, QStringLiteral(BREVADINE_SCREENSHOT_DIR "/script-pdf-page-1"));
}

// An action the author broke over lines prints line for line (FDX keeps the break too), a blank
// line between its paragraphs, as the estimate counts it.
TEST(ScriptPdf, KeepsTheLineBreaksOfAnAction)
{
    ScriptDocument script;
    script.blocks = {ScriptBlock{QStringLiteral("a"), Type::action, QStringLiteral("Rain.\nWind.\n\nThunder."), {}}};
    const PdfReading pdf(scriptPdf(script, {}, QStringLiteral("Storm"), monoFont()));
    const auto pages = pdf.pages();
    ASSERT_EQ(pages.size(), 2u);
    const auto *rain = pages[1].find(QStringLiteral("Rain."));
    const auto *wind = pages[1].find(QStringLiteral("Wind."));
    const auto *thunder = pages[1].find(QStringLiteral("Thunder."));
    ASSERT_TRUE(rain && wind && thunder) << pages[1].text().toStdString();
    EXPECT_NEAR(wind->xMin, rain->xMin, 1);
    EXPECT_NEAR(wind->yMin - rain->yMin, 12, 1);
    EXPECT_NEAR(thunder->yMin - wind->yMin, 24, 1);
}

} // namespace
} // namespace brevadine::screenplay
