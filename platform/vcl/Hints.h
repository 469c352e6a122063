#pragma once
// The hint machinery: when the mouse rests on a widget that has a hint
// (its tool tip text), the application fills a THintInfo, asks
// OnShowHint, measures the text on the hint window's canvas and calls
// ActivateHint. Qt's own tool tips are replaced. While a hint shows, every
// input event is offered to IsHintMsg as its Windows message code.
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

// Message codes the hint window is asked about.
constexpr unsigned WM_NCMOUSEMOVE = 0x00A0;
constexpr unsigned WM_KEYFIRST = 0x0100;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_KEYLAST = 0x0108;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_ERASEBKGND = 0x0014;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned CM_ACTIVATE = 0xB000;
constexpr unsigned CM_DEACTIVATE = 0xB001;
constexpr unsigned CM_APPKEYDOWN = 0xB016;
constexpr unsigned CM_APPSYSCOMMAND = 0xB017;

// The mouse position of a mouse message, as two signed 16-bit halves.
inline std::intptr_t MakeMouseLParam(int x, int y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16)
                                      | static_cast<std::uint16_t>(x));
}
inline int MouseX(std::intptr_t lParam) { return static_cast<std::int16_t>(lParam & 0xFFFF); }
inline int MouseY(std::intptr_t lParam) { return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF); }

struct THintInfo {
    QWidget* HintControl = nullptr;
    TPoint HintPos;          // screen coordinates
    int HintMaxWidth = 0;
    TColor HintColor = clInfoBk;
    TRect CursorRect;        // hint control's client coordinates
    TPoint CursorPos;        // hint control's client coordinates
};

// The stock hint window: a plain box with a border and the text.
class THintWindow : public QWidget {
    Q_OBJECT
public:
    explicit THintWindow(QObject* AOwner);
    ~THintWindow() override;

    QObject* Owner() const { return FOwner; }
    unsigned ComponentState() const { return FState; }
    void SetComponentState(unsigned s) { FState = s; }

    TCanvas* Canvas() { return &FCanvas; }
    const QImage& Surface() const { return FSurface; }
    // The inherited control colour and text, which the stock window shows.
    TColor ControlColor() const { return FControlColor; }
    void SetControlColor(TColor c) { FControlColor = c; }
    const std::string& Text() const { return FText; }

    virtual void ActivateHint(TRect Rect, const std::string& Hint);
    virtual bool IsHintMsg(const TMessage& Msg);
    // Paints at once into the surface, shown or not.
    void Repaint();
    // Sends a window message to the window's handling.
    std::intptr_t Perform(unsigned msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);

protected:
    virtual void Paint();
    virtual void WndProc(TMessage& message);
    void PlaceTopmost(int x, int y, int w, int h);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintSurface();

    QObject* FOwner;
    unsigned FState = 0;
    TColor FControlColor = clInfoBk;
    std::string FText;
    QImage FSurface;
    TCanvas FCanvas;
};

// The class the application makes its hint window from.
using THintWindowClass = THintWindow* (*)(QObject* owner);
template <class T>
THintWindow* MakeHintWindow(QObject* owner)
{
    return new T(owner);
}
extern THintWindowClass HintWindowClass;

namespace vcl {

// The code of the Windows message that a Qt event stands for; 0 for none.
unsigned HintMessageOf(const class QEvent* event);
// Shows the hint of control as if the mouse had rested at pos (control
// coordinates) for the hint pause; answers whether a hint shows.
bool ShowHintAt(QWidget* control, const QPoint& pos);
// The pixels of a hint window's surface that its painting covered: the
// shape the window is cut to.
QRegion PaintedRegion(const QImage& surface);
// Offers an event's message to the hint window, as the message loop does.
void OfferHintMessage(unsigned msg);

}  // namespace vcl
