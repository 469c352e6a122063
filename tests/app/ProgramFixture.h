#pragma once
// The real program block in-process, on a fresh demo installation made by
// tools/demo-drive in a temporary folder, offscreen. A test lists the steps
// a person would take; each step waits for its moment (a window shown, the
// main window idle) and then acts, while the program's own loops run.
#include "platform/vcl/TestHooks.h"
#include "support/program/ProgramState.h"
#include "support/TempDir.h"

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace apptest {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen the program starts on (1024 x 768 unless set before Run).
    void SetScreen(int width, int height) { FScreen = {width, height}; }

    // Runs the program block to its end and answers its exit code. A run
    // that does not end within the time is told to end and fails the test.
    int Run(int timeoutMs = 30000);

    // Waits until ready() holds, then acts once; steps run in order.
    void When(std::string what, std::function<bool()> ready, std::function<void()> act);
    // When a window of the class is up and has the input (the modal one,
    // when a modal window is up).
    void WhenShown(const char* className, std::function<void(QWidget*)> act);
    // When the main window is up after its first activation and no dialog
    // is open.
    void WhenIdle(std::string what, std::function<void()> act);
    // Ends the program as File > Exit does, once idle.
    void ExitWhenIdle();
    // A button of the window, by its object name.
    static void Click(QWidget* window, const char* button);
    // The person at the dialogs of the first activation, where the program
    // has them: the disclaimer accepted as it stands (or refused), the
    // user-information form left with Cancel (or Save).
    void AcceptDisclaimer();
    void RefuseDisclaimer();
    void CancelUserForm();
    void CloseGettingStarted();

    // The window of that class that is up now (null when none).
    static QWidget* Window(const char* className);
    // Host path of a program path on the demo drives.
    static QString Host(const std::string& path);
    // The boxes shown so far with this caption.
    std::vector<vcl::testing::BoxRecord> BoxesCaptioned(const std::string& caption) const;

    // The settings file the disclaimer last wrote (names, mm/dd/yyyy).
    void WriteSettings(const char* first, const char* middle, const char* last, const char* birth);
    // A row in the user table, made by the content builder; sets are
    // FIELD=VALUE of the main record's setters.
    void AddUserRow(const char* first, const char* last, const QStringList& sets = {});
    // The work files left in the user-data folder.
    QStringList WorkFiles() const;

    // The demo installation.
    QString root() const { return FRoot.path(); }
    QString userData() const;  // the user-data folder (C:\Corvanta\)
    QString disc() const;      // E:\Dravik\ on the disc

    // Top-level windows in the order they were first shown, by class name.
    std::vector<std::string> shown;
    std::vector<std::string> failures;
    // Whether the main window was ever maximised.
    bool mainMaximised = false;

private:
    void Tick();

    // The folder of the run's installation, deleted only after the state
    // below has put the program back (its tables and work files lie there).
    testsupport::TempDir FRoot;
    // The program's globals, drives and printer as they were, put back
    // after the run; made before the rest, so that it goes after them.
    testsupport::ProgramState FState;
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::deque<Step> FSteps;
    std::pair<int, int> FScreen{1024, 768};
    QObject* FFilter = nullptr;
    vcl::testing::Recorder FRecorder;

protected:
    const vcl::testing::Recorder& rec = FRecorder;
};

// Runs a program to its end; its output and error text.
QString Run(const QString& program, const QStringList& args, const QProcessEnvironment& env);

// The rows of the user table as Debian's python3-dbf reads them: the full
// name of each row, one per line, and after a tab the user block's bytes in
// hexadecimal.
std::vector<std::pair<std::string, std::string>> UserRowsByOutsideReader(const QString& userDataFolder);

}  // namespace apptest
