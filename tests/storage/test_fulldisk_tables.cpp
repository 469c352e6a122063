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

namespace {

// A table's rows as the engine, python3-dbf and perl's XBase read it, all
// alike: the first field, then every memo in hexadecimal; the engine finds
// each row through the first tag as well.
Rows TableRows(const QString& dbfPath)
{
    const Rows rows = storagetest::EngineTableRows(dbfPath);
    EXPECT_EQ(storagetest::PythonTableRows(dbfPath), rows);
    EXPECT_EQ(storagetest::PerlTableRows(dbfPath), rows);
    return rows;
}

}  // namespace

// The content builder makes a table over an old one (the forms table, or
// an empty user table with --force) all at once, or not at all.
TEST_F(FullDiskTablesTest, ANewTableOverAnOldOneIsMadeWholeOrTheOldOneStays)
{
    OpenUsers();
    for (int i = 0; i < 3; ++i)
        Add(i);
    FreeUserTable();
    const QString manifest = dir.write(QStringLiteral("manifest.tsv"),
                                       "M&DONE\tone.rtf\t121\nM&DTWO\ttwo.rtf\t-\n");
    dir.write(QStringLiteral("one.rtf"), "{\\rtf1 The first form for [UserFullName].\\par}");
    dir.write(QStringLiteral("two.rtf"), "{\\rtf1 The second form of [UserAddrCity].\\par}");
    struct Make {
        const char* what;
        QStringList args;
        QString folder;
        std::string table;  // the base name of its files
        std::size_t rows;   // in the new table
    } const makes[] = {
        {"an empty user table", {QStringLiteral("users"), QStringLiteral("--out"), users(), QStringLiteral("--force")},
         users(), "kVoxUser", 0},
        {"the forms table",
         {QStringLiteral("forms"), QStringLiteral("--templates"), dir.path(), QStringLiteral("--manifest"), manifest,
          QStringLiteral("--out"), data()},
         data(), "Pelmora4", 2},
    };
    for (const Make& m : makes) {
        SCOPED_TRACE(m.what);
        const QString dbfPath = QDir(m.folder).filePath(QString::fromStdString(m.table) + QStringLiteral(".DBF"));
        auto take = [&] {
            Snapshot files;
            for (const char* ext : {".DBF", ".FPT", ".CDX"})
                files[ext] = TempDir::read(QDir(m.folder).filePath(QString::fromStdString(m.table + ext)));
            return files;
        };
        const Snapshot old = take();
        const Rows oldRows = TableRows(dbfPath);
        ASSERT_GE(oldRows.size(), 3u);
        const QString pristine = dir.file(QStringLiteral("pristine"));
        CopyFolder(m.folder, pristine);
        const QString tool = QStringLiteral(CORVANTA_CONTENT_TOOL);
        const ProgramOnFullDisk clean = RunOnFullDisk(tool, m.args, m.table, {});
        ASSERT_EQ(clean.ExitCode, 0) << clean.Err.toStdString();
        EXPECT_GE(clean.Points, 9) << "three files, each written, synced and renamed";
        const Rows made = TableRows(dbfPath);
        EXPECT_EQ(made.size(), m.rows);
        for (const FullDiskCase& c : FullDiskCases(clean.Points, {0, 600})) {
            SCOPED_TRACE(c.Name());
            CopyFolder(pristine, m.folder);
            const ProgramOnFullDisk run = RunOnFullDisk(tool, m.args, m.table, c);
            EXPECT_EQ(Names(m.folder), Names(pristine));
            if (run.ExitCode != 0) {
                EXPECT_TRUE(run.Failed);
                EXPECT_TRUE(run.Err.contains("No space left on device")) << run.Err.toStdString();
                EXPECT_EQ(Changed(take(), old), "") << "the tool failed, yet the old table changed";
                EXPECT_EQ(TableRows(dbfPath), oldRows);
                continue;
            }
            EXPECT_FALSE(run.Failed) << "the disk failed the new table, yet the tool succeeded";
            EXPECT_EQ(TableRows(dbfPath), made);
        }
    }
}
