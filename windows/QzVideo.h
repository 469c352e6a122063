#pragma once
// The video window: plays the program's explanatory videos with Play,
// Pause, Rewind, Stop and Exit buttons, each beside a 3-D label whose
// colour and whose button's enabled state show what can be done next.
// One modeless instance, VideoForm, is made at start-up and reused.
#include "components/fdLabel.h"
#include "platform/media/MediaPlayer.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include "ui_TVideoForm.h"

#include <QPointer>
#include <string>

// A look of the window: a face colour and an enabled state for each of
// the four labels and their buttons; an entry that does not change keeps
// what the last look set.
struct TVideoLookEntry {
    bool Change = false;
    TColor Color = clSilver;
    bool Enabled = false;
};
struct TVideoLook {
    TVideoLookEntry Play, Pause, Rewind, Stop;
};
enum class TVideoState { Playing, Paused, Stopped, AtStart };
TVideoLook VideoLook(TVideoState state);

class TVideoForm : public TForm, public Ui::TVideoForm {
    Q_OBJECT
public:
    explicit TVideoForm(QWidget* owner = nullptr);
    ~TVideoForm() override;

    // Plays the file (a full path) under the caption, or reports that
    // the file is missing.
    void PlayVideo(const std::string& fileName, const std::string& caption);

public slots:
    void VideoFormOnCreate();
    void FormOnHide();
    void BtnPlayClick();
    void BtnPauseClick();
    void BtnRewindClick();
    void BtnStopClick();
    void BtnExitClick();
    void MediaPlayerOnNotify();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CenterVideoBack();
    void ShowVideoNotFound(const std::string& fileName);
    void SetPlayingLook();
    void SetLook(TVideoState state);
    void StopAndHide();
    void AttachHideHandler(bool attach);
    // A modal dialog blocks every window but its own: while one is up the
    // window becomes the dialog's, and goes back when the dialog hides.
    void FollowModalDialog();
    void LeaveModalDialog();

    QPointer<QWidget> FHome;         // the owner the window was made with
    QPointer<QWidget> FModalOwner;   // the dialog it stands over now
    bool FBackPlaced = false;        // the picture panel follows the client from creation on
};

extern TVideoForm* VideoForm;
