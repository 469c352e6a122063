/*
 * Creates, opens and moves through a table of fixed-length records, with an optional memo file and
 * index beside it. Open runs in a fixed order: ReadStructure fills the field list, LoadIndex ties
 * each index tag to a field, and ScanRows reads every row to check memo pointers and sum key
 * digests, which decide whether the index is rebuilt. After that Go loads one record into FRecord,
 * First and Seek move through Go, and GetString and GetMemo read from that buffer. FRecNo 0 means
 * there is no current record, and FOrder -1 means no index is in use.
 */
#include "platform/dbf/Table.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace dbf {

namespace {

constexpr std::uint32_t DescriptorSize = 32;
constexpr char HeaderEnd = 0x0D;
constexpr char FileEnd = 0x1A;
constexpr unsigned char VersionPlain = 0x03;
constexpr unsigned char VersionMemo = 0xF5;  // with a memo file beside it
constexpr unsigned char FlagHasIndex = 0x01;
constexpr unsigned char CodePage1252 = 0x03;

bool KnownVersion(unsigned char v)
{
    return v == 0x02 || v == 0x03 || v == 0x30 || v == 0x31 || v == 0x83 || v == 0x8B || v == 0xF5;
}

// completeBaseName drops only the last extension, so "a.b.dbf" leads to "a.b.FPT". FindInFolder
// also accepts the name in other letter case.
QString Sibling(const QString& dbfPath, const char* ext)
{
    const QFileInfo fi(dbfPath);
    return FindInFolder(fi.path(), fi.completeBaseName() + QLatin1String(ext));
}

std::string Upper(std::string s)
{
    return vcl::UpperAZ(s);
}

void StampDate(std::string& header)
{
    const QDate d = QDate::currentDate();
    // The year is one byte counted from 1900, so 2024 is stored as 124.
    header[1] = static_cast<char>(d.year() - 1900);
    header[2] = static_cast<char>(d.month());
    header[3] = static_cast<char>(d.day());
}

// LoadIndex takes this form apart again to find the field, so the two must change together.
std::string Expression(const std::string& field)
{
    return "UPPER(" + field + ")";
}

}  // namespace

void Table::Create(const QString& dbfPath, const std::vector<FieldDef>& fields,
                   const std::vector<TagDef>& tags)
{
    bool memo = false;
    std::string header(DescriptorSize, '\0');
    // Fields start at 1 because byte 0 of each record is the deletion mark.
    std::uint32_t offset = 1;
    std::vector<TagSpec> specs;
    for (const FieldDef& f : fields) {
        std::string d(DescriptorSize, '\0');
        // At most 10 of the 11 name bytes are filled, so a zero remains to end the name when
        // ReadStructure looks for it.
        d.replace(0, std::min<std::size_t>(f.Name.size(), 10), Upper(f.Name).substr(0, 10));
        d[11] = f.Type;
        // A memo field holds a block number in 10 characters, whatever length the caller gave.
        const int length = f.Type == 'M' ? 10 : f.Length;
        PutLE(d, 12, 4, offset);
        d[16] = static_cast<char>(length);
        d[17] = static_cast<char>(f.Decimals);
        header += d;
        offset += length;
        memo = memo || f.Type == 'M';
        // Specs come out in field order, not in the order of tags.
        for (const TagDef& t : tags)
            if (vcl::SameTextAZ(t.Field, f.Name))
                specs.push_back({Upper(t.Name), Expression(Upper(f.Name)), length, {}});
    }
    // Each match of a tag with a field added one spec, so a tag whose field is not in the list
    // leaves the counts unequal.
    if (specs.size() != tags.size())
        Fail("Index tag on a field that the table lacks");
    header += HeaderEnd;
    header[0] = static_cast<char>(memo ? VersionMemo : VersionPlain);
    StampDate(header);
    // The length includes the end byte: two fields give 32 + 2 * 32 + 1 = 97. The record count at
    // byte 4 stays zero.
    PutLE(header, 8, 2, static_cast<std::uint32_t>(header.size()));
    // After the last field, offset equals the record length: fields of 20 and 10 bytes give 1 + 20
    // + 10 = 31.
    PutLE(header, 10, 2, offset);
    header[28] = static_cast<char>(tags.empty() ? 0 : FlagHasIndex);
    header[29] = static_cast<char>(CodePage1252);
    const QFileInfo fi(dbfPath);
    const QString base = fi.path() + QLatin1Char('/') + fi.completeBaseName();
    // All three files are replaced, or none: a table beside an old memo
    // file or index would not open.
    std::vector<WholeFile> files;
    if (memo)
        files.push_back({base + QStringLiteral(".FPT"), MemoFile::EmptyImage()});
    if (!specs.empty())
        files.push_back({base + QStringLiteral(".CDX"), CompoundIndex::Build(specs)});
    files.push_back({dbfPath, header + FileEnd});
    ReplaceFiles(files);
}

void Table::Open(const QString& dbfPath, bool exclusive, bool readOnly)
{
    Close();
    QString file = dbfPath;  // the one being read, for the error
    try {
        // Set before LoadIndex, which opens the index file according to it.
        FReadOnly = readOnly;
        FDbf.Open(dbfPath, !readOnly);
        // Taken before anything is read, so that programs using the same lock cannot change the
        // table while it is being checked.
        if (!FDbf.Lock(exclusive))
            Fail("Table is in use by another program");
        ReadStructure();
        if (FHasMemo) {
            file = Sibling(dbfPath, ".FPT");
            FMemo.Open(file, !readOnly);
        }
        FIndexPath = file = Sibling(dbfPath, ".CDX");
        const bool cut = LoadIndex();
        // The rows' memo pointers are checked against the memo file.
        file = FHasMemo ? Sibling(dbfPath, ".FPT") : dbfPath;
        std::vector<std::uint64_t> digests;
        const std::uint64_t memoInUse = ScanRows(digests);
        if (FHasMemo)
            FMemo.KeepFreePast(memoInUse);
        // A broken sibling chain holds the right keys, but the next split
        // would write through it.
        bool stale = cut || !FIndex.Chained();
        // A tag is stale when it has more or fewer keys than there are rows, or when its digest
        // differs from the sum over the rows. The second test catches changed keys where the count
        // still matches.
        for (int t = 0; t < TagCount(); ++t)
            stale = stale || FIndex.KeyCount(t) != FCount || FIndex.Digest(t) != digests[t];
        if (stale) {
            // A crash between the table's write and the index's: bring it up
            // to date, on the disk, or (read-only) in memory only.
            file = FIndexPath;
            if (FReadOnly)
                FIndex.Load(CompoundIndex::Build(Specs()), false);
            else
                WriteIndex();
        }
    } catch (const EDatabaseError& e) {
        Close();
        // The reason names the file it is about.
        const std::string name = QFile::encodeName(QDir::toNativeSeparators(file)).toStdString();
        const std::string why = e.what();
        // Messages from RawFile already contain the path, built the same way, so it is not put in
        // front a second time.
        if (why.find(name) != std::string::npos)
            throw;
        throw EDatabaseError(name + ": " + why);
    } catch (...) {
        Close();
        throw;
    }
    // Set only when all checks have passed, and before First, which refuses a closed table.
    FState = State::Browse;
    FOrder = -1;
    First();
}

void Table::ReadStructure()
{
    const std::uint64_t size = FDbf.Size();
    if (size < DescriptorSize + 1)
        Fail("Table file is damaged (short header)");
    const std::string head = FDbf.ReadAt(0, DescriptorSize);
    if (!KnownVersion(static_cast<unsigned char>(head[0])))
        Fail("Table file is damaged (unknown version)");
    FCount = GetLE(head, 4, 4);
    FHeaderLength = GetLE(head, 8, 2);
    FRecordLength = GetLE(head, 10, 2);
    // The header length is checked against the file before that many bytes are read. A record
    // length of 0 would later be a divisor when the rows are read in pieces.
    if (FHeaderLength < DescriptorSize + 1 || FHeaderLength > size || FRecordLength < 1)
        Fail("Table file is damaged (header)");
    const std::string all = FDbf.ReadAt(0, FHeaderLength);
    FFields.clear();
    std::uint32_t at = DescriptorSize;
    std::uint32_t offset = 1;
    // Stops at the end byte or when a whole descriptor no longer fits; the test after the loop
    // tells the two apart.
    for (; at + DescriptorSize <= FHeaderLength && all[at] != HeaderEnd; at += DescriptorSize) {
        FieldDef f;
        const std::string name = all.substr(at, 11);
        f.Name = name.substr(0, name.find('\0'));
        f.Type = all[at + 11];
        // Through unsigned char, because a length of 128 to 255 would turn negative where char is
        // signed.
        f.Length = static_cast<unsigned char>(all[at + 16]);
        f.Decimals = static_cast<unsigned char>(all[at + 17]);
        // Computed from the lengths so far; the offset stored in the descriptor is not read.
        f.Offset = static_cast<int>(offset);
        // The two memo lengths are the forms ParsePointer can read: 10 characters, or 4 binary
        // bytes.
        if (f.Name.empty() || f.Length == 0 || (f.Type == 'M' && f.Length != 10 && f.Length != 4))
            Fail("Table file is damaged (field descriptor)");
        offset += f.Length;
        FHasMemo = FHasMemo || f.Type == 'M';
        FFields.push_back(f);
    }
    // Because the lengths must add up to the record length, every field lies inside a record
    // buffer, and later code cuts fields out by offset without checking again.
    if (at >= FHeaderLength || all[at] != HeaderEnd || FFields.empty() || offset != FRecordLength)
        Fail("Table file is damaged (field descriptors)");
    // Multiplied in 64 bits, since count times length can pass 4 GiB. Bytes after the last row,
    // such as the end mark, are allowed.
    if (FHeaderLength + std::uint64_t(FCount) * FRecordLength > size)
        Fail("Table file is damaged (truncated)");
    // Used by LoadIndex to tell a lost index file from a table that has none.
    FHasIndex = (static_cast<unsigned char>(head[28]) & FlagHasIndex) != 0;
}

namespace {

// A memo pointer: four bytes little-endian, or blanks then digits.
std::uint32_t ParsePointer(const unsigned char* text, int length)
{
    if (length == 4)
        return std::uint32_t(text[0]) | std::uint32_t(text[1]) << 8 | std::uint32_t(text[2]) << 16
               | std::uint32_t(text[3]) << 24;
    // A field of blanks only runs through to 0, which means no memo.
    int i = 0;
    while (i < length && text[i] == ' ')
        ++i;
    std::uint32_t block = 0;
    for (; i < length; ++i) {
        // Unsigned, so a character below '0' wraps to a huge value and the one test against 9
        // catches it too.
        const unsigned digit = text[i] - '0';
        // The limit is tested before multiplying: from 400000000 the largest result is 4000000009,
        // which still fits 32 bits.
        if (digit > 9 || block > 400000000u)
            Fail("Table file is damaged (memo pointer)");
        block = block * 10 + digit;
    }
    return block;
}

}  // namespace

std::uint32_t Table::MemoBlock(int f, const char* record) const
{
    const FieldDef& fd = FFields[f];
    return ParsePointer(reinterpret_cast<const unsigned char*>(record + fd.Offset), fd.Length);
}

void Table::ForEachRow(const std::function<void(const char*, std::uint32_t)>& each) const
{
    // Pieces small enough for the heap to reuse, so a large table costs
    // neither its size in memory nor fresh pages for every piece (ScanRows
    // reads the same way).
    const std::uint32_t perPiece = std::max<std::uint32_t>(1, (64u << 10) / FRecordLength);
    // With 100-byte records a piece holds 65536 / 100 = 655 rows. first counts from 0 while record
    // numbers start at 1, hence the + 1 below.
    for (std::uint32_t first = 0; first < FCount; first += perPiece) {
        const std::uint32_t n = std::min(perPiece, FCount - first);
        const std::string piece = FDbf.ReadAt(RecordOffset(first + 1), std::size_t(n) * FRecordLength);
        for (std::uint32_t r = 0; r < n; ++r)
            each(piece.data() + std::size_t(r) * FRecordLength, first + r + 1);
    }
}

// One pass over the rows: every memo pointer checked against the memo
// file (see MemoFile::HeadersReadUpTo), and each tag's digest of the rows'
// keys summed. Where the memo blocks in use end: the furthest block's end
// when every header was read, else the memo file's size.
std::uint64_t Table::ScanRows(std::vector<std::uint64_t>& digests) const
{
    std::vector<const FieldDef*> memos, keys;
    for (const FieldDef& f : FFields)
        if (f.Type == 'M')
            memos.push_back(&f);
    // Kept in tag order, so that digests[t] belongs to the index's tag t when Open compares them.
    for (const Tag& t : FTags)
        keys.push_back(&FFields[t.Field]);
    digests.assign(keys.size(), 0);
    const bool everyHeader = FHasMemo && FMemo.Size() <= MemoFile::HeadersReadUpTo;
    std::vector<std::uint32_t> blocks;
    // The highest block number seen. In a memo file too large to have every header read, it is the
    // one block whose end is checked.
    std::uint32_t last = 0;
    const std::uint32_t perPiece = std::max<std::uint32_t>(1, (64u << 10) / FRecordLength);
    for (std::uint32_t first = 0; first < FCount; first += perPiece) {
        const std::uint32_t n = std::min(perPiece, FCount - first);
        const std::string piece = FDbf.ReadAt(RecordOffset(first + 1), std::size_t(n) * FRecordLength);
        for (std::uint32_t r = 0; r < n; ++r) {
            const char* record = piece.data() + std::size_t(r) * FRecordLength;
            // A pointer of 0 means the row has no memo, and the condition skips it.
            for (const FieldDef* f : memos)
                if (const std::uint32_t block =
                        ParsePointer(reinterpret_cast<const unsigned char*>(record + f->Offset), f->Length)) {
                    FMemo.CheckBlock(block);
                    last = std::max(last, block);
                    if (everyHeader)
                        blocks.push_back(block);
                }
            // Adding the shares makes the total independent of the order of the rows, and unsigned
            // overflow simply wraps. The record number goes into each share along with the key
            // bytes.
            for (std::size_t t = 0; t < keys.size(); ++t)
                digests[t] += KeyShare(record + keys[t]->Offset, keys[t]->Length, first + r + 1);
        }
    }
    // Without any memos this returns 0, and KeepFreePast then still protects the header.
    if (everyHeader)
        return FMemo.CheckHeaders(std::move(blocks));
    if (last)
        FMemo.CheckLastBlock(last);
    return FHasMemo ? FMemo.Size() : 0;
}

std::string Table::KeyOf(int tag, const std::string& record) const
{
    const FieldDef& f = FFields[FTags[tag].Field];
    // Upper case and the field's full width, blanks included: the same form Seek gives to the text
    // it looks for.
    return Upper(record.substr(f.Offset, f.Length));
}

// Loads and maps the index's tags; true when a write into it in place was
// cut short, so that it was loaded unchecked and must be rebuilt.
bool Table::LoadIndex()
{
    FTags.clear();
    if (!QFileInfo::exists(FIndexPath)) {
        if (FHasIndex)
            Fail("Index file is missing");
        return false;
    }
    FIndexFile.Open(FIndexPath, !FReadOnly);
    std::string image = FIndexFile.ReadAll();
    // Has to be asked before the image is moved into the index on the next line.
    const bool cut = CompoundIndex::MarkedChanging(image);
    FIndex.Load(std::move(image), !cut);
    for (int t = 0; t < FIndex.TagCount(); ++t) {
        Tag tag;
        tag.Name = FIndex.TagName(t);
        tag.Expression = FIndex.TagExpression(t);
        const std::string e = Upper(tag.Expression);
        // "UPPER(NAME)" has 11 characters, so 11 - 7 = 4 are taken from position 6, giving "NAME".
        // Anything else is tried as a bare field name.
        const std::string name = e.size() > 7 && e.compare(0, 6, "UPPER(") == 0 && e.back() == ')'
                                     ? e.substr(6, e.size() - 7) : e;
        tag.Field = FieldIndex(name);
        // The key length must equal the field length, because the rows' keys are cut with the
        // field's length when they are compared with the index.
        if (tag.Field < 0 || FFields[tag.Field].Type != 'C'
            || FFields[tag.Field].Length != FIndex.KeyLength(t))
            Fail("Index file does not match the table (tag " + tag.Name + ")");
        FTags.push_back(std::move(tag));
    }
    return cut;
}

void Table::Close()
{
    // A put-off index write comes first, while the files are still open and the field and tag
    // lists still filled.
    if (Active() && FIndexDirty) {
        // A file that cannot be written now stays marked or older than the
        // rows, and the next open rebuilds it: the rows are all on the disk.
        try {
            WriteIndex();
        } catch (const EDatabaseError&) {
        }
    }
    FDeferIndex = FIndexDirty = false;
    FIndexFile.Close();
    FMemo.Close();
    FDbf.Close();
    FState = State::Inactive;
    FFields.clear();
    FTags.clear();
    // Memo texts not yet written are dropped, as Close does not call Post itself.
    FPendingMemos.clear();
    FRecNo = 0;
    FCount = 0;
    FHasMemo = FHasIndex = false;
}

void Table::RequireActive() const
{
    if (!Active())
        Fail("Cannot perform this operation on a closed dataset");
}

std::uint64_t Table::RecordOffset(std::uint32_t recNo) const
{
    // Record 1 starts right after the header: with a 97-byte header and 31-byte records, record 3
    // is at 97 + 2 * 31 = 159. recNo must be at least 1, or the subtraction wraps.
    return FHeaderLength + std::uint64_t(recNo - 1) * FRecordLength;
}

void Table::Go(std::uint32_t recNo)
{
    RequireActive();
    // An edit in progress is posted before FRecord is overwritten by the move.
    if (FState != State::Browse)
        Post();
    // Outside the table there is no current record, but the buffer keeps its full length in
    // blanks, so GetString can still cut fields out and returns empty strings.
    if (recNo < 1 || recNo > FCount) {
        FRecNo = 0;
        FRecord.assign(FRecordLength, ' ');
        return;
    }
    // If the read throws, FRecord and FRecNo both still describe the previous record.
    FRecord = FDbf.ReadAt(RecordOffset(recNo), FRecordLength);
    FRecNo = recNo;
}

void Table::First()
{
    RequireActive();
    if (FOrder >= 0)
        Go(FIndex.FirstRecNo(FOrder));
    else
        Go(FCount ? 1 : 0);
}

std::string Table::TagName(int tag) const
{
    return FTags.at(tag).Name;
}

void Table::SetOrder(int tag)
{
    RequireActive();
    if (tag < -1 || tag >= TagCount())
        Fail("Index tag number out of range");
    // Only selects the order; the current record stays where it is until the next move.
    FOrder = tag;
}

bool Table::Seek(const std::string& text)
{
    RequireActive();
    if (FOrder < 0)
        Fail("No index is active");
    const int length = FFields[FTags[FOrder].Field].Length;
    std::string key = Upper(text);
    if (key.size() > std::size_t(length)) {
        // Text longer than the key can match only if the rest is blank. For a 5-byte key "SMITH  "
        // is cut to "SMITH", while "SMITHS" leaves no current record and returns false.
        if (key.find_first_not_of(' ', length) != std::string::npos) {
            Go(0);
            return false;
        }
        key.resize(length);
    }
    // Shorter text is padded as the record's fields are: "AB" becomes "AB" and three blanks for a
    // 5-byte key.
    key.resize(length, ' ');
    const std::uint32_t recNo = FIndex.Seek(FOrder, key);
    // A result of 0 means not found, and Go(0) then leaves the table without a current record.
    Go(recNo);
    return recNo != 0;
}

int Table::FieldIndex(const std::string& name) const
{
    for (int f = 0; f < FieldCount(); ++f)
        if (vcl::SameTextAZ(FFields[f].Name, name))
            return f;
    // LoadIndex relies on -1 to refuse a tag whose field does not exist.
    return -1;
}

std::string Table::GetString(int f) const
{
    RequireActive();
    const FieldDef& fd = FFields.at(f);
    const std::string s = FRecord.substr(fd.Offset, fd.Length);
    // Only the blanks at the end are padding; leading ones are kept, and a field of blanks gives
    // an empty string.
    const std::size_t last = s.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

std::string Table::GetMemo(int f) const
{
    RequireActive();
    if (FFields.at(f).Type != 'M')
        Fail("Field " + FFields[f].Name + " is not a memo");
    // Text waiting to be written wins over the block number in FRecord, which may still point at
    // the older memo.
    auto pending = FPendingMemos.find(f);
    if (pending != FPendingMemos.end())
        return pending->second;
    const std::uint32_t block = MemoBlock(f, FRecord.data());
    // Block 0 stands for an empty memo, and Read would refuse it because it lies in the header.
    return block ? FMemo.Read(block) : std::string();
}

}  // namespace dbf
