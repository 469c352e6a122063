#pragma once
// The program's error reporting: the reporter TAppException, and the
// exception that replaces a lower-level error (platform/syserror/OverrideSysError.h).
#include "platform/syserror/OverrideSysError.h"

// ---- The reporter ----

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Dialogs.h"

enum TErrMsgBoxType { mbDelphi, mbWinAPI };

// Setting Cancel to true stops the report.
using TAppExceptionEvent = std::function<void(QObject* Sender, Exception& E, bool& Cancel)>;
class TExcepLog;
// Every string added to Fields becomes one more column of the log line.
using TLogAppendEvent = std::function<void(TExcepLog* Sender, std::vector<std::string>& Fields)>;

// Shows an error in message boxes.
class TExcepMsg {
public:
    TExcepMsg();
    virtual ~TExcepMsg();

    bool Enabled = true;
    bool Beep = false;
    TErrMsgBoxType MsgBox = mbWinAPI;
    std::string Title;  // empty: the application's title
    std::vector<std::string> Lines;
    bool ShowDebug = false;
    bool ShowExcMsg = true;
    TMsgDlgType MsgType = mtWarning;

    virtual void ShowException(Exception& E);
    virtual void ShowDelphiStyle(Exception& E);
    virtual void ShowWinApiStyle(Exception& E);
};

// Appends a comma-separated line per error to a log file.
class TExcepLog {
public:
    TExcepLog();
    virtual ~TExcepLog();

    bool Enabled = true;
    std::string FileName;  // empty: the program file's name with ".LOG"
    std::string UserName;
    bool LogExeName = true;
    bool LogAppTitle = true;
    bool LogSender = true;
    bool LogDebug = true;
    TLogAppendEvent LogExtraInfo;

    virtual void LogException(QObject* Sender, Exception& E);
    // The file the next line goes to.
    std::string LogFileName() const;
};

// Takes over the application's exception event: every escaped error but
// the silent abort is shown, logged, and may end the program.
class TAppException : public QObject {
    Q_OBJECT
public:
    explicit TAppException(QObject* AOwner = nullptr);
    ~TAppException() override;

    TExcepMsg* ExcepMsg() const { return FExcepMsg.get(); }
    TExcepLog* ExcepLog() const { return FExcepLog.get(); }
    bool Terminate = false;
    TAppExceptionEvent OnException;
    TLogAppendEvent LogExtraInfo() const;
    void SetLogExtraInfo(TLogAppendEvent handler);

    bool Cancel() const { return FCancel; }
    const std::string& ExceptAddrText() const { return FExceptAddrText; }

    virtual void HandleException(QObject* Sender, Exception& E);

private:
    bool FCancel = false;
    std::unique_ptr<TExcepMsg> FExcepMsg;
    std::unique_ptr<TExcepLog> FExcepLog;
    std::string FExceptAddrText = "00000000";
};

// The program's one reporter; null while there is none.
extern TAppException* AppExceptionInstance;
