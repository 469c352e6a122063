// A full disk for the files whose names contain a given text: their
// writes, syncs, closes and renames (the write points) fail with ENOSPC as
// on a file system with no room left. Preloaded into a program (LD_PRELOAD)
// it takes its settings from the environment at load:
//   CORVANTA_FULL_MATCH  the text the file's name must contain
//   CORVANTA_FULL_AT     N: the N-th write point fails, and every write
//                        after it, as the disk stays full (0: none)
//   CORVANTA_FULL_FREE   bytes free: writes pass until so many bytes are
//                        written, the one that crosses is cut short and
//                        later ones fail (unset: no limit)
//   CORVANTA_FULL_LOG    a file that gets one line a point: its number,
//                        the operation, the file's name, and "failed" when
//                        it was made to fail
// Linked into a test program it is set by the functions of FullDiskShim.h.
#include "FullDiskShim.h"
#include "support/ShimFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

using shim::BaseName;
using shim::PathOfFd;

struct Settings {
    bool armed = false;
    std::string match;
    long at = 0;
    long long free = -1;  // -1: no limit
    std::string log;
    long points = 0;
    long failed = 0;
};

Settings& The()
{
    static Settings s;
    return s;
}

std::recursive_mutex& Lock()
{
    static std::recursive_mutex m;
    return m;
}

template <class F>
F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

auto RealWrite()
{
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return real;
}

// A file made without a name (O_TMPFILE, as Qt makes the new file of a
// save) is known by its name only once it is linked in: until then it is
// on the full disk as well.
bool Unnamed(const std::string& path)
{
    const std::string base = BaseName(path);
    const std::string deleted = " (deleted)";
    return !base.empty() && base[0] == '#' && base.size() > deleted.size()
           && base.compare(base.size() - deleted.size(), deleted.size(), deleted) == 0;
}

bool Matches(const std::string& path)
{
    const Settings& s = The();
    return s.armed && !s.match.empty() && (BaseName(path).find(s.match) != std::string::npos || Unnamed(path));
}

void Log(long n, const char* op, const std::string& path, bool fail)
{
    const Settings& s = The();
    if (s.log.empty())
        return;
    char line[4200];
    const int len = std::snprintf(line, sizeof line, "%ld %s %s%s\n", n, op, BaseName(path).c_str(),
                                  fail ? " failed" : "");
    const int fd = ::open(s.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        RealWrite()(fd, line, static_cast<std::size_t>(len));
        static auto realClose = Next<int (*)(int)>("close");
        realClose(fd);
    }
}

// Counts one write point on a matching file; true when it is to fail.
bool Fails(const char* op, const std::string& path)
{
    Settings& s = The();
    const long n = ++s.points;
    const bool fail = s.at > 0 && n == s.at;
    if (fail) {
        s.free = 0;  // the disk is full from here on
        ++s.failed;
    }
    Log(n, op, path, fail);
    return fail;
}

// How many of Count bytes a write may put down: all, a part, or none.
std::size_t Room(std::size_t count)
{
    Settings& s = The();
    if (s.free < 0)
        return count;
    const std::size_t room = static_cast<std::size_t>(s.free) < count ? static_cast<std::size_t>(s.free) : count;
    s.free -= static_cast<long long>(room);
    return room;
}

ssize_t Full()
{
    errno = ENOSPC;
    return -1;
}

// A write on a matching file: failed at its point, cut to the room left.
template <class Write>
ssize_t Written(int fd, std::size_t count, Write write)
{
    std::lock_guard<std::recursive_mutex> hold(Lock());
    const std::string path = PathOfFd(fd);
    if (!Matches(path))
        return write(count);
    Settings& s = The();
    const long n = ++s.points;
    const bool atPoint = s.at > 0 && n == s.at;
    if (atPoint)
        s.free = 0;  // the disk is full from here on
    const std::size_t room = atPoint ? 0 : Room(count);
    if (room < count)
        ++s.failed;
    Log(n, "write", path, room < count);
    if (room == 0 && count > 0)
        return Full();
    return write(room);
}

bool Armed()
{
    return The().armed;
}

void ReadEnvironment() __attribute__((constructor));
void ReadEnvironment()
{
    const char* match = std::getenv("CORVANTA_FULL_MATCH");
    if (!match || !*match)
        return;
    const char* at = std::getenv("CORVANTA_FULL_AT");
    const char* free = std::getenv("CORVANTA_FULL_FREE");
    const char* log = std::getenv("CORVANTA_FULL_LOG");
    corvanta_full_disk_arm(match, at ? std::atol(at) : 0, free && *free ? std::atoll(free) : -1, log ? log : "");
}

}  // namespace

extern "C" {

void corvanta_full_disk_arm(const char* match, long at, long long freeBytes, const char* log)
{
    std::lock_guard<std::recursive_mutex> hold(Lock());
    Settings& s = The();
    s = Settings();
    s.armed = true;
    s.match = match;
    s.at = at;
    s.free = freeBytes;
    s.log = log;
}

void corvanta_full_disk_disarm()
{
    std::lock_guard<std::recursive_mutex> hold(Lock());
    The().armed = false;
}

long corvanta_full_disk_points()
{
    return The().points;
}

long corvanta_full_disk_failed()
{
    return The().failed;
}

ssize_t write(int fd, const void* buf, size_t count)
{
    static auto real = RealWrite();
    if (!Armed())
        return real(fd, buf, count);
    return Written(fd, count, [&](std::size_t n) { return real(fd, buf, n); });
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (!Armed())
        return real(fd, buf, count, offset);
    return Written(fd, count, [&](std::size_t n) { return real(fd, buf, n, offset); });
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset)
{
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (!Armed())
        return real(fd, buf, count, offset);
    return Written(fd, count, [&](std::size_t n) { return real(fd, buf, n, offset); });
}

ssize_t writev(int fd, const struct iovec* iov, int iovcnt)
{
    static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (!Armed())
        return real(fd, iov, iovcnt);
    std::size_t total = 0;
    for (int i = 0; i < iovcnt; ++i)
        total += iov[i].iov_len;
    // Cut short, a vector write puts down its first buffer's part only.
    return Written(fd, total, [&](std::size_t n) -> ssize_t {
        if (n == total)
            return real(fd, iov, iovcnt);
        return iovcnt > 0 ? RealWrite()(fd, iov[0].iov_base, n < iov[0].iov_len ? n : iov[0].iov_len) : 0;
    });
}

}  // extern "C"

namespace {

// Syncs and closes fail after doing their work, as a delayed write's error
// shows only there; a rename that fails does not happen.
int Ended(const char* op, int fd, int (*real)(int))
{
    if (Armed()) {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        const std::string path = PathOfFd(fd);
        if (Matches(path) && Fails(op, path)) {
            real(fd);
            return static_cast<int>(Full());
        }
    }
    return real(fd);
}

}  // namespace

extern "C" {

int fsync(int fd)
{
    static auto real = Next<int (*)(int)>("fsync");
    return Ended("fsync", fd, real);
}

int fdatasync(int fd)
{
    static auto real = Next<int (*)(int)>("fdatasync");
    return Ended("fdatasync", fd, real);
}

int close(int fd)
{
    static auto real = Next<int (*)(int)>("close");
    return Ended("close", fd, real);
}

int rename(const char* from, const char* to)
{
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    if (Armed()) {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        if ((Matches(from) || Matches(to)) && Fails("rename", to))
            return static_cast<int>(Full());
    }
    return real(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (Armed()) {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        if (Matches(to) && Fails("linkat", to))
            return static_cast<int>(Full());
    }
    return real(fromDir, from, toDir, to, flags);
}

}  // extern "C"
