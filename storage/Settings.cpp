#include "storage/Settings.h"

#include "platform/base/Codec.h"
#include "platform/base/Modules.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Printers.h"
#include "platform/winpath/WinPath.h"
#include "storage/MiscUtil.h"

#include <QCoreApplication>

std::string ProgramFolder;
std::string DataFolder;
std::string VideoFolder;
std::string ImagesFolder;
std::string HelpFolder;
std::string UserDataFolder;
std::string DocumentFolder;

bool UserTableFound = false;
bool TestMode = false;
bool StartingUp = true;

const std::array<const char*, 4> ProductCodes = {"40711-5", "40712-2", "40713-9", "40714-6"};

namespace {

const char* const ContentRoot = ":\\Dravik\\";
const char* const UserTableFile = "kVoxUser.DBF";
const char* const SettingsFile = "Dravik.ini";
const char* const InstallFile = "QMT_LOG_.INI";
const char* const InstallSection = "Quillmont";
const char* const SettingsSection = "Corvanta";
const char* const TestSwitch = "ZOVUZOZER";
constexpr std::size_t NameLength = 19;
constexpr int DateEpoch = 1910;

const TVideoEntry VideoRows[TVideoTable::Count] = {
    {"MarDiv.avi", "Marriage and Divorce Video"},
    {"Divorce.avi", "Divorce Video"},
    {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""},
};

// The folder part of a path: up to and including its last separator or
// colon ('/' too, for a program file outside every mapped drive).
std::string FolderOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

void BuildFolders()
{
    ProgramFolder = AddBackslash(FolderOf(winpath::ProgramFileName()));
    const std::string drive = ProgramFolder.substr(0, 1);
    DataFolder = drive + ContentRoot + "Pelmora\\";
    VideoFolder = drive + ContentRoot + "Video\\";
    ImagesFolder = drive + ContentRoot + "Images\\";
    HelpFolder = drive + ContentRoot + "Help\\";
}

void TryProduct(const TIniFile& install, const char* code)
{
    UserDataFolder = install.ReadString(InstallSection, std::string(code) + "Long", "");
    if (UserDataFolder.empty())
        return;
    UserDataFolder = AddBackslash(UserDataFolder);
    UserTableFound = winpath::FileExists(UserDataFolder + UserTableFile);
}

}  // namespace

const TVideoTable VideoTable;

const TVideoEntry& TVideoTable::operator[](int row) const
{
    if (row < 1 || row > Count)
        throw EInvalidOperation("Video table row out of range");
    return VideoRows[row - 1];
}

TIniFileData* IniData = nullptr;

TIniFileData::TIniFileData()
    : IniFileName(UserDataFolder + SettingsFile), DateOfBirth(CurrentDate())
{
    Load();
}

void TIniFileData::OpenIni()
{
    IniFile = std::make_unique<TIniFile>(IniFileName);
}

void TIniFileData::CloseIni()
{
    IniFile.reset();
}

void TIniFileData::Load()
{
    OpenIni();
    struct Closer {
        TIniFileData* self;
        ~Closer() { self->CloseIni(); }
    } closer{this};
    FirstName = IniFile->ReadString(SettingsSection, "FirstName", "").substr(0, NameLength);
    MiddleName = IniFile->ReadString(SettingsSection, "MiddleName", "").substr(0, NameLength);
    LastName = IniFile->ReadString(SettingsSection, "LastName", "").substr(0, NameLength);
    const std::string s = IniFile->ReadString(SettingsSection, "DateOfBirth", "").substr(0, 10);
    if (!s.empty())
        DateOfBirth = DateStringToStDate("mm/dd/yyyy", s, DateEpoch);
}

void TIniFileData::Save()
{
    OpenIni();
    struct Closer {
        TIniFileData* self;
        ~Closer() { self->CloseIni(); }
    } closer{this};
    const std::string s = StDateToDateString("mm/dd/yyyy", DateOfBirth, true).substr(0, 10);
    IniFile->WriteString(SettingsSection, "FirstName", FirstName.substr(0, NameLength));
    IniFile->WriteString(SettingsSection, "MiddleName", MiddleName.substr(0, NameLength));
    IniFile->WriteString(SettingsSection, "LastName", LastName.substr(0, NameLength));
    IniFile->WriteString(SettingsSection, "DateOfBirth", s);
}

void InstallIniPathResolver()
{
    vcl::SetIniPathResolver([](const std::string& name) {
        if (name.find_first_of("\\/:") == std::string::npos)
            return winpath::ToHost(winpath::WindowsFolder() + "\\" + name);
        return winpath::ToHost(name);
    });
}

void FindInstallation()
{
    InstallIniPathResolver();
    UserTableFound = false;
    const TIniFile install(InstallFile);
    TryProduct(install, ProductCodes[3]);
    for (std::size_t i = 0; i < ProductCodes.size() && !UserTableFound; ++i)
        TryProduct(install, ProductCodes[i]);
}

void CheckTestSwitch(const QStringList& parameters)
{
    if (!parameters.isEmpty() && vcl::UpperAZ(vcl::FromQ(parameters.front())) == TestSwitch)
        TestMode = true;
}

void CheckTestSwitch()
{
    CheckTestSwitch(QCoreApplication::arguments().mid(1));
}

void InitSettings()
{
    vcl::AddFinalization(DoneSettings);
    BuildFolders();
    FindInstallation();
    if (UserTableFound) {
        DocumentFolder = UserDataFolder + "Document";
        // The save dialog opens there: a missing one is made (when that
        // fails, the dialog reports the folder it cannot reach).
        if (!winpath::DirectoryExists(DocumentFolder))
            winpath::ForceDirectories(DocumentFolder);
        // Without a system printer, printouts become PDF files beside the
        // user's saved documents.
        Printer()->SetPdfFolder(winpath::ToHost(DocumentFolder));
        IniData = new TIniFileData();
    }
    CheckTestSwitch();
}

void DoneSettings()
{
    delete IniData;
    IniData = nullptr;
    for (std::string* s : {&ProgramFolder, &DataFolder, &VideoFolder, &ImagesFolder, &HelpFolder,
                           &UserDataFolder, &DocumentFolder})
        s->clear();
}

void ShowInfoMessage(const std::string& caption, const std::string& text)
{
    MessageBeep(MB_ICONASTERISK);
    vcl::CreateApplication()->MessageBox(text.substr(0, 255), caption.substr(0, 255), MB_OK);
}
