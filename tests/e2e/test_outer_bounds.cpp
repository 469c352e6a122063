// A window placed by its outer rectangle (the main window and the video
// window, of the screen's size) on a real X display, bare and under each
// window manager: its frame, or without a window manager the window
// itself, covers the rectangle exactly, also when the window manager's
// frame is on the server before the toolkit has read of it, as on a busy
// display. Placed by the toolkit's idea of the frame, the window would lie
// with its title bar above the screen and leave the screen's bottom rows
// to the window under it.
#include "ProgramOnDisplay.h"
#include "XSession.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace e2e {
namespace {

class OuterBounds : public ::testing::TestWithParam<Wm> {};

TEST_P(OuterBounds, TheFrameCoversTheRectangleAlsoWhenItReachesTheServerBeforeTheToolkit)
{
    XSession x(GetParam());
    ASSERT_TRUE(x.Ok()) << "Xvfb or " << WmName(GetParam()).toStdString() << " did not start";
    QProcess form;
    form.setProcessEnvironment(x.Environment());
    form.setProcessChannelMode(QProcess::MergedChannels);
    form.start(QStringLiteral(OUTER_BOUNDS_FORM), {});
    ASSERT_TRUE(form.waitForStarted(10000));
    const QString window = x.WaitForWindow(QStringLiteral("Outer Bounds"), 20000);
    ASSERT_FALSE(window.isEmpty()) << "the form never showed";

    const XStack& stack = x.Stack();
    const QRect screen = stack.ScreenRect();
    const QRect outer = stack.WaitForOuter(window.toULong(), screen);
    const QRect client = stack.Client(window.toULong());
    EXPECT_EQ(RectText(outer), RectText(screen)) << "its client " << RectText(client);
    EXPECT_TRUE(screen.contains(client)) << RectText(client);
    if (x.WindowManager() == Wm::None)
        EXPECT_EQ(RectText(client), RectText(screen));
    form.kill();
    form.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Displays, OuterBounds, ::testing::Values(Wm::None, Wm::Openbox, Wm::Fluxbox), DisplayName);

}  // namespace
}  // namespace e2e
