#pragma once
// Small tables for the engine's tests: a user-like table with a name
// field, an index tag on it and two memos; and the bytes that damage them.
#include "platform/dbf/RawFile.h"
#include "platform/dbf/Table.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dbftest {

inline std::vector<dbf::FieldDef> PeopleFields()
{
    return {{"C_NAME", 'C', 20}, {"M_DATA", 'M', 10}, {"M_NOTE", 'M', 10}};
}

inline std::vector<dbf::TagDef> PeopleTags()
{
    return {{"NAMES", "C_NAME"}};
}

// Makes the table and adds one row per name, M_DATA holding "data:" + name.
// Bulk defers the index to the end.
inline void MakePeople(const QString& path, const std::vector<std::string>& names, bool bulk = false)
{
    dbf::Table::Create(path, PeopleFields(), PeopleTags());
    dbf::Table t;
    t.Open(path, true, false);
    t.SetDeferIndex(bulk);
    for (const std::string& n : names) {
        t.Append();
        t.SetString(0, n);
        t.SetMemo(1, "data:" + n);
        t.Post();
    }
    t.Close();
}

// Writes bytes over a file at a place, as damage on the disk would.
inline void Patch(const QString& path, qint64 at, const std::string& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A 32-bit number as the files store it: little-endian in the table and
// the index, big-endian in the memo file.
inline std::string LE32(std::uint32_t v)
{
    std::string s(4, '\0');
    dbf::PutLE(s, 0, 4, v);
    return s;
}

inline std::string BE32(std::uint32_t v)
{
    std::string s(4, '\0');
    dbf::PutBE(s, 0, 4, v);
    return s;
}

}  // namespace dbftest
