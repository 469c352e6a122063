#include "content/builder/UserFields.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/sysdate/DatePicture.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>

namespace content {

namespace {

using TextSetter = void (TMainRecord::*)(const std::string&);
using WordSetter = void (TMainRecord::*)(std::uint16_t);

const std::map<std::string, TextSetter>& TextSetters()
{
    static const std::map<std::string, TextSetter> m = {
        {"FirstName", &TMainRecord::SetFirstName}, {"MiddleName", &TMainRecord::SetMiddleName},
        {"LastName", &TMainRecord::SetLastName}, {"UserAddrStreet", &TMainRecord::SetUserAddrStreet},
        {"UserAddrCity", &TMainRecord::SetUserAddrCity}, {"UserAddrState", &TMainRecord::SetUserAddrState},
        {"UserAddrStateLong", &TMainRecord::SetUserAddrStateLong},
        {"UserAddrZip", &TMainRecord::SetUserAddrZip}, {"UserCounty", &TMainRecord::SetUserCounty},
        {"UserPhoneNumber", &TMainRecord::SetUserPhoneNumber}, {"UserSSN", &TMainRecord::SetUserSSN},
        {"NameOfParty2", &TMainRecord::SetNameOfParty2}, {"Party2SSN", &TMainRecord::SetParty2SSN},
        {"Party2AddrStreet", &TMainRecord::SetParty2AddrStreet},
        {"Party2AddrCity", &TMainRecord::SetParty2AddrCity},
        {"Party2AddrState", &TMainRecord::SetParty2AddrState},
        {"Party2AddrStateLong", &TMainRecord::SetParty2AddrStateLong},
        {"Party2AddrZip", &TMainRecord::SetParty2AddrZip},
    };
    return m;
}

std::uint16_t ParseWord(const std::string& field, const std::string& value)
{
    bool ok = false;
    const uint n = QString::fromStdString(value).toUInt(&ok);
    if (!ok || n > 65535)
        throw EConvertError(field + ": \"" + value + "\" is not a number from 0 to 65535");
    return static_cast<std::uint16_t>(n);
}

}  // namespace

void SetField(TMainRecord& record, const std::string& field, const std::string& value)
{
    const auto text = TextSetters().find(field);
    if (text != TextSetters().end())
        (record.*(text->second))(value);
    else if (field == "UserAge")
        record.SetUserAge(ParseWord(field, value));
    else if (field == "Party2AGE")
        record.SetParty2AGE(ParseWord(field, value));
    else if (field == "DateOfBirth") {
        const TDayNumber d = value.size() == 10 ? DateStringToStDate("mm/dd/yyyy", value, 1910) : BadDate;
        if (d == BadDate)
            throw EConvertError(field + ": \"" + value + "\" is not a date mm/dd/yyyy");
        record.SetDateOfBirth(d);
    } else if (field == "Male" && (value == "0" || value == "1"))
        record.SetMale(value == "1");
    else
        throw EConvertError("Unknown field or bad value: " + field + "=" + value);
}

void AddUserRow(const QString& outDir, const std::string& first, const std::string& middle,
                const std::string& last, const std::vector<std::pair<std::string, std::string>>& sets)
{
    TMainRecord record;  // no work files: the user table is not "found" here
    record.SetFirstName(first);
    record.SetMiddleName(middle);
    record.SetLastName(last);
    for (const auto& [field, value] : sets)
        SetField(record, field, value);
    // The blank long texts come from a folder of their own.
    QTemporaryDir texts;
    const std::string textFolder = QFile::encodeName(texts.path()).toStdString() + "/";
    const std::string saved = UserDataFolder;
    StartingUp = false;  // no screen here to show the hourglass on
    UserDataFolder = QFile::encodeName(QDir(outDir).absolutePath()).toStdString() + "/";
    CreateUserTable(nullptr, true, false);
    try {
        OpenUserTable();
        const std::string name = record.GetUserFullName();
        if (FindUser(name))
            throw EDatabaseError("The user table already has a row for \"" + name + "\"");
        AddUser(name, &record.UserBlock, &record.PartyBlock, InsertFileNames[0], InsertFileNames[1],
                InsertFileNames[2], InsertFileNames[3], InsertFileNames[4], textFolder);
    } catch (...) {
        FreeUserTable();
        UserDataFolder = saved;
        throw;
    }
    FreeUserTable();
    UserDataFolder = saved;
}

}  // namespace content
