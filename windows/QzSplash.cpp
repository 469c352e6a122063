#include "windows/QzSplash.h"

#include "platform/vcl/Forms.h"
#include "storage/MiscUtil.h"
#include "storage/MsgPump.h"
#include "storage/Settings.h"

#include <QThread>

TSplashForm* SplashForm = nullptr;

const std::array<const char*, 3> SplashBitmapNames = {"SplashS4.bmp", "SplashM4.bmp", "SplashL4.bmp"};

QSize SplashPictureArea(int screenClass)
{
    static const QSize areas[3] = {{486, 366}, {606, 456}, {774, 582}};
    return areas[screenClass < 0 ? 0 : screenClass > 2 ? 2 : screenClass];
}

TSplashForm::TSplashForm(QWidget* owner) : TForm(owner), SplashTimer(new QTimer(this))
{
    SplashTimer->setObjectName(QStringLiteral("SplashTimer"));
    // A coarse timer may fire a little early; the splash stays 3000 ms.
    SplashTimer->setTimerType(Qt::PreciseTimer);
    connect(SplashTimer, &QTimer::timeout, this,
            [this] { vcl::InvokeHandler(this, "SplashOnTimer", SplashTimer); });
    setupUi(this);
    Loaded();
}

TSplashForm::~TSplashForm()
{
    Destroying();
}

// Qt tells the accessibility bridge of every control it shows, and its
// first word connects the bridge to the session bus, which takes longer
// than putting the window on the screen. Shown with its panel hidden, the
// window maps first, as a window without controls does, and the panel
// follows before anything is painted.
void TSplashForm::setVisible(bool visible)
{
    if (!visible || isVisible()) {
        TForm::setVisible(visible);
        return;
    }
    SplashPanel->hide();
    TForm::setVisible(true);
    SplashPanel->show();
}

void TSplashForm::SplashFormOnCreate()
{
    SetScaled(false);
    const QSize area = SplashPictureArea(ScreenClass);
    const int bevel = SplashPanel->BevelWidth();
    SetClientSize(area.width() + 2 * bevel, area.height() + 2 * bevel);
    SplashPanel->setGeometry(0, 0, ClientWidth(), ClientHeight());
    Image1->setGeometry(bevel, bevel, area.width(), area.height());
    // The timer runs before the picture loads, so a missing picture
    // cannot keep the wait from ending.
    SplashTimer->setInterval(3000);
    SplashTimer->start();
    Image1->LoadFromFile(ImagesFolder + SplashBitmapNames[std::size_t(ScreenClass)]);
}

void TSplashForm::SplashOnTimer()
{
    SplashTimer->stop();
    TimedOut = true;
}

void CloseSplashWhenDone(TSplashForm* splash)
{
    while (!splash->TimedOut) {
        if (!PumpPendingMessages())
            return;
        if (!splash->TimedOut)
            QThread::msleep(10);  // idle between checks
    }
    if (SplashForm == splash)
        SplashForm = nullptr;
    delete splash;
}
