// Whole-file writes onto a full disk (the full-disk shim) and the file
// they replace: its permissions, a link to it.
#include "platform/base/Exceptions.h"
#include "platform/base/WholeWrite.h"
#include "platform/winpath/DriveMap.h"
#include "platform/winpath/WholeFile.h"
#include "platform/winpath/WinPath.h"

#include "support/TempDir.h"
#include "support/fulldisk/FullDisk.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override { winpath::SetDriveMap({{'C', dir.path()}}); }
    void TearDown() override { winpath::ReloadSettings(); }

    // Writes Bytes over the file on a disk full as the case says.
    SaveOnFullDisk Save(const FullDiskCase& c, const QByteArray& bytes)
    {
        SaveOnFullDisk save;
        {
            FullDisk disk("Will.RTF", c);
            try {
                winpath::WriteWholeFile("C:\\Will.RTF", bytes);
            } catch (const EInOutError& e) {
                save.Error = e.Message();
            }
            save.Failed = disk.Failed();
        }
        save.Bytes = TempDir::read(dir.file(QStringLiteral("Will.RTF")));
        save.Folder = FilesIn(dir.path());
        return save;
    }
    TempDir dir;
};

}  // namespace

// Under the 16 KiB that a buffered write holds back, and over it.
TEST_F(WholeFile, OnAFullDiskTheOldFileStaysByteForByteOrTheNewOneIsWhole)
{
    const std::string old(3000, 'o');
    for (const int size : {5352, 40000}) {
        const QByteArray bytes(size, 'n');
        dir.write(QStringLiteral("Will.RTF"), old);
        const long points = [&] {
            FullDisk count("Will.RTF", {});
            winpath::WriteWholeFile("C:\\Will.RTF", bytes);
            return count.Points();
        }();
        ASSERT_GE(points, 3) << "a write, the sync and the rename at least";
        for (const FullDiskCase& c : FullDiskCases(points, {-1, 0, 4096})) {
            dir.write(QStringLiteral("Will.RTF"), old);
            EXPECT_TRUE(KeptOrWholeNew(Save(c, bytes), old, bytes.toStdString(),
                                       "Cannot write file \"C:\\Will.RTF\": No space left on device",
                                       {QStringLiteral("Will.RTF")}))
                << size << " bytes, " << c.Name();
        }
    }
}

// A durable write syncs the new file before its rename; a work file's
// does not. Either is checked at each of its write points and keeps the
// old file when one fails, with no room or with 4 KiB left.
TEST_F(WholeFile, EachKindOfWriteIsCheckedAtEveryPointAndOnlyAWorkFileGoesUnsynced)
{
    const QString file = dir.file(QStringLiteral("Work.TXT"));
    const std::string old = "What the file held.", bytes(6000, 'n');
    struct Kind {
        vcl::TWriteKind kind;
        std::vector<std::string> points;
    } const kinds[] = {
        {vcl::TWriteKind::Durable, {"write", "fsync", "close", "rename"}},
        {vcl::TWriteKind::Scratch, {"write", "close", "rename"}},
    };
    for (const Kind& k : kinds) {
        dir.write(QStringLiteral("Work.TXT"), old);
        EXPECT_EQ(WritePointsOf("Work.TXT", [&] { EXPECT_EQ(vcl::WriteFileWhole(file, bytes, k.kind), 0); }),
                  k.points);
        for (const FullDiskCase& c : FullDiskCases(static_cast<long>(k.points.size()), {0, 4096})) {
            dir.write(QStringLiteral("Work.TXT"), old);
            SaveOnFullDisk save;
            {
                FullDisk disk("Work.TXT", c);
                const int error = vcl::WriteFileWhole(file, bytes, k.kind);
                save.Error = error == 0 ? std::string() : vcl::WriteErrorText(error);
                save.Failed = disk.Failed();
            }
            save.Bytes = TempDir::read(file);
            save.Folder = FilesIn(dir.path());
            EXPECT_TRUE(KeptOrWholeNew(save, old, bytes, "No space left on device", {QStringLiteral("Work.TXT")}))
                << k.points.size() << " points, " << c.Name();
        }
    }
}

TEST_F(WholeFile, AReplacedFileKeepsItsPermissionsAndALinkStaysALink)
{
    const QString target = dir.write(QStringLiteral("Target.RTF"), "old");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(QFile::link(target, dir.file(QStringLiteral("Link.RTF"))));
    winpath::WriteWholeFile("C:\\Link.RTF", "new");
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("Link.RTF"))).isSymLink());
    EXPECT_EQ(TempDir::read(target), "new");
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(QFile::encodeName(target).toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A new file is an ordinary one, and nothing is left beside it.
    winpath::WriteWholeFile("C:\\New.RTF", "");
    EXPECT_EQ(TempDir::read(dir.file(QStringLiteral("New.RTF"))), "");
    EXPECT_EQ(FilesIn(dir.path()),
              (QStringList{QStringLiteral("Link.RTF"), QStringLiteral("New.RTF"), QStringLiteral("Target.RTF")}));
}
