// Crash injection: the writing process is killed at every write, sync and
// rename of the user table's files while it adds a user and while it saves
// a changed one. After each kill the table, memo and index open with the
// engine and with Debian's python3-dbf, and hold the old rows and either
// the old or the whole new row; the user can then be added or saved again.
#include "TablesFixture.h"
#include "UserRows.h"

#include "platform/dbf/Table.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>
#include <set>

using storagetest::EngineRows;
using storagetest::PythonRows;
using storagetest::Rows;
using testsupport::TempDir;

namespace {

struct WriterRun {
    bool killed = false;
    int exitCode = 0;
};

// The writer in Folder, killed before write point At (0: never); its
// points are logged to Log when given.
WriterRun Write(const char* mode, const QString& folder, long at, const QString& log = QString(),
                bool again = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CRASH_SHIM));
    env.insert(QStringLiteral("CORVANTA_CRASH_MATCH"), QStringLiteral("kVoxUser"));
    env.insert(QStringLiteral("CORVANTA_CRASH_AT"), QString::number(at));
    if (!log.isEmpty())
        env.insert(QStringLiteral("CORVANTA_CRASH_LOG"), log);
    p.setProcessEnvironment(env);
    QStringList args{QString::fromLatin1(mode), folder};
    if (again)
        args << QStringLiteral("again");
    p.start(QStringLiteral(CRASH_WRITER), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode()};
}

void CopyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

struct Point {
    std::string op, file;
    long long offset = 0;
};

std::vector<Point> ReadLog(const QString& log)
{
    std::vector<Point> points;
    for (const QByteArray& line : TempDir::read(log).empty() ? QList<QByteArray>()
                                                             : QByteArray::fromStdString(TempDir::read(log)).split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() >= 5)
            points.push_back({w[1].toStdString(), w[2].toStdString(), w[3].toLongLong()});
    }
    return points;
}

// Each write that depends on others finds them synced: a record after the
// memo blocks it points at, the header's count after the record, the index
// rename after the table and the new index.
void ExpectSyncedInOrder(const std::vector<Point>& points)
{
    std::set<std::string> dirty;
    for (const Point& p : points) {
        SCOPED_TRACE(p.op + " " + p.file + " " + std::to_string(p.offset));
        const bool dbf = p.file == "kVoxUser.DBF";
        if (p.op == "pwrite" && dbf && p.offset > 0) {
            EXPECT_FALSE(dirty.count("kVoxUser.FPT")) << "record before its memos are on the disk";
        }
        if (p.op == "pwrite" && dbf && p.offset == 0) {
            EXPECT_FALSE(dirty.count("kVoxUser.DBF")) << "count before the record is on the disk";
        }
        if (p.op == "rename") {
            EXPECT_TRUE(dirty.empty()) << "index renamed before what it names is on the disk";
        }
        if (p.op == "pwrite" || p.op == "write")
            dirty.insert(p.file);
        if (p.op == "fdatasync" || p.op == "fsync")
            dirty.erase(p.file);
        if (p.op == "rename")
            dirty.erase(p.file + ".new");
    }
}

class CrashInjectionTest : public storagetest::TablesTest {
protected:
    // The user table with two users, as the content builder adds them.
    void SetUp() override
    {
        TablesTest::SetUp();
        AddRow("Fred", "Lee", {QStringLiteral("MiddleName=M"), QStringLiteral("DateOfBirth=03/07/1961"),
                               QStringLiteral("NameOfParty2=Jane Doe"), QStringLiteral("UserAddrCity=Old Town")});
        AddRow("Ann", "Example", {QStringLiteral("UserAddrZip=12345-6789")});
        CopyFolder(users(), pristine());
    }
    QString pristine() const { return dir.file(QStringLiteral("pristine")); }

    // Kills the writer at each of its points in turn; the number of points.
    int KillAtEveryPoint(const char* mode, const std::string& changedRow)
    {
        const QString log = dir.file(QStringLiteral("points.log"));
        QFile::remove(log);
        const WriterRun whole = Write(mode, users(), 0, log);
        EXPECT_FALSE(whole.killed);
        EXPECT_EQ(whole.exitCode, 0);
        const std::vector<Point> points = ReadLog(log);
        ExpectSyncedInOrder(points);
        const Rows before = EngineRows(pristine()), after = EngineRows(users());
        EXPECT_EQ(PythonRows(users()), after);
        EXPECT_NE(before, after);
        EXPECT_TRUE(after.count(changedRow));
        for (std::size_t at = 1; at <= points.size(); ++at) {
            SCOPED_TRACE("killed before point " + std::to_string(at) + ": " + points[at - 1].op + " "
                         + points[at - 1].file);
            CopyFolder(pristine(), users());
            EXPECT_TRUE(Write(mode, users(), static_cast<long>(at)).killed);
            Rows now;
            EXPECT_NO_THROW(now = EngineRows(users()));
            EXPECT_TRUE(now == before || now == after);
            EXPECT_EQ(PythonRows(users()), now);
            // The next start writes the change whole, and only once.
            const WriterRun again = Write(mode, users(), 0, QString(), true);
            EXPECT_FALSE(again.killed);
            EXPECT_EQ(again.exitCode, 0);
            EXPECT_EQ(EngineRows(users()), after);
            if (HasFailure())
                break;
        }
        return static_cast<int>(points.size());
    }
};

}  // namespace

TEST_F(CrashInjectionTest, AKillAtAnyWriteOfAddingAUserLeavesTheOldRowsOrTheWholeNewRow)
{
    const int points = KillAtEveryPoint("add", "New Q Person");
    EXPECT_GE(points, 8);
    std::printf("adding a user: %d write points tried\n", points);
}

TEST_F(CrashInjectionTest, AKillAtAnyWriteOfSavingAChangedUserLeavesTheOldRowOrTheWholeNewOne)
{
    const int points = KillAtEveryPoint("save", "Fred M Lee");
    EXPECT_GE(points, 4);
    std::printf("saving a changed user: %d write points tried\n", points);
}
