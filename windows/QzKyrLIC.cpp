#include "windows/QzKyrLIC.h"

#include "platform/entry/PictureField.h"
#include "storage/MainRec.h"

TQzDataKyrLIC::TQzDataKyrLIC(QWidget* owner) : TWizardFrame(owner, "QzDataKyrLIC", 1, "3 Steps")
{
    Ui::TQzDataKyrLIC::setupUi(this);
    InsertPages(WizardPages);
    FUser = {LblUserFullName1, LblUserAddrStreet, LblUserAddrCity, LblUserAddrState,
             LblUserAddrStateLong, LblUserAddrZip, LblUserCounty, LblUserSSN};
    FParty = std::make_unique<TPartyAddress>(FldNameOfParty2, FldParty2AddrStreet, FldParty2AddrCity,
                                             CBoxParty2State, FldParty2AddrStateLong, FldParty2Zip);
    Loaded();
}

TQzDataKyrLIC::~TQzDataKyrLIC() = default;

void TQzDataKyrLIC::SetDocumentKind(std::int8_t Kind)
{
    (void)Kind;
}

void TQzDataKyrLIC::WizardCreated()
{
    FParty->State().Attach(this, "CBoxParty2StateOnChange", "FldParty2StateLongOnExit");
}

void TQzDataKyrLIC::CBoxParty2StateOnChange()
{
    FParty->State().OnCodeChanged();
}

void TQzDataKyrLIC::FldParty2StateLongOnExit()
{
    FParty->State().OnNameExit();
}

void TQzDataKyrLIC::LoadFields()
{
    FUser.Load(*MainRecord);
    FldTmpDate1->SetAsDate(MainRecord->ScratchBlock.TmpDate1);
    FParty->Load(*MainRecord);
    FldTmpName1->SetAsString(MainRecord->ScratchBlock.TmpName1);
    FldTmpLongString->SetAsString(MainRecord->ScratchBlock.TmpLongString);
}

void TQzDataKyrLIC::StoreTmpFields()
{
    MainRecord->SetTmpDate1(FldTmpDate1->AsDate());
    MainRecord->SetTmpName1(FldTmpName1->AsString());
    MainRecord->SetTmpLongString(FldTmpLongString->AsString());
}

bool TQzDataKyrLIC::Party2Changed()
{
    return FParty->Changed(*MainRecord);
}

void TQzDataKyrLIC::StoreParty2()
{
    FParty->Store(*MainRecord);
    MainRecord->SaveCurrentUser();
}

std::string TQzDataKyrLIC::FormName() const
{
    return "M&DMARLCNSE";
}
