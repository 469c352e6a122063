// The video window on the demo videos, driven with mouse clicks and keys:
// its place by screen class, the four looks, a play to its end, pause and
// resume, stop and go on, rewind, a video replaced during its play, a
// missing file, a file that is no video, Exit and the close box, and use
// over a modal dialog.
#include "windows/QzVideo.h"
#include "support/Wait.h"

#include "WindowShot.h"
#include "generator/SaveDlg.h"
#include "platform/media/VideoDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/TestHooks.h"
#include "storage/MiscUtil.h"
#include "support/TempDir.h"
#include "support/program/ProgramState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Plays real videos in the window and checks what the user sees together with what the player
// reports. The fixture builds a new window for each test and publishes it through the global
// VideoForm. Look gathers the colours and enabled states into one value, to be compared with the
// named looks below. Playback runs in real time, so Pass lets time go by and WaitFor waits for a
// condition; positions are checked as ranges rather than exact values.
std::string Video(const char* name)
{
    return QDir(QStringLiteral(CORVANTA_BINARY_DIR "/content/Video"))
        .filePath(QString::fromLatin1(name))
        .toStdString();
}

using testsupport::Pass;
using testsupport::WaitFor;

// What a person sees of the four labels and buttons.
struct Seen {
    TColor play, pause, rewind, stop;
    bool playOn, pauseOn, rewindOn, stopOn;
    // Compares all the fields, and a field added later is included without further work.
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Lets a failed comparison print readable values: colours in hexadecimal, and "+" or "-" for an
// enabled or disabled button.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << std::hex << "play " << s.play << (s.playOn ? "+" : "-") << " pause " << s.pause
              << (s.pauseOn ? "+" : "-") << " rewind " << s.rewind << (s.rewindOn ? "+" : "-")
              << " stop " << s.stop << (s.stopOn ? "+" : "-");
}

// The four colours come first and the four switches after, both in the order play, pause, rewind,
// stop. A silver label goes with a disabled button.
const Seen PlayingLook{clSilver, clYellow, clSilver, clRed, false, true, false, true};
const Seen StoppedLook{clLime, clSilver, clBlue, clSilver, true, false, true, false};
// Differs from the stopped look in Rewind alone, which is off because the video already stands at
// its start.
const Seen AtStartLook{clLime, clSilver, clSilver, clSilver, true, false, false, false};

class VideoWindow : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        // The videos come from the build. A skip here keeps the test body from running, while
        // TearDown still runs and finds no form, which reset allows.
        if (!QFileInfo::exists(QString::fromStdString(Video("Warning.avi"))))
            GTEST_SKIP() << "the build made no videos (no ffmpeg)";
        vcl::testing::SetScreenSize(800, 600);
        InitMiscUtil();
        // Built after the screen size is set, since the window takes its size and place from the
        // screen class when it is constructed.
        form = std::make_unique<TVideoForm>();
        // The global merely points at the window; the unique_ptr owns it.
        VideoForm = form.get();
    }
    void TearDown() override
    {
        form.reset();
        VideoForm = nullptr;
    }

    Seen Look() const
    {
        return {form->LblPlay->clTextColor(),   form->LblPause->clTextColor(),
                form->LblRewind->clTextColor(), form->LblStop->clTextColor(),
                form->BtnPlay->isEnabled(),     form->BtnPause->isEnabled(),
                form->BtnRewind->isEnabled(),   form->BtnStop->isEnabled()};
    }
    TMediaPlayer& Player() { return *form->MediaPlayer1; }
    // A click as the window system delivers it, so a modal dialog that
    // blocks the window would swallow it.
    static void Click(QWidget* w)
    {
        QWidget* top = w->window();
        // A widget has no window handle before its native window exists, so a button can be
        // clicked this way once the form has been shown.
        ASSERT_NE(top->windowHandle(), nullptr);
        // The event goes to the top-level window, so the button's centre is converted to that
        // window's coordinates.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
    }

    std::unique_ptr<TVideoForm> form;
};

TEST_F(VideoWindow, SizeAndPlaceFollowTheScreenClass)
{
    // On 799 by 600 the window is 640 by 480, which puts it at (799 - 640) / 2 = 79 and (600 -
    // 480) / 2 = 60. On 1280 by 720 it is 768 high, taller than the screen, and the top stays at 0
    // instead of going negative.
    struct Case {
        int screenW, screenH;
        QSize outer;
        QPoint place;
    } const cases[] = {
        {640, 480, {640, 480}, {0, 0}},
        {799, 600, {640, 480}, {79, 60}},
        {800, 600, {800, 600}, {0, 0}},
        {1280, 720, {1024, 768}, {128, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenW);
        vcl::testing::SetScreenSize(c.screenW, c.screenH);
        InitMiscUtil();
        // A window of its own for each size. The checks after the loop use the fixture's window,
        // made at 800 by 600.
        TVideoForm f;
        EXPECT_EQ(QSize(f.Width(), f.Height()), c.outer);
        EXPECT_EQ(f.pos(), c.place);
        const QSize client(f.ClientWidth(), f.ClientHeight());
        EXPECT_EQ(f.PnlVideoBack->geometry(),
                  QRect(CenterOffset(client.width(), 553), CenterOffset(client.height(), 384), 553, 384));
    }
    EXPECT_EQ(form->Caption(), "Video");
    EXPECT_EQ(form->LblPlay->geometry(), QRect(33, 55, 105, 35));
    EXPECT_EQ(form->LblExit->geometry(), QRect(33, 299, 105, 35));
    EXPECT_EQ(form->BtnPlay->geometry(), QRect(156, 48, 53, 43));
    EXPECT_EQ(form->BtnExit->geometry(), QRect(156, 293, 53, 43));
    EXPECT_EQ(form->VideoFramePanel->geometry(), QRect(248, 91, 264, 204));
    EXPECT_EQ(form->VideoDisplayPanel->geometry(), QRect(10, 10, 244, 184));
    EXPECT_EQ(form->LblExit->clTextColor(), clBlack);
    EXPECT_EQ(form->LblExit->clTextColorLower(), clGray);
    EXPECT_EQ(form->LblStop->clTextColorLower(), clBlack);
    EXPECT_EQ(form->LblPlay->Alignment(), taRightJustify);
    EXPECT_FALSE(form->Visible());
}

TEST_F(VideoWindow, ADemoVideoPlaysToItsEndAndStandsRewoundAtTheStart)
{
    vcl::testing::Recorder rec;
    form->PlayVideo(Video("Warning.avi"), "Disclaimer Video");
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Caption(), "Disclaimer Video");
    EXPECT_EQ(Look(), PlayingLook);
    // The hourglass is shown while the video is opened and taken away again before PlayVideo
    // returns.
    EXPECT_EQ(rec.cursors(), (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_EQ(Player().Mode(), mpPlaying);

    Pass(1800);
    TVideoDisplay* display = Player().VideoDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->parentWidget(), form->VideoDisplayPanel);
    EXPECT_EQ(display->geometry(), QRect(2, 2, 240, 180)) << "the video at its own size";
    // A growing frame count shows that pictures really arrive, which the position alone would not
    // prove.
    EXPECT_TRUE(WaitFor([&] { return display->FrameCount() > 10; }, 3000)) << display->FrameCount();
    EXPECT_TRUE(windowshot::Save(*form, QStringLiteral("video-window-playing.png")));

    // At the end the window rewinds by itself, so the look to wait for is the one at the start and
    // not the stopped one.
    ASSERT_TRUE(WaitFor([&] { return Look() == AtStartLook; })) << Look();
    // Waited for separately, as the rewind may finish a little after the buttons have changed.
    EXPECT_TRUE(WaitFor([&] { return Player().Position() == 0; }, 2000)) << Player().Position();
    EXPECT_EQ(Player().Mode(), mpStopped);
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(errors.empty());

    // Play is the default button; Enter on it plays the video again.
    EXPECT_EQ(form->DefaultButton(), form->BtnPlay);
    form->BtnPlay->setFocus();
    QTest::keyClick(form->BtnPlay, Qt::Key_Return);
    EXPECT_EQ(Look(), PlayingLook);
    EXPECT_EQ(Player().Mode(), mpPlaying);
    EXPECT_TRUE(WaitFor([&] { return Player().Position() > 0; }, 3000));
    // A low position shows that the second play began again at the start.
    EXPECT_LT(Player().Position(), 1500);
}

TEST_F(VideoWindow, PauseTwiceStopThenPlayAndRewindThenPlay)
{
    form->PlayVideo(Video("Advisory.avi"), "Advisory");
    Pass(900);

    Click(form->BtnPause);
    // The same values as the playing look: a pause does not change the buttons, so the tests tell
    // it apart by the player's mode.
    const Seen paused{clSilver, clYellow, clSilver, clRed, false, true, false, true};
    EXPECT_EQ(Look(), paused);
    EXPECT_EQ(Player().Mode(), mpPaused);
    const long long at = Player().Position();
    Pass(400);
    // Allows a small step around the moment of the pause, but far less than the 400 ms that went
    // by.
    EXPECT_NEAR(Player().Position(), at, 60);
    Click(form->BtnPause);
    EXPECT_EQ(Look(), paused) << "resumed, with the same look";
    EXPECT_EQ(Player().Mode(), mpPlaying);
    // Well past the tolerance used above, so this can only be real progress after resuming.
    EXPECT_TRUE(WaitFor([&] { return Player().Position() > at + 200; }, 3000));

    Click(form->BtnStop);
    EXPECT_EQ(Look(), StoppedLook);
    // Read after the stop, as the mark for both plays that follow: the first must pass it, and the
    // one after Rewind must begin below it.
    const long long stopped = Player().Position();
    Pass(300);
    EXPECT_NEAR(Player().Position(), stopped, 60);
    Click(form->BtnPlay);
    EXPECT_EQ(Look(), PlayingLook);
    EXPECT_TRUE(WaitFor([&] { return Player().Position() > stopped; }, 3000)) << "goes on from where it stopped";

    Click(form->BtnStop);
    Click(form->BtnRewind);
    EXPECT_EQ(Look(), AtStartLook);
    EXPECT_TRUE(WaitFor([&] { return Player().Position() == 0; }, 2000));
    Click(form->BtnPlay);
    EXPECT_TRUE(WaitFor([&] { return Player().Position() > 0; }, 3000));
    EXPECT_LT(Player().Position(), stopped) << "starts from the beginning";
    // A play started by Play reports its end too.
    ASSERT_TRUE(WaitFor([&] { return Look() == AtStartLook; }));
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoWindow, PlayVideoDuringAPlayReplacesItAndIgnoresTheOldPlaysNotice)
{
    form->PlayVideo(Video("Warning.avi"), "Disclaimer Video");
    // Far enough into the first video that its position could not be mistaken for that of the
    // second, which must be below 1200 after 400 ms.
    Pass(1500);
    form->PlayVideo(Video("Divorce.avi"), "Divorce Video");
    EXPECT_EQ(form->Caption(), "Divorce Video");
    EXPECT_EQ(Player().FileName(), Video("Divorce.avi"));
    Pass(400);
    // A notice from the replaced play, taken for the current one, would have switched the buttons
    // to the look at the start by now.
    EXPECT_EQ(Look(), PlayingLook) << "the superseded play changed nothing";
    EXPECT_LT(Player().Position(), 1200) << "the new video starts at its beginning";
    EXPECT_EQ(Player().Mode(), mpPlaying);
    ASSERT_TRUE(WaitFor([&] { return Look() == AtStartLook; }));
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoWindow, AMissingFileIsReportedAndTheWindowNeitherOpensNorChanges)
{
    const std::string missing = Video("Missing.avi");
    {
        vcl::testing::Recorder rec;
        form->PlayVideo(missing, "Missing Video");
        ASSERT_EQ(rec.boxes().size(), 1u);
        EXPECT_EQ(rec.boxes()[0].caption, "Video File Not Found");
        EXPECT_EQ(rec.boxes()[0].text, "Requested video not found:  " + missing);
        EXPECT_EQ(rec.boxes()[0].flags, MB_OK);
        EXPECT_EQ(rec.beeps(), std::vector<unsigned>{MB_ICONASTERISK});
        // No cursor change at all: the missing file is noticed before the hourglass would be set.
        EXPECT_TRUE(rec.cursors().empty());
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(form->Caption(), "Video");
    }
    // The same request during a play must leave that play, its caption and its buttons as they
    // are.
    form->PlayVideo(Video("Warning.avi"), "Disclaimer Video");
    Pass(300);
    vcl::testing::Recorder rec;
    form->PlayVideo(missing, "Missing Video");
    EXPECT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(form->Caption(), "Disclaimer Video");
    EXPECT_EQ(Player().Mode(), mpPlaying);
    EXPECT_EQ(Look(), PlayingLook);
}

TEST_F(VideoWindow, AFileThatIsNoVideoReportsTheDevicesErrorAndTheWindowStillCloses)
{
    testsupport::TempDir dir;
    // The file exists, so it gets past the check for a missing file and fails when the player
    // tries to open it.
    const std::string notVideo = dir.write(QStringLiteral("Notes.avi"), "plain words, no frames\n").toStdString();
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"Exit", [&] { Click(form->BtnExit); }},
        {"the close box", [&] { form->close(); }},
    };
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        // Emptied for each way of closing, so that exactly one error is expected per round.
        errors.clear();
        vcl::testing::Recorder rec;
        // The handlers' guard hands the error to the reporter, as a click would.
        vcl::Guard([&] { form->PlayVideo(notVideo, "Notes"); });
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("stream"), std::string::npos) << errors[0];
        // The cursor is restored although opening ended in an exception.
        EXPECT_EQ(rec.cursors().back(), crDefault);
        // The window was already up with its playing look when the device failed, so closing has
        // to work with no device open.
        EXPECT_TRUE(form->Visible());
        EXPECT_EQ(Look(), PlayingLook);
        EXPECT_FALSE(Player().IsOpen());

        close();
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(errors.size(), 1u) << "nothing further is reported";
    }
    // The window plays the next video as ever.
    form->PlayVideo(Video("Warning.avi"), "Disclaimer Video");
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(Player().Mode(), mpPlaying);
}

TEST_F(VideoWindow, ExitAndTheCloseBoxStopTheVideoAndTheNextPlayShowsTheWindowAgain)
{
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"Exit", [&] { Click(form->BtnExit); }},
        {"the close box", [&] { form->close(); }},
        {"Escape does nothing", [&] { QTest::keyClick(form.get(), Qt::Key_Escape); }},
    };
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        form->PlayVideo(Video("Research.avi"), "Research");
        Pass(500);
        close();
        // Escape must leave the window playing, so the checks for a closed window do not apply to
        // it.
        if (std::string(how) == "Escape does nothing") {
            EXPECT_TRUE(form->Visible());
            EXPECT_EQ(Player().Mode(), mpPlaying);
            continue;
        }
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(Player().Mode(), mpStopped);
        // Closing forgets the file name, while the device itself remains open.
        EXPECT_EQ(Player().FileName(), "");
        EXPECT_TRUE(Player().IsOpen()) << "the device stays open until the next Open";
        EXPECT_FALSE(form->property("OnHide").isValid());
        // A position that stands still shows that the video was stopped and not merely hidden.
        const long long stoppedAt = Player().Position();
        Pass(300);
        EXPECT_NEAR(Player().Position(), stoppedAt, 60);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoWindow, StartedFromAModalDialogItShowsOverItAndCanBeUsed)
{
    TSaveDialogBox dialog;
    // Starts as true, so the test also fails if the callback never gets as far as the click on
    // Pause.
    bool blocked = true;
    // Queued before ShowModal, so the video is started from inside the dialog's event loop.
    QTimer::singleShot(0, qApp, [&] {
        form->PlayVideo(Video("Warning.avi"), "Disclaimer Video");
        EXPECT_TRUE(form->Visible());
        // The dialog stays the active modal widget: the video window is usable beside it without
        // being modal itself.
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        Pass(300);
        Click(form->BtnPause);
        // Had the dialog swallowed the click, the player would still be playing and not paused.
        blocked = Player().Mode() != mpPaused;
        Click(form->BtnStop);
        // Ends the dialog and lets ShowModal return.
        dialog.SetModalResult(mrCancel);
    });
    dialog.ShowModal();
    EXPECT_FALSE(blocked) << "the dialog kept the clicks from the video window";
    EXPECT_EQ(Look(), StoppedLook);
    // The dialog has ended; the window stays up on its own.
    EXPECT_TRUE(form->Visible());
    // Without a parent the window does not depend on the dialog it was started from.
    EXPECT_EQ(form->parentWidget(), nullptr);
    Click(form->BtnPlay);
    EXPECT_EQ(Player().Mode(), mpPlaying);
    Click(form->BtnExit);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
