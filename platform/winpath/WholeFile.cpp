#include "platform/winpath/WholeFile.h"

#include "platform/base/Exceptions.h"
#include "platform/base/WholeWrite.h"
#include "platform/winpath/WinPath.h"

#include <QFile>
#include <string_view>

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

bool ValidFileName(const std::string& fileName)
{
    const size_t cut = fileName.find_last_of("\\/");
    std::string name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    // "C:NAME" names a file in the drive's current folder.
    if (cut == std::string::npos && name.size() >= 2 && name[1] == ':')
        name.erase(0, 2);
    if (name.empty())
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("*?\"<>|:").find(c) != std::string_view::npos)
            return false;
    return true;
}

void WriteWholeFile(const std::string& fileName, const QByteArray& data)
{
    if (!ValidFileName(fileName))
        throw EInOutError("Cannot write file \"" + fileName + "\"");
    const std::string_view bytes(data.constData(), static_cast<std::size_t>(data.size()));
    const int error = vcl::WriteFileWhole(ToHost(fileName), bytes);
    if (error != 0)
        throw EInOutError("Cannot write file \"" + fileName + "\": " + vcl::WriteErrorText(error));
}

}  // namespace winpath
