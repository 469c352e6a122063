#pragma once
// The interview for a marriage licence applied for in absentia: the
// user's data, the date of the marriage, the future spouse's name and
// address, the reason for the absence and who appears in the user's place.
#include "windows/QzWizard.h"
#include "windows/WizardBlocks.h"

#include "ui_TQzDataKyrLIC.h"

#include <memory>

class TQzDataKyrLIC : public TWizardFrame, public Ui::TQzDataKyrLIC {
    Q_OBJECT
public:
    explicit TQzDataKyrLIC(QWidget* owner = nullptr);
    ~TQzDataKyrLIC() override;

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
