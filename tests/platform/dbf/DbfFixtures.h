#pragma once
// Small tables for the engine's tests: a user-like table with a name
// field, an index tag on it and two memos.
#include "platform/dbf/Table.h"

#include <QString>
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

}  // namespace dbftest
