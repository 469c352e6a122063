// The glyph store: the pictures compiled into the program, their greyed
// look and their states as icons.
#include "platform/vcl/Buttons.h"

#include "platform/base/Exceptions.h"

#include <QDir>
#include <QPainter>

// Outside any namespace, as the resource's initialiser wants.
static void InitGlyphResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(glyphs);
        return true;
    }();
    (void)done;
}

namespace {

// Opaque pixels darker than this show in the greyed picture.
constexpr int DarkLimit = 216;

QImage WithTransparency(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull() || picture.hasAlphaChannel())
        return out;
    const QRgb clear = out.pixel(0, out.height() - 1);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == clear)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return out;
}

// One picture per state: a strip is cut into squares; a single picture
// serves for every state but the disabled one, which is greyed from it.
std::vector<QImage> States(const QImage& picture, int numGlyphs)
{
    const QImage clear = WithTransparency(picture);
    std::vector<QImage> states;
    const int edge = clear.height();
    const bool strip = numGlyphs > 1 && clear.width() == numGlyphs * edge;
    for (int i = 0; strip && i < numGlyphs; ++i)
        states.push_back(clear.copy(i * edge, 0, edge, edge));
    if (states.empty())
        states.push_back(clear);
    if (states.size() < 2)
        states.push_back(vcl::GreyedGlyph(states[0]));
    if (states.size() < 3)
        states.push_back(states[0]);
    if (states.size() < 4)
        states.push_back(states[0]);
    return states;
}

}  // namespace

namespace vcl {

QStringList GlyphNames()
{
    InitGlyphResource();
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/glyphs")).entryList(QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

QImage GlyphPicture(const QString& name)
{
    InitGlyphResource();
    const QImage picture(QStringLiteral(":/glyphs/") + name + QStringLiteral(".bmp"));
    if (name.isEmpty() || picture.isNull())
        throw EPropertyError("\"" + name.toStdString() + "\" is not a glyph of the program");
    return picture;
}

QImage GreyedGlyph(const QImage& picture)
{
    const QImage source = WithTransparency(picture);
    QImage out(source.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const auto dark = [&](int x, int y) {
        const QRgb c = source.pixel(x, y);
        return qAlpha(c) > 127 && qGray(c) < DarkLimit;
    };
    // The white shadow first, one pixel down and right; the grey over it.
    for (int y = 0; y + 1 < out.height(); ++y)
        for (int x = 0; x + 1 < out.width(); ++x)
            if (dark(x, y))
                out.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (dark(x, y))
                out.setPixel(x, y, qRgb(128, 128, 128));
    return out;
}

QIcon GlyphIcon(const QImage& picture, int numGlyphs)
{
    const std::vector<QImage> states = States(picture, numGlyphs);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(states[0]), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(states[1]), QIcon::Disabled, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(states[1]), QIcon::Disabled, QIcon::On);
    icon.addPixmap(QPixmap::fromImage(states[2]), QIcon::Selected, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(states[2]), QIcon::Active, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(states[3]), QIcon::Normal, QIcon::On);
    icon.addPixmap(QPixmap::fromImage(states[3]), QIcon::Active, QIcon::On);
    icon.addPixmap(QPixmap::fromImage(states[3]), QIcon::Selected, QIcon::On);
    return icon;
}

}  // namespace vcl
