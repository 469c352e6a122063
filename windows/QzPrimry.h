#pragma once
// The user-information form "Your Personal Information": the user's own
// data in the main record's user block. Save stores the fields and saves
// the current user; a change of name goes through the read-only
// disclaimer first, and refusing there throws every change away.
#include "platform/entry/Controller.h"
#include "platform/entry/PictureField.h"
#include "platform/sysdate/SysDate.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "windows/StatePair.h"

#include "ui_TPrimaryUserForm.h"

#include <memory>

// The age in whole years between a birth date and a day (the years part
// of DateDiff: a birthday completes a year, 29 February on 1 March in
// common years; a date in the future counts the years up to it).
int AgeOn(TDayNumber birthDate, TDayNumber today);

class TPrimaryUserForm : public TForm, public Ui::TPrimaryUserForm {
    Q_OBJECT
public:
    explicit TPrimaryUserForm(QWidget* owner = nullptr);
    ~TPrimaryUserForm() override;

public slots:
    void FormOnCreate();
    void FormOnShow();
    void FormOnHide() {}
    void FormOnDestroy() {}
    void BtnClickSave();
    void BtnClickCancel();
    void StateLongOnExit();
    void UserDOBOnExit();
    void CBoxStateOnChange();

private:
    void LoadFields();
    void StoreFields();
    bool NameChanged() const;
    bool AnyChanged() const;
    // Stores and saves; when writing fails the error is reported and the
    // form shows again with the user's entries. False then.
    bool StoreOrShowAgain();

    std::unique_ptr<TStatePair> FState;
};

extern TPrimaryUserForm* PrimaryUserForm;
