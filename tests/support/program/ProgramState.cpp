#include "support/program/ProgramState.h"

#include "platform/base/IniFiles.h"
#include "platform/sysdate/SysDate.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/TestHooks.h"
#include "platform/winpath/WinPath.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"
#include "storage/USStates.h"

#include <QDir>

namespace testsupport {

struct ProgramState::Saved {
    std::string Folders[7];
    bool UserTableFound, TestMode, StartingUp;
    TIniFileData* IniData;
    TMainRecord* MainRecord;
    std::vector<std::string>* StateCodes;
    TTable* FormsTable;
    TDataSource* FormsDataSource;
    TApollo* FormsApollo;
    bool FormsTableOpen;
    TTable* UserTable;
    TDataSource* UserDataSource;
    TApollo* UserApollo;
    bool UserTableOpen;
    QString CurrentDir;
    QString PdfFolder;
    bool PrintsToPdf;
};

namespace {

std::string* const FolderGlobals[7] = {&ProgramFolder,  &DataFolder,     &VideoFolder,
                                       &ImagesFolder,   &HelpFolder,     &UserDataFolder,
                                       &DocumentFolder};

// Frees what a test put in place of a saved object, and puts it back.
template <typename T>
void Replace(T*& global, T* saved)
{
    if (global != saved)
        delete global;
    global = saved;
}

}  // namespace

ProgramState::ProgramState() : FSaved(new Saved)
{
    Saved& s = *FSaved;
    for (int i = 0; i < 7; ++i)
        s.Folders[i] = *FolderGlobals[i];
    s.UserTableFound = ::UserTableFound;
    s.TestMode = ::TestMode;
    s.StartingUp = ::StartingUp;
    s.IniData = ::IniData;
    s.MainRecord = ::MainRecord;
    s.StateCodes = ::StateCodes;
    s.FormsTable = ::FormsTable;
    s.FormsDataSource = ::FormsDataSource;
    s.FormsApollo = ::FormsApollo;
    s.FormsTableOpen = ::FormsTableOpen;
    s.UserTable = ::UserTable;
    s.UserDataSource = ::UserDataSource;
    s.UserApollo = ::UserApollo;
    s.UserTableOpen = ::UserTableOpen;
    s.CurrentDir = QDir::currentPath();
    s.PdfFolder = Printer()->PdfFolder();
    s.PrintsToPdf = Printer()->PrintsToPdf();
    vcl::testing::ResetApplication();
    vcl::testing::ClearRecords();
}

ProgramState::~ProgramState()
{
    for (auto undo = FUndo.rbegin(); undo != FUndo.rend(); ++undo)
        (*undo)();
    const Saved& s = *FSaved;
    // The record first: its work files lie in the folder the test set.
    Replace(::MainRecord, s.MainRecord);
    Replace(::IniData, s.IniData);
    Replace(::StateCodes, s.StateCodes);
    if (::FormsTable != s.FormsTable || ::FormsApollo != s.FormsApollo)
        FreeFormsTable();
    ::FormsTable = s.FormsTable;
    ::FormsDataSource = s.FormsDataSource;
    ::FormsApollo = s.FormsApollo;
    ::FormsTableOpen = s.FormsTableOpen;
    if (::UserTable != s.UserTable || ::UserApollo != s.UserApollo)
        FreeUserTable();
    ::UserTable = s.UserTable;
    ::UserDataSource = s.UserDataSource;
    ::UserApollo = s.UserApollo;
    ::UserTableOpen = s.UserTableOpen;
    for (int i = 0; i < 7; ++i)
        *FolderGlobals[i] = s.Folders[i];
    ::UserTableFound = s.UserTableFound;
    ::TestMode = s.TestMode;
    ::StartingUp = s.StartingUp;
    Printer()->SetPdfFolder(s.PdfFolder);
    Printer()->SetPdfFile(QString());
    Printer()->SetPrintsToPdf(s.PrintsToPdf);
    QDir::setCurrent(s.CurrentDir);
    vcl::SetIniPathResolver(nullptr);
    SetCurrentDateForTests(BadDate);
    winpath::ReloadSettings();
    vcl::testing::ResetApplication();
    vcl::testing::ClearRecords();
}

void ProgramState::AtRestore(std::function<void()> undo)
{
    FUndo.push_back(std::move(undo));
}

}  // namespace testsupport
