#pragma once
// The layer's settings: the drive map, the Windows folder, the program file.
#include <QString>
#include <map>
#include <string>

namespace winpath::detail {

// A drive's host folder, as given and with its links resolved.
struct Root {
    QString given;
    QString canonical;
};

struct Settings {
    std::map<char, Root> drives;     // upper-case letter -> host folder
    std::map<char, QString> lastDir; // each drive's current folder, as on Windows
    std::string windowsFolder;
    QString programFile;             // empty: the running program's own
};

// The settings, read from the environment on first use.
Settings& CurrentSettings();

// Parses "E=/srv/demo;C=/srv/demo/c"; entries without a letter or a folder
// are skipped. Relative folders are taken from the current folder.
std::map<char, Root> ParseDriveMap(const QString& spec);

// A drive's folder in both forms.
Root MakeRoot(const QString& hostPath);

// A host path made absolute and clean, its links left as they are.
QString CleanPath(const QString& hostPath);

// A host folder in the form the mapping compares: absolute, clean, and
// with links resolved when it exists.
QString CanonicalFolder(const QString& hostPath);

// The program's drive path from its start name and its real file.
std::string ProgramPath(const QString& argv0, const QString& executable);

}  // namespace winpath::detail
