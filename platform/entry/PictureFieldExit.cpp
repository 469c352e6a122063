// Leaving the field: the check of its entry, taking the focus back and the
// error message; and the same check before a button's click acts while
// the field has the focus (Enter on the default button, a button that
// takes no focus, a button's shortcut, which clicks without the focus).
#include "platform/entry/Controller.h"
#include "platform/entry/PictureField.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QFocusEvent>
#include <utility>

namespace {

// While a field takes the focus back, the control that held it for a
// moment was never really entered: it is neither checked nor left.
int TakingBack = 0;

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

void ShowEntryError(const std::string& error)
{
    MessageDlg(error, mtError, mbOK, 0);
}

}  // namespace

bool TOvcPictureField::ChecksLeavingFor(QObject* target) const
{
    // What the user cannot change, or cannot come back to, is not held.
    if (TakingBack > 0 || isReadOnly() || !isEnabled() || !isVisible())
        return false;
    const TOvcController* controller = TOvcController::Of(this);
    return !controller || !controller->IsCancelButton(qobject_cast<const QWidget*>(target));
}

void TOvcPictureField::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The window lost the focus, or a menu took it for a moment: the
    // field was not left.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (TakingBack > 0)
        return;
    QWidget* to = QApplication::focusWidget();
    if (to && to->window() == window() && ChecksLeavingFor(to)) {
        const std::string error = EntryError();
        if (!error.empty()) {
            KeepFocus(error);
            return;
        }
    }
    emit OnExit();
}

void TOvcPictureField::KeepFocus(const std::string& error)
{
    SetErrorState(true);
    const bool first = FPendingError.empty();
    FPendingError = error;
    TakeFocusBack();
    if (!first)
        return;
    // The mouse press or key that moved the focus is still on its way to
    // the other control: it is dropped until the message has been shown.
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(this, [this] { ReportError(); }, Qt::QueuedConnection);
}

void TOvcPictureField::TakeFocusBack()
{
    ++TakingBack;
    setFocus(Qt::OtherFocusReason);
    --TakingBack;
}

void TOvcPictureField::ReportError()
{
    qApp->removeEventFilter(this);
    const std::string error = std::exchange(FPendingError, std::string());
    if (error.empty())
        return;
    if (QApplication::focusWidget() != this && isVisible() && isEnabled())
        TakeFocusBack();
    ShowEntryError(error);
}

bool TOvcPictureField::eventFilter(QObject* watched, QEvent* e)
{
    if (!FPendingError.empty() && IsInput(e->type())) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget != this && widget->window() == window())
            return true;
    }
    return QLineEdit::eventFilter(watched, e);
}

bool TOvcPictureField::event(QEvent* e)
{
    if (e->type() != vcl::TClickCheckEvent::Kind())
        return QLineEdit::event(e);
    auto* check = static_cast<vcl::TClickCheckEvent*>(e);
    if (!ChecksLeavingFor(check->Button()))
        return true;
    // The message of the failed check is shown already, or on its way.
    if (!FPendingError.empty()) {
        check->Refuse();
        return true;
    }
    const std::string error = EntryError();
    if (!error.empty()) {
        SetErrorState(true);
        check->Refuse();
        ShowEntryError(error);
    }
    return true;
}
