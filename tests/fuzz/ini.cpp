// Fuzz target: the INI reader and writer. The input is "section", NUL,
// "key", NUL, "value", NUL and then the file's bytes (with fewer NULs the
// program's own section, key and value are used). The key is read, written
// and read back: it reads as written, and every other key of the file
// reads as before.
#include "FuzzFiles.h"

#include "platform/base/Codec.h"
#include "platform/base/IniFiles.h"

#include <map>
#include <utility>

namespace {

[[noreturn]] void Fault()
{
    __builtin_trap();
}

std::string_view Trim(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// What a read gives back for a written value: line breaks become blanks,
// blanks around it and one pair of quotes go, and it is cut to the limit.
std::string AsRead(std::string value)
{
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::string_view v = Trim(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, IniValueLimit));
}

// Every (section, key) that a line of the file might name: a line's text
// before its '=' under the last "[...]" line, split at any line end.
std::vector<std::pair<std::string, std::string>> Candidates(std::string_view file)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::string section;
    std::size_t pos = 0;
    while (pos <= file.size()) {
        const std::size_t end = std::min(file.find_first_of("\r\n", pos), file.size());
        const std::string_view line = Trim(file.substr(pos, end - pos));
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            section = std::string(Trim(line.substr(1, (close == std::string_view::npos ? line.size() : close) - 1)));
        } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
            out.emplace_back(section, std::string(Trim(line.substr(0, eq))));
        }
        if (out.size() > 200)
            break;
        pos = end + 1;
    }
    return out;
}

bool Same(const std::pair<std::string, std::string>& a, const std::string& section, const std::string& key)
{
    return vcl::SameTextAZ(a.first, std::string(Trim(section)))
           && vcl::SameTextAZ(a.second, std::string(Trim(key)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string section = "Corvanta", key = "FirstName", value = "Fred";
    std::string_view file = input;
    const auto parts = fuzz::Split(input, {std::string_view("\0", 1), std::string_view("\0", 1),
                                           std::string_view("\0", 1)});
    if (parts[3].Present) {
        section = std::string(parts[0].Bytes);
        key = std::string(parts[1].Bytes);
        value = std::string(parts[2].Bytes);
        file = parts[3].Bytes;
    }
    const QString path = fuzz::Put("T.INI", file);
    TIniFile ini(vcl::FromQ(path));
    std::map<std::size_t, std::string> before;
    const auto others = Candidates(file);
    for (std::size_t i = 0; i < others.size(); ++i)
        before[i] = ini.ReadString(others[i].first, others[i].second, "\x01missing");
    ini.ReadString(section, key, std::string());
    try {
        ini.WriteString(section, key, value);
    } catch (const EIniFileException&) {
        // A section or key that no line can hold: refused, file untouched.
        if (fuzz::Read(path) != file)
            Fault();
        return 0;
    }
    if (ini.ReadString(section, key, "\x01missing") != AsRead(value))
        Fault();
    for (std::size_t i = 0; i < others.size(); ++i)
        if (!Same(others[i], section, key)
            && ini.ReadString(others[i].first, others[i].second, "\x01missing") != before[i])
            Fault();
    return 0;
}
