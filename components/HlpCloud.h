#pragma once
// Hints as balloons: a rounded box in the cloud's colour whose tail (a
// triangle or two small circles) points at the spot where the mouse
// rested, or a picture with one transparent colour instead of the shape.
#include "platform/vcl/Hints.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

enum THelpCloudStyle : std::uint8_t { Standard, Bubble };
enum THelpCloudCorner : std::uint8_t { LowerRight, LowerLeft, UpperLeft, UpperRight };
// Scoped: the control alignment already names its own taCenter.
enum class TTextAlignment : std::uint8_t { taLeft, taCenter, taRight };

using TSetSizeNotifyEvent = std::function<void(QObject* Sender, TCanvas* memCanvas, int& Width, int& Height,
                                               const std::string& Hint, THelpCloudCorner drawCorner)>;
using TSetRectNotifyEvent = std::function<void(QObject* Sender, TCanvas* memCanvas, TRect& Rect,
                                               const std::string& Hint, THelpCloudCorner drawCorner)>;

// Four optional pictures, one per corner, and their transparent colour.
class THelpCloudBitmaps {
public:
    THelpCloudBitmaps();
    TBitmap* LowerRight() { return &FLowerRight; }
    TBitmap* LowerLeft() { return &FLowerLeft; }
    TBitmap* UpperLeft() { return &FUpperLeft; }
    TBitmap* UpperRight() { return &FUpperRight; }
    TBitmap* Of(THelpCloudCorner corner);
    void SetLowerRight(const TBitmap& b) { Replace(FLowerRight, b); }
    void SetLowerLeft(const TBitmap& b) { Replace(FLowerLeft, b); }
    void SetUpperLeft(const TBitmap& b) { Replace(FUpperLeft, b); }
    void SetUpperRight(const TBitmap& b) { Replace(FUpperRight, b); }
    bool AnyPresent();

    TColor TransparentColor = clOlive;
    std::function<void()> OnChange;

private:
    void Replace(TBitmap& held, const TBitmap& b);
    TBitmap FLowerRight, FLowerLeft, FUpperLeft, FUpperRight;
};

class TMyHintWindow;

// The settings of the balloons, placed on a form; while it exists the
// application makes its hint window a balloon window.
class THelpCloud : public QObject {
    Q_OBJECT
public:
    explicit THelpCloud(QObject* owner = nullptr);
    ~THelpCloud() override;

    THelpCloudBitmaps* Bitmaps() { return &FBitmaps; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    int CaptionWidth() const { return FCaptionWidth; }
    void SetCaptionWidth(int v);
    THelpCloudStyle Style() const { return FStyle; }
    void SetStyle(THelpCloudStyle v);
    TFont& Font() { return FFont; }
    void SetFont(const TFont& v) { FFont.Assign(v); }
    TTextAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TTextAlignment v);
    THelpCloudCorner Corner() const { return FCorner; }
    void SetCorner(THelpCloudCorner v);
    bool ShowhintCloud() const { return FShowhintCloud; }
    void SetShowhintCloud(bool v);
    const TSetSizeNotifyEvent& OnSetWinSize() const { return FOnSetWinSize; }
    void SetOnSetWinSize(TSetSizeNotifyEvent v);
    const TSetRectNotifyEvent& OnSetHintRect() const { return FOnSetHintRect; }
    void SetOnSetHintRect(TSetRectNotifyEvent v);

    TMyHintWindow* HintWindow() const { return FHintWindow; }

private:
    friend void ConnectCloud(THelpCloud* cloud, TMyHintWindow* window);
    friend void DisconnectCloud(THelpCloud* cloud);
    void FontChanged();

    QPointer<TMyHintWindow> FHintWindow;
    THintWindowClass FOldHintWindowClass;
    THelpCloudBitmaps FBitmaps;
    int FCaptionWidth = 100;
    TColor FColor = clYellow;
    THelpCloudStyle FStyle = Standard;
    TFont FFont;
    TTextAlignment FAlignment = TTextAlignment::taCenter;
    THelpCloudCorner FCorner = UpperRight;
    bool FShowhintCloud = false;
    TSetSizeNotifyEvent FOnSetWinSize;
    TSetRectNotifyEvent FOnSetHintRect;
};

void ConnectCloud(THelpCloud* cloud, TMyHintWindow* window);
void DisconnectCloud(THelpCloud* cloud);

// The balloon window the application shows for a hint.
class TMyHintWindow : public THintWindow {
    Q_OBJECT
public:
    explicit TMyHintWindow(QObject* AOwner);
    ~TMyHintWindow() override;

    void ActivateHint(TRect Rect, const std::string& Hint) override;
    bool IsHintMsg(const TMessage& Msg) override;
    void SetFont(const TFont& font);
    void ShowHintHook(std::string& HintStr, bool& CanShow, THintInfo& HintInfo);

    THelpCloud* HelpCloud() const { return FHelpCloud; }
    bool Showing() const { return FShowing; }
    THelpCloudCorner DrawCorner() const { return FDrawCorner; }
    const THintInfo& HintInfo() const { return FHintInfo; }
    // The mouse position of the hint on the screen.
    TPoint HintPoint() const;

    std::string Caption;
    int CaptionWidth = 100;
    TColor Color = clBlack;
    THelpCloudStyle Style = Standard;
    TFont Font;
    TTextAlignment Alignment = TTextAlignment::taLeft;
    THelpCloudCorner Corner = UpperRight;
    TSetSizeNotifyEvent OnSetWinSize;
    TSetRectNotifyEvent OnSetHintRect;

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;

private:
    friend void ConnectCloud(THelpCloud* cloud, TMyHintWindow* window);
    void DrawBalloon(TCanvas& canvas, TRect r);
    void DrawTail(TCanvas& canvas, const TRect& c, const TRect& b);
    void DrawCloudBitmap(TCanvas& canvas);
    TBitmap* SelectCloudBitmap(TRect& src);
    void DrawCaption(TCanvas& canvas, const TRect& body);
    void PassToHintControl(const TMessage& message);

    bool FShowing = false;
    QPointer<THelpCloud> FHelpCloud;
    THintInfo FHintInfo;
    // The record's control, cleared when it is freed.
    QPointer<QWidget> FHintControl;
    THelpCloudCorner FDrawCorner = LowerRight;
};
