// Fuzz target: the table engine. The input is a table file, then "@@FPT@@"
// and its memo file, then "@@CDX@@" and its index (either may be missing).
// Each is opened read-only and exclusively; an open either fails with the
// engine's error or gives a table whose every field, memo and key reads
// and seeks; then a row is changed, one is added, and both read back after
// reopening.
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

void ChangeAndReopen(const QString& path)
{
    dbf::Table t;
    if (!TryOpen(t, path, true, false))
        Fault();  // it opened read-only a moment ago
    ReadEverything(t);
    const std::uint32_t before = t.RecCount();
    const int text = FirstOfType(t, 'C'), memo = FirstOfType(t, 'M');
    try {
        if (before > 0) {
            t.Go(1);
            t.Edit();
            if (text >= 0)
                t.SetString(text, "Fuzzed");
            if (memo >= 0)
                t.SetMemo(memo, "edited");
            t.Post();
        }
        t.Append();
        if (text >= 0)
            t.SetString(text, "Appended");
        if (memo >= 0)
            t.SetMemo(memo, std::string("new\0memo", 8));
        t.Post();
        t.Close();
    } catch (const EDatabaseError&) {
        return;  // a memo file at its largest
    }
    dbf::Table again;
    if (!TryOpen(again, path, false, true) || again.RecCount() != before + 1)
        Fault();
    ReadEverything(again);
    auto expect = [&](std::uint32_t row, const char* field, const std::string& memoBytes) {
        again.Go(row);
        if (text >= 0) {
            const std::string want = std::string(field).substr(0, again.Field(text).Length);
            if (again.GetString(text) != want)
                Fault();
        }
        if (memo >= 0 && again.GetMemo(memo) != memoBytes)
            Fault();
    };
    expect(before + 1, "Appended", std::string("new\0memo", 8));
    if (before > 0)
        expect(1, "Fuzzed", "edited");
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
