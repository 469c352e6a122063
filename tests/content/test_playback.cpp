// Qt Multimedia, the player the video window stands on, plays every demo
// video from start to end.
#include "ContentFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Playback {
    QString name;
    QMediaPlayer player;
    QVideoSink sink;
    int frames = 0;
    QSize frameSize;
    bool ended = false;
    QString error;
};

}  // namespace

TEST(DemoVideos, QtMultimediaPlaysEachToItsEnd)
{
    const QString dir = content::BuiltDir(QStringLiteral("Video"));
    const QStringList names = {QStringLiteral("Welcome.avi"), QStringLiteral("Advisory.avi"),
                               QStringLiteral("Warning.avi"), QStringLiteral("Research.avi"),
                               QStringLiteral("MarDiv.avi"), QStringLiteral("Divorce.avi")};
    if (!QDir(dir).exists(names.first()))
        GTEST_SKIP() << "the build made no videos (no ffmpeg)";

    // All six at once, so the test lasts one video's length.
    QEventLoop loop;
    std::vector<std::unique_ptr<Playback>> plays;
    int running = int(names.size());
    auto done = [&] { if (--running == 0) loop.quit(); };
    for (const QString& name : names) {
        auto pb = std::make_unique<Playback>();
        Playback* p = pb.get();
        p->name = name;
        p->player.setVideoOutput(&p->sink);
        QObject::connect(&p->sink, &QVideoSink::videoFrameChanged, [p](const QVideoFrame& f) {
            ++p->frames;
            p->frameSize = f.size();
        });
        QObject::connect(&p->player, &QMediaPlayer::mediaStatusChanged, [p, done](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia && !p->ended) {
                p->ended = true;
                done();
            }
        });
        QObject::connect(&p->player, &QMediaPlayer::errorOccurred, [p, done](QMediaPlayer::Error, const QString& e) {
            p->error = e;
            done();
        });
        p->player.setSource(QUrl::fromLocalFile(QDir(dir).filePath(name)));
        p->player.play();
        plays.push_back(std::move(pb));
    }
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();

    for (const auto& p : plays) {
        SCOPED_TRACE(p->name.toStdString());
        EXPECT_TRUE(p->error.isEmpty()) << p->error.toStdString();
        EXPECT_TRUE(p->ended) << "did not play to its end";
        EXPECT_NEAR(p->player.duration(), 4000, 200);
        EXPECT_GT(p->frames, 30);
        EXPECT_EQ(p->frameSize, QSize(240, 180));
    }
}
