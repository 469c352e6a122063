// The form's frame: border style, border icons, stay-on-top, what the
// window manager may do to the window, the windows placed by their outer
// rectangle, and maximising.
#include "platform/base/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WindowSystem.h"

#include <QCloseEvent>
#include <QList>
#include <QScreen>
#include <algorithm>

namespace {

void CheckStyle(const char* what, const QByteArray& value, std::initializer_list<const char*> known)
{
    for (const char* k : known)
        if (value == k)
            return;
    throw EComponentError(std::string("Unknown ") + what + " \"" + value.toStdString() + "\"");
}

struct TIconName {
    TBorderIcons icon;
    const char* name;
};

const TIconName IconNames[] = {
    {biSystemMenu, "biSystemMenu"},
    {biMinimize, "biMinimize"},
    {biMaximize, "biMaximize"},
};

// The frame the layouts were drawn with, as its four sides (the title
// above).
QMargins LayoutFrame(const QByteArray& borderStyle)
{
    const QSize extent = TForm::FrameExtent(borderStyle);
    const int side = extent.width() / 2;
    return {side, extent.height() - side, side, side};
}

}  // namespace

namespace vcl {

TBorderIcons ParseBorderIcons(const QByteArray& text)
{
    QByteArray inner = text.trimmed();
    if (!inner.startsWith('[') || !inner.endsWith(']'))
        throw EComponentError("Border icons \"" + text.toStdString() + "\" are not a set like [biSystemMenu]");
    inner = inner.mid(1, inner.size() - 2).trimmed();
    TBorderIcons icons = 0;
    if (inner.isEmpty())
        return icons;
    for (const QByteArray& part : inner.split(',')) {
        const QByteArray name = part.trimmed();
        const auto* found = std::find_if(std::begin(IconNames), std::end(IconNames),
                                         [&](const TIconName& n) { return name == n.name; });
        if (found == std::end(IconNames))
            throw EComponentError("Unknown border icon \"" + name.toStdString() + "\"");
        icons |= found->icon;
    }
    return icons;
}

QByteArray BorderIconsText(TBorderIcons icons)
{
    QList<QByteArray> names;
    for (const TIconName& n : IconNames)
        if (icons & n.icon)
            names << QByteArray(n.name);
    return '[' + names.join(", ") + ']';
}

}  // namespace vcl

void TForm::SetBorderStyle(const QByteArray& style)
{
    CheckStyle("border style", style, {"bsNone", "bsSingle", "bsSizeable", "bsDialog"});
    FBorderStyle = style;
    ApplyWindowFlags();
    if (style != "bsSizeable")
        setFixedSize(size());
}

void TForm::SetPosition(const QByteArray& position)
{
    CheckStyle("position", position, {"poDesigned", "poScreenCenter"});
    FPosition = position;
}

void TForm::SetFormStyle(const QByteArray& style)
{
    CheckStyle("form style", style, {"fsNormal", "fsStayOnTop"});
    FFormStyle = style;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    FBorderIcons = icons;
    ApplyWindowFlags();
}

QByteArray TForm::BorderIconsText() const
{
    return vcl::BorderIconsText(FBorderIcons);
}

void TForm::SetBorderIconsText(const QByteArray& text)
{
    SetBorderIcons(vcl::ParseBorderIcons(text));
}

bool TForm::HasCloseBox() const
{
    return FBorderStyle != "bsNone" && (FBorderIcons & biSystemMenu);
}

// As on the platform: a dialog border never has minimise or maximise
// buttons, and neither comes without the system menu.
bool TForm::HasMinimizeButton() const
{
    return HasCloseBox() && FBorderStyle != "bsDialog" && (FBorderIcons & biMinimize);
}

bool TForm::HasMaximizeButton() const
{
    return HasCloseBox() && FBorderStyle != "bsDialog" && (FBorderIcons & biMaximize);
}

// The flags become the window's frame hints (on X the Motif hints, from
// which a window manager that honours them derives its allowed actions).
void TForm::ApplyWindowFlags()
{
    const bool shown = isVisible();
    Qt::WindowFlags flags = Qt::Dialog;
    if (FBorderStyle == "bsNone")
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (HasCloseBox())
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (HasMinimizeButton())
        flags |= Qt::WindowMinimizeButtonHint;
    if (HasMaximizeButton())
        flags |= Qt::WindowMaximizeButtonHint;
    if (FFormStyle == "fsStayOnTop")
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    if (shown)
        QDialog::setVisible(true);
}

// A window manager that offers a close the frame does not have (some
// ignore the hints) gets nothing from it. (Its minimise of a window
// without a minimise button is undone by the window stack.)
bool TForm::RefusesClose(const QCloseEvent* e) const
{
    return e->spontaneous() && !HasCloseBox();
}

// --- Windows sized to the screen ---

QSize TForm::OuterFrame() const
{
    if (!FFitFrame)
        return FrameExtent(FBorderStyle);
    return {FFitFrame->left() + FFitFrame->right(), FFitFrame->top() + FFitFrame->bottom()};
}

void TForm::SetOuterBounds(const QRect& r)
{
    FOuterBounds = r;
    FFitFrame.reset();
    FitOuterBounds();
}

// Until a window manager has framed the window, its frame is taken to be
// the layouts' one and the window placed by its outer corner; the client
// is fitted again only when the frame changes, so a window the user moved
// stays where he put it.
void TForm::FitOuterBounds()
{
    if (FOuterBounds.isNull() ||
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const std::optional<QMargins> reported = vcl::WindowFrame(this);
    if (!reported && FFitFrame)
        return;
    const QMargins frame = reported ? *reported : LayoutFrame(FBorderStyle);
    if (FFitFrame == frame)
        return;
    FFitFrame = frame;
    const QRect client = FOuterBounds.marginsRemoved(frame);
    SetClientSize(client.width(), client.height());
    // A frame the window manager reports places the client itself: Qt's
    // own idea of the frame can lag behind it (on a busy display the move
    // comes before Qt has read of the frame), and a move by the outer
    // corner would then put the client there, the title above the screen.
    // Without a window manager there is no frame, whatever Qt supposes
    // (offscreen it supposes one), and the corner is the client's.
    if (reported && !reported->isNull())
        setGeometry(client);
    else
        move(FOuterBounds.topLeft());
}

void TForm::Maximize()
{
    // From now on the window system has the window's size: a frame that
    // changes while it maximises the window must not fix it again.
    FOuterBounds = QRect();
    // A fixed-size window grows to the screen when maximised.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Nobody else acts on the request: the window takes the area itself.
    if (!vcl::WindowManagerRuns())
        if (const QScreen* s = screen())
            setGeometry(s->availableGeometry());
}
