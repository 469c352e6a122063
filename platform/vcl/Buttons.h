#pragma once
// Buttons with pictures (glyphs) and speed buttons.
//
// The program's glyphs are compiled into it (the resource ":/glyphs/"),
// one 32 x 32 picture each: ok, cancel, next, back, exit, video, create,
// select, play, pause, rewind, stop, sysinfo, print, save, marriage,
// divorce, document; and 16 x 16 ones: ok16, cancel16, video16. The
// colour of a picture's bottom-left pixel is transparent.
//
// A layout names a button's glyph by three dynamic properties of the
// button, the same for a QPushButton (a bit button) and a TSpeedButton:
//
//     <property name="Glyph" stdset="0"><string>save</string></property>
//     <property name="Layout" stdset="0"><cstring>blGlyphTop</cstring></property>
//     <property name="NumGlyphs" stdset="0"><number>2</number></property>
//
// Glyph is the picture's name; Layout places it against the caption
// ("blGlyphLeft", the default, "blGlyphRight", "blGlyphTop",
// "blGlyphBottom"); NumGlyphs (1 to 4, default 1) counts the states of a
// picture strip: up, disabled, down while pressed, and down for good (a
// speed button of a group). A picture as wide as NumGlyphs squares is
// such a strip; a single square gives all the states, the disabled one
// greyed from it. The form base applies the glyphs when the layout is
// applied; an unknown name or layout raises EPropertyError at once.
#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QToolButton>

class QAbstractButton;

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

namespace vcl {

// The names of the glyphs the program has.
QStringList GlyphNames();
// The picture of a glyph as shipped; EPropertyError for an unknown name.
QImage GlyphPicture(const QString& name);
// The disabled look of a picture: its dark parts embossed in grey with a
// white shadow, everything else transparent.
QImage GreyedGlyph(const QImage& picture);
// The states of a picture (strip or single square) as an icon: Normal/Off
// up, Disabled/Off greyed, Selected/Off pressed, Normal/On down for good.
QIcon GlyphIcon(const QImage& picture, int numGlyphs);

// Gives a button its glyph; a bit button (QPushButton) is then painted
// with the glyph placed by layout and in its disabled look when disabled.
void SetButtonGlyph(QAbstractButton* button, const QString& name, TButtonLayout layout,
                    int numGlyphs);
TButtonLayout ButtonLayoutFromName(const QByteArray& name);
// The layout a button's glyph was given (blGlyphLeft without one).
TButtonLayout ButtonGlyphLayout(const QAbstractButton* button);

// Applies the standard controls' layout settings of a form once its
// layout is read: the glyphs named by dynamic properties, the notebooks'
// pages, and last rules in the form's style sheet that draw every disabled
// control's text grey whatever colour the sheet gives it (a rule
// "sel:disabled" for each selector that sets a colour, and one for all).
void FinishStandardControls(QWidget* form);

// The room a button's glyph and caption take together, as placed by layout.
QSize GlyphAndCaptionExtent(const QAbstractButton* button, TButtonLayout layout);
// Paints a button's glyph and caption into rect as placed by layout
// (centred, 4 pixels between them), one pixel down and right when down.
void PaintGlyphAndCaption(QPainter& p, QAbstractButton* button, const QRect& rect,
                          TButtonLayout layout, bool down);

}  // namespace vcl

// A speed button: a flat square button with a glyph. Buttons of one
// parent that share a GroupIndex other than 0 are a group: one of them at
// most is down; clicking an up one puts it down and the others up;
// clicking the down one keeps it down unless AllowAllUp.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(QString Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(QByteArray Layout READ LayoutName WRITE SetLayoutName)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
public:
    explicit TSpeedButton(QWidget* owner = nullptr);

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index);
    // Only a button of a group can be down.
    bool Down() const { return FDown && FGroupIndex != 0; }
    void SetDown(bool down);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool allow);

    QString Glyph() const { return FGlyph; }
    void SetGlyph(const QString& name);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    QByteArray LayoutName() const;
    void SetLayoutName(const QByteArray& name);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int count);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* e) override;

private:
    void UpdateGlyph();
    void ReleaseOthers();

    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    QString FGlyph;
    TButtonLayout FLayout = blGlyphLeft;
    int FNumGlyphs = 1;
};
