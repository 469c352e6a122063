// The balloon settings component, its pictures and the link to the window.
#include "components/HlpCloud.h"

#include <QWidget>

THelpCloudBitmaps::THelpCloudBitmaps() = default;

TBitmap* THelpCloudBitmaps::Of(THelpCloudCorner corner)
{
    switch (corner) {
    case ::LowerRight: return &FLowerRight;
    case ::LowerLeft: return &FLowerLeft;
    case ::UpperLeft: return &FUpperLeft;
    default: return &FUpperRight;
    }
}

bool THelpCloudBitmaps::AnyPresent()
{
    return FLowerRight.Handle() || FLowerLeft.Handle() || FUpperLeft.Handle() || FUpperRight.Handle();
}

void THelpCloudBitmaps::Replace(TBitmap& held, const TBitmap& b)
{
    if (&held == &b)
        return;
    held.Assign(b);
    if (OnChange)
        OnChange();
}

THelpCloud::THelpCloud(QObject* owner) : QObject(owner), FOldHintWindowClass(HintWindowClass)
{
    setObjectName(QStringLiteral("HelpCloud1"));
    FFont.SetName("MS Sans Serif");
    FFont.SetSize(8);
    FFont.OnChange = [this] { FontChanged(); };
    if (!Application)
        return;
    const bool w = Application->ShowHint();
    Application->SetShowHint(false);
    FOldHintWindowClass = HintWindowClass;
    HintWindowClass = &MakeHintWindow<TMyHintWindow>;
    Application->SetShowHint(w);
}

THelpCloud::~THelpCloud()
{
    FFont.OnChange = nullptr;
    if (Application && !Application->Destroying()) {
        const bool w = Application->ShowHint();
        Application->SetShowHint(false);
        HintWindowClass = FOldHintWindowClass;
        Application->SetShowHint(w);
    }
}

void THelpCloud::SetColor(TColor v)
{
    FColor = v;
    if (FHintWindow)
        FHintWindow->Color = v;
}

void THelpCloud::SetCaptionWidth(int v)
{
    FCaptionWidth = v;
    if (FHintWindow)
        FHintWindow->CaptionWidth = v;
}

void THelpCloud::SetStyle(THelpCloudStyle v)
{
    FStyle = v;
    if (FHintWindow)
        FHintWindow->Style = v;
}

void THelpCloud::SetAlignment(TTextAlignment v)
{
    FAlignment = v;
    if (FHintWindow)
        FHintWindow->Alignment = v;
}

void THelpCloud::SetCorner(THelpCloudCorner v)
{
    FCorner = v;
    if (FHintWindow)
        FHintWindow->Corner = v;
}

void THelpCloud::SetOnSetWinSize(TSetSizeNotifyEvent v)
{
    FOnSetWinSize = v;
    if (FHintWindow)
        FHintWindow->OnSetWinSize = std::move(v);
}

void THelpCloud::SetOnSetHintRect(TSetRectNotifyEvent v)
{
    FOnSetHintRect = v;
    if (FHintWindow)
        FHintWindow->OnSetHintRect = std::move(v);
}

void THelpCloud::FontChanged()
{
    if (FHintWindow)
        FHintWindow->SetFont(FFont);
}

void THelpCloud::SetShowhintCloud(bool v)
{
    FShowhintCloud = v;
    if (!Application)
        return;
    const bool w = Application->ShowHint();
    Application->SetShowHint(v);
    if (v) {
        Application->SetShowHint(false);
        HintWindowClass = &MakeHintWindow<TMyHintWindow>;
    } else {
        HintWindowClass = FOldHintWindowClass;
    }
    Application->SetShowHint(w);
}

void ConnectCloud(THelpCloud* cloud, TMyHintWindow* window)
{
    cloud->FHintWindow = window;
    window->CaptionWidth = cloud->FCaptionWidth;
    window->Color = cloud->FColor;
    window->Style = cloud->FStyle;
    window->Corner = cloud->FCorner;
    window->Alignment = cloud->FAlignment;
    window->OnSetWinSize = cloud->FOnSetWinSize;
    window->OnSetHintRect = cloud->FOnSetHintRect;
    window->SetFont(cloud->FFont);
}

void DisconnectCloud(THelpCloud* cloud)
{
    if (cloud)
        cloud->FHintWindow = nullptr;
}

TMyHintWindow::TMyHintWindow(QObject* AOwner) : THintWindow(AOwner)
{
    QPointer<TMyHintWindow> self(this);
    if (Application)
        Application->SetOnShowHint([self](std::string& s, bool& can, THintInfo& info) {
            // A destroyed window leaves a hook that reaches nothing.
            if (self)
                self->ShowHintHook(s, can, info);
        });
    Font.SetName("MS Sans Serif");
    Font.SetSize(8);
    Canvas()->Font.Assign(Font);
    Canvas()->Brush.SetStyle(bsClear);
    if ((ComponentState() & csDesigning) || !Application)
        return;
    for (QObject* component : Application->ComponentList()) {
        if (!component->isWidgetType())
            continue;
        for (THelpCloud* cloud : component->findChildren<THelpCloud*>()) {
            FHelpCloud = cloud;
            ConnectCloud(cloud, this);
        }
    }
}

TMyHintWindow::~TMyHintWindow()
{
    if (FHelpCloud) {
        DisconnectCloud(FHelpCloud);
        FHelpCloud = nullptr;
    }
    if (Application && Application->HintWindow() == this)
        Application->SetOnShowHint(nullptr);
}

void TMyHintWindow::SetFont(const TFont& font)
{
    Font.Assign(font);
    Canvas()->Font.Assign(font);
}

void TMyHintWindow::ShowHintHook(std::string&, bool& CanShow, THintInfo& HintInfo)
{
    HintInfo.HintMaxWidth = CaptionWidth;
    FHintInfo = HintInfo;
    FHintControl = HintInfo.HintControl;
    CanShow = true;
}
