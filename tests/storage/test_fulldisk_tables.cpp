// The user table's files written whole onto a full disk (the full-disk
// shim): an index that the open rebuilds, and a new table made by the
// content builder over an old one. At every write point, and with little
// room, each write either fails with the table error and leaves every file
// byte for byte as it was, or leaves a whole table that the engine,
// python3-dbf and perl's XBase read; nothing is left beside the files.
#include "TablesFixture.h"
#include "UserRows.h"

#include "platform/dbf/Table.h"
#include "storage/MainRecBlocks.h"
#include "support/fulldisk/FullDisk.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using storagetest::EngineRows;
using storagetest::PerlRows;
using storagetest::PythonRows;
using storagetest::Rows;
using namespace testsupport;

namespace {

const char* const Files[] = {"kVoxUser.DBF", "kVoxUser.FPT", "kVoxUser.CDX"};

void CopyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const QString& folder)
{
    Snapshot files;
    for (const char* name : Files)
        files[name] = TempDir::read(QDir(folder).filePath(QString::fromLatin1(name)));
    return files;
}

// The files that differ between two snapshots, by name.
std::string Changed(const Snapshot& now, const Snapshot& before)
{
    std::string names;
    for (const auto& [name, bytes] : now)
        if (before.at(name) != bytes)
            names += name + " ";
    return names;
}

// The names in a folder, to compare: nothing left beside the files.
std::string Names(const QString& folder)
{
    return FilesIn(folder).join(QLatin1Char(' ')).toStdString();
}

class FullDiskTablesTest : public storagetest::TablesTest {
protected:
    QString cdx() const { return userFile("kVoxUser.CDX"); }

    void Add(int i)
    {
        const std::string name = "Person " + std::to_string(100 + i) + " Q Tester";
        for (int n = 1; n <= 5; ++n)
            dir.write(QStringLiteral("users/kVoxTmp%1.TXT").arg(n), "Long text " + std::to_string(n) + " of " + name);
        std::string user = "user block of " + name, party = "party block of " + name;
        user.resize(UserBlockSize, '\0');
        party.resize(PartyBlockSize, '\0');
        AddUser(name, user.data(), party.data(), "kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT", "kVoxTmp4.TXT",
                "kVoxTmp5.TXT", UserDataFolder);
    }

    // The rows, as all three readers read them alike.
    Rows ReadByAll(const QString& folder)
    {
        const Rows rows = EngineRows(folder);
        EXPECT_EQ(PythonRows(folder), rows);
        EXPECT_EQ(PerlRows(folder), rows);
        return rows;
    }
};

}  // namespace

TEST_F(FullDiskTablesTest, AnIndexRebuiltAtTheOpenIsWrittenWholeOrTheOpenFailsAndChangesNothing)
{
    OpenUsers();
    for (int i = 0; i < 40; ++i)
        Add(i);
    FreeUserTable();
    const QString sound = dir.file(QStringLiteral("sound"));
    CopyFolder(users(), sound);
    struct Damage {
        const char* what;
        std::function<void()> make;
    } const damages[] = {
        {"an index left marked by a change cut short",
         [&] {
             QFile f(cdx());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(dbf::CompoundIndex::ChangingMarkAt);
             f.write("\x01", 1);
         }},
        {"an index older than the table's last row",
         [&] {
             const std::string before = TempDir::read(cdx());
             OpenUsers();
             Add(40);
             FreeUserTable();
             dir.write(QStringLiteral("users/kVoxUser.CDX"), before);
         }},
    };
    const std::string refused = "Unable to open " + UserDataFolder + "kVoxUser.DBF"
                                + "  Usually caused by a dirty CD-ROM disc or drive.";
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        const QString damaged = dir.file(QStringLiteral("damaged"));
        CopyFolder(sound, users());
        d.make();
        CopyFolder(users(), damaged);
        const Snapshot before = Take(damaged);
        const Rows want = ReadByAll(damaged);
        const long points = [&] {
            FullDisk count("kVoxUser", {});
            OpenUsers();
            return count.Points();
        }();
        FreeUserTable();
        ASSERT_NE(Take(users()).at("kVoxUser.CDX"), before.at("kVoxUser.CDX")) << "the open rebuilt nothing";
        ASSERT_GE(points, 4) << "the syncs, the new index's write, its sync and its rename";
        for (const FullDiskCase& c : FullDiskCases(points, {0, 1024})) {
            SCOPED_TRACE(c.Name());
            CopyFolder(damaged, users());
            std::string error, reason;
            bool failed = false;
            {
                FullDisk disk("kVoxUser", c);
                try {
                    OpenUsers();
                } catch (const EDbfOpenError& e) {
                    error = e.Message();
                    reason = e.SysMsg;
                }
                failed = disk.Failed();
            }
            FreeUserTable();
            EXPECT_EQ(Names(users()), Names(damaged));
            if (!error.empty()) {
                EXPECT_TRUE(failed);
                EXPECT_EQ(error, refused);
                EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
                EXPECT_EQ(Changed(Take(users()), before), "") << "the open failed, yet the files changed";
                continue;
            }
            // What the disk failed after the rename (the old file's close) changes nothing.
            EXPECT_EQ(ReadByAll(users()), want);
            // The index on the disk is whole and current: the next open keeps it.
            const std::string index = TempDir::read(cdx());
            OpenUsers();
            FreeUserTable();
            EXPECT_EQ(TempDir::read(cdx()), index);
        }
    }
}

// "corvanta-content users --force" replaces a user table with an empty one
// all at once, or not at all.
TEST_F(FullDiskTablesTest, ANewTableOverAnOldOneIsMadeWholeOrTheOldOneStays)
{
    OpenUsers();
    for (int i = 0; i < 3; ++i)
        Add(i);
    FreeUserTable();
    const Snapshot old = Take(users());
    const Rows oldRows = ReadByAll(users());
    ASSERT_EQ(oldRows.size(), 3u);
    const QString pristine = dir.file(QStringLiteral("pristine"));
    CopyFolder(users(), pristine);
    const QStringList args{QStringLiteral("users"), QStringLiteral("--out"), users(), QStringLiteral("--force")};
    const ProgramOnFullDisk clean = RunOnFullDisk(QStringLiteral(CORVANTA_CONTENT_TOOL), args, "kVoxUser", {});
    ASSERT_EQ(clean.ExitCode, 0) << clean.Err.toStdString();
    EXPECT_GE(clean.Points, 9) << "three files, each written, synced and renamed";
    const Snapshot made = Take(users());
    EXPECT_TRUE(ReadByAll(users()).empty());
    for (const FullDiskCase& c : FullDiskCases(clean.Points, {0, 600})) {
        SCOPED_TRACE(c.Name());
        CopyFolder(pristine, users());
        const ProgramOnFullDisk run = RunOnFullDisk(QStringLiteral(CORVANTA_CONTENT_TOOL), args, "kVoxUser", c);
        EXPECT_EQ(Names(users()), Names(pristine));
        const Snapshot now = Take(users());
        if (run.ExitCode != 0) {
            EXPECT_TRUE(run.Failed);
            EXPECT_TRUE(run.Err.contains("No space left on device")) << run.Err.toStdString();
            EXPECT_EQ(Changed(now, old), "") << "the tool failed, yet the old table changed";
            EXPECT_EQ(ReadByAll(users()), oldRows);
            continue;
        }
        EXPECT_FALSE(run.Failed) << "the disk failed the new table, yet the tool succeeded";
        // The same files but for the date in the table's header.
        EXPECT_EQ(now.at("kVoxUser.FPT"), made.at("kVoxUser.FPT"));
        EXPECT_EQ(now.at("kVoxUser.CDX"), made.at("kVoxUser.CDX"));
        EXPECT_EQ(now.at("kVoxUser.DBF").size(), made.at("kVoxUser.DBF").size());
        EXPECT_TRUE(ReadByAll(users()).empty());
    }
}
