#include "platform/entry/Notebook.h"

#include <QPainter>
#include <QStyle>

namespace {

// The raised edge of the classic look: highlight on the top and left,
// shadow on the right (and bottom when closed).
void RaisedEdge(QPainter& p, const QRect& r, const QColor& light, const QColor& dark, bool bottom)
{
    p.setPen(light);
    p.drawLine(r.left(), r.bottom(), r.left(), r.top() + 2);
    p.drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
    p.drawPoint(r.left() + 1, r.top() + 1);
    p.setPen(dark);
    p.drawLine(r.right(), r.top() + 2, r.right(), r.bottom());
    p.drawPoint(r.right() - 1, r.top() + 1);
    if (bottom)
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

}  // namespace

// --- The tab row ---

QSize TOvcTabBar::tabSizeHint(int index) const
{
    if (TabSize.width() > 0 && TabSize.height() > 0)
        return TabSize;
    return QTabBar::tabSizeHint(index);
}

void TOvcTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Face));
    // The active tab last, so that it stands over its neighbours' edges.
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            PaintTab(p, i);
    if (currentIndex() >= 0)
        PaintTab(p, currentIndex());
}

void TOvcTabBar::PaintTab(QPainter& p, int index) const
{
    const bool active = index == currentIndex();
    QRect r = tabRect(index);
    // An inactive tab stands two pixels lower; the page's edge closes it.
    if (!active)
        r.adjust(0, 2, 0, 0);
    p.fillRect(r, ToQColor(Face));
    RaisedEdge(p, r, ToQColor(Highlight), ToQColor(Shadow), false);
    // The notebook's font, however the window set it.
    QFont f = parentWidget() ? parentWidget()->font() : font();
    f.setBold(active);
    p.setFont(f);
    p.setPen(ToQColor(isTabEnabled(index) ? Text : Shadow));
    p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, tabText(index));
    if (active && hasFocus()) {
        QPen dots(ToQColor(Text));
        dots.setStyle(Qt::DotLine);
        p.setPen(dots);
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

// --- The notebook ---

TOvcNotebook::TOvcNotebook(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new TOvcTabBar(this));
    setDocumentMode(false);
    setUsesScrollButtons(false);
    connect(this, &QTabWidget::currentChanged, this, [this] { update(); });
    Recolor();
}

void TOvcNotebook::SetTabWidth(int width)
{
    Bar()->TabSize.setWidth(width);
    Bar()->updateGeometry();
    setTabPosition(tabPosition());  // lays the row out again
}

void TOvcNotebook::SetTabHeight(int height)
{
    Bar()->TabSize.setHeight(height);
    Bar()->updateGeometry();
    setTabPosition(tabPosition());
}

void TOvcNotebook::SetColor(TColor c)
{
    Bar()->Face = c;
    Recolor();
}

void TOvcNotebook::SetHighlightColor(TColor c)
{
    Bar()->Highlight = c;
    Recolor();
}

void TOvcNotebook::SetShadowColor(TColor c)
{
    Bar()->Shadow = c;
    Recolor();
}

void TOvcNotebook::SetTabTextColor(TColor c)
{
    Bar()->Text = c;
    Recolor();
}

void TOvcNotebook::Recolor()
{
    // The pages show the face colour behind their controls.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(Bar()->Face));
    setPalette(pal);
    setAutoFillBackground(true);
    Bar()->update();
    update();
}

QRect TOvcNotebook::TabRect(int index) const
{
    return Bar()->tabRect(index).translated(Bar()->pos());
}

void TOvcNotebook::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int top = Bar()->geometry().bottom() + 1;
    const QRect pane(0, top, width(), height() - top);
    p.fillRect(rect(), ToQColor(Bar()->Face));
    p.setPen(ToQColor(Bar()->Highlight));
    p.drawLine(pane.topLeft(), pane.bottomLeft());
    p.drawLine(pane.topLeft(), pane.topRight());
    p.setPen(ToQColor(Bar()->Shadow));
    p.drawLine(pane.topRight(), pane.bottomRight());
    p.drawLine(pane.bottomLeft(), pane.bottomRight());
    // The active tab opens onto its page.
    const QRect active = TabRect(currentIndex());
    if (currentIndex() >= 0)
        p.fillRect(QRect(active.left() + 1, top, active.width() - 2, 1), ToQColor(Bar()->Face));
}
