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

int SyncAndClose(int fd, TWriteKind kind)
{
    int error = 0;
    while (kind == TWriteKind::Durable && ::fsync(fd) != 0) {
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

// The file a save is meant for, and what lies there now.
struct Target {
    std::string Path;
    bool Exists = false;
    mode_t Mode = 0;
};

int Inspect(const QString& hostPath, Target& t)
{
    if (hostPath.isEmpty())
        return ENOENT;
    t.Path = Native(FinalPath(hostPath));
    struct stat old {};
    t.Exists = ::stat(t.Path.c_str(), &old) == 0;
    t.Mode = old.st_mode;
    if (t.Exists && S_ISDIR(old.st_mode))
        return EISDIR;
    // A file that may not be written is not replaced behind its back.
    if (t.Exists && S_ISREG(old.st_mode) && ::access(t.Path.c_str(), W_OK) != 0)
        return errno;
    return 0;
}

// The new content whole in a new file beside the target, synced (unless
// it is a work file) and closed; on any failure the new file is removed
// again.
int WriteTemporary(const Target& t, std::string_view bytes, std::string& temp, TWriteKind kind)
{
    const int fd = CreateTemporary(t.Path, temp);
    if (fd < 0)
        return errno;
    int error = t.Exists && ::fchmod(fd, t.Mode & 07777) != 0 ? errno : 0;
    if (error == 0)
        error = WriteAll(fd, bytes);
    if (error != 0)
        ::close(fd);
    else
        error = SyncAndClose(fd, kind);
    if (error != 0)
        ::unlink(temp.c_str());
    return error;
}

// A second name for an old file, so that it can be put back.
int LinkBackup(const std::string& target, std::string& backup)
{
    static std::mt19937 draw(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        backup = target + "." + std::to_string(draw() % 1000000) + ".old";
        if (::linkat(AT_FDCWD, target.c_str(), AT_FDCWD, backup.c_str(), 0) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

}  // namespace

int WriteFileWhole(const QString& hostPath, std::string_view bytes, TWriteKind kind)
{
    Target t;
    if (const int error = Inspect(hostPath, t))
        return error;
    if (t.Exists && !S_ISREG(t.Mode))
        return WriteInPlace(t.Path, bytes);
    std::string temp;
    if (const int error = WriteTemporary(t, bytes, temp, kind))
        return error;
    if (::rename(temp.c_str(), t.Path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return error;
    }
    if (kind == TWriteKind::Durable)
        SyncFolder(t.Path);
    return 0;
}

int WriteFilesWhole(const std::vector<FileContent>& files, std::size_t* failed)
{
    const std::size_t n = files.size();
    std::vector<Target> targets(n);
    std::vector<std::string> temps(n), backups(n);
    std::size_t at = 0;
    // Removes what this write made; the old files stay as they were.
    auto undo = [&](int error) {
        if (failed)
            *failed = at;
        for (std::size_t i = 0; i < n; ++i) {
            if (!temps[i].empty())
                ::unlink(temps[i].c_str());
            if (!backups[i].empty())
                ::unlink(backups[i].c_str());
        }
        return error;
    };
    for (at = 0; at < n; ++at) {
        int error = Inspect(files[at].HostPath, targets[at]);
        if (error == 0 && targets[at].Exists && !S_ISREG(targets[at].Mode))
            error = EINVAL;  // a device or pipe cannot be replaced together with others
        if (error == 0)
            error = WriteTemporary(targets[at], files[at].Bytes, temps[at], TWriteKind::Durable);
        if (error != 0) {
            temps[at].clear();
            return undo(error);
        }
    }
    for (at = 0; at < n; ++at)
        if (targets[at].Exists)
            if (const int error = LinkBackup(targets[at].Path, backups[at])) {
                backups[at].clear();
                return undo(error);
            }
    for (at = 0; at < n; ++at) {
        if (::rename(temps[at].c_str(), targets[at].Path.c_str()) == 0)
            continue;
        const int error = errno;
        // The files already renamed get their old content back; an old
        // file that cannot be put back keeps its second name.
        for (std::size_t i = 0; i < at; ++i) {
            const bool back = targets[i].Exists ? ::rename(backups[i].c_str(), targets[i].Path.c_str()) == 0
                                                : ::unlink(targets[i].Path.c_str()) == 0;
            if (!back)
                backups[i].clear();
        }
        return undo(error);
    }
    for (at = 0; at < n; ++at) {
        if (!backups[at].empty())
            ::unlink(backups[at].c_str());
        SyncFolder(targets[at].Path);
    }
    return 0;
}

std::string WriteErrorText(int error)
{
    return std::strerror(error);
}

}  // namespace vcl
