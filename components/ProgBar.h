#pragma once
// A window-less progress bar: a filled bar, a filled bar framed like a
// raised block, or a row of coloured segments; rectangular or
// trapezoidal, growing in any of four directions.
#include "components/DrawUtil.h"
#include "platform/vcl/Controls.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

enum TPBarType : std::uint8_t { Normal, Bar3D, LED };
enum TPBarShape : std::uint8_t { Rectangular, Trapezoidal };
enum TBorderStyle : std::uint8_t { bsNone, bsSingle };

class TProgBar : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
public:
    explicit TProgBar(QWidget* owner = nullptr);
    ~TProgBar() override;

    int MinValue() const { return FMinValue; }
    void SetMinValue(int v);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int v);
    int Value() const { return FValue; }
    void SetValue(int v);
    void StepBy(int Delta);

    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor v);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v);
    TBevelStyle BevelType() const { return FBevelType; }
    void SetBevelType(TBevelStyle v);
    TBorderStyle BorderType() const { return FBorderType; }
    void SetBorderType(TBorderStyle v);
    TPBarType BarType() const { return FBarType; }
    void SetBarType(TPBarType v);
    TPBarShape BarShape() const { return FBarShape; }
    void SetBarShape(TPBarShape v);
    TTrapDirect TrapezoidDir() const { return FTrapezoidDir; }
    void SetTrapezoidDir(TTrapDirect v);
    TTrapShape TrapezoidShape() const { return FTrapezoidShape; }
    void SetTrapezoidShape(TTrapShape v);
    int TrapezoidMin() const { return FTrapezoidMin; }
    void SetTrapezoidMin(int v);
    TDirection Direction() const { return FDirection; }
    void SetDirection(TDirection v);
    TBitmap* Bitmap() { return &FBitmap; }
    void SetBitmap(const TBitmap& v);
    TBrushStyle BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(TBrushStyle v);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool v);
    TColor ForeColor() const { return FForeColor; }
    void SetForeColor(TColor v);
    int SegSpacing() const { return FSegSpacing; }
    void SetSegSpacing(int v);
    TColor SegOffColor() const { return FSegOffColor; }
    void SetSegOffColor(TColor v);
    int NumSegments() const { return FNumSegments; }
    void SetNumSegments(int v);
    int Seg1Count() const { return FSeg1Count; }
    void SetSeg1Count(int v);
    int Seg2Count() const { return FSeg2Count; }
    void SetSeg2Count(int v);
    int Seg3Count() const { return FSeg3Count; }
    void SetSeg3Count(int v);
    TColor Seg1Color() const { return FSeg1Color; }
    void SetSeg1Color(TColor v);
    TColor Seg2Color() const { return FSeg2Color; }
    void SetSeg2Color(TColor v);
    TColor Seg3Color() const { return FSeg3Color; }
    void SetSeg3Color(TColor v);

    // The track bevel the last painting drew.
    int BevelInset() const { return FBevelInset; }

protected:
    void Paint() override;

private:
    template <class T>
    void Change(T& field, T value);
    void DrawBar(TCanvas& canvas, TRect r);
    void DrawBarFill(TCanvas& canvas, const TRect& f, const TTrapezoid& d);
    void DrawBarFrame(TCanvas& canvas, const TRect& whole, const TRect& o);
    void DrawBarText(TCanvas& canvas);
    std::pair<int, int> TextSize(TCanvas& canvas, const std::string& text);
    void DrawSegments(TCanvas& canvas, TRect r);
    // The filled extent of bar rectangle f.
    TRect FilledPart(TRect f) const;
    TTrapezoid BarTrapezoid(const TRect& whole, const TRect& part, int minSize) const;

    int FMinValue = 0;
    int FMaxValue = 100;
    int FValue = 0;
    std::uint8_t FBevelInset = 0;
    TColor FBackColor = clBtnFace;
    std::uint8_t FBevelWidth = 2;
    TBevelStyle FBevelType = Lowered;
    TBorderStyle FBorderType = bsNone;
    TPBarType FBarType = Bar3D;
    TPBarShape FBarShape = Rectangular;
    TTrapDirect FTrapezoidDir = LargeToSmall;
    TTrapShape FTrapezoidShape = TSCenter;
    int FTrapezoidMin = 6;
    TDirection FDirection = RightDirect;
    TBitmap FBitmap;
    TBrushStyle FBrushStyle = bsSolid;
    bool FShowText = true;
    TColor FForeColor = clBtnFace;
    std::uint8_t FSegSpacing = 3;
    TColor FSegOffColor = clBlack;
    std::uint8_t FNumSegments = 10;
    std::uint8_t FSeg1Count = 5;
    std::uint8_t FSeg2Count = 3;
    std::uint8_t FSeg3Count = 2;
    TColor FSeg1Color = clGreen;
    TColor FSeg2Color = clYellow;
    TColor FSeg3Color = clRed;
    // Where each picture is composed before it goes to the screen.
    TBitmap FOffScreen;
    // The sizes of the percentage texts in FTextFont.
    TFont FTextFont;
    std::map<std::string, std::pair<int, int>> FTextSizes;
};
