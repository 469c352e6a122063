#pragma once
// The one way the program writes a file whole (documents, work files, INI
// files): the bytes go to a new file beside the old one, every write, the
// sync and the close are checked, and only then does the new file take the
// old one's place. On any failure the old file stays as it was and the new
// one is removed, so that a full disk never leaves a cut or empty file
// behind a save. Work files, which the program makes anew at each use and
// deletes at its end, are written the same way but not synced: a crash
// loses nothing that the next use would not make again.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

enum class TWriteKind {
    Durable,  // synced, and its folder after the rename: on the disk when the call returns
    Scratch,  // a work file: every write, the close and the rename checked, no sync
};

// Writes Bytes as the whole content of the file at HostPath (a host path),
// creating it or replacing it. A symbolic link is followed and its target
// replaced; a replaced file keeps its permissions. An existing file that is
// not a regular one (a device, a pipe) cannot be replaced: it is written in
// place. Answers 0 when the new content is in place, else the system error
// (errno) of the step that failed.
int WriteFileWhole(const QString& hostPath, std::string_view bytes, TWriteKind kind = TWriteKind::Durable);

// Files that belong together (a table, its memo file and its index),
// replaced all or none: every new file is written whole beside its old
// one before any of them takes its place, and should a rename fail, the
// files already renamed get their old content back (an old file keeps a
// second name, "<name>.<number>.old", while the renames run). Each file as
// WriteFileWhole, but for a device or pipe, which is refused (EINVAL).
// Answers 0 or the error; Failed, when given, the index of the file whose
// step failed.
struct FileContent {
    QString HostPath;
    std::string_view Bytes;
};
int WriteFilesWhole(const std::vector<FileContent>& files, std::size_t* failed = nullptr);

// The system's text for an error that WriteFileWhole answered.
std::string WriteErrorText(int error);

}  // namespace vcl
