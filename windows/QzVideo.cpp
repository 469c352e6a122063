#include "windows/QzVideo.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/winpath/WinPath.h"
#include "storage/MiscUtil.h"
#include "storage/MsgPump.h"

#include <QApplication>
#include <QEvent>

TVideoForm* VideoForm = nullptr;

TVideoLook VideoLook(TVideoState state)
{
    const TVideoLookEntry off{true, clSilver, false};
    const TVideoLookEntry same{};
    switch (state) {
    case TVideoState::Playing:
        return {off, {true, clYellow, true}, off, {true, clRed, true}};
    case TVideoState::Paused:
        return {off, {true, clYellow, true}, same, {true, clRed, true}};
    case TVideoState::Stopped:
        return {{true, clLime, true}, off, {true, clBlue, true}, off};
    case TVideoState::AtStart:
        break;
    }
    return {{true, clLime, true}, off, off, off};
}

TVideoForm::TVideoForm(QWidget* owner) : TForm(owner), FHome(owner)
{
    setupUi(this);
    Loaded();
}

TVideoForm::~TVideoForm()
{
    Destroying();
    if (FModalOwner)
        FModalOwner->removeEventFilter(this);
    if (VideoForm == this)
        VideoForm = nullptr;
}

void TVideoForm::VideoFormOnCreate()
{
    SetScaled(false);
    TRect bounds;
    CenterRectOnScreen(ScreenClassWidth[ScreenClass], ScreenClassHeight[ScreenClass], bounds);
    // The screen's size with the display's own frame, as the main window.
    SetOuterBounds(bounds.ToQRect());
    FBackPlaced = true;
    CenterVideoBack();
    setWindowState(Qt::WindowNoState);
}

void TVideoForm::CenterVideoBack()
{
    TRect back;
    CenterRectIn(Rect(0, 0, ClientWidth(), ClientHeight()), 553, 384, back);
    PnlVideoBack->setGeometry(back.ToQRect());
}

// The client is fitted again once a window manager has framed the window.
void TVideoForm::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    if (FBackPlaced)
        CenterVideoBack();
}

// --- Looks ---

void TVideoForm::SetLook(TVideoState state)
{
    const TVideoLook look = VideoLook(state);
    auto apply = [](const TVideoLookEntry& entry, TFdLabel* label, QAbstractButton* button) {
        if (!entry.Change)
            return;
        label->SetclTextColor(entry.Color);
        button->setEnabled(entry.Enabled);
    };
    apply(look.Play, LblPlay, BtnPlay);
    apply(look.Pause, LblPause, BtnPause);
    apply(look.Rewind, LblRewind, BtnRewind);
    apply(look.Stop, LblStop, BtnStop);
}

void TVideoForm::SetPlayingLook()
{
    SetLook(TVideoState::Playing);
}

// --- Playing ---

void TVideoForm::PlayVideo(const std::string& fileName, const std::string& caption)
{
    if (!winpath::FileExists(fileName)) {
        ShowVideoNotFound(fileName);
        return;
    }
    Screen->SetCursor(crHourGlass);
    struct Restore {
        ~Restore() { Screen->SetCursor(crDefault); }
    } restore;

    AttachHideHandler(true);
    SetCaption(caption);
    SetPlayingLook();
    FollowModalDialog();
    Show();
    raise();
    activateWindow();
    PumpPendingMessages();

    MediaPlayer1->SetDeviceType(dtAVIVideo);
    MediaPlayer1->SetDisplay(VideoDisplayPanel);
    MediaPlayer1->SetFileName(fileName);
    MediaPlayer1->Open();
    MediaPlayer1->SetDisplayRect(Rect(2, 2, 0, 0));
    MediaPlayer1->SetNotify(true);
    MediaPlayer1->Play();
}

void TVideoForm::ShowVideoNotFound(const std::string& fileName)
{
    MessageBeep(MB_ICONASTERISK);
    Application->MessageBox("Requested video not found:  " + fileName, "Video File Not Found", MB_OK);
}

void TVideoForm::BtnPlayClick()
{
    SetPlayingLook();
    MediaPlayer1->SetNotify(true);
    MediaPlayer1->Play();
}

void TVideoForm::BtnPauseClick()
{
    MediaPlayer1->SetNotify(false);
    SetLook(TVideoState::Paused);
    MediaPlayer1->Pause();
}

void TVideoForm::BtnStopClick()
{
    MediaPlayer1->SetNotify(false);
    SetLook(TVideoState::Stopped);
    MediaPlayer1->Stop();
}

void TVideoForm::BtnRewindClick()
{
    MediaPlayer1->SetNotify(false);
    SetLook(TVideoState::AtStart);
    MediaPlayer1->Rewind();
}

void TVideoForm::MediaPlayerOnNotify()
{
    // Only a play that ran to its end; an interrupted or superseded one
    // changes nothing.
    if (MediaPlayer1->NotifyValue() != nvSuccessful)
        return;
    MediaPlayer1->SetNotify(false);
    SetLook(TVideoState::AtStart);
    MediaPlayer1->Rewind();
}

// --- Exit, the close box and hiding ---

void TVideoForm::BtnExitClick()
{
    StopAndHide();
}

void TVideoForm::FormOnHide()
{
    StopAndHide();
}

void TVideoForm::StopAndHide()
{
    AttachHideHandler(false);
    // After a failed open no device is open: there is nothing to stop,
    // and the window must still close.
    if (MediaPlayer1->IsOpen()) {
        MediaPlayer1->SetNotify(false);
        MediaPlayer1->Stop();
    }
    MediaPlayer1->SetFileName("");
    Hide();
    LeaveModalDialog();
}

void TVideoForm::AttachHideHandler(bool attach)
{
    setProperty("OnHide", attach ? QVariant(QByteArray("FormOnHide")) : QVariant());
}

// --- Standing over a modal dialog ---

void TVideoForm::FollowModalDialog()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this || modal == FModalOwner || (modal && modal->isAncestorOf(this)))
        return;
    LeaveModalDialog();
    if (!modal)
        return;
    const QPoint place = pos();
    const bool shown = isVisible();
    const QVariant onHide = property("OnHide");
    AttachHideHandler(false);  // moving the window hides it for a moment
    setParent(modal, windowFlags());
    move(place);
    if (shown)
        Show();
    setProperty("OnHide", onHide);
    FModalOwner = modal;
    modal->installEventFilter(this);
}

void TVideoForm::LeaveModalDialog()
{
    if (!FModalOwner)
        return;
    FModalOwner->removeEventFilter(this);
    FModalOwner = nullptr;
    const QPoint place = pos();
    const bool shown = isVisible();
    const QVariant onHide = property("OnHide");
    AttachHideHandler(false);
    setParent(FHome, windowFlags());
    move(place);
    if (shown)
        Show();
    setProperty("OnHide", onHide);
}

bool TVideoForm::eventFilter(QObject* watched, QEvent* e)
{
    // The dialog ends (or hides for a while): the window stays, on its own.
    if (watched == FModalOwner && e->type() == QEvent::Hide)
        LeaveModalDialog();
    return TForm::eventFilter(watched, e);
}
