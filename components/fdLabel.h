#pragma once
// A label that draws its caption with a three-dimensional look: flat,
// raised, recessed or extruded, with an optional drop shadow.
#include "platform/vcl/Controls.h"

#include <QPointer>
#include <cstdint>

enum TTextStyle : std::uint8_t { tsFlat, tsRaised, tsRecessed, tsStretched };
enum TTextExtrudeDirection : std::uint8_t { tsdDownRight, tsdDownLeft, tsdUpLeft, tsdUpRight };
using TExtrusionDepth = std::uint8_t;

// The unit step of an extrusion direction (y grows downward).
TPoint GetExtrudeOffset(TTextExtrudeDirection Direction);

class TFdCustomLabel : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(int Alignment READ AlignmentI WRITE SetAlignmentI)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(int clTextStyle READ clTextStyleI WRITE SetclTextStyleI)
    Q_PROPERTY(int clStretchDir READ clStretchDirI WRITE SetclStretchDirI)
    Q_PROPERTY(int clTextDepth READ clTextDepth WRITE SetclTextDepth)
    Q_PROPERTY(int clTextColorUpper READ clTextColorUpper WRITE SetclTextColorUpper)
    Q_PROPERTY(int clTextColor READ clTextColor WRITE SetclTextColor)
    Q_PROPERTY(int clTextColorLower READ clTextColorLower WRITE SetclTextColorLower)
    Q_PROPERTY(bool clShadowed READ clShadowed WRITE SetclShadowed)
    Q_PROPERTY(int clShadowDepth READ clShadowDepth WRITE SetclShadowDepth)
    Q_PROPERTY(int clShadowColor READ clShadowColor WRITE SetclShadowColor)
public:
    explicit TFdCustomLabel(QWidget* owner = nullptr);
    ~TFdCustomLabel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool v);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool v);
    bool Transparent() const { return !(ControlStyle() & csOpaque); }
    void SetTransparent(bool v);
    QWidget* FocusControl() const { return FFocusControl; }
    void SetFocusControl(QWidget* v);

    TTextStyle clTextStyle() const { return FclTextStyle; }
    void SetclTextStyle(TTextStyle v);
    TTextExtrudeDirection clStretchDir() const { return FclStretchDir; }
    void SetclStretchDir(TTextExtrudeDirection v);
    int clTextDepth() const { return FclTextDepth; }
    void SetclTextDepth(int v);
    TColor clTextColorUpper() const { return FclTextColorUpper; }
    void SetclTextColorUpper(TColor v);
    TColor clStretchColor() const { return FclTextColorUpper; }
    void SetclStretchColor(TColor v) { SetclTextColorUpper(v); }
    TColor clTextColor() const { return FclTextColor; }
    void SetclTextColor(TColor v);
    TColor clTextColorLower() const { return FclTextColorLower; }
    void SetclTextColorLower(TColor v);
    bool clShadowed() const { return FclShadowed; }
    void SetclShadowed(bool v);
    int clShadowDepth() const { return FclShadowDepth; }
    void SetclShadowDepth(int v);
    TColor clShadowColor() const { return FclShadowColor; }
    void SetclShadowColor(TColor v);

    // Geometry the painting uses, open for callers that lay labels out.
    unsigned DrawTextFlags() const;
    std::uint8_t ExtraDepth() const;
    TRect CalcTextRect() const;
    TRect TextRect() const;

protected:
    void Paint() override;
    void Notification(QObject* component, TOperation operation) override;
    void CMTextChanged(TMessage& message) override;
    void CMFontChanged(TMessage& message) override;
    void CMDialogChar(TMessage& message) override;
    void Loaded() override;

private:
    int AlignmentI() const { return FAlignment; }
    void SetAlignmentI(int v) { SetAlignment(static_cast<TAlignment>(v)); }
    int clTextStyleI() const { return FclTextStyle; }
    void SetclTextStyleI(int v) { SetclTextStyle(static_cast<TTextStyle>(v)); }
    int clStretchDirI() const { return FclStretchDir; }
    void SetclStretchDirI(int v) { SetclStretchDir(static_cast<TTextExtrudeDirection>(v)); }

    bool Busy() const { return ComponentState() & (csLoading | csReading); }
    void AdjustBounds();
    void Extrude(TCanvas& canvas, const TRect& start, TTextExtrudeDirection direction,
                 const std::string& text, unsigned flags);
    void DrawLayers(TCanvas& canvas, const std::string& text, unsigned flags);
    void PaintBuffered(const std::string& text, unsigned flags);

    QWidget* FFocusControl = nullptr;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FShowAccelChar = false;
    TTextStyle FclTextStyle = tsFlat;
    TTextExtrudeDirection FclStretchDir = tsdDownRight;
    TExtrusionDepth FclTextDepth = 0;
    TColor FclTextColorUpper = clBtnHighlight;
    TColor FclTextColor = clWindowText;
    TColor FclTextColorLower = clBtnText;
    bool FclShadowed = false;
    TExtrusionDepth FclShadowDepth = 3;
    TColor FclShadowColor = clBtnShadow;
};

// The label for forms.
class TFdLabel : public TFdCustomLabel {
    Q_OBJECT
public:
    explicit TFdLabel(QWidget* owner = nullptr) : TFdCustomLabel(owner) {}
};
