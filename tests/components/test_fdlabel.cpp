#include "components/fdLabel.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

TFont LabelFont(int height)
{
    TFont f;
    f.SetName("Arial");
    f.SetStyle(fsBold);
    f.SetHeight(height);
    return f;
}

TRect Measure(const TFont& font, const std::string& text, unsigned flags = DT_EXPANDTABS | DT_NOPREFIX)
{
    TBitmap b;
    b.SetSize(1, 1);
    b.Canvas()->Font.Assign(font);
    TRect r = Rect(0, 0, 0, 0);
    b.Canvas()->DrawText(text, r, flags | DT_CALCRECT);
    return r;
}

// The picture a label should show: its colour, then the text in each of
// the given rectangles (offsets from the face rectangle) and colours.
QImage Composite(TFdCustomLabel& l, const std::vector<std::pair<TPoint, TColor>>& layers)
{
    TBitmap b;
    b.SetSize(l.Width(), l.Height());
    TCanvas& c = *b.Canvas();
    c.Brush.SetColor(l.Color());
    c.FillRect(l.ClientRect());
    c.Brush.SetStyle(bsClear);
    c.Font.Assign(l.Font());
    for (const auto& [off, colour] : layers) {
        TRect r = l.TextRect();
        OffsetRect(r, off.X, off.Y);
        c.Font.SetColor(colour);
        c.DrawText(l.Caption(), r, l.DrawTextFlags());
    }
    return b.Image().copy();
}

bool AllOf(const QImage& img, TColor c)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (FromQColor(QColor(img.pixel(x, y))) != ColorToRGB(c))
                return false;
    return true;
}

}  // namespace

TEST(FdLabel, NewLabelTakesTheSizeOfABlankInItsFont)
{
    TFdLabel l;
    EXPECT_EQ(l.Font().Name(), "Arial");
    EXPECT_EQ(l.Font().Height(), -15);
    EXPECT_EQ(l.Font().Style(), fsBold);
    const TRect blank = Measure(l.Font(), " ");
    EXPECT_EQ(l.Width(), blank.Width());
    EXPECT_EQ(l.Height(), blank.Height());
    EXPECT_NE(l.Width(), 65);
    EXPECT_TRUE(l.ControlStyle() & csOpaque);
    EXPECT_FALSE(l.ParentFont());
}

TEST(FdLabel, AutoSizeByStyleAndDepth)
{
    TFdLabel l;
    l.SetCaption("Finished!");
    const TRect t = Measure(l.Font(), "Finished!");
    EXPECT_EQ(l.Width(), t.Width());
    EXPECT_EQ(l.Height(), t.Height());
    l.SetclTextStyle(tsRaised);  // presets depth 1: room 2, plus one
    EXPECT_EQ(l.Width(), t.Width() + 3);
    EXPECT_EQ(l.Height(), t.Height() + 3);
    l.SetclTextStyle(tsStretched);  // depth 3: room 3, plus one, plus one in height
    EXPECT_EQ(l.Width(), t.Width() + 4);
    EXPECT_EQ(l.Height(), t.Height() + 5);
    l.SetclShadowed(true);  // + shadow 3 + depth 3
    EXPECT_EQ(l.ExtraDepth(), 9);
    // The room is counted in one byte.
    l.SetclShadowDepth(250);
    EXPECT_EQ(l.ExtraDepth(), static_cast<std::uint8_t>(3 + 250 + 3));
}

TEST(FdLabel, AmpersandIsTextUnlessItMarksTheAccelerator)
{
    TFdLabel l;
    l.SetCaption("&Play");
    const int drawn = l.Width();
    EXPECT_EQ(drawn, Measure(l.Font(), "&Play").Width());
    l.SetShowAccelChar(true);
    l.SetCaption("&");
    EXPECT_EQ(l.Width(), Measure(l.Font(), " ").Width());
    l.SetCaption("&Play");
    EXPECT_LT(l.Width(), drawn);
}

TEST(FdLabel, RightJustifiedKeepsItsRightEdge)
{
    TFdLabel l;
    l.SetAlignment(taRightJustify);
    l.SetCaption("Play");
    l.SetBounds(200, 10, l.Width(), l.Height());
    const int right = l.Left() + l.Width();
    l.SetCaption("Rewind and more");
    EXPECT_EQ(l.Left() + l.Width(), right);
    l.SetCaption("X");
    EXPECT_EQ(l.Left() + l.Width(), right);
    EXPECT_EQ(l.Top(), 10);
}

TEST(FdLabel, EmptyCaptionFillsTheBackgroundOnly)
{
    TFdLabel l;
    l.SetColor(clTeal);
    l.Repaint();
    EXPECT_TRUE(AllOf(l.Surface(), clTeal));
}

TEST(FdLabel, AboutTitleExtrusionAndShadowCopies)
{
    TFdLabel l;
    l.SetAutoSize(false);
    l.SetAlignment(taCenter);
    l.SetBounds(0, 0, 380, 51);
    l.SetFont(LabelFont(-33));
    l.SetCaption("Corvanta");
    l.SetclTextStyle(tsStretched);
    l.SetclStretchDir(tsdDownRight);
    l.SetclTextDepth(4);
    l.SetclTextColor(clYellow);
    l.SetclStretchColor(clBlue);
    l.SetclShadowed(true);
    l.SetclShadowColor(clGray);
    l.SetclShadowDepth(4);
    l.SetColor(clSilver);
    EXPECT_EQ(l.TextRect(), Rect(0, 0, 380 - 12, 51 - 12));
    l.Repaint();
    const QImage want = Composite(l, {{{9, 9}, clGray}, {{10, 10}, clGray}, {{11, 11}, clGray},
                                      {{12, 12}, clGray}, {{12, 13}, clGray},
                                      {{1, 1}, clBlue}, {{2, 2}, clBlue}, {{3, 3}, clBlue},
                                      {{4, 4}, clBlue}, {{4, 5}, clBlue}, {{0, 0}, clYellow}});
    EXPECT_EQ(l.Surface().convertToFormat(QImage::Format_RGB32), want);
    int yellow = 0, blue = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            yellow += QColor(want.pixel(x, y)) == ToQColor(clYellow);
            blue += QColor(want.pixel(x, y)) == ToQColor(clBlue);
        }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(blue, 100);
}

TEST(FdLabel, RaisedRecessedAndDisabledLayers)
{
    TFdLabel l;
    l.SetFont(LabelFont(-27));
    l.SetCaption("Play");
    l.SetclTextStyle(tsRaised);
    l.SetclTextColorLower(clBlack);
    l.SetColor(clSilver);
    l.SetclTextColor(clRed);
    l.Repaint();
    EXPECT_EQ(l.TextRect(), Rect(1, 1, l.Width() - 1, l.Height() - 1));
    EXPECT_EQ(l.Surface(), Composite(l, {{{-1, -1}, clBtnHighlight}, {{1, 1}, clBlack}, {{0, 0}, clRed}}));

    l.SetEnabled(false);
    l.Repaint();
    EXPECT_EQ(l.Surface(), Composite(l, {{{-1, -1}, clBtnHighlight}, {{1, 1}, clBlack}, {{0, 0}, clGrayText}}));

    l.SetEnabled(true);
    l.SetclTextStyle(tsRecessed);  // presets: upper dark, lower light, face grey
    l.Repaint();
    EXPECT_EQ(l.Surface(), Composite(l, {{{1, 1}, clBtnHighlight}, {{-1, -1}, clBtnText}, {{0, 0}, clBtnFace}}));

    l.SetclTextDepth(0);  // depth 0: the face alone, without insets
    l.Repaint();
    EXPECT_EQ(l.TextRect(), l.ClientRect());
    EXPECT_EQ(l.Surface(), Composite(l, {{{0, 0}, clBtnFace}}));
}

TEST(FdLabel, TextColourFollowsTheFont)
{
    TFdLabel l;
    l.SetCaption("Stop");
    l.Font().SetColor(clNavy);
    EXPECT_EQ(l.clTextColor(), clNavy);
    l.SetclTextColor(clMaroon);
    EXPECT_EQ(l.Font().Color(), clMaroon);
    const int w = l.Width();
    l.SetclStretchDir(tsdUpLeft);
    l.SetAlignment(taCenter);
    l.SetclShadowColor(clRed);
    EXPECT_EQ(l.Width(), w);
}

TEST(FdLabel, StylePresetsWaitUntilTheLayoutIsLoaded)
{
    TFdLabel l;
    l.BeginLoading();
    l.SetBounds(0, 0, 105, 35);
    l.SetclTextColor(clBlue);
    l.SetclTextStyle(tsRaised);
    l.SetCaption("Pause");
    EXPECT_EQ(l.clTextDepth(), 0);
    EXPECT_EQ(l.clTextColor(), clBlue);
    EXPECT_EQ(l.Width(), 105);
    l.EndLoading();
    EXPECT_EQ(l.Width(), 105);
    l.SetCaption("Paused");  // outside loading it sizes again
    EXPECT_NE(l.Width(), 105);
}

TEST(FdLabel, TransparentLabelShowsItsParent)
{
    QWidget parent;
    parent.resize(200, 60);
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 0));
    parent.setPalette(pal);
    auto* l = new TFdLabel(&parent);
    l->SetCaption("Exit");
    l->SetclTextStyle(tsRaised);
    l->SetclTextDepth(2);  // through the buffer
    l->SetTransparent(true);
    l->SetColor(clRed);
    const QImage shot = parent.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(0, 128, 0));
    bool face = false;
    for (int y = 0; y < l->Height(); ++y)
        for (int x = 0; x < l->Width(); ++x)
            face |= QColor(shot.pixel(x, y)) == ToQColor(clBtnFace);
    EXPECT_TRUE(face);
    EXPECT_EQ(QColor(shot.pixel(l->Width() + 5, 5)), QColor(0, 128, 0));
}

TEST(FdLabel, AcceleratorFocusesTheLinkedControlUntilItIsFreed)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    auto* l = new TFdLabel(&form);
    l->SetCaption("&Name");
    l->SetFocusControl(edit);
    form.show();
    other->setFocus();
    EXPECT_FALSE(vcl::DispatchDialogChar(&form, 'n'));  // accelerators off by default
    l->SetShowAccelChar(true);
    EXPECT_FALSE(vcl::DispatchDialogChar(&form, 'x'));
    EXPECT_TRUE(vcl::DispatchDialogChar(&form, 'n'));
    EXPECT_EQ(QApplication::focusWidget() == edit || edit->hasFocus() || form.focusWidget() == edit, true);
    delete edit;
    EXPECT_EQ(l->FocusControl(), nullptr);
    EXPECT_FALSE(vcl::DispatchDialogChar(&form, 'n'));
}

// A form without a layout of its own.
struct TPlainForm : TForm {
    TPlainForm() { Loaded(); }
    ~TPlainForm() override { Destroying(); }
};

TEST(FdLabel, AltWithTheAcceleratorOnAFormFocusesTheLinkedControl)
{
    TPlainForm form;
    auto* edit = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    auto* l = new TFdLabel(&form);
    l->SetCaption("&Name");
    l->SetShowAccelChar(true);
    l->SetFocusControl(edit);
    form.show();
    other->setFocus();
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    QApplication::sendEvent(&form, &plain);
    EXPECT_NE(form.focusWidget(), edit);
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_N, Qt::AltModifier, QStringLiteral("n"));
    QApplication::sendEvent(&form, &alt);
    EXPECT_EQ(form.focusWidget(), edit);
}
