#include "Glyphs.h"

#include "Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

using namespace art;

namespace {

using Painter = std::function<void(QPainter&, qreal)>;

// The buttons show their pictures on the grey face of the window, so the
// transparent parts are drawn in that grey.
const QColor Face{192, 192, 192};

void Tick(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0, 150, 0), s / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{s * 0.2, s * 0.55}, {s * 0.42, s * 0.78}, {s * 0.82, s * 0.25}}));
}

void Cross(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(200, 0, 0), s / 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
    p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
}

void Arrow(QPainter& p, qreal s, bool right)
{
    QPolygonF a({{0.15, 0.4}, {0.55, 0.4}, {0.55, 0.2}, {0.88, 0.5}, {0.55, 0.8}, {0.55, 0.6}, {0.15, 0.6}});
    for (QPointF& pt : a)
        pt = QPointF((right ? pt.x() : 1 - pt.x()) * s, pt.y() * s);
    p.setPen(QPen(Navy, 1));
    p.setBrush(QColor(40, 90, 200));
    p.drawPolygon(a);
}

void Door(QPainter& p, qreal s)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(110, 70, 40));
    p.drawRect(QRectF(s * 0.25, s * 0.12, s * 0.5, s * 0.78));
    p.setBrush(QColor(230, 200, 120));
    p.drawPolygon(QPolygonF({{s * 0.25, s * 0.12}, {s * 0.5, s * 0.2}, {s * 0.5, s * 0.98}, {s * 0.25, s * 0.9}}));
    p.setBrush(Gold);
    p.drawEllipse(QPointF(s * 0.44, s * 0.55), s * 0.03, s * 0.03);
}

void Film(QPainter& p, qreal s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRect(QRectF(s * 0.12, s * 0.2, s * 0.76, s * 0.6));
    p.setBrush(Cream);
    for (int i = 0; i < 5; ++i) {
        p.drawRect(QRectF(s * (0.17 + i * 0.14), s * 0.24, s * 0.07, s * 0.07));
        p.drawRect(QRectF(s * (0.17 + i * 0.14), s * 0.69, s * 0.07, s * 0.07));
    }
    p.setBrush(QColor(80, 160, 220));
    p.drawRect(QRectF(s * 0.2, s * 0.35, s * 0.6, s * 0.3));
}

void Document(QPainter& p, qreal s)
{
    Sheet(p, QRectF(s * 0.2, s * 0.08, s * 0.55, s * 0.82));
}

void Create(QPainter& p, qreal s)
{
    Document(p, s);
    p.setPen(QPen(Rose, s / 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.5, s * 0.85), QPointF(s * 0.9, s * 0.4));
}

void Play(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0, 100, 0), 1));
    p.setBrush(QColor(0, 190, 0));
    p.drawPolygon(QPolygonF({{s * 0.3, s * 0.18}, {s * 0.82, s * 0.5}, {s * 0.3, s * 0.82}}));
}

void Pause(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(140, 120, 0), 1));
    p.setBrush(QColor(240, 210, 0));
    p.drawRect(QRectF(s * 0.25, s * 0.2, s * 0.18, s * 0.6));
    p.drawRect(QRectF(s * 0.57, s * 0.2, s * 0.18, s * 0.6));
}

void Rewind(QPainter& p, qreal s)
{
    p.setPen(QPen(Navy, 1));
    p.setBrush(QColor(40, 90, 220));
    p.drawPolygon(QPolygonF({{s * 0.5, s * 0.2}, {s * 0.12, s * 0.5}, {s * 0.5, s * 0.8}}));
    p.drawPolygon(QPolygonF({{s * 0.88, s * 0.2}, {s * 0.5, s * 0.5}, {s * 0.88, s * 0.8}}));
}

void Stop(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(220, 0, 0));
    p.drawRect(QRectF(s * 0.22, s * 0.22, s * 0.56, s * 0.56));
}

void Tools(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(90, 90, 100), s / 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.2, s * 0.85), QPointF(s * 0.8, s * 0.2));   // wrench shaft
    p.setPen(QPen(QColor(150, 90, 40), s / 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.2, s * 0.2), QPointF(s * 0.75, s * 0.82));  // hammer handle
    p.setPen(QPen(Ink, s / 8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(s * 0.08, s * 0.32), QPointF(s * 0.32, s * 0.1)); // hammer head
    p.setPen(QPen(QColor(200, 40, 40), s / 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.5, s * 0.92), QPointF(s * 0.5, s * 0.5));   // screwdriver
}

void Printer(QPainter& p, qreal s)
{
    Sheet(p, QRectF(s * 0.3, s * 0.08, s * 0.4, s * 0.4));
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.42, s * 0.8, s * 0.35), s * 0.06, s * 0.06);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.28, s * 0.7, s * 0.44, s * 0.2));
}

void Disk(QPainter& p, qreal s)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Navy);
    p.drawRect(QRectF(s * 0.15, s * 0.15, s * 0.7, s * 0.7));
    p.setBrush(QColor(220, 220, 230));
    p.drawRect(QRectF(s * 0.3, s * 0.15, s * 0.4, s * 0.25));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.25, s * 0.52, s * 0.5, s * 0.33));
}

void RingsGlyph(QPainter& p, qreal s)
{
    Rings(p, QPointF(s * 0.5, s * 0.5), s * 0.2, Gold, s / 14);
}

void Broken(QPainter& p, qreal s)
{
    RingsGlyph(p, s);
    p.setPen(QPen(Rose, s / 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.5, s * 0.1), QPointF(s * 0.5, s * 0.9));
}

QImage Draw(int edge, const Painter& paint)
{
    QImage img(edge, edge, QImage::Format_RGB32);
    img.fill(Face);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, edge);
    return img;
}

} // namespace

namespace glyphs {

std::vector<Glyph> All(int edge)
{
    const std::vector<std::pair<QString, Painter>> set = {
        {QStringLiteral("ok"), Tick},
        {QStringLiteral("cancel"), Cross},
        {QStringLiteral("next"), [](QPainter& p, qreal s) { Arrow(p, s, true); }},
        {QStringLiteral("back"), [](QPainter& p, qreal s) { Arrow(p, s, false); }},
        {QStringLiteral("exit"), Door},
        {QStringLiteral("video"), Film},
        {QStringLiteral("create"), Create},
        {QStringLiteral("select"), [](QPainter& p, qreal s) { Document(p, s); Tick(p, s); }},
        {QStringLiteral("play"), Play},
        {QStringLiteral("pause"), Pause},
        {QStringLiteral("rewind"), Rewind},
        {QStringLiteral("stop"), Stop},
        {QStringLiteral("sysinfo"), Tools},
        {QStringLiteral("print"), Printer},
        {QStringLiteral("save"), Disk},
        {QStringLiteral("marriage"), RingsGlyph},
        {QStringLiteral("divorce"), Broken},
        {QStringLiteral("document"), Document},
    };
    std::vector<Glyph> out;
    for (const auto& [name, paint] : set)
        out.push_back({name, Draw(edge, paint)});
    return out;
}

} // namespace glyphs
