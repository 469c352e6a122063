#include "windows/QzStart.h"

TGettingStartedForm* GettingStartedForm = nullptr;

TGettingStartedForm::TGettingStartedForm(QWidget* owner) : TForm(owner)
{
    setupUi(this);
    Loaded();
}

TGettingStartedForm::~TGettingStartedForm()
{
    Destroying();
}

void TGettingStartedForm::FormOnCreate()
{
    SetScaled(false);
    SetOuterSize(448, 336);
    // Not centred: it stands near the main window's top-left corner.
    move(50, 95);
}

void TGettingStartedForm::BtnClickOk()
{
    SetModalResult(mrOk);
}
