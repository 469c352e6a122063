#include "platform/vcl/TestHooks.h"

#include "platform/vcl/Application.h"

namespace vcl::testing {

namespace {

struct HookState {
    BoxHook hook;
    std::vector<BoxRecord> boxes;
    std::vector<unsigned> beeps;
    std::vector<TCursor> cursors;
};

HookState& State()
{
    static HookState state;
    return state;
}

}  // namespace

int DefaultAnswer(const BoxRecord& box)
{
    if (box.kind != BoxKind::MessageDlg)
        return (box.flags & MB_TYPEMASK) == MB_YESNO || (box.flags & MB_TYPEMASK) == MB_YESNOCANCEL
                   ? IDYES
                   : IDOK;
    if (box.buttons & mbYes)
        return mrYes;
    if (box.buttons & mbOK || box.buttons == 0)
        return mrOk;
    if (box.buttons & mbNo)
        return mrNo;
    return mrCancel;
}

PrintSetupHook& PrintSetup()
{
    static PrintSetupHook hook;
    return hook;
}

void SetPrintSetupHook(PrintSetupHook hook) { PrintSetup() = std::move(hook); }
const PrintSetupHook& CurrentPrintSetupHook() { return PrintSetup(); }

void SetBoxHook(BoxHook hook) { State().hook = std::move(hook); }
bool HookInstalled() { return static_cast<bool>(State().hook); }

const std::vector<BoxRecord>& Boxes() { return State().boxes; }
const std::vector<unsigned>& Beeps() { return State().beeps; }
const std::vector<TCursor>& CursorChanges() { return State().cursors; }

void ClearRecords()
{
    State().boxes.clear();
    State().beeps.clear();
    State().cursors.clear();
}

Recorder::Recorder(BoxHook hook) : FPrevious(State().hook)
{
    SetBoxHook(std::move(hook));
    ClearRecords();
}

Recorder::~Recorder()
{
    SetBoxHook(std::move(FPrevious));
}

void SetScreenSize(int width, int height)
{
    CreateApplication();
    Screen->SetSizeForTest(width, height);
}

void ResetApplication()
{
    CreateApplication()->ResetForTest();
    Screen->SetCursor(crDefault);
}

bool AnswerBox(const BoxRecord& box, int& answer)
{
    HookState& s = State();
    if (!s.hook)
        return false;
    s.boxes.push_back(box);
    // Copied: the hook may replace itself while it answers.
    BoxHook hook = s.hook;
    answer = hook(box);
    return true;
}

bool RecordBeep(unsigned type)
{
    if (!HookInstalled())
        return false;
    State().beeps.push_back(type);
    return true;
}

void RecordCursor(TCursor cursor)
{
    if (HookInstalled())
        State().cursors.push_back(cursor);
}

}  // namespace vcl::testing
