#pragma once
// User rows made through the main record's setters, for fixtures and the
// demo.
#include <QString>
#include <string>
#include <utility>
#include <vector>

class TMainRecord;

namespace content {

// Calls the setter of the user- or party-block field Field (such as
// UserAddrCity or NameOfParty2) with Value: a text, a number for the ages,
// "mm/dd/yyyy" for DateOfBirth, 0 or 1 for Male. Raises EConvertError for
// an unknown field or a bad value.
void SetField(TMainRecord& record, const std::string& field, const std::string& value);

// Adds a row to the user table in OutDir; the long texts are blank.
// Raises when the table cannot be opened or already has the full name.
void AddUserRow(const QString& outDir, const std::string& first, const std::string& middle,
                const std::string& last, const std::vector<std::pair<std::string, std::string>>& sets);

}  // namespace content
