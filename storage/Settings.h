#pragma once
// Where everything lies and who the primary user is: the content folders
// on the program's drive, the user-data folder that the installation
// recorded, the user's settings file, and the hidden test switch. Set
// once by InitSettings; read-only afterwards except StartingUp and IniData.
#include "platform/base/IniFiles.h"
#include "platform/sysdate/DatePicture.h"

#include <QStringList>
#include <array>
#include <memory>
#include <string>

// Folders, each with a trailing backslash except DocumentFolder.
extern std::string ProgramFolder;
extern std::string DataFolder;    // the forms table
extern std::string VideoFolder;
extern std::string ImagesFolder;
extern std::string HelpFolder;
extern std::string UserDataFolder;
extern std::string DocumentFolder;  // empty unless the user table was found

extern bool UserTableFound;
extern bool TestMode;    // the hidden command-line switch
extern bool StartingUp;  // cleared by the main window at the end of its set-up

// Product-family codes naming the install file's keys; the last is ours.
extern const std::array<const char*, 4> ProductCodes;

struct TVideoEntry {
    const char* FileName;  // in VideoFolder
    const char* Title;     // the video window's caption
};

// Rows numbered 1 to 7, as the menus' tags number them.
class TVideoTable {
public:
    const TVideoEntry& operator[](int row) const;
    static constexpr int Count = 7;
};
extern const TVideoTable VideoTable;

class TIniFileData {
public:
    // Today's date of birth, the file name, then Load. Needs the
    // install lookup to have run.
    TIniFileData();

    void Load();
    // Raises EIniFileException "Unable to write to <file>" when a key
    // cannot be written; the keys written before it stay written.
    void Save();
    void OpenIni();
    void CloseIni();

    std::string IniFileName;
    std::unique_ptr<TIniFile> IniFile;  // only while Load or Save runs
    std::string FirstName;
    std::string MiddleName;
    std::string LastName;
    TDayNumber DateOfBirth = BadDate;
};

extern TIniFileData* IniData;  // only when the user table was found

void InitSettings();
void DoneSettings();
void FindInstallation();
// From the program's command line; the overload takes the arguments
// after the program name.
void CheckTestSwitch();
void CheckTestSwitch(const QStringList& parameters);
// The information sound, then a box with an OK button and no icon.
void ShowInfoMessage(const std::string& caption, const std::string& text);

// Puts INI files without a folder into the Windows folder and maps drive
// paths; InitSettings installs it.
void InstallIniPathResolver();
