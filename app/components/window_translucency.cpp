// app/components/window_translucency.cpp
#include "app/components/window_translucency.h"

#include <QGuiApplication>
#include <QWidget>
#include <qguiapplication_platform.h>

#if QT_CONFIG(xcb) && defined(BREVADINE_HAS_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace brevadine::app {
namespace {

#if QT_CONFIG(xcb) && defined(BREVADINE_HAS_XCB)
// A compositing manager owns the selection _NET_WM_CM_S<screen> of the screen it composites
// (the window-manager convention every X11 compositor follows). Qt's own answer sits behind its
// private platform interface, whose header is not installed; the selection is the same answer.
bool x11CompositorRuns()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    for (int screen = 0; screen < screens; ++screen) {
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr),
            &std::free);
        if (!atom || atom->atom == XCB_ATOM_NONE)
            continue;   // never interned: no compositor has ever claimed it
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr), &std::free);
        if (owner && owner->owner != XCB_WINDOW_NONE)
            return true;
    }
    return false;
}
#endif

} // namespace

bool translucencyShows(QStringView platformName, bool compositorRuns)
{
    return platformName != u"xcb" || compositorRuns;
}

bool translucencyShows()
{
    const QString platform = QGuiApplication::platformName();
#if QT_CONFIG(xcb) && defined(BREVADINE_HAS_XCB)
    if (platform == u"xcb")
        return translucencyShows(platform, x11CompositorRuns());
#endif
    return translucencyShows(platform, false);
}

bool makeTranslucentIfShown(QWidget *window)
{
    const bool shows = translucencyShows();
    if (shows)
        window->setAttribute(Qt::WA_TranslucentBackground);
    return shows;
}

} // namespace brevadine::app
