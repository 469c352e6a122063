// The reporter's log part.
#include "components/ABCExcep.h"

#include "platform/base/Codec.h"
#include "platform/vcl/Application.h"
#include "platform/winpath/WinPath.h"

#include <QDateTime>
#include <QFile>

namespace {

const char* const Header =
    "DateTime,User,Exception Class,Exception Message,EXE,Application,Sender Class, "
    "Sender ComponentName,Exception Address, System Class, System Msg, System Address";

std::string ExeName()
{
    return Application ? Application->ExeName() : winpath::ProgramFileName();
}

// The system's short date and long time.
std::string NowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP")).toStdString();
}

}  // namespace

TExcepLog::TExcepLog() = default;
TExcepLog::~TExcepLog() = default;

std::string TExcepLog::LogFileName() const
{
    if (!FileName.empty())
        return FileName;
    const std::string exe = ExeName();
    return (exe.size() >= 4 ? exe.substr(0, exe.size() - 4) : std::string()) + ".LOG";
}

void TExcepLog::LogException(QObject* Sender, Exception& E)
{
    if (!Enabled)
        return;
    std::string line = NowText() + "," + UserName + "," + vcl::ExceptionClassName(E) + "," + E.Message() + ",";
    if (LogExeName)
        line += ExeName();
    line += ",";
    if (LogAppTitle && Application)
        line += Application->Title();
    line += ",";
    if (LogSender) {
        if (Sender)
            line += std::string(Sender->metaObject()->className()) + "," + vcl::FromQ(Sender->objectName()) + ",";
        else
            line += ",,";
    } else {
        line += ",,";
    }
    if (LogDebug) {
        line += (AppExceptionInstance ? AppExceptionInstance->ExceptAddrText() : std::string("00000000")) + ",";
        if (auto* o = dynamic_cast<const EOverrideSysError*>(&E))
            line += o->SysClass + "," + o->SysMsg + "," + o->SysAddr;
        else
            line += ",,";
    } else {
        line += ",,,";
    }
    if (LogExtraInfo) {
        std::vector<std::string> fields;
        LogExtraInfo(this, fields);
        for (const std::string& f : fields)
            line += "," + f;
    }
    line += "\r\n";

    const std::string name = LogFileName();
    QFile file(winpath::ToHost(name));
    const bool appended = file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Append);
    if (!appended) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EInOutError("Unable to write to " + name);
        line = std::string(Header) + "\r\n" + line;
    }
    if (file.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size()))
        throw EInOutError("Unable to write to " + name);
}
