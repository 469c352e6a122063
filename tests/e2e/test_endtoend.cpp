// The whole road, as a person takes it: the built program started as a
// process of its own on a virtual display, on a fresh demo installation,
// driven with keys and clicks from outside; then a second start, and the
// user table read with Debian's python3-dbf.
#include "XSession.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString MainTitle = QStringLiteral("Corvanta, Kyr:  Marriage & Divorce");

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Ok()) << "Xvfb did not start";
        QProcess demo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANTA_DEMO_DIR"), root.path());
        demo.setProcessEnvironment(env);
        demo.start(QStringLiteral(CORVANTA_SOURCE_DIR "/tools/demo-drive"),
                   {QStringLiteral("--fresh"), QStringLiteral(CORVANTA_BINARY_DIR)});
        demo.waitForFinished(120000);
        ASSERT_TRUE(QFile::exists(UserData() + QStringLiteral("/kVoxUser.DBF")));
    }

    QString UserData() const { return root.file(QStringLiteral("c/Corvanta")); }
    QString Program() const { return root.file(QStringLiteral("e/Dravik/corvanta")); }

    // Starts the installed program on the virtual display.
    void Start()
    {
        QProcessEnvironment env = x.Environment();
        env.insert(QStringLiteral("CORVANTA_DRIVES"), QStringLiteral("C=%1;E=%2").arg(root.file(QStringLiteral("c")),
                                                                                       root.file(QStringLiteral("e"))));
        env.insert(QStringLiteral("CORVANTA_WINDIR"), QStringLiteral("C:\\Windows"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(Program(), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // Ends the program with File > Exit and waits for the process.
    void Exit(const QString& main)
    {
        x.Keys(main, {QStringLiteral("alt+f")});
        x.Keys(main, {QStringLiteral("x")});
        ASSERT_TRUE(e2e::WaitForEnd(program, 20000)) << "the program did not end after File > Exit";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    }

    // The full name of each row of the user table, as python3-dbf reads it.
    QStringList UserNames() const
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import dbf, sys\nt = dbf.Table(sys.argv[1]); t.open()\n"
                                "for r in t: print(r.c_fullname.rstrip())\n"),
                 UserData() + QStringLiteral("/kVoxUser.DBF")});
        p.waitForFinished(60000);
        return QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    e2e::XSession x;
    testsupport::TempDir root;
    QProcess program;
};

TEST_F(EndToEnd, ANewUserStartsWorksAndComesBackKnown)
{
    Start();
    // The disclaimer: name and birth date typed, then Accept.
    const QString disclaimer = x.WaitForWindow(QStringLiteral("Corvanta, Disclaimer"));
    ASSERT_FALSE(disclaimer.isEmpty()) << "no disclaimer";
    x.Keys(disclaimer, {});
    x.Type(QStringLiteral("Ann"));
    x.Keys(disclaimer, {QStringLiteral("Tab"), QStringLiteral("Tab")});
    x.Type(QStringLiteral("Lee"));
    x.Keys(disclaimer, {QStringLiteral("Tab")});
    x.Type(QStringLiteral("03071961"));
    EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-0-disclaimer.png")));
    x.Keys(disclaimer, {QStringLiteral("alt+a")});
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Corvanta, Disclaimer")));

    const QString welcome = x.WaitForWindow(QStringLiteral("Welcome to Corvanta!"));
    ASSERT_FALSE(welcome.isEmpty()) << "no welcome box for a new user";
    EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-1-welcome.png")));
    x.Keys(welcome, {QStringLiteral("Return")});

    const QString start = x.WaitForWindow(QStringLiteral("Getting Started"));
    ASSERT_FALSE(start.isEmpty()) << "no getting-started window";
    EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-2-getting-started.png")));
    x.Keys(start, {QStringLiteral("Return")});
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Getting Started")));

    const QString main = x.WaitForWindow(MainTitle);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-3-main.png")));
    Exit(main);
    EXPECT_EQ(UserNames(), QStringList{QStringLiteral("Ann Lee")});
    EXPECT_TRUE(QDir(UserData()).entryList({QStringLiteral("kVox*.TXT")}, QDir::Files).isEmpty());

    // The second start finds him: the disclaimer shows his name, no welcome.
    Start();
    const QString confirm = x.WaitForWindow(QStringLiteral("Corvanta, Disclaimer"));
    ASSERT_FALSE(confirm.isEmpty());
    EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-4-disclaimer-again.png")));
    x.Keys(confirm, {QStringLiteral("alt+a")});
    const QString again = x.WaitForWindow(MainTitle);
    ASSERT_FALSE(again.isEmpty());
    QThread::msleep(1500);
    EXPECT_TRUE(x.WaitForWindow(QStringLiteral("Welcome to Corvanta!"), 500).isEmpty());
    EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-5-second-start.png")));
    Exit(again);
    EXPECT_EQ(UserNames(), QStringList{QStringLiteral("Ann Lee")});
}

}  // namespace
