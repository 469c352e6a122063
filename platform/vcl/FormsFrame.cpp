// The form's frame: border style, border icons, stay-on-top, and what the
// window manager may do to the window.
#include "platform/base/Exceptions.h"
#include "platform/vcl/Forms.h"

#include <QCloseEvent>
#include <QList>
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
