#pragma once
// A dBASE table in the FoxPro 2.x layout: the table file (.DBF) with its
// memo file (.FPT) and compound index (.CDX) beside it, all on host paths.
//
// Writes are ordered so that a crash at any point leaves files that open:
// memo blocks (appended) before the record that points at them, a new
// record before the header's count, and the index last. Each of these
// steps waits until the one before is on the disk (fdatasync), so a power
// cut leaves the same; a bulk load (deferred index) waits only once,
// before its index is written whole. A post that changes keys first sets
// the index's changing mark, then writes the pages on the keys' paths in
// place and clears the mark. An index left marked, or sound but older than
// the table (other keys than the rows'), is rebuilt when the table is
// opened: on the disk when writable, in memory when read-only. An index
// written whole (rebuilt, or at a bulk load's end) goes to a new file
// beside the old one that replaces it only once it is whole on the disk.
#include "platform/dbf/CompoundIndex.h"
#include "platform/dbf/MemoFile.h"
#include "platform/dbf/RawFile.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dbf {

struct FieldDef {
    std::string Name;  // at most 10 characters
    char Type = 'C';   // C, N, L, D or M
    int Length = 10;
    int Decimals = 0;
    int Offset = 0;    // in the record, after the deletion flag
};

// An index tag whose key is a character field, upper-cased.
struct TagDef {
    std::string Name;
    std::string Field;
};

class Table {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    // Makes an empty table, with its memo file when a field is a memo and
    // its index when tags are given; existing files are replaced, all of
    // them or, on a failure (EDatabaseError), none.
    static void Create(const QString& dbfPath, const std::vector<FieldDef>& fields,
                       const std::vector<TagDef>& tags);

    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table() { Close(); }

    // Opens on the first row; EDatabaseError when any of the files is
    // missing, damaged or held by another open that excludes this one.
    void Open(const QString& dbfPath, bool exclusive, bool readOnly);
    // Writes an index held back (a bulk load's, or one whose whole write
    // failed) and closes; an index that cannot be written then is left as
    // it was, for the next open to rebuild. Never raises.
    void Close();
    bool Active() const { return FState != State::Inactive; }
    State GetState() const { return FState; }

    std::uint32_t RecCount() const { return FCount; }
    std::uint32_t RecNo() const { return FRecNo; }  // 0: no current row
    bool Eof() const { return FRecNo == 0; }
    void First();
    void Go(std::uint32_t recNo);

    int TagCount() const { return static_cast<int>(FTags.size()); }
    std::string TagName(int tag) const;
    int TagField(int tag) const { return FTags.at(tag).Field; }  // the keyed field
    // Controlling tag, 0-based; -1 for record order.
    void SetOrder(int tag);
    int Order() const { return FOrder; }
    // Finds the row whose whole key equals Text upper-cased; false leaves
    // no current row.
    bool Seek(const std::string& text);

    int FieldCount() const { return static_cast<int>(FFields.size()); }
    const FieldDef& Field(int f) const { return FFields[f]; }
    int FieldIndex(const std::string& name) const;  // -1 when absent

    std::string GetString(int f) const;  // without trailing blanks
    void SetString(int f, const std::string& text);
    std::string GetMemo(int f) const;
    void SetMemo(int f, std::string bytes);

    // For loading many rows: while deferred, posts change the index in
    // memory only (seeks see it); the file is written once, when the
    // deferral ends or when the table closes. A failed write of it keeps the
    // old file (EDatabaseError when the deferral ends); the index stays in
    // memory and is written whole at the next change.
    void SetDeferIndex(bool on);

    void Append();  // a new blank row, joining the table when posted
    void Edit();
    void Post();
    void Cancel();

private:
    void RequireActive() const;
    void RequireWritable() const;
    void ReadStructure();
    void ForEachRow(const std::function<void(const char*, std::uint32_t)>& each) const;
    std::uint64_t ScanRows(std::vector<std::uint64_t>& digests) const;
    bool LoadIndex();
    std::string KeyOf(int tag, const std::string& record) const;
    std::uint32_t MemoBlock(int f, const char* record) const;
    void WriteMemos();
    void WriteRecord();
    bool KeysChange() const;
    void MarkIndexChanging();
    void UpdateKeys();
    void WriteChangedPages();
    void WriteIndex();
    std::vector<TagSpec> Specs() const;
    std::uint64_t RecordOffset(std::uint32_t recNo) const;

    struct Tag {
        std::string Name;
        std::string Expression;
        int Field = -1;
    };

    RawFile FDbf;
    MemoFile FMemo;
    CompoundIndex FIndex;
    RawFile FIndexFile;  // open for the writes made in place
    QString FIndexPath;
    bool FReadOnly = false;
    bool FHasMemo = false;
    bool FHasIndex = false;
    bool FDeferIndex = false;
    bool FIndexDirty = false;
    std::vector<FieldDef> FFields;
    std::vector<Tag> FTags;
    std::uint32_t FHeaderLength = 0;
    std::uint32_t FRecordLength = 0;
    std::uint32_t FCount = 0;
    std::uint32_t FRecNo = 0;
    int FOrder = -1;
    State FState = State::Inactive;
    std::string FRecord;     // the current row as stored, or as being changed
    std::vector<std::string> FOldKeys;  // the row's keys when the change began
    std::map<int, std::string> FPendingMemos;
};

}  // namespace dbf
