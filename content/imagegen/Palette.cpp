#include "Palette.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace art {

QFont Font(const QString& family, int pixelHeight, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

void Wash(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

void Rings(QPainter& p, QPointF c, qreal r, const QColor& colour, qreal width)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width));
    p.drawEllipse(QPointF(c.x() - r * 0.55, c.y()), r, r);
    p.drawEllipse(QPointF(c.x() + r * 0.55, c.y()), r, r);
    p.restore();
}

void Scales(QPainter& p, QPointF base, qreal h, const QColor& colour)
{
    p.save();
    p.setPen(QPen(colour, h / 40.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const qreal top = base.y() - h;
    const qreal arm = h * 0.55;
    p.drawLine(QPointF(base.x(), base.y()), QPointF(base.x(), top));
    p.drawLine(QPointF(base.x() - h * 0.25, base.y()), QPointF(base.x() + h * 0.25, base.y()));
    p.drawLine(QPointF(base.x() - arm, top + h * 0.08), QPointF(base.x() + arm, top + h * 0.08));
    for (int side = -1; side <= 1; side += 2) {
        const QPointF hook(base.x() + side * arm, top + h * 0.08);
        const QPointF left(hook.x() - h * 0.18, hook.y() + h * 0.4);
        const QPointF right(hook.x() + h * 0.18, hook.y() + h * 0.4);
        p.drawLine(hook, left);
        p.drawLine(hook, right);
        QPainterPath pan;
        pan.moveTo(left);
        pan.quadTo(QPointF(hook.x(), left.y() + h * 0.16), right);
        p.drawPath(pan);
    }
    p.drawEllipse(QPointF(base.x(), top), h / 30.0, h / 30.0);
    p.restore();
}

void Sheet(QPainter& p, const QRectF& r)
{
    p.save();
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(252, 252, 248));
    p.drawRect(r);
    p.setPen(QPen(QColor(150, 170, 200), 1));
    const qreal step = r.height() / 12.0;
    for (int i = 2; i < 11; ++i) {
        const qreal y = r.top() + i * step;
        const qreal right = (i == 10) ? r.left() + r.width() * 0.5 : r.right() - r.width() * 0.12;
        p.drawLine(QPointF(r.left() + r.width() * 0.12, y), QPointF(right, y));
    }
    p.restore();
}

void Title(QPainter& p, const QRect& r, const QString& text, const QFont& f,
           const QColor& colour, int flags)
{
    p.save();
    p.setFont(f);
    const int off = qMax(1, f.pixelSize() / 18);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(r.translated(off, off), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

} // namespace art
