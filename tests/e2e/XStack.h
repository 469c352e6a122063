#pragma once
// The window tree of an X display read directly (Xlib), as the window
// system stacks it: which window lies over which, who has the keyboard,
// and the frame hints and allowed actions of a window. With a window
// manager the top-level windows are its frames, each holding one client
// window; without one the clients are the top-level windows themselves.
#include <QRect>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

using XWindow = unsigned long;

class XStack {
public:
    explicit XStack(const QString& display);
    ~XStack();
    XStack(const XStack&) = delete;
    XStack& operator=(const XStack&) = delete;
    bool Ok() const { return FDisplay != nullptr; }

    // The viewable client windows of a process (by _NET_WM_PID), bottom to
    // top. Hints and menus, which lie over windows by design, are left out.
    std::vector<XWindow> ClientsOf(long long pid) const;
    // Empty when the window is viewable, the topmost of its process's
    // windows, and no other viewable window lies over any part of it;
    // else what is wrong, in words.
    QString Obstruction(XWindow window, long long pid) const;
    // The client window that has the keyboard (0 when none).
    XWindow FocusClient() const;

    QString Name(XWindow window) const;
    // An atom list property's names (_NET_WM_ALLOWED_ACTIONS, _NET_WM_STATE);
    // on the root window with window 0.
    QStringList Atoms(XWindow window, const char* property) const;
    // A 32-bit property's values (_MOTIF_WM_HINTS, _NET_WM_PID).
    std::vector<long> Cardinals(XWindow window, const char* property) const;
    bool Viewable(XWindow window) const;
    // Where a client lies on the screen, and where the top-level window
    // that holds it does (the window manager's frame; without one the
    // client itself); empty when it is not shown.
    QRect Client(XWindow window) const;
    QRect Outer(XWindow window) const;
    // The window's outer rectangle once it is the one wanted, waited for
    // up to the time while the window manager settles it; else the last
    // one read.
    QRect WaitForOuter(XWindow window, const QRect& wanted, int timeoutMs = 5000) const;
    QRect ScreenRect() const;
    // Asks the client to close, as a window manager's close does
    // (WM_DELETE_WINDOW).
    void SendDelete(XWindow window) const;

private:
    struct TTop {
        XWindow frame;   // the root's child
        XWindow client;  // the window the program made
        int x, y, w, h;
    };
    // The root's viewable children, bottom to top, with their clients.
    std::vector<TTop> Tops() const;
    XWindow ClientIn(XWindow frame) const;
    bool LiesOverByDesign(XWindow client) const;
    long long Pid(XWindow client) const;
    unsigned long Atom(const char* name) const;

    ::_XDisplay* FDisplay = nullptr;
};

// "1024 x 768 at 0, 0".
std::string RectText(const QRect& r);

}  // namespace e2e
