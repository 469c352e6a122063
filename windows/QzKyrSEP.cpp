#include "windows/QzKyrSEP.h"

#include "platform/entry/PictureField.h"
#include "storage/MainRec.h"

TQzDataKyrSEP::TQzDataKyrSEP(QWidget* owner) : TWizardFrame(owner, "QzDataKyrSEP", 1, "3 Steps")
{
    Ui::TQzDataKyrSEP::setupUi(this);
    InsertPages(WizardPages);
    FUser = {LblUserFullName1, LblUserAddrStreet, LblUserAddrCity, LblUserAddrState,
             LblUserAddrStateLong, LblUserAddrZip, LblUserCounty, LblUserSSN};
    FParty = std::make_unique<TPartyAddress>(FldNameOfParty2, FldParty2AddrStreet, FldParty2AddrCity,
                                             CBoxParty2AddrState, FldParty2AddrStateLong, FldParty2Zip);
    FPlace = std::make_unique<TStatePair>(CBoxTmp3AddrState, FldTmp3AddrStateLong);
    Loaded();
}

TQzDataKyrSEP::~TQzDataKyrSEP() = default;

void TQzDataKyrSEP::SetDocumentKind(std::int8_t Kind)
{
    (void)Kind;
}

void TQzDataKyrSEP::WizardCreated()
{
    FParty->State().Attach(this, "CBoxParty2StateOnChange", "FldParty2StateLongOnExit");
    FPlace->Attach(this, "CBoxTmp3StateOnChange", "FldTmp3StateLongOnExit");
}

void TQzDataKyrSEP::CBoxParty2StateOnChange()
{
    FParty->State().OnCodeChanged();
}

void TQzDataKyrSEP::FldParty2StateLongOnExit()
{
    FParty->State().OnNameExit();
}

void TQzDataKyrSEP::CBoxTmp3StateOnChange()
{
    FPlace->OnCodeChanged();
}

void TQzDataKyrSEP::FldTmp3StateLongOnExit()
{
    FPlace->OnNameExit();
}

void TQzDataKyrSEP::LoadFields()
{
    const TScratchBlock& s = MainRecord->ScratchBlock;
    FUser.Load(*MainRecord);
    FParty->Load(*MainRecord);
    FldTmpCounty2->SetAsString(s.TmpCounty2);
    // For this pair the box is filled before the name field.
    FPlace->LoadCodeFirst(s.Tmp3AddrState, s.Tmp3AddrStateLong);
    FldTmp3AddrCity->SetAsString(s.Tmp3AddrCity);
    FldTmpDate1->SetAsDate(s.TmpDate1);
    FldTmpName1->SetAsString(s.TmpName1);
    FldTmpName2->SetAsString(s.TmpName2);
}

void TQzDataKyrSEP::StoreTmpFields()
{
    MainRecord->SetTmpCounty2(FldTmpCounty2->AsString());
    MainRecord->SetTmp3AddrState(FPlace->Code());
    MainRecord->SetTmp3AddrStateLong(FPlace->Name());
    MainRecord->SetTmp3AddrCity(FldTmp3AddrCity->AsString());
    MainRecord->SetTmpDate1(FldTmpDate1->AsDate());
    MainRecord->SetTmpName1(FldTmpName1->AsString());
    MainRecord->SetTmpName2(FldTmpName2->AsString());
}

bool TQzDataKyrSEP::Party2Changed()
{
    return FParty->Changed(*MainRecord);
}

void TQzDataKyrSEP::StoreParty2()
{
    FParty->Store(*MainRecord);
    MainRecord->SaveCurrentUser();
}

std::string TQzDataKyrSEP::FormName() const
{
    return RBtnSeparate2->isChecked() ? "M&DSEPARAT2" : "M&DSEPARAT1";
}
