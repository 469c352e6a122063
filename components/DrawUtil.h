#pragma once
// Drawing and geometry routines of the progress bar and the balloon hint.
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"

#include <cstdint>

enum TDirection : std::uint8_t { UpDirect, DownDirect, LeftDirect, RightDirect };
enum TBevelStyle : std::uint8_t { None, Lowered, Raised };
enum TTrapDirect : std::uint8_t { LargeToSmall, SmallToLarge };
enum TTrapShape : std::uint8_t { TSLeft, TSCenter, TSRight };

// P0 top-left, P1 top-right, P2 bottom-right, P3 bottom-left.
struct TTrapezoid {
    TPoint P0, P1, P2, P3;
    bool operator==(const TTrapezoid&) const = default;
};

int IMin(int A, int B);

// Draws SrcRect of Bitmap stretched to DestRect, leaving out the pixels of
// TransparentColor. The caller sets the canvas's background colour to
// white and its text colour to black first; the copy mode is left SRCPAINT.
void DrawTransparentBitmap(TCanvas& Canvas, TBitmap& Bitmap, const TRect& DestRect,
                           const TRect& SrcRect, TColor TransparentColor);
void TileBitmap(TCanvas& Canvas, TBitmap& Bitmap, const TRect& R);
void DrawBevelRect(TCanvas& Canvas, const TRect& R, TBevelStyle Style, int Width);
void DrawBevelTrapezoid(TCanvas& Canvas, const TTrapezoid& P, TBevelStyle Style, int Width);
void MakeTrapezoid(TTrapezoid& P, const TRect& R, int MinSize, TTrapShape Shape,
                   TDirection Direction, TTrapDirect TrapDir);
void ClipTrapezoid(const TTrapezoid& P, const TRect& R, TDirection Direction, TTrapezoid& Res);
TPoint IntersectEdge(TPoint A, TPoint B, TPoint C, TDirection Direction);
void InflateTrapezoid(TTrapezoid& P, int D);
