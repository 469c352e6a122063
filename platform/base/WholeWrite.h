#pragma once
// The one way the program writes a file whole (documents, work files, INI
// files): the bytes go to a new file beside the old one, every write, the
// sync and the close are checked, and only then does the new file take the
// old one's place. On any failure the old file stays as it was and the new
// one is removed, so that a full disk never leaves a cut or empty file
// behind a save.
#include <QString>
#include <string>
#include <string_view>

namespace vcl {

// Writes Bytes as the whole content of the file at HostPath (a host path),
// creating it or replacing it. A symbolic link is followed and its target
// replaced; a replaced file keeps its permissions. An existing file that is
// not a regular one (a device, a pipe) cannot be replaced: it is written in
// place. Answers 0 when the new content is in place, else the system error
// (errno) of the step that failed.
int WriteFileWhole(const QString& hostPath, std::string_view bytes);

// The system's text for an error that WriteFileWhole answered.
std::string WriteErrorText(int error);

}  // namespace vcl
