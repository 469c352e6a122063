#include "platform/winpath/DriveMap.h"
#include "platform/winpath/WinPath.h"

#include "platform/base/Codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace winpath::detail {

namespace {

std::optional<Settings>& Stored()
{
    static std::optional<Settings> settings;
    return settings;
}

Settings FromEnvironment()
{
    Settings s;
    s.drives = ParseDriveMap(qEnvironmentVariable("CORVANTA_DRIVES"));
    s.windowsFolder = vcl::FromQ(qEnvironmentVariable("CORVANTA_WINDIR"));
    return s;
}

}  // namespace

Settings& CurrentSettings()
{
    auto& s = Stored();
    if (!s)
        s = FromEnvironment();
    return *s;
}

std::map<char, Root> ParseDriveMap(const QString& spec)
{
    std::map<char, Root> drives;
    for (const QString& entry : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = entry.left(eq).trimmed();
        const QString folder = entry.mid(eq + 1).trimmed();
        const bool letterOnly = key.size() == 1
            || (key.size() == 2 && key[1] == QLatin1Char(':'));
        if (!letterOnly || !key[0].isLetter() || key[0].unicode() > 0x7F || folder.isEmpty())
            continue;
        drives[static_cast<char>(key[0].toUpper().unicode())] = MakeRoot(folder);
    }
    return drives;
}

QString CleanPath(const QString& hostPath)
{
    return QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
}

QString CanonicalFolder(const QString& hostPath)
{
    const QString canonical = QFileInfo(hostPath).canonicalFilePath();
    return canonical.isEmpty() ? CleanPath(hostPath) : canonical;
}

Root MakeRoot(const QString& hostPath)
{
    return {CleanPath(hostPath), CanonicalFolder(hostPath)};
}

std::string ProgramPath(const QString& argv0, const QString& executable)
{
    // Started through a link that lies on a drive: the link's place counts,
    // as the real file may lie anywhere.
    if (argv0.contains(QLatin1Char('/')) && QFileInfo(argv0).isFile()) {
        const std::string viaLink = FromHost(argv0);
        if (viaLink.size() >= 2 && viaLink[1] == ':')
            return viaLink;
    }
    return FromHost(executable);
}

}  // namespace winpath::detail

namespace winpath {

void SetDriveMap(const std::map<char, QString>& drives)
{
    auto& s = detail::CurrentSettings();
    s.drives.clear();
    s.lastDir.clear();
    for (const auto& [letter, folder] : drives)
        s.drives[vcl::UpperAZ(letter)] = detail::MakeRoot(folder);
}

void SetDriveMap(const QString& spec)
{
    auto& s = detail::CurrentSettings();
    s.drives = detail::ParseDriveMap(spec);
    s.lastDir.clear();
}

void SetWindowsFolder(const std::string& folder)
{
    detail::CurrentSettings().windowsFolder = folder;
}

void SetProgramFile(const QString& hostPath)
{
    detail::CurrentSettings().programFile = hostPath;
}

void ReloadSettings()
{
    detail::Stored().reset();
}

std::string DriveLetters()
{
    std::string letters;
    for (const auto& entry : detail::CurrentSettings().drives)
        letters.push_back(entry.first);
    return letters;
}

QString DriveRoot(char letter)
{
    const auto& drives = detail::CurrentSettings().drives;
    const auto it = drives.find(vcl::UpperAZ(letter));
    return it == drives.end() ? QString() : it->second.canonical;
}

std::string WindowsFolder()
{
    std::string folder = detail::CurrentSettings().windowsFolder;
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')
           && folder[folder.size() - 2] != ':')
        folder.pop_back();
    return folder.empty() ? std::string("C:\\WINDOWS") : folder;
}

std::string ProgramFileName()
{
    const QString set = detail::CurrentSettings().programFile;
    if (!set.isEmpty())
        return FromHost(set);
    if (!QCoreApplication::instance())
        return FromHost(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QStringList args = QCoreApplication::arguments();
    return detail::ProgramPath(args.isEmpty() ? QString() : args.first(),
                               QCoreApplication::applicationFilePath());
}

}  // namespace winpath
