#include "windows/QzKyrPRN.h"

#include "platform/base/Codec.h"
#include "platform/entry/PictureField.h"
#include "storage/MainRec.h"

std::string PrenuptialFormName(bool religionYes, bool nameYes)
{
    if (religionYes)
        return nameYes ? "M&DPRENUP2" : "M&DPRENUP4";
    return nameYes ? "M&DPRENUP1" : "M&DPRENUP3";
}

TQzDataKyrPRN::TQzDataKyrPRN(QWidget* owner) : TWizardFrame(owner, "QzDataKyrPRN", 1, "2 Steps")
{
    Ui::TQzDataKyrPRN::setupUi(this);
    InsertPages(WizardPages);
    Loaded();
}

void TQzDataKyrPRN::SetDocumentKind(std::int8_t Kind)
{
    (void)Kind;
}

// A disabled follow-up field keeps its text; it is stored all the same.
void TQzDataKyrPRN::RBtnLastNameOnClick()
{
    const bool on = RBtnNameYes->isChecked();
    Label15->setEnabled(on);
    FldTmpName1->setEnabled(on);
}

void TQzDataKyrPRN::RBtnReligionOnClick()
{
    const bool on = RBtnReligionYes->isChecked();
    Label17->setEnabled(on);
    FldTmpName2->setEnabled(on);
}

void TQzDataKyrPRN::WizardShown()
{
    RBtnLastNameOnClick();
    RBtnReligionOnClick();
}

void TQzDataKyrPRN::LoadFields()
{
    LblUserFullName->setText(vcl::ToQ(MainRecord->GetUserFullName()));
    FldNameOfParty2->SetAsString(MainRecord->PartyBlock.NameOfParty2);
    FldTmpName1->SetAsString(MainRecord->ScratchBlock.TmpName1);
    FldTmpName2->SetAsString(MainRecord->ScratchBlock.TmpName2);
}

void TQzDataKyrPRN::StoreTmpFields()
{
    MainRecord->SetTmpName1(FldTmpName1->AsString());
    MainRecord->SetTmpName2(FldTmpName2->AsString());
}

bool TQzDataKyrPRN::Party2Changed()
{
    return FldNameOfParty2->AsString() != MainRecord->PartyBlock.NameOfParty2.Str();
}

void TQzDataKyrPRN::StoreParty2()
{
    MainRecord->SetNameOfParty2(FldNameOfParty2->AsString());
    MainRecord->SaveCurrentUser();
}

std::string TQzDataKyrPRN::FormName() const
{
    return PrenuptialFormName(RBtnReligionYes->isChecked(), RBtnNameYes->isChecked());
}
