#include "windows/QzPrimry.h"

#include "platform/base/Codec.h"
#include "platform/vcl/Application.h"
#include "storage/MainRec.h"
#include "storage/MsgPump.h"
#include "storage/Settings.h"
#include "windows/Disclaim.h"

TPrimaryUserForm* PrimaryUserForm = nullptr;

int AgeOn(TDayNumber birthDate, TDayNumber today)
{
    int days = 0, months = 0, years = 0;
    DateDiff(birthDate, today, days, months, years);
    return years;
}

namespace {

std::string Text255(const TOvcPictureField* field)
{
    return field->AsString().substr(0, 255);
}


}  // namespace

TPrimaryUserForm::TPrimaryUserForm(QWidget* owner) : TForm(owner)
{
    setupUi(this);
    Loaded();
}

TPrimaryUserForm::~TPrimaryUserForm()
{
    Destroying();
}

void TPrimaryUserForm::FormOnCreate()
{
    SetScaled(false);
    SetOuterSize(640, 480);
    FldDateOfBirth->SetPictureMask(QStringLiteral("mm/dd/yyyy"));
    FState = std::make_unique<TStatePair>(CBoxState, FldStateLong);
    FState->Attach(this, "CBoxStateOnChange", "StateLongOnExit");
    MainRecord->LoadCurrentUser();
    RBtnMale->setChecked(true);
    FldFirstName->setFocus();
}

void TPrimaryUserForm::FormOnShow()
{
    LoadFields();
}

void TPrimaryUserForm::CBoxStateOnChange()
{
    FState->OnCodeChanged();
}

void TPrimaryUserForm::StateLongOnExit()
{
    FState->OnNameExit();
}

void TPrimaryUserForm::UserDOBOnExit()
{
    const TDayNumber born = FldDateOfBirth->AsDate();
    if (born != BadDate)
        FldAge->SetAsInteger(AgeOn(born, CurrentDate()));
}

void TPrimaryUserForm::LoadFields()
{
    const TUserBlock& u = MainRecord->UserBlock;
    FldFirstName->SetAsString(u.FirstName);
    FldMiddleName->SetAsString(u.MiddleName);
    FldLastName->SetAsString(u.LastName);
    FldStreetAddress->SetAsString(u.UserAddrStreet);
    FldCity->SetAsString(u.UserAddrCity);
    // The box's change handling fills in the name of a known code; the
    // stored name then replaces it.
    FState->LoadCodeFirst(u.UserAddrState, u.UserAddrStateLong);
    FldZipCode->SetAsString(MainRecord->GetUserAddrZip());
    FldCounty->SetAsString(u.UserCounty);
    FldDateOfBirth->SetAsDate(u.DateOfBirth);
    FldAge->SetAsInteger(u.UserAge);
    FldPhoneNumber->SetAsString(u.UserPhoneNumber);
    FldSocialSecurityNum->SetAsString(u.UserSSN);
    (u.Male ? RBtnMale : RBtnFemale)->setChecked(true);
    if (u.DateOfBirth != BadDate)
        FldAge->SetAsInteger(AgeOn(u.DateOfBirth, CurrentDate()));
}

bool TPrimaryUserForm::NameChanged() const
{
    const TUserBlock& u = MainRecord->UserBlock;
    return Text255(FldFirstName) != u.FirstName.Str() || Text255(FldMiddleName) != u.MiddleName.Str() ||
           Text255(FldLastName) != u.LastName.Str();
}

bool TPrimaryUserForm::AnyChanged() const
{
    const TUserBlock& u = MainRecord->UserBlock;
    return NameChanged() || Text255(FldStreetAddress) != u.UserAddrStreet.Str() ||
           Text255(FldCity) != u.UserAddrCity.Str() || FState->Code() != u.UserAddrState.Str() ||
           Text255(FldStateLong) != u.UserAddrStateLong.Str() ||
           TMainRecord::NormalizeZip(FldZipCode->AsString()) != MainRecord->GetUserAddrZip() ||
           Text255(FldCounty) != u.UserCounty.Str() || FldDateOfBirth->AsDate() != u.DateOfBirth ||
           FldAge->AsInteger() != int(u.UserAge) || Text255(FldPhoneNumber) != u.UserPhoneNumber.Str() ||
           Text255(FldSocialSecurityNum) != u.UserSSN.Str() || RBtnMale->isChecked() != bool(u.Male);
}

void TPrimaryUserForm::StoreFields()
{
    TMainRecord& r = *MainRecord;
    r.SetFirstName(Text255(FldFirstName));
    r.SetMiddleName(Text255(FldMiddleName));
    r.SetLastName(Text255(FldLastName));
    r.SetUserAddrStreet(Text255(FldStreetAddress));
    r.SetUserAddrCity(Text255(FldCity));
    r.SetUserAddrState(FState->Code());
    r.SetUserAddrStateLong(Text255(FldStateLong));
    r.SetUserAddrZip(Text255(FldZipCode));
    r.SetUserCounty(Text255(FldCounty));
    r.SetDateOfBirth(FldDateOfBirth->AsDate());
    r.SetUserAge(static_cast<std::uint16_t>(FldAge->AsInteger()));
    r.SetUserPhoneNumber(Text255(FldPhoneNumber));
    r.SetUserSSN(Text255(FldSocialSecurityNum));
    r.SetMale(RBtnMale->isChecked());
    r.SaveCurrentUser();
}

void TPrimaryUserForm::BtnClickSave()
{
    if (NameChanged()) {
        DisclaimForm = new TDisclaimForm(this);
        TModalResult result = mrNone;
        try {
            DisclaimForm->ShowReadOnly(FldFirstName->AsString(), FldMiddleName->AsString(),
                                       FldLastName->AsString(), FldDateOfBirth->AsDate());
            result = DisclaimForm->ShowModal();
        } catch (...) {
            delete DisclaimForm;
            DisclaimForm = nullptr;
            throw;
        }
        delete DisclaimForm;
        DisclaimForm = nullptr;
        if (result != mrYes) {
            LoadFields();
            ShowInfoMessage("Discarding Changes...",
                            "Changes to the user's name can only be retained by accepting the terms of "
                            "the disclaimer.  User information will now be restored.");
            return;
        }
    }
    Hide();
    PumpPendingMessages();
    if (AnyChanged() && !StoreOrShowAgain())
        return;
    SetModalResult(mrOk);
}

bool TPrimaryUserForm::StoreOrShowAgain()
{
    try {
        StoreFields();
        return true;
    } catch (Exception& e) {
        Application->HandleException(this, e);
    }
    Show();
    return false;
}

void TPrimaryUserForm::BtnClickCancel()
{
    SetModalResult(mrCancel);
}
