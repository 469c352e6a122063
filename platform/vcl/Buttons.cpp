#include "platform/vcl/Buttons.h"

#include "platform/base/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <array>

namespace {

const char* const LayoutNames[] = {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"};
constexpr int Spacing = 4;
// The colour of disabled text, and the rule that keeps it so.
const QColor DisabledText(128, 128, 128);
const QString DisabledMark = QStringLiteral("\n/* disabled look */");

// The rules that keep disabled text grey: one for every control, and one
// for each selector that sets a text colour of its own, which would
// outweigh the general one.
QString DisabledRules(const QString& sheet)
{
    QString rules = DisabledMark + QStringLiteral("\n*:disabled { color: #808080; }");
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    static const QRegularExpression colour(QStringLiteral("(^|[;\\s])color\\s*:"));
    for (const QRegularExpressionMatch& m : rule.globalMatch(sheet)) {
        if (!m.captured(2).contains(colour))
            continue;
        for (QString selector : m.captured(1).split(QLatin1Char(','))) {
            selector = selector.trimmed();
            if (!selector.isEmpty() && !selector.contains(QLatin1Char(':')))
                rules += QStringLiteral("\n") + selector + QStringLiteral(":disabled { color: #808080; }");
        }
    }
    return rules;
}

// A bit button's whole picture as drawn for one state: the style's face
// and frame, see-through where the style leaves the parent showing, with
// the glyph and the caption over it, and what it was drawn from.
struct TButtonPicture {
    const QStyle* Style = nullptr;
    QStyle::State State;
    QStyleOptionButton::ButtonFeatures Features;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    QSize Size;
    qint64 Palette = 0;
    qreal Ratio = 0;
    bool Down = false;  // held down, beside State's sunken look of a checked one
    QString Text;
    QFont Font;
    qint64 Icon = 0;
    QSize IconSize;
    QImage Image;

    bool Fits(const TButtonPicture& o) const
    {
        return !Image.isNull() && Style == o.Style && State == o.State && Features == o.Features &&
               Direction == o.Direction && Size == o.Size && Palette == o.Palette && Ratio == o.Ratio &&
               Down == o.Down && Text == o.Text && Font == o.Font && Icon == o.Icon && IconSize == o.IconSize;
    }
};

// Paints a bit button: the style's face and frame, then the glyph and
// the caption ourselves, so that their disabled look cannot be lost.
// The picture is drawn once for each state the button shows and kept:
// under a style sheet the style would draw the face anew, smoothed edges
// and all, at every paint, and the caption would be laid out again, so
// uncovering a form's buttons would cost as much each time.
class TBitBtnPainter : public QObject {
    Q_OBJECT
public:
    TBitBtnPainter(QPushButton* button, TButtonLayout layout)
        : QObject(button), FButton(button), FLayout(layout)
    {
        button->installEventFilter(this);
    }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout)
    {
        FLayout = layout;
        Forget();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != FButton)
            return false;
        switch (e->type()) {
        case QEvent::Paint: Paint(); return true;
        // What the picture may depend on beyond what it was drawn from.
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::DynamicPropertyChange:
        case QEvent::Polish:
            Forget();
            return false;
        default: return false;
        }
    }

private:
    void Forget()
    {
        for (TButtonPicture& picture : FPictures)
            picture.Image = QImage();
    }

    void Paint()
    {
        QPainter p(FButton);
        p.drawImage(QPoint(0, 0), Picture(p.device()->devicePixelRatio()));
    }

    const QImage& Picture(qreal ratio)
    {
        QStyleOptionButton opt;
        opt.initFrom(FButton);
        if (FButton->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        const bool down = FButton->isDown() || FButton->isChecked();
        opt.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        if (FButton->isChecked())
            opt.state |= QStyle::State_On;
        const QStyle* style = FButton->style();
        const TButtonPicture want{style,         opt.state,          opt.features,  opt.direction,
                                  opt.rect.size(), opt.palette.cacheKey(), ratio,     FButton->isDown(),
                                  FButton->text(), FButton->font(),     FButton->icon().cacheKey(),
                                  FButton->iconSize(), {}};
        for (const TButtonPicture& picture : FPictures)
            if (picture.Fits(want))
                return picture.Image;
        // A few states come and go (enabled, disabled, pressed, under the
        // pointer): the oldest picture makes room.
        TButtonPicture& picture = FPictures[FNext];
        FNext = (FNext + 1) % FPictures.size();
        picture = want;
        picture.Image = QImage(opt.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.Image.setDevicePixelRatio(ratio);
        // The caption's font resolved as on the button's screen.
        picture.Image.setDotsPerMeterX(qRound(FButton->logicalDpiX() / 0.0254));
        picture.Image.setDotsPerMeterY(qRound(FButton->logicalDpiY() / 0.0254));
        picture.Image.fill(Qt::transparent);
        QPainter ip(&picture.Image);
        style->drawControl(QStyle::CE_PushButtonBevel, &opt, &ip, FButton);
        vcl::PaintGlyphAndCaption(ip, FButton, FButton->rect(), FLayout, down);
        return picture.Image;
    }

    QPushButton* FButton;
    TButtonLayout FLayout;
    std::array<TButtonPicture, 4> FPictures;
    std::size_t FNext = 0;
};

// The caption as drawn, the accelerator's "&" left out.
QSize CaptionSize(const QAbstractButton* button)
{
    const QString text = button->text();
    return text.isEmpty() ? QSize(0, 0) : QFontMetrics(button->font()).size(Qt::TextShowMnemonic, text);
}

int NumGlyphsOf(const QObject* button)
{
    const QVariant value = button->property("NumGlyphs");
    return value.isValid() ? value.toInt() : 1;
}

TButtonLayout LayoutOf(const QObject* button)
{
    const QVariant value = button->property("Layout");
    if (!value.isValid())
        return blGlyphLeft;
    return vcl::ButtonLayoutFromName(value.typeId() == QMetaType::QByteArray
                                         ? value.toByteArray()
                                         : value.toString().toLatin1());
}

void ApplyLayoutGlyph(QAbstractButton* button)
{
    const QList<QByteArray> names = button->dynamicPropertyNames();
    const bool hasGlyph = names.contains("Glyph");
    if (!hasGlyph && (names.contains("Layout") || names.contains("NumGlyphs")))
        throw EPropertyError("Layout or NumGlyphs without Glyph");
    if (hasGlyph)
        vcl::SetButtonGlyph(button, button->property("Glyph").toString(), LayoutOf(button),
                            NumGlyphsOf(button));
}

}  // namespace

namespace vcl {

TButtonLayout ButtonLayoutFromName(const QByteArray& name)
{
    for (int i = 0; i < 4; ++i)
        if (name == LayoutNames[i])
            return static_cast<TButtonLayout>(i);
    throw EPropertyError("\"" + name.toStdString() + "\" is not a valid glyph layout");
}

void SetButtonGlyph(QAbstractButton* button, const QString& name, TButtonLayout layout,
                    int numGlyphs)
{
    if (numGlyphs < 1 || numGlyphs > 4)
        throw EPropertyError("NumGlyphs must be 1 to 4, not " + std::to_string(numGlyphs));
    const QImage picture = GlyphPicture(name);
    button->setIcon(GlyphIcon(picture, numGlyphs));
    button->setIconSize(QSize(picture.height(), picture.height()));
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        auto* painter = push->findChild<TBitBtnPainter*>(QString(), Qt::FindDirectChildrenOnly);
        if (painter)
            painter->SetLayout(layout);
        else
            new TBitBtnPainter(push, layout);
    }
    button->update();
}

TButtonLayout ButtonGlyphLayout(const QAbstractButton* button)
{
    if (auto* speed = qobject_cast<const TSpeedButton*>(button))
        return speed->Layout();
    auto* painter = button->findChild<TBitBtnPainter*>(QString(), Qt::FindDirectChildrenOnly);
    return painter ? painter->Layout() : blGlyphLeft;
}

void FinishStandardControls(QWidget* form)
{
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (qobject_cast<TSpeedButton*>(button))
            continue;
        try {
            ApplyLayoutGlyph(button);
        } catch (const EPropertyError& e) {
            throw EPropertyError(button->objectName().toStdString() + ": " + e.Message());
        }
    }
    for (TNotebook* notebook : form->findChildren<TNotebook*>())
        notebook->Loaded();
    const QString sheet = form->styleSheet();
    if (!sheet.isEmpty() && !sheet.contains(DisabledMark))
        form->setStyleSheet(sheet + DisabledRules(sheet));
}

QSize GlyphAndCaptionExtent(const QAbstractButton* button, TButtonLayout layout)
{
    const QSize ts = CaptionSize(button);
    const QSize gs = button->icon().isNull() ? QSize(0, 0) : button->iconSize();
    const int gap = (ts.width() > 0 && gs.width() > 0) ? Spacing : 0;
    if (layout == blGlyphLeft || layout == blGlyphRight)
        return {gs.width() + gap + ts.width(), std::max(gs.height(), ts.height())};
    return {std::max(gs.width(), ts.width()), gs.height() + gap + ts.height()};
}

void PaintGlyphAndCaption(QPainter& p, QAbstractButton* button, const QRect& rect,
                          TButtonLayout layout, bool down)
{
    const bool enabled = button->isEnabled();
    const QIcon::Mode mode = !enabled              ? QIcon::Disabled
                             : button->isDown()    ? QIcon::Selected
                                                   : QIcon::Normal;
    const QIcon::State state = button->isChecked() ? QIcon::On : QIcon::Off;
    const QPixmap glyph =
        button->icon().isNull() ? QPixmap() : button->icon().pixmap(button->iconSize(), mode, state);
    const QString text = button->text();
    p.setFont(button->font());
    const QSize ts = CaptionSize(button);
    const QSize gs = glyph.isNull() ? QSize(0, 0) : glyph.deviceIndependentSize().toSize();
    const int gap = (ts.width() > 0 && gs.width() > 0) ? Spacing : 0;

    QPoint g, t;
    if (layout == blGlyphLeft || layout == blGlyphRight) {
        const int x = rect.left() + (rect.width() - gs.width() - gap - ts.width()) / 2;
        g = {layout == blGlyphLeft ? x : x + ts.width() + gap,
             rect.top() + (rect.height() - gs.height()) / 2};
        t = {layout == blGlyphLeft ? x + gs.width() + gap : x,
             rect.top() + (rect.height() - ts.height()) / 2};
    } else {
        const int y = rect.top() + (rect.height() - gs.height() - gap - ts.height()) / 2;
        g = {rect.left() + (rect.width() - gs.width()) / 2,
             layout == blGlyphTop ? y : y + ts.height() + gap};
        t = {rect.left() + (rect.width() - ts.width()) / 2,
             layout == blGlyphTop ? y + gs.height() + gap : y};
    }
    if (down) {
        g += QPoint(1, 1);
        t += QPoint(1, 1);
    }
    if (!glyph.isNull())
        p.drawPixmap(g, glyph);
    if (text.isEmpty())
        return;
    const QRect tr(t, ts);
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (enabled) {
        p.setPen(button->palette().color(QPalette::Active, QPalette::ButtonText));
        p.drawText(tr, flags, text);
    } else {
        // Embossed: a white shadow under grey text.
        p.setPen(Qt::white);
        p.drawText(tr.translated(1, 1), flags, text);
        p.setPen(DisabledText);
        p.drawText(tr, flags, text);
    }
    if (button->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        focus.rect = tr.adjusted(-2, -1, 2, 1);
        button->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, button);
    }
}

}  // namespace vcl

// --- TSpeedButton ---

TSpeedButton::TSpeedButton(QWidget* owner) : QToolButton(owner)
{
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetGroupIndex(int index)
{
    FGroupIndex = index;
    setCheckable(index != 0);
    setChecked(Down());
    if (Down())
        ReleaseOthers();
    update();
}

void TSpeedButton::SetDown(bool down)
{
    FDown = down;
    if (FGroupIndex == 0)
        return;
    setChecked(down);
    if (down)
        ReleaseOthers();
    update();
}

void TSpeedButton::SetAllowAllUp(bool allow)
{
    FAllowAllUp = allow;
}

void TSpeedButton::ReleaseOthers()
{
    if (!parentWidget())
        return;
    for (TSpeedButton* other :
         parentWidget()->findChildren<TSpeedButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
            other->FDown = false;
            other->setChecked(false);
            other->update();
        }
}

void TSpeedButton::nextCheckState()
{
    if (!Down())
        SetDown(true);
    else if (FAllowAllUp)
        SetDown(false);
}

void TSpeedButton::SetGlyph(const QString& name)
{
    FGlyph = name;
    UpdateGlyph();
}

void TSpeedButton::SetLayout(TButtonLayout layout)
{
    FLayout = layout;
    update();
}

QByteArray TSpeedButton::LayoutName() const
{
    return LayoutNames[FLayout];
}

void TSpeedButton::SetLayoutName(const QByteArray& name)
{
    SetLayout(vcl::ButtonLayoutFromName(name));
}

void TSpeedButton::SetNumGlyphs(int count)
{
    if (count < 1 || count > 4)
        throw EPropertyError("NumGlyphs must be 1 to 4, not " + std::to_string(count));
    FNumGlyphs = count;
    UpdateGlyph();
}

void TSpeedButton::UpdateGlyph()
{
    if (FGlyph.isEmpty())
        setIcon(QIcon());
    else
        vcl::SetButtonGlyph(this, FGlyph, FLayout, FNumGlyphs);
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const bool pressed = isDown();
    const bool stuck = Down() && !pressed;
    if (stuck) {
        // The classic look of a button that stays down: a dithered face.
        QImage dither(2, 2, QImage::Format_RGB32);
        dither.setPixel(0, 0, qRgb(255, 255, 255));
        dither.setPixel(1, 1, qRgb(255, 255, 255));
        dither.setPixel(1, 0, qRgb(192, 192, 192));
        dither.setPixel(0, 1, qRgb(192, 192, 192));
        p.fillRect(r, QBrush(dither));
    } else {
        p.fillRect(r, ToQColor(clBtnFace));
    }
    const bool sunken = pressed || Down();
    const QColor outerLight = sunken ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const QColor outerDark = sunken ? QColor(255, 255, 255) : QColor(0, 0, 0);
    p.setPen(outerLight);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(outerDark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect inner = r.adjusted(1, 1, -1, -1);
    p.setPen(sunken ? QColor(0, 0, 0) : QColor(128, 128, 128));
    if (sunken) {
        p.drawLine(inner.topLeft(), inner.topRight());
        p.drawLine(inner.topLeft(), inner.bottomLeft());
    } else {
        p.drawLine(inner.bottomLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomRight());
    }
    vcl::PaintGlyphAndCaption(p, this, r.adjusted(2, 2, -2, -2), FLayout, sunken);
}

#include "Buttons.moc"
