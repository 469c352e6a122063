#pragma once
// The layer's settings: the drive map, the Windows folder, the program file.
#include <QString>
#include <map>
#include <string>

namespace winpath::detail {

struct Settings {
    std::map<char, QString> drives;  // upper-case letter -> clean host folder
    std::string windowsFolder;
    QString programFile;             // empty: the running program's own
};

// The settings, read from the environment on first use.
Settings& CurrentSettings();

// Parses "E=/srv/demo;C=/home/u/c"; entries without a letter or a folder
// are skipped. Relative folders are taken from the current folder.
std::map<char, QString> ParseDriveMap(const QString& spec);

// A host folder in the form the mapping compares: absolute, clean, and
// with links resolved when it exists.
QString CanonicalFolder(const QString& hostPath);

}  // namespace winpath::detail
