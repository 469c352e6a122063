#pragma once
// The disclaimer: the user reads the limitation of liability, types or
// confirms his names and date of birth, and accepts or refuses the terms.
// In read-only mode (from the user-information form) it shows the names
// and date handed over and stores them on Accept. It changes only the
// settings object and the settings file.
#include "platform/entry/Controller.h"
#include "platform/entry/PictureField.h"
#include "platform/sysdate/SysDate.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Screen.h"

#include "ui_TDisclaimForm.h"

#include <string>

class TDisclaimForm : public TForm, public Ui::TDisclaimForm {
    Q_OBJECT
public:
    explicit TDisclaimForm(QWidget* owner = nullptr);
    ~TDisclaimForm() override;

    // Shows these values, not editable, with the focus on Accept; called
    // before ShowModal.
    void ShowReadOnly(const std::string& first, const std::string& middle, const std::string& last,
                      TDayNumber dateOfBirth);
    bool ReadOnlyMode() const { return FReadOnlyMode; }

public slots:
    void FormOnCreate();
    void FormOnDestroy() {}
    void FormOnShow();
    void FormOnHide();
    void AcceptOnClick();
    void NotAcceptOnClick();
    void VideoOnClick();
    // The four fields into IniData, and the settings file written, under
    // the hourglass.
    void UpdateAndSaveUserData();

private:
    void ShowInvalidInfo(bool nameMissing);
    bool IdentityChanged() const;
    void CopyToIniData();
    void LoadFromIniData();
    // Writes the settings file; when that fails the error is reported and
    // the dialog shows again with the entries, so it never stays hidden
    // and modal. False then.
    bool SaveOrShowAgain();

    TCursor FSavedCursor = crDefault;
    bool FReadOnlyMode = false;
};

extern TDisclaimForm* DisclaimForm;
