#pragma once
// The tabbed notebook: one row of tabs of a fixed size over its pages,
// drawn in the classic raised look (face, highlight and shadow colours),
// the captions in their own colour and the active tab's caption bold.
// A tab caption's "&" letter with Alt selects its page, wherever the
// focus is in the window.
//
// In a layout (dynamic properties, stdset="0"): TabWidth, TabHeight,
// PageIndex, Color, HighlightColor, ShadowColor, TabTextColor (TColor
// numbers); the caption font is the widget's font. The pages are the
// tab widget's pages, their captions the tabs' titles.
#include "platform/vcl/Graphics.h"

#include <QTabBar>
#include <QTabWidget>

class TOvcTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TOvcTabBar(QWidget* parent = nullptr) : QTabBar(parent) {}

    QSize TabSize = {0, 0};
    TColor Face = clBtnFace;
    TColor Highlight = clBtnHighlight;
    TColor Shadow = clBtnShadow;
    TColor Text = clBtnText;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent* e) override;

private:
    void PaintTab(QPainter& p, int index) const;
};

class TOvcNotebook : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(int TabWidth READ TabWidth WRITE SetTabWidth)
    Q_PROPERTY(int TabHeight READ TabHeight WRITE SetTabHeight)
    Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int HighlightColor READ HighlightColor WRITE SetHighlightColor)
    Q_PROPERTY(int ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(int TabTextColor READ TabTextColor WRITE SetTabTextColor)
public:
    explicit TOvcNotebook(QWidget* parent = nullptr);

    int PageIndex() const { return currentIndex(); }
    void SetPageIndex(int index) { setCurrentIndex(index); }
    int PageCount() const { return count(); }

    int TabWidth() const { return Bar()->TabSize.width(); }
    void SetTabWidth(int width);
    int TabHeight() const { return Bar()->TabSize.height(); }
    void SetTabHeight(int height);

    TColor Color() const { return Bar()->Face; }
    void SetColor(TColor c);
    TColor HighlightColor() const { return Bar()->Highlight; }
    void SetHighlightColor(TColor c);
    TColor ShadowColor() const { return Bar()->Shadow; }
    void SetShadowColor(TColor c);
    TColor TabTextColor() const { return Bar()->Text; }
    void SetTabTextColor(TColor c);

    // Where a tab is drawn, in the notebook's own pixels.
    QRect TabRect(int index) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TOvcTabBar* Bar() const { return static_cast<TOvcTabBar*>(tabBar()); }
    void Recolor();
};
