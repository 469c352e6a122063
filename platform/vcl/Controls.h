#pragma once
// The graphic-control base: a widget that paints through a canvas into an
// image of its own size, opaque or transparent over its parent, with the
// component states, free notification and the control messages.
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>

// Component states.
enum : unsigned { csLoading = 1, csReading = 2, csWriting = 4, csDestroying = 8, csDesigning = 16 };
// Control styles.
enum : unsigned { csOpaque = 1, csReplicatable = 2, csFramed = 4 };

enum TOperation { opInsert, opRemove };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Control messages.
constexpr unsigned CM_DIALOGCHAR = 0xB006;
constexpr unsigned CM_FONTCHANGED = 0xB00E;
constexpr unsigned CM_TEXTCHANGED = 0xB012;

struct TMessage {
    unsigned Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

class TGraphicControl : public QWidget {
    Q_OBJECT
    // For layouts: the caption and the font through plain values.
    Q_PROPERTY(QString Caption READ CaptionQ WRITE SetCaptionQ)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(QString FontName READ FontNameQ WRITE SetFontNameQ)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE SetFontHeight)
    Q_PROPERTY(int FontStyle READ FontStyle WRITE SetFontStyle)
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
public:
    explicit TGraphicControl(QWidget* owner = nullptr);
    ~TGraphicControl() override;

    unsigned ComponentState() const { return FState; }
    void SetComponentState(unsigned state) { FState = state; }
    // Brackets the reading of a layout: csLoading and csReading on, then
    // off again and Loaded().
    void BeginLoading();
    void EndLoading();
    virtual void Loaded() {}

    unsigned ControlStyle() const { return FStyle; }
    void SetControlStyle(unsigned style);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    TRect ClientRect() const { return Rect(0, 0, width(), height()); }
    virtual void SetBounds(int left, int top, int w, int h);
    void SetWidth(int w) { SetBounds(Left(), Top(), w, Height()); }
    void SetHeight(int h) { SetBounds(Left(), Top(), Width(), h); }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    QString CaptionQ() const;
    void SetCaptionQ(const QString& caption);
    QString FontNameQ() const;
    void SetFontNameQ(const QString& name);
    int FontHeight() const { return FFont.Height(); }
    void SetFontHeight(int h) { FFont.SetHeight(h); }
    int FontStyle() const { return static_cast<int>(FFont.Style()); }
    void SetFontStyle(int s) { FFont.SetStyle(static_cast<TFontStyles>(s)); }
    int FontColor() const { return FFont.Color(); }
    void SetFontColor(int c) { FFont.SetColor(c); }
    void SetFont(const TFont& font) { FFont.Assign(font); }
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool v) { FParentColor = v; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v) { FParentFont = v; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign a) { FAlign = a; }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    std::string Hint() const;
    void SetHint(const std::string& hint);

    // The canvas on the control's surface, valid while the control lives.
    TCanvas* Canvas() { return &FCanvas; }
    // The surface as the last painting left it.
    const QImage& Surface() const { return FSurface; }

    // Marks for painting at the next event handling.
    void Invalidate();
    // Paints at once, whether or not the control is shown.
    void Repaint();

    // Sends a control message to the control's handlers.
    std::intptr_t Perform(unsigned msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);

    // Asks to be told (Notification with opRemove) when other is freed.
    void FreeNotification(QObject* other);

protected:
    virtual void Paint() {}
    virtual void WndProc(TMessage& message);
    virtual void Notification(QObject* component, TOperation operation);
    virtual void CMFontChanged(TMessage&) { Invalidate(); }
    virtual void CMTextChanged(TMessage&) { Invalidate(); }
    virtual void CMDialogChar(TMessage&) {}

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintSurface();

    unsigned FState = 0;
    unsigned FStyle = 0;
    std::string FCaption;
    TColor FColor = clBtnFace;
    TFont FFont;
    bool FParentColor = true;
    bool FParentFont = true;
    TAlign FAlign = alNone;
    QImage FSurface;
    TCanvas FCanvas;
    bool FDirty = true;
};

namespace vcl {

// The accelerator test: the character after a single "&" in caption
// equals ch, without regard to case.
bool IsAccel(char ch, const std::string& caption);
// Offers a typed character to every graphic control on the form, as the
// form's dialog-key handling does; answers whether one took it.
bool DispatchDialogChar(QWidget* form, char ch);
// Brackets the applying of a form's layout: every graphic control on the
// form is loading and reading until EndLoadingAll, which calls Loaded.
void BeginLoadingAll(QWidget* form);
void EndLoadingAll(QWidget* form);

}  // namespace vcl
