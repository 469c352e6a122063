#include "platform/winpath/WholeFile.h"

#include "platform/vcl/Exceptions.h"
#include "platform/winpath/WinPath.h"

#include <QFile>
#include <QSaveFile>

namespace winpath {

QByteArray ReadWholeFile(const std::string& fileName)
{
    QFile file(ToHost(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError("Cannot open file \"" + fileName + "\"");
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError("Cannot read file \"" + fileName + "\"");
    return data;
}

void WriteWholeFile(const std::string& fileName, const QByteArray& data)
{
    QSaveFile file(ToHost(fileName));
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw EInOutError("Cannot write file \"" + fileName + "\"");
}

}  // namespace winpath
