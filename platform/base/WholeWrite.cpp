#include "platform/base/WholeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The file a save is meant for: a link's target, followed a few levels.
QString FinalPath(const QString& path)
{
    QString at = path;
    for (int hops = 0; hops < 16 && QFileInfo(at).isSymLink(); ++hops)
        at = QFileInfo(at).symLinkTarget();
    return at;
}

// Writes all the bytes; a short write goes on with the rest, so that the
// error of a full disk shows in the next one.
int WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int SyncAndClose(int fd)
{
    int error = 0;
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// A new file beside Target, named after it so that it is known for what
// it is, and created only when no file of that name exists.
int CreateTemporary(const std::string& target, std::string& temp)
{
    static std::mt19937 draw(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + "." + std::to_string(draw() % 1000000) + ".new";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename itself last; a folder that cannot be synced changes
// nothing about the file now in place.
void SyncFolder(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int WriteInPlace(const std::string& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        return errno;
    return error;
}

}  // namespace

int WriteFileWhole(const QString& hostPath, std::string_view bytes)
{
    if (hostPath.isEmpty())
        return ENOENT;
    const std::string target = Native(FinalPath(hostPath));
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(old.st_mode))
        return WriteInPlace(target, bytes);
    // A file that may not be written is not replaced behind its back.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return errno;

    std::string temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0)
        return errno;
    int error = exists && ::fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
    if (error == 0)
        error = WriteAll(fd, bytes);
    if (error != 0)
        ::close(fd);
    else
        error = SyncAndClose(fd);
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    SyncFolder(target);
    return 0;
}

std::string WriteErrorText(int error)
{
    return std::strerror(error);
}

}  // namespace vcl
