#pragma once
// A virtual display (Xvfb) for the end-to-end test, bare or with a window
// manager, with the program started on it as a process of its own and
// driven from outside, as a person would: xdotool keys and clicks, and
// real X screenshots.
#include "XStack.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

namespace e2e {

// What manages the windows: nothing, or one of Debian's window managers:
// openbox, which keeps the buttons of its own frame whatever a window asks
// for, and fluxbox, which offers the frame buttons a window's hints give.
enum class Wm { None, Openbox, Fluxbox };
QString WmName(Wm wm);
// How a test's name shows the display.
void PrintTo(Wm wm, std::ostream* os);

class XSession {
public:
    // Starts Xvfb at 1024 x 768 on a free display, and the window manager
    // on it; Ok() tells whether both run.
    explicit XSession(Wm wm = Wm::None);
    ~XSession();
    bool Ok() const { return !FDisplay.isEmpty() && FStack && FStack->Ok() && FWmReady; }
    const QString& Display() const { return FDisplay; }
    Wm WindowManager() const { return FWm; }
    // The display's window tree, read directly.
    const XStack& Stack() const { return *FStack; }

    // Runs an X tool on the display; its standard output, trimmed.
    QString Tool(const QString& program, const QStringList& args, int timeoutMs = 20000) const;
    // The id of the visible window with exactly this title (other than
    // the one given); waits for it up to the time; empty when it never shows.
    QString WaitForWindow(const QString& title, int timeoutMs = 30000, const QString& other = {}) const;
    // True once no visible window has this title.
    bool WaitUntilGone(const QString& title, int timeoutMs = 15000) const;
    // Gives the window the keyboard and types keys (xdotool key names).
    void Keys(const QString& window, const QStringList& keys) const;
    // Types text into the window that has the keyboard.
    void Type(const QString& text) const;
    // Clicks at a point of the window's client area.
    void Click(const QString& window, int x, int y) const;
    // The whole screen as a PNG in the build's screenshots folder.
    bool Screenshot(const QString& name) const;
    // The same, and its pixels (a null image when it failed).
    QImage ScreenPixels(const QString& name) const;

    // The program's environment on this display.
    QProcessEnvironment Environment() const;

private:
    void StartWindowManager();

    Wm FWm;
    std::unique_ptr<QProcess> FServer;
    std::unique_ptr<QProcess> FManager;
    std::unique_ptr<XStack> FStack;
    QString FDisplay;
    QString FHome;
    bool FWmReady = false;
};

// Waits for a process to end; false when it did not in time.
bool WaitForEnd(QProcess& process, int timeoutMs);

}  // namespace e2e
