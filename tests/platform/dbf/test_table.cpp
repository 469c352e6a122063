#include "DbfFixtures.h"
#include "support/TempDir.h"

#include "platform/base/Exceptions.h"
#include "platform/dbf/Table.h"

#include <gtest/gtest.h>

using dbf::Table;
using dbftest::MakePeople;
using testsupport::TempDir;

namespace {

std::string AllBytes()
{
    std::string s;
    for (int i = 0; i < 256; ++i)
        s += static_cast<char>(i);
    return s + std::string(5, '\0');
}

}  // namespace

TEST(DbfTable, SeekMatchesWholeKeyWithoutRegardToCaseThroughTheIndex)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    MakePeople(path, {"Zed", "Anna", "Annabel", "mike"});
    Table t;
    t.Open(path, true, false);
    t.SetOrder(0);
    struct Case { const char* key; bool found; const char* name; };
    const Case cases[] = {
        {"anna", true, "Anna"}, {"ANNABEL", true, "Annabel"}, {"Ann", false, ""},
        {"Mike", true, "mike"}, {"zed   ", true, "Zed"}, {"", false, ""}, {"Zeddy", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(t.Seek(c.key), c.found);
        EXPECT_EQ(t.GetString(0), c.name);
    }
    t.First();  // in index order
    EXPECT_EQ(t.GetString(0), "Anna");
}

TEST(DbfTable, MemosReturnExactlyTheBytesStoredAcrossReopen)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    MakePeople(path, {"Anna"});
    {
        Table t;
        t.Open(path, true, false);
        t.Edit();
        t.SetMemo(1, AllBytes());
        t.SetMemo(2, std::string(3000, 'x'));
        t.Post();
    }
    Table t;
    t.Open(path, true, false);
    EXPECT_EQ(t.RecCount(), 1u);
    EXPECT_EQ(t.GetMemo(1), AllBytes());
    EXPECT_EQ(t.GetMemo(2), std::string(3000, 'x'));
    t.Edit();
    t.SetMemo(2, "");
    t.Post();
    EXPECT_EQ(t.GetMemo(2), "");
}

TEST(DbfTable, ManyRowsAndKeyChangesKeepEverySeekRight)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("Person " + std::to_string((i * 7919) % 3000));
    MakePeople(path, names, true);
    Table t;
    t.Open(path, true, false);
    t.SetOrder(0);
    ASSERT_TRUE(t.Seek("PERSON 17"));
    t.Edit();
    t.SetString(0, "Renamed");
    t.Post();
    t.Close();
    t.Open(path, true, false);
    t.SetOrder(0);
    EXPECT_FALSE(t.Seek("person 17"));
    EXPECT_TRUE(t.Seek("renamed"));
    EXPECT_EQ(t.GetMemo(1), "data:Person 17");
    for (int i = 0; i < 3000; i += 37) {
        if (i == 17)
            continue;
        ASSERT_TRUE(t.Seek("person " + std::to_string(i))) << i;
        EXPECT_EQ(t.GetString(0), "Person " + std::to_string(i));
    }
}

TEST(DbfTable, ChangesNeedAnOpenWritableTableInEditState)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    MakePeople(path, {"Anna"});
    Table t;
    try {
        t.RecNo() == 0 ? t.First() : void();
        FAIL() << "a closed table moved";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Cannot perform this operation on a closed dataset");
    }
    t.Open(path, false, true);
    EXPECT_THROW(t.Edit(), EDatabaseError);
    EXPECT_THROW(t.Append(), EDatabaseError);
    t.Close();
    t.Open(path, true, false);
    EXPECT_THROW(t.SetString(0, "x"), EDatabaseError);  // browse state
    t.Edit();
    t.SetString(0, "Changed");
    t.Cancel();
    EXPECT_EQ(t.GetString(0), "Anna");
}
