#pragma once
// Colours and small painting helpers shared by every picture of the demo set.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

namespace art {

inline const QColor Navy{18, 32, 74};
inline const QColor Teal{20, 96, 112};
inline const QColor Cream{246, 240, 222};
inline const QColor Gold{212, 170, 64};
inline const QColor Ink{30, 30, 40};
inline const QColor Rose{176, 58, 74};

QFont Font(const QString& family, int pixelHeight, bool bold = false);

// A vertical two-colour wash over the whole of r.
void Wash(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom);

// Two interlocking rings centred at c, each of radius r.
void Rings(QPainter& p, QPointF c, qreal r, const QColor& colour, qreal width);

// A balance scale with its pillar's foot at base, overall height h.
void Scales(QPainter& p, QPointF base, qreal h, const QColor& colour);

// A sheet of paper with ruled lines, its top-left corner at r.topLeft().
void Sheet(QPainter& p, const QRectF& r);

// Text centred in r, with a soft dark shadow so it reads on any wash.
void Title(QPainter& p, const QRect& r, const QString& text, const QFont& f,
           const QColor& colour, int flags = Qt::AlignCenter);

} // namespace art
