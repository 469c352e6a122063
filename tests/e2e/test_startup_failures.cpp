// Start-up on a damaged installation, on a bare virtual display and with
// a window manager: every box the program shows while the splash stays on
// top lies over it, has the keyboard and is answered by keys from outside;
// then the disclaimer comes, and Not Accept ends the program. Without the
// user table only the missing-database window shows, and OK ends it.
#include "ProgramOnDisplay.h"

#include <QDir>
#include <QFile>

namespace e2e {
namespace {

struct Damage {
    const char* name;
    // Files removed from the installation, under the disc or the user's folder.
    QStringList discFiles;
    QStringList userFiles;
    // The boxes that come, in order, each answered with Return.
    QStringList boxes;
};

const QString Warning = QStringLiteral("Warning");

const Damage Damages[] = {
    {"the forms table", {QStringLiteral("Pelmora/Pelmora4.DBF")}, {}, {Warning, Warning}},
    {"the pictures",
     {QStringLiteral("Images/SplashL4.bmp"), QStringLiteral("Images/BakgdLg4.bmp")},
     {},
     {QStringLiteral("corvanta"), Warning, Warning}},
};

class StartUpFailures : public ProgramOnDisplay {
protected:
    void Remove(const QString& folder, const QStringList& files)
    {
        for (const QString& f : files)
            ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + f)) << f.toStdString();
    }
};

TEST_P(StartUpFailures, EachBoxLiesOverTheSplashAndIsAnsweredFromOutside)
{
    int n = 0;
    for (const Damage& d : Damages) {
        SCOPED_TRACE(d.name);
        // A fresh installation for each damage.
        if (&d != &Damages[0])
            SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Remove(Disc(), d.discFiles);
        Remove(UserData(), d.userFiles);
        Start();
        QString last;
        for (const QString& title : d.boxes) {
            const QString box = Step(title, QStringLiteral("start-%1-box-%2.png").arg(++n).arg(title), last);
            ASSERT_FALSE(box.isEmpty()) << "box " << title.toStdString();
            ExpectFrame(box, CloseBoxOnly);
            x.Keys(box, {QStringLiteral("Return")});
            last = box;
        }
        const QString disclaimer = Step(QStringLiteral("Corvanta, Disclaimer"));
        ASSERT_FALSE(disclaimer.isEmpty());
        x.Keys(disclaimer, {QStringLiteral("alt+n")});
        ExpectEnd("Not Accept");
    }
}

TEST_P(StartUpFailures, WithoutTheUserTableOnlyTheMissingDatabaseWindowShows)
{
    ASSERT_TRUE(QFile::remove(UserData() + QStringLiteral("/kVoxUser.DBF")));
    Start();
    const QString missing = Step(QStringLiteral("File Not Found..."), QStringLiteral("missing-database.png"));
    ASSERT_FALSE(missing.isEmpty());
    ExpectFrame(missing, CloseBoxOnly);
    EXPECT_EQ(x.Stack().ClientsOf(program.processId()).size(), 1u) << "only the missing-database window";
    x.Keys(missing, {QStringLiteral("Return")});
    ExpectEnd("OK");
}

INSTANTIATE_TEST_SUITE_P(Displays, StartUpFailures, ::testing::Values(Wm::None, Wm::Openbox, Wm::Fluxbox),
                         DisplayName);

}  // namespace
}  // namespace e2e
