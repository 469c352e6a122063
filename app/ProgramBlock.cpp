#include "app/ProgramBlock.h"

#include "generator/QzPrint.h"
#include "platform/base/Modules.h"
#include "platform/shell/HelpViewer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/MiscUtil.h"
#include "storage/Settings.h"
#include "storage/USStates.h"
#include "windows/AbortMsg.h"
#include "windows/QzMain.h"
#include "windows/QzSplash.h"
#include "windows/QzVideo.h"

#include <cstdio>
#include <exception>

namespace {

// The program's own modules, in their order; each registers its
// finalisation, which runs in reverse.
void InitModules()
{
    InitMiscUtil();
    InitSettings();
    InitUSStates();
    InitDbAccess();
    InitMainRec();
}

// A window the application object owns that never becomes the main
// window: made by a plain construction, then handed to the application.
template <class T>
void MakeOwnedForm(T*& form)
{
    form = new T();
    Application->InsertComponent(form);
}

// The user table is missing: only the missing-database window, then the end.
void RunMissingDatabase()
{
    MakeOwnedForm(AbortMsgForm);
    AbortMsgForm->ShowModal();
    Application->Terminate();
}

// The splash as soon as it can be, drawn at once; then the hourglass:
// loading the cursor theme takes longer than showing the splash, and
// before the splash no window of the program is on the screen to wear
// the cursor. Both are up before the main window is made.
void ShowSplash()
{
    MakeOwnedForm(SplashForm);
    SplashForm->Show();
    SplashForm->Repaint();
    Screen->SetCursor(crHourGlass);
}

void RunProgram()
{
    ShowSplash();
    Application->SetHintPause(510);
    Application->SetHintHidePause(3000);
    // The main window first, so that it is the application's main window.
    Application->CreateForm(MainForm);
    if (Application->Terminated())
        return;
    Application->CreateForm(FormProcessor);
    if (Application->Terminated())
        return;
    Application->CreateForm(VideoForm);
    if (Application->Terminated())
        return;
    // The splash waits out its time anyway: what the first document needs
    // the first time is loaded now.
    FormProcessor->LoadAhead();
    Application->Run();
}

// Windows first, the one made last first, since the main window's
// destruction saves the main record; then the modules, last initialised
// first.
void EndProgram()
{
    Application->DestroyComponents();
    vcl::FinalizeModules();
}

}  // namespace

int ProgramBlock()
{
    try {
        InitModules();
    } catch (const std::exception& e) {
        // Nothing of the program can report it yet: the last resort.
        std::fprintf(stderr, "%s\n", e.what());
        Application->MessageBox(e.what(), "Error", MB_OK | MB_ICONHAND);
        EndProgram();
        return 1;
    }
    Application->Initialize();
    shell::InstallHelpViewer();
    if (!UserTableFound)
        RunMissingDatabase();
    else
        RunProgram();
    EndProgram();
    return 0;
}
