#include "platform/vcl/Forms.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/Screen.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>

namespace {

// One bound event: calls the form's handler inside the guard. It also
// watches the focus for OnEnter and OnExit.
class TEventLink : public QObject {
    Q_OBJECT
public:
    TEventLink(QObject* form, QObject* sender, QByteArray handler, QEvent::Type focusType,
               bool click = false)
        : QObject(sender), FForm(form), FSender(sender), FHandler(std::move(handler)),
          FFocusType(focusType), FClick(click)
    {
        if (focusType != QEvent::None)
            sender->installEventFilter(this);
    }

public slots:
    void Fire()
    {
        if (FClick && !vcl::FocusedControlLetsClick(FSender))
            return;
        vcl::InvokeHandler(FForm, FHandler, FSender);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == FSender && e->type() == FFocusType)
            Fire();
        return false;
    }

private:
    QPointer<QObject> FForm;
    QObject* FSender;
    QByteArray FHandler;
    QEvent::Type FFocusType;
    bool FClick;
};

// The signal that stands for an event on one of Qt's widgets.
QByteArray QtSignalFor(QObject* object, const QByteArray& event)
{
    if (event == "OnClick") {
        if (qobject_cast<QAction*>(object))
            return "triggered()";
        if (qobject_cast<QAbstractButton*>(object))
            return "clicked()";
        if (qobject_cast<QAbstractItemView*>(object))
            return "clicked(QModelIndex)";
    } else if (event == "OnDblClick") {
        if (qobject_cast<QAbstractItemView*>(object))
            return "doubleClicked(QModelIndex)";
    } else if (event == "OnChange") {
        if (qobject_cast<QLineEdit*>(object))
            return "textChanged(QString)";
        if (qobject_cast<QComboBox*>(object))
            return "currentIndexChanged(int)";
        if (qobject_cast<QAbstractButton*>(object))
            return "toggled(bool)";
    }
    return {};
}

// The component's own signal named after the event, any arguments.
int OwnSignalFor(const QMetaObject* meta, const QByteArray& event)
{
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == event)
            return i;
    }
    return -1;
}

bool IsFormEvent(const QByteArray& event)
{
    return event == "OnCreate" || event == "OnShow" || event == "OnHide" ||
           event == "OnActivate" || event == "OnDestroy";
}

QByteArray HandlerName(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                   : value.toString().toLatin1();
}

int LayoutDepth = 0;

}  // namespace

namespace vcl {

bool LayoutLoading()
{
    return LayoutDepth > 0;
}

QEvent::Type TClickCheckEvent::Kind()
{
    static const QEvent::Type kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
}

bool FocusedControlLetsClick(QObject* button)
{
    auto* widget = qobject_cast<QWidget*>(button);
    QWidget* focused = widget ? widget->window()->focusWidget() : nullptr;
    if (!focused || focused == widget)
        return true;
    TClickCheckEvent check(button);
    QCoreApplication::sendEvent(focused, &check);
    return !check.Refused();
}

bool InvokeHandler(QObject* form, const QByteArray& handler, QObject* sender)
{
    if (!form)
        return false;
    const QMetaObject* meta = form->metaObject();
    const QByteArray withSender = handler + "(QObject*)";
    const QByteArray plain = handler + "()";
    const bool hasSender = meta->indexOfMethod(withSender.constData()) >= 0;
    if (!hasSender && meta->indexOfMethod(plain.constData()) < 0)
        return false;
    vcl::Guard(
        [&] {
            if (hasSender)
                QMetaObject::invokeMethod(form, handler.constData(), Qt::DirectConnection,
                                          Q_ARG(QObject*, sender));
            else
                QMetaObject::invokeMethod(form, handler.constData(), Qt::DirectConnection);
        },
        sender);
    return true;
}

}  // namespace vcl

TForm::TForm(QWidget* owner) : QDialog(owner)
{
    if (Application)
        Application->AdoptCreatingForm(this);
    ++LayoutDepth;
    FLayoutOpen = true;
    ApplyWindowFlags();
}

TForm::~TForm()
{
    EndLayout();
    // The derived destructor must run Destroying() while the form is whole;
    // here its handlers are gone, so OnDestroy would silently never run.
    if (FLoaded && !FDestroying)
        qFatal("%s was destroyed without Destroying(): its OnDestroy never ran",
               FClassName.constData());
}

void TForm::EndLayout()
{
    if (!FLayoutOpen)
        return;
    FLayoutOpen = false;
    --LayoutDepth;
}

void TForm::Loaded()
{
    if (FLoaded)
        return;
    EndLayout();
    vcl::EndLoadingAll(this);
    vcl::FinishStandardControls(this);
    BindHandlers();
    FLoaded = true;
    FClassName = metaObject()->className();
    FireEvent("OnCreate");
}

void TForm::Destroying()
{
    if (FDestroying)
        return;
    FDestroying = true;
    if (FLoaded)
        FireEvent("OnDestroy");
}

void TForm::BindHandlers()
{
    BindObject(this);
    for (QObject* child : findChildren<QObject*>())
        BindObject(child);
}

void TForm::BindObject(QObject* object)
{
    for (const QByteArray& event : object->dynamicPropertyNames()) {
        if (!event.startsWith("On") || (object == this && IsFormEvent(event)))
            continue;
        const QByteArray handler = HandlerName(object->property(event.constData()));
        const QByteArray where = object->objectName().toLatin1() + "." + event;
        const QMetaObject* meta = metaObject();
        if (meta->indexOfMethod((handler + "()").constData()) < 0 &&
            meta->indexOfMethod((handler + "(QObject*)").constData()) < 0)
            throw EComponentError("Handler " + handler.toStdString() + " of " +
                                  where.toStdString() + " is not a slot of " + meta->className());
        // A component that decides itself when it is entered or left (an
        // entry field that keeps the focus while its entry is wrong)
        // declares the event as its own signal.
        if ((event == "OnEnter" || event == "OnExit") &&
            OwnSignalFor(object->metaObject(), event) < 0) {
            new TEventLink(this, object, handler,
                           event == "OnEnter" ? QEvent::FocusIn : QEvent::FocusOut);
            continue;
        }
        auto* link = new TEventLink(this, object, handler, QEvent::None,
                                    event == "OnClick" && qobject_cast<QAbstractButton*>(object));
        const QMetaMethod fire = link->metaObject()->method(link->metaObject()->indexOfSlot("Fire()"));
        int signal = OwnSignalFor(object->metaObject(), event);
        if (signal < 0) {
            const QByteArray qt = QtSignalFor(object, event);
            if (!qt.isEmpty())
                signal = object->metaObject()->indexOfSignal(qt.constData());
        }
        if (signal < 0)
            throw EComponentError("No event " + where.toStdString() + " for handler " +
                                  handler.toStdString());
        QObject::connect(object, object->metaObject()->method(signal), link, fire);
    }
}

void TForm::FireEvent(const char* event)
{
    const QVariant value = property(event);
    if (value.isValid())
        vcl::InvokeHandler(this, HandlerName(value), this);
}

// --- Modal loop ---

void TForm::CheckLoaded() const
{
    if (!FLoaded)
        throw EInvalidOperation(std::string(metaObject()->className()) +
                                " was shown before its layout was applied (Loaded)");
}

TModalResult TForm::ShowModal()
{
    CheckLoaded();
    if (isVisible() || FModal)
        throw EInvalidOperation("Cannot make a visible window modal");
    TApplication* app = vcl::CreateApplication();
    FModalResult = mrNone;
    FModal = true;
    setWindowModality(Qt::ApplicationModal);
    setVisible(true);
    activateWindow();
    while (FModalResult == mrNone) {
        // Told to end (also before the loop began): never wait for input.
        if (app->Terminated()) {
            FModalResult = mrCancel;
            break;
        }
        app->HandleMessage();
        if (FModalResult == mrNone && !isVisible())
            FModalResult = mrCancel;
    }
    const TModalResult result = FModalResult;
    setVisible(false);
    setWindowModality(Qt::NonModal);
    FModal = false;
    return result;
}

void TForm::SetModalResult(TModalResult result)
{
    FModalResult = result;
}

void TForm::Close()
{
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    // Closing the main window ends the program; it stays until the
    // application's windows are destroyed.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    if (action == caHide || action == caFree)
        setVisible(false);
    if (action == caFree)
        deleteLater();
}

void TForm::closeEvent(QCloseEvent* e)
{
    // The loop (or Close) decides; Qt must not hide the window itself, so
    // that a close during a running handler waits for the handler's end.
    e->ignore();
    if (!RefusesClose(e))
        Close();
}

void TForm::reject()
{
    if (FModal)
        FModalResult = mrCancel;
}

void TForm::accept()
{
    if (FModal)
        FModalResult = mrOk;
}

void TForm::done(int r)
{
    if (FModal)
        FModalResult = r == QDialog::Rejected ? mrCancel : r;
}

// --- Showing and hiding ---

void TForm::setVisible(bool visible)
{
    if (visible)
        CheckLoaded();
    if (visible && !isVisible() && FPosition == "poScreenCenter")
        CenterOnScreen();
    QDialog::setVisible(visible);
}

void TForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FireEvent("OnShow");
}

void TForm::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (!e->spontaneous())
        FireEvent("OnHide");
}

bool TForm::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    const QEvent::Type type = e->type();
    // A window manager frames a window once it is shown, and moves it then.
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::WindowActivate)
        FitOuterBounds();
    if (type == QEvent::WindowActivate)
        FireEvent("OnActivate");
    return handled;
}

// --- Keys: Enter presses the focused or the default button, Escape the
// cancel button; neither closes the form by itself.

void TForm::keyPressEvent(QKeyEvent* e)
{
    QAbstractButton* button = nullptr;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button = qobject_cast<QAbstractButton*>(focusWidget());
        if (!button)
            button = DefaultButton();
        break;
    case Qt::Key_Escape:
        button = CancelButton();
        break;
    default:
        // Alt with a character is a dialog character: the first control whose
        // accelerator it is takes it.
        if ((e->modifiers() & Qt::AltModifier) && e->text().size() == 1 &&
            vcl::DispatchDialogChar(this, vcl::FromQ(e->text())[0])) {
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
        return;
    }
    if (button && button->isEnabled())
        button->click();
    e->accept();
}

QAbstractButton* TForm::FindButton(const char* flag) const
{
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->property(flag).toBool() && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

QAbstractButton* TForm::DefaultButton() const
{
    return FindButton("Default");
}

QAbstractButton* TForm::CancelButton() const
{
    return FindButton("Cancel");
}

// --- Caption, size, place and style ---

std::string TForm::Caption() const
{
    return vcl::FromQ(windowTitle());
}

void TForm::SetCaption(const std::string& caption)
{
    setWindowTitle(vcl::ToQ(caption));
}

QSize TForm::FrameExtent(const QByteArray& borderStyle)
{
    // The frame of a Windows window: 4 pixels each side, a 23-pixel title.
    if (borderStyle == "bsNone")
        return {0, 0};
    return {8, 31};
}

int TForm::Width() const
{
    return width() + OuterFrame().width();
}

int TForm::Height() const
{
    return height() + OuterFrame().height();
}

void TForm::SetOuterSize(int width, int height)
{
    const QSize frame = FrameExtent(FBorderStyle);
    SetClientSize(width - frame.width(), height - frame.height());
}

void TForm::SetClientSize(int width, int height)
{
    if (FBorderStyle == "bsSizeable") {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height);
    } else {
        setFixedSize(width, height);
    }
}

void TForm::CenterOnScreen()
{
    const int sw = Screen ? Screen->Width() : 0;
    const int sh = Screen ? Screen->Height() : 0;
    const int left = sw > Width() ? (sw - Width()) / 2 : 0;
    const int top = sh > Height() ? (sh - Height()) / 2 : 0;
    move(left, top);
}

#include "Forms.moc"
