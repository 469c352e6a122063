// Copies between opaque images of one size go row by row, and lines along
// a row or a column go as one run; both must draw exactly what the
// pixel-by-pixel path draws. A clip that covers everything sends a
// drawing down that path, so each case is drawn both ways and compared.
#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>
#include <random>

namespace {

const std::vector<TPoint> Everywhere = {{-100, -100}, {1000, -100}, {1000, 1000}, {-100, 1000}};

// Noise with plenty of pure white and pure black, which AND and OR treat
// apart.
void Noise(TBitmap& bmp, int w, int h, unsigned seed)
{
    bmp.SetSize(w, h);
    std::mt19937 random(seed);
    const TColor some[] = {clWhite, clBlack, clRed, clLime, clNavy, clSilver, clOlive};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.Canvas()->SetPixel(x, y, random() % 2 ? some[random() % 7] : TColor(random() & 0xFFFFFF));
}

TEST(CanvasRows, OneToOneCopiesMatchThePixelPathInEveryModeAndAtEveryEdge)
{
    struct Case {
        TRect dest, src;
    } const cases[] = {
        {Rect(0, 0, 20, 12), Rect(0, 0, 20, 12)},    // the whole picture
        {Rect(3, 2, 11, 9), Rect(5, 1, 13, 8)},      // a piece elsewhere
        {Rect(-4, -3, 6, 5), Rect(0, 0, 10, 8)},     // off the top left
        {Rect(15, 8, 27, 17), Rect(2, 2, 14, 11)},   // off the bottom right
        {Rect(1, 1, 9, 7), Rect(14, 7, 22, 13)},     // the source runs off
        {Rect(2, 2, 8, 6), Rect(-3, -2, 3, 2)},      // the source starts before
        {Rect(30, 30, 35, 35), Rect(0, 0, 5, 5)},    // nothing lands
    };
    TBitmap src, start;
    Noise(src, 20, 12, 7);
    Noise(start, 20, 12, 8);
    for (std::uint32_t mode : {SRCCOPY, SRCAND, SRCPAINT}) {
        for (const Case& c : cases) {
            TBitmap rows, pixels;
            rows.Assign(start);
            pixels.Assign(start);
            rows.Canvas()->CopyMode = mode;
            pixels.Canvas()->CopyMode = mode;
            pixels.Canvas()->SetClipPolygon(Everywhere);
            rows.Canvas()->CopyRect(c.dest, *src.Canvas(), c.src);
            pixels.Canvas()->CopyRect(c.dest, *src.Canvas(), c.src);
            EXPECT_EQ(rows.Image(), pixels.Image()) << std::hex << mode << std::dec << " to " << c.dest.Left
                                                    << "," << c.dest.Top;
        }
    }
    // A plain copy is the source's own rows, and a copy onto itself too.
    TBitmap whole;
    whole.SetSize(20, 12);
    whole.Canvas()->CopyRect(Rect(0, 0, 20, 12), *src.Canvas(), Rect(0, 0, 20, 12));
    EXPECT_EQ(whole.Image(), src.Image());
    TBitmap self, selfPixels;
    self.Assign(src);
    selfPixels.Assign(src);
    selfPixels.Canvas()->SetClipPolygon(Everywhere);
    self.Canvas()->CopyRect(Rect(2, 1, 20, 12), *self.Canvas(), Rect(0, 0, 18, 11));
    selfPixels.Canvas()->CopyRect(Rect(2, 1, 20, 12), *selfPixels.Canvas(), Rect(0, 0, 18, 11));
    EXPECT_EQ(self.Image(), selfPixels.Image());
}

TEST(CanvasRows, MonochromeToMonochromeCopiesMatchThePixelPath)
{
    TBitmap src, rows, pixels;
    Noise(src, 9, 5, 3);
    src.SetMonochrome(true);
    for (TBitmap* b : {&rows, &pixels}) {
        b->SetMonochrome(true);
        b->SetSize(9, 5);
        b->Canvas()->CopyMode = SRCPAINT;
    }
    pixels.Canvas()->SetClipPolygon(Everywhere);
    rows.Canvas()->CopyRect(Rect(1, 0, 9, 5), *src.Canvas(), Rect(0, 0, 8, 5));
    pixels.Canvas()->CopyRect(Rect(1, 0, 9, 5), *src.Canvas(), Rect(0, 0, 8, 5));
    EXPECT_EQ(rows.Image(), pixels.Image());
}

TEST(CanvasRows, LinesAlongARowOrAColumnMatchThePixelPath)
{
    struct Case {
        TPoint from, to;
    } const cases[] = {
        {{2, 3}, {9, 3}},   {{9, 4}, {2, 4}},    // a row, either way
        {{5, 1}, {5, 8}},   {{6, 8}, {6, 1}},    // a column, either way
        {{-3, 2}, {4, 2}},  {{12, 5}, {6, 5}},   // a row off either side
        {{3, -4}, {3, 20}}, {{4, 20}, {4, -4}},  // a column through the whole
        {{2, 2}, {2, 2}},   {{1, 1}, {8, 6}},    // nothing, and a slant
        {{0, 30}, {9, 30}},                      // below the picture
    };
    for (const Case& c : cases) {
        TBitmap run, pixels;
        for (TBitmap* b : {&run, &pixels}) {
            b->SetSize(10, 9);
            b->Canvas()->Pen.Color = clBtnShadow;
        }
        pixels.Canvas()->SetClipPolygon(Everywhere);
        for (TBitmap* b : {&run, &pixels}) {
            b->Canvas()->MoveTo(c.from.X, c.from.Y);
            b->Canvas()->LineTo(c.to.X, c.to.Y);
        }
        EXPECT_EQ(run.Image(), pixels.Image()) << c.from.X << "," << c.from.Y << " to " << c.to.X << ","
                                               << c.to.Y;
        EXPECT_EQ(run.Canvas()->PenPos(), c.to);
    }
}

}  // namespace
