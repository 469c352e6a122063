#include "DbfFixtures.h"
#include "support/TempDir.h"

#include "platform/base/Exceptions.h"
#include "platform/dbf/Apollo.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

struct Components {
    TTable table{nullptr};
    TDataSource source{nullptr};
    TApollo apollo{nullptr};
    explicit Components(const QString& folder)
    {
        table.SetDatabaseName(folder);
        table.SetTableName("people");  // found without regard to case
        table.SetIndexName("NAMES");
        table.SetExclusive(true);
        source.DataSet = &table;
        apollo.DataSource = &source;
    }
};

}  // namespace

TEST(Apollo, OpensOnTheTagAndRefusesSettingsWhileOpen)
{
    TempDir dir;
    dbftest::MakePeople(dir.file(QStringLiteral("PEOPLE.DBF")), {"Zed", "Anna"});
    Components c(dir.path());
    c.table.Open();
    EXPECT_TRUE(c.table.Active());
    EXPECT_EQ(c.table.Engine().GetString(0), "Anna");  // first row in tag order
    EXPECT_THROW(c.table.SetTableName("other"), EDatabaseError);
    EXPECT_THROW(c.table.SetExclusive(false), EDatabaseError);
    c.apollo.SetOrder(1);
    EXPECT_EQ(c.table.IndexName(), "NAMES");
    EXPECT_THROW(c.apollo.SetOrder(2), EDatabaseError);
    EXPECT_EQ(c.apollo.RecCount(), 2);
    EXPECT_TRUE(c.apollo.Seek("ZED"));
    EXPECT_TRUE(c.apollo.Found());
    EXPECT_FALSE(c.apollo.Seek("ZE"));
    EXPECT_FALSE(c.apollo.Found());
    c.table.Close();
    c.table.SetTableName("nosuch");
    EXPECT_THROW(c.table.Open(), EDatabaseError);
}

TEST(Apollo, MemoWritesJoinThePendingRowUntilItsOnePost)
{
    TempDir dir;
    dbftest::MakePeople(dir.file(QStringLiteral("PEOPLE.DBF")), {});
    Components c(dir.path());
    c.table.Open();
    c.apollo.Insert();
    c.apollo.Replace("C_NAME", 1024, std::string("Anna\0tail", 9));
    const std::string bytes("\0\1\2zero\0", 8);
    c.apollo.PutBlob("M_DATA", bytes.data(), bytes.size());
    const QString file = dir.write(QStringLiteral("note.txt"), std::string("line\r\n\0end", 10));
    c.apollo.Replace("M_NOTE", 8192, QFile::encodeName(file).toStdString());
    EXPECT_THROW(c.apollo.Replace("M_NOTE", 8192, "/no/such/file"), EInOutError);
    // Nothing has reached the files: the row joins the table whole, or not.
    EXPECT_EQ(c.apollo.RecCount(), 0);
    EXPECT_EQ(c.table.Engine().GetState(), dbf::Table::State::Insert);
    EXPECT_EQ(TempDir::read(dir.file(QStringLiteral("PEOPLE.FPT"))).size(), 512u);
    c.table.Post();
    EXPECT_EQ(c.apollo.RecCount(), 1);
    // On a row in browse state a memo write begins the edit.
    c.apollo.PutBlob("M_NOTE", "x", 1);
    EXPECT_EQ(c.table.Engine().GetState(), dbf::Table::State::Edit);
    c.table.Cancel();
    c.table.Close();
    c.table.Open();
    ASSERT_TRUE(c.apollo.Seek("anna"));
    EXPECT_EQ(c.table.Engine().GetString(0), "Anna");
    EXPECT_EQ(c.apollo.GetBlobBytes("M_DATA"), bytes);
    EXPECT_TRUE(c.apollo.BlobToFile("M_NOTE", dir.file(QStringLiteral("out.txt"))));
    EXPECT_EQ(TempDir::read(dir.file(QStringLiteral("out.txt"))), std::string("line\r\n\0end", 10));
    EXPECT_FALSE(c.apollo.BlobToFile("M_NOTE", dir.file(QStringLiteral("no/such/out.txt"))));
}

TEST(Apollo, EveryRowOperationOnAClosedTableRaisesTheSameError)
{
    TempDir dir;
    Components c(dir.path());
    char buffer[4];
    const std::function<void()> ops[] = {
        [&] { c.apollo.Seek("x"); }, [&] { c.apollo.RecCount(); }, [&] { c.apollo.Insert(); },
        [&] { c.table.Edit(); }, [&] { c.table.Post(); }, [&] { c.apollo.GetBlob("M_DATA", buffer, 4); },
        [&] { c.apollo.PutBlob("M_DATA", buffer, 4); }, [&] { c.apollo.Replace("C_NAME", 1024, "x"); },
        [&] { c.apollo.SetOrder(1); },
    };
    for (const auto& op : ops) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.what(), "Cannot perform this operation on a closed dataset");
        }
    }
}
