#include "windows/AbortMsg.h"

TAbortMsgForm* AbortMsgForm = nullptr;

TAbortMsgForm::TAbortMsgForm(QWidget* owner) : TForm(owner)
{
    setupUi(this);
    Loaded();
}

TAbortMsgForm::~TAbortMsgForm()
{
    Destroying();
}

void TAbortMsgForm::AbortMsgFormOnCreate()
{
    SetScaled(false);
    SetOuterSize(484, 364);
}

void TAbortMsgForm::FormShow()
{
    MessageBeep(MB_ICONEXCLAMATION);
}

void TAbortMsgForm::Button1Click()
{
    SetModalResult(mrAbort);
}
