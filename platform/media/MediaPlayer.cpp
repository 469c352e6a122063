#include "platform/media/MediaPlayer.h"

#include "platform/media/VideoDisplay.h"
#include "platform/winpath/WinPath.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

const char* const NotOpenText = "The media device is not open.";

// The device's own words when it names no reason.
const char* const CannotPlayText =
    "The file cannot be played by the video device: it may be damaged or not a video.";

}  // namespace

TMediaPlayer::TMediaPlayer(QWidget* owner) : QWidget(owner)
{
    // A player shows no buttons of its own: the window drives it.
    setVisible(false);
    MakeDevice();
}

void TMediaPlayer::MakeDevice()
{
    // Every open gets a fresh device: an old one may still report its
    // failure or the end of its file late, and must not reach this one.
    if (FPlayer) {
        FPlayer->disconnect(this);
        FPlayer->stop();
        FPlayer.release()->deleteLater();
    }
    FPlayer = std::make_unique<QMediaPlayer>();
    connect(FPlayer.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    EndOfMedia();
            });
    connect(FPlayer.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { PlaybackError(text); });
    if (FVideo)
        FPlayer->setVideoSink(FVideo->Sink());
}

TMediaPlayer::~TMediaPlayer()
{
    FPlayer->stop();
}

QByteArray TMediaPlayer::DeviceTypeName() const
{
    return FDeviceType == dtAVIVideo ? QByteArray("dtAVIVideo") : QByteArray("dtAutoSelect");
}

void TMediaPlayer::SetDeviceTypeName(const QByteArray& name)
{
    if (name == "dtAVIVideo")
        FDeviceType = dtAVIVideo;
    else if (name == "dtAutoSelect")
        FDeviceType = dtAutoSelect;
    else
        throw EInvalidOperation("Unknown device type " + name.toStdString());
}

// --- Display ---

void TMediaPlayer::SetDisplay(QWidget* display)
{
    FDisplay = display;
    if (!display) {
        FPlayer->setVideoSink(nullptr);
        delete FVideo;
        return;
    }
    if (!FVideo) {
        FVideo = new TVideoDisplay(display);
        connect(FVideo, &TVideoDisplay::VideoSizeChanged, this, [this] { PlaceVideo(); });
    } else {
        FVideo->setParent(display);
    }
    FPlayer->setVideoSink(FVideo->Sink());
    PlaceVideo();
}

void TMediaPlayer::SetDisplayRect(const TRect& rect)
{
    FDisplayRect = rect;
    PlaceVideo();
}

void TMediaPlayer::PlaceVideo()
{
    if (!FVideo)
        return;
    const QSize own = FVideo->VideoSize();
    const int w = FDisplayRect.Right > 0 ? FDisplayRect.Right : own.width();
    const int h = FDisplayRect.Bottom > 0 ? FDisplayRect.Bottom : own.height();
    FVideo->setGeometry(FDisplayRect.Left, FDisplayRect.Top, w, h);
    FVideo->setVisible(FOpen && w > 0 && h > 0);
}

// --- Notices ---

bool TMediaPlayer::BeginCommand()
{
    const bool notify = FNotify;
    FNotify = false;
    if (FPlayNoticeWaiting) {
        FPlayNoticeWaiting = false;
        PostNotice(notify ? nvSuperseded : nvAborted);
    }
    return notify;
}

void TMediaPlayer::PostNotice(TMPNotifyValues value)
{
    // A notice is a message: it arrives once the command has returned,
    // also when Open handles messages while it waits for the device.
    if (FOpening) {
        FHeld.push_back(value);
        return;
    }
    QMetaObject::invokeMethod(this, [this, value] { Deliver(value); }, Qt::QueuedConnection);
}

void TMediaPlayer::ReleaseHeld()
{
    FOpening = false;
    const std::vector<TMPNotifyValues> held = std::move(FHeld);
    FHeld.clear();
    for (TMPNotifyValues value : held)
        PostNotice(value);
}

void TMediaPlayer::Deliver(TMPNotifyValues value)
{
    FNotifyValue = value;
    emit OnNotify();
}

void TMediaPlayer::EndOfMedia()
{
    if (!FOpen)
        return;
    FAtEnd = true;
    FMode = mpStopped;
    if (FPlayNoticeWaiting) {
        FPlayNoticeWaiting = false;
        PostNotice(nvSuccessful);
    }
}

void TMediaPlayer::PlaybackError(const QString&)
{
    if (!FOpen)
        return;  // Open reports its own failure
    FMode = mpStopped;
    if (FPlayNoticeWaiting) {
        FPlayNoticeWaiting = false;
        PostNotice(nvFailure);
    }
}

void TMediaPlayer::CheckOpen(const char* command) const
{
    if (!FOpen)
        throw EMCIDeviceError(std::string(NotOpenText) + " (" + command + ")");
}

// --- Commands ---

void TMediaPlayer::Open()
{
    FOpening = true;
    try {
        OpenDevice();
    } catch (...) {
        ReleaseHeld();
        throw;
    }
    ReleaseHeld();
}

void TMediaPlayer::OpenDevice()
{
    const bool notify = BeginCommand();
    if (FOpen)
        Close();
    const QString host = winpath::ToHost(FFileName);
    if (host.isEmpty() || !QFileInfo(host).isFile())
        throw EMCIDeviceError("The video device cannot find the file " + FFileName + ".");

    MakeDevice();
    FAtEnd = false;
    QString error;
    QEventLoop wait;
    connect(FPlayer.get(), &QMediaPlayer::mediaStatusChanged, &wait, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia)
            wait.quit();
    });
    connect(FPlayer.get(), &QMediaPlayer::errorOccurred, &wait, [&](QMediaPlayer::Error, const QString& text) {
        error = text.isEmpty() ? QString::fromLatin1(CannotPlayText) : text;
        wait.quit();
    });
    QTimer::singleShot(OpenTimeoutMs, &wait, &QEventLoop::quit);
    FPlayer->setSource(QUrl::fromLocalFile(host));
    // The device reads the file's header before Open returns.
    if (error.isEmpty() && FPlayer->mediaStatus() != QMediaPlayer::LoadedMedia)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (error.isEmpty() && FPlayer->mediaStatus() != QMediaPlayer::LoadedMedia)
        error = QString::fromLatin1(CannotPlayText);
    if (!error.isEmpty()) {
        FPlayer->setSource(QUrl());
        throw EMCIDeviceError(error.toStdString());
    }
    FOpen = true;
    FMode = mpStopped;
    PlaceVideo();
    if (notify)
        PostNotice(nvSuccessful);
}

void TMediaPlayer::Close()
{
    const bool notify = BeginCommand();
    FPlayer->stop();
    FPlayer->setSource(QUrl());
    FOpen = false;
    FAtEnd = false;
    FMode = mpNotReady;
    PlaceVideo();
    if (notify)
        PostNotice(nvSuccessful);
}

void TMediaPlayer::Play()
{
    CheckOpen("Play");
    const bool notify = BeginCommand();
    if (FAtEnd || (FPlayer->duration() > 0 && FPlayer->position() >= FPlayer->duration()))
        FPlayer->setPosition(0);
    FAtEnd = false;
    FPlayer->play();
    FMode = mpPlaying;
    FPlayNoticeWaiting = notify;
}

void TMediaPlayer::Pause()
{
    CheckOpen("Pause");
    const bool notify = BeginCommand();
    if (FMode == mpPaused) {
        FPlayer->play();
        FMode = mpPlaying;
        FPlayNoticeWaiting = notify;
        return;
    }
    if (FMode == mpPlaying) {
        FPlayer->pause();
        FMode = mpPaused;
    }
    if (notify)
        PostNotice(nvSuccessful);
}

void TMediaPlayer::Stop()
{
    CheckOpen("Stop");
    const bool notify = BeginCommand();
    // The device stops where it stands; the next play goes on from there.
    if (FMode == mpPlaying || FMode == mpPaused)
        FPlayer->pause();
    FMode = mpStopped;
    if (notify)
        PostNotice(nvSuccessful);
}

void TMediaPlayer::Rewind()
{
    CheckOpen("Rewind");
    const bool notify = BeginCommand();
    FPlayer->pause();
    FPlayer->setPosition(0);
    FAtEnd = false;
    FMode = mpStopped;
    if (notify)
        PostNotice(nvSuccessful);
}

TMPModes TMediaPlayer::Mode() const
{
    return FOpen ? FMode : mpNotReady;
}

long long TMediaPlayer::Position() const
{
    return FOpen ? FPlayer->position() : 0;
}

long long TMediaPlayer::Length() const
{
    return FOpen ? FPlayer->duration() : 0;
}
