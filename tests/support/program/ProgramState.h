#pragma once
// The program-wide state in tests, and a real installation to run the
// windows on. Every test that touches the program's globals uses these,
// so that no test leaks its folders, tables or records into the next.
//
// ProgramState (RAII) saves, when made, and puts back, when destroyed:
//   - the folders and flags of storage/Settings: ProgramFolder, DataFolder,
//     VideoFolder, ImagesFolder, HelpFolder, UserDataFolder,
//     DocumentFolder, UserTableFound, TestMode, StartingUp;
//   - IniData, MainRecord and StateCodes: what a test made in their place
//     is freed (a main record first, while its folder is still set, so
//     that its work files go with it);
//   - the tables of storage/DbAccess: a table a test made is closed and
//     freed, the flags are put back;
//   - platform/winpath's drive map, Windows folder and program file (back
//     to what the environment gives);
//   - the process's current folder;
//   - the INI path resolver (none again: INI names are taken as they
//     stand) and the test's date (the clock's again);
//   - the printer's PDF folder and file, and whether it prints to PDF;
//   - the application object (vcl::testing::ResetApplication, also when
//     made), and the test hooks' records.
// Routines handed to AtRestore run first, the last one given first: free
// a test's windows there (FormProcessor, a dialog), before the tables and
// the record they use go.
//
// ProgramTest is the gtest fixture built on it. Its state is restored
// when the fixture is destroyed, after the derived fixture's own members
// are gone. It records the exceptions that reach the application in `errors`
// and lays out a real installation in a temporary folder on demand:
//
//     class MyWindow : public testsupport::ProgramTest {};
//     TEST_F(MyWindow, Shows)
//     {
//         Install();                 // everything below, in one call
//         ... MainRecord is the user's, the tables are open ...
//     }
//
// or step by step (each step may be left out or replaced):
//     MapDrives();                   // C: user side, E: the disc
//     MakeUserData();                // install INI, empty user table,
//                                    // the "Document" folder
//     AddUser("Anna", "Marie", "Doe", {{"UserAddrCity", "Springfield"}});
//     WriteSettingsFile("Anna", "Marie", "Doe", "03/14/1975");
//     MakeFormsTable();              // from content/templates
//     InitProgramSettings();         // storage's InitSettings: the folders,
//                                    // UserTableFound, IniData
//     OpenTables();                  // forms (volume 4) and user tables
//     MakeMainRecord(true);          // with work files; true: the user's
//                                    // row loaded (LoadCurrentUser)
//
// The drives: C = root/c (Windows folder C:\Windows, user data
// C:\Corvanta\), E = root/e (the disc: E:\Dravik\Pelmora\ with the forms
// table, Video, Images, Help; the program file E:\Corvanta\corvanta.exe).
// Host() turns a program path into its host path.
#include "content/builder/ContentBuilder.h"
#include "support/TempDir.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ProgramState {
public:
    ProgramState();
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    void AtRestore(std::function<void()> undo);

private:
    struct Saved;
    std::unique_ptr<Saved> FSaved;
    std::vector<std::function<void()>> FUndo;
};

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();
    ~ProgramTest() override;

    // The whole installation: drives, user data with the user's row and
    // settings file, the demo forms table, the settings, open tables and
    // the user's main record.
    void Install();

    void MapDrives();
    void MakeUserData();
    void AddUser(const std::string& first, const std::string& middle, const std::string& last,
                 const std::vector<std::pair<std::string, std::string>>& fields = {});
    // "Dravik.ini" in the user-data folder; dateOfBirth as mm/dd/yyyy.
    void WriteSettingsFile(const std::string& first, const std::string& middle,
                           const std::string& last, const std::string& dateOfBirth);
    // The forms table of the demo disc (content/templates), or of these forms.
    void MakeFormsTable();
    void MakeFormsTable(const std::vector<content::FormEntry>& forms);
    void InitProgramSettings();
    void OpenTables();
    void MakeMainRecord(bool loadUser);

    // Host path of a program path on the mapped drives.
    static QString Host(const std::string& path);

    // The user Install makes.
    static constexpr const char* UserFirst = "Anna";
    static constexpr const char* UserMiddle = "Marie";
    static constexpr const char* UserLast = "Doe";
    static constexpr const char* UserBirth = "03/14/1975";

    // The folder goes last, after the state is put back and the tables
    // and work files in it are closed and deleted.
    TempDir root;
    ProgramState state;
    std::vector<std::string> errors;
};

}  // namespace testsupport
