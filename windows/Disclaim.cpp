#include "windows/Disclaim.h"

#include "platform/vcl/Application.h"
#include "storage/MsgPump.h"
#include "storage/Settings.h"
#include "windows/QzVideo.h"

TDisclaimForm* DisclaimForm = nullptr;

namespace {

std::string Cut19(const std::string& s)
{
    return s.substr(0, 19);
}

}  // namespace

TDisclaimForm::TDisclaimForm(QWidget* owner) : TForm(owner)
{
    setupUi(this);
    Loaded();
}

TDisclaimForm::~TDisclaimForm()
{
    Destroying();
}

void TDisclaimForm::FormOnCreate()
{
    SetScaled(false);
    SetOuterSize(640, 480);
    OvcDateOfBirth->SetPictureMask(QStringLiteral("mm/dd/yyyy"));
    OvcFirstName->setFocus();
}

void TDisclaimForm::FormOnShow()
{
    LoadFromIniData();
    FSavedCursor = Screen->Cursor();
    Screen->SetCursor(crDefault);
}

void TDisclaimForm::FormOnHide()
{
    Screen->SetCursor(FSavedCursor);
}

void TDisclaimForm::LoadFromIniData()
{
    if (FReadOnlyMode || !IniData)
        return;
    OvcFirstName->SetAsString(IniData->FirstName);
    OvcMiddleName->SetAsString(IniData->MiddleName);
    OvcLastName->SetAsString(IniData->LastName);
    OvcDateOfBirth->SetAsDate(IniData->DateOfBirth);
}

void TDisclaimForm::ShowReadOnly(const std::string& first, const std::string& middle,
                                 const std::string& last, TDayNumber dateOfBirth)
{
    FReadOnlyMode = true;
    TOvcPictureField* const names[] = {OvcFirstName, OvcMiddleName, OvcLastName};
    const std::string* const values[] = {&first, &middle, &last};
    for (int i = 0; i < 3; ++i) {
        names[i]->SetAsString(*values[i]);
        names[i]->SetReadOnly(true);
    }
    OvcDateOfBirth->SetAsDate(dateOfBirth);
    OvcDateOfBirth->SetReadOnly(true);
    BtnAccept->setFocus();
}

void TDisclaimForm::AcceptOnClick()
{
    if (FReadOnlyMode) {
        Hide();
        PumpPendingMessages();
        if (SaveOrShowAgain())
            SetModalResult(mrYes);
        return;
    }
    SetModalResult(mrNone);
    if (OvcFirstName->IsEmpty() || OvcLastName->IsEmpty()) {
        ShowInvalidInfo(true);
        return;
    }
    int day = 0, month = 0, year = 0;
    StDateToDMY(OvcDateOfBirth->AsDate(), day, month, year);
    if (!ValidDate(day, month, year, 1910)) {
        ShowInvalidInfo(false);
        return;
    }
    Hide();
    PumpPendingMessages();
    if (IdentityChanged() && !SaveOrShowAgain())
        return;
    SetModalResult(mrYes);
}

bool TDisclaimForm::SaveOrShowAgain()
{
    try {
        UpdateAndSaveUserData();
        return true;
    } catch (Exception& e) {
        Application->HandleException(this, e);
    }
    Show();
    return false;
}

void TDisclaimForm::NotAcceptOnClick()
{
    SetModalResult(mrNo);
}

void TDisclaimForm::VideoOnClick()
{
    if (VideoForm)
        VideoForm->PlayVideo(VideoFolder + "Warning.avi", "Disclaimer Video");
}

void TDisclaimForm::UpdateAndSaveUserData()
{
    Screen->SetCursor(crHourGlass);
    struct Restore {
        ~Restore() { Screen->SetCursor(crDefault); }
    } restore;
    CopyToIniData();
    IniData->Save();
}

bool TDisclaimForm::IdentityChanged() const
{
    if (FReadOnlyMode)
        return false;
    return OvcFirstName->AsString() != IniData->FirstName ||
           OvcMiddleName->AsString() != IniData->MiddleName ||
           OvcLastName->AsString() != IniData->LastName ||
           OvcDateOfBirth->AsDate() != IniData->DateOfBirth;
}

void TDisclaimForm::CopyToIniData()
{
    IniData->FirstName = Cut19(OvcFirstName->AsString());
    IniData->MiddleName = Cut19(OvcMiddleName->AsString());
    IniData->LastName = Cut19(OvcLastName->AsString());
    IniData->DateOfBirth = OvcDateOfBirth->AsDate();
}

void TDisclaimForm::ShowInvalidInfo(bool nameMissing)
{
    const std::string text = nameMissing ? std::string("You must enter at least your First and Last Name.")
                                         : "The Date you entered (" + OvcDateOfBirth->Text() +
                                               ") is not a valid date.";
    MessageBeep(MB_ICONASTERISK);
    Application->MessageBox(text, "Information is Not Valid!", MB_OK);
}
