// The pictures and videos the build made, at the names and sizes the
// windows load them by.
#include "ContentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QString Built(const char* sub, const char* name)
{
    return QDir(content::BuiltDir(QString::fromLatin1(sub))).filePath(QString::fromLatin1(name));
}

// A picture that is all one colour would show nothing of the drawing.
int DistinctColours(const QImage& img, int step = 7)
{
    std::set<QRgb> seen;
    for (int y = 0; y < img.height(); y += step)
        for (int x = 0; x < img.width(); x += step)
            seen.insert(img.pixel(x, y));
    return int(seen.size());
}

}  // namespace

TEST(DemoPictures, EachIsABitmapAtTheSizeItsWindowShowsIt)
{
    struct Pic { const char* name; int w, h; };
    const Pic pics[] = {
        {"BakgdSm4.bmp", 640, 480}, {"BakgdMd4.bmp", 800, 600}, {"BakgdLg4.bmp", 1024, 768},
        {"SplashS4.bmp", 486, 366}, {"SplashM4.bmp", 606, 456}, {"SplashL4.bmp", 774, 582},
        {"AboutBk4.bmp", 512, 432}, {"AboutBx4.bmp", 213, 160},
    };
    for (const Pic& pic : pics) {
        SCOPED_TRACE(pic.name);
        QImageReader reader(Built("Images", pic.name));
        EXPECT_EQ(reader.format(), QByteArray("bmp"));
        const QImage img = reader.read();
        ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(img.size(), QSize(pic.w, pic.h));
        EXPECT_GT(DistinctColours(img), 20);
    }
}

// The main window shows its picture from the top-left corner in a client
// area smaller than the window by its frame and its menu bar (8 x 53
// pixels with a window manager's frame): the titles, drawn in cream and
// gold, keep clear of the picture's last 96 rows and 16 columns.
TEST(DemoPictures, TheBackgroundsTitlesLieInThePartEveryWindowShows)
{
    const QRgb cream = qRgb(246, 240, 222), gold = qRgb(212, 170, 64);
    for (const char* name : {"BakgdSm4.bmp", "BakgdMd4.bmp", "BakgdLg4.bmp"}) {
        SCOPED_TRACE(name);
        const QImage img = QImage(Built("Images", name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        const QRect shown(0, 0, img.width() - 16, img.height() - 96);
        int inside = 0, outside = 0;
        std::set<QRgb> colours;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (c != cream && c != gold)
                    continue;
                colours.insert(c);
                (shown.contains(x, y) ? inside : outside) += 1;
            }
        EXPECT_EQ(colours.size(), 2u);
        EXPECT_GT(inside, 1000);
        EXPECT_EQ(outside, 0);
    }
}

TEST(DemoPictures, ButtonGlyphsAreSquareBitmapsOfThirtyTwoOrSixteenPixels)
{
    const QStringList names = QDir(content::BuiltDir(QStringLiteral("glyphs"))).entryList({QStringLiteral("*.bmp")});
    for (const char* needed : {"ok", "exit", "next", "back", "video", "create", "select", "play", "pause",
                               "rewind", "stop", "sysinfo", "ok16", "cancel16", "video16"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(needed) + QStringLiteral(".bmp"))) << needed;
    for (const QString& name : names) {
        const QImage img(QDir(content::BuiltDir(QStringLiteral("glyphs"))).filePath(name));
        const int edge = name.endsWith(QStringLiteral("16.bmp")) ? 16 : 32;
        EXPECT_EQ(img.size(), QSize(edge, edge)) << name.toStdString();
        EXPECT_GT(DistinctColours(img, 1), 1) << name.toStdString();
    }
}

TEST(DemoVideos, EachIsAShortMotionJpegAviThatFitsTheVideoPanel)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed, so the build made no videos";
    for (const char* name : {"Welcome.avi", "Advisory.avi", "Warning.avi", "Research.avi", "MarDiv.avi", "Divorce.avi"}) {
        SCOPED_TRACE(name);
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                     QStringLiteral("format=format_name,duration:stream=codec_type,codec_name,width,height"),
                     QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), Built("Video", name)});
        ASSERT_TRUE(probe.waitForFinished(30000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        ASSERT_EQ(probe.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("format_name=avi"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("codec_name=mjpeg"))) << out.toStdString();
        // The video is shown at its own size at 2, 2 inside a 244 x 184 panel.
        const int w = out.section(QStringLiteral("width="), 1).section(QLatin1Char('\n'), 0, 0).toInt();
        const int h = out.section(QStringLiteral("height="), 1).section(QLatin1Char('\n'), 0, 0).toInt();
        EXPECT_GT(w, 0);
        EXPECT_LE(w, 240);
        EXPECT_LE(h, 180);
        const double secs = out.section(QStringLiteral("duration="), 1).section(QLatin1Char('\n'), 0, 0).toDouble();
        EXPECT_GE(secs, 2.0);
        EXPECT_LE(secs, 10.0);
    }
}
