#pragma once
// A full disk in a test (FullDiskShim.cpp): linked into the test program,
// it makes the write points of the files whose names contain a text fail
// with ENOSPC; preloaded into a program the test starts, it takes the same
// settings from the environment (RunOnFullDisk).
#include "FullDiskShim.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testsupport {

// One way of a disk being full: the write point numbered At fails (and
// every write after it), or only FreeBytes bytes are free (-1: no limit).
struct FullDiskCase {
    long At = 0;
    long long FreeBytes = -1;
    std::string Name() const;
};

// Every write point of a save of Points points, then each free room given.
std::vector<FullDiskCase> FullDiskCases(long points, const std::vector<long long>& freeRooms);

// While it lives, the files whose names contain Match are on a full disk.
class FullDisk {
public:
    FullDisk(const std::string& match, const FullDiskCase& c);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    long Points() const;
    // True when some write point failed or some write was cut short.
    bool Failed() const;
};

// The write points that Run comes to on the files whose names contain
// Match, with room enough: each one's operation ("write", "fsync",
// "close", "rename", ...) in their order.
std::vector<std::string> WritePointsOf(const std::string& match, const std::function<void()>& run);

// A program run with the shim preloaded and the files whose names contain
// Match on a disk full as the case says.
struct ProgramOnFullDisk {
    int ExitCode = -1;  // -1: it crashed or did not end in time
    QByteArray Out, Err;
    long Points = 0;      // the write points it came to
    bool Failed = false;  // some failed or some write was cut short
};
ProgramOnFullDisk RunOnFullDisk(const QString& program, const QStringList& args, const std::string& match,
                                const FullDiskCase& c);

// A program run in a mount namespace of its own on a small tmpfs, mounted
// at Mount (an empty folder) and filled up to FreeBytes: a real full disk.
// The file Name in it holds OldBytes before the run; "@MNT@" in an
// argument stands for the mount. False in Ran when no file system could be
// mounted (no unshare, or no right to mount).
struct ProgramOnTmpfs {
    bool Ran = false;
    int ExitCode = -1;
    std::string Err;
    std::string Bytes;    // the file Name after the run
    QStringList Folder;   // the names on the tmpfs after the run, the filler's aside
};
ProgramOnTmpfs RunOnSmallTmpfs(const QString& program, const QStringList& args, const QString& mount,
                               const QString& name, const std::string& oldBytes, long long freeBytes);

// What one save onto a full disk left behind.
struct SaveOnFullDisk {
    bool Failed = false;  // a write point failed or a write was cut short
    std::string Error;    // what the save reported; empty: success
    std::string Bytes;    // the file after the save
    QStringList Folder;   // the names in its folder after the save
};

// As a save must end: when the disk failed it, the error that contains
// ErrorText was reported and the file is Old byte for byte; otherwise
// nothing was reported and the file is New whole. Either way the folder
// holds the names it held before (no new file is left beside the old).
::testing::AssertionResult KeptOrWholeNew(const SaveOnFullDisk& save, const std::string& oldBytes,
                                          const std::string& newBytes, const std::string& errorText,
                                          const QStringList& folderBefore);

// A tool that saves File over OldBytes, run with the shim at each of its
// write points and with no room and with 4 KiB left: each run is judged by
// KeptOrWholeNew, the error looked for on its error stream along with the
// system's "No space left on device", and Saved is on its output exactly
// when it succeeded. Answers the whole file that a run with room enough
// wrote, for the caller's look at it.
std::string ExpectToolKeepsOrSavesWhole(const QString& program, const QStringList& args, const QString& file,
                                        const std::string& oldBytes, const std::string& errorText,
                                        const QByteArray& saved = QByteArray());

// The same tool on a small tmpfs (RunOnSmallTmpfs, mounted at Mount) with
// no room and with 4 KiB left, saving the file Name there over OldBytes,
// where a run with room enough wrote Whole. False when nothing could be
// mounted.
bool ExpectToolKeepsOrSavesWholeOnTmpfs(const QString& program, const QStringList& args, const QString& mount,
                                        const QString& name, const std::string& oldBytes, const std::string& whole,
                                        const std::string& errorText);

// The names of the files in a folder, sorted.
QStringList FilesIn(const QString& folder);

}  // namespace testsupport
