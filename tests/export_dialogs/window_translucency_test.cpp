// tests/export_dialogs/window_translucency_test.cpp: windows with see-through pixels (the dialogs'
// shadows, a drop-down's rounded popup, the quest overlay's scrim) as the screen shows them. Run
// offscreen and once more on Xvfb, an X server with no compositing manager, where a see-through
// pixel nobody blends is drawn black.
#include "app/components/window_translucency.h"
#include "app/export/pdf_export_dialog.h"
#include "app/quests/quest_celebration_host.h"
#include "tests/export_dialogs/export_fixture.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScreen>

namespace brevadine::app::testing {
namespace {

struct TranslucencyCase
{
    const char *name;
    const char16_t *platform;
    bool compositorRuns;
    bool shows;
};

void PrintTo(const TranslucencyCase &row, std::ostream *out)
{
    *out << row.name;
}

class TranslucencyShows : public ::testing::TestWithParam<TranslucencyCase> {};

TEST_P(TranslucencyShows, OnlyAnX11DesktopWithoutACompositorDrawsItBlack)
{
    EXPECT_EQ(translucencyShows(QStringView(GetParam().platform), GetParam().compositorRuns), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Platforms, TranslucencyShows,
                         ::testing::Values(TranslucencyCase{"xcb_without_compositor", u"xcb", false, false},
                                           TranslucencyCase{"xcb_with_compositor", u"xcb", true, true},
                                           TranslucencyCase{"offscreen", u"offscreen", false, true},
                                           TranslucencyCase{"wayland", u"wayland", false, true},
                                           TranslucencyCase{"windows", u"windows", false, true},
                                           TranslucencyCase{"cocoa", u"cocoa", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The share of a window's pixels, as the screen shows them, that are black: nothing the
// application paints there is.
double blackShare(const QWidget *window)
{
    const QRect place(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (shown.isNull())
        return 1;
    qsizetype black = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            black += qRed(pixel) < 8 && qGreen(pixel) < 8 && qBlue(pixel) < 8;
        }
    return double(black) / double(shown.width() * shown.height());
}

void saveScreen(const QString &name)
{
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1280, 800).save(
        QStringLiteral(BREVADINE_SCREENSHOT_DIR "/%1-%2.png").arg(name, QGuiApplication::platformName()));
}

// The offscreen platform's screen lays each window's image over the others without blending: what
// it shows of a see-through pixel says nothing of a desktop's.
class WindowsOnScreen : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "the screen's pixels are checked on an X server";
        window.move(0, 0);
    }
};

TEST_F(WindowsOnScreen, TheExportDialogAndItsOutputDropDownAreNeverBlack)
{
    auto outcome = open(PdfExportDialog::show(*container, &window));
    waitUntilReady();
    QWidget *shown = dialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    EXPECT_TRUE(spinUntil([&] { return blackShare(shown) < 0.01; })) << "dialog black share " << blackShare(shown);

    QComboBox *output = box("outputField");
    output->showPopup();
    QWidget *popup = output->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_TRUE(spinUntil([&] { return blackShare(popup) < 0.01; })) << "popup black share " << blackShare(popup);
    saveScreen(QStringLiteral("export-pdf-output-dropdown"));
    output->hidePopup();
}

TEST_F(WindowsOnScreen, TheQuestOverlayDimsTheWindowInsteadOfHidingIt)
{
    protocol::QuestCompletion completion;
    completion.questName = QStringLiteral("Chapter builder");
    completion.pointsAwarded = 50;
    CelebrationOverlay overlay(*container, &window);
    overlay.celebrate(completion);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    EXPECT_TRUE(spinUntil([&] { return blackShare(&overlay) < 0.01; })) << "overlay black share " << blackShare(&overlay);
    saveScreen(QStringLiteral("quest-overlay"));
}

} // namespace
} // namespace brevadine::app::testing
