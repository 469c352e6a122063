// The media player on the demo videos: plays to the end with a notice,
// pauses and resumes, stops and goes on, rewinds, reports interrupted and
// superseded plays, and refuses what it cannot play.
#include "platform/media/MediaPlayer.h"
#include "support/Wait.h"
#include "platform/media/VideoDisplay.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::string Video(const char* name)
{
    return QDir(QStringLiteral(CORVANTA_BINARY_DIR "/content/Video")).filePath(QString::fromLatin1(name)).toStdString();
}

using testsupport::Pass;
using testsupport::WaitFor;

class MediaPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QString::fromStdString(Video("Warning.avi"))))
            GTEST_SKIP() << "the build made no videos (no ffmpeg)";
        panel.resize(244, 184);
        player.SetDisplay(&panel);
        QObject::connect(&player, &TMediaPlayer::OnNotify,
                         [this] { notices.push_back(player.NotifyValue()); });
    }

    void OpenAndPlay(const char* name, bool notify)
    {
        player.SetFileName(Video(name));
        player.Open();
        player.SetNotify(notify);
        player.Play();
    }

    QFrame panel;
    TMediaPlayer player;
    std::vector<TMPNotifyValues> notices;
};

TEST_F(MediaPlayer, APlayRunsToItsEndWithOneSuccessfulNoticeAndTheVideoAtItsOwnSize)
{
    player.SetFileName(Video("Warning.avi"));
    player.Open();
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_NEAR(player.Length(), 4000, 200);
    player.SetDisplayRect(Rect(2, 2, 0, 0));
    player.SetNotify(true);
    player.Play();
    EXPECT_FALSE(player.Notify()) << "a request serves one command only";
    EXPECT_EQ(player.Mode(), mpPlaying);
    ASSERT_TRUE(WaitFor([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<TMPNotifyValues>{nvSuccessful});
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_GT(player.VideoDisplay()->FrameCount(), 30);
    EXPECT_EQ(player.VideoDisplay()->geometry(), QRect(2, 2, 240, 180));
    EXPECT_EQ(player.VideoDisplay()->parentWidget(), &panel);

    // Play at the end starts again from the beginning.
    player.SetNotify(true);
    player.Play();
    EXPECT_TRUE(WaitFor([&] { return player.Position() > 0; }, 3000));
    EXPECT_LT(player.Position(), 2000);
}

TEST_F(MediaPlayer, CommandsThatEndAPlayEarlyReportItAbortedOrSuperseded)
{
    struct Case {
        const char* what;
        std::function<void(TMediaPlayer&)> command;
        std::vector<TMPNotifyValues> expected;
    } const cases[] = {
        {"stop without a request", [](TMediaPlayer& p) { p.Stop(); }, {nvAborted}},
        {"pause without a request", [](TMediaPlayer& p) { p.Pause(); }, {nvAborted}},
        {"rewind with a request", [](TMediaPlayer& p) { p.SetNotify(true); p.Rewind(); },
         {nvSuperseded, nvSuccessful}},
        {"a new play with a request", [](TMediaPlayer& p) { p.SetNotify(true); p.Play(); },
         {nvSuperseded}},
        {"opening another file", [](TMediaPlayer& p) {
             p.SetFileName(Video("Divorce.avi"));
             p.Open();
         }, {nvAborted}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAndPlay("Warning.avi", true);
        Pass(300);
        notices.clear();
        ASSERT_EQ(player.Mode(), mpPlaying);
        c.command(player);
        EXPECT_TRUE(notices.empty()) << "a notice arrives as a message, after the command";
        WaitFor([&] { return notices.size() >= c.expected.size(); }, 3000);
        Pass(100);
        EXPECT_EQ(notices, c.expected);
        notices.clear();
    }
    // The superseding play of the fourth case was itself ended by the Open.
    player.Stop();
    Pass(100);
    EXPECT_TRUE(notices.empty());
}

TEST_F(MediaPlayer, PauseResumesStopGoesOnAndRewindStartsAgain)
{
    OpenAndPlay("Warning.avi", false);
    Pass(1000);
    player.Pause();
    EXPECT_EQ(player.Mode(), mpPaused);
    const long long paused = player.Position();
    EXPECT_GT(paused, 500);
    Pass(500);
    EXPECT_NEAR(player.Position(), paused, 60) << "a paused video stands still";
    player.Pause();
    EXPECT_EQ(player.Mode(), mpPlaying);
    EXPECT_TRUE(WaitFor([&] { return player.Position() > paused + 200; }, 3000)) << "the second Pause resumes";

    player.Stop();
    EXPECT_EQ(player.Mode(), mpStopped);
    const long long stopped = player.Position();
    EXPECT_GT(stopped, paused);
    player.Play();
    EXPECT_TRUE(WaitFor([&] { return player.Position() > stopped; }, 3000)) << "Play after Stop goes on from there";

    player.Rewind();
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_TRUE(WaitFor([&] { return player.Position() == 0; }, 2000));
    player.Play();
    EXPECT_TRUE(WaitFor([&] { return player.Position() > 0; }, 3000));
    EXPECT_LT(player.Position(), stopped) << "Play after Rewind starts from the beginning";
    EXPECT_TRUE(notices.empty()) << "nothing asked for a notice";
}

TEST_F(MediaPlayer, AFileTheDeviceCannotPlayRaisesItsErrorAndLeavesTheDeviceClosed)
{
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        std::string file;
    } const cases[] = {
        {"a text file", dir.write(QStringLiteral("Notes.avi"), "these are no frames\n").toStdString()},
        {"an empty file", dir.write(QStringLiteral("Empty.avi"), "").toStdString()},
        {"a missing file", dir.file(QStringLiteral("Gone.avi")).toStdString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAndPlay("Warning.avi", true);
        notices.clear();
        player.SetFileName(c.file);
        try {
            player.Open();
            ADD_FAILURE() << "opened";
        } catch (const EMCIDeviceError& e) {
            EXPECT_FALSE(e.Message().empty());
        }
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(player.Mode(), mpNotReady);
        Pass(100);
        EXPECT_EQ(notices, std::vector<TMPNotifyValues>{nvAborted}) << "the old play was ended";
    }
}

TEST_F(MediaPlayer, CommandsOnAClosedDeviceFailWithTheNotOpenError)
{
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"Play", [&] { player.Play(); }},
        {"Pause", [&] { player.Pause(); }},
        {"Stop", [&] { player.Stop(); }},
        {"Rewind", [&] { player.Rewind(); }},
    };
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {  // once more after an open and a close
            OpenAndPlay("Warning.avi", false);
            player.Close();
        }
        for (const auto& [name, command] : commands) {
            SCOPED_TRACE(name);
            try {
                command();
                ADD_FAILURE() << "no error";
            } catch (const EMCIDeviceError& e) {
                EXPECT_NE(e.Message().find("not open"), std::string::npos) << e.Message();
            }
        }
    }
}

}  // namespace
