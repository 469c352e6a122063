#include "platform/winpath/WinPath.h"

#include "platform/winpath/DriveMap.h"

#include "platform/base/Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dirent.h>

namespace winpath {

namespace {

bool IsSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

bool HasDrive(const QString& p)
{
    return p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].unicode() < 0x80 && p[0].isLetter();
}

bool Inside(const QString& path, const QString& root)
{
    return path == root
        || (path.startsWith(root)
            && (root.endsWith(QLatin1Char('/')) || path[root.size()] == QLatin1Char('/')));
}

// Drive letter of a clean absolute host path, or 0 when no mapped drive
// holds it. The innermost drive folder wins.
char DriveOf(const QString& path, QString* rest = nullptr)
{
    char best = 0;
    qsizetype bestLen = -1;
    for (const auto& [letter, root] : detail::CurrentSettings().drives) {
        for (const QString& form : {root.given, root.canonical}) {
            if (Inside(path, form) && form.size() > bestLen) {
                best = letter;
                bestLen = form.size();
            }
        }
    }
    if (best && rest)
        *rest = path.mid(bestLen);
    return best;
}

QString CurrentFolder() { return detail::CanonicalFolder(QDir::currentPath()); }

// Where a path without a drive or root starts, and how far ".." may climb.
struct Start {
    QString base;   // host folder the components are taken from
    QString floor;  // ".." stops here
};

Start StartOfDrive(char letter, bool fromRoot)
{
    const QString root = DriveRoot(letter);
    if (root.isEmpty())
        return {};
    if (fromRoot)
        return {root, root};
    const QString cwd = CurrentFolder();
    if (DriveOf(cwd) == letter)
        return {cwd, root};
    // Each drive keeps the folder that was last current on it.
    const auto& last = detail::CurrentSettings().lastDir;
    const auto it = last.find(letter);
    if (it != last.end() && QFileInfo(it->second).isDir())
        return {it->second, root};
    return {root, root};
}

Start StartOf(const QString& p, qsizetype* skip)
{
    *skip = 0;
    if (HasDrive(p)) {
        *skip = 2;
        return StartOfDrive(static_cast<char>(p[0].toUpper().unicode()),
                            p.size() > 2 && IsSeparator(p[2]));
    }
    if (p.startsWith(QLatin1Char('/')))
        return {QStringLiteral("/"), QStringLiteral("/")};
    const QString cwd = CurrentFolder();
    const char drive = DriveOf(cwd);
    if (p.startsWith(QLatin1Char('\\')))
        return drive ? Start{DriveRoot(drive), DriveRoot(drive)}
                     : Start{QStringLiteral("/"), QStringLiteral("/")};
    return {cwd, drive ? DriveRoot(drive) : QStringLiteral("/")};
}

QString Join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The names between the separators, empty ones left out.
QStringList Components(QStringView path)
{
    QStringList parts;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i]))
            continue;
        if (i > from)
            parts.append(path.mid(from, i - from).toString());
        from = i + 1;
    }
    return parts;
}

// The existing entry of folder named like name, or name itself; *isDir
// tells whether that entry is a folder. One look at the name as given
// answers both when it exists.
QString MatchEntry(const QString& folder, const QString& name, bool* isDir)
{
    const QFileInfo given(Join(folder, name));
    *isDir = given.isDir();  // the one look: existence comes with it
    if (*isDir || given.exists())
        return name;
    // Of several entries that differ only in case, the first in name order.
    QString match;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* e = ::readdir(dir)) {
            const QString entry = QFile::decodeName(e->d_name);
            if (entry == QLatin1String(".") || entry == QLatin1String(".."))
                continue;
            if (entry.compare(name, Qt::CaseInsensitive) == 0 && (match.isNull() || entry.compare(match) < 0))
                match = entry;
        }
        ::closedir(dir);
    }
    *isDir = !match.isNull() && QFileInfo(Join(folder, match)).isDir();
    return match.isNull() ? name : match;
}

}  // namespace

QString ToHost(std::string_view path)
{
    // The program's paths are C strings: a NUL ends them.
    const auto nul = path.find('\0');
    const QString p = vcl::ToQ(path.substr(0, nul));
    if (p.isEmpty())
        return {};
    qsizetype skip = 0;
    const Start start = StartOf(p, &skip);
    if (start.base.isEmpty())
        return {};
    QString current = start.base;
    bool matching = true;  // once a level is missing, the rest stays as given
    for (const QString& part : Components(QStringView(p).mid(skip))) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (current != start.floor && current.startsWith(start.floor))
                current = QFileInfo(current).path();
            matching = QFileInfo(current).isDir();
            continue;
        }
        bool isDir = false;
        const QString name = matching ? MatchEntry(current, part, &isDir) : part;
        current = Join(current, name);
        matching = isDir;
    }
    return current;
}

std::string FromHost(const QString& hostPath)
{
    if (hostPath.isEmpty())
        return {};
    // The path as given first, so that a link lying on a drive stays there.
    const QString clean = detail::CleanPath(hostPath);
    QString rest;
    char drive = DriveOf(clean, &rest);
    if (!drive)
        drive = DriveOf(detail::CanonicalFolder(hostPath), &rest);
    if (!drive)
        return vcl::FromQ(clean);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!rest.startsWith(QLatin1Char('\\')))
        rest.prepend(QLatin1Char('\\'));
    return std::string(1, drive) + ':' + vcl::FromQ(rest);
}

bool FileExists(std::string_view path)
{
    const QString host = ToHost(path);
    return !host.isEmpty() && QFileInfo(host).isFile();
}

bool DirectoryExists(std::string_view path)
{
    const QString host = ToHost(path);
    return !host.isEmpty() && QFileInfo(host).isDir();
}

bool DeleteFile(std::string_view path)
{
    const QString host = ToHost(path);
    return !host.isEmpty() && QFileInfo(host).isFile() && QFile::remove(host);
}

bool CreateDir(std::string_view path)
{
    const QString host = ToHost(path);
    return !host.isEmpty() && QDir().mkdir(host);
}

bool ForceDirectories(std::string_view path)
{
    const QString host = ToHost(path);
    return !host.isEmpty() && QDir().mkpath(host);
}

bool RenameFile(std::string_view oldPath, std::string_view newPath)
{
    const QString from = ToHost(oldPath);
    const QString to = ToHost(newPath);
    if (from.isEmpty() || to.isEmpty() || !QFileInfo::exists(from))
        return false;
    if (QFileInfo::exists(to)) {
        // A name differing only in case finds the entry itself.
        return QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath();
    }
    return QDir().rename(from, to);
}

std::string GetCurrentDir()
{
    return FromHost(QDir::currentPath());
}

bool SetCurrentDir(std::string_view path)
{
    const QString host = ToHost(path);
    if (host.isEmpty() || !QFileInfo(host).isDir() || !QDir::setCurrent(host))
        return false;
    const QString cwd = CurrentFolder();
    if (const char drive = DriveOf(cwd))
        detail::CurrentSettings().lastDir[drive] = cwd;
    return true;
}

}  // namespace winpath
