#pragma once
// A file opened by descriptor, with positioned reads and writes, advisory
// locks across processes, and reads that refuse to run past the end.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace dbf {

class RawFile {
public:
    RawFile() = default;
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    ~RawFile();

    // Throws EDatabaseError when the file cannot be opened.
    void Open(const QString& path, bool writable);
    void Close();
    bool IsOpen() const { return FFd >= 0; }
    const QString& Path() const { return FPath; }

    // Whole-file lock held by this open file: shared, or exclusive so that
    // every other open (this process or another) fails. False when taken.
    bool Lock(bool exclusive);

    std::uint64_t Size() const;
    // Exactly Count bytes at Offset, or EDatabaseError.
    std::string ReadAt(std::uint64_t offset, std::size_t count) const;
    std::string ReadAll() const;
    void WriteAt(std::uint64_t offset, const std::string& bytes);
    // Waits until what was written is on the disk (fdatasync), so that a
    // later write that depends on it never reaches the disk before it.
    void Sync();

private:
    int FFd = -1;
    QString FPath;
};

// The syncs made so far in this process and the time they took, for the
// benchmarks.
struct SyncStats {
    std::uint64_t Count = 0;
    std::uint64_t Nanoseconds = 0;
};
SyncStats SyncsSoFar();

// Replaces the file at Path with Bytes through a new file beside it, every
// write, the sync and the close checked before the rename
// (vcl::WriteFileWhole), so that a full disk, a crash or a power cut
// leaves either the old or the whole new content. On a failure the old
// file stays, the new one is removed, and EDatabaseError names the file.
void ReplaceFile(const QString& path, const std::string& bytes);
// The same for files that belong together: all are replaced, or none.
struct WholeFile {
    QString Path;
    std::string Bytes;
};
void ReplaceFiles(const std::vector<WholeFile>& files);

// Path of Dir/Name, taking an entry whose name differs only in letter
// case when the exact one is absent.
QString FindInFolder(const QString& dir, const QString& name);

// Little- and big-endian numbers in byte strings.
std::uint32_t GetLE(const std::string& s, std::size_t at, int bytes);
void PutLE(std::string& s, std::size_t at, int bytes, std::uint32_t value);
std::uint32_t GetBE(const std::string& s, std::size_t at, int bytes);
void PutBE(std::string& s, std::size_t at, int bytes, std::uint32_t value);

// Raises EDatabaseError with Msg.
[[noreturn]] void Fail(const std::string& msg);

}  // namespace dbf
