// The balloon window: placing at a corner of the mouse, and painting.
#include "components/DrawUtil.h"
#include "components/HlpCloud.h"
#include "platform/vcl/Screen.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

bool RightSide(THelpCloudCorner c)
{
    return c == LowerRight || c == UpperRight;
}

bool UpperHalf(THelpCloudCorner c)
{
    return c == UpperLeft || c == UpperRight;
}

}  // namespace

TPoint TMyHintWindow::HintPoint() const
{
    const QPoint local(FHintInfo.CursorPos.X, FHintInfo.CursorPos.Y);
    const QPoint p = FHintControl ? FHintControl->mapToGlobal(local) : local;
    return {p.x(), p.y()};
}

void TMyHintWindow::ActivateHint(TRect Rect, const std::string& Hint)
{
    Caption = Hint;
    if (OnSetHintRect)
        OnSetHintRect(this, Canvas(), Rect, Caption, FDrawCorner);
    setGeometry(Rect.Left, Rect.Top, std::max(Rect.Width(), 1), std::max(Rect.Height(), 1));
    InflateRect(Rect, 13, 13);
    const TPoint p = HintPoint();
    OffsetRect(Rect, p.X - Rect.Left, p.Y - Rect.Top);
    int w = std::max(Rect.Width(), 55);
    int h = Rect.Height();
    if (OnSetWinSize) {
        OnSetWinSize(this, Canvas(), w, h, Caption, FDrawCorner);
        w = std::max(w, 55);
    }
    FDrawCorner = Corner;
    int x = RightSide(Corner) ? p.X + 1 : p.X - w - 1;
    int y = UpperHalf(Corner) ? p.Y - h : p.Y;
    const int sw = Screen ? Screen->Width() : 1024, sh = Screen ? Screen->Height() : 768;
    if (y < 0) {
        FDrawCorner = Corner == UpperRight ? LowerRight : LowerLeft;
        y = p.Y;
    }
    if (y + h > sh) {
        FDrawCorner = FDrawCorner == LowerRight ? UpperRight : UpperLeft;
        y = p.Y - h;
    }
    if (x + w > sw) {
        FDrawCorner = FDrawCorner == LowerRight ? LowerLeft : UpperLeft;
        x = p.X - w - 1;
    }
    if (x < 0) {
        FDrawCorner = FDrawCorner == LowerLeft ? LowerRight : UpperRight;
        x = p.X + 1;
    }
    PlaceTopmost(x, y, w, h);
    FShowing = true;
}

bool TMyHintWindow::IsHintMsg(const TMessage& Msg)
{
    const unsigned m = Msg.Msg;
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || m == CM_ACTIVATE || m == CM_DEACTIVATE
        || m == CM_APPKEYDOWN || m == CM_APPSYSCOMMAND || m == WM_COMMAND
        || (m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK);
}

void TMyHintWindow::WndProc(TMessage& message)
{
    const unsigned m = message.Msg;
    if (m == WM_SETFOCUS)
        return;  // the balloon never keeps the focus
    if (m == WM_ERASEBKGND) {
        message.Result = 1;
        return;
    }
    if (m == WM_MOUSEMOVE) {
        if (FShowing) {
            const QPoint corner(FHintInfo.CursorPos.X - 2, FHintInfo.CursorPos.Y - 2);
            const QPoint global = FHintControl ? FHintControl->mapToGlobal(corner) : corner;
            const QPoint origin = mapFromGlobal(global);
            const QRect hot(origin, QSize(4, 4));
            if (!hot.contains(MouseX(message.LParam), MouseY(message.LParam))) {
                FShowing = false;
                if (Application)
                    Application->CancelHint();
            }
        }
        PassToHintControl(message);
        return;
    }
    if (m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK)
        PassToHintControl(message);
}

void TMyHintWindow::PassToHintControl(const TMessage& message)
{
    QWidget* control = FHintControl;
    if (!control)
        return;
    const QPoint global = mapToGlobal(QPoint(MouseX(message.LParam), MouseY(message.LParam)));
    const QPointF local = control->mapFromGlobal(global);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    if (message.Msg != WM_MOUSEMOVE) {
        const unsigned k = (message.Msg - WM_LBUTTONDOWN) % 3;
        const unsigned b = (message.Msg - WM_LBUTTONDOWN) / 3;
        type = k == 0 ? QEvent::MouseButtonPress : k == 1 ? QEvent::MouseButtonRelease : QEvent::MouseButtonDblClick;
        button = b == 0 ? Qt::LeftButton : b == 1 ? Qt::RightButton : Qt::MiddleButton;
    }
    QMouseEvent e(type, local, QPointF(global), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &e);
}

void TMyHintWindow::Paint()
{
    TCanvas& c = *Canvas();
    c.Brush.SetColor(Color);
    c.Pen.Color = clBlack;
    c.Pen.Width = 1;
    c.Font.Assign(Font);
    TRect r = Rect(0, 0, width(), height());
    InflateRect(r, -13, -13);
    DrawBalloon(c, r);
}

void TMyHintWindow::DrawBalloon(TCanvas& canvas, TRect r)
{
    const TRect c = Rect(0, 0, width(), height());
    TRect b = r;
    InflateRect(b, 5, 5);
    switch (FDrawCorner) {
    case LowerRight: OffsetRect(b, c.Right - b.Right, c.Bottom - b.Bottom); break;
    case LowerLeft: OffsetRect(b, c.Left - b.Left, c.Bottom - b.Bottom); break;
    case UpperLeft: OffsetRect(b, c.Left - b.Left, c.Top - b.Top); break;
    case UpperRight: OffsetRect(b, c.Right - b.Right, c.Top - b.Top); break;
    }
    if (OnSetHintRect)
        OnSetHintRect(this, &canvas, b, Caption, FDrawCorner);
    if (FHelpCloud && FHelpCloud->Bitmaps()->AnyPresent()) {
        DrawCloudBitmap(canvas);
    } else {
        canvas.RoundRect(b.Left, b.Top, b.Right, b.Bottom, 20, 20);
        DrawTail(canvas, c, b);
    }
    DrawCaption(canvas, b);
}

void TMyHintWindow::DrawTail(TCanvas& canvas, const TRect& c, const TRect& b)
{
    if (Style == Bubble) {
        struct Circles { TRect small, large; };
        Circles k;
        switch (FDrawCorner) {
        case LowerRight:
            k = {Rect(c.Left, c.Top, c.Left + 8, c.Top + 8), Rect(c.Left + 6, c.Top + 7, c.Left + 22, b.Top + 3)};
            break;
        case LowerLeft:
            k = {Rect(c.Right - 8, c.Top, c.Right, c.Top + 8), Rect(c.Right - 22, c.Top + 7, c.Right - 6, b.Top + 3)};
            break;
        case UpperLeft:
            k = {Rect(c.Right - 8, c.Bottom - 8, c.Right, c.Bottom),
                 Rect(c.Right - 22, b.Bottom - 3, c.Right - 6, c.Bottom - 7)};
            break;
        case UpperRight:
            k = {Rect(c.Left, c.Bottom - 8, c.Left + 8, c.Bottom),
                 Rect(c.Left + 6, b.Bottom - 3, c.Left + 22, c.Bottom - 7)};
            break;
        }
        canvas.Ellipse(k.small.Left, k.small.Top, k.small.Right, k.small.Bottom);
        canvas.Ellipse(k.large.Left, k.large.Top, k.large.Right, k.large.Bottom);
        return;
    }
    TPoint tip, nearEnd, farEnd;
    TRect erase;
    switch (FDrawCorner) {
    case LowerRight:
        tip = {c.Left + 2, c.Top + 2};
        nearEnd = {b.Left + 4, b.Top + 1};
        farEnd = {b.Left + 28, b.Top + 1};
        erase = Rect(b.Left + 5, b.Top + 1, b.Left + 29, b.Top + 2);
        break;
    case LowerLeft:
        tip = {c.Right - 2, c.Top + 2};
        nearEnd = {b.Right - 4, b.Top + 1};
        farEnd = {b.Right - 28, b.Top + 1};
        erase = Rect(b.Right - 28, b.Top + 1, b.Right - 5, b.Top + 2);
        break;
    case UpperLeft:
        tip = {c.Right - 2, c.Bottom - 2};
        nearEnd = {b.Right - 5, b.Bottom - 2};
        farEnd = {b.Right - 28, b.Bottom - 2};
        erase = Rect(b.Right - 28, b.Bottom - 3, b.Right - 5, b.Bottom - 1);
        break;
    case UpperRight:
        tip = {c.Left + 2, c.Bottom - 2};
        nearEnd = {b.Left + 5, b.Bottom - 2};
        farEnd = {b.Left + 28, b.Bottom - 2};
        erase = Rect(b.Left + 6, b.Bottom - 3, b.Left + 29, b.Bottom - 1);
        break;
    }
    canvas.Polygon({tip, nearEnd, farEnd});
    canvas.FillRect(erase);
}

void TMyHintWindow::DrawCaption(TCanvas& canvas, const TRect& body)
{
    TRect t = body;
    InflateRect(t, -5, -5);
    const int former = canvas.BkMode();
    canvas.SetBkMode(TRANSPARENT);
    const unsigned align = Alignment == TTextAlignment::taCenter ? DT_CENTER
        : Alignment == TTextAlignment::taRight ? DT_RIGHT : DT_LEFT;
    canvas.DrawText(Caption, t, DT_WORDBREAK | DT_NOPREFIX | align);
    canvas.SetBkMode(former);
}

void TMyHintWindow::DrawCloudBitmap(TCanvas& canvas)
{
    TRect src;
    TBitmap* picture = SelectCloudBitmap(src);
    if (!picture)
        return;
    canvas.CopyMode = cmSrcCopy;
    canvas.SetBkMode(OPAQUE);
    canvas.SetBkColor(clWhite);
    canvas.SetTextColor(Font.Color());
    DrawTransparentBitmap(canvas, *picture, Rect(0, 0, width(), height()), src,
                          FHelpCloud->Bitmaps()->TransparentColor);
}

TBitmap* TMyHintWindow::SelectCloudBitmap(TRect& src)
{
    THelpCloudBitmaps& pics = *FHelpCloud->Bitmaps();
    TBitmap* own = pics.Of(FDrawCorner);
    if (own->Handle()) {
        src = Rect(0, 0, own->Width(), own->Height());
        return own;
    }
    for (THelpCloudCorner from : {UpperRight, UpperLeft, LowerRight, LowerLeft}) {
        TBitmap* pic = pics.Of(from);
        if (!pic->Handle())
            continue;
        const int w = pic->Width(), h = pic->Height();
        const bool mirrorX = RightSide(from) != RightSide(FDrawCorner);
        const bool mirrorY = UpperHalf(from) != UpperHalf(FDrawCorner);
        src = Rect(mirrorX ? w - 1 : 0, mirrorY ? h - 1 : 0, mirrorX ? 0 : w, mirrorY ? 0 : h);
        return pic;
    }
    return nullptr;
}
