#pragma once
// Private-profile INI files, read and written the way the Windows profile
// routines do: every read looks at the file as it is now, and every write
// goes to the file at once, changing only the one key's line and keeping
// the rest of the file byte for byte. Lines end at CR LF, LF or a lone CR;
// blanks around a section or key name are not part of it. Texts are
// Windows-1252.
#include "platform/base/Exceptions.h"

#include <QString>
#include <functional>
#include <string>

// Longest value a read answers; longer ones are cut.
constexpr std::size_t IniValueLimit = 1023;

class TIniFile {
public:
    // No file access yet. A name without a folder means the file in the
    // Windows folder (see vcl::SetIniPathResolver).
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return FFileName; }
    QString HostPath() const { return FHostPath; }

    // The key's value, blanks around it and one pair of enclosing quotes
    // removed, cut to IniValueLimit characters; def when the file, the
    // section or the key is missing. Sections and keys match without
    // regard to the case of 'a' to 'z'.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Creates the file, the section or the key as needed; a new line ends
    // as the file's lines do (CR LF, LF or a lone CR). A line break in the
    // value becomes a blank, so that a value cannot add lines. Raises
    // EIniFileException "Unable to write to <file name>" on failure, and
    // for a section or key that no line can hold without reading as
    // something else (a line break, ']' in a section, '=' in a key, an
    // empty key or one that begins with '[' or ';'), so that a write never
    // changes another key.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string FFileName;
    QString FHostPath;
};

namespace vcl {

// Turns an INI file name as the program gives it into a host path. The
// default takes the name as a host path. The storage layer installs one
// that maps drive paths and puts a bare name into the Windows folder.
using IniPathResolver = std::function<QString(const std::string& fileName)>;
void SetIniPathResolver(IniPathResolver resolver);

}  // namespace vcl
