#pragma once
// The getting-started window: a few lines on how to begin, shown to a new
// user after his details and from File > Getting Started.
#include "platform/vcl/Forms.h"

#include "ui_TGettingStartedForm.h"

class TGettingStartedForm : public TForm, public Ui::TGettingStartedForm {
    Q_OBJECT
public:
    explicit TGettingStartedForm(QWidget* owner = nullptr);
    ~TGettingStartedForm() override;

public slots:
    void FormOnCreate();
    void BtnClickOk();
};

// The instance while it is shown.
extern TGettingStartedForm* GettingStartedForm;
