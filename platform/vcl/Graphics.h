#pragma once
// Colours, rectangles, pens, brushes, fonts and bitmaps. A TColor is
// $00BBGGRR, or a system colour ($FF0000nn) that is resolved to RGB when
// drawn.
#include "platform/base/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

// The RGB value ($00BBGGRR) of a colour, system colours resolved.
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

void InflateRect(TRect& r, int dx, int dy);
void OffsetRect(TRect& r, int dx, int dy);

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TPen {
public:
    TColor Color = clBlack;
    int Width = 1;
};

class TBrush {
public:
    TColor Color() const { return FColor; }
    // A colour given to a clear brush makes it solid.
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style) { FStyle = style; }

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// The screen's logical resolution for point sizes.
constexpr int PixelsPerInch = 96;
int MulDiv(int a, int b, int c);

class TFont {
public:
    TFont() = default;
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    // Negative: the character height in pixels; positive: the cell height.
    int Height() const { return FHeight; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // Copies every attribute and tells OnChange once.
    void Assign(const TFont& other);
    bool SameAs(const TFont& other) const;
    QFont ToQFont() const;

    std::function<void()> OnChange;

private:
    void Changed();

    std::string FName = "MS Sans Serif";
    int FHeight = -11;
    TFontStyles FStyle = 0;
    TColor FColor = clWindowText;
};

class TCanvas;

// A picture in memory: colour (32-bit) or monochrome (only black and
// white pixels). An empty bitmap has no handle.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    bool Empty() const { return FImage.isNull(); }
    // Nonzero while the bitmap holds an image.
    std::uintptr_t Handle() const { return Empty() ? 0 : reinterpret_cast<std::uintptr_t>(this); }

    bool Monochrome() const { return FMonochrome; }
    void SetMonochrome(bool mono);

    void Assign(const TBitmap& other);
    void SetImage(const QImage& image);
    // Takes the image in its own format (one with see-through pixels too).
    void SetImageAsIs(const QImage& image);
    const QImage& Image() const { return FImage; }
    QImage& Image() { return FImage; }
    bool LoadFromFile(const QString& hostPath);
    bool SaveToFile(const QString& hostPath) const;

    TColor Pixel(int x, int y) const;
    TCanvas* Canvas();

private:
    QImage FImage;
    bool FMonochrome = false;
    std::unique_ptr<TCanvas> FCanvas;
};
