#include "storage/DbAccess.h"

#include "platform/base/Codec.h"
#include "platform/base/WholeWrite.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/winpath/WinPath.h"
#include "storage/MainRecBlocks.h"
#include "storage/Settings.h"

#include <QFile>

TTable* FormsTable = nullptr;
TDataSource* FormsDataSource = nullptr;
TApollo* FormsApollo = nullptr;
bool FormsTableOpen = false;

TTable* UserTable = nullptr;
TDataSource* UserDataSource = nullptr;
TApollo* UserApollo = nullptr;
bool UserTableOpen = false;

QPointer<TApolloEnv> ApolloEnv;

namespace {

constexpr int FieldBitsSize = 16;

void CreateObjects(QObject* Owner, bool Exclusive, bool ReadOnly, const std::string& folder,
                   TTable*& table, TDataSource*& source, TApollo*& apollo)
{
    table = new TTable(Owner);
    table->SetDatabaseName(winpath::ToHost(folder));
    table->SetTableType(ttSXNSX);
    table->SetExclusive(Exclusive);
    table->SetReadOnly(ReadOnly);
    source = new TDataSource(Owner);
    source->DataSet = table;
    source->AutoEdit = false;
    apollo = new TApollo(Owner);
    apollo->DataSource = source;
}

void OpenTable(TTable* table, TApollo* apollo, bool& open, const std::string& folder,
               const std::string& name, const std::string& tag)
{
    try {
        if (!table)
            throw EDatabaseError("The table has not been created");
        table->SetTableName(name);
        table->SetIndexName(tag);
        table->Open();
        apollo->SetOrder(1);
        open = true;
        if (StartingUp)
            Screen->SetCursor(crHourGlass);
        apollo->SetTranslate(false);
    } catch (const std::exception& E) {
        throw EDbfOpenError(E, "Unable to open " + folder + name + ".DBF"
                                   + "  Usually caused by a dirty CD-ROM disc or drive.");
    }
}

void CloseTable(TTable* table, bool& open)
{
    if (!open)
        return;
    table->Close();
    open = false;
    table->SetTableName(std::string());
    table->SetIndexName(std::string());
}

template <class T>
void FreeAndNil(T*& object)
{
    delete object;
    object = nullptr;
}

QString Host(const std::string& path)
{
    return winpath::ToHost(path);
}

}  // namespace

void CreateFormsTable(QObject* Owner, bool Exclusive, bool ReadOnly)
{
    CreateObjects(Owner, Exclusive, ReadOnly, DataFolder, FormsTable, FormsDataSource, FormsApollo);
}

void OpenFormsTable(int Volume)
{
    OpenTable(FormsTable, FormsApollo, FormsTableOpen, DataFolder, "Pelmora" + std::to_string(Volume),
              "FORMNAMES");
}

void CloseFormsTable()
{
    CloseTable(FormsTable, FormsTableOpen);
}

void FreeFormsTable()
{
    CloseFormsTable();
    FreeAndNil(FormsApollo);
    FreeAndNil(FormsDataSource);
    FreeAndNil(FormsTable);
}

bool SeekForm(const std::string& FormName)
{
    return FormsApollo->Seek(vcl::UpperAZ(FormName));
}

bool FetchForm(const std::string& FormName, void* FieldBits, const std::string& FileName)
{
    if (!SeekForm(FormName))
        return false;
    FormsApollo->GetBlob("MFIELDBITS", FieldBits, FieldBitsSize);
    // The template goes to the generator's work file.
    return FormsApollo->BlobToFile("M_FORMTEXT", Host(FileName), vcl::TWriteKind::Scratch);
}

void CreateUserTable(QObject* Owner, bool Exclusive, bool ReadOnly)
{
    CreateObjects(Owner, Exclusive, ReadOnly, UserDataFolder, UserTable, UserDataSource, UserApollo);
}

void OpenUserTable()
{
    OpenTable(UserTable, UserApollo, UserTableOpen, UserDataFolder, "kVoxUser", "USERFULLNAME");
}

void CloseUserTable()
{
    CloseTable(UserTable, UserTableOpen);
}

void FreeUserTable()
{
    CloseUserTable();
    FreeAndNil(UserApollo);
    FreeAndNil(UserDataSource);
    FreeAndNil(UserTable);
}

bool SeekUser(const std::string& FullName)
{
    return UserApollo->Seek(vcl::UpperAZ(FullName));
}

bool FindUser(const std::string& FullName)
{
    if (UserApollo->RecCount() == 0)
        return false;
    SeekUser(FullName);
    return UserApollo->Found();
}

void InitDbAccess()
{
    ApolloEnv = new TApolloEnv(nullptr);
    Application->InsertComponent(ApolloEnv);
    ApolloEnv->ErrorLevel(1);
}
