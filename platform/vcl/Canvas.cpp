#include "platform/vcl/Canvas.h"

#include "platform/base/Codec.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace {

int FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<int>(q);
}

// The source pixel for destination offset d of n: a backwards extent
// (start past end) covers both its ends, so (w - 1, 0) mirrors all w.
int SourceAt(int start, int extent, int d, int n)
{
    if (extent > 0)
        return start + FloorDiv(static_cast<long long>(d) * extent, n);
    return start - FloorDiv(static_cast<long long>(d) * (1 - extent), n);
}

// One pixel of a raster operation. A source pixel that leaves the
// destination as it was (white under AND, black under OR) leaves it
// whole, so see-through destination pixels stay see-through.
QRgb Combine(std::uint32_t mode, QRgb d, QRgb s, bool sourceAlpha)
{
    if (mode == SRCAND)
        return (s & 0xFFFFFF) == 0xFFFFFF ? d : (d & s) | 0xFF000000u;
    if (mode == SRCPAINT)
        return (s & 0xFFFFFF) == 0 ? d : (d | s) | 0xFF000000u;
    return sourceAlpha ? s : s | 0xFF000000u;
}

Qt::BrushStyle HatchOf(TBrushStyle s)
{
    switch (s) {
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

int QtTextFlags(unsigned format)
{
    int f = Qt::AlignTop;
    if (format & DT_CENTER)
        f |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        f |= Qt::AlignRight;
    else
        f |= Qt::AlignLeft;
    if (format & DT_WORDBREAK)
        f |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        f |= Qt::TextExpandTabs;
    if (!(format & DT_NOPREFIX))
        f |= Qt::TextShowMnemonic;
    return f;
}

}  // namespace

TCanvas::TCanvas(QImage* target) : FTarget(target)
{
}

QRgb TCanvas::Rgb(TColor c) const
{
    if (FMono)
        return ColorToRGB(c) == clWhite ? 0xFFFFFFFFu : 0xFF000000u;
    return ToQColor(c).rgb();
}

bool TCanvas::Inside(int x, int y) const
{
    return FTarget && FTarget->valid(x, y) && (!FClipOn || FClip.contains(QPoint(x, y)));
}

bool TCanvas::Direct32() const
{
    switch (FTarget->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return true;
    default: return false;
    }
}

// The colours drawn are opaque, so in these formats a written word is
// what setPixel would store.
void TCanvas::Plot(int x, int y, QRgb rgb)
{
    if (!Inside(x, y))
        return;
    if (Direct32())
        reinterpret_cast<QRgb*>(FTarget->scanLine(y))[x] = rgb;
    else
        FTarget->setPixel(x, y, rgb);
}

// A one-pixel line along a row or a column, [from, to) in either
// direction, written as one run when nothing clips it but the image.
bool TCanvas::StraightLine(TPoint from, TPoint to, QRgb rgb)
{
    if ((from.X != to.X && from.Y != to.Y) || FClipOn || !Direct32())
        return false;
    // The covered pixels as a half-open range, whichever way it runs.
    auto span = [](int a, int b, int& lo, int& hi) {
        lo = a < b ? a : b + 1;
        hi = a < b ? b : a + 1;
    };
    int x0 = from.X, x1 = from.X + 1, y0 = from.Y, y1 = from.Y + 1;
    if (from.Y == to.Y)
        span(from.X, to.X, x0, x1);
    else
        span(from.Y, to.Y, y0, y1);
    FillRows(x0, y0, x1, y1, rgb);
    return true;
}

// [x0, x1) x [y0, y1), cut to the image, written through its bits (the
// image detached once, not at every row) in a 32-bit format.
void TCanvas::FillRows(int x0, int y0, int x1, int y1, QRgb rgb)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, FTarget->width());
    y1 = std::min(y1, FTarget->height());
    if (y0 >= y1 || x0 >= x1)
        return;
    uchar* bits = FTarget->bits();
    const qsizetype stride = FTarget->bytesPerLine();
    // The first row pixel by pixel, the others copied from it.
    QRgb* first = reinterpret_cast<QRgb*>(bits + y0 * stride) + x0;
    std::fill(first, first + (x1 - x0), rgb);
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(QRgb);
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + x0, first, bytes);
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (!FTarget || !FTarget->valid(x, y))
        return clNone;
    return FromQColor(QColor(FTarget->pixel(x, y)));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    Plot(x, y, Rgb(color));
}

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = FPenPos;
    FPenPos = {x, y};
    if (!FTarget || FTarget->isNull())
        return;
    if (Pen.Width > 1) {
        QPainter p(FTarget);
        ShapeBegin(p, true, false);
        p.drawLine(from.X, from.Y, x, y);
        return;
    }
    // One-pixel line without its end point.
    const QRgb rgb = Rgb(Pen.Color);
    if (from.X == x && from.Y == y)
        return;
    if (StraightLine(from, FPenPos, rgb))
        return;
    int cx = from.X, cy = from.Y;
    const int dx = std::abs(x - cx), dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
    int err = dx + dy;
    while (cx != x || cy != y) {
        Plot(cx, cy, rgb);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
}

void TCanvas::ShapeBegin(QPainter& p, bool outline, bool fill) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    if (FClipOn)
        p.setClipRegion(FClip);
    if (outline) {
        QPen pen{QColor(Rgb(Pen.Color))};
        pen.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);
        pen.setCosmetic(Pen.Width <= 1);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    if (fill && Brush.Style() != bsClear)
        p.setBrush(QBrush(QColor(Rgb(Brush.Color())), HatchOf(Brush.Style())));
    else
        p.setBrush(Qt::NoBrush);
}

void TCanvas::Rectangle(int l, int t, int r, int b)
{
    if (!FTarget || FTarget->isNull() || r - l < 1 || b - t < 1)
        return;
    QPainter p(FTarget);
    ShapeBegin(p, true, true);
    p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}

void TCanvas::FillRect(const TRect& r)
{
    if (!FTarget || FTarget->isNull() || r.Width() < 1 || r.Height() < 1)
        return;
    // A solid fill is the brush's colour in every pixel, as a painter
    // would write it.
    if (Brush.Style() == bsSolid && !FClipOn && Direct32()) {
        FillRows(r.Left, r.Top, r.Right, r.Bottom, Rgb(Brush.Color()));
        return;
    }
    QPainter p(FTarget);
    ShapeBegin(p, false, true);
    p.drawRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (!FTarget || FTarget->isNull() || points.empty())
        return;
    QPolygon poly;
    for (const TPoint& pt : points)
        poly << QPoint(pt.X, pt.Y);
    QPainter p(FTarget);
    ShapeBegin(p, true, true);
    p.drawPolygon(poly, Qt::OddEvenFill);
}

void TCanvas::RoundRect(int l, int t, int r, int b, int ew, int eh)
{
    if (!FTarget || FTarget->isNull())
        return;
    QPainter p(FTarget);
    ShapeBegin(p, true, true);
    p.drawRoundedRect(QRectF(l, t, r - l - 1, b - t - 1), ew / 2.0, eh / 2.0);
}

void TCanvas::Ellipse(int l, int t, int r, int b)
{
    if (!FTarget || FTarget->isNull())
        return;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    QPainter p(FTarget);
    ShapeBegin(p, true, true);
    p.drawEllipse(QRectF(l, t, r - l - 1, b - t - 1));
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& srcRect)
{
    const QImage* src = source.Target();
    const int w = dest.Width(), h = dest.Height();
    if (!FTarget || FTarget->isNull() || !src || src->isNull() || w <= 0 || h <= 0)
        return;
    const int sw = srcRect.Width(), sh = srcRect.Height();
    if (sw == 0 || sh == 0)
        return;
    const QImage from = src == FTarget ? src->copy() : *src;
    if (CopyRows(dest, source, from, srcRect))
        return;
    const QRgb bk = Rgb(FBkColor), fg = Rgb(FTextColor);
    const QRgb srcBk = source.Rgb(source.BkColor()) & 0xFFFFFF;
    for (int dy = 0; dy < h; ++dy) {
        const int sy = SourceAt(srcRect.Top, sh, dy, h);
        for (int dx = 0; dx < w; ++dx) {
            const int sx = SourceAt(srcRect.Left, sw, dx, w);
            const int x = dest.Left + dx, y = dest.Top + dy;
            if (!from.valid(sx, sy) || !Inside(x, y))
                continue;
            QRgb s = from.pixel(sx, sy);
            if (source.Monochrome() && !FMono)
                s = (s & 0xFFFFFF) == 0xFFFFFF ? bk : fg;
            else if (!source.Monochrome() && FMono)
                s = (s & 0xFFFFFF) == srcBk ? 0xFFFFFFFFu : 0xFF000000u;
            FTarget->setPixel(x, y, Combine(CopyMode, FTarget->pixel(x, y), s, from.hasAlphaChannel()));
        }
    }
}

// A copy of one opaque image onto another at the same size, unclipped:
// row by row, each pixel combined as the general path combines it.
bool TCanvas::CopyRows(const TRect& dest, const TCanvas& source, const QImage& from, const TRect& srcRect)
{
    if (dest.Width() != srcRect.Width() || dest.Height() != srcRect.Height() || FClipOn ||
        source.Monochrome() != FMono || from.format() != QImage::Format_RGB32 ||
        FTarget->format() != QImage::Format_RGB32)
        return false;
    // The part whose source and destination pixels both exist.
    const int dx0 = std::max({0, -dest.Left, -srcRect.Left});
    const int dy0 = std::max({0, -dest.Top, -srcRect.Top});
    const int dx1 = std::min({dest.Width(), FTarget->width() - dest.Left, from.width() - srcRect.Left});
    const int dy1 = std::min({dest.Height(), FTarget->height() - dest.Top, from.height() - srcRect.Top});
    if (dx0 >= dx1 || dy0 >= dy1)
        return true;
    const std::uint32_t mode = CopyMode;
    const uchar* sourceBits = from.constBits();
    uchar* bits = FTarget->bits();
    const qsizetype sourceStride = from.bytesPerLine(), stride = FTarget->bytesPerLine();
    for (int dy = dy0; dy < dy1; ++dy) {
        const QRgb* s = reinterpret_cast<const QRgb*>(sourceBits + (srcRect.Top + dy) * sourceStride);
        QRgb* d = reinterpret_cast<QRgb*>(bits + (dest.Top + dy) * stride);
        const int sx = srcRect.Left, x = dest.Left;
        if (mode != SRCAND && mode != SRCPAINT) {
            // An RGB32 pixel is 0xffRRGGBB already: the row is copied as
            // it stands, as Qt's own drawing copies it.
            std::memcpy(d + x + dx0, s + sx + dx0, static_cast<std::size_t>(dx1 - dx0) * sizeof(QRgb));
        } else {
            for (int dx = dx0; dx < dx1; ++dx)
                d[x + dx] = Combine(mode, d[x + dx] | 0xFF000000u, s[sx + dx] | 0xFF000000u, false);
        }
    }
    return true;
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap)
{
    CopyRect(Rect(x, y, x + bitmap.Width(), y + bitmap.Height()), *bitmap.Canvas(),
             Rect(0, 0, bitmap.Width(), bitmap.Height()));
}

void TCanvas::StretchDraw(const TRect& dest, TBitmap& bitmap)
{
    CopyRect(dest, *bitmap.Canvas(), Rect(0, 0, bitmap.Width(), bitmap.Height()));
}

namespace {

QFont CrispFont(const TFont& font)
{
    // Unsmoothed glyphs: every pixel is the font's colour or untouched.
    QFont f = font.ToQFont();
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// A font as the canvas writes with it, made once, and the widths and
// shaped glyphs of the texts written in it: the same few fonts and texts
// come back at every repaint (a progress bar's at every step).
struct TCrispFont {
    explicit TCrispFont(const TFont& font) : Font(CrispFont(font)), Metrics(Font) {}
    int Advance(const QString& text)
    {
        if (Advances.size() > 256)
            Advances.clear();
        const auto [at, fresh] = Advances.try_emplace(text);
        if (fresh)
            at->second = Metrics.horizontalAdvance(text);
        return at->second;
    }
    // The text shaped once for the device, its glyphs placed from the
    // start of its baseline.
    const QList<QGlyphRun>& Runs(const QString& text, const QPaintDevice* device)
    {
        if (Shaped.size() > 256)
            Shaped.clear();
        const auto [at, fresh] = Shaped.try_emplace({text, device->logicalDpiX(), device->logicalDpiY()});
        if (fresh) {
            QTextLayout layout(text, Font, device);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            at->second = layout.glyphRuns();
            for (QGlyphRun& run : at->second) {
                QList<QPointF> places = run.positions();
                for (QPointF& place : places)
                    place.ry() -= line.ascent();
                run.setPositions(places);
            }
        }
        return at->second;
    }
    QFont Font;
    QFontMetrics Metrics;
    std::map<QString, int> Advances;
    std::map<std::tuple<QString, int, int>, QList<QGlyphRun>> Shaped;
};

TCrispFont& Crisp(const TFont& font)
{
    // The colour is the pen's, not the font's. Never freed: the fonts'
    // faces go with the application, before static objects would.
    static auto* made = new std::map<std::tuple<std::string, int, TFontStyles>, TCrispFont>;
    return made->try_emplace({font.Name(), font.Height(), font.Style()}, font).first->second;
}

}  // namespace

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (!FTarget || FTarget->isNull())
        return;
    QPainter p(FTarget);
    if (FClipOn)
        p.setClipRegion(FClip);
    TCrispFont& f = Crisp(Font);
    p.setFont(f.Font);
    const QString s = vcl::ToQ(text);
    const int advance = f.Advance(s);
    if (Brush.Style() != bsClear)
        p.fillRect(QRect(x, y, advance, f.Metrics.height()), QColor(Rgb(Brush.Color())));
    p.setPen(QColor(Rgb(Font.Color())));
    for (const QGlyphRun& run : f.Runs(s, FTarget))
        p.drawGlyphRun(QPointF(x, y + f.Metrics.ascent()), run);
    FPenPos = {x + advance, y};
}

int TCanvas::TextWidth(const std::string& text) const
{
    return Crisp(Font).Advance(vcl::ToQ(text));
}

int TCanvas::TextHeight(const std::string& text) const
{
    (void)text;
    return Crisp(Font).Metrics.height();
}

int TCanvas::DrawText(const std::string& text, TRect& rect, unsigned format)
{
    const QFont f = CrispFont(Font);
    const QFontMetrics fm(f);
    const QString s = vcl::ToQ(text);
    const int flags = QtTextFlags(format);
    if (format & DT_CALCRECT) {
        const int width = (format & DT_WORDBREAK) ? std::max(rect.Width(), 1) : 1 << 20;
        const QRect br = fm.boundingRect(QRect(0, 0, width, 1 << 20), flags, s);
        rect.Right = rect.Left + br.width();
        rect.Bottom = rect.Top + (s.isEmpty() ? fm.height() : br.height());
        return rect.Height();
    }
    if (!FTarget || FTarget->isNull())
        return 0;
    QPainter p(FTarget);
    QRegion clip(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    p.setClipRegion(FClipOn ? clip.intersected(FClip) : clip);
    p.setFont(f);
    const QRect box(rect.Left, rect.Top, rect.Width(), rect.Height());
    if (FBkMode == OPAQUE && Brush.Style() != bsClear)
        p.fillRect(fm.boundingRect(box, flags, s), QColor(Rgb(FBkColor)));
    p.setPen(QColor(Rgb(Font.Color())));
    QRect used;
    p.drawText(box, flags, s, &used);
    return used.height();
}

void TCanvas::SetClipPolygon(const std::vector<TPoint>& points)
{
    QPolygon poly;
    for (const TPoint& pt : points)
        poly << QPoint(pt.X, pt.Y);
    FClip = QRegion(poly, Qt::WindingFill);
    FClipOn = true;
}

void TCanvas::ClearClip()
{
    FClip = QRegion();
    FClipOn = false;
}
