#include "platform/wordproc/LineMetrics.h"

#include <QFont>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextBlock>
#include <QTextLayout>
#include <QtEndian>
#include <climits>
#include <cmath>
#include <map>

namespace wordproc {

namespace {

constexpr QChar OpenedBreak(0x200B);  // zero-width space

// To the text layout's fixed point, 1/64 pixel.
double Fixed(double px)
{
    return std::trunc(px * 64) / 64;
}

qint16 Signed(const QByteArray& table, int at)
{
    return qFromBigEndian<qint16>(table.constData() + at);
}

// The font's vertical metrics as word processors read them; false when
// its tables do not give them.
bool HeaderBox(const QRawFont& font, double pixels, LineBox& box)
{
    const QByteArray hhea = font.fontTable("hhea"), os2 = font.fontTable("OS/2");
    if (hhea.size() < 10 || font.unitsPerEm() <= 0)
        return false;
    int ascent = Signed(hhea, 4), descent = Signed(hhea, 6), gap = Signed(hhea, 8);
    if (os2.size() >= 74 && (qFromBigEndian<quint16>(os2.constData() + 62) & 0x80)) {
        // the font asks for its typographic metrics
        ascent = Signed(os2, 68), descent = Signed(os2, 70), gap = Signed(os2, 72);
    }
    if (ascent == 0 && descent == 0)
        return false;
    const double scale = pixels / font.unitsPerEm();
    box = {Fixed(ascent * scale), Fixed(-descent * scale), Fixed(gap * scale), Fixed(ascent * scale)};
    return true;
}

// Alike but for the rounding of a font engine: within a hundredth of the em.
bool Close(const LineBox& a, const LineBox& b, double pixels)
{
    const double e = pixels / 100;
    return std::abs(a.ascent - b.ascent) < e && std::abs(a.descent - b.descent) < e && std::abs(a.leading - b.leading) < e;
}

// The line gap stands above the ascent.
void Widen(LineBox& box, const LineBox& by)
{
    box.ascent = qMax(box.ascent, by.ascent + by.leading);
    box.descent = qMax(box.descent, by.descent);
    box.baseline = qMax(box.baseline, by.ascent);
}

}  // namespace

LineBox QtBox(const QTextLine& line)
{
    return {line.ascent(), line.descent(), line.leading(), line.ascent()};
}

const LineMeasure::Metrics& LineMeasure::ForFormat(const QTextCharFormat& format)
{
    static std::map<QString, Metrics> fonts;  // by font key, all run long
    const QFont font(format.font(), FDevice);
    const QString key = font.key();
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    const QRawFont raw = QRawFont::fromFont(font);
    const LineBox qt{raw.ascent(), raw.descent(), raw.leading(), raw.ascent()};
    LineBox header;
    // the size asked for, not the face's size rounded to whole pixels
    const double pixels = font.pointSizeF() > 0 ? font.pointSizeF() * FDevice->logicalDpiY() / 72 : font.pixelSize();
    const bool differs = HeaderBox(raw, pixels, header) && !Close(header, qt, pixels);
    return fonts.emplace(key, Metrics{differs ? header : qt, differs}).first->second;
}

const LineMeasure::Metrics& LineMeasure::ForFormat(int index, const QTextCharFormat& format)
{
    auto it = FByIndex.find(index);
    if (it == FByIndex.end())
        it = FByIndex.emplace(index, &ForFormat(format)).first;
    return *it->second;
}

bool LineMeasure::Begin(const QTextBlock& block)
{
    FSpans.clear();
    FSpan = 0;
    bool needed = block.text().contains(OpenedBreak);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const Metrics& m = ForFormat(f.charFormatIndex(), f.charFormat());
        FSpans.push_back({f.position() - block.position() + f.length(), &m});
        needed = needed || m.differs;
    }
    const Metrics& own = ForFormat(block.charFormatIndex(), block.charFormat());  // of an empty paragraph
    FSpans.push_back({INT_MAX, &own});
    return needed || (FSpans.size() == 1 && own.differs);
}

LineBox LineMeasure::Measure(const QTextLine& line)
{
    const int start = line.textStart(), end = start + qMax(1, line.textLength());
    while (FSpan + 1 < FSpans.size() && FSpans[FSpan].end <= start)
        ++FSpan;
    LineBox box;
    Widen(box, FSpans[FSpan].metrics->box);
    for (size_t i = FSpan + 1; i < FSpans.size() && FSpans[i - 1].end < end; ++i)
        Widen(box, FSpans[i].metrics->box);
    return box;
}

}  // namespace wordproc
