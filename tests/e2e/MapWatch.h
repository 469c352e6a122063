#pragma once
// Watches a display's top-level windows come and go, from outside the
// program, on the X server's own clock: a map is timed by the window's
// last property change before it (made by the same showing, a moment
// before the map), an unmap by the server's time when the watch learns
// of it (a moment after). So a window's time on the screen is never
// measured short, however late the watch itself gets to run.
#include <QRect>
#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace e2e {

class MapWatch {
public:
    struct Change {
        std::uint32_t window;
        bool mapped;            // else unmapped
        bool overrideRedirect;  // a pop-up: menus, hints
        std::uint32_t time;     // the server's milliseconds; 0 when unknown
        std::size_t index;      // its place among the changes seen
    };

    explicit MapWatch(const QString& display);
    ~MapWatch();
    bool Ok() const { return FConnection != nullptr; }

    // The next pop-up mapped after the given count of changes (Count()),
    // waited for up to the time.
    std::optional<Change> WaitForPopup(std::size_t after, int timeoutMs) const;
    // The window's next unmapping after the given change, with its time,
    // waited for up to the time.
    std::optional<Change> WaitForUnmap(const Change& shown, int timeoutMs) const;
    std::size_t Count() const;
    // The window's place on the screen and its size.
    QRect Geometry(std::uint32_t window) const;

private:
    void Run();
    void Handle(std::uint8_t type, const void* event);
    template <class Test>
    std::optional<Change> WaitFor(Test test, int timeoutMs) const;

    xcb_connection_t* FConnection = nullptr;
    std::uint32_t FRoot = 0;
    std::uint32_t FStamp = 0;  // our own window, whose property changes tell the time
    // Watch thread only: each window's last property change since its last unmap.
    std::map<std::uint32_t, std::uint32_t> FChanged;
    std::vector<std::size_t> FUntimed;  // unmaps waiting for the time
    mutable std::mutex FLock;
    std::vector<Change> FChanges;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

}  // namespace e2e
