#include "components/HlpCloud.h"

#include "platform/vcl/TestHooks.h"
#include "support/program/ProgramState.h"

#include <QApplication>
#include <QEventLoop>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

const std::string HintText = "Progress of form generation";

// A main window with the program's balloon settings and one hinted control.
struct Balloon : ::testing::Test {
    Balloon()
    {
        vcl::testing::SetScreenSize(1024, 768);
        form = new QWidget();
        form->setGeometry(0, 0, 1024, 768);
        Application->InsertComponent(form);
        control = new QWidget(form);
        control->setGeometry(400, 400, 100, 30);
        control->setToolTip(QString::fromStdString(HintText));
        form->show();
        cloud = new THelpCloud(form);
        cloud->Bitmaps()->TransparentColor = clOlive;
        cloud->SetColor(clYellow);
        cloud->SetCaptionWidth(125);
        cloud->SetStyle(Bubble);
        TFont f;
        f.SetName("Arial");
        f.SetColor(clBlack);
        f.SetHeight(-13);
        cloud->SetFont(f);
        cloud->SetAlignment(TTextAlignment::taCenter);
        cloud->SetCorner(UpperRight);
        cloud->SetShowhintCloud(true);
    }
    ~Balloon() override
    {
        Application->CancelHint();
        vcl::testing::SetScreenSize(1024, 768);
    }
    TMyHintWindow* Window() const { return dynamic_cast<TMyHintWindow*>(Application->HintWindow()); }
    // Shows the hint with the mouse at (x, y) on the screen.
    TMyHintWindow* ShowAt(int x, int y)
    {
        const QPoint origin = form->mapToGlobal(QPoint(0, 0));
        control->move(x - 10 - origin.x(), y - 10 - origin.y());
        EXPECT_TRUE(vcl::ShowHintAt(control, QPoint(10, 10)));
        return Window();
    }
    TRect TextSize() const
    {
        TBitmap b;
        b.SetSize(1, 1);
        b.Canvas()->Font.Assign(cloud->Font());
        TRect r = Rect(0, 0, 125, 0);
        b.Canvas()->DrawText(HintText, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return r;
    }
    // Its reset of the application object frees the form and with it the cloud.
    testsupport::ProgramState state;
    QWidget* form;
    QWidget* control;
    THelpCloud* cloud;
};

QColor At(const TMyHintWindow* w, int x, int y)
{
    return QColor::fromRgba(w->Surface().pixel(x, y));
}

const QColor Yellow(255, 255, 0), Black(0, 0, 0);

}  // namespace

TEST_F(Balloon, ProgramBalloonSizePlaceAndShape)
{
    TMyHintWindow* w = ShowAt(500, 400);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->HelpCloud(), cloud);
    EXPECT_EQ(w->HintInfo().HintMaxWidth, 125);
    const TRect t = TextSize();
    const int W = std::max(t.Width() + 32, 55), H = t.Height() + 28;
    EXPECT_EQ(w->width(), W);
    EXPECT_EQ(w->height(), H);
    EXPECT_EQ(w->pos(), QPoint(501, 400 - H));
    EXPECT_EQ(w->DrawCorner(), UpperRight);
    EXPECT_TRUE(w->isVisible());
    // Body (16, 0, W, H - 16): outlined black, filled yellow.
    EXPECT_EQ(At(w, W / 2, 0), Black);
    EXPECT_EQ(At(w, W - 1, H / 2 - 4), Black);
    EXPECT_EQ(At(w, 40, H - 17), Black);
    EXPECT_EQ(At(w, 30, H - 19), Yellow);
    EXPECT_EQ(At(w, 15, 10).alpha(), 0);  // left of the body: see-through
    // The bubble tail: small circle (0, H - 8, 8, H), larger ellipse (6, H - 19, 22, H - 7).
    EXPECT_EQ(At(w, 4, H - 4), Yellow);
    EXPECT_EQ(At(w, 0, H - 4), Black);
    EXPECT_EQ(At(w, 14, H - 13), Yellow);
    EXPECT_EQ(At(w, 6, H - 13), Black);
    EXPECT_EQ(At(w, 1, H - 12).alpha(), 0);
    EXPECT_EQ(At(w, 20, H - 3).alpha(), 0);
    // The text lies in (21, 5, W - 5, H - 21), centred.
    int inside = 0, outside = 0;
    // Clear of the rounded corners' arcs.
    for (int y = 1; y < H - 17; ++y)
        for (int x = 27; x < W - 11; ++x) {
            const bool text = At(w, x, y) == Black;
            const bool inT = x >= 21 && x < W - 5 && y >= 5 && y < H - 21;
            (inT ? inside : outside) += text;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

// Without a compositor a translucent window shows black: the window asks
// for none and is cut to the painted shape instead, showing after showing.
TEST_F(Balloon, TheWindowIsCutToTheBalloonsShape)
{
    for (const QPoint at : {QPoint(500, 400), QPoint(500, 5)}) {
        TMyHintWindow* w = ShowAt(at.x(), at.y());
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->testAttribute(Qt::WA_TranslucentBackground));
        const QRegion shape = w->mask();
        int wrong = 0, inside = 0;
        for (int y = 0; y < w->height(); ++y)
            for (int x = 0; x < w->width(); ++x) {
                const bool painted = At(w, x, y).alpha() != 0;
                wrong += shape.contains(QPoint(x, y)) != painted;
                inside += painted;
            }
        EXPECT_EQ(wrong, 0) << "at " << at.y();
        EXPECT_GT(inside, w->width() * w->height() / 2);
        EXPECT_LT(inside, w->width() * w->height());
    }
    EXPECT_EQ(Window()->DrawCorner(), LowerRight);
}

TEST_F(Balloon, CornersAtTheScreenEdges)
{
    struct Case { int x, y; THelpCloudCorner corner; bool left, below; };
    const Case cases[] = {
        {500, 400, UpperRight, false, false},
        {500, 5, LowerRight, false, true},     // near the top: below the mouse
        {1010, 400, UpperLeft, true, false},   // near the right edge: to the left
        {1010, 5, LowerLeft, true, true},      // top-right corner: below and left
    };
    for (const Case& c : cases) {
        TMyHintWindow* w = ShowAt(c.x, c.y);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->DrawCorner(), c.corner) << c.x << "," << c.y;
        EXPECT_EQ(w->x(), c.left ? c.x - w->width() - 1 : c.x + 1) << c.x << "," << c.y;
        EXPECT_EQ(w->y(), c.below ? c.y : c.y - w->height()) << c.x << "," << c.y;
        Application->CancelHint();
    }
    // No room above or below: an upper corner at a negative Y.
    vcl::testing::SetScreenSize(1024, 40);
    TMyHintWindow* w = ShowAt(500, 20);
    EXPECT_EQ(w->DrawCorner(), UpperRight);
    EXPECT_EQ(w->y(), 20 - w->height());
    EXPECT_LT(w->y(), 0);
}

TEST_F(Balloon, NarrowAndWideHints)
{
    control->setToolTip(QStringLiteral("Hi"));
    TMyHintWindow* w = ShowAt(500, 400);
    EXPECT_EQ(w->width(), 55);
    control->setToolTip(QStringLiteral("Supercalifragilisticexpialidocious-word"));
    w = ShowAt(500, 400);
    EXPECT_GT(w->width(), 125 + 32);
}

TEST_F(Balloon, WindowSizeHandlerMovesTheCornerTests)
{
    cloud->SetOnSetWinSize([](QObject*, TCanvas*, int& W, int& H, const std::string&, THelpCloudCorner) {
        W = 300;
        H += 10;
    });
    TMyHintWindow* w = ShowAt(800, 400);
    EXPECT_EQ(w->width(), 300);
    EXPECT_EQ(w->DrawCorner(), UpperLeft);  // 801 + 300 passes the right edge
    EXPECT_EQ(w->x(), 800 - 300 - 1);
    // Too wide for either side: back to the right of the mouse.
    cloud->SetOnSetWinSize([](QObject*, TCanvas*, int& W, int&, const std::string&, THelpCloudCorner) { W = 900; });
    w = ShowAt(500, 400);
    EXPECT_EQ(w->DrawCorner(), UpperRight);
    EXPECT_EQ(w->x(), 501);
    cloud->SetOnSetWinSize([](QObject*, TCanvas*, int& W, int&, const std::string&, THelpCloudCorner) { W = 3; });
    EXPECT_EQ(ShowAt(500, 400)->width(), 55);
}

TEST_F(Balloon, HotSquareAndTheMessagesThatEndAHint)
{
    TMyHintWindow* w = ShowAt(500, 400);
    const QPoint spot = w->mapFromGlobal(QPoint(500, 400));
    auto move = [&](int dx, int dy) {
        w->Perform(WM_MOUSEMOVE, 0, MakeMouseLParam(spot.x() + dx, spot.y() + dy));
    };
    move(-2, -2);
    move(1, 1);
    EXPECT_TRUE(w->Showing());
    EXPECT_TRUE(w->isVisible());
    move(2, 1);
    EXPECT_FALSE(w->Showing());
    EXPECT_FALSE(w->isVisible());

    struct Case { unsigned msg; bool ends; };
    const Case cases[] = {{WM_KEYDOWN, true}, {WM_KEYLAST, true}, {CM_ACTIVATE, true}, {CM_DEACTIVATE, true},
                          {CM_APPKEYDOWN, true}, {CM_APPSYSCOMMAND, true}, {WM_COMMAND, true},
                          {WM_LBUTTONDOWN, true}, {WM_MBUTTONDBLCLK, true}, {WM_MOUSEMOVE, false},
                          {WM_NCMOUSEMOVE, false}, {0x0210, false}};
    for (const Case& c : cases) {
        w = ShowAt(500, 400);
        vcl::OfferHintMessage(c.msg);
        EXPECT_EQ(!w->isVisible(), c.ends) << std::hex << c.msg;
    }
    THintWindow stock(Application);
    EXPECT_TRUE(stock.IsHintMsg({WM_NCMOUSEMOVE, 0, 0, 0}));
}

TEST_F(Balloon, MouseOverTheBalloonReachesTheHintControl)
{
    struct Spy : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            presses += e->type() == QEvent::MouseButtonPress;
            return false;
        }
    } spy;
    control->installEventFilter(&spy);
    TMyHintWindow* w = ShowAt(500, 400);
    w->Perform(WM_LBUTTONDOWN, 0, MakeMouseLParam(30, 10));
    EXPECT_EQ(spy.presses, 1);
    // A control freed while its hint shows is no longer reached.
    delete control;
    control = nullptr;
    w->Perform(WM_LBUTTONDOWN, 0, MakeMouseLParam(30, 10));
    w->Perform(WM_MOUSEMOVE, 0, MakeMouseLParam(0, 0));
    EXPECT_EQ(spy.presses, 1);
}

TEST_F(Balloon, PicturesAreMirroredForTheOtherCorners)
{
    // Only an upper-right picture: red top-left, blue top-right, lime bottom-left.
    TBitmap pic;
    pic.SetSize(2, 2);
    pic.Canvas()->SetPixel(0, 0, clRed);
    pic.Canvas()->SetPixel(1, 0, clBlue);
    pic.Canvas()->SetPixel(0, 1, clLime);
    pic.Canvas()->SetPixel(1, 1, clOlive);
    cloud->Bitmaps()->SetUpperRight(pic);
    TMyHintWindow* w = ShowAt(1010, 5);  // drawn at LowerLeft: turned and mirrored
    ASSERT_EQ(w->DrawCorner(), LowerLeft);
    const int W = w->width(), H = w->height();
    EXPECT_EQ(At(w, W - 2, H - 2), QColor(255, 0, 0));
    EXPECT_EQ(At(w, 1, H - 2), QColor(0, 0, 255));
    EXPECT_EQ(At(w, W - 2, 1), QColor(0, 255, 0));
    EXPECT_EQ(At(w, 1, 1).alpha(), 0);  // the transparent colour is left out
    Application->CancelHint();
    w = ShowAt(500, 400);  // its own corner: as it is
    EXPECT_EQ(At(w, 1, 1), QColor(255, 0, 0));
}

TEST_F(Balloon, SwitchingAndDestroyingGiveTheStockWindowBack)
{
    cloud->SetShowhintCloud(false);
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(vcl::ShowHintAt(control, QPoint(1, 1)));  // the old hook reaches nothing
    cloud->SetColor(clAqua);
    cloud->SetShowhintCloud(true);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->Color, clAqua);
    cloud->SetCaptionWidth(200);
    EXPECT_EQ(Window()->CaptionWidth, 200);
    delete cloud;
    EXPECT_EQ(Window(), nullptr);
    EXPECT_NE(Application->HintWindow(), nullptr);
    EXPECT_TRUE(vcl::ShowHintAt(control, QPoint(1, 1)));
}

TEST_F(Balloon, ShowHintOffDestroysTheWindowOnCreatesABalloon)
{
    QPointer<THintWindow> first = Application->HintWindow();
    Application->SetShowHint(false);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(vcl::ShowHintAt(control, QPoint(1, 1)));
    Application->SetShowHint(true);
    EXPECT_EQ(Window()->HelpCloud(), cloud);
    EXPECT_EQ(cloud->HintWindow(), Window());
}

TEST_F(Balloon, RestingMouseShowsTheBalloonAfterThePauseAndQtTipsStayAway)
{
    Application->SetHintPause(30);
    const QPoint local(20, 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(control->mapToGlobal(local)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    EXPECT_FALSE(Window()->isVisible());
    QEventLoop loop;
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(Window()->isVisible());
    EXPECT_EQ(Window()->Caption, HintText);
    EXPECT_EQ(Window()->pos(), QPoint(control->mapToGlobal(local).x() + 1,
                                      control->mapToGlobal(local).y() - Window()->height()));
    QHelpEvent tip(QEvent::ToolTip, local, control->mapToGlobal(local));
    QApplication::sendEvent(control, &tip);
    EXPECT_FALSE(QToolTip::isVisible());
    // A key press ends it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(control, &key);
    EXPECT_FALSE(Window()->isVisible());
}
