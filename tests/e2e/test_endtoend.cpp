// The whole road, as a person takes it, on a bare virtual display and on
// one with a window manager: the built program started as a process of its
// own on a fresh demo installation, driven with keys and clicks from
// outside; at each step the window waited for is on top of the others and
// has the keyboard, and each dialog's frame offers only its own buttons.
// Then a second start, and the user table read with Debian's python3-dbf.
#include "ProgramOnDisplay.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace e2e {
namespace {

const QString MainTitle = QStringLiteral("Corvanta, Kyr:  Marriage & Divorce");
const QString ChooserTitle = QStringLiteral("Marriage and Divorce");
const QString WizardTitle = QStringLiteral("Marriage License Application in Absentia");
const QString GeneratorTitle = QStringLiteral("Preparing Legal Form");
const QString SaveTitle = QStringLiteral("Save File Name");

class EndToEnd : public ProgramOnDisplay {
protected:
    void SetUp() override
    {
        ProgramOnDisplay::SetUp();
        if (HasFatalFailure())
            return;
        QProcess cups;
        cups.start(QStringLiteral(CORVANTA_SOURCE_DIR "/tools/cups-queue"), {});
        cups.waitForFinished(60000);
        printouts = QString::fromLocal8Bit(cups.readAllStandardOutput()).trimmed();
        ASSERT_EQ(cups.exitCode(), 0) << "the print queue could not be made ready";
        for (const QFileInfo& f : Printouts())
            printedBefore << f.fileName();
        spouse = QStringLiteral("Carl %1 Moss").arg(QString::fromStdString(DisplayName({GetParam(), 0})));
    }

    // The text of the printout made since the start that holds the words
    // (other tests print through the same queue meanwhile); empty when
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

    QFileInfoList Printouts() const
    {
        return QDir(printouts).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
    }

    // The disclaimer of a new user: its frame, a window manager's close
    // refused, then his name and birth date, and Accept.
    void AcceptAsANewUser()
    {
        const QString disclaimer = Step(QStringLiteral("Corvanta, Disclaimer"));
        ASSERT_FALSE(disclaimer.isEmpty());
        ExpectFrame(disclaimer, NoButtons);
        ExpectCloseRefused(disclaimer);
        x.Keys(disclaimer, {});
        x.Type(QStringLiteral("Ann"));
        x.Keys(disclaimer, {QStringLiteral("Tab"), QStringLiteral("Tab")});
        x.Type(QStringLiteral("Lee"));
        x.Keys(disclaimer, {QStringLiteral("Tab")});
        x.Type(QStringLiteral("03071961"));
        EXPECT_TRUE(Shot(QStringLiteral("0-disclaimer.png")));
        x.Keys(disclaimer, {QStringLiteral("alt+a")});
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Corvanta, Disclaimer")));
    }

    // His details: the address, county, phone and social security number.
    void FillInHisDetails()
    {
        const QString details = Step(QStringLiteral("Your Personal Information"));
        ASSERT_FALSE(details.isEmpty()) << "no user-information form";
        ExpectFrame(details, CloseBoxOnly);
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
        EXPECT_TRUE(Shot(QStringLiteral("1b-user-information.png")));
        x.Keys(details, {QStringLiteral("alt+s")});
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Your Personal Information"))) << "the form did not save";
    }

    // Help > About, and Videos > Welcome: each over the main window, with
    // its frame; OK and the close box end them.
    void AboutAndAVideo(const QString& main)
    {
        x.Keys(main, {QStringLiteral("alt+h"), QStringLiteral("a")});
        const QString about = Step(QStringLiteral("About 32-Bit Corvanta"), QStringLiteral("3b-about.png"));
        ASSERT_FALSE(about.isEmpty());
        ExpectFrame(about, CloseBoxOnly);
        x.Keys(about, {QStringLiteral("Return")});
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("About 32-Bit Corvanta")));

        x.Keys(main, {QStringLiteral("alt+v"), QStringLiteral("w")});
        // Of the screen's size, as the main window.
        const QString video = Step(QStringLiteral("Welcome Video"));
        ASSERT_FALSE(video.isEmpty());
        ExpectCoversTheScreen(video, QStringLiteral("3c-video.png"));
        ExpectFrame(video, CloseBoxOnly);
        x.Stack().SendDelete(video.toULong());  // its close box
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Welcome Video")));
    }

    // In the generator window: Ok, then the key until the window it opens
    // shows (the buttons are enabled once the merge is done).
    QString PressUntil(const QString& generator, const QString& key, const QString& title)
    {
        QString window;
        for (int i = 0; i < 10 && window.isEmpty(); ++i) {
            x.Keys(generator, {key});
            window = x.WaitForWindow(title, 2000);
        }
        return window;
    }

    // Documents > Marriage > the licence application, through its wizard
    // to Create; Ok, Print and Save as NAME in the generator window; then
    // the same document through a new wizard, and the generator window and
    // the save dialog shown a second time are on top as the first time.
    // Then out again to the main window.
    void MakeTheLicence(const QString& main, const QString& name)
    {
        x.Keys(main, {QStringLiteral("alt+d"), QStringLiteral("m")});
        const QString chooser = Step(ChooserTitle);
        ASSERT_FALSE(chooser.isEmpty()) << "no document chooser";
        ExpectFrame(chooser, CloseBoxOnly);
        x.Click(chooser, 59, 203);  // the licence's row
        EXPECT_TRUE(Shot(QStringLiteral("6-chooser.png")));
        x.Keys(chooser, {QStringLiteral("alt+s")});

        const QString wizard = Step(WizardTitle, QStringLiteral("7-wizard-start.png"));
        ASSERT_FALSE(wizard.isEmpty()) << "no licence wizard";
        ExpectFrame(wizard, CloseBoxOnly);
        x.Keys(wizard, {QStringLiteral("alt+n")});
        EXPECT_TRUE(Shot(QStringLiteral("8-wizard-page1.png")));
        x.Keys(wizard, {QStringLiteral("alt+n")});
        // The future spouse, the reason and the proxy.
        const auto field = [&](int px, int py, const QString& text) {
            x.Click(wizard, px, py);
            x.Keys(wizard, {QStringLiteral("Home")});
            x.Type(text);
        };
        field(176, 66, spouse);
        field(176, 90, QStringLiteral("4 Oak Lane"));
        field(176, 114, QStringLiteral("Peoria"));
        x.Keys(wizard, {QStringLiteral("Tab")});
        x.Type(QStringLiteral("IL"));
        field(176, 162, QStringLiteral("61602"));
        field(52, 256, QStringLiteral("Military service abroad"));
        field(52, 316, QStringLiteral("Dana Lee"));
        EXPECT_TRUE(Shot(QStringLiteral("9-wizard-page2.png")));
        x.Keys(wizard, {QStringLiteral("alt+n")});
        EXPECT_TRUE(Shot(QStringLiteral("10-wizard-finish.png")));
        x.Keys(wizard, {QStringLiteral("alt+c")});

        const QString generator = Step(GeneratorTitle);
        ASSERT_FALSE(generator.isEmpty()) << "no generator window";
        ExpectFrame(generator, CloseBoxOnly);
        x.Keys(generator, {QStringLiteral("alt+o")});
        // Print is enabled once the merge is done: pressed until the queue
        // has written a printout.
        for (int i = 0; i < 40 && PrintoutWith(spouse).isEmpty(); ++i) {
            if (i % 5 == 0)
                x.Keys(generator, {QStringLiteral("alt+p")});
            QThread::msleep(500);
        }
        EXPECT_TRUE(Shot(QStringLiteral("11-generator-printed.png")));
        ASSERT_FALSE(PressUntil(generator, QStringLiteral("alt+s"), SaveTitle).isEmpty()) << "no save dialog";
        const QString save = Step(SaveTitle);
        ExpectFrame(save, CloseBoxOnly);
        x.Click(save, 200, 165);  // the file name
        x.Keys(save, {QStringLiteral("ctrl+a")});
        x.Type(name);
        EXPECT_TRUE(Shot(QStringLiteral("12-save.png")));
        x.Keys(save, {QStringLiteral("Return")});
        ASSERT_TRUE(x.WaitUntilGone(SaveTitle));
        EXPECT_TRUE(Shot(QStringLiteral("13-generator-saved.png")));
        x.Keys(generator, {QStringLiteral("alt+x")});
        ASSERT_TRUE(x.WaitUntilGone(GeneratorTitle));

        // The same document again, through a new wizard: the generator
        // window and the save dialog, made before it, lie over it.
        ASSERT_FALSE(Step(WizardTitle).isEmpty());
        x.Keys(wizard, {QStringLiteral("alt+x")});
        ASSERT_TRUE(x.WaitUntilGone(WizardTitle));
        ASSERT_FALSE(Step(ChooserTitle).isEmpty());
        x.Keys(chooser, {QStringLiteral("alt+s")});
        const QString second = Step(WizardTitle, {}, wizard);
        ASSERT_FALSE(second.isEmpty()) << "no second wizard";
        x.Keys(second, {QStringLiteral("alt+n"), QStringLiteral("alt+n"), QStringLiteral("alt+n")});
        x.Keys(second, {QStringLiteral("alt+c")});
        ASSERT_FALSE(Step(GeneratorTitle, QStringLiteral("14-generator-again.png")).isEmpty());
        x.Keys(generator, {QStringLiteral("alt+o")});
        ASSERT_FALSE(PressUntil(generator, QStringLiteral("alt+s"), SaveTitle).isEmpty()) << "no save dialog again";
        ASSERT_FALSE(Step(SaveTitle, QStringLiteral("15-save-again.png")).isEmpty());
        x.Keys(save, {QStringLiteral("alt+c")});
        ASSERT_TRUE(x.WaitUntilGone(SaveTitle));
        ASSERT_FALSE(Step(GeneratorTitle).isEmpty());
        x.Keys(generator, {QStringLiteral("alt+x")});
        ASSERT_TRUE(x.WaitUntilGone(GeneratorTitle));

        ASSERT_FALSE(Step(WizardTitle).isEmpty());
        x.Keys(second, {QStringLiteral("alt+x")});
        ASSERT_TRUE(x.WaitUntilGone(WizardTitle));
        ASSERT_FALSE(Step(ChooserTitle).isEmpty());
        x.Keys(chooser, {QStringLiteral("alt+x")});
        ASSERT_TRUE(x.WaitUntilGone(ChooserTitle));
    }

    // Help > Glossary opens the help file in a window of its own; the
    // chooser shown again after it lies over it.
    void HelpThenTheChooser(const QString& main)
    {
        x.Keys(main, {QStringLiteral("alt+h"), QStringLiteral("g")});
        ASSERT_FALSE(Step(QStringLiteral("Glossary of Legal Terms"), QStringLiteral("16-help.png")).isEmpty());
        x.Keys(main, {QStringLiteral("alt+d"), QStringLiteral("m")});
        const QString chooser = Step(ChooserTitle, QStringLiteral("17-chooser-after-help.png"));
        ASSERT_FALSE(chooser.isEmpty());
        x.Keys(chooser, {QStringLiteral("alt+x")});
        ASSERT_TRUE(x.WaitUntilGone(ChooserTitle));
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

    QString printouts;
    QStringList printedBefore;
    QString spouse;
};

TEST_P(EndToEnd, ANewUserStartsWorksAndComesBackKnown)
{
    Start();
    AcceptAsANewUser();
    if (HasFatalFailure())
        return;
    const QString welcome = Step(QStringLiteral("Welcome to Corvanta!"), QStringLiteral("1-welcome.png"));
    ASSERT_FALSE(welcome.isEmpty()) << "no welcome box for a new user";
    ExpectFrame(welcome, CloseBoxOnly);
    x.Keys(welcome, {QStringLiteral("Return")});
    FillInHisDetails();
    if (HasFatalFailure())
        return;
    const QString start = Step(QStringLiteral("Getting Started"), QStringLiteral("2-getting-started.png"));
    ASSERT_FALSE(start.isEmpty()) << "no getting-started window";
    ExpectFrame(start, CloseBoxOnly);
    x.Keys(start, {QStringLiteral("Return")});
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Getting Started")));

    // Maximised at the end of its first activation: the whole screen.
    const QString main = Step(MainTitle);
    ASSERT_FALSE(main.isEmpty());
    ExpectCoversTheScreen(main, QStringLiteral("3-main.png"));
    AboutAndAVideo(main);
    if (HasFatalFailure())
        return;
    MakeTheLicence(main, QStringLiteral("Licence"));
    if (HasFatalFailure())
        return;
    HelpThenTheChooser(main);
    if (HasFatalFailure())
        return;
    Exit(main);
    EXPECT_EQ(UserNames(), QStringList{QStringLiteral("Ann Lee")});
    const QString row = UserRows().value(0);
    for (const char* typed : {"12 Elm Street", "Springfield", "IL", "Illinois", "62704", "Sangamon", "(217) 555-0134",
                              "123-45-6789"})
        EXPECT_TRUE(row.contains(QLatin1String(typed))) << typed << " not in " << row.toStdString();
    EXPECT_TRUE(QDir(UserData()).entryList({QStringLiteral("kVox*.TXT")}, QDir::Files).isEmpty());

    // The second start finds him: the disclaimer shows his name, no welcome.
    Start();
    const QString confirm = Step(QStringLiteral("Corvanta, Disclaimer"), QStringLiteral("4-disclaimer-again.png"));
    ASSERT_FALSE(confirm.isEmpty());
    x.Keys(confirm, {QStringLiteral("alt+a")});
    const QString again = Step(MainTitle);
    ASSERT_FALSE(again.isEmpty());
    QThread::msleep(1500);
    EXPECT_TRUE(x.WaitForWindow(QStringLiteral("Welcome to Corvanta!"), 500).isEmpty());
    ExpectCoversTheScreen(again, QStringLiteral("5-second-start.png"));
    Exit(again);
    EXPECT_EQ(UserNames(), QStringList{QStringLiteral("Ann Lee")});

    // The saved document, as LibreOffice reads it, with both people in it.
    const QString saved = UserData() + QStringLiteral("/Document/Licence.RTF");
    ASSERT_TRUE(QFile::exists(saved));
    const QStringList text = testsupport::ConvertWithLibreOffice({saved}, QStringLiteral("txt:Text (encoded):UTF8"),
                                                                 install->File(QStringLiteral("lo")));
    ASSERT_FALSE(text.value(0).isEmpty()) << "LibreOffice could not read the saved document";
    QFile lo(text[0]);
    ASSERT_TRUE(lo.open(QIODevice::ReadOnly));
    const QString writer = QString::fromUtf8(lo.readAll());
    for (const QString& part : {QStringLiteral("Ann Lee"), QStringLiteral("12 Elm Street"), spouse,
                                QStringLiteral("4 Oak Lane"), QStringLiteral("Peoria"), QStringLiteral("Dana Lee"),
                                QStringLiteral("Military service abroad")})
        EXPECT_TRUE(writer.contains(part)) << part.toStdString();

    // The printout the queue wrote, with both people in it.
    const QString printed = PrintoutWith(spouse);
    ASSERT_FALSE(printed.isEmpty()) << "no printout of the licence in " << printouts.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Ann Lee")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Dana Lee")));
}

INSTANTIATE_TEST_SUITE_P(Displays, EndToEnd, ::testing::Values(Wm::None, Wm::Openbox, Wm::Fluxbox), DisplayName);

}  // namespace
}  // namespace e2e
