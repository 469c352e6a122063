/*
 * Compares the room that each text in a window needs with the room its control gives it, and
 * collects those that fall short. CutTexts walks the window's descendants and hands each one to
 * the checker for its kind; the checker works out both sizes and passes them to Check, which adds
 * an entry to the shared list only when Fits says no. Describe turns that list into lines for a
 * test's failure message.
 */
#include "TextRoom.h"

#include "components/fdLabel.h"
#include "platform/vcl/Buttons.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <vector>

namespace textroom {

namespace {

// Both directions must fit, and an exact match counts as fitting: 577 x 45 in 577 x 32 fails on
// the height alone.
bool Fits(const QSize& needs, const QSize& has)
{
    return needs.width() <= has.width() && needs.height() <= has.height();
}

void Check(std::vector<Cut>& cuts, const QWidget* w, const char* kind, const QSize& needs, const QSize& has)
{
    if (!Fits(needs, has))
        cuts.push_back({w->objectName(), QString::fromLatin1(kind), needs, has});
}

void CheckLabel(std::vector<Cut>& cuts, const QLabel* label)
{
    // A label without text, or one that shows a picture, has no text to cut.
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return;
    // The label's own layout: with word wrap the widest word and the
    // height at its width, else its one-line text; margins included.
    const QSize needs = label->wordWrap()
        ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
        : label->sizeHint();
    Check(cuts, label, "label", needs, label->size());
}

// Built by hand because the buttons' own initStyleOption is protected. The default flags matter: a
// style may set aside room for the default button's frame, which makes the contents rectangle
// smaller.
QStyleOptionButton ButtonOption(const QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (const auto* push = qobject_cast<const QPushButton*>(b)) {
        if (push->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
    }
    return opt;
}

void CheckButton(std::vector<Cut>& cuts, const QAbstractButton* b)
{
    if (b->text().isEmpty() && b->icon().isNull())
        return;
    const QStyleOptionButton opt = ButtonOption(b);
    QStyle* style = b->style();
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        const bool check = qobject_cast<const QCheckBox*>(b) != nullptr;
        const QRect room =
            style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
        // Measured with the mnemonic flag, so the ampersand of "&Yes" takes no width.
        const QSize needs = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text());
        Check(cuts, b, check ? "check box" : "radio button", needs, room.size());
        return;
    }
    // A speed button draws inside its two-pixel edge; a push button inside its frame.
    const QRect room = qobject_cast<const TSpeedButton*>(b)
        ? b->rect().adjusted(2, 2, -2, -2)
        : style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    // On a speed button of 103 x 50 the glyph and caption together have 99 x 46 to fit into.
    Check(cuts, b, "button", vcl::GlyphAndCaptionExtent(b, vcl::ButtonGlyphLayout(b)), room.size());
}

void CheckFdLabel(std::vector<Cut>& cuts, const TFdCustomLabel* label)
{
    if (label->Caption().empty())
        return;
    // As the label sizes itself: the text and its depth, one pixel more.
    const TRect text = label->CalcTextRect();
    const int depth = label->ExtraDepth();
    const int extra = depth ? depth + 1 : 0;
    const int stretched = depth && label->clTextStyle() == tsStretched ? 1 : 0;
    Check(cuts, label, "3-D label", QSize(text.Width() + extra, text.Height() + extra + stretched), label->size());
}

}  // namespace

std::vector<Cut> CutTexts(QWidget* window)
{
    // Polishing applies the style sheet's fonts. Without it, a window or page not yet shown could
    // be measured in another font than the one it is drawn with.
    window->ensurePolished();
    std::vector<Cut> cuts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        w->ensurePolished();
        if (const auto* label = qobject_cast<const QLabel*>(w))
            CheckLabel(cuts, label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            CheckButton(cuts, button);
        else if (const auto* fd = dynamic_cast<const TFdCustomLabel*>(w))
            CheckFdLabel(cuts, fd);
    }
    return cuts;
}

QStringList Describe(const std::vector<Cut>& cuts)
{
    QStringList lines;
    for (const Cut& c : cuts)
        lines << QStringLiteral("%1 (%2): needs %3 x %4, has %5 x %6")
                     .arg(c.control, c.kind)
                     .arg(c.needs.width())
                     .arg(c.needs.height())
                     .arg(c.has.width())
                     .arg(c.has.height());
    return lines;
}

}  // namespace textroom
