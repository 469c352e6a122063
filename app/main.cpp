// The program block: module initialisation, the start-up decision, the
// long-lived windows, the message loop, and the end in a fixed order.
#include "generator/QzPrint.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Modules.h"
#include "platform/vcl/Screen.h"
#include "platform/winpath/WinPath.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/MiscUtil.h"
#include "storage/Settings.h"
#include "storage/USStates.h"

#include <QApplication>
#include <cstdio>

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

// The user table is missing: only the missing-database window, then the end.
void RunMissingDatabase()
{
    Application->Terminate();
}

void RunProgram()
{
    Screen->SetCursor(crHourGlass);
    Application->SetHintPause(510);
    Application->SetHintHidePause(3000);
    // The generator window, owned by the application object; it never
    // becomes the main window, which is made before it.
    if (!Application->Terminated()) {
        FormProcessor = new TFormProcessor();
        Application->InsertComponent(FormProcessor);
    }
    // Once the main window exists the message loop shows it and runs
    // until the quit message; without one there is nothing to run.
    if (!Application->Terminated() && Application->MainForm())
        Application->Run();
    Screen->SetCursor(crDefault);
}

// Windows first, since the main window's destruction reads the modules'
// data; then the modules, last initialised first.
void EndProgram()
{
    Application->DestroyComponents();
    vcl::FinalizeModules();
    vcl::DestroyApplication();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    vcl::CreateApplication();
    Application->SetExeName(winpath::ProgramFileName());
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
    if (!UserTableFound)
        RunMissingDatabase();
    else
        RunProgram();
    EndProgram();
    return 0;
}
