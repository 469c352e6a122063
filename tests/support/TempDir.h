#pragma once
// A temporary folder for one test, removed with its contents afterwards.
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    // Host path of the folder, without a trailing separator.
    QString path() const { return m_dir.path(); }
    // Host path of an entry inside the folder.
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // The same, as the program's single-byte text.
    std::string pathBytes() const;
    std::string fileBytes(const QString& name) const;
    // Writes bytes into a file inside the folder and returns its host path.
    QString write(const QString& name, const std::string& bytes) const;
    // Reads a whole file; empty when it cannot be read.
    static std::string read(const QString& hostPath);
private:
    QTemporaryDir m_dir;
};

// The source tree, for fixtures kept under tests/.
QString sourcePath(const QString& relative);

}  // namespace testsupport
