#pragma once
// The media player: plays a video file into a display control, driven by
// commands (Open, Play, Pause, Stop, Rewind, Close) that each may ask for
// a completion notice. Stands on Qt Multimedia (QMediaPlayer with a video
// sink drawn by TVideoDisplay).
//
// Notices. Notify(true) asks for a notice of the next command only; every
// command uses the request up and leaves Notify false. A command that
// completes at once posts its notice (nvSuccessful); a play's notice waits
// for the end of the media (nvSuccessful) or for the command that ends the
// play early: nvSuperseded when that command itself asks for a notice,
// nvAborted when not. An error while playing gives nvFailure. Notices
// arrive through the event loop: NotifyValue is set, then OnNotify fires.
//
// Errors raise EMCIDeviceError: a file the device cannot open carries the
// device's error text; a command on a closed device the not-open text.
#include "platform/base/Exceptions.h"
#include "platform/base/Types.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QMediaPlayer;
#include "platform/media/VideoDisplay.h"

VCL_EXCEPTION(EMCIDeviceError, Exception);

enum TMPDeviceTypes { dtAutoSelect, dtAVIVideo };
enum TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };
enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpPaused, mpOpen };

class TMediaPlayer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QByteArray DeviceType READ DeviceTypeName WRITE SetDeviceTypeName)
    Q_PROPERTY(bool AutoEnable READ AutoEnable WRITE SetAutoEnable)
public:
    explicit TMediaPlayer(QWidget* owner = nullptr);
    ~TMediaPlayer() override;

    TMPDeviceTypes DeviceType() const { return FDeviceType; }
    void SetDeviceType(TMPDeviceTypes type) { FDeviceType = type; }
    bool AutoEnable() const { return FAutoEnable; }
    void SetAutoEnable(bool on) { FAutoEnable = on; }

    // The control the video is drawn in; the player places its own
    // display inside it at DisplayRect. Null: no picture.
    QWidget* Display() const { return FDisplay; }
    void SetDisplay(QWidget* display);
    // Left and Top place the video in the display control; Right and
    // Bottom are its width and height (as the device takes them), 0 for
    // the video's own.
    TRect DisplayRect() const { return FDisplayRect; }
    void SetDisplayRect(const TRect& rect);

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& name) { FFileName = name; }

    bool Notify() const { return FNotify; }
    void SetNotify(bool on) { FNotify = on; }
    TMPNotifyValues NotifyValue() const { return FNotifyValue; }

    // Closes an open device, then opens FileName; raises the device's
    // error when the file cannot be opened (the device is then closed).
    void Open();
    void Close();
    // From the current position; from the start when at the end.
    void Play();
    // Pauses a play; resumes when paused.
    void Pause();
    // Ends the play where it stands.
    void Stop();
    // To the start, stopped.
    void Rewind();

    bool IsOpen() const { return FOpen; }
    TMPModes Mode() const;
    // Position and length in milliseconds.
    long long Position() const;
    long long Length() const;
    // The display the player draws into (null before a display is set).
    TVideoDisplay* VideoDisplay() const { return FVideo; }
    // How long Open waits for the device at most.
    static constexpr int OpenTimeoutMs = 10000;

signals:
    void OnNotify();

private:
    // Before a command: ends a waiting play notice and takes up the
    // command's own request.
    bool BeginCommand();
    void MakeDevice();
    void OpenDevice();
    void ReleaseHeld();
    void CheckOpen(const char* command) const;
    void Deliver(TMPNotifyValues value);
    void PostNotice(TMPNotifyValues value);
    void EndOfMedia();
    void PlaybackError(const QString& text);
    void PlaceVideo();

    std::unique_ptr<QMediaPlayer> FPlayer;
    QPointer<QWidget> FDisplay;
    QPointer<TVideoDisplay> FVideo;
    TRect FDisplayRect{0, 0, 0, 0};
    TMPDeviceTypes FDeviceType = dtAutoSelect;
    bool FAutoEnable = true;
    std::string FFileName;
    bool FNotify = false;
    TMPNotifyValues FNotifyValue = nvSuccessful;
    bool FOpen = false;
    bool FPlayNoticeWaiting = false;
    TMPModes FMode = mpNotReady;
    bool FAtEnd = false;
    bool FOpening = false;
    std::vector<TMPNotifyValues> FHeld;  // posted while Open waits

    QByteArray DeviceTypeName() const;
    void SetDeviceTypeName(const QByteArray& name);
};
