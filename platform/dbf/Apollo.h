#pragma once
// The table components the program works through: a table object opened
// by folder, name and index tag; a data source linking it; the record-level
// component that seeks, counts and moves memo bytes; and the engine-wide
// settings object. Folders and files are host paths.
#include "platform/base/WholeWrite.h"
#include "platform/dbf/Table.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <string>

enum TTableType { ttSXNTX, ttSXNSX, ttSXFOX };

class TTable : public QObject {
public:
    explicit TTable(QObject* Owner);

    // Settings that only a closed table takes.
    void SetDatabaseName(const QString& folder);
    const QString& DatabaseName() const { return FDatabaseName; }
    void SetTableName(const std::string& name);  // without extension
    const std::string& TableName() const { return FTableName; }
    void SetIndexName(const std::string& tag);
    const std::string& IndexName() const { return FIndexName; }
    void SetTableType(TTableType type);
    TTableType TableType() const { return FTableType; }
    void SetExclusive(bool on);
    bool Exclusive() const { return FExclusive; }
    void SetReadOnly(bool on);
    bool ReadOnly() const { return FReadOnly; }

    // Opens positioned on the first row; EDatabaseError when the files
    // cannot be opened or the index lacks the tag named.
    void Open();
    void Close();
    bool Active() const { return FEngine.Active(); }
    void Edit();
    void Post();
    void Cancel();

    dbf::Table& Engine() { return FEngine; }

private:
    void RequireClosed() const;
    QString FDatabaseName;
    std::string FTableName;
    std::string FIndexName;
    TTableType FTableType = ttSXNSX;
    bool FExclusive = false;
    bool FReadOnly = false;
    dbf::Table FEngine;
    friend class TApollo;
};

class TDataSource : public QObject {
public:
    explicit TDataSource(QObject* Owner) : QObject(Owner) {}
    TTable* DataSet = nullptr;
    bool AutoEdit = true;
};

class TApollo : public QObject {
public:
    explicit TApollo(QObject* Owner) : QObject(Owner) {}
    TDataSource* DataSource = nullptr;

    // Tag number Order (from 1) becomes the controlling order.
    void SetOrder(int Order);
    void SetTranslate(bool on) { FTranslate = on; }
    bool Translate() const { return FTranslate; }
    bool Seek(const std::string& Key);
    bool Found() const { return FFound; }
    int RecCount();

    // Copies at most Size bytes of the memo into Buffer (a longer memo is
    // cut there); the count copied.
    std::size_t GetBlob(const std::string& Field, void* Buffer, std::size_t Size);
    std::string GetBlobBytes(const std::string& Field);
    // Stores Size bytes in the memo with the pending change (a row in
    // browse state goes into edit state); the next post writes it.
    void PutBlob(const std::string& Field, const void* Buffer, std::size_t Size);
    // Writes the memo's whole content to the file (vcl::WriteFileWhole, of
    // that kind); false when it cannot.
    bool BlobToFile(const std::string& Field, const QString& FileName,
                    vcl::TWriteKind Kind = vcl::TWriteKind::Durable);
    // A character field := Text (up to its first NUL); a memo := the whole
    // content of the file named by Text, a host path, as for PutBlob.
    void Replace(const std::string& Field, int Size, const std::string& Text);
    void Insert();

private:
    dbf::Table& Table();
    int FieldOf(const std::string& name);
    void BeginMemoChange();
    bool FTranslate = true;
    bool FFound = false;
};

class TApolloEnv : public QObject {
public:
    explicit TApolloEnv(QObject* Owner) : QObject(Owner) {}
    // Sets the engine's error level; answers the previous one.
    int ErrorLevel(int level);

private:
    int FErrorLevel = 2;
};
