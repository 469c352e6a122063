#pragma once
// The standard controls the windows' layouts are made of: panels, bevels,
// images and notebooks. Each is a Qt widget whose settings are properties,
// so that a layout (.ui) names them as custom widgets:
//
//     <widget class="TPanel" name="Panel1">
//       <property name="BevelInner" stdset="0"><cstring>bvRaised</cstring></property>
//       <property name="BevelOuter" stdset="0"><cstring>bvNone</cstring></property>
//       <property name="BevelWidth" stdset="0"><number>3</number></property>
//     ...
//     <customwidget><class>TPanel</class><extends>QFrame</extends>
//       <header>platform/vcl/ExtCtrls.h</header></customwidget>
//
// A text setting the control does not know (a bevel "bvRised") raises
// EPropertyError at once, while the layout is applied.
#include "platform/vcl/Graphics.h"

#include <QFrame>
#include <QImage>
#include <QStackedWidget>
#include <string>

enum TPanelBevel { bvNone, bvLowered, bvRaised };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
// (Named so as not to meet the drawing routines' TBevelStyle.)
enum TBevelEdge { bsLowered, bsRaised };

namespace vcl {

// The classic 3-D edge: a raised one is white at the top and left and
// grey at the bottom and right, a lowered one the other way round.
void DrawBevelRect(QPainter& p, QRect r, bool raised, int width);

}  // namespace vcl

// A panel: its face in Color, an outer and an inner bevel of BevelWidth
// pixels each, and its caption centred. Children lie on it at their own
// places.
class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QByteArray BevelInner READ BevelInnerName WRITE SetBevelInnerName)
    Q_PROPERTY(QByteArray BevelOuter READ BevelOuterName WRITE SetBevelOuterName)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(QString Caption READ CaptionQ WRITE SetCaptionQ)
public:
    explicit TPanel(QWidget* owner = nullptr);

    TPanelBevel BevelInner() const { return FInner; }
    void SetBevelInner(TPanelBevel bevel);
    TPanelBevel BevelOuter() const { return FOuter; }
    void SetBevelOuter(TPanelBevel bevel);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // The room the bevels take on each side.
    int BevelExtent() const;

    QByteArray BevelInnerName() const;
    void SetBevelInnerName(const QByteArray& name);
    QByteArray BevelOuterName() const;
    void SetBevelOuterName(const QByteArray& name);
    QString CaptionQ() const { return FCaption; }
    void SetCaptionQ(const QString& caption);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TPanelBevel FInner = bvNone;
    TPanelBevel FOuter = bvRaised;
    int FBevelWidth = 1;
    TColor FColor = clBtnFace;
    QString FCaption;
};

// A bevel: lines or frames only, never a face; clicks go through it to
// what lies beneath.
class TBevel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QByteArray Shape READ ShapeName WRITE SetShapeName)
    Q_PROPERTY(QByteArray Style READ StyleName WRITE SetStyleName)
public:
    explicit TBevel(QWidget* owner = nullptr);

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape shape);
    TBevelEdge Style() const { return FStyle; }
    void SetStyle(TBevelEdge style);
    QByteArray ShapeName() const;
    void SetShapeName(const QByteArray& name);
    QByteArray StyleName() const;
    void SetStyleName(const QByteArray& name);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TBevelShape FShape = bsBox;
    TBevelEdge FStyle = bsLowered;
};

// An image: a picture drawn from the top-left at its own size (cut at the
// control's edges), or centred, or stretched over the whole control.
// AutoSize makes the control the picture's size when one is loaded.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
public:
    explicit TImage(QWidget* owner = nullptr);

    // Loads a picture file (BMP, PNG, JPEG) by its program path. A file
    // that cannot be opened raises EFOpenError, one that holds no picture
    // EInvalidGraphic; both name the file. The old picture stays then.
    void LoadFromFile(const std::string& fileName);
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& picture);
    bool Empty() const { return FPicture.isNull(); }

    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    bool Center() const { return FCenter; }
    void SetCenter(bool center);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void AdjustSize();

    QImage FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FAutoSize = false;
};

// A notebook: a stack of pages, one shown at a time. The pages are its
// child widgets in layout order; a page's name is its objectName
// ("Start", "Page1", "Finish"). OnPageChanged is raised after the shown
// page changed.
class TNotebook : public QStackedWidget {
    Q_OBJECT
    Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex)
    Q_PROPERTY(QString ActivePage READ ActivePageQ WRITE SetActivePageQ)
public:
    explicit TNotebook(QWidget* owner = nullptr);

    int PageCount() const { return count(); }
    int PageIndex() const { return currentIndex(); }
    // An index outside the pages raises EListError. While a layout is
    // applied the pages may follow: the index is then kept until shown.
    void SetPageIndex(int index);
    std::string ActivePage() const;
    // The page of that name; EListError when the notebook has none.
    void SetActivePage(const std::string& name);
    // The index of the page of that name, -1 when there is none.
    int IndexOfPage(const std::string& name) const;
    std::string PageName(int index) const;

    QString ActivePageQ() const;
    void SetActivePageQ(const QString& name);

    // Ends the layout's loading: a page named before its pages existed is
    // shown now (EListError when there is no such page after all).
    void Loaded();

signals:
    void OnPageChanged();

protected:
    void showEvent(QShowEvent* e) override;

private:

    int FPendingIndex = -1;
    QString FPendingName;
};
