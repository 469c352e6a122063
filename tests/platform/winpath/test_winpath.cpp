#include "platform/base/Exceptions.h"
#include "platform/winpath/DriveMap.h"
#include "platform/winpath/WholeFile.h"
#include "platform/winpath/WinPath.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

QString Canonical(const QString& p) { return QFileInfo(p).canonicalFilePath(); }

// Two drives on real folders: E holds a small content tree, C is empty.
class WinPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_cwd = QDir::currentPath();
        m_e = Canonical(m_tmp.path()) + QStringLiteral("/drive-e");
        m_c = Canonical(m_tmp.path()) + QStringLiteral("/drive-c");
        m_tmp.write(QStringLiteral("drive-e/Dravik/Pelmora/pelmora4.dbf"), "table");
        m_tmp.write(QStringLiteral("drive-e/Dravik/Help/Main.HLP"), "help");
        QDir().mkpath(m_c);
        winpath::SetDriveMap({{'E', m_e}, {'c', m_c}});
    }
    void TearDown() override
    {
        QDir::setCurrent(m_cwd);
        winpath::ReloadSettings();
    }
    TempDir m_tmp;
    QString m_cwd, m_e, m_c;
};

}  // namespace

TEST_F(WinPathTest, MapsDrivePathsMatchingEachComponentWithoutCase)
{
    struct Case { const char* path; const char* host; };
    const Case cases[] = {
        {"E:\\Dravik\\Pelmora\\Pelmora4.DBF", "/Dravik/Pelmora/pelmora4.dbf"},
        {"e:/dravik/PELMORA/PELMORA4.dbf", "/Dravik/Pelmora/pelmora4.dbf"},
        {"E:\\Dravik/Help\\\\main.hlp", "/Dravik/Help/Main.HLP"},
        {"E:\\Dravik\\.\\Help\\..\\Pelmora\\", "/Dravik/Pelmora"},
        {"E:\\", ""},
        // A new file keeps its name in the matched folder; below a missing
        // folder everything stays as given.
        {"E:\\DRAVIK\\pelmora\\New File.RTF", "/Dravik/Pelmora/New File.RTF"},
        {"E:\\dravik\\Missing\\Sub\\X.txt", "/Dravik/Missing/Sub/X.txt"},
        // ".." never climbs out of the drive.
        {"E:\\..\\..\\Dravik", "/Dravik"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(winpath::ToHost(c.path), m_e + QString::fromUtf8(c.host)) << c.path;
}

TEST_F(WinPathTest, OfEntriesThatDifferOnlyInCaseTheFirstInNameOrderIsTaken)
{
    for (const char* name : {"twin.txt", "Twin.txt", "TWIN.TXT", "sub/Inner.txt", ".Hidden"})
        m_tmp.write(QStringLiteral("drive-e/Dravik/Twins/") + QString::fromUtf8(name), "x");
    struct Case { const char* path; const char* host; };
    const Case cases[] = {
        {"E:\\dravik\\twins\\tWIN.txt", "/Dravik/Twins/TWIN.TXT"},
        {"E:\\dravik\\twins\\twin.txt", "/Dravik/Twins/twin.txt"},
        {"E:\\DRAVIK\\TWINS\\SUB\\inner.TXT", "/Dravik/Twins/sub/Inner.txt"},
        {"E:\\Dravik\\Twins\\.HIDDEN", "/Dravik/Twins/.Hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(winpath::ToHost(c.path), m_e + QString::fromUtf8(c.host)) << c.path;
}

TEST_F(WinPathTest, FileAndFolderTestsFollowTheMapping)
{
    EXPECT_TRUE(winpath::FileExists("E:\\DRAVIK\\PELMORA\\PELMORA4.DBF"));
    EXPECT_FALSE(winpath::FileExists("E:\\Dravik\\Pelmora"));
    EXPECT_TRUE(winpath::DirectoryExists("e:\\dravik\\pelmora\\"));
    EXPECT_FALSE(winpath::DirectoryExists("E:\\Dravik\\Pelmora\\Pelmora4.DBF"));
    EXPECT_TRUE(winpath::DirectoryExists("C:\\"));
    EXPECT_FALSE(winpath::FileExists(""));
    // A NUL ends the path, as in a C string.
    EXPECT_TRUE(winpath::FileExists(std::string_view("E:\\Dravik\\Help\\Main.HLP\0junk", 27)));
}

TEST_F(WinPathTest, UnmappedDriveNamesNothing)
{
    EXPECT_TRUE(winpath::ToHost("D:\\Dravik\\x.dbf").isEmpty());
    EXPECT_FALSE(winpath::FileExists("D:\\Dravik\\x.dbf"));
    EXPECT_FALSE(winpath::DirectoryExists("D:\\"));
    EXPECT_FALSE(winpath::ForceDirectories("D:\\New"));
    EXPECT_FALSE(winpath::SetCurrentDir("D:\\"));
    EXPECT_EQ(winpath::DriveLetters(), "CE");
}

TEST_F(WinPathTest, HostPathsAreTakenAsTheyStand)
{
    const QString file = m_e + QStringLiteral("/Dravik/Pelmora/pelmora4.dbf");
    EXPECT_EQ(winpath::ToHost(file.toStdString()), file);
    EXPECT_TRUE(winpath::FileExists(file.toStdString()));
    // A folder read from a file may get a backslash appended.
    EXPECT_TRUE(winpath::FileExists((m_e + QStringLiteral("/Dravik\\Pelmora\\pelmora4.dbf")).toStdString()));
}

TEST_F(WinPathTest, RelativePathsUseTheCurrentFolderAndDrive)
{
    ASSERT_TRUE(winpath::SetCurrentDir("e:\\dravik"));
    EXPECT_EQ(winpath::GetCurrentDir(), "E:\\Dravik");
    EXPECT_TRUE(winpath::FileExists("pelmora\\pelmora4.dbf"));
    EXPECT_TRUE(winpath::FileExists("E:Pelmora\\Pelmora4.DBF"));
    EXPECT_TRUE(winpath::DirectoryExists("\\Dravik\\Help"));
    EXPECT_EQ(winpath::ToHost("..\\..\\x"), m_e + QStringLiteral("/x"));
    // A drive other than the current one starts at its root.
    EXPECT_EQ(winpath::ToHost("C:x.txt"), m_c + QStringLiteral("/x.txt"));

    ASSERT_TRUE(winpath::SetCurrentDir("C:\\"));
    EXPECT_EQ(winpath::GetCurrentDir(), "C:\\");
    EXPECT_FALSE(winpath::FileExists("\\Dravik\\Pelmora\\Pelmora4.DBF"));
}

TEST_F(WinPathTest, EachDriveKeepsItsOwnCurrentFolder)
{
    ASSERT_TRUE(winpath::ForceDirectories("C:\\Data"));
    ASSERT_TRUE(winpath::SetCurrentDir("E:\\Dravik\\Help"));
    ASSERT_TRUE(winpath::SetCurrentDir("C:\\Data"));
    // A bare drive names its current folder, not its root.
    EXPECT_TRUE(winpath::FileExists("E:main.hlp"));
    EXPECT_EQ(winpath::ToHost("E:"), m_e + QStringLiteral("/Dravik/Help"));
    EXPECT_EQ(winpath::ToHost("C:x"), m_c + QStringLiteral("/Data/x"));
}

TEST_F(WinPathTest, HostPathsBecomeDrivePathsInsideMappedFolders)
{
    EXPECT_EQ(winpath::FromHost(m_e + QStringLiteral("/Dravik/Pelmora/pelmora4.dbf")),
              "E:\\Dravik\\Pelmora\\pelmora4.dbf");
    EXPECT_EQ(winpath::FromHost(m_e), "E:\\");
    EXPECT_EQ(winpath::FromHost(m_e + QStringLiteral("/Dravik/")), "E:\\Dravik");
    // A sibling whose name only starts like the drive folder is outside it.
    const QString sibling = m_e + QStringLiteral("-other/x");
    EXPECT_EQ(winpath::FromHost(sibling), sibling.toStdString());
    // A drive folder inside another one wins for its own files.
    winpath::SetDriveMap({{'E', m_e}, {'F', m_e + QStringLiteral("/Dravik")}});
    EXPECT_EQ(winpath::FromHost(m_e + QStringLiteral("/Dravik/Help")), "F:\\Help");
}

TEST_F(WinPathTest, ProgramFileIsADrivePathWhenADriveHoldsIt)
{
    winpath::SetProgramFile(m_e + QStringLiteral("/Dravik/corvanta"));
    EXPECT_EQ(winpath::ProgramFileName(), "E:\\Dravik\\corvanta");
    const QString outside = Canonical(m_tmp.path()) + QStringLiteral("/bin/corvanta");
    winpath::SetProgramFile(outside);
    EXPECT_EQ(winpath::ProgramFileName(), outside.toStdString());
    winpath::SetProgramFile(QString());
    EXPECT_EQ(winpath::ProgramFileName(),
              Canonical(QCoreApplication::applicationFilePath()).toStdString());
}

TEST_F(WinPathTest, ProgramStartedThroughALinkOnADriveLiesOnThatDrive)
{
    const QString real = m_tmp.write(QStringLiteral("build/corvanta"), "elf");
    const QString link = m_e + QStringLiteral("/Dravik/corvanta");
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_EQ(winpath::detail::ProgramPath(link, Canonical(real)), "E:\\Dravik\\corvanta");
    // Started by a bare name or from outside the drives: the real file counts.
    EXPECT_EQ(winpath::detail::ProgramPath(QStringLiteral("corvanta"), Canonical(real)),
              Canonical(real).toStdString());
    EXPECT_EQ(winpath::detail::ProgramPath(real, real), real.toStdString());
}

TEST_F(WinPathTest, DriveFolderGivenThroughALinkMapsBothWays)
{
    const QString alias = Canonical(m_tmp.path()) + QStringLiteral("/alias-e");
    ASSERT_TRUE(QFile::link(m_e, alias));
    winpath::SetDriveMap({{'E', alias}});
    EXPECT_EQ(winpath::FromHost(alias + QStringLiteral("/Dravik")), "E:\\Dravik");
    EXPECT_EQ(winpath::FromHost(m_e + QStringLiteral("/Dravik")), "E:\\Dravik");
    EXPECT_TRUE(winpath::FileExists("E:\\Dravik\\Pelmora\\Pelmora4.DBF"));
    ASSERT_TRUE(winpath::SetCurrentDir("E:\\Dravik"));
    EXPECT_EQ(winpath::GetCurrentDir(), "E:\\Dravik");
}

TEST_F(WinPathTest, FileOperationsWorkThroughTheMapping)
{
    EXPECT_TRUE(winpath::ForceDirectories("C:\\Data\\Document\\Old"));
    EXPECT_TRUE(QFileInfo(m_c + QStringLiteral("/Data/Document/Old")).isDir());
    EXPECT_FALSE(winpath::CreateDir("C:\\data\\document"));  // exists already
    EXPECT_FALSE(winpath::CreateDir("C:\\None\\Sub"));        // parent missing
    EXPECT_TRUE(winpath::CreateDir("C:\\DATA\\Work"));
    EXPECT_TRUE(QFileInfo(m_c + QStringLiteral("/Data/Work")).isDir());

    m_tmp.write(QStringLiteral("drive-c/Data/a.txt"), "a");
    m_tmp.write(QStringLiteral("drive-c/Data/b.txt"), "b");
    EXPECT_FALSE(winpath::RenameFile("C:\\Data\\A.TXT", "C:\\Data\\B.TXT"));
    EXPECT_EQ(TempDir::read(m_c + QStringLiteral("/Data/b.txt")), "b");
    EXPECT_TRUE(winpath::RenameFile("C:\\Data\\A.TXT", "C:\\Data\\Document\\Moved.txt"));
    EXPECT_EQ(TempDir::read(m_c + QStringLiteral("/Data/Document/Moved.txt")), "a");

    EXPECT_FALSE(winpath::DeleteFile("C:\\Data\\Document"));  // a folder
    EXPECT_TRUE(winpath::DeleteFile("c:\\data\\B.TXT"));
    EXPECT_FALSE(QFileInfo::exists(m_c + QStringLiteral("/Data/b.txt")));
    EXPECT_FALSE(winpath::DeleteFile("c:\\data\\B.TXT"));
}

TEST(WinPathSettings, ReadsTheDriveMapAndWindowsFolderFromTheEnvironment)
{
    TempDir tmp;
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    qputenv("CORVANTA_DRIVES", (QStringLiteral("e=") + root + QStringLiteral("/e/; C:=") + root
                                + QStringLiteral(";bad;XY=/x;D=;7=/y")).toUtf8());
    qputenv("CORVANTA_WINDIR", "C:\\WINNT\\");
    winpath::ReloadSettings();
    EXPECT_EQ(winpath::DriveLetters(), "CE");
    EXPECT_EQ(winpath::DriveRoot('e'), root + QStringLiteral("/e"));
    EXPECT_EQ(winpath::DriveRoot('C'), root);
    EXPECT_EQ(winpath::WindowsFolder(), "C:\\WINNT");

    qunsetenv("CORVANTA_DRIVES");
    qunsetenv("CORVANTA_WINDIR");
    winpath::ReloadSettings();
    EXPECT_EQ(winpath::DriveLetters(), "");
    EXPECT_EQ(winpath::WindowsFolder(), "C:\\WINDOWS");
    winpath::SetWindowsFolder("/etc/corvanta/");
    EXPECT_EQ(winpath::WindowsFolder(), "/etc/corvanta");
    winpath::SetWindowsFolder("E:\\");
    EXPECT_EQ(winpath::WindowsFolder(), "E:\\");
    winpath::ReloadSettings();
}

TEST_F(WinPathTest, AWholeFileIsWrittenOnlyUnderANameWindowsTakes)
{
    struct Case {
        const char* name;
        bool valid;
    } const cases[] = {
        {"C:\\Will.RTF", true},          {"C:Will.RTF", true},
        {"C:\\Old Will (2).RTF", true},  {"C:\\*.RTF", false},
        {"C:\\Will?.RTF", false},        {"C:\\\"Will\".RTF", false},
        {"C:\\<Will>.RTF", false},       {"C:\\Will|.RTF", false},
        {"C:\\Wi:ll.RTF", false},        {"C:\\Will\t.RTF", false},
        {"C:\\", false},                 {"", false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(winpath::ValidFileName(k.name), k.valid) << k.name;
        if (k.valid) {
            EXPECT_NO_THROW(winpath::WriteWholeFile(k.name, "x")) << k.name;
        } else {
            EXPECT_THROW(winpath::WriteWholeFile(k.name, "x"), EInOutError) << k.name;
        }
    }
    // Only the good names reached the drive ("C:Will.RTF" is the root's Will.RTF).
    EXPECT_EQ(QDir(m_c).entryList(QDir::Files),
              (QStringList{QStringLiteral("Old Will (2).RTF"), QStringLiteral("Will.RTF")}));
}
