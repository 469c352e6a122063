#pragma once
// Windows-style paths on the host file system.
//
// The program speaks drive paths ("E:\Dravik\Pelmora\Pelmora4.DBF"); this
// layer maps them onto host folders through a drive map. Both '\' and '/'
// separate components. A path that begins with '/' is a host path and is
// taken as it stands; one that begins with '\' lies on the current drive.
// Each component is matched without regard to case when the exact name is
// absent, so files made on a case-blind system are still found.
//
// Settings (read from the environment on first use):
//   CORVANTA_DRIVES  drive map, "E=/srv/demo/drive;C=/srv/demo/c"
//   CORVANTA_WINDIR  the Windows folder, a host path or a drive path
#include <QString>
#include <map>
#include <string>
#include <string_view>

namespace winpath {

// Host path of a drive path, a path relative to the current folder, or a
// host path. The empty text for an empty path or an unmapped drive, so
// that every operation on it fails.
QString ToHost(std::string_view path);

// Drive path of a host path inside a mapped folder ("E:\Dravik"); the
// host path itself when no mapped folder holds it.
std::string FromHost(const QString& hostPath);

bool FileExists(std::string_view path);       // a file, not a folder
bool DirectoryExists(std::string_view path);
bool DeleteFile(std::string_view path);       // files only
bool CreateDir(std::string_view path);        // the parent must exist
bool ForceDirectories(std::string_view path); // makes every missing level
// Fails when the new name already exists.
bool RenameFile(std::string_view oldPath, std::string_view newPath);

// The process's current folder, as a drive path when a drive holds it.
std::string GetCurrentDir();
bool SetCurrentDir(std::string_view path);

// The mapped drive letters, upper case, in alphabetical order ("CE").
std::string DriveLetters();
// Host folder of a drive; empty when the letter is not mapped.
QString DriveRoot(char letter);

// The program file's full path, as a drive path when a mapped drive holds
// it, else as a host path.
std::string ProgramFileName();

// The Windows folder as given by the setting, without a trailing
// backslash; "C:\WINDOWS" when unset.
std::string WindowsFolder();

// Overrides for tests and for the program's own set-up.
void SetDriveMap(const std::map<char, QString>& drives);
void SetDriveMap(const QString& spec); // same form as CORVANTA_DRIVES
void SetWindowsFolder(const std::string& folder);
void SetProgramFile(const QString& hostPath); // empty: the real one
// Forgets every override and reads the environment again.
void ReloadSettings();

}  // namespace winpath
