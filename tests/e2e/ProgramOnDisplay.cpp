/*
 * Drives an installed program on a virtual X display and turns what the window system reports into
 * test failures. SetUp builds the installation that Start needs, so it has to come first. Step
 * finds a window by its title and returns its id as decimal text, which the later checks hand to
 * XStack as a number. OnTopAndActive is the polling check shared by Step, ExpectFrame and
 * ExpectCloseRefused. Those return its findings as text, so a failure says what was in the way.
 */
#include "ProgramOnDisplay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>

namespace e2e {

namespace {

// The functions of the Motif window manager hints.
constexpr long MwmHintsFunctions = 1;
// With this bit set, the other bits name functions to leave out instead of functions to offer.
// ExpectFrame therefore wants it clear before it reads them as offered: 32 + 8 = 40 then means
// close and minimise.
constexpr long MwmFuncAll = 1;
constexpr long MwmFuncMinimize = 8;
constexpr long MwmFuncMaximize = 16;
constexpr long MwmFuncClose = 32;

// Reads base 10, the form in which xdotool prints ids. Text that is no number gives 0, which
// XStack::Cardinals takes as the root window.
XWindow Id(const QString& window)
{
    return window.toULong();
}

// Allows for near-black: (7, 7, 7) counts, (8, 0, 0) does not.
bool Black(QRgb pixel)
{
    return qRed(pixel) < 8 && qGreen(pixel) < 8 && qBlue(pixel) < 8;
}

// The runs of rows (or columns) of the picture that are black from end to
// end, as "737-767".
QStringList BlackBands(const QImage& image, bool rows)
{
    const int lines = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    QStringList bands;
    int start = -1;
    // Goes one past the last line, and that extra line counts as not black, so a run reaching the
    // edge is closed too. With 768 rows, black from 737 down, i = 768 writes "737-767".
    for (int i = 0; i <= lines; ++i) {
        bool black = i < lines;
        for (int j = 0; black && j < length; ++j)
            black = Black(rows ? image.pixel(j, i) : image.pixel(i, j));
        if (black && start < 0)
            start = i;
        if (!black && start >= 0) {
            bands << QStringLiteral("%1-%2").arg(start).arg(i - 1);
            start = -1;
        }
    }
    return bands;
}

}  // namespace

std::string DisplayName(const ::testing::TestParamInfo<Wm>& info)
{
    QString name = WmName(info.param);
    name[0] = name[0].toUpper();
    return name.toStdString();
}

void ProgramOnDisplay::SetUp()
{
    // A fatal failure here keeps gtest from running the test body, so a test never starts without
    // a display.
    ASSERT_TRUE(x.Ok()) << "Xvfb or " << WmName(x.WindowManager()).toStdString() << " did not start";
    // The old installation is destroyed before the new one is made, so the two never exist side by
    // side.
    install.reset();
    install.emplace();
    ASSERT_TRUE(install->Ok()) << "no demo installation";
}

void ProgramOnDisplay::Start()
{
    QProcessEnvironment env = install->Environment(x);
    // The system's printer for this run: the CUPS queue with the PDF driver.
    env.insert(QStringLiteral("PRINTER"), QStringLiteral("CorvantaPDF"));
    ASSERT_TRUE(install->Start(program, env));
}

// The keys go in two calls, so the main window is given the keyboard again before the x that picks
// the menu entry.
void ProgramOnDisplay::Exit(const QString& main)
{
    x.Keys(main, {QStringLiteral("alt+f")});
    x.Keys(main, {QStringLiteral("x")});
    ExpectEnd("File > Exit");
}

void ProgramOnDisplay::ExpectEnd(const char* after)
{
    // Fatal, because the exit status and code mean something only once the process has ended.
    ASSERT_TRUE(WaitForEnd(program, 20000)) << "the program did not end after " << after;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
}

// Checks geometry and pixels separately, since a window can have the right size and still leave a
// strip of itself undrawn. The geometry wait comes first, so the screenshot is taken after the
// window has had time to settle.
void ProgramOnDisplay::ExpectCoversTheScreen(const QString& window, const QString& shot)
{
    const XStack& stack = x.Stack();
    const QRect screen = stack.ScreenRect();
    const QRect outer = stack.WaitForOuter(Id(window), screen);
    const std::string where = " on the " + WmName(x.WindowManager()).toStdString() + " display";
    EXPECT_EQ(RectText(outer), RectText(screen)) << stack.Name(Id(window)).toStdString() << where << ", its client "
                                                 << RectText(stack.Client(Id(window)));
    const QImage pixels = x.ScreenPixels(QStringLiteral("e2e-") + WmName(x.WindowManager()) + QLatin1Char('-') + shot);
    // A null picture has no rows or columns, so BlackBands would find nothing in it and the check
    // below would pass.
    ASSERT_FALSE(pixels.isNull()) << "no screenshot" << where;
    EXPECT_EQ(pixels.size(), screen.size());
    const QStringList rows = BlackBands(pixels, true);
    const QStringList columns = BlackBands(pixels, false);
    EXPECT_TRUE(rows.isEmpty() && columns.isEmpty())
        << "black bands" << where << ": rows " << rows.join(QStringLiteral(", ")).toStdString() << "; columns "
        << columns.join(QStringLiteral(", ")).toStdString();
}

bool ProgramOnDisplay::Shot(const QString& name) const
{
    return x.Screenshot(QStringLiteral("e2e-") + WmName(x.WindowManager()) + QLatin1Char('-') + name);
}

// Returns empty at the first moment both conditions hold, else the last problem seen after 5
// seconds. The keyboard is asked about only once nothing lies over the window, so an obstruction
// is reported first.
QString ProgramOnDisplay::OnTopAndActive(const QString& window) const
{
    const XStack& stack = x.Stack();
    QString problem;
    QElapsedTimer clock;
    clock.start();
    do {
        problem = stack.Obstruction(Id(window), program.processId());
        if (problem.isEmpty()) {
            const XWindow focus = stack.FocusClient();
            if (focus == Id(window))
                return {};
            problem = QStringLiteral("the keyboard is with ") + (focus ? stack.Name(focus) : QStringLiteral("no window"));
        }
        QThread::msleep(100);
    } while (clock.elapsed() < 5000);
    return problem;
}

// A window that never shows ends the step with an empty id and leaves the step count alone. A
// window that is covered or lacks the keyboard is reported, but its id is still returned so the
// test can go on.
QString ProgramOnDisplay::Step(const QString& title, const QString& shot, const QString& other)
{
    const QString window = x.WaitForWindow(title, 30000, other);
    if (window.isEmpty()) {
        ADD_FAILURE() << "no window \"" << title.toStdString() << "\" on the " << WmName(x.WindowManager()).toStdString()
                      << " display";
        return {};
    }
    const QString problem = OnTopAndActive(window);
    ++steps;
    EXPECT_TRUE(problem.isEmpty()) << "step " << steps << ", \"" << title.toStdString() << "\" on the "
                                   << WmName(x.WindowManager()).toStdString() << " display: " << problem.toStdString();
    if (!shot.isEmpty()) {
        EXPECT_TRUE(Shot(shot));
    }
    return window;
}

void ProgramOnDisplay::ExpectFrame(const QString& window, Frame frame)
{
    const XStack& stack = x.Stack();
    const std::string name = stack.Name(Id(window)).toStdString();
    // The first value holds flags that say which fields count, the second the functions.
    const std::vector<long> motif = stack.Cardinals(Id(window), "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 2u) << name << " gives no frame hints";
    ASSERT_TRUE(motif[0] & MwmHintsFunctions) << name << " leaves the frame's functions to the window manager";
    const long functions = motif[1];
    EXPECT_FALSE(functions & MwmFuncAll) << name;
    EXPECT_EQ((functions & MwmFuncClose) != 0, frame.close) << name << ": close in the hints";
    EXPECT_EQ((functions & MwmFuncMinimize) != 0, frame.minimize) << name << ": minimise in the hints";
    EXPECT_EQ((functions & MwmFuncMaximize) != 0, frame.maximize) << name << ": maximise in the hints";

    // The hints above are only what the window asks for; this list is what the manager made of
    // them. Resizing must be missing whatever the frame offers.
    if (x.WindowManager() == Wm::Fluxbox) {
        const QStringList actions = stack.Atoms(Id(window), "_NET_WM_ALLOWED_ACTIONS");
        const std::string list = actions.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")), frame.close) << name << ": " << list;
        EXPECT_EQ(actions.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE")), frame.minimize) << name << ": " << list;
        EXPECT_EQ(actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")), frame.maximize) << name << ": " << list;
        EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE"))) << name << ": " << list;
    }
    if (x.WindowManager() == Wm::Openbox && !frame.minimize) {
        // Openbox offers its minimise button on every frame.
        x.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), window});
        // Gives the minimise time to take effect. Without the pause, OnTopAndActive could look too
        // early, find the window still up and pass at once.
        QThread::msleep(300);
        const QString problem = OnTopAndActive(window);
        EXPECT_TRUE(problem.isEmpty()) << name << " after the window manager minimised it: " << problem.toStdString();
    }
}

// Tries two routes: a delete message sent straight to this window, then, with a window manager,
// Alt+F4, which goes by whichever window has the keyboard. On a bare display nobody would turn
// that key into a close.
void ProgramOnDisplay::ExpectCloseRefused(const QString& window)
{
    x.Stack().SendDelete(Id(window));
    if (x.WindowManager() != Wm::None)
        x.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
    // Time for the close to reach the program; an earlier look would find the window up whatever
    // the program was about to do.
    QThread::msleep(700);
    ASSERT_TRUE(Running()) << "a window manager's close of " << x.Stack().Name(Id(window)).toStdString()
                           << " ended the program";
    const QString problem = OnTopAndActive(window);
    EXPECT_TRUE(problem.isEmpty()) << "after a window manager's close: " << problem.toStdString();
}

}  // namespace e2e
