#include "windows/QzKyrDIV.h"

#include "generator/QzPrint.h"
#include "platform/entry/PictureField.h"
#include "storage/MainRec.h"

TQzDataKyrDIV::TQzDataKyrDIV(QWidget* owner) : TWizardFrame(owner, "QzDataKyrDIV", 2, "4 Steps")
{
    Ui::TQzDataKyrDIV::setupUi(this);
    InsertPages(WizardPages);
    FUser = {LblUserFullName1, LblUserAddrStreet, LblUserAddrCity, LblUserAddrState,
             LblUserAddrStateLong, LblUserAddrZip, LblUserCounty, LblUserSSN, LblUserAge};
    FParty = std::make_unique<TPartyAddress>(FldNameOfParty2, FldParty2AddrStreet, FldParty2AddrCity,
                                             CBoxParty2AddrState, FldParty2AddrStateLong, FldParty2Zip);
    Loaded();
}

TQzDataKyrDIV::~TQzDataKyrDIV() = default;

void TQzDataKyrDIV::SetDocumentKind(std::int8_t Kind)
{
    (void)Kind;
}

void TQzDataKyrDIV::WizardCreated()
{
    FParty->State().Attach(this, "CBoxParty2StateOnChange", "FldParty2StateLongOnExit");
}

void TQzDataKyrDIV::CBoxParty2StateOnChange()
{
    FParty->State().OnCodeChanged();
}

void TQzDataKyrDIV::FldParty2StateLongOnExit()
{
    FParty->State().OnNameExit();
}

void TQzDataKyrDIV::LoadFields()
{
    const TScratchBlock& s = MainRecord->ScratchBlock;
    const TPartyBlock& p = MainRecord->PartyBlock;
    FUser.Load(*MainRecord);
    FldTmpTime->SetAsInteger(s.TmpTime);
    FldTmpCounty1->SetAsString(s.TmpCounty1);
    FParty->Load(*MainRecord);
    FldParty2SSN->SetAsString(p.Party2SSN);
    FldParty2AGE->SetAsInteger(p.Party2AGE);
    FldTmpDate1->SetAsDate(s.TmpDate1);
    // The scratch insert file is a single blank after every reset: the
    // editor then holds two empty lines, which ClearStubText leaves.
    OvcTFEtmp->LoadFromFile(MainRecord->GetScratchFilePath());
    ClearStubText(*OvcTFEtmp);
}

void TQzDataKyrDIV::StoreTmpFields()
{
    MainRecord->SetTmpTime(static_cast<std::uint16_t>(FldTmpTime->AsInteger()));
    MainRecord->SetTmpCounty1(FldTmpCounty1->AsString());
    MainRecord->SetTmpDate1(FldTmpDate1->AsDate());
    OvcTFEtmp->SaveToFile(MainRecord->GetScratchFilePath());
}

// The spouse's county is document-only and not compared.
bool TQzDataKyrDIV::Party2Changed()
{
    return FParty->Changed(*MainRecord) || FldParty2SSN->Text() != MainRecord->PartyBlock.Party2SSN.Str() ||
           FldParty2AGE->AsInteger() != MainRecord->PartyBlock.Party2AGE;
}

void TQzDataKyrDIV::StoreParty2()
{
    FParty->Store(*MainRecord);
    MainRecord->SetParty2SSN(FldParty2SSN->AsString());
    MainRecord->SetParty2AGE(static_cast<std::uint16_t>(FldParty2AGE->AsInteger()));
    MainRecord->SaveCurrentUser();
}

std::string TQzDataKyrDIV::FormName() const
{
    return "M&DPETITNDV";
}
