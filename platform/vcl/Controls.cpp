#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

#include "platform/base/Codec.h"
#include "platform/vcl/Guard.h"

#include <QEvent>
#include <QPainter>

TGraphicControl::TGraphicControl(QWidget* owner) : QWidget(owner), FCanvas(&FSurface)
{
    FFont.OnChange = [this] { Perform(CM_FONTCHANGED); };
    setAttribute(Qt::WA_NoSystemBackground);
    // Made by a form's layout: loading until the form has applied it.
    if (vcl::LayoutLoading())
        BeginLoading();
}

TGraphicControl::~TGraphicControl()
{
    FState |= csDestroying;
    FFont.OnChange = nullptr;
}

void TGraphicControl::BeginLoading()
{
    FState |= csLoading | csReading;
}

void TGraphicControl::EndLoading()
{
    FState &= ~(csLoading | csReading);
    Loaded();
}

void TGraphicControl::SetControlStyle(unsigned style)
{
    FStyle = style;
    setAttribute(Qt::WA_OpaquePaintEvent, (style & csOpaque) != 0);
}

void TGraphicControl::SetBounds(int left, int top, int w, int h)
{
    setGeometry(left, top, std::max(w, 0), std::max(h, 0));
    Invalidate();
}

void TGraphicControl::SetCaption(const std::string& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    Perform(CM_TEXTCHANGED);
}

void TGraphicControl::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    FParentColor = false;
    Invalidate();
}

void TGraphicControl::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    Invalidate();
}

QString TGraphicControl::CaptionQ() const
{
    return vcl::ToQ(FCaption);
}

void TGraphicControl::SetCaptionQ(const QString& caption)
{
    SetCaption(vcl::FromQ(caption));
}

QString TGraphicControl::FontNameQ() const
{
    return vcl::ToQ(FFont.Name());
}

void TGraphicControl::SetFontNameQ(const QString& name)
{
    FFont.SetName(vcl::FromQ(name));
}

std::string TGraphicControl::Hint() const
{
    return vcl::FromQ(toolTip());
}

void TGraphicControl::SetHint(const std::string& hint)
{
    setToolTip(vcl::ToQ(hint));
}

void TGraphicControl::Invalidate()
{
    FDirty = true;
    update();
}

void TGraphicControl::Repaint()
{
    PaintSurface();
    update();
}

void TGraphicControl::PaintSurface()
{
    const bool opaque = (FStyle & csOpaque) != 0;
    const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    // An opaque control covers everything itself, over what it showed
    // before (a new surface starts white); a transparent one starts from
    // nothing, so the parent shows through.
    const QSize want(std::max(width(), 1), std::max(height(), 1));
    if (FSurface.size() != want || FSurface.format() != format) {
        FSurface = QImage(want, format);
        FSurface.fill(opaque ? Qt::white : Qt::transparent);
    } else if (!opaque) {
        FSurface.fill(Qt::transparent);
    }
    FCanvas.SetTarget(&FSurface);
    FDirty = false;
    Paint();
}

void TGraphicControl::paintEvent(QPaintEvent*)
{
    if (FDirty || FSurface.size() != size())
        vcl::Guard([this] { PaintSurface(); }, this);
    QPainter p(this);
    p.drawImage(0, 0, FSurface);
}

void TGraphicControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        Invalidate();
    QWidget::changeEvent(event);
}

std::intptr_t TGraphicControl::Perform(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    TMessage m{msg, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

void TGraphicControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_FONTCHANGED: CMFontChanged(message); break;
    case CM_TEXTCHANGED: CMTextChanged(message); break;
    case CM_DIALOGCHAR: CMDialogChar(message); break;
    default: break;
    }
}

void TGraphicControl::Notification(QObject*, TOperation)
{
}

void TGraphicControl::FreeNotification(QObject* other)
{
    if (!other)
        return;
    connect(other, &QObject::destroyed, this,
            [this](QObject* gone) { Notification(gone, opRemove); });
}

namespace vcl {

bool IsAccel(char ch, const std::string& caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return UpperAZ(std::string(1, caption[i + 1])) == UpperAZ(std::string(1, ch));
    }
    return false;
}

bool DispatchDialogChar(QWidget* form, char ch)
{
    if (!form)
        return false;
    const auto controls = form->findChildren<TGraphicControl*>();
    for (TGraphicControl* c : controls)
        if (c->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(ch)) != 0)
            return true;
    return false;
}

void BeginLoadingAll(QWidget* form)
{
    if (!form)
        return;
    for (TGraphicControl* c : form->findChildren<TGraphicControl*>())
        c->BeginLoading();
}

void EndLoadingAll(QWidget* form)
{
    if (!form)
        return;
    for (TGraphicControl* c : form->findChildren<TGraphicControl*>())
        c->EndLoading();
}

}  // namespace vcl
