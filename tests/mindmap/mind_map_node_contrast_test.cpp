// tests/mindmap/mind_map_node_contrast_test.cpp: in each built-in palette and for each node colour,
// a new node's title, selected in the edit field as Tab makes it, reads on the selection behind
// it. Pictures of the classic palette's fields go to build/screenshots/.
#include "app/mind_map/mind_map_canvas.h"
#include "app/mind_map/mind_map_widget.h"
#include "app/theme/text_contrast.h"
#include "tests/support/app_palette_scope.h"
#include "tests/support/area_colours.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;

bool spinUntilShown(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20'000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The best contrast of any pixel in `area` of the picture against the colour most of it shows:
// the text's against its ground, when the area holds text on one ground.
double textContrastIn(const QImage &picture, const QRect &area)
{
    const auto [counts, ground] = areaColours(picture, area);
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(ground)));
    return best;
}

class MindMapNodeContrast : public ::testing::TestWithParam<std::string> {};

TEST_P(MindMapNodeContrast, ANewNodesSelectedTitleReadsInTheEditField)
{
    const BrevadinePalette &palette = BrevadinePalette::byId(QString::fromStdString(GetParam()));
    const AppPaletteScope themed(palette);
    for (const MindMapNodeColor color : kMindMapNodeColors) {
        SCOPED_TRACE(mindMapNodeColorName(color).toStdString());
        MindMapContent map;
        map.nodes.push_back({u"p"_s, u"Parent"_s, 2500, 2500, color});
        MindMapWidget widget(std::move(map), MindMapCallbacks(), BrevadineColors::of(palette));
        widget.resize(1280, 800);
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(spinUntilShown([&] { return widget.canvas()->hasFocus(); }));
        widget.selectNode(u"p"_s);
        QTest::keyClick(widget.canvas(), Qt::Key_Tab);   // a child, edited at once with its text selected
        QLineEdit *field = widget.editField();
        ASSERT_TRUE(spinUntilShown([&] { return field->hasFocus(); }));
        ASSERT_EQ(field->selectedText(), u"New Node"_s);

        QApplication::processEvents();
        const QImage typed = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The middle of the selected words: the selection's ground and the letters on it.
        const int advance = field->fontMetrics().horizontalAdvance(field->selectedText());
        const int middle = field->height() / 2;
        const int half = field->fontMetrics().ascent() / 3;
        EXPECT_GE(textContrastIn(typed, QRect(4, middle - half, std::max(1, advance - 4), 2 * half)), kMinimumTextContrast)
            << "selected in the field";
        if (palette.id == u"classic"_s) {
            const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
            folder.mkpath(QStringLiteral("."));
            EXPECT_TRUE(typed.save(folder.filePath(u"contrast-classic-mind-map-new-node-"_s + mindMapNodeColorName(color) + u".png"_s)));
        }

        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(widget.editingId());
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIns, MindMapNodeContrast, ::testing::ValuesIn(builtInPaletteIdList()),
                         [](const auto &info) { return info.param; });

} // namespace
} // namespace brevadine::app
