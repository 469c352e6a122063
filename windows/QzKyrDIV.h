#pragma once
// The divorce petition's interview: the user's data and age, the years
// of residence, the spouse's name, address, county, social security
// number and age, the date of the marriage, and the grounds in a free
// text editor, which reach the template through the scratch insert file.
#include "windows/QzWizard.h"
#include "windows/WizardBlocks.h"

#include "ui_TQzDataKyrDIV.h"

#include <memory>

class TQzDataKyrDIV : public TWizardFrame, public Ui::TQzDataKyrDIV {
    Q_OBJECT
public:
    explicit TQzDataKyrDIV(QWidget* owner = nullptr);
    ~TQzDataKyrDIV() override;

    void SetDocumentKind(std::int8_t Kind) override;

public slots:
    void CBoxParty2StateOnChange();
    void FldParty2StateLongOnExit();

protected:
    void LoadFields() override;
    void StoreTmpFields() override;
    bool Party2Changed() override;
    void StoreParty2() override;
    std::string FormName() const override;
    void WizardCreated() override;

private:
    TUserPanel FUser;
    std::unique_ptr<TPartyAddress> FParty;
};
