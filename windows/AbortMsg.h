#pragma once
// The missing-database window: shown by the program block instead of
// everything else when the user table was not found; the program ends
// when it closes.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include "ui_TAbortMsgForm.h"

class TAbortMsgForm : public TForm, public Ui::TAbortMsgForm {
    Q_OBJECT
public:
    explicit TAbortMsgForm(QWidget* owner = nullptr);
    ~TAbortMsgForm() override;

public slots:
    void AbortMsgFormOnCreate();
    void FormShow();
    // OK ends the showing with the modal result Abort.
    void Button1Click();
};

extern TAbortMsgForm* AbortMsgForm;
