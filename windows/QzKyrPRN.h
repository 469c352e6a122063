#pragma once
// The prenuptial agreement's interview: the other party's name, and
// whether the agreement names the children's last name and their faith;
// the two Yes/No answers choose one of four templates.
#include "windows/QzWizard.h"

#include "ui_TQzDataKyrPRN.h"

class TQzDataKyrPRN : public TWizardFrame, public Ui::TQzDataKyrPRN {
    Q_OBJECT
public:
    explicit TQzDataKyrPRN(QWidget* owner = nullptr);

    void SetDocumentKind(std::int8_t Kind) override;

public slots:
    void RBtnLastNameOnClick();
    void RBtnReligionOnClick();

protected:
    void LoadFields() override;
    void StoreTmpFields() override;
    bool Party2Changed() override;
    void StoreParty2() override;
    std::string FormName() const override;
    void WizardShown() override;
};

// "M&DPRENUP" and the digit the two answers choose.
std::string PrenuptialFormName(bool religionYes, bool nameYes);
