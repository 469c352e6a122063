#include "platform/vcl/Canvas.h"

#include "platform/base/Codec.h"

#include <QPainter>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Sheet {
    Sheet(int w, int h)
    {
        bmp.SetSize(w, h);
        c().Brush.SetColor(clWhite);
        c().FillRect(Rect(0, 0, w, h));
    }
    TCanvas& c() { return *bmp.Canvas(); }
    TBitmap bmp;
};

}  // namespace

TEST(Canvas, LinesLeaveTheEndPointOutAndShapesStayInside)
{
    Sheet s(10, 10);
    s.c().Pen.Color = clRed;
    s.c().MoveTo(1, 1);
    s.c().LineTo(5, 1);
    EXPECT_EQ(s.bmp.Pixel(4, 1), clRed);
    EXPECT_EQ(s.bmp.Pixel(5, 1), clWhite);
    EXPECT_EQ(s.c().PenPos(), (TPoint{5, 1}));

    Sheet r(10, 10);
    r.c().Pen.Color = clBlack;
    r.c().Brush.SetColor(clBlue);
    r.c().Rectangle(2, 2, 6, 6);
    EXPECT_EQ(r.bmp.Pixel(2, 2), clBlack);
    EXPECT_EQ(r.bmp.Pixel(5, 5), clBlack);
    EXPECT_EQ(r.bmp.Pixel(6, 6), clWhite);
    EXPECT_EQ(r.bmp.Pixel(3, 3), clBlue);
    r.c().Brush.SetStyle(bsClear);
    r.c().Brush.SetColor(clLime);  // a colour makes a clear brush solid
    EXPECT_EQ(r.c().Brush.Style(), bsSolid);
}

TEST(Canvas, MonochromeCopiesBothWays)
{
    Sheet colour(3, 1);
    colour.c().SetPixel(0, 0, clRed);
    colour.c().SetPixel(1, 0, clOlive);
    TBitmap mono;
    mono.SetMonochrome(true);
    mono.SetSize(3, 1);
    colour.c().SetBkColor(clOlive);
    mono.Canvas()->CopyRect(Rect(0, 0, 3, 1), colour.c(), Rect(0, 0, 3, 1));
    EXPECT_EQ(mono.Pixel(0, 0), clBlack);
    EXPECT_EQ(mono.Pixel(1, 0), clWhite);  // the source's background colour
    EXPECT_EQ(mono.Pixel(2, 0), clBlack);

    Sheet back(3, 1);
    back.c().SetBkColor(clYellow);
    back.c().SetTextColor(clNavy);
    back.c().CopyRect(Rect(0, 0, 3, 1), *mono.Canvas(), Rect(0, 0, 3, 1));
    EXPECT_EQ(back.bmp.Pixel(0, 0), clNavy);
    EXPECT_EQ(back.bmp.Pixel(1, 0), clYellow);
}

TEST(Canvas, PolygonClipUsesWindingFill)
{
    Sheet s(20, 20);
    // A five-pointed star: its middle is inside by winding, outside by parity.
    s.c().SetClipPolygon({{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}});
    s.c().Brush.SetColor(clRed);
    s.c().FillRect(Rect(0, 0, 20, 20));
    s.c().ClearClip();
    EXPECT_EQ(s.bmp.Pixel(10, 10), clRed);
    EXPECT_EQ(s.bmp.Pixel(1, 18), clWhite);
}

TEST(Canvas, TextIsWrittenUnsmoothedFromItsBaselineAsThePainterWritesIt)
{
    // Each text is shaped once and kept; written again and again (the
    // progress bar's percentages), it must be the painter's own text.
    std::vector<std::string> texts = {"Document is ready to print!", "Wage & Ag \xe9\xfc\x96"};
    for (int percent = 0; percent <= 100; percent += 7)
        texts.push_back(std::to_string(percent) + "%");
    for (const char* name : {"Arial", "Times New Roman", "MS Sans Serif"}) {
        for (const int height : {-17, -11, 12}) {
            for (const TFontStyles style : {0u, unsigned(fsBold)}) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(height) + " " + std::to_string(style));
                Sheet written(220, 40);
                written.c().Font.SetName(name);
                written.c().Font.SetHeight(height);
                written.c().Font.SetStyle(style);
                written.c().Font.SetColor(clNavy);
                written.c().Brush.SetStyle(bsClear);
                QFont crisp = written.c().Font.ToQFont();
                crisp.setStyleStrategy(QFont::NoAntialias);
                for (const std::string& text : texts) {
                    SCOPED_TRACE(text);
                    Sheet painted(220, 40);
                    {
                        QPainter p(&painted.bmp.Image());
                        p.setFont(crisp);
                        p.setPen(QColor(0, 0, 128));
                        p.drawText(QPoint(7, 5 + QFontMetrics(crisp).ascent()), vcl::ToQ(text));
                    }
                    for (int again = 0; again < 2; ++again) {
                        written.c().Brush.SetColor(clWhite);
                        written.c().FillRect(Rect(0, 0, 220, 40));
                        written.c().Brush.SetStyle(bsClear);
                        written.c().TextOut(7, 5, text);
                        EXPECT_EQ(written.bmp.Image(), painted.bmp.Image());
                    }
                }
            }
        }
    }
}

TEST(Canvas, MeasuringWrapsAtTheWidthAndKeepsLongWords)
{
    Sheet s(1, 1);
    s.c().Font.SetName("Arial");
    s.c().Font.SetHeight(-13);
    TRect one = Rect(0, 0, 1000, 0);
    s.c().DrawText("alpha beta", one, DT_CALCRECT | DT_WORDBREAK);
    TRect narrow = Rect(0, 0, s.c().TextWidth("alpha") + 2, 0);
    s.c().DrawText("alpha beta", narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(narrow.Height(), 2 * one.Height());
    TRect tight = Rect(0, 0, 5, 0);
    s.c().DrawText("alphabet", tight, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(tight.Width(), s.c().TextWidth("alphabet"));
    TRect prefix = Rect(0, 0, 1000, 0), plain = prefix;
    s.c().DrawText("&File", prefix, DT_CALCRECT);
    s.c().DrawText("&File", plain, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_LT(prefix.Width(), plain.Width());
}
