#include "platform/vcl/Graphics.h"

#include "platform/base/Codec.h"
#include "platform/base/WholeWrite.h"
#include "platform/vcl/Canvas.h"

#include <QBuffer>
#include <QFileInfo>
#include <cmath>

namespace {

// The classic light-grey scheme.
TColor SystemRgb(int index)
{
    switch (index) {
    case 5: return clWhite;       // window
    case 8: return clBlack;       // window text
    case 13: return 0x800000;     // highlight
    case 15: return clSilver;     // button face
    case 16: return clGray;       // button shadow
    case 17: return clGray;       // grey text
    case 18: return clBlack;      // button text
    case 20: return clWhite;      // button highlight
    case 23: return clBlack;      // hint text
    case 24: return 0xE1FFFF;     // hint background
    default: return clBlack;
    }
}

}  // namespace

TColor ColorToRGB(TColor color)
{
    if (color < 0)
        return SystemRgb(color & 0xFF);
    return color & 0xFFFFFF;
}

QColor ToQColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

void InflateRect(TRect& r, int dx, int dy)
{
    r.Left -= dx;
    r.Top -= dy;
    r.Right += dx;
    r.Bottom += dy;
}

void OffsetRect(TRect& r, int dx, int dy)
{
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

void TBrush::SetColor(TColor color)
{
    FColor = color;
    if (FStyle == bsClear)
        FStyle = bsSolid;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// --- TFont ---

TFont::TFont(const TFont& other)
    : FName(other.FName), FHeight(other.FHeight), FStyle(other.FStyle), FColor(other.FColor)
{
}

TFont& TFont::operator=(const TFont& other)
{
    Assign(other);
    return *this;
}

void TFont::SetName(const std::string& name)
{
    if (name != FName) {
        FName = name;
        Changed();
    }
}

void TFont::SetHeight(int height)
{
    if (height != FHeight) {
        FHeight = height;
        Changed();
    }
}

int TFont::Size() const
{
    return -MulDiv(FHeight, 72, PixelsPerInch);
}

void TFont::SetSize(int points)
{
    SetHeight(-MulDiv(points, PixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style != FStyle) {
        FStyle = style;
        Changed();
    }
}

void TFont::SetColor(TColor color)
{
    if (color != FColor) {
        FColor = color;
        Changed();
    }
}

void TFont::Assign(const TFont& other)
{
    if (&other == this)
        return;
    FName = other.FName;
    FHeight = other.FHeight;
    FStyle = other.FStyle;
    FColor = other.FColor;
    Changed();
}

bool TFont::SameAs(const TFont& other) const
{
    return FName == other.FName && FHeight == other.FHeight && FStyle == other.FStyle
        && FColor == other.FColor;
}

QFont TFont::ToQFont() const
{
    // The old bitmap sans face stands in for its metric twin.
    const std::string family = FName == "MS Sans Serif" ? "Liberation Sans" : FName;
    QFont f(vcl::ToQ(family));
    f.setStyleHint(QFont::SansSerif);
    // A positive height counts the cell; the em is about 7/8 of it.
    const int px = FHeight < 0 ? -FHeight : (FHeight * 7 + 4) / 8;
    f.setPixelSize(px > 0 ? px : 11);
    f.setBold((FStyle & fsBold) != 0);
    f.setItalic((FStyle & fsItalic) != 0);
    f.setUnderline((FStyle & fsUnderline) != 0);
    f.setStrikeOut((FStyle & fsStrikeOut) != 0);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

// --- TBitmap ---

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height)
{
    if (width == Width() && height == Height())
        return;
    if (width <= 0 || height <= 0) {
        FImage = QImage();
    } else {
        QImage next(width, height, QImage::Format_RGB32);
        next.fill(FMonochrome ? Qt::black : Qt::white);
        FImage = next;
    }
    if (FCanvas)
        FCanvas->SetTarget(&FImage);
}

void TBitmap::SetMonochrome(bool mono)
{
    if (mono == FMonochrome)
        return;
    FMonochrome = mono;
    if (mono && !FImage.isNull()) {
        // Only white stays white.
        for (int y = 0; y < FImage.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(FImage.scanLine(y));
            for (int x = 0; x < FImage.width(); ++x)
                line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    if (FCanvas)
        FCanvas->SetMonochrome(mono);
}

void TBitmap::Assign(const TBitmap& other)
{
    if (&other == this)
        return;
    FMonochrome = other.FMonochrome;
    FImage = other.FImage.copy();
    if (FCanvas) {
        FCanvas->SetTarget(&FImage);
        FCanvas->SetMonochrome(FMonochrome);
    }
}

void TBitmap::SetImage(const QImage& image)
{
    FImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    FMonochrome = false;
    if (FCanvas) {
        FCanvas->SetTarget(&FImage);
        FCanvas->SetMonochrome(false);
    }
}

void TBitmap::SetImageAsIs(const QImage& image)
{
    FImage = image;
    FMonochrome = false;
    if (FCanvas) {
        FCanvas->SetTarget(&FImage);
        FCanvas->SetMonochrome(false);
    }
}

bool TBitmap::LoadFromFile(const QString& hostPath)
{
    QImage image;
    if (!image.load(hostPath))
        return false;
    SetImage(image);
    return true;
}

bool TBitmap::SaveToFile(const QString& hostPath) const
{
    // Encoded first, so that the file is replaced only by a whole picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const QByteArray format = QFileInfo(hostPath).suffix().toLatin1();
    buffer.open(QIODevice::WriteOnly);
    if (!FImage.save(&buffer, format.isEmpty() ? nullptr : format.constData()))
        return false;
    const std::string_view whole(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return vcl::WriteFileWhole(hostPath, whole) == 0;
}

TColor TBitmap::Pixel(int x, int y) const
{
    if (!FImage.valid(x, y))
        return clNone;
    return FromQColor(QColor(FImage.pixel(x, y)));
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>(&FImage);
        FCanvas->SetMonochrome(FMonochrome);
    }
    return FCanvas.get();
}
