/*
 * Moves data between a main record and the controls of wizard pages. The user panel is filled one
 * way, from record to labels, while the other party's fields go both ways: Load fills them,
 * Changed compares them with a record, and Store writes them back.
 */
#include "windows/WizardBlocks.h"

#include "platform/base/Codec.h"
#include "platform/entry/PictureField.h"
#include "storage/MainRec.h"

#include <QLabel>

namespace {

void Show(QLabel* label, const std::string& text)
{
    label->setText(vcl::ToQ(text));
}

}  // namespace

// Only Age may be null; the other labels must be set before this runs.
void TUserPanel::Load(const TMainRecord& record) const
{
    const TUserBlock& u = record.UserBlock;
    Show(FullName, record.GetUserFullName());
    Show(Street, u.UserAddrStreet);
    Show(City, u.UserAddrCity);
    Show(State, u.UserAddrState);
    Show(StateLong, u.UserAddrStateLong);
    Show(Zip, record.GetUserAddrZip());
    Show(County, u.UserCounty);
    Show(SSN, u.UserSSN);
    if (Age)
        Show(Age, std::to_string(u.UserAge));
}

TPartyAddress::TPartyAddress(TOvcPictureField* name, TOvcPictureField* street,
                             TOvcPictureField* city, QComboBox* stateCode,
                             TOvcPictureField* stateName, TOvcPictureField* zip)
    : FName(name), FStreet(street), FCity(city), FZip(zip), FState(stateCode, stateName)
{
}

void TPartyAddress::Load(const TMainRecord& record)
{
    const TPartyBlock& p = record.PartyBlock;
    FZip->SetAsString(record.GetParty2AddrZip());
    FState.Load(p.Party2AddrState, p.Party2AddrStateLong);
    FCity->SetAsString(p.Party2AddrCity);
    FStreet->SetAsString(p.Party2AddrStreet);
    FName->SetAsString(p.NameOfParty2);
}

bool TPartyAddress::Changed(const TMainRecord& record) const
{
    const TPartyBlock& p = record.PartyBlock;
    // The typed zip is normalized first, so a difference that NormalizeZip evens out is no change.
    // The state name is compared as shown, so one that the pair replaced with its table's spelling
    // during Load counts as changed.
    return TMainRecord::NormalizeZip(FZip->AsString()) != record.GetParty2AddrZip() ||
           FState.Name() != p.Party2AddrStateLong.Str() ||
           FState.Code() != p.Party2AddrState.Str() ||
           FCity->AsString() != p.Party2AddrCity.Str() ||
           FStreet->AsString() != p.Party2AddrStreet.Str() ||
           FName->AsString() != p.NameOfParty2.Str();
}

// Writes all six values, whether or not they differ.
void TPartyAddress::Store(TMainRecord& record) const
{
    record.SetParty2AddrZip(FZip->AsString());
    record.SetParty2AddrStateLong(FState.Name());
    record.SetParty2AddrState(FState.Code());
    record.SetParty2AddrCity(FCity->AsString());
    record.SetParty2AddrStreet(FStreet->AsString());
    record.SetNameOfParty2(FName->AsString());
}
