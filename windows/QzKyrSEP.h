#pragma once
// The separation agreement's interview: the user's data, the spouse's
// name and address, the date and place of the marriage, who pays and who
// receives support, and whether a divorce is planned or filed, which
// chooses one of two templates.
#include "windows/QzWizard.h"
#include "windows/WizardBlocks.h"

#include "ui_TQzDataKyrSEP.h"

#include <memory>

class TQzDataKyrSEP : public TWizardFrame, public Ui::TQzDataKyrSEP {
    Q_OBJECT
public:
    explicit TQzDataKyrSEP(QWidget* owner = nullptr);
    ~TQzDataKyrSEP() override;

    void SetDocumentKind(std::int8_t Kind) override;

public slots:
    void CBoxParty2StateOnChange();
    void FldParty2StateLongOnExit();
    void CBoxTmp3StateOnChange();
    void FldTmp3StateLongOnExit();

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
    // The place of marriage: document-only, apart from the spouse's state.
    std::unique_ptr<TStatePair> FPlace;
};
