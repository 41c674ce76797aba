// tests/board/pan_zoom_layer_test.cpp: the canvases' shared pan-and-zoom layer: the pointer's
// canvas point stays put through a zoom, limits hold, fitting centres, and real wheel and drag
// events move the view.
#include "app/components/pan_zoom_layer.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>

using brevadine::app::PanZoomLayer;

namespace {

// Exercises a bare PanZoomLayer without a server, first through its methods and then through wheel
// and mouse events. Tests share a widget of 800 by 600 and scale limits of 0.1 and 2.5, from which
// the expected numbers follow. Positions are compared within a small tolerance, since mapping
// between canvas and widget works in floating point.
class PanZoomLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layer.resize(800, 600);
        layer.setScaleLimits(0.1, 2.5);
    }
    void expectNear(QPointF actual, QPointF expected)
    {
        EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
        EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    }
    PanZoomLayer layer;
};

TEST_F(PanZoomLayerTest, ZoomKeepsTheCanvasPointUnderTheAnchorAndStopsAtTheLimits)
{
    layer.setView(1.0, QPointF(30, -20));
    const QPointF anchor(250, 170);
    const QPointF under = layer.toCanvas(anchor);
    // The factors build on each other: 1.7, then 0.51, then 2.04, and 0.0204 is raised to the
    // limit 0.1. The anchor has to hold on that limited step too.
    for (const double factor : {1.7, 0.3, 4.0, 0.01}) {
        layer.zoomAt(factor, anchor);
        expectNear(layer.toWidget(under), anchor);
        EXPECT_GE(layer.scale(), 0.1);
        EXPECT_LE(layer.scale(), 2.5);
    }
    layer.zoomAt(1000, anchor);
    EXPECT_DOUBLE_EQ(layer.scale(), 2.5);
    layer.zoomAt(1e-6, anchor);
    EXPECT_DOUBLE_EQ(layer.scale(), 0.1);
    // Mapping to the widget and back must return the same point even at the smallest scale.
    expectNear(layer.toCanvas(layer.toWidget(QPointF(-12345, 678))), QPointF(-12345, 678));
}

TEST_F(PanZoomLayerTest, PanIsUnboundedAndBadValuesLeaveTheViewAlone)
{
    layer.panBy(QPointF(-1e7, 3e6));
    expectNear(layer.offset(), QPointF(-1e7, 3e6));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A call with one bad value is refused whole: the valid offset passed with the NaN scale is
    // not taken, nor is anything from the call with the NaN offset.
    layer.setView(nan, QPointF(0, 0));
    layer.setScaleAt(std::numeric_limits<double>::infinity(), QPointF(1, 1));
    layer.setView(1.0, QPointF(nan, 0));
    EXPECT_DOUBLE_EQ(layer.scale(), 1.0);
    expectNear(layer.offset(), QPointF(-1e7, 3e6));
}

TEST_F(PanZoomLayerTest, FitRectCentresTheRectangleWithinTheLimits)
{
    // A margin of 40 on each side leaves 720 by 520; 720 / 360 and 520 / 260 both give 2.0. The
    // rectangle's centre (1180, 1130) lands in the middle of the widget.
    layer.fitRect(QRectF(1000, 1000, 360, 260), 40);
    expectNear(layer.toWidget(QPointF(1180, 1130)), QPointF(400, 300));
    EXPECT_NEAR(layer.scale(), 2.0, 1e-9);   // the height decides: 520 / 260
    // 720 / 100000 is 0.0072, below the lower limit, so the scale stops at 0.1.
    layer.fitRect(QRectF(0, 0, 100000, 100), 40);
    EXPECT_DOUBLE_EQ(layer.scale(), 0.1);
    // An empty rectangle gives no ratio to fit, yet its point must still be centred.
    layer.fitRect(QRectF(QPointF(50, 60), QSizeF(0, 0)));
    expectNear(layer.toWidget(QPointF(50, 60)), QPointF(400, 300));
}

TEST_F(PanZoomLayerTest, CtrlWheelZoomsAtThePointerWheelPansAndMiddleDragPans)
{
    layer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layer));
    const QPointF pointer(200, 150);
    const QPointF under = layer.toCanvas(pointer);
    // An angle delta of 120 is one notch of a common mouse wheel.
    QWheelEvent zoomIn(pointer, layer.mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&layer, &zoomIn);
    EXPECT_GT(layer.scale(), 1.1);
    expectNear(layer.toWidget(under), pointer);

    const QPointF before = layer.offset();
    QWheelEvent scroll(pointer, layer.mapToGlobal(pointer), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&layer, &scroll);
    // One notch down moves the view by 40 pixels, so the content goes up.
    expectNear(layer.offset(), before + QPointF(0, -40));

    const QPointF dragged = layer.offset();
    QTest::mousePress(&layer, Qt::MiddleButton, {}, QPoint(100, 100));
    QTest::mouseMove(&layer, QPoint(160, 90));
    QTest::mouseRelease(&layer, Qt::MiddleButton, {}, QPoint(160, 90));
    // The offset follows the pointer from (100, 100) to (160, 90), a move of (60, -10).
    expectNear(layer.offset(), dragged + QPointF(60, -10));

    QTest::mousePress(&layer, Qt::LeftButton, {}, QPoint(100, 100));   // the left button is the canvas's own
    QTest::mouseMove(&layer, QPoint(300, 300));
    QTest::mouseRelease(&layer, Qt::LeftButton, {}, QPoint(300, 300));
    expectNear(layer.offset(), dragged + QPointF(60, -10));
}

} // namespace
