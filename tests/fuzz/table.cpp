// Fuzz target: the table engine. The input is a table file, then "@@FPT@@"
// and its memo file, then "@@CDX@@" and its index (either may be missing).
// Each is opened read-only and exclusively; an open either fails with the
// engine's error or gives a table whose every field, memo and key reads
// and seeks; then a row is changed and one is added, and after each post
// and after reopening every row reads back as written.
#include "FuzzFiles.h"

#include "platform/base/Exceptions.h"
#include "platform/dbf/Table.h"

#include <algorithm>

namespace {

constexpr std::uint32_t MaxRows = 500;

[[noreturn]] void Fault()
{
    __builtin_trap();
}

int FirstOfType(const dbf::Table& t, char type)
{
    for (int f = 0; f < t.FieldCount(); ++f)
        if (t.Field(f).Type == type)
            return f;
    return -1;
}

// After a successful open nothing may fail, since the open checked every
// page and pointer; and every row is found again by its own key.
void ReadEverything(dbf::Table& t)
{
    const std::uint32_t rows = std::min(t.RecCount(), MaxRows);
    for (std::uint32_t r = 1; r <= rows; ++r) {
        t.Go(r);
        for (int f = 0; f < t.FieldCount(); ++f)
            t.Field(f).Type == 'M' ? (void)t.GetMemo(f) : (void)t.GetString(f);
    }
    for (int tag = 0; tag < t.TagCount(); ++tag) {
        for (std::uint32_t r = 1; r <= std::min(rows, 50u); ++r) {
            t.SetOrder(-1);
            t.Go(r);
            const std::string key = t.GetString(t.TagField(tag));
            t.SetOrder(tag);
            if (!t.Seek(key))
                Fault();
        }
        t.SetOrder(tag);
        t.First();
        t.Seek(std::string());
        t.Seek("zz");
    }
    t.SetOrder(-1);
}

bool TryOpen(dbf::Table& t, const QString& path, bool exclusive, bool readOnly)
{
    try {
        t.Open(path, exclusive, readOnly);
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

using Row = std::vector<std::string>;  // every field's text, memos whole

Row RowOf(dbf::Table& t, std::uint32_t r)
{
    t.Go(r);
    Row row;
    for (int f = 0; f < t.FieldCount(); ++f)
        row.push_back(t.Field(f).Type == 'M' ? t.GetMemo(f) : t.GetString(f));
    return row;
}

// The rows read from the file, up to MaxRows.
std::vector<Row> Rows(dbf::Table& t)
{
    std::vector<Row> rows;
    for (std::uint32_t r = 1; r <= std::min(t.RecCount(), MaxRows); ++r)
        rows.push_back(RowOf(t, r));
    return rows;
}

// After every post, and again after reopening, every row written before
// reads back as it was (the changed row as changed): a post writes only
// its own row, its own fresh memo blocks and the index.
void ExpectRows(dbf::Table& t, const std::vector<Row>& rows)
{
    if (Rows(t) != rows)
        Fault();
}

// Long enough to split a full leaf of any key length.
constexpr const char* Fuzzed = "Fuzzed row, whose new name is as long as a key may be and longer still";
constexpr const char* Appended = "Appended row, whose name is as long as a key may be and longer still";

// What a character field given Text reads back as.
std::string Stored(const dbf::Table& t, int field, const std::string& text)
{
    const std::string cut = text.substr(0, t.Field(field).Length);
    return cut.substr(0, cut.find_last_not_of(' ') + 1);
}

void ChangeAndReopen(const QString& path)
{
    dbf::Table t;
    if (!TryOpen(t, path, true, false))
        Fault();  // it opened read-only a moment ago
    ReadEverything(t);
    const std::uint32_t before = t.RecCount();
    const int text = FirstOfType(t, 'C'), memo = FirstOfType(t, 'M');
    std::vector<Row> rows = Rows(t);
    try {
        if (before > 0) {
            t.Go(1);
            t.Edit();
            if (text >= 0)
                t.SetString(text, Fuzzed);
            if (memo >= 0)
                t.SetMemo(memo, "edited");
            t.Post();
            if (text >= 0)
                rows[0][text] = Stored(t, text, Fuzzed);
            if (memo >= 0)
                rows[0][memo] = "edited";
            ExpectRows(t, rows);
        }
        t.Append();
        if (text >= 0)
            t.SetString(text, Appended);
        if (memo >= 0)
            t.SetMemo(memo, std::string("new\0memo", 8));
        t.Post();
        if (rows.size() < MaxRows) {
            rows.push_back(RowOf(t, before + 1));
            if ((text >= 0 && rows.back()[text] != Stored(t, text, Appended))
                || (memo >= 0 && rows.back()[memo] != std::string("new\0memo", 8)))
                Fault();
        }
        ExpectRows(t, rows);
        t.Close();
    } catch (const EDatabaseError&) {
        return;  // a memo file at its largest
    }
    dbf::Table again;
    if (!TryOpen(again, path, false, true) || again.RecCount() != before + 1)
        Fault();
    ReadEverything(again);
    ExpectRows(again, rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto parts = fuzz::Split(input, {"@@FPT@@", "@@CDX@@"});
    const QString path = fuzz::Put("T.DBF", parts[0].Bytes);
    fuzz::Put("T.FPT", parts[1].Bytes, parts[1].Present);
    fuzz::Put("T.CDX", parts[2].Bytes, parts[2].Present);
    {
        dbf::Table t;
        if (!TryOpen(t, path, false, true))
            return 0;
        ReadEverything(t);
    }
    ChangeAndReopen(path);
    return 0;
}
