#include "components/DrawUtil.h"

#include <gtest/gtest.h>

namespace {

struct Board {
    explicit Board(int w, int h, TColor fill = clAqua)
    {
        bmp.SetSize(w, h);
        bmp.Canvas()->Brush.SetColor(fill);
        bmp.Canvas()->FillRect(Rect(0, 0, w, h));
    }
    TCanvas& c() { return *bmp.Canvas(); }
    TColor at(int x, int y) { return bmp.Pixel(x, y); }
    TBitmap bmp;
};

const TColor Light = ColorToRGB(clBtnHighlight);
const TColor Dark = ColorToRGB(clBtnShadow);

}  // namespace

TEST(DrawUtil, IMin)
{
    EXPECT_EQ(IMin(3, 3), 3);
    EXPECT_EQ(IMin(-1, 2), -1);
    EXPECT_EQ(IMin(7, -9), -9);
}

TEST(DrawUtil, BevelRectLoweredWidthOnePixels)
{
    Board b(12, 8);
    b.c().Pen.Color = clRed;
    b.c().Pen.Width = 3;
    DrawBevelRect(b.c(), Rect(0, 0, 10, 6), Lowered, 1);
    for (int y = 0; y <= 5; ++y)
        EXPECT_EQ(b.at(9, y), Light) << "right side " << y;
    for (int x = 1; x <= 9; ++x)
        EXPECT_EQ(b.at(x, 5), Light) << "bottom " << x;
    for (int y = 0; y <= 5; ++y)
        EXPECT_EQ(b.at(0, y), Dark) << "left side " << y;
    for (int x = 0; x <= 8; ++x)
        EXPECT_EQ(b.at(x, 0), Dark) << "top " << x;
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 8; ++x)
            ASSERT_EQ(b.at(x, y), clAqua) << x << "," << y;
    EXPECT_EQ(b.at(10, 0), clAqua);
    EXPECT_EQ(b.at(0, 6), clAqua);
    // The pen comes back as it was.
    EXPECT_EQ(b.c().Pen.Color, clRed);
    EXPECT_EQ(b.c().Pen.Width, 3);
}

TEST(DrawUtil, BevelRingsRaisedAndWidthZero)
{
    Board none(10, 6);
    DrawBevelRect(none.c(), Rect(0, 0, 10, 6), Raised, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(none.at(x, y), clAqua);

    Board b(10, 10);
    DrawBevelRect(b.c(), Rect(0, 0, 10, 10), Raised, 2);
    EXPECT_EQ(b.at(0, 0), Light);
    EXPECT_EQ(b.at(1, 1), Light);
    EXPECT_EQ(b.at(9, 9), Dark);
    EXPECT_EQ(b.at(8, 8), Dark);
    EXPECT_EQ(b.at(8, 1), Dark);  // second ring's top-right corner takes A
    EXPECT_EQ(b.at(2, 2), clAqua);
}

TEST(DrawUtil, BevelTrapezoidOfARectangleDrawsTheRectangleBevel)
{
    Board a(20, 12), b(20, 12);
    DrawBevelRect(a.c(), Rect(1, 1, 18, 11), Lowered, 3);
    DrawBevelTrapezoid(b.c(), {{1, 1}, {18, 1}, {18, 11}, {1, 11}}, Lowered, 3);
    EXPECT_EQ(a.bmp.Image(), b.bmp.Image());
}

TEST(DrawUtil, MakeTrapezoidCases)
{
    struct Case {
        TRect r;
        int min;
        TTrapShape shape;
        TDirection dir;
        TTrapDirect td;
        TTrapezoid want;
    };
    const Case cases[] = {
        {Rect(0, 0, 100, 20), 6, TSCenter, RightDirect, LargeToSmall, {{0, 0}, {100, 7}, {100, 13}, {0, 20}}},
        {Rect(0, 0, 100, 21), 6, TSCenter, RightDirect, LargeToSmall, {{0, 0}, {100, 7}, {100, 13}, {0, 21}}},
        {Rect(0, 0, 100, 20), 6, TSCenter, RightDirect, SmallToLarge, {{0, 7}, {100, 0}, {100, 20}, {0, 13}}},
        {Rect(0, 0, 100, 20), 50, TSCenter, RightDirect, LargeToSmall, {{0, 0}, {100, 0}, {100, 20}, {0, 20}}},
        {Rect(0, 0, 100, 20), 6, TSLeft, LeftDirect, SmallToLarge, {{0, 0}, {100, 0}, {100, 6}, {0, 20}}},
        {Rect(0, 0, 100, 20), 6, TSRight, RightDirect, LargeToSmall, {{0, 0}, {100, 14}, {100, 20}, {0, 20}}},
        // Vertical: narrow at the top when growing up and large-to-small.
        {Rect(10, 0, 30, 50), 4, TSCenter, UpDirect, LargeToSmall, {{18, 0}, {22, 0}, {30, 50}, {10, 50}}},
        {Rect(10, 0, 30, 50), 4, TSCenter, DownDirect, LargeToSmall, {{10, 0}, {30, 0}, {22, 50}, {18, 50}}},
    };
    for (const Case& k : cases) {
        TTrapezoid p;
        MakeTrapezoid(p, k.r, k.min, k.shape, k.dir, k.td);
        EXPECT_EQ(p, k.want) << k.r.Right << "x" << k.r.Bottom << " min " << k.min;
    }
}

TEST(DrawUtil, ClipTruncatesTheCutsAndInflateMovesDiagonally)
{
    TTrapezoid p{{0, 0}, {100, 7}, {100, 13}, {0, 20}}, res;
    ClipTrapezoid(p, Rect(0, -99, 50, 99), RightDirect, res);
    EXPECT_EQ(res, (TTrapezoid{{0, 0}, {50, 3}, {50, 16}, {0, 20}}));
    // Beyond the corners the cut lies on the extended side.
    ClipTrapezoid(p, Rect(0, 0, 200, 0), RightDirect, res);
    EXPECT_EQ(res.P1, (TPoint{200, 14}));
    InflateTrapezoid(p, -3);
    EXPECT_EQ(p, (TTrapezoid{{3, 3}, {97, 10}, {97, 10}, {3, 17}}));
}

TEST(DrawUtil, IntersectEdgeVerticalAndWithoutExtent)
{
    EXPECT_EQ(IntersectEdge({0, 0}, {10, 100}, {0, 50}, UpDirect), (TPoint{5, 50}));
    EXPECT_EQ(IntersectEdge({0, 0}, {7, 2}, {0, 1}, DownDirect), (TPoint{3, 1}));
    // An edge of a rectangle without width or height gives its end point.
    EXPECT_EQ(IntersectEdge({4, 3}, {4, 9}, {40, 0}, RightDirect), (TPoint{40, 9}));
    EXPECT_EQ(IntersectEdge({4, 3}, {8, 3}, {0, 12}, UpDirect), (TPoint{8, 12}));
}

TEST(DrawUtil, TileCopiesCutPiecesWithTheCopyMode)
{
    TBitmap tile;
    tile.SetSize(8, 8);
    tile.Canvas()->Brush.SetColor(clRed);
    tile.Canvas()->FillRect(Rect(0, 0, 8, 8));
    tile.Canvas()->SetPixel(0, 0, clBlue);
    Board b(24, 12);
    TileBitmap(b.c(), tile, Rect(0, 0, 20, 10));
    // Each piece starts with the tile's own top-left pixel.
    for (int y : {0, 8})
        for (int x : {0, 8, 16})
            EXPECT_EQ(b.at(x, y), clBlue) << x << "," << y;
    EXPECT_EQ(b.at(19, 9), clRed);
    EXPECT_EQ(b.at(20, 9), clAqua);
    EXPECT_EQ(b.at(19, 10), clAqua);

    Board empty(4, 4);
    TBitmap none;
    TileBitmap(empty.c(), none, Rect(0, 0, 4, 4));
    EXPECT_EQ(empty.at(0, 0), clAqua);
}

namespace {

// A 4 x 2 picture: olive, red, black, olive / blue, olive, white, olive.
void MakePicture(TBitmap& pic)
{
    pic.SetSize(4, 2);
    const TColor px[2][4] = {{clOlive, clRed, clBlack, clOlive}, {clBlue, clOlive, clWhite, clOlive}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            pic.Canvas()->SetPixel(x, y, px[y][x]);
}

}  // namespace

TEST(DrawUtil, TransparentBitmapLeavesTheColourOut)
{
    TBitmap pic;
    MakePicture(pic);
    Board b(8, 4, clLime);
    b.c().SetBkColor(clWhite);
    b.c().SetTextColor(clBlack);
    DrawTransparentBitmap(b.c(), pic, Rect(0, 0, 8, 4), Rect(0, 0, 4, 2), clOlive);
    EXPECT_EQ(b.c().CopyMode, SRCPAINT);
    // Stretched twice: each source pixel covers 2 x 2.
    EXPECT_EQ(b.at(0, 0), clLime);
    EXPECT_EQ(b.at(3, 1), clRed);
    EXPECT_EQ(b.at(4, 0), clBlack);
    EXPECT_EQ(b.at(7, 3), clLime);
    EXPECT_EQ(b.at(1, 3), clBlue);
    EXPECT_EQ(b.at(2, 2), clLime);
    EXPECT_EQ(b.at(5, 3), clWhite);
}

TEST(DrawUtil, TransparentBlackAndSystemColours)
{
    TBitmap pic;
    MakePicture(pic);
    Board b(4, 2, clLime);
    b.c().SetBkColor(clWhite);
    b.c().SetTextColor(clBlack);
    DrawTransparentBitmap(b.c(), pic, Rect(0, 0, 4, 2), Rect(0, 0, 4, 2), clBlack);
    EXPECT_EQ(b.at(2, 0), clLime);   // black left out
    EXPECT_EQ(b.at(0, 0), clOlive);  // olive now drawn

    TBitmap grey;
    grey.SetSize(2, 1);
    grey.Canvas()->SetPixel(0, 0, clSilver);
    grey.Canvas()->SetPixel(1, 0, clRed);
    Board g(2, 1, clLime);
    g.c().SetBkColor(clWhite);
    g.c().SetTextColor(clBlack);
    DrawTransparentBitmap(g.c(), grey, Rect(0, 0, 2, 1), Rect(0, 0, 2, 1), clBtnFace);
    EXPECT_EQ(g.at(0, 0), clLime);
    EXPECT_EQ(g.at(1, 0), clRed);
}

TEST(DrawUtil, BackwardSourceRectanglesMirror)
{
    TBitmap pic;
    MakePicture(pic);
    Board h(4, 2, clLime), v(4, 2, clLime);
    for (Board* b : {&h, &v}) {
        b->c().SetBkColor(clWhite);
        b->c().SetTextColor(clBlack);
    }
    DrawTransparentBitmap(h.c(), pic, Rect(0, 0, 4, 2), Rect(3, 0, 0, 2), clLime);
    EXPECT_EQ(h.at(0, 0), clOlive);
    EXPECT_EQ(h.at(1, 0), clBlack);
    EXPECT_EQ(h.at(2, 0), clRed);
    EXPECT_EQ(h.at(1, 1), clWhite);
    DrawTransparentBitmap(v.c(), pic, Rect(0, 0, 4, 2), Rect(0, 1, 4, 0), clLime);
    EXPECT_EQ(v.at(0, 0), clBlue);
    EXPECT_EQ(v.at(1, 1), clRed);
}
