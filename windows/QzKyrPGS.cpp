#include "windows/QzKyrPGS.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/entry/PictureField.h"
#include "storage/MainRec.h"

std::array<bool, 4> WizardPageVisible{};
const std::array<const char*, 3> KindCaptions{"Postnuptial Agreements", "Common Law Marriage",
                                              "Consent to Marriage"};

std::string ThreeDocumentFormName(int kind, bool postnup1)
{
    switch (kind) {
    case 0:
        return postnup1 ? "M&DPOSTNUP1" : "M&DPOSTNUP2";
    case 1:
        return "M&DCOMMLAW";
    case 2:
        return "M&DCONSENT";
    }
    throw EInvalidOperation("No document of kind " + std::to_string(kind));
}

TQzDataKyrPGS::TQzDataKyrPGS(QWidget* owner) : TWizardFrame(owner, "QzDataKyrPGS", 1, "2 Steps")
{
    Ui::TQzDataKyrPGS::setupUi(this);
    InsertPages(WizardPages);
    Loaded();
}

void TQzDataKyrPGS::SetDocumentKind(std::int8_t Kind)
{
    // Only the chooser's three rows lead here; another kind would leave
    // the wizard without a question page and without a form name.
    if (Kind < 0 || Kind > 2)
        throw EInvalidOperation("Unknown document kind " + std::to_string(Kind) +
                                " for the three-document interview");
    FKind = Kind;
    WizardPageVisible.fill(false);
    WizardPageVisible[Kind + 1] = true;
    SetCaption(KindCaptions[Kind]);
}

void TQzDataKyrPGS::WizardCreated()
{
    FKind = -1;
}

void TQzDataKyrPGS::WizardHiding()
{
    FKind = -1;
}

bool TQzDataKyrPGS::PageVisited(int page) const
{
    return page >= 1 && page <= 3 && WizardPageVisible[page];
}

TOvcPictureField* TQzDataKyrPGS::SpouseField() const
{
    return FKind == 0 ? FldNameOfParty2a : FldNameOfParty2b;
}

void TQzDataKyrPGS::LoadFields()
{
    const QString user = vcl::ToQ(MainRecord->GetUserFullName());
    LblUserFullName1->setText(user);
    LblUserFullName2->setText(user);
    LblUserFullName3->setText(user);
    FldNameOfParty2a->SetAsString(MainRecord->PartyBlock.NameOfParty2);
    FldNameOfParty2b->SetAsString(MainRecord->PartyBlock.NameOfParty2);
    FldTmpName1->SetAsString(MainRecord->ScratchBlock.TmpName1);
    FldTmpName2->SetAsString(MainRecord->ScratchBlock.TmpName2);
}

void TQzDataKyrPGS::StoreTmpFields()
{
    MainRecord->SetTmpName1(FldTmpName1->AsString());
    MainRecord->SetTmpName2(FldTmpName2->AsString());
}

bool TQzDataKyrPGS::Party2Changed()
{
    return SpouseField()->AsString() != MainRecord->PartyBlock.NameOfParty2.Str();
}

void TQzDataKyrPGS::StoreParty2()
{
    MainRecord->SetNameOfParty2(SpouseField()->AsString());
    MainRecord->SaveCurrentUser();
}

std::string TQzDataKyrPGS::FormName() const
{
    return ThreeDocumentFormName(FKind, RBtnPostnup1->isChecked());
}
