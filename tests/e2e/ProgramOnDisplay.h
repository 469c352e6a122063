#pragma once
// The installed program on a virtual display, bare or with a window
// manager, as a person sees and drives it: a fresh demo installation in a
// temporary folder, the program started as a process of its own, and the
// windows it shows checked where the window system has them.
#include "Installation.h"
#include "XSession.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace e2e {

// The buttons a window's frame offers.
struct Frame {
    bool close;
    bool minimize;
    bool maximize;
};
constexpr Frame CloseBoxOnly{true, false, false};
constexpr Frame NoButtons{false, false, false};

class ProgramOnDisplay : public ::testing::TestWithParam<Wm> {
protected:
    ProgramOnDisplay() : x(GetParam()) {}
    // A fresh installation (again, when called again).
    void SetUp() override;

    // Starts the installed program on the display.
    void Start();
    // Ends it with File > Exit from the main window and waits for its end.
    void Exit(const QString& main);
    // Waits for the program's end; its exit code is 0.
    void ExpectEnd(const char* after);
    bool Running() { return program.state() == QProcess::Running; }

    // The program's window with this title (other than the one given,
    // which may still be going): it is shown, the topmost of the program's
    // windows with nothing over it, and has the keyboard. A screenshot of
    // it is taken under NAME, prefixed by the display's kind. Empty when
    // it never shows.
    QString Step(const QString& title, const QString& shot = {}, const QString& other = {});
    // The window's frame offers just these buttons: in the hints it gives
    // the window manager (on every display), in the allowed actions of a
    // window manager that honours them (fluxbox), and where the window
    // manager offers more all the same (openbox) its minimise is undone.
    void ExpectFrame(const QString& window, Frame frame);
    // A close from the window manager (WM_DELETE_WINDOW; Alt+F4 where
    // openbox runs) leaves the window up and the program running.
    void ExpectCloseRefused(const QString& window);

    // The window, frame included, covers the whole screen (in the X
    // server's geometry, waited for a few seconds), and the screen's
    // pixels, shot under NAME, have no black band: no row or column of
    // the screen is black from end to end.
    void ExpectCoversTheScreen(const QString& window, const QString& shot);

    bool Shot(const QString& name) const;
    QString UserData() const { return install->UserData(); }
    QString Disc() const { return install->File(QStringLiteral("e/Dravik")); }

    // The window is on top and has the keyboard within a few seconds;
    // else what is wrong.
    QString OnTopAndActive(const QString& window) const;

    XSession x;
    std::optional<Installation> install;
    QProcess program;
    int steps = 0;
};

// Names the test cases after the display: Bare, Openbox, Fluxbox.
std::string DisplayName(const ::testing::TestParamInfo<Wm>& info);

}  // namespace e2e
