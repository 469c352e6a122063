#include "platform/base/IniFiles.h"

#include "platform/base/Codec.h"
#include "platform/base/WholeWrite.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

vcl::IniPathResolver& Resolver()
{
    static vcl::IniPathResolver resolver;
    return resolver;
}

// One line of the file: its text (without the line end) and where it lies.
struct Line {
    std::string_view text;
    std::size_t begin = 0;  // offset of the text
    std::size_t end = 0;    // offset after the line end
};

// Lines end at CR LF, at LF or at a lone CR.
std::vector<Line> SplitLines(std::string_view bytes)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t stop = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        std::size_t next = stop;
        if (next < bytes.size())
            next += bytes.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({bytes.substr(pos, stop - pos), pos, next});
        pos = next;
    }
    return lines;
}

std::string_view Trim(std::string_view s)
{
    const char* blanks = " \t";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// The section name of a "[name]" line.
std::optional<std::string_view> SectionOf(std::string_view line)
{
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    std::size_t close = t.find(']');
    return Trim(t.substr(1, (close == std::string_view::npos ? t.size() : close) - 1));
}

bool IsComment(std::string_view line)
{
    std::string_view t = Trim(line);
    return !t.empty() && t.front() == ';';
}

std::optional<std::string_view> KeyOf(std::string_view line)
{
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || IsComment(line))
        return std::nullopt;
    return Trim(line.substr(0, eq));
}

std::string ValueOf(std::string_view line)
{
    std::string_view v = Trim(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, IniValueLimit));
}

// Where a key lies: the index of its line, or of the section's last
// non-blank line (where a new key goes), or nothing when the section is
// missing.
struct Place {
    bool sectionFound = false;
    bool keyFound = false;
    std::size_t line = 0;
};

Place Find(const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    section = Trim(section);
    key = Trim(key);
    Place p;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        auto s = SectionOf(lines[i].text);
        if (s && vcl::SameTextAZ(*s, section))
            break;
    }
    if (i == lines.size())
        return p;
    p.sectionFound = true;
    p.line = i;
    for (++i; i < lines.size() && !SectionOf(lines[i].text); ++i) {
        auto k = KeyOf(lines[i].text);
        if (k && vcl::SameTextAZ(*k, key)) {
            p.keyFound = true;
            p.line = i;
            return p;
        }
        if (!Trim(lines[i].text).empty())
            p.line = i;
    }
    return p;
}

bool ReadAll(const QString& path, std::string& bytes)
{
    if (path.isEmpty())  // a name that maps to no place
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    bytes.assign(b.constData(), static_cast<std::size_t>(b.size()));
    return true;
}

// The file's own line end (that of its first line), CR LF for a new file.
std::string LineEndOf(const std::string& bytes)
{
    const std::size_t at = bytes.find_first_of("\r\n");
    if (at == std::string::npos || bytes.compare(at, 2, "\r\n") == 0)
        return "\r\n";
    return std::string(1, bytes[at]);
}

bool EndsInLineEnd(const std::string& bytes)
{
    return !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

// A section or key that a line of the file cannot hold as it is, or that
// would read as something else: refused, so that a write never changes
// another key.
bool Writable(std::string_view section, std::string_view key)
{
    auto breaks = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    return !breaks(section) && section.find(']') == std::string_view::npos && !breaks(key)
           && !key.empty() && key.find('=') == std::string_view::npos && key.front() != '['
           && key.front() != ';';
}

std::string OneLine(std::string value)
{
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return value;
}

// The file's new contents with the key set.
std::string WithKey(const std::string& bytes, const std::string& section, const std::string& key,
                    const std::string& value)
{
    const std::string eol = LineEndOf(bytes);
    const std::string keyLine = key + "=" + OneLine(value);
    const std::vector<Line> lines = SplitLines(bytes);
    const Place p = Find(lines, section, key);
    if (p.keyFound) {
        const Line& l = lines[p.line];
        return bytes.substr(0, l.begin) + keyLine + bytes.substr(l.begin + l.text.size());
    }
    if (p.sectionFound) {
        const Line& l = lines[p.line];
        std::string head = bytes.substr(0, l.end);
        if (l.end == l.begin + l.text.size())  // the file's last line has no end
            head += eol;
        return head + keyLine + eol + bytes.substr(l.end);
    }
    std::string out = bytes;
    if (!out.empty() && !EndsInLineEnd(out))
        out += eol;
    return out + "[" + section + "]" + eol + keyLine + eol;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName))
{
    FHostPath = Resolver() ? Resolver()(FFileName) : vcl::ToQ(FFileName);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const
{
    std::string bytes;
    if (!ReadAll(FHostPath, bytes))
        return def;
    const std::vector<Line> lines = SplitLines(bytes);
    const Place p = Find(lines, section, key);
    return p.keyFound ? ValueOf(lines[p.line].text) : def;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    std::string bytes;
    return ReadAll(FHostPath, bytes) && Find(SplitLines(bytes), section, key).keyFound;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    std::string bytes;
    const std::string s(Trim(section)), k(Trim(key));
    if (FHostPath.isEmpty() || !Writable(s, k) || (QFile::exists(FHostPath) && !ReadAll(FHostPath, bytes)))
        throw EIniFileException("Unable to write to " + FFileName);
    // Each key's write replaces the file whole: a full disk keeps the file
    // as the last key's write left it.
    if (vcl::WriteFileWhole(FHostPath, WithKey(bytes, s, k, value)) != 0)
        throw EIniFileException("Unable to write to " + FFileName);
}

namespace vcl {

void SetIniPathResolver(IniPathResolver resolver)
{
    Resolver() = std::move(resolver);
}

}  // namespace vcl
