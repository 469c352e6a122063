#include "platform/dbf/Apollo.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/base/WholeWrite.h"

#include <QFile>
#include <cstring>

namespace {

[[noreturn]] void Closed()
{
    throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

}  // namespace

TTable::TTable(QObject* Owner) : QObject(Owner) {}

void TTable::RequireClosed() const
{
    if (Active())
        throw EDatabaseError("Cannot perform this operation on an open dataset");
}

void TTable::SetDatabaseName(const QString& folder) { RequireClosed(); FDatabaseName = folder; }
void TTable::SetTableType(TTableType type) { RequireClosed(); FTableType = type; }
void TTable::SetExclusive(bool on) { RequireClosed(); FExclusive = on; }
void TTable::SetReadOnly(bool on) { RequireClosed(); FReadOnly = on; }
void TTable::SetTableName(const std::string& name) { RequireClosed(); FTableName = name; }

void TTable::SetIndexName(const std::string& tag)
{
    if (Active()) {
        int found = -1;
        for (int t = 0; t < FEngine.TagCount(); ++t)
            if (vcl::SameTextAZ(FEngine.TagName(t), tag))
                found = t;
        if (!tag.empty() && found < 0)
            throw EDatabaseError("Index tag '" + tag + "' not found");
        FEngine.SetOrder(found);
    }
    FIndexName = tag;
}

void TTable::Open()
{
    if (Active())
        return;
    const QString file = vcl::ToQ(FTableName) + QStringLiteral(".DBF");
    FEngine.Open(dbf::FindInFolder(FDatabaseName, file), FExclusive, FReadOnly);
    try {
        SetIndexName(FIndexName);
        FEngine.First();
    } catch (...) {
        FEngine.Close();
        throw;
    }
}

void TTable::Close() { FEngine.Close(); }

void TTable::Edit()
{
    if (!Active())
        Closed();
    FEngine.Edit();
}

void TTable::Post()
{
    if (!Active())
        Closed();
    FEngine.Post();
}

void TTable::Cancel()
{
    if (Active())
        FEngine.Cancel();
}

dbf::Table& TApollo::Table()
{
    if (!DataSource || !DataSource->DataSet || !DataSource->DataSet->Active())
        Closed();
    return DataSource->DataSet->Engine();
}

int TApollo::FieldOf(const std::string& name)
{
    const int f = Table().FieldIndex(name);
    if (f < 0)
        throw EDatabaseError("Field '" + name + "' not found");
    return f;
}

void TApollo::SetOrder(int Order)
{
    dbf::Table& t = Table();
    if (Order < 1 || Order > t.TagCount())
        throw EDatabaseError("Index tag number out of range");
    DataSource->DataSet->SetIndexName(t.TagName(Order - 1));
}

bool TApollo::Seek(const std::string& Key)
{
    FFound = Table().Seek(Key);
    return FFound;
}

int TApollo::RecCount()
{
    return static_cast<int>(Table().RecCount());
}

std::string TApollo::GetBlobBytes(const std::string& Field)
{
    const int f = FieldOf(Field);
    return Table().GetMemo(f);
}

std::size_t TApollo::GetBlob(const std::string& Field, void* Buffer, std::size_t Size)
{
    const std::string bytes = GetBlobBytes(Field);
    const std::size_t n = std::min(Size, bytes.size());
    std::memcpy(Buffer, bytes.data(), n);
    return n;
}

// A memo joins the pending change (a row in browse state goes into edit
// state), so that a row's name and memos reach the files in one post.
void TApollo::BeginMemoChange()
{
    Table().Edit();
}

void TApollo::PutBlob(const std::string& Field, const void* Buffer, std::size_t Size)
{
    const int f = FieldOf(Field);
    BeginMemoChange();
    Table().SetMemo(f, std::string(static_cast<const char*>(Buffer), Size));
}

bool TApollo::BlobToFile(const std::string& Field, const QString& FileName, vcl::TWriteKind Kind)
{
    // A file that cannot be written whole keeps what it held.
    return vcl::WriteFileWhole(FileName, GetBlobBytes(Field), Kind) == 0;
}

void TApollo::Replace(const std::string& Field, int Size, const std::string& Text)
{
    const int f = FieldOf(Field);
    dbf::Table& t = Table();
    const std::size_t limit = std::min<std::size_t>(Text.size(), Size > 0 ? Size : 0);
    const std::string text = Text.substr(0, std::min(limit, Text.find('\0')));
    if (t.Field(f).Type != 'M') {
        t.SetString(f, text);
        return;
    }
    QFile file(QFile::decodeName(text.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError("Cannot read file " + text);
    const QByteArray bytes = file.readAll();
    BeginMemoChange();
    t.SetMemo(f, bytes.toStdString());
}

void TApollo::Insert()
{
    Table().Append();
}

int TApolloEnv::ErrorLevel(int level)
{
    const int previous = FErrorLevel;
    FErrorLevel = level;
    return previous;
}
