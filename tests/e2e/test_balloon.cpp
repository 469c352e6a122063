// The balloon hint as a person sees it: the built program on a bare
// virtual display (no window manager, no compositor), the real pointer
// resting on the disclaimer's Accept button, the screen grabbed while the
// balloon shows, and its time on the screen measured from outside.
#include "Installation.h"
#include "MapWatch.h"
#include "XSession.h"

#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString Disclaimer = QStringLiteral("Corvanta, Disclaimer");
const QRgb Yellow = qRgb(255, 255, 0), Black = qRgb(0, 0, 0);

int Count(const QImage& shot, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += shot.pixel(x, y) == colour;
    return n;
}

// Pixels of the area that differ between the two pictures.
int Changed(const QImage& before, const QImage& after, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += before.pixel(x, y) != after.pixel(x, y);
    return n;
}

QImage Grab(const e2e::XSession& x, const QString& name)
{
    EXPECT_TRUE(x.Screenshot(name));
    return QImage(QStringLiteral(CORVANTA_BINARY_DIR "/screenshots/") + name).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(BalloonOnTheScreen, RestingOnAcceptDrawsTheYellowBalloonWithItsTextForItsWholeTime)
{
    e2e::XSession x;
    ASSERT_TRUE(x.Ok()) << "Xvfb did not start";
    e2e::Installation install;
    ASSERT_TRUE(install.Ok()) << "no demo installation";
    QProcess program;
    ASSERT_TRUE(install.Start(program, install.Environment(x)));
    const QString window = x.WaitForWindow(Disclaimer);
    ASSERT_FALSE(window.isEmpty()) << "no disclaimer";

    // The pointer away from every hinted control, then the screen as it stands.
    x.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    QThread::msleep(1500);
    const QImage before = Grab(x, QStringLiteral("balloon-before.png"));
    e2e::MapWatch watch(x.Display());
    ASSERT_TRUE(watch.Ok());

    // Video, then Accept, lie at (392, 416) and (120, 416), 120 x 30, in the
    // disclaimer's client area. The first balloon makes the hint's window,
    // which the watch then follows; the second is the one looked at.
    const auto restOn = [&](int left) {
        x.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                           QString::number(left + 60), QStringLiteral("431")});
    };
    restOn(392);
    ASSERT_TRUE(watch.WaitForPopup(0, 10000)) << "no balloon came up on Video";
    const std::size_t seen = watch.Count();
    restOn(120);
    const auto shown = watch.WaitForPopup(seen, 10000);
    ASSERT_TRUE(shown) << "no balloon came up on Accept";
    QThread::msleep(300);
    const QImage during = Grab(x, QStringLiteral("balloon-bare.png"));
    const QRect balloon = watch.Geometry(shown->window);
    const auto hidden = watch.WaitForUnmap(*shown, 20000);
    ASSERT_TRUE(hidden) << "the balloon never went";

    // Its time on the screen: never under the 3000 ms the program sets.
    ASSERT_NE(shown->time, 0u) << "the showing changed no property of the window";
    const std::int64_t life = std::int64_t(hidden->time) - std::int64_t(shown->time);
    EXPECT_GE(life, 3000);
    EXPECT_LE(life, 8000);

    // Above and to the right of the pointer: the body is the window less
    // 16 pixels on the left and at the bottom, the text 5 more inside it.
    ASSERT_FALSE(balloon.isEmpty());
    ASSERT_TRUE(during.rect().contains(balloon)) << "the balloon lies off the screen";
    const QRect body = balloon.adjusted(16, 0, 0, -16);
    const QRect inner = body.adjusted(6, 6, -6, -6);
    const QRect text = body.adjusted(5, 5, -5, -5);
    EXPECT_GT(Count(during, inner, Yellow), inner.width() * inner.height() / 2) << "the balloon is not yellow";
    EXPECT_GT(Count(during, text, Black), 40) << "the balloon shows no text";
    EXPECT_LT(Count(during, inner, Black), inner.width() * inner.height() / 3) << "the balloon is black";
    // Beside the tail, left of the body, the screen shows what lay there before.
    const QRect beside(balloon.left(), balloon.top(), 14, balloon.height() - 28);
    EXPECT_EQ(Changed(before, during, beside), 0) << "the window covers more than the balloon's shape";

    x.Keys(window, {QStringLiteral("alt+n")});
    EXPECT_TRUE(e2e::WaitForEnd(program, 20000)) << "Not Accept did not end the program";
}
