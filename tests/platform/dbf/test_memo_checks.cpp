// What an open checks of the memo blocks the rows point at, without
// reading the memo file whole: every header of a memo file up to
// HeadersReadUpTo; beyond it every pointer against the file's size and the
// last block's header, a header damaged elsewhere being reported when its
// memo is read.
#include "DbfFixtures.h"
#include "support/TempDir.h"

#include "platform/base/Exceptions.h"
#include "platform/dbf/MemoFile.h"
#include "platform/dbf/RawFile.h"
#include "platform/dbf/Table.h"

#include <QFile>
#include <gtest/gtest.h>

using dbf::Table;
using testsupport::TempDir;

using dbftest::Patch;

namespace {

// The memo block that row Row's M_DATA points at, and where it lies.
qint64 HeaderOf(const QString& dbfPath, int row)
{
    const std::string dbf = TempDir::read(dbfPath);
    // Record length: 1 + 20 + 10 + 10; the header: 32 + 3 * 32 + 1.
    const std::string pointer = dbf.substr(129 + (row - 1) * 41 + 21, 10);
    return std::stoll(pointer) * 64;
}

}  // namespace

TEST(DbfMemoChecks, ADamagedHeaderFailsTheOpenOrItsReadButNeverReadsWrong)
{
    struct Case {
        const char* what;
        std::size_t bigMemo;  // the last row's memo
        bool openFails;
    } const cases[] = {
        {"a small memo file: every header is read", 100, true},
        {"a memo file past the limit: found when read", dbf::MemoFile::HeadersReadUpTo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
        const QString fpt = dir.file(QStringLiteral("PEOPLE.FPT"));
        dbftest::MakePeople(path, {"Anna", "Bert", "Cleo"});
        {
            Table t;
            t.Open(path, true, false);
            t.Go(3);
            t.Edit();
            t.SetMemo(1, std::string(c.bigMemo, 'z'));
            t.Post();
        }
        // Anna's block now claims to run far past the end of the file.
        Patch(fpt, HeaderOf(path, 1) + 4, std::string("\x7f\xff\xff\xff", 4));
        Table t;
        if (c.openFails) {
            EXPECT_THROW(t.Open(path, true, false), EDatabaseError);
            continue;
        }
        ASSERT_NO_THROW(t.Open(path, true, false));
        t.Go(1);
        EXPECT_THROW(t.GetMemo(1), EDatabaseError);
        t.Go(2);
        EXPECT_EQ(t.GetMemo(1), "data:Bert");
        t.Go(3);
        EXPECT_EQ(t.GetMemo(1).size(), c.bigMemo);
    }
}
