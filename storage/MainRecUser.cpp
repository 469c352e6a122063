// The main record's life: the current user's row and the work files.
#include "storage/MainRec.h"

#include "platform/base/Modules.h"
#include "platform/vcl/Screen.h"
#include "platform/winpath/WinPath.h"
#include "storage/DbAccess.h"
#include "storage/Settings.h"

#include <cstring>

TMainRecord* MainRecord = nullptr;

TMainRecord::TMainRecord()
{
    ClearUserBlock();
    ClearPartyBlock();
    try {
        ClearScratchBlock();
        ResetInsertFiles();
    } catch (...) {
        // A work file could not be made blank: no work file made here stays.
        DeleteWorkFiles();
        throw;
    }
}

TMainRecord::~TMainRecord()
{
    DeleteWorkFiles();
}

std::string TMainRecord::GetUserDataFolder() const
{
    return UserDataFolder;
}

void TMainRecord::ClearScratchBlock()
{
    std::memset(&ScratchBlock, 0, sizeof ScratchBlock);
    const TDayNumber today = CurrentDate();
    ScratchBlock.DateMailed = ScratchBlock.TmpDate1 = ScratchBlock.TmpDate2 = ScratchBlock.TmpDate3 = today;
    if (UserTableFound)
        CreateBlankFile(GetScratchFilePath());
}

void TMainRecord::ResetInsertFiles()
{
    if (!UserTableFound)
        return;
    for (const std::string& name : InsertFileNames)
        CreateBlankFile(GetUserDataFolder() + name);
}

void TMainRecord::DeleteWorkFiles()
{
    if (!UserTableFound)
        return;
    for (const std::string& name : InsertFileNames)
        winpath::DeleteFile(GetUserDataFolder() + name);
    winpath::DeleteFile(GetScratchFilePath());
}

void TMainRecord::LoadCurrentUser()
{
    if (UserLoaded)
        return;
    UserLoaded = true;
    if (IniData) {
        SetFirstName(IniData->FirstName);
        SetMiddleName(IniData->MiddleName);
        SetLastName(IniData->LastName);
        SetDateOfBirth(IniData->DateOfBirth);
    }
    const std::string name = GetUserFullName();
    NewUser = !FindUser(name);
    if (NewUser)
        AddCurrentUser(name);
    else
        LoadUser(name, &UserBlock, &PartyBlock, InsertFileNames[0], InsertFileNames[1],
                 InsertFileNames[2], InsertFileNames[3], InsertFileNames[4], GetUserDataFolder());
}

void TMainRecord::AddCurrentUser(const std::string& FullName)
{
    AddUser(FullName, &UserBlock, &PartyBlock, InsertFileNames[0], InsertFileNames[1],
            InsertFileNames[2], InsertFileNames[3], InsertFileNames[4], GetUserDataFolder());
}

void TMainRecord::SaveCurrentUser()
{
    struct Hourglass {
        Hourglass() { Screen->SetCursor(crHourGlass); }
        ~Hourglass() { Screen->SetCursor(crDefault); }
    } hourglass;
    const std::string name = GetUserFullName();
    if (FindUser(name)) {
        if (UserModified && PartyModified) {
            // One post for both, so a crash never leaves one block new.
            SaveUserRecs(name, &UserBlock, &PartyBlock);
            UserModified = PartyModified = false;
        }
        if (UserModified) {
            SaveUserBlock();
            UserModified = false;
        }
        if (PartyModified) {
            SavePartyBlock();
            PartyModified = false;
        }
        return;
    }
    AddCurrentUser(name);
    UserModified = PartyModified = false;
}

void TMainRecord::SaveUserBlock()
{
    SaveUserRec1(GetUserFullName(), &UserBlock);
}

void TMainRecord::SavePartyBlock()
{
    SaveUserRec2(GetUserFullName(), &PartyBlock);
}

void InitMainRec()
{
    MainRecord = new TMainRecord;
    vcl::AddFinalization(DoneMainRec);
}

void DoneMainRec()
{
    delete MainRecord;
    MainRecord = nullptr;
}
