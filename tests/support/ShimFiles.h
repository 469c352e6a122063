#pragma once
// What the preloaded shims of the tests (the full disk, the crash
// injection) know of a file they stand in front of: its path and name.
#include <cstdio>
#include <string>
#include <unistd.h>

namespace shim {

// The path of an open file, as the system names it.
inline std::string PathOfFd(int fd)
{
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

inline std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace shim
