#pragma once
// The document chooser as the main window knows it: a form that can be
// told which category of documents to show first.
#include "platform/vcl/Forms.h"

class TRouteForm : public TForm {
    Q_OBJECT
public:
    explicit TRouteForm(QWidget* owner = nullptr) : TForm(owner) {}

    // The category's index; the base shows nothing in particular.
    virtual void SelectCategory(int Index);
};
