// The writing process of the crash-injection test: in the user-data folder
// given, "add" adds the new user "New Q Person" with five long texts, as at
// his first start; "save" loads the known user "Fred M Lee", changes both
// his blocks and saves them, as the user-information form does. With a
// third argument "again" (the start after a crash) the new user may already
// be there.
#include "platform/sysdate/SysDate.h"
#include "platform/vcl/Application.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstring>

namespace {

void WriteLongTexts()
{
    for (int n = 1; n <= 5; ++n) {
        QFile f(QFile::decodeName((UserDataFolder + InsertFileNames[n - 1]).c_str()));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::exit(3);
        const std::string text = "Long text " + std::to_string(n) + " of the new user\r\n";
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::CreateApplication()->Initialize();
    if (argc < 3)
        return 2;
    const bool add = std::strcmp(argv[1], "add") == 0;
    const bool again = argc > 3 && std::strcmp(argv[3], "again") == 0;
    UserDataFolder = std::string(argv[2]) + "/";
    UserTableFound = true;
    StartingUp = false;
    IniData = new TIniFileData;
    IniData->FirstName = add ? "New" : "Fred";
    IniData->MiddleName = add ? "Q" : "M";
    IniData->LastName = add ? "Person" : "Lee";
    IniData->DateOfBirth = DMYtoStDate(add ? 9 : 7, add ? 11 : 3, add ? 1975 : 1961, 1910);
    MainRecord = new TMainRecord;
    CreateUserTable(nullptr, true, false);
    OpenUserTable();
    if (add) {
        WriteLongTexts();
        MainRecord->LoadCurrentUser();
        if (!MainRecord->NewUser && !again)
            return 4;
    } else {
        MainRecord->LoadCurrentUser();
        if (MainRecord->NewUser)
            return 4;
        MainRecord->SetUserAddrCity("Springfield");
        MainRecord->SetNameOfParty2("Jane Roe");
        MainRecord->SaveCurrentUser();
    }
    FreeUserTable();
    DoneMainRec();
    delete IniData;
    IniData = nullptr;
    vcl::DestroyApplication();
    std::puts("done");
    return 0;
}
