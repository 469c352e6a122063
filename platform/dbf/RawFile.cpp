/*
 * Wraps a POSIX file descriptor in positioned reads and writes, and turns failed opens, reads,
 * writes and syncs into EDatabaseError through Fail. Reads and writes carry their own offset, so
 * none depends on a file position left by another call. Replacing whole files works by path
 * through the vcl helpers and needs no RawFile. The remaining functions look up a file whatever
 * its letter case and pack integers into byte strings, as the table and memo headers need.
 */
#include "platform/dbf/RawFile.h"

#include "platform/base/Exceptions.h"
#include "platform/base/WholeWrite.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string Describe(const QString& path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
}

}  // namespace

void Fail(const std::string& msg)
{
    throw EDatabaseError(msg);
}

RawFile::~RawFile()
{
    Close();
}

void RawFile::Open(const QString& path, bool writable)
{
    // The previous file and its lock are given up first, even if the new open then fails.
    Close();
    // O_CLOEXEC keeps programs started by this process from inheriting the descriptor, which would
    // keep the flock held after Close.
    const int fd = ::open(Native(path).c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        Fail("Cannot open file " + Describe(path) + ": " + std::strerror(errno));
    // A directory can be opened read-only, so the type is checked as well. FFd is set only after
    // this, and a failure leaves the object closed.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail("Not a file: " + Describe(path));
    }
    FFd = fd;
    FPath = path;
}

void RawFile::Close()
{
    if (FFd >= 0)
        ::close(FFd);  // also releases the lock
    // Makes a second Close, such as the destructor's, do nothing instead of closing a number the
    // system may have given to another file.
    FFd = -1;
}

bool RawFile::Lock(bool exclusive)
{
    // LOCK_NB returns at once instead of waiting for the holder.
    return ::flock(FFd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

std::uint64_t RawFile::Size() const
{
    struct stat st {};
    if (::fstat(FFd, &st) != 0)
        Fail("Cannot read file " + Describe(FPath));
    return static_cast<std::uint64_t>(st.st_size);
}

std::string RawFile::ReadAt(std::uint64_t offset, std::size_t count) const
{
    std::string out(count, '\0');
    std::size_t done = 0;
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped. A signal
    // only repeats the call; a result of 0 means the file ended early.
    while (done < count) {
        const ssize_t n = ::pread(FFd, out.data() + done, count - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail("Unexpected end of file " + Describe(FPath));
        done += static_cast<std::size_t>(n);
    }
    return out;
}

std::string RawFile::ReadAll() const
{
    return ReadAt(0, static_cast<std::size_t>(Size()));
}

void RawFile::WriteAt(std::uint64_t offset, const std::string& bytes)
{
    // Short writes are continued in the same way. Writing past the end makes the file longer,
    // which is how memo blocks are appended.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(FFd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail("Cannot write file " + Describe(FPath) + ": " + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
}

namespace {

SyncStats Syncs;

}  // namespace

SyncStats SyncsSoFar()
{
    return Syncs;
}

void RawFile::Sync()
{
    const auto start = std::chrono::steady_clock::now();
    while (::fdatasync(FFd) != 0)
        if (errno != EINTR)
            Fail("Cannot write file " + Describe(FPath) + ": " + std::strerror(errno));
    // Counted only after success; the time includes calls repeated after a signal.
    ++Syncs.Count;
    Syncs.Nanoseconds += static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
}

namespace {

[[noreturn]] void FailWrite(const QString& path, int error)
{
    Fail("Cannot write file " + Describe(path) + ": " + vcl::WriteErrorText(error));
}

}  // namespace

void ReplaceFile(const QString& path, const std::string& bytes)
{
    if (const int error = vcl::WriteFileWhole(path, bytes))
        FailWrite(path, error);
}

void ReplaceFiles(const std::vector<WholeFile>& files)
{
    std::vector<vcl::FileContent> contents;
    for (const WholeFile& f : files)
        contents.push_back({f.Path, f.Bytes});
    // An index into contents, which has the same order as files, so the error can name the right
    // path.
    std::size_t failed = 0;
    if (const int error = vcl::WriteFilesWhole(contents, &failed))
        FailWrite(files.at(failed).Path, error);
}

QString FindInFolder(const QString& dir, const QString& name)
{
    QDir d(dir);
    const QString exact = d.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    // With no match the exact path is returned anyway, so the caller's open error names the file
    // that was expected.
    return exact;
}

std::uint32_t GetLE(const std::string& s, std::size_t at, int bytes)
{
    // Starts at the highest byte: 34 12 (hex) gives 0x12, then 0x1234. At most 4 bytes fit the
    // result.
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

void PutLE(std::string& s, std::size_t at, int bytes, std::uint32_t value)
{
    // Overwrites bytes in place, so the string must already reach at + bytes. Higher bits that do
    // not fit are dropped: 0x0161 in 2 bytes is stored as 61 01.
    for (int i = 0; i < bytes; ++i, value >>= 8)
        s[at + i] = static_cast<char>(value & 0xFF);
}

std::uint32_t GetBE(const std::string& s, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

void PutBE(std::string& s, std::size_t at, int bytes, std::uint32_t value)
{
    // Fills from the last byte back, so the lowest bits end up at the highest position.
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        s[at + i] = static_cast<char>(value & 0xFF);
}

}  // namespace dbf
