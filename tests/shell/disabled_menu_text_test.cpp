// tests/shell/disabled_menu_text_test.cpp: in each built-in palette, a menu with no style sheet of
// its own writes an entry that cannot be chosen in a colour of its own, as drawn. Pictures go to
// build/screenshots/cover118/.
#include "app/theme/text_contrast.h"
#include "tests/support/app_palette_scope.h"
#include "tests/support/area_colours.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// The colour that stands out most from the colour most of the entry's row shows: its words.
struct EntryLook
{
    QColor ground;
    QColor words;
};

EntryLook entryLook(const QImage &picture, const QRect &row)
{
    const auto [counts, ground] = areaColours(picture, row);
    QRgb words = ground;
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (const double contrast = contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(ground)); contrast > best)
            std::tie(words, best) = std::pair(it.key(), contrast);
    return {QColor::fromRgb(ground), QColor::fromRgb(words)};
}

class DisabledMenuText : public ::testing::TestWithParam<std::string> {};

TEST_P(DisabledMenuText, AnEntryThatCannotBeChosenLooksIt)
{
    const AppPaletteScope themed(BrevadinePalette::byId(QString::fromStdString(GetParam())));
    QMenu menu;
    menu.addAction(QStringLiteral("Design print cover"));
    QAction *unavailable = menu.addAction(QStringLiteral("Preview print cover"));
    unavailable->setEnabled(false);
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    const QImage picture = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QDir shots(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/cover118"));
    shots.mkpath(QStringLiteral("."));
    picture.save(shots.filePath(QStringLiteral("plain-menu-%1.png").arg(QString::fromStdString(GetParam()))));

    const EntryLook enabled = entryLook(picture, menu.actionGeometry(menu.actions().front()));
    const EntryLook disabled = entryLook(picture, menu.actionGeometry(unavailable));
    const double enabledContrast = contrastRatio(enabled.words, enabled.ground);
    const double disabledContrast = contrastRatio(disabled.words, disabled.ground);
    EXPECT_GE(enabledContrast, kMinimumTextContrast) << enabled.words.name().toStdString();
    // Greyed, yet still there to be read: what the author cannot choose yet is still named.
    EXPECT_LT(disabledContrast, enabledContrast / 1.5) << disabled.words.name().toStdString() << " beside " << enabled.words.name().toStdString();
    EXPECT_GE(disabledContrast, 2.0) << disabled.words.name().toStdString() << " on " << disabled.ground.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BuiltIns, DisabledMenuText, ::testing::ValuesIn(builtInPaletteIdList()),
                         [](const auto &info) { return info.param; });

} // namespace
} // namespace brevadine::app
