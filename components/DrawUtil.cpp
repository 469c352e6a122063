#include "components/DrawUtil.h"

namespace {

bool Vertical(TDirection d)
{
    return d == UpDirect || d == DownDirect;
}

void BevelColours(TBevelStyle style, TColor& a, TColor& b)
{
    a = style == Lowered ? clBtnHighlight : clBtnShadow;
    b = style == Lowered ? clBtnShadow : clBtnHighlight;
}

// Restores the pen when a drawing routine leaves.
struct PenKeeper {
    explicit PenKeeper(TCanvas& c) : canvas(c), pen(c.Pen) {}
    ~PenKeeper() { canvas.Pen = pen; }
    TCanvas& canvas;
    TPen pen;
};

}  // namespace

int IMin(int A, int B)
{
    return A < B ? A : B;
}

void DrawTransparentBitmap(TCanvas& Canvas, TBitmap& Bitmap, const TRect& DestRect,
                           const TRect& SrcRect, TColor TransparentColor)
{
    const int w = DestRect.Width(), h = DestRect.Height();
    TBitmap image, mask;
    image.SetSize(w, h);
    image.Canvas()->CopyMode = SRCCOPY;
    image.Canvas()->CopyRect(Rect(0, 0, w, h), *Bitmap.Canvas(), SrcRect);
    mask.SetMonochrome(true);
    mask.SetSize(w, h);
    image.Canvas()->SetBkColor(TransparentColor);
    mask.Canvas()->CopyRect(Rect(0, 0, w, h), *image.Canvas(), Rect(0, 0, w, h));
    if (TransparentColor != 0) {
        image.Canvas()->SetBkColor(clBlack);
        image.Canvas()->SetTextColor(clWhite);
        image.Canvas()->CopyMode = SRCAND;
        image.Canvas()->CopyRect(Rect(0, 0, w, h), *mask.Canvas(), Rect(0, 0, w, h));
    }
    Canvas.CopyMode = SRCAND;
    Canvas.CopyRect(DestRect, *mask.Canvas(), Rect(0, 0, w, h));
    Canvas.CopyMode = SRCPAINT;
    Canvas.CopyRect(DestRect, *image.Canvas(), Rect(0, 0, w, h));
}

void TileBitmap(TCanvas& Canvas, TBitmap& Bitmap, const TRect& R)
{
    const int bw = Bitmap.Width(), bh = Bitmap.Height();
    if (bw <= 0 || bh <= 0)
        return;
    for (int y = R.Top; y < R.Bottom; y += bh) {
        for (int x = R.Left; x < R.Right; x += bw) {
            const TRect d = Rect(x, y, x + IMin(bw, R.Right - x), y + IMin(bh, R.Bottom - y));
            Canvas.CopyRect(d, *Bitmap.Canvas(), Rect(0, 0, d.Width(), d.Height()));
        }
    }
}

void DrawBevelRect(TCanvas& Canvas, const TRect& R, TBevelStyle Style, int Width)
{
    DrawBevelTrapezoid(Canvas, {{R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}},
                       Style, Width);
}

void DrawBevelTrapezoid(TCanvas& Canvas, const TTrapezoid& P, TBevelStyle Style, int Width)
{
    PenKeeper keep(Canvas);
    TColor a, b;
    BevelColours(Style, a, b);
    Canvas.Pen.Width = 1;
    for (int i = 0; i < Width; ++i) {
        Canvas.Pen.Color = a;
        Canvas.MoveTo(P.P1.X - 1 - i, P.P1.Y + i);
        Canvas.LineTo(P.P2.X - 1 - i, P.P2.Y - 1 - i);
        Canvas.LineTo(P.P3.X + i, P.P3.Y - 1 - i);
        Canvas.Pen.Color = b;
        Canvas.LineTo(P.P0.X + i, P.P0.Y + i);
        Canvas.LineTo(P.P1.X - 1 - i, P.P1.Y + i);
    }
}

void MakeTrapezoid(TTrapezoid& P, const TRect& R, int MinSize, TTrapShape Shape,
                   TDirection Direction, TTrapDirect TrapDir)
{
    const bool vertical = Vertical(Direction);
    const int side = vertical ? R.Width() : R.Height();
    const int a = IMin(side, MinSize);
    const int g = Shape == TSLeft ? 0 : Shape == TSCenter ? (side - a) / 2 : side - a;
    if (vertical) {
        P.P0.Y = P.P1.Y = R.Top;
        P.P3.Y = P.P2.Y = R.Bottom;
        const bool narrowTop = (TrapDir == LargeToSmall && Direction == UpDirect)
            || (TrapDir == SmallToLarge && Direction == DownDirect);
        if (narrowTop) {
            P.P0.X = R.Left + g;
            P.P1.X = R.Left + g + a;
            P.P3.X = R.Left;
            P.P2.X = R.Right;
        } else {
            P.P0.X = R.Left;
            P.P1.X = R.Right;
            P.P3.X = R.Left + g;
            P.P2.X = R.Left + g + a;
        }
        return;
    }
    P.P0.X = P.P3.X = R.Left;
    P.P1.X = P.P2.X = R.Right;
    const bool narrowRight = (TrapDir == LargeToSmall && Direction == RightDirect)
        || (TrapDir == SmallToLarge && Direction == LeftDirect);
    if (narrowRight) {
        P.P1.Y = R.Top + g;
        P.P2.Y = R.Top + g + a;
        P.P0.Y = R.Top;
        P.P3.Y = R.Bottom;
    } else {
        P.P0.Y = R.Top + g;
        P.P3.Y = R.Top + g + a;
        P.P1.Y = R.Top;
        P.P2.Y = R.Bottom;
    }
}

void ClipTrapezoid(const TTrapezoid& P, const TRect& R, TDirection Direction, TTrapezoid& Res)
{
    if (Vertical(Direction)) {
        Res.P0 = IntersectEdge(P.P0, P.P3, {0, R.Top}, Direction);
        Res.P3 = IntersectEdge(P.P0, P.P3, {0, R.Bottom}, Direction);
        Res.P1 = IntersectEdge(P.P1, P.P2, {0, R.Top}, Direction);
        Res.P2 = IntersectEdge(P.P1, P.P2, {0, R.Bottom}, Direction);
    } else {
        Res.P0 = IntersectEdge(P.P0, P.P1, {R.Left, 0}, Direction);
        Res.P3 = IntersectEdge(P.P3, P.P2, {R.Left, 0}, Direction);
        Res.P1 = IntersectEdge(P.P0, P.P1, {R.Right, 0}, Direction);
        Res.P2 = IntersectEdge(P.P3, P.P2, {R.Right, 0}, Direction);
    }
}

TPoint IntersectEdge(TPoint A, TPoint B, TPoint C, TDirection Direction)
{
    // An edge without extent along the axis has no slope: its nearer end
    // (B) is the answer across, so a cut through nothing stays on it.
    if (Vertical(Direction)) {
        if (B.Y == A.Y)
            return {B.X, C.Y};
        const long double q = static_cast<long double>(B.X - A.X) / static_cast<long double>(B.Y - A.Y);
        return {static_cast<int>(B.X - q * static_cast<long double>(B.Y - C.Y)), C.Y};
    }
    if (B.X == A.X)
        return {C.X, B.Y};
    const long double q = static_cast<long double>(B.Y - A.Y) / static_cast<long double>(B.X - A.X);
    return {C.X, static_cast<int>(B.Y - q * static_cast<long double>(B.X - C.X))};
}

void InflateTrapezoid(TTrapezoid& P, int D)
{
    P.P0 = {P.P0.X - D, P.P0.Y - D};
    P.P1 = {P.P1.X + D, P.P1.Y - D};
    P.P2 = {P.P2.X + D, P.P2.Y + D};
    P.P3 = {P.P3.X - D, P.P3.Y + D};
}
