#include "components/ProgBar.h"

#include <cstdio>

namespace {

bool Horizontal(TDirection d)
{
    return d == LeftDirect || d == RightDirect;
}

TRect Shrunk(TRect r, int by)
{
    InflateRect(r, -by, -by);
    return r;
}

// A trapezoid as the polygon the bar draws: its far edges pulled in.
std::vector<TPoint> PolygonOf(TTrapezoid t)
{
    return {t.P0, {t.P1.X - 1, t.P1.Y}, {t.P2.X - 1, t.P2.Y - 1}, {t.P3.X, t.P3.Y - 1}};
}

}  // namespace

TProgBar::TProgBar(QWidget* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() | csFramed | csOpaque);
    SetBounds(Left(), Top(), 100, 30);
}

TProgBar::~TProgBar() = default;

template <class T>
void TProgBar::Change(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Repaint();
}

void TProgBar::SetMinValue(int v) { Change(FMinValue, v); }
void TProgBar::SetMaxValue(int v) { Change(FMaxValue, v); }

void TProgBar::SetValue(int v)
{
    if (v == FValue)
        return;
    if (v < FMinValue)
        v = FMinValue;
    else if (v > FMaxValue)
        v = FMaxValue;
    FValue = v;
    Repaint();
}

void TProgBar::StepBy(int Delta)
{
    SetValue(FValue + Delta);
    Repaint();
}

void TProgBar::SetBackColor(TColor v) { Change(FBackColor, v); }
void TProgBar::SetBevelWidth(int v) { Change(FBevelWidth, static_cast<std::uint8_t>(v)); }
void TProgBar::SetBevelType(TBevelStyle v) { Change(FBevelType, v); }
void TProgBar::SetBorderType(TBorderStyle v) { Change(FBorderType, v); }
void TProgBar::SetBarType(TPBarType v) { Change(FBarType, v); }
void TProgBar::SetBarShape(TPBarShape v) { Change(FBarShape, v); }
void TProgBar::SetTrapezoidDir(TTrapDirect v) { Change(FTrapezoidDir, v); }
void TProgBar::SetTrapezoidShape(TTrapShape v) { Change(FTrapezoidShape, v); }
void TProgBar::SetTrapezoidMin(int v) { Change(FTrapezoidMin, v); }
void TProgBar::SetDirection(TDirection v) { Change(FDirection, v); }
void TProgBar::SetBrushStyle(TBrushStyle v) { Change(FBrushStyle, v); }
void TProgBar::SetShowText(bool v) { Change(FShowText, v); }
void TProgBar::SetForeColor(TColor v) { Change(FForeColor, v); }
void TProgBar::SetSegSpacing(int v) { Change(FSegSpacing, static_cast<std::uint8_t>(v)); }
void TProgBar::SetSegOffColor(TColor v) { Change(FSegOffColor, v); }
void TProgBar::SetNumSegments(int v) { Change(FNumSegments, static_cast<std::uint8_t>(v)); }
void TProgBar::SetSeg1Count(int v) { Change(FSeg1Count, static_cast<std::uint8_t>(v)); }
void TProgBar::SetSeg2Count(int v) { Change(FSeg2Count, static_cast<std::uint8_t>(v)); }
void TProgBar::SetSeg3Count(int v) { Change(FSeg3Count, static_cast<std::uint8_t>(v)); }
void TProgBar::SetSeg1Color(TColor v) { Change(FSeg1Color, v); }
void TProgBar::SetSeg2Color(TColor v) { Change(FSeg2Color, v); }
void TProgBar::SetSeg3Color(TColor v) { Change(FSeg3Color, v); }

void TProgBar::SetBitmap(const TBitmap& v)
{
    if (&v != &FBitmap)
        FBitmap.Assign(v);
    Repaint();
}

void TProgBar::Paint()
{
    // One off-screen bitmap of the control's size, kept from one repaint
    // to the next (a repaint at every step of a merge), on a canvas as new.
    FOffScreen.SetSize(Width(), Height());
    if (FOffScreen.Empty())
        return;
    TCanvas c(&FOffScreen.Image());
    TRect r = ClientRect();
    c.Brush.SetColor(FBarShape == Rectangular || FBevelType == None ? FBackColor : clBtnFace);
    if (FBorderType == bsSingle) {
        c.Pen.Color = clBlack;
        c.Pen.Width = 1;
        c.Rectangle(r);
        r = Shrunk(r, 1);
    } else {
        c.FillRect(r);
    }
    if (FBevelType == Lowered || FBevelType == Raised) {
        if (FBarShape == Rectangular) {
            DrawBevelRect(c, r, FBevelType, FBevelWidth);
        } else {
            TTrapezoid t;
            MakeTrapezoid(t, r, FTrapezoidMin, FTrapezoidShape, FDirection, FTrapezoidDir);
            if (FBackColor != clBtnFace) {
                c.Brush.SetColor(FBackColor);
                c.Pen.Color = clBlack;
                c.Pen.Width = 1;
                c.Polygon(PolygonOf(t));
            }
            DrawBevelTrapezoid(c, t, FBevelType, FBevelWidth);
        }
        FBevelInset = FBevelWidth;
        r = Shrunk(r, FBevelWidth);
    } else {
        FBevelInset = 0;
    }
    if (FBarType == LED)
        DrawSegments(c, r);
    else
        DrawBar(c, r);
    Canvas()->CopyMode = SRCCOPY;
    Canvas()->Draw(0, 0, FOffScreen);
}

TRect TProgBar::FilledPart(TRect f) const
{
    // The fraction scales the far edge's coordinate; an empty range
    // (MaxValue = MinValue) shows an empty bar.
    const long long range = static_cast<long long>(FMaxValue) - FMinValue;
    auto scaled = [&](int x) {
        return range == 0 ? 0 : static_cast<int>(static_cast<long long>(x) * (FValue - static_cast<long long>(FMinValue)) / range);
    };
    switch (FDirection) {
    case RightDirect:
        f.Right = std::max(scaled(f.Right), f.Left);
        break;
    case DownDirect:
        f.Bottom = std::max(scaled(f.Bottom), f.Top);
        break;
    case LeftDirect:
        f.Left = std::min(f.Right + f.Left - scaled(f.Right), f.Right);
        break;
    case UpDirect:
        f.Top = std::min(f.Bottom + f.Top - scaled(f.Bottom), f.Bottom);
        break;
    }
    return f;
}

TTrapezoid TProgBar::BarTrapezoid(const TRect& whole, const TRect& part, int minSize) const
{
    TTrapezoid t;
    if (FTrapezoidDir == LargeToSmall) {
        MakeTrapezoid(t, part, minSize, FTrapezoidShape, FDirection, LargeToSmall);
    } else {
        TTrapezoid all;
        MakeTrapezoid(all, whole, minSize, FTrapezoidShape, FDirection, SmallToLarge);
        ClipTrapezoid(all, part, FDirection, t);
    }
    return t;
}

void TProgBar::DrawBar(TCanvas& canvas, TRect r)
{
    const TRect whole = r;
    TRect outer = ClientRect();
    if (FBorderType == bsSingle)
        outer = Shrunk(outer, 1);
    const TRect f = FilledPart(r);
    const TRect o = Shrunk(f, -FBevelInset);
    TTrapezoid d{};
    if (FBarShape == Trapezoidal)
        d = BarTrapezoid(whole, f, FTrapezoidMin - 2 * FBevelInset);
    DrawBarFill(canvas, f, d);
    if (FBarType == Bar3D)
        DrawBarFrame(canvas, outer, o);
    if (FShowText)
        DrawBarText(canvas);
}

void TProgBar::DrawBarFill(TCanvas& canvas, const TRect& f, const TTrapezoid& d)
{
    const bool some = FValue > FMinValue;
    if (FBitmap.Width() > 0 && FBitmap.Height() > 0) {
        if (FBarShape == Rectangular) {
            TileBitmap(canvas, FBitmap, f);
        } else if (some) {
            canvas.SetClipPolygon(PolygonOf(d));
            TileBitmap(canvas, FBitmap, f);
            canvas.ClearClip();
        }
        return;
    }
    canvas.Brush.SetStyle(FBrushStyle);
    canvas.Brush.SetColor(FForeColor);
    canvas.Pen.Color = FForeColor;
    canvas.Pen.Width = 1;
    if (FBarShape == Rectangular) {
        if (canvas.Brush.Style() == bsSolid)
            canvas.FillRect(f);
        else
            canvas.Rectangle(f);
    } else if (some) {
        canvas.Polygon(PolygonOf(d));
    }
}

void TProgBar::DrawBarFrame(TCanvas& canvas, const TRect& outer, const TRect& o)
{
    if (!(2 * FBevelWidth < o.Width() && 2 * FBevelWidth < o.Height()))
        return;
    if (FBarShape == Rectangular) {
        DrawBevelRect(canvas, o, Raised, FBevelWidth);
        return;
    }
    TTrapezoid q;
    if (FTrapezoidDir == LargeToSmall) {
        MakeTrapezoid(q, o, FTrapezoidMin, FTrapezoidShape, FDirection, LargeToSmall);
    } else {
        TTrapezoid all;
        MakeTrapezoid(all, outer, FTrapezoidMin, FTrapezoidShape, FDirection, SmallToLarge);
        ClipTrapezoid(all, o, FDirection, q);
    }
    DrawBevelTrapezoid(canvas, q, Raised, FBevelWidth);
}

void TProgBar::DrawBarText(TCanvas& canvas)
{
    const long long range = static_cast<long long>(FMaxValue) - FMinValue;
    const int percent = range == 0 ? 0 : static_cast<int>((FValue - static_cast<long long>(FMinValue)) * 100 / range);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    canvas.Brush.SetStyle(bsClear);
    canvas.Font.Assign(Font());
    const std::pair<int, int> size = TextSize(canvas, text);
    const int x = (ClientWidth() - size.first) / 2;
    const int y = (ClientHeight() - size.second) / 2;
    canvas.TextOut(x, y, text);
}

std::pair<int, int> TProgBar::TextSize(TCanvas& canvas, const std::string& text)
{
    // Measured once a text and font: the bar repaints at every step.
    if (!FTextFont.SameAs(canvas.Font)) {
        FTextSizes.clear();
        FTextFont.Assign(canvas.Font);
    }
    const auto [at, fresh] = FTextSizes.try_emplace(text);
    if (fresh)
        at->second = {canvas.TextWidth(text), canvas.TextHeight(text)};
    return at->second;
}

void TProgBar::DrawSegments(TCanvas& canvas, TRect r)
{
    const long long range = static_cast<long long>(FMaxValue) - FMinValue;
    const int n = FNumSegments, s = FSegSpacing;
    const int lit = range == 0 ? 0 : static_cast<int>(n * (FValue - static_cast<long long>(FMinValue)) / range);
    TTrapezoid t{};
    if (FBarShape == Trapezoidal) {
        MakeTrapezoid(t, r, FTrapezoidMin - 2 * FBevelInset, FTrapezoidShape, FDirection, FTrapezoidDir);
        InflateTrapezoid(t, -s);
    }
    const TRect f = Shrunk(r, s);
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = 1;
    canvas.Brush.SetStyle(bsSolid);
    canvas.Brush.SetColor(FSeg1Color);
    if (n == 0)
        return;
    const bool horizontal = Horizontal(FDirection);
    const int len = ((horizontal ? f.Width() : f.Height()) - s * (n - 2)) / n;
    const int counts[3] = {FSeg1Count, FSeg2Count, FSeg3Count};
    const TColor colors[3] = {FSeg1Color, FSeg2Color, FSeg3Color};
    int i = 0, g = 0;
    bool off = false;
    for (int k = 0; k < n; ++k) {
        const int step = k * (len + s);
        TRect seg;
        switch (FDirection) {
        case RightDirect: seg = Rect(f.Left + step, f.Top, f.Left + step + len, f.Bottom); break;
        case LeftDirect: seg = Rect(f.Right - len - step, f.Top, f.Right - step, f.Bottom); break;
        case DownDirect: seg = Rect(f.Left, f.Top + step, f.Right, f.Top + step + len); break;
        case UpDirect: seg = Rect(f.Left, f.Bottom - len - step, f.Right, f.Bottom - step); break;
        }
        if (k < lit) {
            if (g < 3 && counts[g] <= i) {
                ++g;
                if (g < 3) {
                    i = 0;
                    canvas.Brush.SetColor(colors[g]);
                }
            }
        } else if (!off) {
            canvas.Brush.SetColor(FSegOffColor);
            off = true;
        }
        if (FBarShape == Rectangular) {
            canvas.Rectangle(seg);
        } else {
            TTrapezoid piece;
            ClipTrapezoid(t, seg, FDirection, piece);
            canvas.Polygon(PolygonOf(piece));
        }
        ++i;
    }
}
