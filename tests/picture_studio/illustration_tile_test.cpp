// tests/picture_studio/illustration_tile_test.cpp: a tile of the illustration browser whose place
// action makes the tiles again, the one clicked with them: clicked, or pressed with Enter or
// Space, the action still reads the asset it was given, and the browser goes on working.
#include "app/illustrations/illustration_asset_browser.h"
#include "app/picture_studio/picture_book_images.h"
#include "app/theme/appearance_state.h"
#include "tests/protocol/client/task_runner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using protocol::IllustrationAsset;

IllustrationAsset tileAsset(const QString &name, qint64 createdAt)
{
    IllustrationAsset asset;
    asset.originalFileName = name;
    // No server to read it from: the tile shows its broken picture, and no download is left
    // waiting when the test ends.
    asset.storagePath = u"uploads/"_s + name;
    asset.mimeType = u"image/png"_s;
    asset.pixelWidth = 90;
    asset.pixelHeight = 60;
    asset.createdAt = protocol::Timestamp::fromMicrosecondsSinceEpoch(createdAt);
    return asset;
}

struct TilePress
{
    const char *name;
    std::function<void(QWidget *tile)> press;
};

class IllustrationTilePlacing : public ::testing::TestWithParam<TilePress>
{
};

TEST_P(IllustrationTilePlacing, AnActionThatMakesTheTilesAgainStillReadsTheAssetItWasGiven)
{
    PictureBookImages images(ImageDownloadLimits{}, QString());
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(kDefaultAccentColor, BrevadineColors());
    const IllustrationAsset harbour = tileAsset(u"harbour-at-dawn.png"_s, 2000);
    const IllustrationAsset lighthouse = tileAsset(u"lighthouse.png"_s, 1000);
    IllustrationAssetBrowser *browser = nullptr;
    QStringList placed;
    IllustrationBrowserActions actions;
    // As after an upload elsewhere: the tiles are made again inside the action.
    actions.select = [&](const IllustrationAsset &asset) {
        browser->setInputs({lighthouse}, false, std::nullopt);
        placed << asset.originalFileName + u'#' + asset.id.toString();
    };
    QWidget window;
    window.resize(360, 600);
    browser = new IllustrationAssetBrowser(&images, theme, std::move(actions), &window);
    browser->resize(window.size());
    browser->setInputs({harbour, lighthouse}, false, std::nullopt);
    window.show();
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return browser->tiles().size() == 2 && browser->tiles().front()->width() > 0; }));

    const QPointer<IllustrationTile> tile = browser->tiles().front();
    ASSERT_EQ(tile->asset().id, harbour.id);
    GetParam().press(tile);
    EXPECT_EQ(placed, QStringList{harbour.originalFileName + u'#' + harbour.id.toString()});
    EXPECT_FALSE(tile) << "the tiles were not made again";
    ASSERT_EQ(browser->tiles().size(), 1);
    GetParam().press(browser->tiles().front());
    EXPECT_EQ(placed.size(), 2);
    EXPECT_EQ(placed.back(), lighthouse.originalFileName + u'#' + lighthouse.id.toString());
}

INSTANTIATE_TEST_SUITE_P(Presses, IllustrationTilePlacing,
                         ::testing::Values(TilePress{"click", [](QWidget *tile) { QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20)); }},
                                           TilePress{"enter",
                                                     [](QWidget *tile) {
                                                         tile->setFocus();
                                                         QTest::keyClick(tile, Qt::Key_Return);
                                                     }},
                                           TilePress{"space",
                                                     [](QWidget *tile) {
                                                         tile->setFocus();
                                                         QTest::keyClick(tile, Qt::Key_Space);
                                                     }}),
                         [](const auto &info) { return std::string(info.param.name); });

// In the panel widths a studio gives its library (the least, the comic's beside the tree, the
// full): each tile's size reads whole inside the tile, clear of its buttons, and its name elides.
class IllustrationTileCaption : public ::testing::TestWithParam<int>
{
};

TEST_P(IllustrationTileCaption, ShowsTheWholeSizeBesideANameThatElides)
{
    PictureBookImages images(ImageDownloadLimits{}, QString());
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(kDefaultAccentColor, BrevadineColors());
    IllustrationAsset wide = tileAsset(u"harbour-at-dawn-from-the-north-pier.png"_s, 2000);
    wide.pixelWidth = 12800;
    wide.pixelHeight = 8000;
    QWidget window;
    window.resize(GetParam(), 600);
    auto *browser = new IllustrationAssetBrowser(&images, theme, IllustrationBrowserActions{}, &window);
    browser->resize(window.size());
    browser->setInputs({wide, tileAsset(u"lighthouse.png"_s, 1000)}, false, std::nullopt);
    window.show();
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return browser->tiles().size() == 2 && browser->tiles().front()->width() > 0; }));
    QApplication::processEvents();
    IllustrationTile *tile = browser->tiles().front();
    auto *size = tile->findChild<QLabel *>(u"illustrationSize"_s);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->text(), u"12800 × 8000"_s);
    EXPECT_GE(size->width(), size->sizeHint().width()) << "the size is cut in a tile " << tile->width() << " px wide";
    EXPECT_TRUE(tile->rect().contains(size->geometry()));
    for (QToolButton *button : tile->findChildren<QToolButton *>()) {
        EXPECT_FALSE(button->geometry().intersects(size->geometry())) << button->toolTip().toStdString() << " over the size";
        EXPECT_TRUE(tile->rect().contains(button->geometry()));
    }
}

INSTANTIATE_TEST_SUITE_P(PanelWidths, IllustrationTileCaption, ::testing::Values(240, 264, 320));

} // namespace
} // namespace brevadine::app::testing
