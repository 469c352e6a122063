#include "DbfFixtures.h"
#include "support/TempDir.h"

#include "platform/base/Exceptions.h"
#include "platform/dbf/Table.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using dbf::Table;
using testsupport::TempDir;

namespace {

// Runs flock(1) on the file: exit 0 when it got the lock at once.
int TryLockFromAnotherProcess(const QString& path, bool shared)
{
    QStringList args{shared ? QStringLiteral("-s") : QStringLiteral("-x"), QStringLiteral("-n"), path,
                     QStringLiteral("true")};
    QProcess p;
    p.start(QStringLiteral("flock"), args);
    p.waitForFinished(10000);
    return p.exitCode();
}

}  // namespace

TEST(DbfLocking, ExclusiveOpenShutsOutEveryOtherOpen)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    dbftest::MakePeople(path, {"Anna"});
    Table first;
    first.Open(path, true, false);
    Table second;
    EXPECT_THROW(second.Open(path, true, false), EDatabaseError);
    EXPECT_THROW(second.Open(path, false, true), EDatabaseError);
    EXPECT_FALSE(second.Active());
    EXPECT_NE(TryLockFromAnotherProcess(path, true), 0);
    first.Close();
    EXPECT_EQ(TryLockFromAnotherProcess(path, false), 0);
    second.Open(path, true, false);
    EXPECT_TRUE(second.Active());
}

TEST(DbfLocking, ATableHeldByAnotherProcessFailsToOpen)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    dbftest::MakePeople(path, {"Anna"});
    QProcess holder;
    holder.start(QStringLiteral("flock"), {QStringLiteral("-s"), path, QStringLiteral("sleep"),
                                           QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    // Wait until the holder has the lock: an exclusive try then fails.
    for (int i = 0; i < 100 && TryLockFromAnotherProcess(path, false) == 0; ++i)
        QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.05")});
    Table t;
    EXPECT_THROW(t.Open(path, true, false), EDatabaseError);
    t.Open(path, false, true);  // a shared, read-only open goes along
    EXPECT_TRUE(t.Active());
    holder.kill();
    holder.waitForFinished();
}
