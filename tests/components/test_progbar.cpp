#include "components/ProgBar.h"

#include <gtest/gtest.h>

namespace {

const TColor Light = ColorToRGB(clBtnHighlight);
const TColor Dark = ColorToRGB(clBtnShadow);

// The generator window's bar as laid out.
void LayOutAsProgBar1(TProgBar& bar)
{
    bar.SetBounds(32, 92, 393, 33);
    bar.SetColor(clSilver);
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-17);
    f.SetStyle(fsBold);
    f.SetColor(clBlack);
    bar.SetFont(f);
    bar.SetBackColor(clGray);
    bar.SetBevelWidth(2);
    bar.SetBrushStyle(bsSolid);
    bar.SetForeColor(clLime);
}

TColor At(const TProgBar& bar, int x, int y)
{
    return FromQColor(QColor(bar.Surface().pixel(x, y)));
}

int CountColour(const TProgBar& bar, TColor c, int x0 = 0, int x1 = -1)
{
    const QImage& img = bar.Surface();
    if (x1 < 0)
        x1 = img.width();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x < x1; ++x)
            n += FromQColor(QColor(img.pixel(x, y))) == ColorToRGB(c);
    return n;
}

int TextWidthIn(const TFont& font, const std::string& text)
{
    TBitmap b;
    b.SetSize(1, 1);
    b.Canvas()->Font.Assign(font);
    return b.Canvas()->TextWidth(text);
}

class CountingBar : public TProgBar {
public:
    int paints = 0;
protected:
    void Paint() override
    {
        ++paints;
        TProgBar::Paint();
    }
};

}  // namespace

TEST(ProgBar, DefaultsOfANewBar)
{
    TProgBar bar;
    EXPECT_EQ(bar.Width(), 100);
    EXPECT_EQ(bar.Height(), 30);
    EXPECT_TRUE(bar.ControlStyle() & csOpaque);
    EXPECT_EQ(bar.MaxValue(), 100);
    EXPECT_EQ(bar.BarType(), Bar3D);
    EXPECT_EQ(bar.BevelType(), Lowered);
    EXPECT_EQ(bar.BevelWidth(), 2);
    EXPECT_EQ(bar.Direction(), RightDirect);
    EXPECT_EQ(bar.TrapezoidMin(), 6);
    EXPECT_EQ(bar.ForeColor(), clBtnFace);
    EXPECT_EQ(bar.Seg2Color(), clYellow);
    EXPECT_TRUE(bar.Bitmap()->Empty());
}

TEST(ProgBar, FillFrameAndTextAtHalf)
{
    TProgBar bar;
    LayOutAsProgBar1(bar);
    bar.SetMaxValue(10);
    bar.SetValue(5);
    EXPECT_EQ(bar.BevelInset(), 2);
    // Fill (2, 2, 195, 31) under the raised frame on (0, 0, 197, 33).
    EXPECT_EQ(At(bar, 10, 10), clLime);
    EXPECT_EQ(At(bar, 192, 28), clLime);
    EXPECT_EQ(At(bar, 0, 0), Light);
    EXPECT_EQ(At(bar, 1, 1), Light);
    EXPECT_EQ(At(bar, 196, 20), Dark);
    EXPECT_EQ(At(bar, 195, 20), Dark);
    EXPECT_EQ(At(bar, 100, 32), Dark);
    EXPECT_EQ(At(bar, 197, 20), clGray);  // track
    EXPECT_EQ(At(bar, 392, 20), Light);   // track's lowered bevel
    EXPECT_EQ(At(bar, 391, 2), Light);
    // "50%" centred on the whole control: black only inside its cell.
    const int tw = TextWidthIn(bar.Font(), "50%");
    const int x0 = (393 - tw) / 2;
    EXPECT_GT(CountColour(bar, clBlack, x0, x0 + tw), 20);
    EXPECT_EQ(CountColour(bar, clBlack, 0, x0), 0);
    EXPECT_EQ(CountColour(bar, clBlack, x0 + tw, 393), 0);
}

TEST(ProgBar, TheTextIsCentredInTheFontOfEachRepaint)
{
    // The same text in a larger font after a repaint in the smaller one.
    TProgBar bar;
    LayOutAsProgBar1(bar);
    bar.SetMaxValue(10);
    bar.SetValue(5);
    TFont large = bar.Font();
    large.SetHeight(-30);
    bar.SetFont(large);
    bar.Repaint();
    const int tw = TextWidthIn(large, "50%");
    const int x0 = (393 - tw) / 2;
    EXPECT_GT(CountColour(bar, clBlack, x0, x0 + tw), 20);
    EXPECT_EQ(CountColour(bar, clBlack, 0, x0), 0);
    EXPECT_EQ(CountColour(bar, clBlack, x0 + tw, 393), 0);
}

TEST(ProgBar, EmptyAndFull)
{
    TProgBar bar;
    LayOutAsProgBar1(bar);
    bar.SetMaxValue(10);
    bar.SetValue(0);
    EXPECT_EQ(CountColour(bar, clLime), 0);
    EXPECT_EQ(At(bar, 0, 0), Dark);  // no frame over the track bevel
    EXPECT_EQ(At(bar, 10, 10), clGray);
    bar.SetValue(10);
    EXPECT_EQ(At(bar, 0, 0), Light);
    EXPECT_EQ(At(bar, 392, 20), Dark);  // the frame covers the whole bevel
    EXPECT_EQ(At(bar, 390, 10), clLime);
    EXPECT_EQ(At(bar, 389, 28), clLime);
}

TEST(ProgBar, FractionScalesTheFarEdge)
{
    TProgBar bar;
    LayOutAsProgBar1(bar);
    bar.SetShowText(false);
    bar.SetMaxValue(200);
    bar.SetValue(1);  // f = 1: still empty
    EXPECT_EQ(CountColour(bar, clLime), 0);
    bar.SetValue(2);  // f = 3: one pixel long, rows 2..30
    EXPECT_EQ(CountColour(bar, clLime), 29);
    EXPECT_EQ(At(bar, 2, 15), clLime);
}

TEST(ProgBar, ValueIsKeptInRangeAndRangeChangesLeaveIt)
{
    TProgBar bar;
    struct Case { int set; int want; };
    for (const Case c : {Case{150, 100}, Case{-5, 0}, Case{42, 42}}) {
        bar.SetValue(c.set);
        EXPECT_EQ(bar.Value(), c.want) << c.set;
    }
    bar.SetValue(50);
    bar.SetMaxValue(20);
    EXPECT_EQ(bar.Value(), 50);
}

TEST(ProgBar, SettersAndStepByRepaintAtOnce)
{
    CountingBar bar;
    bar.paints = 0;
    bar.SetForeColor(clRed);
    EXPECT_EQ(bar.paints, 1);
    bar.SetForeColor(clRed);
    EXPECT_EQ(bar.paints, 1);
    bar.SetValue(100);
    bar.paints = 0;
    // The clamped value still goes through a repaint, and StepBy adds one.
    bar.StepBy(1);
    EXPECT_EQ(bar.Value(), 100);
    EXPECT_EQ(bar.paints, 2);
    bar.StepBy(-10);
    EXPECT_EQ(bar.Value(), 90);
    EXPECT_EQ(bar.paints, 4);
}

TEST(ProgBar, EachRepaintComposesTheWholePictureAfresh)
{
    // A bar that has painted other values, colours and sizes before shows
    // what a new bar shows: nothing of an earlier picture is left.
    TProgBar kept;
    LayOutAsProgBar1(kept);
    kept.SetMaxValue(7);
    for (int v = 7; v >= 0; --v)
        kept.SetValue(v);
    kept.SetForeColor(clBlue);
    kept.SetBounds(0, 0, 500, 40);
    kept.SetValue(3);
    kept.SetBounds(0, 0, 200, 24);
    kept.SetValue(2);

    TProgBar fresh;
    LayOutAsProgBar1(fresh);
    fresh.SetForeColor(clBlue);
    fresh.SetBounds(0, 0, 200, 24);
    fresh.SetMaxValue(7);
    fresh.SetValue(2);
    EXPECT_EQ(kept.Surface(), fresh.Surface());
}

TEST(ProgBar, EqualMinAndMaxDrawsAnEmptyBar)
{
    TProgBar bar;
    LayOutAsProgBar1(bar);
    bar.SetMaxValue(0);
    bar.SetValue(0);
    bar.Repaint();
    EXPECT_EQ(CountColour(bar, clLime), 0);
    bar.SetBarType(LED);
    bar.Repaint();
    EXPECT_EQ(CountColour(bar, clGreen), 0);
    bar.SetBarShape(Trapezoidal);
    bar.SetBarType(Normal);
    bar.Repaint();
    EXPECT_EQ(CountColour(bar, clLime), 0);
}

TEST(ProgBar, TextPercentTruncates)
{
    // Two bars whose text differs must differ in pixels; the same text not.
    auto picture = [](int max, int value) {
        TProgBar bar;
        LayOutAsProgBar1(bar);
        bar.SetForeColor(clGray);  // so only the text differs
        bar.SetMaxValue(max);
        bar.SetValue(value);
        return bar.Surface().copy();
    };
    auto text = [](int max, int value, const std::string& s) {
        TProgBar bar;
        LayOutAsProgBar1(bar);
        bar.SetForeColor(clGray);
        bar.SetMaxValue(max);
        bar.SetValue(value);
        bar.SetShowText(false);
        bar.Repaint();
        TCanvas& c = *bar.Canvas();
        c.Font.Assign(bar.Font());
        c.Brush.SetStyle(bsClear);
        c.TextOut((393 - c.TextWidth(s)) / 2, (33 - c.TextHeight(s)) / 2, s);
        return bar.Surface().copy();
    };
    EXPECT_EQ(picture(3, 1), text(3, 1, "33%"));
    EXPECT_EQ(picture(3, 2), text(3, 2, "66%"));
}

namespace {

struct LedBar {
    LedBar()
    {
        bar.SetBounds(0, 0, 110, 30);  // F is 100 long after bevel and spacing
        bar.SetBarType(LED);
        bar.SetSegOffColor(clNavy);
    }
    // Inside of segment k: x = 5 + 10k .. 5 + 10k + 6.
    TColor Seg(int k) { return At(bar, 5 + 10 * k + 3, 15); }
    TProgBar bar;
};

}  // namespace

TEST(ProgBar, LedSegmentsAndGroups)
{
    LedBar led;
    led.bar.SetValue(100);
    const TColor full[10] = {clGreen, clGreen, clGreen, clGreen, clGreen,
                             clYellow, clYellow, clYellow, clRed, clRed};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(led.Seg(k), full[k]) << k;
    // Outline and gaps: black edges, 3-pixel gaps of track.
    EXPECT_EQ(At(led.bar, 5, 15), clBlack);
    EXPECT_EQ(At(led.bar, 11, 15), clBlack);
    EXPECT_EQ(At(led.bar, 12, 15), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(led.bar, 15, 15), clBlack);
    led.bar.SetValue(55);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(led.Seg(k), k < 5 ? clGreen : clNavy) << k;
}

TEST(ProgBar, LedEmptyFirstGroups)
{
    LedBar led;
    led.bar.SetValue(100);
    led.bar.SetSeg1Count(0);
    EXPECT_EQ(led.Seg(0), clYellow);
    EXPECT_EQ(led.Seg(2), clYellow);
    EXPECT_EQ(led.Seg(3), clRed);
    led.bar.SetSeg2Count(0);
    EXPECT_EQ(led.Seg(0), clYellow);
    EXPECT_EQ(led.Seg(1), clRed);
    EXPECT_EQ(led.Seg(9), clRed);
    led.bar.SetNumSegments(0);
    EXPECT_EQ(CountColour(led.bar, clRed), 0);
}

TEST(ProgBar, BrushStyles)
{
    TProgBar bar;
    LayOutAsProgBar1(bar);
    bar.SetShowText(false);
    bar.SetBarType(Normal);
    bar.SetValue(100);
    bar.SetBrushStyle(bsClear);
    EXPECT_EQ(CountColour(bar, clLime), 389 * 29);
    EXPECT_EQ(At(bar, 50, 15), clLime);
    bar.SetBrushStyle(bsCross);
    EXPECT_GT(CountColour(bar, clGray), 1000 + 844);
    EXPECT_GT(CountColour(bar, clLime), 1000);
}

TEST(ProgBar, TrapezoidalFillAndItsEmptyState)
{
    TProgBar bar;
    LayOutAsProgBar1(bar);
    bar.SetShowText(false);
    bar.SetBarShape(Trapezoidal);
    bar.SetForeColor(clRed);
    bar.SetValue(0);
    EXPECT_EQ(CountColour(bar, clRed), 0);
    bar.SetValue(100);
    // Wide at the start, narrow (6 - 4 = 2 pixels) at the end.
    EXPECT_EQ(At(bar, 6, 16), clRed);
    EXPECT_EQ(At(bar, 380, 4), ColorToRGB(clBtnFace));
    EXPECT_GT(CountColour(bar, clRed), 4000);

    TBitmap tile;
    tile.SetSize(4, 4);
    tile.Canvas()->Brush.SetColor(clFuchsia);
    tile.Canvas()->FillRect(Rect(0, 0, 4, 4));
    bar.SetBitmap(tile);
    EXPECT_EQ(CountColour(bar, clRed), 0);
    EXPECT_EQ(At(bar, 6, 16), clFuchsia);
    EXPECT_EQ(At(bar, 380, 4), ColorToRGB(clBtnFace));  // clipped to the trapezoid
    bar.SetValue(0);
    EXPECT_EQ(CountColour(bar, clFuchsia), 0);
}
