// tests/shell/window_frame_test.cpp: the frameless window's resize edges and its own window
// buttons, which follow the window's state however it changed.
#include "app/components/window_controls.h"
#include "app/shell/shell_window.h"
#include "tests/protocol/client/async_support.h"
#include "tests/support/qt_printers.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::testing::spinUntil;

// One row of the table: the point is in window coordinates, and empty edges mean that a press
// there starts no resize.
struct EdgeCase { const char *name; QPoint point; Qt::Edges edges; };
class ResizeEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ResizeEdges, LieInTheMarginAroundTheContent)
{
    // The window is never shown, so the answer has to come from its size alone. At 800 by 600 the
    // last column is x = 799 and the last row y = 599.
    ShellWindow window;
    window.resize(800, 600);
    EXPECT_EQ(window.edgesAt(GetParam().point), GetParam().edges);
}

// The margin stops short of kResizeEdge itself: a point at exactly that x counts as content. Near
// a corner both sides answer together: (797, 598) lies 2 pixels from the last column and 1 from
// the last row, so it gives bottom and right.
INSTANTIATE_TEST_SUITE_P(Points, ResizeEdges, ::testing::Values(
    EdgeCase{"inside", QPoint(400, 300), {}},
    EdgeCase{"left", QPoint(0, 300), Qt::LeftEdge},
    EdgeCase{"just_inside_the_left_margin", QPoint(ShellWindow::kResizeEdge, 300), {}},
    EdgeCase{"right", QPoint(799, 300), Qt::RightEdge},
    EdgeCase{"bottom_right", QPoint(797, 598), Qt::BottomEdge | Qt::RightEdge},
    EdgeCase{"top_left", QPoint(1, 1), Qt::TopEdge | Qt::LeftEdge}),
    [](const auto &info) { return std::string(info.param.name); });

// Shows a real window holding only its buttons. The controls are a child of the content widget, so
// m_controls is a plain pointer that must not be deleted here.
class WindowFrame : public ::testing::Test
{
protected:
    WindowFrame()
    {
        auto *content = new QWidget;
        m_controls = new WindowControls(content);
        m_window.setContent(content);
        m_window.resize(800, 600);
        m_window.show();
    }
    WindowButton *button(WindowButton::Icon icon) const
    {
        // The maximise button swaps its icon to Restore while the window is maximised, so a search
        // for Maximize accepts either icon.
        for (WindowButton *b : m_controls->findChildren<WindowButton *>())
            if (b->icon() == icon || (icon == WindowButton::Icon::Maximize && b->icon() == WindowButton::Icon::Restore))
                return b;
        return nullptr;
    }
    ShellWindow m_window;
    WindowControls *m_controls;
};

TEST_F(WindowFrame, TheMaximiseButtonFollowsTheWindowStateAndHasNoEdgesWhileMaximised)
{
    WindowButton *maximize = button(WindowButton::Icon::Maximize);
    ASSERT_NE(maximize, nullptr);
    EXPECT_EQ(maximize->toolTip(), QStringLiteral("Maximize"));
    maximize->click();
    ASSERT_TRUE(spinUntil([&] { return m_window.isMaximized() && maximize->toolTip() == QStringLiteral("Restore"); }));
    EXPECT_EQ(maximize->icon(), WindowButton::Icon::Restore);
    // In a normal window this corner would give the top and left edges.
    EXPECT_EQ(m_window.edgesAt(QPoint(0, 0)), Qt::Edges{});
    m_window.showNormal();   // as the system's shortcut does, without the button
    ASSERT_TRUE(spinUntil([&] { return maximize->toolTip() == QStringLiteral("Maximize"); }));
    EXPECT_EQ(maximize->icon(), WindowButton::Icon::Maximize);
}

TEST_F(WindowFrame, OnlyTheCloseButtonTurnsRedWhileHovered)
{
    WindowButton *close = button(WindowButton::Icon::Close);
    WindowButton *minimize = button(WindowButton::Icon::Minimize);
    for (WindowButton *b : {close, minimize}) {
        // The hover is sent as an event, so the test does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(b, &enter);
    }
    // The number is ARGB: alpha FF, then red E8, green 11 and blue 23. The minimise button gets
    // white at alpha 26 of 255, about a tenth.
    ASSERT_TRUE(spinUntil([&] { return close->background() == QColor::fromRgba(0xFFE81123); }));
    ASSERT_TRUE(spinUntil([&] { return minimize->background() == QColor(255, 255, 255, 26); }));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(close, &leave);
    ASSERT_TRUE(spinUntil([&] { return close->background().alpha() == 0; }));
    EXPECT_FALSE(close->isHovered());
}

} // namespace
} // namespace brevadine::app
