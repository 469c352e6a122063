#pragma once
// Message boxes, message dialogs and the system sounds, with the Windows
// flag values and the platform's modal results. Tests observe and answer
// every box through platform/vcl/TestHooks.h; with a hook installed
// nothing modal is shown.
#include <cstdint>
#include <string>

// Flags of the Windows message box: buttons (low nibble) and icon.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr unsigned MB_TYPEMASK = 0x0F;
constexpr unsigned MB_ICONMASK = 0xF0;
// The plain speaker beep of MessageBeep.
constexpr unsigned MB_SIMPLEBEEP = 0xFFFFFFFFu;

// The help viewer's command that opens a help file at its contents.
constexpr unsigned HELP_CONTENTS = 3;

// Button ids answered by the message box.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Modal results (shared with the forms: a form's ShowModal answers these).
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// A set of dialog buttons: combine with |, for example mbYes | mbNo.
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 1u << 0;
constexpr TMsgDlgButtons mbNo = 1u << 1;
constexpr TMsgDlgButtons mbOK = 1u << 2;
constexpr TMsgDlgButtons mbCancel = 1u << 3;
constexpr TMsgDlgButtons mbAbort = 1u << 4;
constexpr TMsgDlgButtons mbRetry = 1u << 5;
constexpr TMsgDlgButtons mbIgnore = 1u << 6;
constexpr TMsgDlgButtons mbAll = 1u << 7;
constexpr TMsgDlgButtons mbNoToAll = 1u << 8;
constexpr TMsgDlgButtons mbYesToAll = 1u << 9;
constexpr TMsgDlgButtons mbHelp = 1u << 10;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// The system sound for a message-box icon flag (0 the default sound,
// MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK,
// MB_SIMPLEBEEP). Answers true, as the sound is only queued.
bool MessageBeep(unsigned type);

// The Windows message box: text and caption in Windows-1252, buttons and
// icon from the flags; answers the id of the button pressed (the close
// box answers IDCANCEL where there is a Cancel button, else the only one).
int MessageBoxA(const std::string& text, const std::string& caption, unsigned flags);

// The platform's message dialog: caption and icon of its type ("Warning",
// "Error", "Information", "Confirm", the application's title for
// mtCustom); answers the modal result of the button pressed.
TModalResult MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext = 0);

// A plain box with the application's title, no icon and an OK button.
void ShowMessage(const std::string& msg);

namespace vcl {
// The icon flag (MB_ICON...) and caption that a dialog type stands for.
unsigned DlgTypeIcon(TMsgDlgType type);
std::string DlgTypeCaption(TMsgDlgType type);
}  // namespace vcl
