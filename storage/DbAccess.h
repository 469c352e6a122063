#pragma once
// The two tables: the forms table on the content drive (legal forms by
// name: field bits and template) and the user table in the user-data
// folder (one row per user: full name, the two stored blocks of the main
// record and five long texts); blank work files; the database environment.
#include "platform/dbf/Apollo.h"
#include "platform/syserror/OverrideSysError.h"

#include <QObject>
#include <QPointer>
#include <string>

// A table could not be opened; carries the engine's error for the report.
VCL_EXCEPTION(EDbfOpenError, EOverrideSysError);

extern TTable* FormsTable;
extern TDataSource* FormsDataSource;
extern TApollo* FormsApollo;
extern bool FormsTableOpen;

extern TTable* UserTable;
extern TDataSource* UserDataSource;
extern TApollo* UserApollo;
extern bool UserTableOpen;

// Owned by the application object, which frees it with its components.
extern QPointer<TApolloEnv> ApolloEnv;

void CreateFormsTable(QObject* Owner, bool Exclusive, bool ReadOnly);
// Raises EDbfOpenError when "Pelmora" + Volume cannot be opened.
void OpenFormsTable(int Volume);
void CloseFormsTable();
void FreeFormsTable();
bool SeekForm(const std::string& FormName);
// The form's 16 field-bit bytes into FieldBits and its template into the
// work file FileName (written whole, not synced); false when the form is
// not found or the file cannot be written.
bool FetchForm(const std::string& FormName, void* FieldBits, const std::string& FileName);

void CreateUserTable(QObject* Owner, bool Exclusive, bool ReadOnly);
void OpenUserTable();
void CloseUserTable();
void FreeUserTable();
bool SeekUser(const std::string& FullName);
bool FindUser(const std::string& FullName);
// UserBlock: 236 bytes; PartyBlock: 1011 bytes; File1..File5 in Folder,
// work files (written whole, not synced).
void LoadUser(const std::string& FullName, void* UserBlock, void* PartyBlock,
              const std::string& File1, const std::string& File2, const std::string& File3,
              const std::string& File4, const std::string& File5, const std::string& Folder);
void AddUser(const std::string& FullName, const void* UserBlock, const void* PartyBlock,
             const std::string& File1, const std::string& File2, const std::string& File3,
             const std::string& File4, const std::string& File5, const std::string& Folder);
void WriteUserRecord(const std::string& FullName, const void* UserBlock, const void* PartyBlock,
                     const std::string& File1, const std::string& File2, const std::string& File3,
                     const std::string& File4, const std::string& File5, const std::string& Folder);
void SaveUserRec1(const std::string& FullName, const void* UserBlock);
void SaveUserRec2(const std::string& FullName, const void* PartyBlock);
// Both blocks of the row in one post (a null block is left as stored), so
// that a crash leaves the row as it was or wholly new.
void SaveUserRecs(const std::string& FullName, const void* UserBlock, const void* PartyBlock);

// Path: a program path of a work file. The file := one blank (written
// whole, not synced); EInOutError when it cannot.
void CreateBlankFile(const std::string& Path);
void EnsureFile(const std::string& Path);

void InitDbAccess();
