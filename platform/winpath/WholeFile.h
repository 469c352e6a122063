#pragma once
// Whole-file reads and writes on program paths, for the documents and text
// files the program loads and saves; failures raise EInOutError.
#include <QByteArray>
#include <string>

namespace winpath {

// The file's bytes; EInOutError when it cannot be opened or read.
QByteArray ReadWholeFile(const std::string& fileName);

// True when the last component of the path could name a file on Windows:
// not empty, no wildcard, none of  " < > | :  and no control character.
bool ValidFileName(const std::string& fileName);

// Replaces the file with the bytes only once they are wholly written,
// synced and closed (vcl::WriteFileWhole); otherwise the old file stays as
// it was and EInOutError "Cannot write file "<name>": <reason>" is raised,
// as it is for a name that no Windows file name may be (then nothing is
// written).
void WriteWholeFile(const std::string& fileName, const QByteArray& data);

}  // namespace winpath
