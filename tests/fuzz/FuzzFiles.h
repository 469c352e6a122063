#pragma once
// Shared by the fuzz targets: a private folder for the files an input
// becomes, and the split of one input into several files' bytes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fuzz {

// A folder of this process, in memory when the machine has /dev/shm.
inline const QString& Folder()
{
    static const QString folder = [] {
        const char* base = QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/corvanta-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        const std::string made = pattern;
        std::atexit([] { QDir(Folder()).removeRecursively(); });
        return QString::fromLocal8Bit(made.c_str());
    }();
    return folder;
}

inline QString PathOf(const char* name)
{
    return Folder() + QLatin1Char('/') + QLatin1String(name);
}

// Writes Bytes to the file Name of the folder, or removes it when Present
// is false; the path.
inline QString Put(const char* name, std::string_view bytes, bool present = true)
{
    const QString path = PathOf(name);
    QFile::remove(path);
    if (present) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    return path;
}

inline std::string Read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// The input cut at each Marker, in order: the first part always, the
// others only when their marker is there (Present false otherwise).
struct Part {
    std::string_view Bytes;
    bool Present = false;
};
inline std::vector<Part> Split(std::string_view input, const std::vector<std::string_view>& markers)
{
    std::vector<Part> parts{{input, true}};
    std::size_t last = 0;  // the part that still runs to the input's end
    for (std::string_view m : markers) {
        const std::size_t found = parts[last].Bytes.find(m);
        if (found == std::string_view::npos) {
            parts.push_back({{}, false});
            continue;
        }
        const std::string_view tail = parts[last].Bytes.substr(found + m.size());
        parts[last].Bytes = parts[last].Bytes.substr(0, found);
        parts.push_back({tail, true});
        last = parts.size() - 1;
    }
    return parts;
}

}  // namespace fuzz
