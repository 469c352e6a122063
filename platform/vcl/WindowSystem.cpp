#include "platform/vcl/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace {

xcb_connection_t* XConnection()
{
    if (!qGuiApp)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool Offscreen()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A 32-bit property's values; empty when the window has none.
std::vector<std::uint32_t> Values(xcb_connection_t* c, xcb_window_t window, const char* property,
                                  xcb_atom_t type, std::uint32_t count)
{
    const xcb_atom_t atom = Atom(c, property);
    if (atom == XCB_ATOM_NONE)
        return {};
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, type, 0, count), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    return {data, data + n};
}

xcb_window_t SupportingWmCheck(xcb_connection_t* c, xcb_window_t window)
{
    const std::vector<std::uint32_t> v = Values(c, window, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, 1);
    return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : v.front();
}

}  // namespace

namespace vcl {

bool WindowManagerRuns()
{
    xcb_connection_t* c = XConnection();
    if (!c)
        return !Offscreen();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    // The window manager names a window of its own on the root, which names
    // itself; a name left behind by one that has gone names nothing.
    const xcb_window_t check = SupportingWmCheck(c, screen->root);
    return check != XCB_WINDOW_NONE && SupportingWmCheck(c, check) == check;
}

std::optional<QMargins> WindowFrame(const QWidget* window)
{
    if (!WindowManagerRuns())
        return QMargins();
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->handle())
        return std::nullopt;
    if (xcb_connection_t* c = XConnection()) {
        const std::vector<std::uint32_t> v =
            Values(c, static_cast<xcb_window_t>(handle->winId()), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
        if (v.size() != 4)
            return std::nullopt;
        // Left, right, top, bottom.
        return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    if (!window->isVisible())
        return std::nullopt;
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

}  // namespace vcl
