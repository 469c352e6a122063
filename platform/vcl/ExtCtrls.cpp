#include "platform/vcl/ExtCtrls.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/winpath/WinPath.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {

const QColor White(255, 255, 255);
const QColor Grey(128, 128, 128);

template <typename E, std::size_t N>
E FromName(const QByteArray& name, const char* const (&names)[N], const char* what)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<E>(i);
    throw EPropertyError("\"" + name.toStdString() + "\" is not a valid " + what);
}

const char* const BevelNames[] = {"bvNone", "bvLowered", "bvRaised"};
const char* const ShapeNames[] = {"bsBox",       "bsFrame",      "bsTopLine", "bsBottomLine",
                                  "bsLeftLine",  "bsRightLine",  "bsSpacer"};
const char* const StyleNames[] = {"bsLowered", "bsRaised"};

// One line pair of a bevel line: the first colour above or left of the
// second.
void LinePair(QPainter& p, QLine first, QPoint step, const QColor& a, const QColor& b)
{
    // A line along a row or a column, both ends included, as a rectangle.
    const QRect line = QRect(first.p1(), first.p2()).normalized();
    p.fillRect(line, a);
    p.fillRect(line.translated(step), b);
}

}  // namespace

namespace vcl {

void DrawBevelRect(QPainter& p, QRect r, bool raised, int width)
{
    const QColor& topLeft = raised ? White : Grey;
    const QColor& bottomRight = raised ? Grey : White;
    // Each line one pixel wide, filled as a rectangle: the pixels a pen's
    // line would set, at a fraction of the cost.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

}  // namespace vcl

// --- TPanel ---

TPanel::TPanel(QWidget* owner) : QFrame(owner)
{
    setFrameShape(QFrame::NoFrame);
}

void TPanel::SetBevelInner(TPanelBevel bevel)
{
    FInner = bevel;
    update();
}

void TPanel::SetBevelOuter(TPanelBevel bevel)
{
    FOuter = bevel;
    update();
}

void TPanel::SetBevelWidth(int width)
{
    if (width < 1)
        throw EPropertyError("A bevel width must be at least 1");
    FBevelWidth = width;
    update();
}

void TPanel::SetColor(TColor color)
{
    FColor = color;
    update();
}

std::string TPanel::Caption() const
{
    return vcl::FromQ(FCaption);
}

void TPanel::SetCaption(const std::string& caption)
{
    SetCaptionQ(vcl::ToQ(caption));
}

void TPanel::SetCaptionQ(const QString& caption)
{
    FCaption = caption;
    update();
}

int TPanel::BevelExtent() const
{
    return ((FOuter != bvNone) + (FInner != bvNone)) * FBevelWidth;
}

QByteArray TPanel::BevelInnerName() const
{
    return BevelNames[FInner];
}

void TPanel::SetBevelInnerName(const QByteArray& name)
{
    SetBevelInner(FromName<TPanelBevel>(name, BevelNames, "bevel"));
}

QByteArray TPanel::BevelOuterName() const
{
    return BevelNames[FOuter];
}

void TPanel::SetBevelOuterName(const QByteArray& name)
{
    SetBevelOuter(FromName<TPanelBevel>(name, BevelNames, "bevel"));
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, ToQColor(FColor));
    for (TPanelBevel bevel : {FOuter, FInner}) {
        if (bevel == bvNone)
            continue;
        vcl::DrawBevelRect(p, r, bevel == bvRaised, FBevelWidth);
        r.adjust(FBevelWidth, FBevelWidth, -FBevelWidth, -FBevelWidth);
    }
    if (!FCaption.isEmpty()) {
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FCaption);
    }
}

// --- TBevel ---

TBevel::TBevel(QWidget* owner) : QWidget(owner)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetShape(TBevelShape shape)
{
    FShape = shape;
    update();
}

void TBevel::SetStyle(TBevelEdge style)
{
    FStyle = style;
    update();
}

QByteArray TBevel::ShapeName() const
{
    return ShapeNames[FShape];
}

void TBevel::SetShapeName(const QByteArray& name)
{
    SetShape(FromName<TBevelShape>(name, ShapeNames, "bevel shape"));
}

QByteArray TBevel::StyleName() const
{
    return StyleNames[FStyle];
}

void TBevel::SetStyleName(const QByteArray& name)
{
    SetStyle(FromName<TBevelEdge>(name, StyleNames, "bevel style"));
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool raised = FStyle == bsRaised;
    // A lowered line is a groove: grey, then white below or right of it.
    const QColor& a = raised ? White : Grey;
    const QColor& b = raised ? Grey : White;
    const QRect r = rect();
    switch (FShape) {
    case bsBox:
        vcl::DrawBevelRect(p, r, raised, 1);
        break;
    case bsFrame:
        // Two nested rectangles, the outer one one pixel smaller at the
        // bottom right: an etched frame.
        p.setPen(a);
        p.drawRect(r.adjusted(0, 0, -2, -2));
        p.setPen(b);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
    case bsTopLine:
        LinePair(p, QLine(r.left(), 0, r.right(), 0), {0, 1}, a, b);
        break;
    case bsBottomLine:
        LinePair(p, QLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1), {0, 1}, a, b);
        break;
    case bsLeftLine:
        LinePair(p, QLine(0, r.top(), 0, r.bottom()), {1, 0}, a, b);
        break;
    case bsRightLine:
        LinePair(p, QLine(r.right() - 1, r.top(), r.right() - 1, r.bottom()), {1, 0}, a, b);
        break;
    case bsSpacer:
        break;
    }
}

// --- TImage ---

TImage::TImage(QWidget* owner) : QWidget(owner) {}

void TImage::LoadFromFile(const std::string& fileName)
{
    QFile file(winpath::ToHost(fileName));
    if (!winpath::FileExists(fileName) || !file.open(QIODevice::ReadOnly))
        throw EFOpenError("Cannot open file \"" + fileName + "\"");
    QImageReader reader(&file);
    // A bitmap goes straight to Qt's own reader: asked by content, Qt
    // loads every picture plugin first, which takes longer than the read.
    if (file.peek(2) == "BM") {
        reader.setFormat("bmp");
        reader.setAutoDetectImageFormat(false);
    }
    QImage picture = reader.read();
    if (picture.isNull())
        throw EInvalidGraphic("The file \"" + fileName + "\" does not hold a valid picture");
    SetPicture(picture);
}

void TImage::SetPicture(const QImage& picture)
{
    FPicture = picture;
    AdjustSize();
    update();
}

void TImage::SetStretch(bool stretch)
{
    FStretch = stretch;
    update();
}

void TImage::SetCenter(bool center)
{
    FCenter = center;
    update();
}

void TImage::SetAutoSize(bool autoSize)
{
    FAutoSize = autoSize;
    AdjustSize();
}

void TImage::AdjustSize()
{
    if (FAutoSize && !FPicture.isNull())
        resize(FPicture.size());
}

void TImage::paintEvent(QPaintEvent*)
{
    if (FPicture.isNull())
        return;
    QPainter p(this);
    if (FStretch) {
        p.drawImage(rect(), FPicture);
        return;
    }
    QPoint at(0, 0);
    if (FCenter)
        at = QPoint((width() - FPicture.width()) / 2, (height() - FPicture.height()) / 2);
    p.drawImage(at, FPicture);
}

// --- TNotebook ---

TNotebook::TNotebook(QWidget* owner) : QStackedWidget(owner)
{
    connect(this, &QStackedWidget::currentChanged, this, [this] { emit OnPageChanged(); });
}

void TNotebook::SetPageIndex(int index)
{
    if (index >= 0 && index < count()) {
        FPendingIndex = -1;
        setCurrentIndex(index);
        return;
    }
    if (vcl::LayoutLoading() && index >= 0) {
        FPendingIndex = index;
        return;
    }
    throw EListError("Page index " + std::to_string(index) + " out of range (" +
                     std::to_string(count()) + " pages)");
}

std::string TNotebook::PageName(int index) const
{
    const QWidget* page = widget(index);
    return page ? vcl::FromQ(page->objectName()) : std::string();
}

std::string TNotebook::ActivePage() const
{
    return PageName(currentIndex());
}

QString TNotebook::ActivePageQ() const
{
    return vcl::ToQ(ActivePage());
}

int TNotebook::IndexOfPage(const std::string& name) const
{
    for (int i = 0; i < count(); ++i)
        if (PageName(i) == name)
            return i;
    return -1;
}

void TNotebook::SetActivePage(const std::string& name)
{
    const int index = IndexOfPage(name);
    if (index >= 0) {
        SetPageIndex(index);
        return;
    }
    if (vcl::LayoutLoading()) {
        FPendingName = vcl::ToQ(name);
        return;
    }
    throw EListError("The notebook " + vcl::FromQ(objectName()) + " has no page \"" + name +
                     "\"");
}

void TNotebook::SetActivePageQ(const QString& name)
{
    SetActivePage(vcl::FromQ(name));
}

void TNotebook::Loaded()
{
    if (!FPendingName.isEmpty()) {
        const QString name = FPendingName;
        FPendingName.clear();
        SetActivePageQ(name);
    }
    if (FPendingIndex >= 0) {
        const int index = FPendingIndex;
        FPendingIndex = -1;
        SetPageIndex(index);
    }
}

void TNotebook::showEvent(QShowEvent* e)
{
    Loaded();
    QStackedWidget::showEvent(e);
}
