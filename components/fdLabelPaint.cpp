// The label's measuring and painting.
#include "components/fdLabel.h"

unsigned TFdCustomLabel::DrawTextFlags() const
{
    unsigned f = DT_EXPANDTABS;
    if (FWordWrap)
        f |= DT_WORDBREAK;
    if (!FShowAccelChar)
        f |= DT_NOPREFIX;
    f |= FAlignment == taRightJustify ? DT_RIGHT : FAlignment == taCenter ? DT_CENTER : DT_LEFT;
    return f;
}

std::uint8_t TFdCustomLabel::ExtraDepth() const
{
    std::uint8_t d = 0;
    if (FclTextStyle == tsRaised || FclTextStyle == tsRecessed)
        d = static_cast<std::uint8_t>(2 * FclTextDepth);
    else if (FclTextStyle == tsStretched)
        d = FclTextDepth;
    if (FclShadowed) {
        d = static_cast<std::uint8_t>(d + FclShadowDepth);
        if (FclTextStyle == tsStretched)
            d = static_cast<std::uint8_t>(d + FclTextDepth);
    }
    return d;
}

TRect TFdCustomLabel::CalcTextRect() const
{
    TRect r = ClientRect();
    const std::string& caption = Caption();
    const bool blank = caption.empty() || (FShowAccelChar && caption == "&");
    const std::string text = blank ? std::string(1, ' ') : caption;
    TBitmap measure;
    measure.SetSize(1, 1);
    TCanvas& c = *measure.Canvas();
    c.Font.Assign(Font());
    c.DrawText(text, r, DrawTextFlags() | DT_CALCRECT);
    return Rect(0, 0, r.Right - r.Left, r.Bottom - r.Top);
}

void TFdCustomLabel::AdjustBounds()
{
    if ((ComponentState() & csReading) || !FAutoSize)
        return;
    const TRect r = CalcTextRect();
    int w = r.Width(), h = r.Height();
    const int d = ExtraDepth();
    if (d != 0) {
        w += d + 1;
        h += d + 1;
        if (FclTextStyle == tsStretched)
            h += 1;
    }
    const int left = FAlignment == taRightJustify ? Left() + Width() - w : Left();
    if (left == Left() && w == Width() && h == Height())
        return;
    SetBounds(left, Top(), w, h);
}

TRect TFdCustomLabel::TextRect() const
{
    int l = 0, t = 0, rt = 0, b = 0;
    const int depth = FclTextDepth;
    if (FclTextStyle == tsRaised || FclTextStyle == tsRecessed) {
        l = t = rt = b = depth;
    } else if (FclTextStyle == tsStretched) {
        switch (FclStretchDir) {
        case tsdDownRight: rt = b = depth; break;
        case tsdDownLeft: l = b = depth; break;
        case tsdUpLeft: l = t = depth; break;
        case tsdUpRight: t = rt = depth; break;
        }
    }
    if (FclShadowed) {
        const int grow = FclShadowDepth + (FclTextStyle == tsStretched ? depth : 0);
        rt += grow;
        b += grow;
    }
    return Rect(l, t, ClientWidth() - rt, ClientHeight() - b);
}

void TFdCustomLabel::Extrude(TCanvas& canvas, const TRect& start, TTextExtrudeDirection direction,
                             const std::string& text, unsigned flags)
{
    const TPoint step = GetExtrudeOffset(direction);
    TRect r = start;
    int counter = 0;
    for (int i = 0; i < FclTextDepth; ++i) {
        OffsetRect(r, step.X, step.Y);
        canvas.DrawText(text, r, flags);
        // Every fourth step one more purely vertical one.
        if (++counter == 4) {
            OffsetRect(r, 0, step.Y);
            canvas.DrawText(text, r, flags);
            counter = 0;
        }
    }
}

void TFdCustomLabel::DrawLayers(TCanvas& canvas, const std::string& text, unsigned flags)
{
    TRect t = TextRect();
    if (!Transparent()) {
        canvas.Brush.SetStyle(bsSolid);
        canvas.Brush.SetColor(Color());
        canvas.FillRect(ClientRect());
    }
    canvas.Brush.SetStyle(bsClear);
    if (text.empty())
        return;
    if (FclShadowed) {
        TRect s = t;
        if (FclTextStyle == tsStretched) {
            if (FclStretchDir == tsdDownRight || FclStretchDir == tsdUpRight)
                OffsetRect(s, FclTextDepth, 0);
            if (FclStretchDir == tsdDownRight || FclStretchDir == tsdDownLeft)
                OffsetRect(s, 0, FclTextDepth);
        }
        OffsetRect(s, FclShadowDepth, FclShadowDepth);
        canvas.Font.SetColor(FclShadowColor);
        if (FclTextStyle == tsStretched)
            Extrude(canvas, s, FclStretchDir, text, flags);
        else
            canvas.DrawText(text, s, flags);
    }
    switch (FclTextStyle) {
    case tsStretched:
        canvas.Font.SetColor(FclTextColorUpper);
        Extrude(canvas, t, FclStretchDir, text, flags);
        break;
    case tsRecessed:
        canvas.Font.SetColor(FclTextColorLower);
        Extrude(canvas, t, tsdDownRight, text, flags);
        canvas.Font.SetColor(FclTextColorUpper);
        Extrude(canvas, t, tsdUpLeft, text, flags);
        break;
    case tsRaised:
        canvas.Font.SetColor(FclTextColorUpper);
        Extrude(canvas, t, tsdUpLeft, text, flags);
        canvas.Font.SetColor(FclTextColorLower);
        Extrude(canvas, t, tsdDownRight, text, flags);
        break;
    case tsFlat:
        break;
    }
    canvas.Font.SetColor(Enabled() ? FclTextColor : clGrayText);
    canvas.DrawText(text, t, flags);
}

void TFdCustomLabel::Paint()
{
    const std::string text = Caption();
    const unsigned flags = DrawTextFlags();
    Canvas()->Font.Assign(Font());
    if (FclTextDepth >= 2 && FclTextStyle != tsFlat)
        PaintBuffered(text, flags);
    else
        DrawLayers(*Canvas(), text, flags);
}

void TFdCustomLabel::PaintBuffered(const std::string& text, unsigned flags)
{
    TBitmap buffer;
    if (Transparent())
        buffer.SetImageAsIs(Canvas()->Target()->copy(0, 0, ClientWidth(), ClientHeight()));
    else
        buffer.SetSize(ClientWidth(), ClientHeight());
    if (buffer.Empty())
        return;
    buffer.Canvas()->Font.Assign(Canvas()->Font);
    DrawLayers(*buffer.Canvas(), text, flags);
    Canvas()->CopyMode = SRCCOPY;
    Canvas()->Draw(0, 0, buffer);
}
