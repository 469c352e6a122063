#pragma once
// The form base: a top-level window (a QDialog) with the platform's form
// semantics.
//
// A form class derives from TForm and from the uic class of its layout
// (layouts/<Class>.ui), so that its components are members with their
// layout names:
//
//     class TSaveDialogBox : public TForm, public Ui::TSaveDialogBox {
//         Q_OBJECT
//     public:
//         explicit TSaveDialogBox(QWidget* owner = nullptr)
//             : TForm(owner) { setupUi(this); Loaded(); }
//         ~TSaveDialogBox() override { Destroying(); }
//     public slots:
//         void FormOnCreate();
//         void BtnSaveOnClick();
//     };
//
// Handlers are bound by name from the layout: a dynamic property whose
// name is an event ("OnCreate", "OnShow", "OnHide", "OnActivate",
// "OnDestroy" on the form; "OnClick", "OnChange", "OnDblClick",
// "OnEnter", "OnExit", ... on a component) holds the name of a slot of the
// form, as Designer writes it:
//
//     <property name="OnClick" stdset="0"><cstring>BtnSaveOnClick</cstring></property>
//
// Loaded() connects each one and then runs OnCreate. Every handler runs
// inside the guard, so an error reaches the application's exception
// handling and the form is still created, shown or hidden. A handler
// slot takes no argument, or the sender (QObject*).
//
// A component's event is its own signal of the same name when it has one
// (the program's components declare signals such as OnChange()); for Qt's
// widgets: OnClick is a button's clicked, a menu item's triggered or a
// list's item click, OnChange
// an edit's or a combo box's change, OnDblClick a list's double click.
// OnEnter and OnExit are focus in and out, for every widget that has no
// signal of that name (an entry field signals OnExit only once it is left
// with an entry that passes its check).
//
// The form's own settings, also set from the layout as dynamic
// properties: BorderStyle ("bsDialog", "bsSingle", "bsSizeable",
// "bsNone"), Position ("poDesigned", "poScreenCenter"), FormStyle
// ("fsNormal", "fsStayOnTop"), BorderIcons (a set of "biSystemMenu",
// "biMinimize", "biMaximize", written "[biSystemMenu, biMinimize]"),
// Scaled, ShowHint, Tag. Any other style text is an error at once.
//
// The frame offers the buttons the border style and icons give, and no
// other: a dialog border at most the close box, none without the system
// menu. A window manager's close of a form without a close box is
// refused, and its minimising of a form without a minimise button undone.
//
// Mistakes in a form class fail loudly: showing a form whose constructor
// never called Loaded() raises EInvalidOperation, and destroying a loaded
// form whose destructor skipped Destroying() stops the program, since
// its OnDestroy could no longer run. A button's dynamic
// properties Default and Cancel make it the button that Enter or Escape
// press (the first visible, enabled one of each).
#include "platform/vcl/Dialogs.h"

#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <optional>
#include <string>

class QAbstractButton;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

// The buttons of a form's frame.
using TBorderIcons = unsigned;
constexpr TBorderIcons biSystemMenu = 1u << 0;
constexpr TBorderIcons biMinimize = 1u << 1;
constexpr TBorderIcons biMaximize = 1u << 2;

class TForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool Scaled READ Scaled WRITE SetScaled)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(QByteArray BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QByteArray Position READ Position WRITE SetPosition)
    Q_PROPERTY(QByteArray FormStyle READ FormStyle WRITE SetFormStyle)
    Q_PROPERTY(QByteArray BorderIcons READ BorderIconsText WRITE SetBorderIconsText)
public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    // Shows the form modally and handles messages until a modal result is
    // set (or the close box is used: mrCancel, or the program is told to
    // end: mrCancel); then hides it and answers the result.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result);
    bool Modal() const { return FModal; }

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // As the close box: the modal loop ends with mrCancel; a modeless
    // form hides; CloseQuery and DoClose may refuse.
    void Close();
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    // Paints the shown form now, before returning, also when no message
    // loop runs yet: a window the window system has not yet exposed is
    // waited for first (up to a moment), handling no input meanwhile.
    void Repaint();

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // Outer size, the frame included, as the platform's Width and Height.
    // An outer size counts the frame the layouts were drawn with, so that
    // the client is the layout's on every display; a form placed by
    // SetOuterBounds counts the frame it was fitted in.
    int Width() const;
    int Height() const;
    void SetOuterSize(int width, int height);
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientSize(int width, int height);
    // The frame the layouts were drawn with, around the client area.
    static QSize FrameExtent(const QByteArray& borderStyle);
    void CenterOnScreen();
    // Places the form so that its outer rectangle is r with the frame the
    // display really puts around it: none without a window manager, else
    // the one it reports, and the client is fitted again once it does. For
    // the windows sized to the screen, whose clients follow their size.
    void SetOuterBounds(const QRect& r);
    // Maximises the form; where no window manager acts on that, the form
    // takes the screen's available area itself.
    void Maximize();

    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool scaled) { FScaled = scaled; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show) { FShowHint = show; }
    QByteArray BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(const QByteArray& style);
    QByteArray Position() const { return FPosition; }
    void SetPosition(const QByteArray& position);
    QByteArray FormStyle() const { return FFormStyle; }
    void SetFormStyle(const QByteArray& style);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    QByteArray BorderIconsText() const;
    void SetBorderIconsText(const QByteArray& text);
    // The buttons the frame has, from the border style and icons.
    bool HasCloseBox() const;
    bool HasMinimizeButton() const;
    bool HasMaximizeButton() const;

    // The buttons that Enter and Escape press now (null when none).
    QAbstractButton* DefaultButton() const;
    QAbstractButton* CancelButton() const;

    void setVisible(bool visible) override;

protected:
    // The derived constructor calls Loaded() once its layout is applied:
    // binds the handlers and runs OnCreate. The derived destructor calls
    // Destroying() first, which runs OnDestroy while the form is whole.
    void Loaded();
    void Destroying();

    // The close box (or Close): false keeps the form open.
    virtual bool CloseQuery() { return true; }
    // Runs before the form closes; caNone keeps it open. A modeless form
    // then hides (caHide, the default) or is freed (caFree); a modal
    // one ends its loop with mrCancel.
    virtual void DoClose(TCloseAction& action) { (void)action; }

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

public slots:
    void reject() override;
    void accept() override;
    void done(int r) override;

private:
    void EndLayout();
    // A form is shown only once its layout is applied (Loaded ran).
    void CheckLoaded() const;
    void BindHandlers();
    void BindObject(QObject* object);
    // Runs the form's handler for a form event when the layout names one.
    void FireEvent(const char* event);
    void ApplyWindowFlags();
    // A close from the window manager that the frame does not offer.
    bool RefusesClose(const QCloseEvent* e) const;
    QAbstractButton* FindButton(const char* flag) const;
    // The frame Width and Height count.
    QSize OuterFrame() const;
    // The client of the outer bounds within the frame the display gives now.
    void FitOuterBounds();

    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FLoaded = false;
    bool FLayoutOpen = false;
    bool FDestroying = false;
    int FTag = 0;
    bool FScaled = true;
    bool FShowHint = false;
    QByteArray FBorderStyle = "bsSizeable";
    QByteArray FPosition = "poDesigned";
    QByteArray FFormStyle = "fsNormal";
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    QRect FOuterBounds;  // null unless SetOuterBounds placed the form
    std::optional<QMargins> FFitFrame;  // the frame the client was fitted in
    QByteArray FClassName;  // the derived class, for messages from ~TForm
};

namespace vcl {

// Border icons from and to their text in a layout, "[biSystemMenu]";
// an unknown icon is an error.
TBorderIcons ParseBorderIcons(const QByteArray& text);
QByteArray BorderIconsText(TBorderIcons icons);

// Sent to the window's focused control before a button's OnClick handler
// runs: a control that must not be left as it stands (an entry field
// whose entry fails its check) refuses it, and the handler does not run.
class TClickCheckEvent : public QEvent {
public:
    explicit TClickCheckEvent(QObject* button) : QEvent(Kind()), FButton(button) {}
    static QEvent::Type Kind();
    QObject* Button() const { return FButton; }
    void Refuse() { FRefused = true; }
    bool Refused() const { return FRefused; }

private:
    QObject* FButton;
    bool FRefused = false;
};

// Asks the focused control of the button's window whether a click of the
// button may act; true when nothing refuses.
bool FocusedControlLetsClick(QObject* button);

// True while a form applies its layout (from the form's construction to
// its Loaded): the graphic controls made then start in their loading
// state, and Loaded ends it for all of them.
bool LayoutLoading();

// Calls a handler of a form by its slot name inside the guard: with the
// sender when the slot takes a QObject*, else without arguments. False
// when the form has no such slot.
bool InvokeHandler(QObject* form, const QByteArray& handler, QObject* sender);

}  // namespace vcl
