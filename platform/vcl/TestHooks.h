#pragma once
// Hooks through which tests answer and record every message box and
// record sounds and cursor changes. While a box hook is installed no box
// is shown and no sound is played: everything is recorded instead. The
// shared test main installs the default hook for every test program.
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Screen.h"

#include <functional>
#include <string>
#include <vector>

class QPrinter;

namespace vcl::testing {

enum class BoxKind { MessageBox, MessageDlg, ShowMessage };

struct BoxRecord {
    BoxKind kind = BoxKind::MessageBox;
    std::string caption;
    std::string text;
    unsigned flags = 0;             // MessageBox: the flags as given
    unsigned icon = 0;              // MB_ICON... value, 0 for none (all kinds)
    TMsgDlgType type = mtCustom;    // MessageDlg only
    TMsgDlgButtons buttons = mbOK;  // MessageDlg only
};

// Answers a box: a button id for a message box, a modal result for a
// dialog (IDOK = mrOk, IDYES = mrYes, ...).
using BoxHook = std::function<int(const BoxRecord&)>;

// The answer of a person who presses the first button: OK or Yes.
int DefaultAnswer(const BoxRecord& box);

// Installs a hook (an empty one shows the boxes for real again).
void SetBoxHook(BoxHook hook);
bool HookInstalled();

const std::vector<BoxRecord>& Boxes();
const std::vector<unsigned>& Beeps();
const std::vector<TCursor>& CursorChanges();
void ClearRecords();

// For one test: installs a hook, clears the records, and on leaving puts
// the previous hook back.
class Recorder {
public:
    explicit Recorder(BoxHook hook = DefaultAnswer);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    const std::vector<BoxRecord>& boxes() const { return Boxes(); }
    const std::vector<unsigned>& beeps() const { return Beeps(); }
    const std::vector<TCursor>& cursors() const { return CursorChanges(); }

private:
    BoxHook FPrevious;
};

// Stands for the person at the print-setup dialog: receives the current
// printer as the dialog would, may change it, and answers whether the
// dialog was accepted. While none is set but a box hook is, the dialog
// answers false at once.
using PrintSetupHook = std::function<bool(QPrinter&)>;
void SetPrintSetupHook(PrintSetupHook hook);
const PrintSetupHook& CurrentPrintSetupHook();

// Makes the screen object report this size (as if read at start-up).
void SetScreenSize(int width, int height);

// Puts the application object back into its state before Run: not
// terminated, no exception handler, default title and hint timings, and
// the pending events handled.
void ResetApplication();

// Called by the platform for each box, beep and cursor change.
bool AnswerBox(const BoxRecord& box, int& answer);
bool RecordBeep(unsigned type);
void RecordCursor(TCursor cursor);

}  // namespace vcl::testing
