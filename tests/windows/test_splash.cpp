// The start-up windows: the splash at each screen class with its picture,
// its wait of 3000 ms, a missing picture, the program told to end during
// the wait; and the missing-database window with its sound and endings.
#include "windows/AbortMsg.h"
#include "windows/QzSplash.h"

#include "WindowShot.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"
#include "storage/MiscUtil.h"
#include "storage/Settings.h"
#include "support/TempDir.h"
#include "support/program/ProgramState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks the two start-up windows against a screen size that the tests set themselves. A test sets
// the size, lets InitMiscUtil work out the screen class again, and then builds the window, which
// takes its measurements while being constructed. The screen size and ImagesFolder are shared by
// the whole process, so the fixture sets the folder before each test and puts the size back
// afterwards. Where a window is freed by the code under test, a QPointer watches it, as a plain
// pointer would dangle.
const QString BuiltImages = QStringLiteral(CORVANTA_BINARY_DIR "/content/Images");

class StartWindows : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        // Set for each test because the missing-picture test points it at an empty folder.
        ImagesFolder = BuiltImages.toStdString() + "/";
    }
    void TearDown() override
    {
        // The size goes back first, since InitMiscUtil then derives the screen class from it.
        // Without this a later test would inherit the last size used here.
        vcl::testing::SetScreenSize(800, 600);
        InitMiscUtil();
    }
    // Within the fixture this name hides the global Screen object, which is why the cursor check
    // further down writes ::Screen.
    static void Screen(int w, int h)
    {
        vcl::testing::SetScreenSize(w, h);
        InitMiscUtil();
    }
};

TEST_F(StartWindows, TheSplashTakesTheSizeAndPictureOfTheScreenClass)
{
    // 799 and 800 are the two sides of a class boundary. The picture is 6 smaller than the client
    // area each way, for a bevel of 3 on every side: 612 - 6 = 606 and 462 - 6 = 456.
    struct Case {
        int screenW, screenH;
        QSize client;
        QSize picture;
        const char* file;
    } const cases[] = {
        {799, 600, {492, 372}, {486, 366}, "SplashS4.bmp"},
        {800, 600, {612, 462}, {606, 456}, "SplashM4.bmp"},
        {1024, 768, {780, 588}, {774, 582}, "SplashL4.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenW);
        Screen(c.screenW, c.screenH);
        TSplashForm splash;
        EXPECT_EQ(QSize(splash.ClientWidth(), splash.ClientHeight()), c.client);
        EXPECT_EQ(QSize(splash.Width(), splash.Height()), c.client) << "no border";
        EXPECT_EQ(splash.SplashPanel->geometry(), QRect(QPoint(0, 0), c.client));
        EXPECT_EQ(splash.SplashPanel->BevelWidth(), 3);
        EXPECT_EQ(splash.Image1->geometry(), QRect(QPoint(3, 3), c.picture));
        EXPECT_EQ(splash.Image1->Picture().size(), c.picture);
        // Images of different pixel formats do not compare equal, so the file is converted to the
        // format of the loaded picture first.
        EXPECT_EQ(splash.Image1->Picture(), QImage(BuiltImages + QLatin1Char('/') + QString::fromLatin1(c.file))
                                                 .convertToFormat(splash.Image1->Picture().format()));
        // The timer already runs after construction, before Show, so the 3000 ms count from the
        // creation of the splash.
        EXPECT_TRUE(splash.SplashTimer->isActive());
        EXPECT_EQ(splash.SplashTimer->interval(), 3000);
        EXPECT_FALSE(splash.TimedOut);
        EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        splash.Show();
        EXPECT_EQ(splash.pos(), QPoint(CenterOffset(c.screenW, c.client.width()),
                                       CenterOffset(c.screenH, c.client.height())));
        EXPECT_TRUE(windowshot::Save(splash, QStringLiteral("splash-%1.png").arg(c.screenW)));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(StartWindows, CloseSplashWhenDoneWaitsForTheTimerThenFreesTheSplash)
{
    Screen(800, 600);
    QElapsedTimer made;
    // Started before the splash is made, because the splash starts its own timer in its
    // constructor.
    made.start();
    SplashForm = new TSplashForm;
    QPointer<TSplashForm> splash = SplashForm;
    splash->Show();
    CloseSplashWhenDone(splash);
    EXPECT_GE(made.elapsed(), 3000) << "up for 3000 ms from its creation";
    EXPECT_TRUE(splash.isNull());
    // The global pointer must be cleared along with the window, or later code would find a
    // dangling one.
    EXPECT_EQ(SplashForm, nullptr);
}

TEST_F(StartWindows, AMissingSplashPictureIsReportedAndTheWaitStillEnds)
{
    testsupport::TempDir empty;
    ImagesFolder = empty.pathBytes() + "/";
    Screen(1024, 768);
    // Must exist before the splash is built, as the error box comes up during construction.
    vcl::testing::Recorder rec;
    Application->SetOnException(nullptr);  // before the reporter exists: the standard error box
    QPointer<TSplashForm> splash = new TSplashForm;
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_NE(rec.boxes()[0].text.find("SplashL4.bmp"), std::string::npos) << rec.boxes()[0].text;
    EXPECT_TRUE(splash->Image1->Empty());
    // The size comes from the screen class and not from the picture, so it is the same without
    // one.
    EXPECT_EQ(QSize(splash->ClientWidth(), splash->ClientHeight()), QSize(780, 588));
    EXPECT_TRUE(splash->SplashTimer->isActive());
    // Setting the interval of a running timer restarts it with the new value.
    splash->SplashTimer->setInterval(200);  // no need to sit out the full time here
    splash->Show();
    CloseSplashWhenDone(splash);
    EXPECT_TRUE(splash.isNull());
}

TEST_F(StartWindows, ToldToEndDuringTheWaitTheSplashStaysForTheApplicationToDestroy)
{
    Screen(800, 600);
    auto* splash = new TSplashForm;
    // Gives the application ownership, so that DestroyComponents below can free the splash after
    // the wait has left it alone.
    Application->InsertComponent(splash);
    QPointer<TSplashForm> watch = splash;
    splash->Show();
    QTimer::singleShot(100, qApp, [] { Application->Terminate(); });
    QElapsedTimer t;
    t.start();
    CloseSplashWhenDone(splash);
    // Well under the 3000 ms of the timer, so the wait must have ended because of Terminate at 100
    // ms.
    EXPECT_LT(t.elapsed(), 2500);
    ASSERT_FALSE(watch.isNull()) << "the wait did not free it";
    EXPECT_FALSE(splash->TimedOut);
    // The cursor must be back to the default even though the wait was cut short.
    EXPECT_EQ(::Screen->Cursor(), crDefault);
    Application->DestroyComponents();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(StartWindows, TheMissingDatabaseWindowWarnsAndEndsByOkEnterOrTheCloseBox)
{
    Screen(800, 600);
    TAbortMsgForm form;
    EXPECT_EQ(form.Caption(), "File Not Found...");
    EXPECT_EQ(QSize(form.Width(), form.Height()), QSize(484, 364));
    EXPECT_EQ(form.Bevel1->geometry(), QRect(9, 8, 457, 273));
    EXPECT_EQ(form.Label4->geometry(), QRect(21, 248, 434, 21));
    EXPECT_EQ(form.Button1->geometry(), QRect(200, 292, 75, 33));
    EXPECT_EQ(form.Label1->text(),
              QStringLiteral("The \"kVoxData\" database was not found.  This can happen if you move or "
                             "delete any needed files after installing the program."));

    struct Case {
        const char* how;
        std::function<void(TAbortMsgForm&)> end;
        TModalResult result;
    } const cases[] = {
        {"OK", [](TAbortMsgForm& f) { QTest::mouseClick(f.Button1, Qt::LeftButton); }, mrAbort},
        {"Enter", [](TAbortMsgForm& f) { QTest::keyClick(&f, Qt::Key_Return); }, mrAbort},
        {"the close box", [](TAbortMsgForm& f) { f.close(); }, mrCancel},
    };
    bool shot = false;
    // One form is shown three times, so each result must come from that showing and not be left
    // over from the last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new recorder for each showing, so exactly one beep is expected each time.
        vcl::testing::Recorder rec;
        // Queued before ShowModal, which blocks until the callback has ended the window.
        QTimer::singleShot(0, qApp, [&] {
            EXPECT_EQ(rec.beeps(), std::vector<unsigned>{MB_ICONEXCLAMATION});
            // One picture is enough; if saving fails, the next showing tries again.
            if (!shot)
                shot = windowshot::Save(form, QStringLiteral("missing-database.png"));
            c.end(form);
        });
        EXPECT_EQ(form.ShowModal(), c.result);
        EXPECT_FALSE(form.Visible());
    }
    EXPECT_TRUE(shot);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
