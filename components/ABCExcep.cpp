// The reporter component and its message part.
#include "components/ABCExcep.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "storage/MsgPump.h"

TAppException* AppExceptionInstance = nullptr;

namespace {

// The replaced error's lines of the debug part, each with its label.
std::vector<std::string> SysLines(const Exception& E)
{
    std::vector<std::string> out;
    if (auto* o = dynamic_cast<const EOverrideSysError*>(&E)) {
        if (!o->SysClass.empty())
            out.push_back("SysClass: " + o->SysClass);
        if (!o->SysMsg.empty())
            out.push_back("SysMsg: " + o->SysMsg);
        if (!o->SysAddr.empty())
            out.push_back("SysAddr: " + o->SysAddr);
    }
    return out;
}

std::string AddrText()
{
    return AppExceptionInstance ? AppExceptionInstance->ExceptAddrText() : std::string("00000000");
}

}  // namespace

TExcepMsg::TExcepMsg() = default;
TExcepMsg::~TExcepMsg() = default;

void TExcepMsg::ShowException(Exception& E)
{
    if (!Enabled)
        return;
    if (Beep)
        MessageBeep(vcl::DlgTypeIcon(MsgType));
    if (MsgBox == mbDelphi)
        ShowDelphiStyle(E);
    else
        ShowWinApiStyle(E);
}

void TExcepMsg::ShowDelphiStyle(Exception& E)
{
    // Copies: a handler called from a dialog's loop may change the part.
    const std::vector<std::string> lines = Lines;
    for (const std::string& line : lines)
        MessageDlg(line, MsgType, mbOK, 0);
    if (ShowExcMsg)
        MessageDlg(E.Message(), MsgType, mbOK, 0);
    if (ShowDebug) {
        MessageDlg("Exception occured at: " + AddrText(), MsgType, mbOK, 0);
        for (const std::string& line : SysLines(E))
            MessageDlg(line, MsgType, mbOK, 0);
    }
}

void TExcepMsg::ShowWinApiStyle(Exception& E)
{
    try {
        std::string text;
        for (const std::string& line : Lines)
            text += line + "\r\n";
        if (ShowExcMsg)
            text += E.Message();
        if (ShowDebug) {
            text += "\r\nAddress: " + AddrText();
            for (const std::string& line : SysLines(E))
                text += "\r\n" + line;
        }
        if (Lines.empty() && (!ShowExcMsg || E.Message().empty()) && !ShowDebug)
            text = "An exception occured in your application.";
        const std::string caption = Title.empty() && Application ? Application->Title() : Title;
        if (Application)
            Application->MessageBox(text, caption, MB_OK | vcl::DlgTypeIcon(MsgType));
        else
            MessageBoxA(text, caption, MB_OK | vcl::DlgTypeIcon(MsgType));
    } catch (...) {
    }
}

TAppException::TAppException(QObject* AOwner) : QObject(AOwner)
{
    if (AppExceptionInstance) {
        ShowMessage("AppException already exists in this project.\r\n"
                    "It only needs to have a single instance.\r\n\r\n"
                    "Please use the existing AppException component.");
        vcl::Abort();
    }
    setObjectName(QStringLiteral("AppException1"));
    AppExceptionInstance = this;
    FExcepLog = std::make_unique<TExcepLog>();
    FExcepMsg = std::make_unique<TExcepMsg>();
    if (Application)
        Application->SetOnException([this](QObject* s, Exception& e) { HandleException(s, e); });
}

TAppException::~TAppException()
{
    if (AppExceptionInstance == this) {
        AppExceptionInstance = nullptr;
        // The event would call a destroyed object.
        if (Application)
            Application->SetOnException(nullptr);
    }
}

TLogAppendEvent TAppException::LogExtraInfo() const
{
    return FExcepLog ? FExcepLog->LogExtraInfo : TLogAppendEvent();
}

void TAppException::SetLogExtraInfo(TLogAppendEvent handler)
{
    if (FExcepLog)
        FExcepLog->LogExtraInfo = std::move(handler);
}

void TAppException::HandleException(QObject* Sender, Exception& E)
{
    FExceptAddrText = FormatExceptAddr(E.ExceptAddr());
    FCancel = false;
    if (OnException)
        OnException(Sender, E, FCancel);
    if (FCancel)
        return;
    FExcepMsg->ShowException(E);
    // A log that cannot be written must not stop the report or the program.
    try {
        FExcepLog->LogException(Sender, E);
    } catch (...) {
    }
    if (Terminate) {
        if (Application)
            Application->Terminate();
        PumpPendingMessages();
    }
}
