#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/corvanta-test-XXXXXX")) {}

std::string TempDir::pathBytes() const { return path().toStdString(); }

std::string TempDir::fileBytes(const QString& name) const { return file(name).toStdString(); }

QString TempDir::write(const QString& name, const std::string& bytes) const
{
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return p;
}

std::string TempDir::read(const QString& hostPath)
{
    QFile f(hostPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(CORVANTA_SOURCE_DIR "/") + relative;
}

}  // namespace testsupport
