#include "MapWatch.h"

#include <QThread>
#include <chrono>
#include <poll.h>
#include <xcb/xcb.h>

namespace e2e {

MapWatch::MapWatch(const QString& display)
{
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t children = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_change_window_attributes_checked(c, FRoot, XCB_CW_EVENT_MASK, &children));
    if (error) {
        free(error);
        xcb_disconnect(c);
        return;
    }
    // An unmapped window of our own: changing its property gets the server's time.
    FStamp = xcb_generate_id(c);
    const std::uint32_t own = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, FStamp, FRoot, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_EVENT_MASK, &own);
    xcb_flush(c);
    FConnection = c;
    FThread = std::thread([this] { Run(); });
}

MapWatch::~MapWatch()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
    if (FConnection)
        xcb_disconnect(FConnection);
}

void MapWatch::Run()
{
    pollfd fd{xcb_get_file_descriptor(FConnection), POLLIN, 0};
    while (!FStop && !xcb_connection_has_error(FConnection)) {
        poll(&fd, 1, 50);
        while (xcb_generic_event_t* e = xcb_poll_for_event(FConnection)) {
            // Synthetic events (an unmap a program tells the root itself) are no changes.
            if (!(e->response_type & 0x80))
                Handle(e->response_type & 0x7F, e);
            free(e);
        }
        xcb_flush(FConnection);
    }
}

void MapWatch::Handle(std::uint8_t type, const void* event)
{
    std::lock_guard<std::mutex> hold(FLock);
    if (type == XCB_CREATE_NOTIFY) {
        // Its property changes tell when it is about to be mapped.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(FConnection, static_cast<const xcb_create_notify_event_t*>(event)->window,
                                     XCB_CW_EVENT_MASK, &mask);
    } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto* p = static_cast<const xcb_property_notify_event_t*>(event);
        if (p->window != FStamp) {
            FChanged[p->window] = p->time;
            return;
        }
        for (std::size_t i : FUntimed)
            FChanges[i].time = p->time;
        FUntimed.clear();
    } else if (type == XCB_MAP_NOTIFY) {
        const auto* m = static_cast<const xcb_map_notify_event_t*>(event);
        const auto changed = FChanged.find(m->window);
        FChanges.push_back({m->window, true, m->override_redirect != 0,
                            changed == FChanged.end() ? 0u : changed->second, FChanges.size()});
    } else if (type == XCB_UNMAP_NOTIFY) {
        const auto* u = static_cast<const xcb_unmap_notify_event_t*>(event);
        FChanged.erase(u->window);
        FUntimed.push_back(FChanges.size());
        FChanges.push_back({u->window, false, false, 0, FChanges.size()});
        xcb_change_property(FConnection, XCB_PROP_MODE_APPEND, FStamp, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
    }
}

template <class Test>
std::optional<MapWatch::Change> MapWatch::WaitFor(Test test, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        {
            std::lock_guard<std::mutex> hold(FLock);
            for (std::size_t i = 0; i < FChanges.size(); ++i)
                if (test(i, FChanges[i]))
                    return FChanges[i];
        }
        QThread::msleep(20);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

std::optional<MapWatch::Change> MapWatch::WaitForPopup(std::size_t after, int timeoutMs) const
{
    return WaitFor([after](std::size_t i, const Change& c) { return i >= after && c.mapped && c.overrideRedirect; },
                   timeoutMs);
}

std::optional<MapWatch::Change> MapWatch::WaitForUnmap(const Change& shown, int timeoutMs) const
{
    return WaitFor([&shown](std::size_t i, const Change& c) {
        return i > shown.index && !c.mapped && c.window == shown.window && c.time;
    }, timeoutMs);
}

std::size_t MapWatch::Count() const
{
    std::lock_guard<std::mutex> hold(FLock);
    return FChanges.size();
}

QRect MapWatch::Geometry(std::uint32_t window) const
{
    // xcb connections may be shared between threads: the watch's own serves.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, window), nullptr);
    if (!g)
        return {};
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        FConnection, xcb_translate_coordinates(FConnection, window, FRoot, 0, 0), nullptr);
    QRect r;
    if (t)
        r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    free(t);
    free(g);
    return r;
}

}  // namespace e2e
