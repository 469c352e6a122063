#pragma once
// A drawing surface over an image in memory (a bitmap's, or the one a
// graphic control paints into). Lines leave their end point out;
// rectangles and shapes cover Left..Right-1 and Top..Bottom-1, outlined
// with the pen and filled with the brush; copies follow the copy mode.
#include "platform/vcl/Graphics.h"

#include <QRegion>
#include <string>
#include <vector>

// Raster operations of the copy mode.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCAND = 0x008800C6;
constexpr std::uint32_t SRCPAINT = 0x00EE0086;
constexpr std::uint32_t cmSrcCopy = SRCCOPY;
constexpr std::uint32_t cmSrcAnd = SRCAND;
constexpr std::uint32_t cmSrcPaint = SRCPAINT;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text format flags.
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_EXPANDTABS = 0x0040;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

class TCanvas {
public:
    // Draws on *target; the image must outlive the canvas.
    explicit TCanvas(QImage* target);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    QImage* Target() const { return FTarget; }
    void SetTarget(QImage* target) { FTarget = target; }
    // A monochrome target keeps only black and white pixels.
    void SetMonochrome(bool mono) { FMono = mono; }
    bool Monochrome() const { return FMono; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    std::uint32_t CopyMode = SRCCOPY;
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor c) { FBkColor = c; }
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor c) { FTextColor = c; }
    int BkMode() const { return FBkMode; }
    void SetBkMode(int mode) { FBkMode = mode; }

    TPoint PenPos() const { return FPenPos; }
    void MoveTo(int x, int y) { FPenPos = {x, y}; }
    void LineTo(int x, int y);
    void Rectangle(int l, int t, int r, int b);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    void Polygon(const std::vector<TPoint>& points);
    void RoundRect(int l, int t, int r, int b, int ew, int eh);
    void Ellipse(int l, int t, int r, int b);

    // Copies source's srcRect, stretched onto dest, with CopyMode. A
    // source rectangle that runs backwards mirrors the picture. Colour to
    // monochrome: pixels of the source's BkColor become white, the rest
    // black. Monochrome to colour: white takes this canvas's BkColor,
    // black its TextColor.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& srcRect);
    void Draw(int x, int y, TBitmap& bitmap);
    void StretchDraw(const TRect& dest, TBitmap& bitmap);

    // Text in the font's colour; with OPAQUE the cell is filled with BkColor.
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    // Draws or (DT_CALCRECT) measures; measuring sets rect's Right and
    // Bottom to the text's extent. Answers the text height.
    int DrawText(const std::string& text, TRect& rect, unsigned format);

    // Clipping from a polygon (winding fill); ClearClip removes it.
    void SetClipPolygon(const std::vector<TPoint>& points);
    void ClearClip();
    bool Clipped() const { return FClipOn; }

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

private:
    QRgb Rgb(TColor c) const;
    bool Direct32() const;
    void Plot(int x, int y, QRgb rgb);
    bool StraightLine(TPoint from, TPoint to, QRgb rgb);
    void FillRows(int x0, int y0, int x1, int y1, QRgb rgb);
    bool CopyRows(const TRect& dest, const TCanvas& source, const QImage& from, const TRect& srcRect);
    bool Inside(int x, int y) const;
    void ShapeBegin(class QPainter& p, bool outline, bool fill) const;

    QImage* FTarget;
    bool FMono = false;
    TColor FBkColor = clWhite;
    TColor FTextColor = clBlack;
    int FBkMode = OPAQUE;
    TPoint FPenPos;
    QRegion FClip;
    bool FClipOn = false;
};
