// The whole road, as a person takes it: the built program started as a
// process of its own on a virtual display, on a fresh demo installation,
// driven with keys and clicks from outside; then a second start, and the
// user table read with Debian's python3-dbf.
#include "Installation.h"
#include "XSession.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        ASSERT_TRUE(install.Ok()) << "no demo installation";
        QProcess cups;
        cups.start(QStringLiteral(CORVANTA_SOURCE_DIR "/tools/cups-queue"), {});
        cups.waitForFinished(60000);
        printouts = QString::fromLocal8Bit(cups.readAllStandardOutput()).trimmed();
        ASSERT_EQ(cups.exitCode(), 0) << "the print queue could not be made ready";
        for (const QFileInfo& f : Printouts())
            printedBefore << f.fileName();
    }

    // The text of the printout made since the start that holds the words
    // (other tests may print through the same queue meanwhile); empty when
    // there is none yet.
    QString PrintoutWith(const QString& words) const
    {
        for (const QFileInfo& f : Printouts()) {
            if (printedBefore.contains(f.fileName()))
                continue;
            QProcess pdftotext;
            pdftotext.start(QStringLiteral("pdftotext"), {f.filePath(), QStringLiteral("-")});
            pdftotext.waitForFinished(30000);
            const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
            if (text.contains(words))
                return text;
        }
        return {};
    }

    // The printouts the queue has written, newest last.
    QFileInfoList Printouts() const
    {
        return QDir(printouts).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
    }

    // Documents > Marriage > the licence application, through its wizard
    // to Create; then Ok, Print and Save as NAME in the generator window;
    // then out again to the main window.
    void MakeTheLicence(const QString& main, const QString& name)
    {
        x.Keys(main, {QStringLiteral("alt+d"), QStringLiteral("m")});
        const QString chooser = x.WaitForWindow(QStringLiteral("Marriage and Divorce"));
        ASSERT_FALSE(chooser.isEmpty()) << "no document chooser";
        x.Click(chooser, 59, 203);  // the licence's row
        EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-6-chooser.png")));
        x.Keys(chooser, {QStringLiteral("alt+s")});

        const QString wizard = x.WaitForWindow(QStringLiteral("Marriage License Application in Absentia"));
        ASSERT_FALSE(wizard.isEmpty()) << "no licence wizard";
        EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-7-wizard-start.png")));
        x.Keys(wizard, {QStringLiteral("alt+n")});
        EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-8-wizard-page1.png")));
        x.Keys(wizard, {QStringLiteral("alt+n")});
        // The future spouse, the reason and the proxy.
        const auto field = [&](int px, int py, const QString& text) {
            x.Click(wizard, px, py);
            x.Keys(wizard, {QStringLiteral("Home")});
            x.Type(text);
        };
        field(176, 66, QStringLiteral("Carl Ray Moss"));
        field(176, 90, QStringLiteral("4 Oak Lane"));
        field(176, 114, QStringLiteral("Peoria"));
        x.Keys(wizard, {QStringLiteral("Tab")});
        x.Type(QStringLiteral("IL"));
        field(176, 162, QStringLiteral("61602"));
        field(52, 256, QStringLiteral("Military service abroad"));
        field(52, 316, QStringLiteral("Dana Lee"));
        EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-9-wizard-page2.png")));
        x.Keys(wizard, {QStringLiteral("alt+n")});
        EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-10-wizard-finish.png")));
        x.Keys(wizard, {QStringLiteral("alt+c")});

        const QString generator = x.WaitForWindow(QStringLiteral("Preparing Legal Form"));
        ASSERT_FALSE(generator.isEmpty()) << "no generator window";
        x.Keys(generator, {QStringLiteral("alt+o")});
        // Print is enabled once the merge is done: pressed until the queue
        // has written a printout.
        for (int i = 0; i < 40 && PrintoutWith(QStringLiteral("Carl Ray Moss")).isEmpty(); ++i) {
            if (i % 5 == 0)
                x.Keys(generator, {QStringLiteral("alt+p")});
            QThread::msleep(500);
        }
        EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-11-generator-printed.png")));
        QString save;
        for (int i = 0; i < 10 && save.isEmpty(); ++i) {
            x.Keys(generator, {QStringLiteral("alt+s")});
            save = x.WaitForWindow(QStringLiteral("Save File Name"), 2000);
        }
        ASSERT_FALSE(save.isEmpty()) << "no save dialog";
        x.Click(save, 200, 165);  // the file name
        x.Keys(save, {QStringLiteral("ctrl+a")});
        x.Type(name);
        EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-12-save.png")));
        x.Keys(save, {QStringLiteral("Return")});
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Save File Name")));
        EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-13-generator-saved.png")));
        x.Keys(generator, {QStringLiteral("alt+x")});
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Preparing Legal Form")));
        x.Keys(wizard, {QStringLiteral("alt+x")});
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Marriage License Application in Absentia")));
        x.Keys(chooser, {QStringLiteral("alt+x")});
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Marriage and Divorce")));
    }

    QString UserData() const { return install.UserData(); }

    // Starts the installed program on the virtual display.
    void Start()
    {
        QProcessEnvironment env = install.Environment(x);
        // The system's printer for this run: the CUPS queue with the PDF driver.
        env.insert(QStringLiteral("PRINTER"), QStringLiteral("CorvantaPDF"));
        ASSERT_TRUE(install.Start(program, env));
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

    // Each row of the user table as python3-dbf reads it: the full name,
    // a tab, and the user block's bytes as text.
    QStringList UserRows() const
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import dbf, sys\nt = dbf.Table(sys.argv[1]); t.open()\n"
                                "for r in t:\n"
                                "    b = r.m_userrec1\n"
                                "    b = b if isinstance(b, str) else bytes(b).decode('latin-1')\n"
                                "    print(r.c_fullname.rstrip() + '\\t' + ''.join(c if ' ' <= c <= '~' else '.' for c in b))\n"),
                 UserData() + QStringLiteral("/kVoxUser.DBF")});
        p.waitForFinished(60000);
        return QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList UserNames() const
    {
        QStringList names;
        for (const QString& row : UserRows())
            names << row.section(QLatin1Char('\t'), 0, 0);
        return names;
    }

    e2e::XSession x;
    QString printouts;
    QStringList printedBefore;
    e2e::Installation install;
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

    // His details: the address, county, phone and social security number.
    const QString details = x.WaitForWindow(QStringLiteral("Your Personal Information"));
    ASSERT_FALSE(details.isEmpty()) << "no user-information form";
    x.Click(details, 164, 140);  // the street
    x.Keys(details, {QStringLiteral("Home")});
    x.Type(QStringLiteral("12 Elm Street"));
    x.Keys(details, {QStringLiteral("Tab")});
    x.Type(QStringLiteral("Springfield"));
    x.Keys(details, {QStringLiteral("Tab")});
    x.Type(QStringLiteral("IL"));
    x.Keys(details, {QStringLiteral("Tab"), QStringLiteral("Tab")});
    x.Type(QStringLiteral("62704"));
    x.Keys(details, {QStringLiteral("Tab")});
    x.Type(QStringLiteral("Sangamon"));
    x.Click(details, 300, 301);  // the phone number, from its start
    x.Keys(details, {QStringLiteral("Home")});
    x.Type(QStringLiteral("2175550134"));
    x.Click(details, 300, 333);  // the social security number
    x.Keys(details, {QStringLiteral("Home")});
    x.Type(QStringLiteral("123456789"));
    EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-1b-user-information.png")));
    x.Keys(details, {QStringLiteral("alt+s")});
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Your Personal Information"))) << "the form did not save";

    const QString start = x.WaitForWindow(QStringLiteral("Getting Started"));
    ASSERT_FALSE(start.isEmpty()) << "no getting-started window";
    EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-2-getting-started.png")));
    x.Keys(start, {QStringLiteral("Return")});
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Getting Started")));

    const QString main = x.WaitForWindow(MainTitle);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_TRUE(x.Screenshot(QStringLiteral("e2e-3-main.png")));
    MakeTheLicence(main, QStringLiteral("Licence"));
    Exit(main);
    EXPECT_EQ(UserNames(), QStringList{QStringLiteral("Ann Lee")});
    const QString row = UserRows().value(0);
    for (const char* typed : {"12 Elm Street", "Springfield", "IL", "Illinois", "62704", "Sangamon", "(217) 555-0134",
                              "123-45-6789"})
        EXPECT_TRUE(row.contains(QLatin1String(typed))) << typed << " not in " << row.toStdString();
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

    // The saved document, as LibreOffice reads it, with both people in it.
    const QString saved = UserData() + QStringLiteral("/Document/Licence.RTF");
    ASSERT_TRUE(QFile::exists(saved));
    const QStringList text = testsupport::ConvertWithLibreOffice({saved}, QStringLiteral("txt:Text (encoded):UTF8"),
                                                                 install.File(QStringLiteral("lo")));
    ASSERT_FALSE(text.value(0).isEmpty()) << "LibreOffice could not read the saved document";
    QFile lo(text[0]);
    ASSERT_TRUE(lo.open(QIODevice::ReadOnly));
    const QString writer = QString::fromUtf8(lo.readAll());
    for (const char* part : {"Ann Lee", "12 Elm Street", "Carl Ray Moss", "4 Oak Lane", "Peoria", "Dana Lee",
                             "Military service abroad"})
        EXPECT_TRUE(writer.contains(QLatin1String(part))) << part;

    // The printout the queue wrote, with both people in it.
    const QString printed = PrintoutWith(QStringLiteral("Carl Ray Moss"));
    ASSERT_FALSE(printed.isEmpty()) << "no printout of the licence in " << printouts.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Ann Lee")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Dana Lee")));
}

}  // namespace
