// The demo installation of the run script: the program started from it finds
// its disc, the forms table, the content and the user table, and a second
// run keeps the user's data.
#include "ContentFiles.h"

#include "platform/base/Codec.h"
#include "platform/winpath/WinPath.h"
#include "storage/Settings.h"
#include "support/program/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct DemoSettings {
    QString drives, windir, program;
};

// Runs the run script's layout step as the run script does, and answers the
// settings it hands to the program.
DemoSettings LayOut(const QString& demoDir, bool fresh = false)
{
    const QString script = testsupport::sourcePath(QStringLiteral("tools/demo-drive"));
    const QString call = QStringLiteral("eval \"$('%1' %2 '%3')\" && printf '%s\\n' \"$CORVANTA_DRIVES\" "
                                        "\"$CORVANTA_WINDIR\" \"$CORVANTA_PROGRAM\"")
                             .arg(script, fresh ? QStringLiteral("--fresh") : QString(),
                                  QStringLiteral(CORVANTA_BINARY_DIR));
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_DEMO_DIR"), demoDir);
    sh.setProcessEnvironment(env);
    sh.start(QStringLiteral("bash"), {QStringLiteral("-c"), call});
    EXPECT_TRUE(sh.waitForFinished(60000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    const QStringList lines = QString::fromLocal8Bit(sh.readAllStandardOutput()).split(QLatin1Char('\n'));
    EXPECT_GE(lines.size(), 3);
    return lines.size() >= 3 ? DemoSettings{lines[0], lines[1], lines[2]} : DemoSettings{};
}

// The installation lookup sets the program's folders: the shared fixture
// puts them back.
class DemoDrive : public testsupport::ProgramTest {
protected:
    void Use(const DemoSettings& s)
    {
        winpath::SetDriveMap(s.drives);
        winpath::SetWindowsFolder(vcl::FromQ(s.windir));
        winpath::SetProgramFile(s.program);
    }
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(DemoDrive, ProgramStartsAsIfInstalledFromItsDisc)
{
    Use(LayOut(dir.file(QStringLiteral("demo"))));
    const std::string program = winpath::ProgramFileName();
    ASSERT_EQ(program.rfind("E:\\Dravik\\", 0), 0u) << program;
    for (const char* file : {"E:\\Dravik\\Pelmora\\Pelmora4.DBF", "E:\\Dravik\\Video\\Welcome.avi",
                             "E:\\Dravik\\Images\\BakgdSm4.bmp", "E:\\Dravik\\Help\\Mirelda.hlp"})
        EXPECT_TRUE(winpath::FileExists(file)) << file;

    InstallIniPathResolver();
    FindInstallation();
    EXPECT_TRUE(UserTableFound);
    EXPECT_EQ(UserDataFolder, "C:\\Corvanta\\");
    EXPECT_TRUE(winpath::DirectoryExists("C:\\Corvanta\\Document"));
}

TEST_F(DemoDrive, SecondRunKeepsTheUsersDataAndFreshStartsAfresh)
{
    const QString demo = dir.file(QStringLiteral("demo"));
    Use(LayOut(demo));
    const QString userTable = winpath::ToHost("C:\\Corvanta\\kVoxUser.DBF");
    const QString settings = winpath::ToHost("C:\\Corvanta\\Dravik.ini");
    ASSERT_TRUE(QFile::exists(userTable));
    // What a session leaves behind: a changed table and a settings file.
    const std::string table = testsupport::TempDir::read(userTable) + "changed";
    QFile t(userTable);
    ASSERT_TRUE(t.open(QIODevice::Append));
    t.write("changed");
    t.close();
    QFile s(settings);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("[Corvanta]\nFirstName=Ada\n");
    s.close();

    LayOut(demo);
    EXPECT_EQ(testsupport::TempDir::read(userTable), table);
    EXPECT_TRUE(QFile::exists(settings));

    LayOut(demo, true);
    EXPECT_NE(testsupport::TempDir::read(userTable), table);
    EXPECT_TRUE(QFile::exists(userTable));
    EXPECT_FALSE(QFile::exists(settings));
}
