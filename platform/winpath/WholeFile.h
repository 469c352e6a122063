#pragma once
// Whole-file reads and writes on program paths, for the documents and text
// files the program loads and saves; failures raise EInOutError.
#include <QByteArray>
#include <string>

namespace winpath {

// The file's bytes; EInOutError when it cannot be opened or read.
QByteArray ReadWholeFile(const std::string& fileName);
// Replaces the file with the bytes only once they are wholly written;
// EInOutError when that fails, or when the file's name holds a character
// that no Windows file name may hold (then nothing is written).
// True when the last component of the path could name a file on Windows:
// not empty, no wildcard, none of  " < > | :  and no control character.
bool ValidFileName(const std::string& fileName);

void WriteWholeFile(const std::string& fileName, const QByteArray& data);

}  // namespace winpath
