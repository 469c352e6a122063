// Changing rows: the edit buffer, and the ordered writes of a post.
#include "platform/dbf/Table.h"

#include <QDate>
#include <algorithm>
#include <cstdio>

namespace dbf {

void Table::RequireWritable() const
{
    RequireActive();
    if (FReadOnly)
        Fail("Cannot modify a read-only dataset");
}

void Table::SetString(int f, const std::string& text)
{
    RequireWritable();
    if (FState == State::Browse)
        Fail("Dataset not in edit or insert mode");
    const FieldDef& fd = FFields.at(f);
    std::string v = text.substr(0, fd.Length);
    v.resize(fd.Length, ' ');
    FRecord.replace(fd.Offset, fd.Length, v);
}

void Table::SetMemo(int f, std::string bytes)
{
    RequireWritable();
    if (FState == State::Browse)
        Fail("Dataset not in edit or insert mode");
    if (FFields.at(f).Type != 'M')
        Fail("Field " + FFields[f].Name + " is not a memo");
    FPendingMemos[f] = std::move(bytes);
}

void Table::Append()
{
    RequireWritable();
    if (FState != State::Browse)
        Post();
    FRecord.assign(FRecordLength, ' ');
    FOldKeys.clear();
    FState = State::Insert;
}

void Table::Edit()
{
    RequireWritable();
    if (FState != State::Browse)
        return;
    if (FRecNo == 0)
        Fail("No current record to edit");
    FOldKeys.clear();
    for (int t = 0; t < TagCount(); ++t)
        FOldKeys.push_back(KeyOf(t, FRecord));
    FState = State::Edit;
}

void Table::Cancel()
{
    RequireActive();
    const bool inserting = FState == State::Insert;
    FPendingMemos.clear();
    FState = State::Browse;
    Go(inserting ? 0 : FRecNo);
}

void Table::Post()
{
    RequireActive();
    if (FState == State::Browse)
        return;
    WriteMemos();
    WriteRecord();
    UpdateKeys();
    FState = State::Browse;
}

// New blocks for every changed memo, on the disk before the record points
// at them.
void Table::WriteMemos()
{
    std::vector<const std::string*> memos;
    for (const auto& pending : FPendingMemos)
        if (!pending.second.empty())
            memos.push_back(&pending.second);
    const std::vector<std::uint32_t> blocks = FMemo.Append(memos, !FDeferIndex);
    std::size_t next = 0;
    for (const auto& [f, bytes] : FPendingMemos) {
        const FieldDef& fd = FFields[f];
        std::string pointer;
        if (!bytes.empty()) {
            const std::uint32_t block = blocks[next++];
            if (fd.Length == 4) {
                pointer.assign(4, '\0');
                PutLE(pointer, 0, 4, block);
            } else {
                char text[16];
                std::snprintf(text, sizeof text, "%10u", block);
                pointer = text;
            }
        } else {
            pointer.assign(fd.Length, fd.Length == 4 ? '\0' : ' ');
        }
        FRecord.replace(fd.Offset, fd.Length, pointer);
    }
    FPendingMemos.clear();
}

// The record, then (for a new one) the end mark and, once those are on the
// disk, the header's count. A post ends with the table file on the disk.
void Table::WriteRecord()
{
    const bool sync = !FDeferIndex;
    if (FState == State::Edit) {
        FDbf.WriteAt(RecordOffset(FRecNo), FRecord);
        if (sync)
            FDbf.Sync();
        return;
    }
    if (FCount == 0xFFFFFFFFu)
        Fail("Table is full");
    const std::uint32_t recNo = FCount + 1;
    FDbf.WriteAt(RecordOffset(recNo), FRecord + char(0x1A));
    if (sync)
        FDbf.Sync();
    std::string head = FDbf.ReadAt(0, 8);
    const QDate d = QDate::currentDate();
    head[1] = static_cast<char>(d.year() - 1900);
    head[2] = static_cast<char>(d.month());
    head[3] = static_cast<char>(d.day());
    PutLE(head, 4, 4, recNo);
    FDbf.WriteAt(0, head);
    if (sync)
        FDbf.Sync();
    FCount = recNo;
    FRecNo = recNo;
}

void Table::UpdateKeys()
{
    bool changed = false;
    for (int t = 0; t < TagCount(); ++t) {
        std::vector<IndexKey>& keys = FTags[t].Keys;
        const IndexKey now{KeyOf(t, FRecord), FRecNo};
        if (!FOldKeys.empty()) {
            if (FOldKeys[t] == now.Key)
                continue;
            const IndexKey old{FOldKeys[t], FRecNo};
            auto it = std::lower_bound(keys.begin(), keys.end(), old, KeyLess);
            if (it != keys.end() && it->RecNo == FRecNo)
                keys.erase(it);
        }
        keys.insert(std::upper_bound(keys.begin(), keys.end(), now, KeyLess), now);
        changed = true;
    }
    FOldKeys.clear();
    if (changed && FDeferIndex)
        FIndexDirty = true;
    else if (changed)
        WriteIndex();
}

void Table::SetDeferIndex(bool on)
{
    FDeferIndex = on;
    if (!on && FIndexDirty)
        WriteIndex();
}

std::vector<TagSpec> Table::Specs() const
{
    std::vector<TagSpec> specs;
    for (const Tag& t : FTags)
        specs.push_back({t.Name, t.Expression, FFields[t.Field].Length, t.Keys});
    return specs;
}

void Table::WriteIndex()
{
    std::string image = CompoundIndex::Build(Specs());
    if (!FReadOnly) {
        // What the index names is on the disk before the index is (after a
        // post there is nothing left to wait for; after a bulk load, all).
        if (FHasMemo)
            FMemo.Sync();
        FDbf.Sync();
    }
    ReplaceFile(FIndexPath, image);
    FIndex.Load(std::move(image), false);
    FIndexDirty = false;
}

}  // namespace dbf
