#pragma once
// The splash window: the picture of the screen class, up while the first
// windows are made and for at least 3000 ms; the main window's first
// showing closes it through CloseSplashWhenDone.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include "ui_TSplashForm.h"

#include <QTimer>
#include <array>

// The splash pictures in ImagesFolder, by screen class.
extern const std::array<const char*, 3> SplashBitmapNames;
// The picture area by screen class (the client less the panel's bevel).
QSize SplashPictureArea(int screenClass);

class TSplashForm : public TForm, public Ui::TSplashForm {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* owner = nullptr);
    ~TSplashForm() override;

    // The splash timer: a message timer, so it fires only while messages
    // are handled.
    QTimer* SplashTimer;
    bool TimedOut = false;

    void setVisible(bool visible) override;

public slots:
    void SplashFormOnCreate();
    void SplashOnTimer();
};

// Waits, handling pending messages, until the splash has timed out, then
// frees it; returns at once, leaving it, when the program is told to end.
void CloseSplashWhenDone(TSplashForm* splash);

extern TSplashForm* SplashForm;
