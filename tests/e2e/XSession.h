#pragma once
// A virtual display (Xvfb) for the end-to-end test, with the program
// started on it as a process of its own and driven from outside, as a
// person would: xdotool keys and clicks, and real X screenshots.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

namespace e2e {

class XSession {
public:
    // Starts Xvfb at 1024 x 768 on a free display; Ok() tells whether it runs.
    XSession();
    ~XSession();
    bool Ok() const { return !FDisplay.isEmpty(); }
    const QString& Display() const { return FDisplay; }

    // Runs an X tool on the display; its standard output, trimmed.
    QString Tool(const QString& program, const QStringList& args, int timeoutMs = 20000) const;
    // The id of the visible window with exactly this title; waits for it
    // up to the time; empty when it never shows.
    QString WaitForWindow(const QString& title, int timeoutMs = 30000) const;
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

    // The program's environment on this display.
    QProcessEnvironment Environment() const;

private:
    std::unique_ptr<QProcess> FServer;
    QString FDisplay;
};

// Waits for a process to end; false when it did not in time.
bool WaitForEnd(QProcess& process, int timeoutMs);

}  // namespace e2e
