/*
 * Answers questions about a display's windows over an Xlib connection of its own, asking the
 * server afresh each time and keeping no copy. Tops lists the shown top-level windows from bottom
 * to top, each paired with the client that ClientIn finds inside it; Outer, ClientsOf and
 * Obstruction work from that list. FocusClient climbs from the focused window and ends in the same
 * ClientIn, so its ids can be compared with theirs. The methods use the connection without testing
 * it, so it must have opened first.
 */
#include "XStack.h"

#include <QElapsedTimer>
#include <QThread>

// Xlib last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {

// Windows come and go while they are read: an error for one that is gone
// is no failure of the test.
int IgnoreErrors(Display*, XErrorEvent*)
{
    // Xlib ignores the value; what counts is that its default handler, which ends the process, is
    // not run.
    return 0;
}

QString Hex(XWindow w)
{
    return QStringLiteral("0x") + QString::number(w, 16);
}

// Rectangles that only touch do not overlap: one from 0 with width 100 and one starting at 100
// fail the test 100 < 100.
bool Intersect(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh)
{
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

}  // namespace

XStack::XStack(const QString& display)
{
    // The handler holds for the whole process, not just this connection.
    XSetErrorHandler(IgnoreErrors);
    FDisplay = XOpenDisplay(display.toLatin1().constData());
}

XStack::~XStack()
{
    if (FDisplay)
        XCloseDisplay(FDisplay);
}

unsigned long XStack::Atom(const char* name) const
{
    // False makes the server create a name it does not know yet, so a property nobody has set
    // still gets a valid atom and simply reads as missing.
    return XInternAtom(FDisplay, name, False);
}

// Reads a property of whatever type as long as its items are 32 bits wide, so it serves for atoms
// and window ids too. Window 0 means the root. A missing property, a vanished window or another
// item size gives an empty list.
std::vector<long> XStack::Cardinals(XWindow window, const char* property) const
{
    std::vector<long> values;
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const XWindow w = window ? window : DefaultRootWindow(FDisplay);
    // At most 1024 items are read; a longer property is cut there.
    if (XGetWindowProperty(FDisplay, w, Atom(property), 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands over 32-bit items as C longs, which take 8 bytes each on 64-bit Linux, so
        // they must not be read as 32-bit integers.
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

QStringList XStack::Atoms(XWindow window, const char* property) const
{
    QStringList names;
    for (long a : Cardinals(window, property)) {
        char* name = XGetAtomName(FDisplay, static_cast<::Atom>(a));
        if (name) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    return names;
}

// A window without a title is named by its id in hex, so that messages can still tell it apart:
// 4194307 gives 0x400003.
QString XStack::Name(XWindow window) const
{
    char* name = nullptr;
    QString text;
    if (XFetchName(FDisplay, window, &name) && name)
        text = QString::fromLatin1(name);
    if (name)
        XFree(name);
    return text.isEmpty() ? Hex(window) : QLatin1Char('"') + text + QLatin1Char('"');
}

bool XStack::Viewable(XWindow window) const
{
    XWindowAttributes a;
    return XGetWindowAttributes(FDisplay, window, &a) && a.map_state == IsViewable;
}

// The attributes give a position relative to the parent, which may be a manager's frame, so the
// corner is translated to the root. A client at 4, 24 in a borderless frame at 100, 50 comes out
// at 104, 74. A window not shown gives a null rectangle.
QRect XStack::Client(XWindow window) const
{
    XWindowAttributes a;
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(FDisplay, window, &a) || a.map_state != IsViewable ||
        !XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), 0, 0, &x, &y, &child))
        return {};
    return {x, y, a.width, a.height};
}

// Takes the id of either the client or its frame; the answer is the frame's rectangle, borders
// included.
QRect XStack::Outer(XWindow window) const
{
    for (const TTop& t : Tops())
        if (t.client == window || t.frame == window)
            return {t.x, t.y, t.w, t.h};
    return {};
}

// Returns the last rectangle seen even if it never became the wanted one, so the caller can report
// what it was.
QRect XStack::WaitForOuter(XWindow window, const QRect& wanted, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    QRect outer = Outer(window);
    while (outer != wanted && clock.elapsed() < timeoutMs) {
        QThread::msleep(100);
        outer = Outer(window);
    }
    return outer;
}

QRect XStack::ScreenRect() const
{
    const int screen = DefaultScreen(FDisplay);
    return {0, 0, DisplayWidth(FDisplay, screen), DisplayHeight(FDisplay, screen)};
}

// -1 stands for a window that names no process, and so matches no real process id.
long long XStack::Pid(XWindow client) const
{
    const std::vector<long> pid = Cardinals(client, "_NET_WM_PID");
    return pid.empty() ? -1 : pid.front();
}

// The window with WM_STATE inside a window manager's frame; without a
// window manager the top-level window itself.
XWindow XStack::ClientIn(XWindow frame) const
{
    const ::Atom wmState = Atom("WM_STATE");
    std::vector<XWindow> level{frame};
    // Searches level by level, the frame itself and up to three levels below it, so the outermost
    // window with the property wins.
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<XWindow> next;
        for (XWindow w : level) {
            ::Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // Asks for zero bytes: only the type matters, and it stays 0 when the window lacks the
            // property.
            XGetWindowProperty(FDisplay, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count,
                               &after, &data);
            if (data)
                XFree(data);
            if (type != 0)
                return w;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int n = 0;
            if (XQueryTree(FDisplay, w, &root, &parent, &children, &n)) {
                next.insert(next.end(), children, children + n);
                if (children)
                    XFree(children);
            }
        }
        level = std::move(next);
    }
    // Nothing carries the property, as with pop-ups that no manager handles, so the top-level
    // window stands for itself.
    return frame;
}

// Compares endings, so "_MENU" also covers the popup and dropdown menu types.
bool XStack::LiesOverByDesign(XWindow client) const
{
    for (const QString& type : Atoms(client, "_NET_WM_WINDOW_TYPE"))
        if (type.endsWith(QLatin1String("_TOOLTIP")) || type.endsWith(QLatin1String("_MENU")) ||
            type.endsWith(QLatin1String("_COMBO")))
            return true;
    return false;
}

// XQueryTree gives children from bottom to top, and Obstruction relies on that order being kept.
// Windows that vanish during the reading, are not shown or can only take input are left out.
std::vector<XStack::TTop> XStack::Tops() const
{
    std::vector<TTop> tops;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &n))
        return tops;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(FDisplay, children[i], &a) || a.map_state != IsViewable ||
            a.c_class != InputOutput)
            continue;
        // The server's width leaves out the border, which lies on both sides: 100 wide with a
        // border of 1 takes up 102.
        tops.push_back({children[i], ClientIn(children[i]), a.x, a.y, a.width + 2 * a.border_width,
                        a.height + 2 * a.border_width});
    }
    if (children)
        XFree(children);
    return tops;
}

std::vector<XWindow> XStack::ClientsOf(long long pid) const
{
    std::vector<XWindow> clients;
    for (const TTop& t : Tops())
        if (Pid(t.client) == pid && !LiesOverByDesign(t.client))
            clients.push_back(t.client);
    return clients;
}

// An empty result means nothing is in the way. Windows of the given process count as soon as they
// are stacked higher, even if they lie elsewhere on the screen; others count only where the
// rectangles overlap. Tooltips, menus and combo lists are passed over.
QString XStack::Obstruction(XWindow window, long long pid) const
{
    const std::vector<TTop> tops = Tops();
    // One past the end means not found.
    std::size_t at = tops.size();
    for (std::size_t i = 0; i < tops.size(); ++i)
        if (tops[i].client == window || tops[i].frame == window)
            at = i;
    if (at == tops.size())
        return Name(window) + QStringLiteral(" is not shown");
    const TTop& me = tops[at];
    QStringList over;
    for (std::size_t i = at + 1; i < tops.size(); ++i) {
        const TTop& t = tops[i];
        if (LiesOverByDesign(t.client))
            continue;
        if (Pid(t.client) == pid)
            over << Name(t.client) + QStringLiteral(" (the program's) is stacked over it");
        else if (Intersect(me.x, me.y, me.w, me.h, t.x, t.y, t.w, t.h))
            over << Name(t.client) + QStringLiteral(" lies over it");
    }
    return over.isEmpty() ? QString() : Name(window) + QStringLiteral(": ") + over.join(QStringLiteral("; "));
}

// The keyboard often belongs to a window deep inside the client, so its id cannot be compared
// directly. Gives 0 when no window has the focus, when it follows the pointer, or when the window
// vanishes on the way up.
XWindow XStack::FocusClient() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(FDisplay, &focus, &revert);
    if (focus == 0 || focus == PointerRoot)
        return 0;
    // Up to the root's child, then down to the client in it.
    const Window rootWindow = DefaultRootWindow(FDisplay);
    Window w = focus;
    while (true) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(FDisplay, w, &root, &parent, &children, &n))
            return 0;
        if (children)
            XFree(children);
        if (parent == rootWindow || parent == 0)
            break;
        w = parent;
    }
    return ClientIn(w);
}

// Lets rectangles be compared as text, so a failed check prints both readably, as "1024 x 768 at
// 0, 0".
std::string RectText(const QRect& r)
{
    return QStringLiteral("%1 x %2 at %3, %4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

// Sends the message a window manager sends for its close button. It is only a request, which the
// program may turn down.
void XStack::SendDelete(XWindow window) const
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = Atom("WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(Atom("WM_DELETE_WINDOW"));
    e.xclient.data.l[1] = CurrentTime;
    // With no event mask, the server delivers the event to the client that created the window.
    XSendEvent(FDisplay, window, False, NoEventMask, &e);
    // Xlib buffers its requests; without this the message could still be waiting here while the
    // caller sleeps and then checks the result.
    XSync(FDisplay, False);
}

}  // namespace e2e
