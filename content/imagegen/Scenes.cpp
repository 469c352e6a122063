#include "Scenes.h"

#include "Palette.h"

#include <QPainter>

using namespace art;

namespace {

QImage Canvas(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// Faint rings scattered on a grid, the recurring motif of the set.
void RingPattern(QPainter& p, QSize size, int cell, const QColor& colour)
{
    for (int y = cell / 2, row = 0; y < size.height() + cell; y += cell, ++row)
        for (int x = (row % 2) ? cell : cell / 2; x < size.width() + cell; x += cell)
            Rings(p, QPointF(x, y), cell * 0.16, colour, qMax(1.0, cell / 60.0));
}

} // namespace

namespace scenes {

QRect BackgroundShownPart(QSize size)
{
    return QRect(QPoint(0, 0), size - BackgroundHiddenStrip);
}

QImage Background(QSize size)
{
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Wash(p, img.rect(), Navy, Teal);
    RingPattern(p, size, size.width() / 8, QColor(255, 255, 255, 22));
    // The drawing keeps to the part that every window shows.
    const int s = size.height();
    const int foot = BackgroundShownPart(size).bottom() - s / 48;
    Scales(p, QPointF(size.width() * 0.72, foot), s * 0.42, QColor(212, 170, 64, 90));
    QRect band(s / 24, foot - s / 6, size.width() / 2, s / 6);
    Title(p, band.adjusted(0, 0, 0, -band.height() / 2), QStringLiteral("Corvanta Kyr"),
          Font(QStringLiteral("Liberation Serif"), s / 14, true), Cream, Qt::AlignLeft | Qt::AlignVCenter);
    Title(p, band.adjusted(0, band.height() / 2, 0, 0), QStringLiteral("Marriage & Divorce"),
          Font(QStringLiteral("Liberation Sans"), s / 26), Gold, Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

QImage Splash(QSize size)
{
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Wash(p, img.rect(), Cream, QColor(222, 212, 186));
    const int w = size.width(), h = size.height();
    p.fillRect(QRect(0, 0, w, h / 3), Navy);
    Rings(p, QPointF(w / 2.0, h * 0.56), h * 0.11, Gold, h / 60.0);
    Title(p, QRect(0, h / 20, w, h / 6), QStringLiteral("Corvanta"),
          Font(QStringLiteral("Liberation Serif"), h / 7, true), Gold);
    Title(p, QRect(0, h / 5, w, h / 10), QStringLiteral("Kyr:  Marriage & Divorce"),
          Font(QStringLiteral("Liberation Sans"), h / 16), Cream);
    p.setFont(Font(QStringLiteral("Liberation Sans"), h / 24));
    p.setPen(Ink);
    p.drawText(QRect(0, h * 3 / 4, w, h / 10), Qt::AlignCenter,
               QStringLiteral("Legal forms for your own use, step by step"));
    p.setFont(Font(QStringLiteral("Liberation Sans"), h / 34));
    p.setPen(QColor(90, 90, 100));
    p.drawText(QRect(0, h * 17 / 20, w, h / 10), Qt::AlignCenter, QStringLiteral("Starting, please wait..."));
    return img;
}

QImage AboutBack(QSize size)
{
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Wash(p, img.rect(), QColor(70, 78, 96), QColor(150, 156, 170));
    RingPattern(p, size, size.width() / 6, QColor(255, 255, 255, 30));
    return img;
}

QImage AboutPicture(QSize size)
{
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    Wash(p, img.rect(), QColor(220, 230, 240), QColor(180, 196, 214));
    Sheet(p, QRectF(w * 0.12, h * 0.12, w * 0.38, h * 0.72));
    Sheet(p, QRectF(w * 0.2, h * 0.18, w * 0.38, h * 0.72));
    Rings(p, QPointF(w * 0.74, h * 0.4), h * 0.12, Gold, h / 40.0);
    Scales(p, QPointF(w * 0.74, h * 0.9), h * 0.36, Navy);
    return img;
}

QImage TitleCard(QSize size, const QString& heading, const QString& line)
{
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    Wash(p, img.rect(), Navy, Teal);
    Rings(p, QPointF(w / 2.0, h * 0.24), h * 0.09, Gold, h / 70.0);
    p.setFont(Font(QStringLiteral("Liberation Serif"), h / 9, true));
    p.setPen(Cream);
    p.drawText(QRect(w / 20, h * 2 / 5, w * 9 / 10, h / 4), Qt::AlignCenter | Qt::TextWordWrap, heading);
    p.setFont(Font(QStringLiteral("Liberation Sans"), h / 16));
    p.setPen(Gold);
    p.drawText(QRect(w / 20, h * 13 / 20, w * 9 / 10, h / 4), Qt::AlignCenter | Qt::TextWordWrap, line);
    p.setFont(Font(QStringLiteral("Liberation Sans"), h / 22));
    p.setPen(QColor(200, 210, 220));
    p.drawText(QRect(0, h * 9 / 10, w, h / 10), Qt::AlignCenter, QStringLiteral("Corvanta Kyr demo"));
    return img;
}

} // namespace scenes
