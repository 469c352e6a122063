// The user table's rows, and blank work files.
#include "storage/DbAccess.h"

#include "platform/base/Exceptions.h"
#include "platform/base/WholeWrite.h"
#include "platform/winpath/WinPath.h"
#include "storage/MainRecBlocks.h"

#include <QFile>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t MaxFullName = 59;

std::string MemoName(int n)
{
    return "M_RTFMEMO" + std::to_string(n);
}

std::string HostBytes(const std::string& path)
{
    return QFile::encodeName(winpath::ToHost(path)).toStdString();
}

}  // namespace

void LoadUser(const std::string& FullName, void* UserBlock, void* PartyBlock,
              const std::string& File1, const std::string& File2, const std::string& File3,
              const std::string& File4, const std::string& File5, const std::string& Folder)
{
    const std::array<const std::string*, 5> files{&File1, &File2, &File3, &File4, &File5};
    if (FindUser(FullName)) {
        // A short stored block leaves the rest of the buffer as it was.
        UserApollo->GetBlob("M_USERREC1", UserBlock, UserBlockSize);
        UserApollo->GetBlob("M_USERREC2", PartyBlock, PartyBlockSize);
        for (int n = 1; n <= 5; ++n)
            UserApollo->BlobToFile(MemoName(n), winpath::ToHost(Folder + *files[n - 1]), vcl::TWriteKind::Scratch);
        return;
    }
    std::memset(UserBlock, 0, UserBlockSize);
    std::memset(PartyBlock, 0, PartyBlockSize);
    for (int n = 1; n <= 5; ++n)
        CreateBlankFile(Folder + *files[n - 1]);
}

void WriteUserRecord(const std::string& FullName, const void* UserBlock, const void* PartyBlock,
                     const std::string& File1, const std::string& File2, const std::string& File3,
                     const std::string& File4, const std::string& File5, const std::string& Folder)
{
    const std::array<const std::string*, 5> files{&File1, &File2, &File3, &File4, &File5};
    const std::string name = FullName.substr(0, std::min(MaxFullName, FullName.find('\0')));
    // The name, both blocks and the five long texts reach the files in one
    // post; a step that fails drops the whole change, so that no half row
    // is posted later.
    try {
        UserTable->Edit();
        UserApollo->Replace("C_FULLNAME", 1024, name);
        UserApollo->PutBlob("M_USERREC1", UserBlock, UserBlockSize);
        UserApollo->PutBlob("M_USERREC2", PartyBlock, PartyBlockSize);
        for (int n = 1; n <= 5; ++n) {
            const std::string path = Folder + *files[n - 1];
            EnsureFile(path);
            UserApollo->Replace(MemoName(n), 8192, HostBytes(path));
        }
        UserTable->Post();
    } catch (...) {
        UserTable->Cancel();
        throw;
    }
}

void AddUser(const std::string& FullName, const void* UserBlock, const void* PartyBlock,
             const std::string& File1, const std::string& File2, const std::string& File3,
             const std::string& File4, const std::string& File5, const std::string& Folder)
{
    UserApollo->Insert();
    WriteUserRecord(FullName, UserBlock, PartyBlock, File1, File2, File3, File4, File5, Folder);
}

void SaveUserRec1(const std::string& FullName, const void* UserBlock)
{
    SaveUserRecs(FullName, UserBlock, nullptr);
}

void SaveUserRec2(const std::string& FullName, const void* PartyBlock)
{
    SaveUserRecs(FullName, nullptr, PartyBlock);
}

void SaveUserRecs(const std::string& FullName, const void* UserBlock, const void* PartyBlock)
{
    if (!FindUser(FullName))
        return;
    try {
        UserTable->Edit();
        if (UserBlock)
            UserApollo->PutBlob("M_USERREC1", UserBlock, UserBlockSize);
        if (PartyBlock)
            UserApollo->PutBlob("M_USERREC2", PartyBlock, PartyBlockSize);
        UserTable->Post();
    } catch (...) {
        UserTable->Cancel();
        throw;
    }
}

void CreateBlankFile(const std::string& Path)
{
    // A file that cannot be made blank keeps what it held. Only work files
    // are made blank.
    const int error = vcl::WriteFileWhole(winpath::ToHost(Path), " ", vcl::TWriteKind::Scratch);
    if (error != 0)
        throw EInOutError("Unable to create file " + Path + ": " + vcl::WriteErrorText(error));
}

void EnsureFile(const std::string& Path)
{
    if (!winpath::FileExists(Path))
        CreateBlankFile(Path);
}
