#include "platform/vcl/Hints.h"

#include "platform/base/Codec.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/Screen.h"

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

THintWindowClass HintWindowClass = &MakeHintWindow<THintWindow>;

namespace {

// The application's hint state: the window, the switch, the event, and
// the timers of the hint pause and the hide pause.
class HintMachine : public QObject {
public:
    HintMachine()
    {
        pause.setSingleShot(true);
        hide.setSingleShot(true);
        // Qt's coarse timers may fire 5 % early: a hint must stay its whole time.
        pause.setTimerType(Qt::PreciseTimer);
        hide.setTimerType(Qt::PreciseTimer);
        connect(&pause, &QTimer::timeout, this, [this] { PauseOver(); });
        connect(&hide, &QTimer::timeout, this, [] { if (Application) Application->CancelHint(); });
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void PauseOver();
    bool Show(QWidget* control, const QPoint& pos);
    void Cancel();
    void Drawn(THintWindow* drawn);

    bool showHint = true;
    TShowHintEvent onShowHint;
    QPointer<THintWindow> window;
    QPointer<QWidget> control;  // under the mouse, with a hint
    QPoint cursor;              // in control's coordinates
    bool showing = false;
    bool drawn = false;  // the showing has reached the screen
    QTimer pause, hide;
};

HintMachine& Machine()
{
    static HintMachine* m = new HintMachine();
    return *m;
}

QWidget* HintedWidgetAt(QObject* watched)
{
    for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
        if (qobject_cast<THintWindow*>(w))
            return nullptr;
        if (!w->toolTip().isEmpty()) {
            // A form whose hints are off shows none of its controls' hints.
            const QVariant formHints = w->window()->property("ShowHint");
            if (formHints.isValid() && !formHints.toBool())
                return nullptr;
            return w;
        }
    }
    return nullptr;
}

bool HintMachine::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        return true;  // our hints replace Qt's
    if (showing) {
        if (const unsigned msg = vcl::HintMessageOf(event); msg && msg != WM_MOUSEMOVE)
            if (!qobject_cast<THintWindow*>(watched) && watched->isWidgetType())
                vcl::OfferHintMessage(msg);
    }
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        if (qobject_cast<THintWindow*>(watched))
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        QWidget* w = HintedWidgetAt(watched);
        if (w != control) {
            if (showing && Application)
                Application->CancelHint();
            control = w;
            if (w) {
                cursor = w->mapFromGlobal(me->globalPosition().toPoint());
                pause.start(Application ? Application->HintPause() : 500);
            } else {
                pause.stop();
            }
        } else if (w && !showing) {
            cursor = w->mapFromGlobal(me->globalPosition().toPoint());
        }
    }
    return false;
}

void HintMachine::PauseOver()
{
    if (control)
        vcl::Guard([this] { Show(control, cursor); });
}

bool HintMachine::Show(QWidget* c, const QPoint& pos)
{
    if (!showHint || !c || !Application)
        return false;
    if (!window)
        window = HintWindowClass(Application);
    THintInfo info;
    info.HintControl = c;
    info.CursorRect = Rect(0, 0, c->width(), c->height());
    info.CursorPos = {pos.x(), pos.y()};
    const QPoint below = c->mapToGlobal(QPoint(pos.x(), c->height()));
    info.HintPos = {below.x(), below.y()};
    info.HintMaxWidth = Screen ? Screen->Width() : 1024;
    std::string text = vcl::FromQ(c->toolTip());
    bool canShow = true;
    if (onShowHint) {
        const TShowHintEvent handler = onShowHint;
        handler(text, canShow, info);
    }
    if (!canShow || text.empty() || !window)
        return false;
    TRect r = Rect(0, 0, info.HintMaxWidth, 0);
    window->Canvas()->DrawText(text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    r.Right += 6;
    r.Bottom += 2;
    window->SetControlColor(info.HintColor);
    window->ActivateHint(r, text);
    showing = true;
    drawn = false;
    hide.start(Application->HintHidePause());
    return true;
}

// The hint's time counts from when it is drawn on the screen, which can
// be a little after it was shown.
void HintMachine::Drawn(THintWindow* w)
{
    if (w != window || !showing || drawn || !Application)
        return;
    drawn = true;
    hide.start(Application->HintHidePause());
}

void HintMachine::Cancel()
{
    pause.stop();
    hide.stop();
    showing = false;
    if (window)
        window->hide();
}

}  // namespace

// ---- TApplication's hint members ----

bool TApplication::ShowHint() const
{
    return Machine().showHint;
}

void TApplication::SetShowHint(bool on)
{
    HintMachine& m = Machine();
    if (on == m.showHint)
        return;
    m.showHint = on;
    if (on) {
        m.window = HintWindowClass(this);
    } else {
        m.Cancel();
        delete m.window.data();
        m.window = nullptr;
    }
}

const TShowHintEvent& TApplication::OnShowHint() const
{
    return Machine().onShowHint;
}

void TApplication::SetOnShowHint(TShowHintEvent handler)
{
    Machine().onShowHint = std::move(handler);
}

void TApplication::CancelHint()
{
    Machine().Cancel();
}

THintWindow* TApplication::HintWindow() const
{
    return Machine().window;
}

namespace vcl {

unsigned HintMessageOf(const QEvent* event)
{
    auto button = [event](unsigned left) {
        const auto b = static_cast<const QMouseEvent*>(event)->button();
        return b == Qt::RightButton ? left + 3 : b == Qt::MiddleButton ? left + 6 : left;
    };
    switch (event->type()) {
    case QEvent::KeyPress: return WM_KEYDOWN;
    case QEvent::KeyRelease: return WM_KEYUP;
    case QEvent::ShortcutOverride: return 0;
    case QEvent::Shortcut: return WM_COMMAND;
    case QEvent::MouseMove: return WM_MOUSEMOVE;
    case QEvent::NonClientAreaMouseMove: return WM_NCMOUSEMOVE;
    case QEvent::MouseButtonPress: return button(WM_LBUTTONDOWN);
    case QEvent::MouseButtonRelease: return button(WM_LBUTTONUP);
    case QEvent::MouseButtonDblClick: return button(WM_LBUTTONDBLCLK);
    case QEvent::ApplicationActivate: return CM_ACTIVATE;
    case QEvent::ApplicationDeactivate: return CM_DEACTIVATE;
    default: return 0;
    }
}

bool ShowHintAt(QWidget* control, const QPoint& pos)
{
    HintMachine& m = Machine();
    m.control = control;
    m.cursor = pos;
    return m.Show(control, pos);
}

QRegion PaintedRegion(const QImage& surface)
{
    // The canvas draws without smoothing: a pixel is painted or untouched.
    const QRegion painted(QBitmap::fromImage(surface.createAlphaMask()));
    // An empty mask would mean no mask at all, the whole window.
    return painted.isEmpty() ? QRegion(0, 0, 1, 1) : painted;
}

void OfferHintMessage(unsigned msg)
{
    HintMachine& m = Machine();
    if (!m.showing || !m.window)
        return;
    TMessage message{msg, 0, 0, 0};
    if (m.window->IsHintMsg(message) && Application)
        Application->CancelHint();
}

}  // namespace vcl

// ---- THintWindow ----

THintWindow::THintWindow(QObject* AOwner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FOwner(AOwner), FCanvas(&FSurface)
{
    // No translucent background: without a compositor it shows black. The
    // window is cut to its painted shape by a mask instead.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    FCanvas.Font.SetName("MS Sans Serif");
    FCanvas.Font.SetSize(8);
}

THintWindow::~THintWindow() = default;

void THintWindow::ActivateHint(TRect Rect, const std::string& Hint)
{
    FText = Hint;
    PlaceTopmost(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

bool THintWindow::IsHintMsg(const TMessage& Msg)
{
    const unsigned m = Msg.Msg;
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || m == CM_ACTIVATE || m == CM_DEACTIVATE
        || m == CM_APPKEYDOWN || m == CM_APPSYSCOMMAND || m == WM_COMMAND
        || (m > WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || m == WM_NCMOUSEMOVE;
}

void THintWindow::PlaceTopmost(int x, int y, int w, int h)
{
    setGeometry(x, y, std::max(w, 1), std::max(h, 1));
    Repaint();
    show();
    raise();
}

void THintWindow::Repaint()
{
    PaintSurface();
    update();
}

void THintWindow::PaintSurface()
{
    if (FSurface.size() != size())
        FSurface = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_ARGB32_Premultiplied);
    // Unpainted pixels stay clear; the mask leaves them out of the window, so
    // only the painted shape covers the screen.
    FSurface.fill(Qt::transparent);
    FCanvas.SetTarget(&FSurface);
    Paint();
    setMask(vcl::PaintedRegion(FSurface));
}

void THintWindow::Paint()
{
    TCanvas& c = FCanvas;
    c.Brush.SetColor(FControlColor);
    c.Pen.Color = clBlack;
    c.Pen.Width = 1;
    c.Rectangle(0, 0, width(), height());
    TRect r = Rect(2, 2, width() - 2, height() - 2);
    c.Brush.SetStyle(bsClear);
    c.DrawText(FText, r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

void THintWindow::paintEvent(QPaintEvent*)
{
    if (FSurface.size() != size())
        vcl::Guard([this] { PaintSurface(); }, this);
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, FSurface);
    p.end();
    Machine().Drawn(this);
}

std::intptr_t THintWindow::Perform(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    TMessage m{msg, wParam, lParam, 0};
    vcl::Guard([&] { WndProc(m); }, this);
    return m.Result;
}

void THintWindow::WndProc(TMessage&)
{
}

void THintWindow::mouseMoveEvent(QMouseEvent* e)
{
    Perform(WM_MOUSEMOVE, 0, MakeMouseLParam(e->position().toPoint().x(), e->position().toPoint().y()));
}

void THintWindow::mousePressEvent(QMouseEvent* e)
{
    Perform(vcl::HintMessageOf(e), 0, MakeMouseLParam(e->position().toPoint().x(), e->position().toPoint().y()));
}

void THintWindow::mouseReleaseEvent(QMouseEvent* e)
{
    Perform(vcl::HintMessageOf(e), 0, MakeMouseLParam(e->position().toPoint().x(), e->position().toPoint().y()));
}

void THintWindow::mouseDoubleClickEvent(QMouseEvent* e)
{
    Perform(vcl::HintMessageOf(e), 0, MakeMouseLParam(e->position().toPoint().x(), e->position().toPoint().y()));
}
