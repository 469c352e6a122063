// Changing rows: the edit buffer, and the ordered writes of a post.
#include "platform/dbf/Table.h"

#include "platform/base/Exceptions.h"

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
    if (KeysChange())
        MarkIndexChanging();
    WriteMemos();
    WriteRecord();
    UpdateKeys();
    FState = State::Browse;
}

bool Table::KeysChange() const
{
    if (FTags.empty())
        return false;
    if (FOldKeys.empty())
        return true;
    for (int t = 0; t < TagCount(); ++t)
        if (FOldKeys[t] != KeyOf(t, FRecord))
            return true;
    return false;
}

// Before the first page is written in place, so that a crash in between
// leaves an index that the next open rebuilds rather than trusts.
void Table::MarkIndexChanging()
{
    if (FDeferIndex || FIndexDirty)
        return;
    FIndexFile.WriteAt(CompoundIndex::ChangingMarkAt, std::string(1, '\x01'));
    FIndexFile.Sync();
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
    bool changed = false, whole = false;
    for (int t = 0; t < TagCount(); ++t) {
        const IndexKey now{KeyOf(t, FRecord), FRecNo};
        if (!FOldKeys.empty()) {
            if (FOldKeys[t] == now.Key)
                continue;
            if (!FIndex.Remove(t, {FOldKeys[t], FRecNo})) {
                whole = true;
                break;
            }
        }
        if (!FIndex.Insert(t, now)) {
            whole = true;
            break;
        }
        changed = true;
    }
    FOldKeys.clear();
    // An index whose last whole write failed is behind its file's pages,
    // so it is written whole again rather than page by page.
    if (whole || (changed && FIndexDirty && !FDeferIndex))
        WriteIndex();
    else if (changed && FDeferIndex)
        FIndexDirty = true;
    else if (changed)
        WriteChangedPages();
}

// The changed pages in place, on the disk before the mark is cleared.
void Table::WriteChangedPages()
{
    const std::string& image = FIndex.Image();
    const std::vector<std::uint32_t> pages = FIndex.TakeChangedPages();
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t j = i + 1;
        while (j < pages.size() && pages[j] == pages[j - 1] + CompoundIndex::PageSize)
            ++j;
        FIndexFile.WriteAt(pages[i], image.substr(pages[i], (j - i) * CompoundIndex::PageSize));
        i = j;
    }
    FIndexFile.Sync();
    FIndexFile.WriteAt(CompoundIndex::ChangingMarkAt, std::string(1, '\0'));
}

void Table::SetDeferIndex(bool on)
{
    FDeferIndex = on;
    if (!on && FIndexDirty)
        WriteIndex();
}

// Every row's keys, read from the table file.
std::vector<TagSpec> Table::Specs() const
{
    std::vector<TagSpec> specs;
    for (const Tag& tag : FTags) {
        specs.push_back({tag.Name, tag.Expression, FFields[tag.Field].Length, {}});
        specs.back().Keys.reserve(FCount);
    }
    ForEachRow([&](const char* record, std::uint32_t recNo) {
        for (int t = 0; t < TagCount(); ++t) {
            const FieldDef& f = FFields[FTags[t].Field];
            std::string key(record + f.Offset, f.Length);
            for (char& c : key)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            specs[t].Keys.push_back({std::move(key), recNo});
        }
    });
    for (TagSpec& spec : specs)
        std::sort(spec.Keys.begin(), spec.Keys.end(), KeyLess);
    return specs;
}

// The whole index afresh from the rows, replacing the file.
void Table::WriteIndex()
{
    std::string image = CompoundIndex::Build(Specs());
    try {
        // What the index names is on the disk before the index is (after a
        // post there is nothing left to wait for; after a bulk load, all).
        if (!FReadOnly) {
            if (FHasMemo)
                FMemo.Sync();
            FDbf.Sync();
        }
        ReplaceFile(FIndexPath, image);
    } catch (const EDatabaseError&) {
        // The old file stays, marked as being changed or older than the
        // rows, so the next open rebuilds it; until then the rows' index is
        // kept here and the file is written whole at the next change.
        FIndex.Load(std::move(image), false);
        FIndexDirty = true;
        throw;
    }
    FIndexFile.Open(FIndexPath, true);
    FIndex.Load(std::move(image), false);
    FIndexDirty = false;
}

}  // namespace dbf
