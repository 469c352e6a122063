#pragma once
// Makes the tables that the program expects to exist before it runs.
// Folders and files are host paths. Every failure raises an exception
// whose message names the file at fault.
#include <QString>
#include <string>
#include <vector>

namespace content {

struct FormEntry {
    std::string FormName;        // at most 11 characters
    QString TemplatePath;
    std::vector<int> ControlBits;  // 120..125
};

// Reads "form name <TAB> template file <TAB> control bits" lines; '#'
// starts a comment; "-" stands for no control bits. Template files are
// relative to TemplateDir ('\\' and '/' both separate their folders).
std::vector<FormEntry> ReadManifest(const QString& manifestPath, const QString& templateDir);

// The 16 field-bit bytes of a template: a bit for each placeholder tag it
// holds (in any letter case), and the control bits.
std::string FieldBitsFor(const std::string& templateBytes, const std::vector<int>& controlBits);

// "Pelmora4.DBF" with its memo and index files in OutDir, made aside and
// put in place whole: a failure (EDatabaseError) keeps an old table as it was.
void MakeFormsTable(const std::vector<FormEntry>& forms, const QString& outDir);
// An empty "kVoxUser.DBF" with its memo and index files in OutDir. A user
// table that is already there holds someone's data: it is replaced only
// with Force, and refused otherwise.
void MakeUserTable(const QString& outDir, bool force = false);

// True when the bytes are an RTF document or plain text (no control
// characters but tab, line ends and form feed), the templates the
// generator merges.
bool IsTemplateText(const std::string& bytes);
// "QMT_LOG_.INI" in WinDir, recording UserDataFolder for this edition.
void MakeInstallIni(const QString& winDir, const std::string& userDataFolder);

}  // namespace content
