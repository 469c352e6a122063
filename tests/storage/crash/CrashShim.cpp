// Preloaded into the crash-injection test's writing process: counts the
// writes, syncs and renames that touch the files whose names contain
// CORVANTA_CRASH_MATCH, logs each to CORVANTA_CRASH_LOG, and kills the
// process (SIGKILL, as a crash would) just before the one numbered
// CORVANTA_CRASH_AT, so that it never happens.
#include "support/ShimFiles.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

using shim::BaseName;
using shim::PathOfFd;

std::atomic<long> Count{0};

const char* Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Counts one operation on Path; true when it is to be logged and done.
void Point(const char* op, const std::string& path, long long offset, std::size_t size)
{
    const char* match = Env("CORVANTA_CRASH_MATCH");
    if (!*match || BaseName(path).find(match) == std::string::npos)
        return;
    const long n = ++Count;
    const long at = std::atol(Env("CORVANTA_CRASH_AT"));
    if (at > 0 && n == at)
        ::raise(SIGKILL);
    if (const char* log = std::getenv("CORVANTA_CRASH_LOG")) {
        char line[4200];
        const int len = std::snprintf(line, sizeof line, "%ld %s %s %lld %zu\n", n, op,
                                      BaseName(path).c_str(), offset, size);
        static auto realWrite = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
        const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            realWrite(fd, line, static_cast<std::size_t>(len));
            ::close(fd);
        }
    }
}

template <class F>
F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count)
{
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    Point("write", PathOfFd(fd), -1, count);
    return real(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    Point("pwrite", PathOfFd(fd), offset, count);
    return real(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset)
{
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    Point("pwrite", PathOfFd(fd), offset, count);
    return real(fd, buf, count, offset);
}

int fdatasync(int fd)
{
    static auto real = Next<int (*)(int)>("fdatasync");
    Point("fdatasync", PathOfFd(fd), -1, 0);
    return real(fd);
}

int fsync(int fd)
{
    static auto real = Next<int (*)(int)>("fsync");
    Point("fsync", PathOfFd(fd), -1, 0);
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    Point("rename", to, -1, 0);
    return real(from, to);
}

}  // extern "C"
