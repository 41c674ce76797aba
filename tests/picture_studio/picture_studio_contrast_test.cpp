// tests/picture_studio/picture_studio_contrast_test.cpp: in each built-in palette, every text of
// the selection inspector against what it is drawn on, for a picture and for a text block, in
// windows of 1280 by 800 and 800 by 600, and every text of the Goals & Insights panel's cards, in
// a window of 1280 by 800. Pictures go to build/screenshots/.
#include "tests/picture_studio/picture_studio_fixture.h"
#include "tests/support/app_palette_scope.h"
#include "tests/support/text_contrast_check.h"

#include "app/writing_panels/creative_goals_panel.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "app/writing_panels/width_box.h"

#include <QHash>
#include <QPushButton>

namespace brevadine::app::testing {
namespace {

// The contrast of the words a button writes, in the colour its style gives them, on the colour
// most of its picture shows. Its icon is left out: a dark icon beside white words reads, they do not.
double buttonWordsContrast(QPushButton &button)
{
    QApplication::processEvents();
    const QImage picture = button.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect shown = QRect(button.mapTo(button.window(), QPoint(0, 0)), button.size()) & picture.rect();
    const QRgb ground = areaColours(picture, shown).ground;
    return contrastRatio(button.palette().color(button.foregroundRole()), QColor::fromRgb(ground));
}

class PictureStudioContrast : public PictureStudio, public ::testing::WithParamInterface<std::string> {};
class PictureInspectorContrast : public PictureStudio, public ::testing::WithParamInterface<std::tuple<std::string, QSize>> {};

TEST_P(PictureInspectorContrast, TheInspectorsTextsReadOnTheirButtonsAndGround)
{
    const std::string paletteId = std::get<0>(GetParam());
    const QSize size = std::get<1>(GetParam());
    const AppPaletteScope themed(*container, BrevadinePalette::byId(QString::fromStdString(paletteId)));
    window.resize(size);
    const auto shotName = [&](const char *what) {
        return QStringLiteral("contrast-%1-%2-%3x%4").arg(QString::fromStdString(paletteId), QLatin1String(what)).arg(size.width()).arg(size.height());
    };
    const IllustrationAsset fox = uploadPicture(QStringLiteral("fox.png"), QColor(0x3C, 0x8A, 0xE0));
    const PictureBookDocument book = makeBook(
        QStringLiteral("Moon Boat"),
        {spreadOf(0, 1,
                  {stored("image", 0, QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.8,"height":0.5})"),
                          QStringLiteral(R"({"assetId":"%1"})").arg(fox.id.toString()))})});
    LoadedPictureBookStudio &s = openStudio(book.id);
    s.rightToolbar()->choose(QStringLiteral("selection"));

    s.selectElement(s.selectedPage()->elements->front().id);
    SelectionInspector *inspector = s.inspector();
    ASSERT_EQ(inspector->titleLabel()->text(), QStringLiteral("Illustration"));
    for (const char *name : {"layerBackward", "layerForward", "removeFromPage"}) {
        auto *button = inspector->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(spinUntil([&] { return button->isVisible(); })) << name;
        EXPECT_GE(buttonWordsContrast(*button), kMinimumTextContrast) << name;
    }
    EXPECT_EQ(unreadableTexts(*inspector), QStringList()) << "picture";
    // The page whole beside the open panel, however little room the panel leaves it.
    PictureBookCanvas *canvas = s.canvas();
    const auto pageInside = [&] { return QRectF(canvas->rect()).contains(canvas->pageRect(0)); };
    EXPECT_TRUE(spinUntil(pageInside)) << "the page at " << canvas->pageRect(0).x() << "+" << canvas->pageRect(0).width() << " in a canvas of "
                                       << canvas->width() << "x" << canvas->height();
    shot(shotName("picture-inspector"));

    press("addTextButton");
    ASSERT_TRUE(spinUntil([&] { return s.inspector()->titleLabel()->text() == QStringLiteral("Text block"); }));
    EXPECT_EQ(unreadableTexts(*s.inspector()), QStringList()) << "text block";
    shot(shotName("picture-text-inspector"));
    EXPECT_TRUE(settled()) << "the new text block reaches the server before the studio closes";
}

TEST_P(PictureStudioContrast, TheGoalsPanelsTextsReadOnTheirCards)
{
    const AppPaletteScope themed(*container, BrevadinePalette::byId(QString::fromStdString(GetParam())));
    window.resize(1280, 800);
    LoadedPictureBookStudio &s = openStudio(makeBook(QStringLiteral("The Little Lantern")).id);
    s.rightToolbar()->choose(QStringLiteral("goals"));
    CreativeGoalsPanel *goals = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        goals = s.findChild<CreativeGoalsPanel *>();
        return goals && goals->isVisible() && goals->todayCard() && goals->todayCard()->settingsButton() && !s.rightToolbar()->panelBox()->isAnimating();
    }));
    EXPECT_EQ(unreadableTexts(*goals), QStringList());
    EXPECT_EQ(unreadableTexts(*s.rightToolbar(), {QStringLiteral("editorToolbarTitle")}), QStringList()) << "the panel's title";
    shot(QStringLiteral("contrast-%1-picture-goals").arg(QString::fromStdString(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(BuiltIns, PictureInspectorContrast,
                         ::testing::Combine(::testing::ValuesIn(builtInPaletteIdList()), ::testing::Values(QSize(1280, 800), QSize(800, 600))),
                         [](const auto &info) {
                             const QSize size = std::get<1>(info.param);
                             return std::get<0>(info.param) + "_" + std::to_string(size.width()) + "x" + std::to_string(size.height());
                         });
INSTANTIATE_TEST_SUITE_P(BuiltIns, PictureStudioContrast, ::testing::ValuesIn(builtInPaletteIdList()),
                         [](const auto &info) { return info.param; });

} // namespace
} // namespace brevadine::app::testing
