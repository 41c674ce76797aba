// tests/richtext/editor/view_id_test.cpp: the window id the editor finds for a place in its
// widgets: its own top-level window's, else the first window's, else none.
#include "richtext/document/link_utils.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace editor_test {
namespace {

using brevadine::richtext::getViewId;

TEST(ViewId, ComesFromThePlacesWindowThenTheFirstWindowThenNone)
{
    QWidget shown;
    auto *child = new QWidget(&shown);
    shown.show();
    QWidget second;
    second.show();
    QWidget unshown;   // no platform window yet
    const quint64 shownId = quint64(shown.windowHandle()->winId());
    const quint64 secondId = quint64(second.windowHandle()->winId());
    ASSERT_NE(shownId, secondId);

    QWindow native;   // a native child window counts as its top-level one
    native.setParent(second.windowHandle());

    struct Case
    {
        const char *name;
        const QWindow *place;
        QList<QWindow *> windows;
        std::optional<quint64> expected;
    };
    const Case cases[] = {
        {"own_window", shown.windowHandle(), {second.windowHandle(), shown.windowHandle()}, shownId},
        {"child_widget", child->window()->windowHandle(), {second.windowHandle()}, shownId},
        {"native_child", &native, {shown.windowHandle()}, secondId},
        {"place_without_window", unshown.windowHandle(), {second.windowHandle(), shown.windowHandle()}, secondId},
        {"no_place", nullptr, {shown.windowHandle()}, shownId},
        {"uncreated_windows_skipped", nullptr, {unshown.windowHandle(), second.windowHandle()}, secondId},
        {"no_window_at_all", nullptr, {}, std::nullopt},
    };
    for (const Case &row : cases)
        EXPECT_EQ(getViewId(row.place, row.windows), row.expected) << row.name;
    // The application's own list: some window, the editor's included, is always found.
    EXPECT_TRUE(getViewId(nullptr).has_value());
}

} // namespace
} // namespace editor_test
