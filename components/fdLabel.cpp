#include "components/fdLabel.h"

#include "platform/base/Codec.h"

TPoint GetExtrudeOffset(TTextExtrudeDirection Direction)
{
    switch (Direction) {
    case tsdDownRight: return {1, 1};
    case tsdDownLeft: return {-1, 1};
    case tsdUpLeft: return {-1, -1};
    default: return {1, -1};
    }
}

TFdCustomLabel::TFdCustomLabel(QWidget* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() | csOpaque | csReplicatable);
    SetParentFont(false);
    SetBounds(Left(), Top(), 65, 17);
    TFont font;
    font.SetName("Arial");
    font.SetStyle(fsBold);
    font.SetHeight(-MulDiv(11, PixelsPerInch, 72));
    font.SetColor(clWindowText);
    // A font change: with AutoSize on, the label takes the size of a blank.
    Font().Assign(font);
}

TFdCustomLabel::~TFdCustomLabel() = default;

void TFdCustomLabel::SetAlignment(TAlignment v)
{
    if (v == FAlignment)
        return;
    FAlignment = v;
    Invalidate();
}

void TFdCustomLabel::SetAutoSize(bool v)
{
    if (v == FAutoSize)
        return;
    FAutoSize = v;
    AdjustBounds();
}

void TFdCustomLabel::SetWordWrap(bool v)
{
    if (v == FWordWrap)
        return;
    FWordWrap = v;
    AdjustBounds();
}

void TFdCustomLabel::SetShowAccelChar(bool v)
{
    if (v == FShowAccelChar)
        return;
    FShowAccelChar = v;
    Invalidate();
}

void TFdCustomLabel::SetTransparent(bool v)
{
    if (v == Transparent())
        return;
    SetControlStyle(v ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    Invalidate();
}

void TFdCustomLabel::SetFocusControl(QWidget* v)
{
    FFocusControl = v;
    if (v)
        FreeNotification(v);
}

void TFdCustomLabel::Notification(QObject* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl)
        FFocusControl = nullptr;
}

void TFdCustomLabel::SetclTextStyle(TTextStyle v)
{
    if (v == FclTextStyle)
        return;
    if (!Busy()) {
        switch (v) {
        case tsFlat:
            FclTextColor = clWindowText;
            break;
        case tsRaised:
            FclTextDepth = 1;
            FclTextColorUpper = clBtnHighlight;
            FclTextColor = clBtnFace;
            FclTextColorLower = clBtnText;
            FclShadowed = false;
            break;
        case tsRecessed:
            FclTextDepth = 1;
            FclTextColorUpper = clBtnText;
            FclTextColor = clBtnFace;
            FclTextColorLower = clBtnHighlight;
            FclShadowed = false;
            break;
        case tsStretched:
            FclTextDepth = 3;
            FclTextColor = clBtnShadow;
            FclTextColorLower = clBtnText;
            break;
        }
        Font().SetColor(FclTextColor);
    }
    FclTextStyle = v;
    Invalidate();
    if (!Busy())
        AdjustBounds();
}

void TFdCustomLabel::SetclStretchDir(TTextExtrudeDirection v)
{
    if (v == FclStretchDir)
        return;
    FclStretchDir = v;
    Invalidate();
}

void TFdCustomLabel::SetclTextDepth(int v)
{
    const auto d = static_cast<TExtrusionDepth>(v);
    if (d == FclTextDepth)
        return;
    FclTextDepth = d;
    Invalidate();
    AdjustBounds();
}

void TFdCustomLabel::SetclTextColorUpper(TColor v)
{
    if (v == FclTextColorUpper)
        return;
    FclTextColorUpper = v;
    Invalidate();
}

void TFdCustomLabel::SetclTextColor(TColor v)
{
    if (v == FclTextColor)
        return;
    FclTextColor = v;
    if (Font().Color() != v)
        Font().SetColor(v);
}

void TFdCustomLabel::SetclTextColorLower(TColor v)
{
    if (v == FclTextColorLower)
        return;
    FclTextColorLower = v;
    Invalidate();
}

void TFdCustomLabel::SetclShadowed(bool v)
{
    if (v == FclShadowed)
        return;
    FclShadowed = v;
    Invalidate();
    AdjustBounds();
}

void TFdCustomLabel::SetclShadowDepth(int v)
{
    const auto d = static_cast<TExtrusionDepth>(v);
    if (d == FclShadowDepth)
        return;
    FclShadowDepth = d;
    Invalidate();
    AdjustBounds();
}

void TFdCustomLabel::SetclShadowColor(TColor v)
{
    if (v == FclShadowColor)
        return;
    FclShadowColor = v;
    Invalidate();
}

void TFdCustomLabel::CMTextChanged(TMessage&)
{
    Invalidate();
    AdjustBounds();
}

void TFdCustomLabel::CMFontChanged(TMessage& message)
{
    if (FclTextColor != Font().Color())
        FclTextColor = Font().Color();
    TGraphicControl::CMFontChanged(message);
    AdjustBounds();
}

void TFdCustomLabel::CMDialogChar(TMessage& message)
{
    QWidget* target = FFocusControl;
    if (!target || !Enabled() || !FShowAccelChar)
        return;
    if (!vcl::IsAccel(static_cast<char>(message.WParam), Caption()))
        return;
    if (!target->isEnabled() || target->focusPolicy() == Qt::NoFocus || !target->isVisibleTo(target->window()))
        return;
    target->setFocus(Qt::ShortcutFocusReason);
    message.Result = 1;
}

void TFdCustomLabel::Loaded()
{
    Invalidate();
}
