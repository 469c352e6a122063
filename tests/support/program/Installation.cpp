// ProgramTest: a real installation on mapped drives, made as the
// installer and the build's content tools make it.
#include "support/program/ProgramState.h"

#include "content/builder/UserFields.h"
#include "platform/vcl/Application.h"
#include "platform/winpath/WinPath.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"
#include "storage/USStates.h"

#include <QDir>
#include <QFile>

namespace testsupport {

namespace {

const char* const UserData = "C:\\Corvanta\\";
const char* const WindowsDir = "C:\\Windows";
const char* const FormsFolder = "E:\\Dravik\\Pelmora\\";

}  // namespace

ProgramTest::ProgramTest()
{
    Application->SetOnException([this](QObject*, Exception& e) { errors.push_back(e.Message()); });
}

ProgramTest::~ProgramTest() = default;

QString ProgramTest::Host(const std::string& path)
{
    return winpath::ToHost(path);
}

void ProgramTest::MapDrives()
{
    const QDir dir(root.path());
    for (const char* folder : {"c/Windows", "c/Corvanta", "e/Corvanta", "e/Dravik/Pelmora",
                               "e/Dravik/Video", "e/Dravik/Images", "e/Dravik/Help"})
        dir.mkpath(QString::fromLatin1(folder));
    winpath::SetDriveMap({{'C', root.file(QStringLiteral("c"))}, {'E', root.file(QStringLiteral("e"))}});
    winpath::SetWindowsFolder(WindowsDir);
    winpath::SetProgramFile(root.file(QStringLiteral("e/Corvanta/corvanta.exe")));
}

void ProgramTest::MakeUserData()
{
    content::MakeInstallIni(Host(WindowsDir), UserData);
    content::MakeUserTable(Host(UserData));
    QDir(Host(UserData)).mkpath(QStringLiteral("Document"));
}

void ProgramTest::AddUser(const std::string& first, const std::string& middle,
                          const std::string& last,
                          const std::vector<std::pair<std::string, std::string>>& fields)
{
    content::AddUserRow(Host(UserData), first, middle, last, fields);
}

void ProgramTest::WriteSettingsFile(const std::string& first, const std::string& middle,
                                    const std::string& last, const std::string& dateOfBirth)
{
    const std::string text = "[Corvanta]\r\nFirstName=" + first + "\r\nMiddleName=" + middle +
                             "\r\nLastName=" + last + "\r\nDateOfBirth=" + dateOfBirth + "\r\n";
    QFile file(Host(std::string(UserData) + "Dravik.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), qint64(text.size()));
}

void ProgramTest::MakeFormsTable()
{
    const QString templates = sourcePath(QStringLiteral("content/templates"));
    MakeFormsTable(content::ReadManifest(templates + QStringLiteral("/manifest.tsv"), templates));
}

void ProgramTest::MakeFormsTable(const std::vector<content::FormEntry>& forms)
{
    content::MakeFormsTable(forms, Host(FormsFolder));
}

void ProgramTest::InitProgramSettings()
{
    InitSettings();
    if (!StateCodes)
        InitUSStates();
}

void ProgramTest::OpenTables()
{
    CreateFormsTable(nullptr, true, false);
    OpenFormsTable(4);
    if (UserTableFound) {
        CreateUserTable(nullptr, true, false);
        OpenUserTable();
    }
}

void ProgramTest::MakeMainRecord(bool loadUser)
{
    delete MainRecord;
    MainRecord = nullptr;
    MainRecord = new TMainRecord();
    if (loadUser)
        MainRecord->LoadCurrentUser();
}

void ProgramTest::Install()
{
    MapDrives();
    MakeUserData();
    AddUser(UserFirst, UserMiddle, UserLast,
            {{"DateOfBirth", UserBirth},
             {"UserAddrStreet", "12 Elm Street"},
             {"UserAddrCity", "Springfield"},
             {"UserAddrState", "IL"},
             {"UserAddrStateLong", "Illinois"},
             {"UserAddrZip", "62704"},
             {"UserCounty", "Sangamon"}});
    WriteSettingsFile(UserFirst, UserMiddle, UserLast, UserBirth);
    MakeFormsTable();
    InitProgramSettings();
    OpenTables();
    MakeMainRecord(true);
}

}  // namespace testsupport
