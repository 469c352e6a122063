/*
 * Looks up the controller, and through it the cancel button, afresh on each call instead of
 * caching a pointer, so a button that is renamed, replaced or deleted is noticed by the next call.
 */
#include "platform/entry/Controller.h"

TOvcController::TOvcController(QWidget* parent) : QWidget(parent)
{
    setVisible(false);
}

const TOvcController* TOvcController::Of(const QWidget* widget)
{
    return widget ? widget->window()->findChild<TOvcController*>() : nullptr;
}

QWidget* TOvcController::CancelButton() const
{
    if (FCancelButtonName.isEmpty())
        return nullptr;
    return window()->findChild<QWidget*>(FCancelButtonName);
}

bool TOvcController::IsCancelButton(const QWidget* widget) const
{
    const QWidget* button = CancelButton();
    for (; button && widget; widget = widget->parentWidget())
        if (widget == button)
            return true;
    return false;
}
