// The program block end to end in-process: the missing-database path, a
// normal start of a known and of a new user, the hint timings, and the
// ending order on every path.
#include "ProgramFixture.h"

#include "generator/QzPrint.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"
#include "windows/QzMain.h"
#include "windows/QzSplash.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <algorithm>
#include <string_view>

namespace {

using apptest::ProgramTest;

bool Has(const std::vector<TCursor>& list, TCursor c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

class Startup : public ProgramTest {};

// What is on the screen when the main window begins to be made: the first
// event that reaches it tells the moment.
class AtMainWindow : public QObject {
public:
    bool seen = false;
    bool splashUp = false;
    bool pictureDrawn = false;  // by then
    TCursor cursor = crDefault;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && SplashForm && watched == SplashForm->Image1 && !SplashForm->Image1->Empty())
            drawn = true;
        if (!seen && std::string_view(watched->metaObject()->className()) == "TMainForm") {
            seen = true;
            splashUp = SplashForm && SplashForm->isVisible();
            pictureDrawn = drawn;
            cursor = Screen->Cursor();
        }
        return false;
    }

private:
    bool drawn = false;
};

TEST_F(Startup, WithoutTheUserTableOnlyTheMissingDatabaseWindowShows)
{
    for (const char* ext : {"DBF", "FPT", "CDX"})
        QFile::remove(userData() + QStringLiteral("/kVoxUser.") + QLatin1String(ext));
    WhenShown("TAbortMsgForm", [](QWidget* w) { Click(w, "Button1"); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"TAbortMsgForm"});
    EXPECT_FALSE(Has(rec.cursors(), crHourGlass));
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(FormProcessor, nullptr);
    EXPECT_TRUE(WorkFiles().isEmpty()) << WorkFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(Startup, AKnownUserGetsHisRowTheWindowsAndAnOrderlyEnd)
{
    WriteSettings("Anna", "", "Doe", "03/07/1961");
    AddUserRow("Anna", "Doe", {QStringLiteral("UserAddrCity=Springfield")});
    AcceptDisclaimer();
    int hintPause = 0, hintHide = 0;
    bool maximised = false, generatorMade = false;
    std::vector<std::string> destroyed;
    bool recordAliveAtEachDestruction = true;
    WhenIdle("look at the running program", [&] {
        hintPause = Application->HintPause();
        hintHide = Application->HintHidePause();
        maximised = MainForm->windowState() & Qt::WindowMaximized;
        generatorMade = FormProcessor != nullptr;
        EXPECT_EQ(Application->MainForm(), MainForm);
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(MainRecord->UserBlock.UserAddrCity.Str(), "Springfield");
        for (QObject* o : Application->ComponentList())
            QObject::connect(o, &QObject::destroyed, [&destroyed, &recordAliveAtEachDestruction,
                                                      name = o == ApolloEnv ? std::string("ApolloEnv")
                                                                            : std::string(o->metaObject()->className())] {
                destroyed.push_back(name);
                recordAliveAtEachDestruction = recordAliveAtEachDestruction && MainRecord && IniData;
            });
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(hintPause, 510);
    EXPECT_EQ(hintHide, 3000);
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(generatorMade);
    EXPECT_TRUE(BoxesCaptioned("Welcome to Corvanta!").empty());
    EXPECT_TRUE(Has(rec.cursors(), crHourGlass));
    EXPECT_EQ(rec.cursors().back(), crDefault);
    // Windows last-made-first, the database environment last, all before
    // the modules finalised.
    ASSERT_GE(destroyed.size(), 3u);
    EXPECT_EQ(destroyed.back(), "ApolloEnv");
    const auto at = [&](const char* name) { return std::find(destroyed.begin(), destroyed.end(), name) - destroyed.begin(); };
    EXPECT_LT(at("TVideoForm"), at("TFormProcessor"));
    EXPECT_LT(at("TFormProcessor"), at("TMainForm"));
    EXPECT_LT(at("TMainForm"), at("ApolloEnv"));
    EXPECT_TRUE(recordAliveAtEachDestruction);
    EXPECT_EQ(MainRecord, nullptr);
    EXPECT_TRUE(WorkFiles().isEmpty()) << WorkFiles().join(QLatin1Char(' ')).toStdString();

    const auto rows = apptest::UserRowsByOutsideReader(userData());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, "Anna Doe");
    EXPECT_NE(rows[0].second.find("Springfield"), std::string::npos);
}

TEST_F(Startup, ANewUserIsAddedWelcomedAndShownTheGettingStartedWindow)
{
    WriteSettings("Ben", "K", "Cole", "11/02/1975");
    AcceptDisclaimer();
    CancelUserForm();
    CloseGettingStarted();
    bool maximised = false;
    WhenIdle("look at the window", [&] { maximised = MainForm->windowState() & Qt::WindowMaximized; });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);

    const auto welcome = BoxesCaptioned("Welcome to Corvanta!");
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_EQ(welcome[0].text,
              "The next screen will ask you for some information about yourself.  This information will be used "
              "throughout the program, so please take a few moments to fill in the blanks.  Thanks again!");
    EXPECT_EQ(welcome[0].flags, MB_OK);
    EXPECT_EQ(welcome[0].kind, vcl::testing::BoxKind::MessageBox);
    // Nothing of the program's own sounds before it.
    EXPECT_TRUE(rec.beeps().empty());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "TGettingStartedForm"), shown.end());
    EXPECT_TRUE(maximised);
    const auto rows = apptest::UserRowsByOutsideReader(userData());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, "Ben K Cole");
}

TEST_F(Startup, ARefusedDisclaimerEndsTheProgramAndAddsNothing)
{
    WriteSettings("Ben", "", "Cole", "11/02/1975");
    RefuseDisclaimer();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "TDisclaimForm"), 1);
    EXPECT_TRUE(BoxesCaptioned("Welcome to Corvanta!").empty());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "TGettingStartedForm"), 0);
    EXPECT_FALSE(mainMaximised);
    EXPECT_TRUE(apptest::UserRowsByOutsideReader(userData()).empty());
    EXPECT_TRUE(WorkFiles().isEmpty());
}

TEST_F(Startup, ANewUserWhoCancelsHisDetailsStillGetsTheGettingStartedWindow)
{
    WriteSettings("Ben", "", "Cole", "11/02/1975");
    AcceptDisclaimer();
    CancelUserForm();
    CloseGettingStarted();
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    const std::vector<std::string> order{"TPrimaryUserForm", "TGettingStartedForm"};
    EXPECT_NE(std::search(shown.begin(), shown.end(), order.begin(), order.end()), shown.end());
    EXPECT_TRUE(mainMaximised);
    EXPECT_EQ(apptest::UserRowsByOutsideReader(userData()).size(), 1u);
}

TEST_F(Startup, TheSplashIsDrawnWithItsPictureUnderTheHourglassBeforeTheMainWindowIsMade)
{
    WriteSettings("Anna", "", "Doe", "03/07/1961");
    AddUserRow("Anna", "Doe");
    AcceptDisclaimer();
    ExitWhenIdle();
    AtMainWindow at;
    qApp->installEventFilter(&at);
    EXPECT_EQ(Run(), 0);
    qApp->removeEventFilter(&at);
    ASSERT_TRUE(at.seen);
    EXPECT_TRUE(at.splashUp);
    // Drawn at its showing, not once the first messages are handled.
    EXPECT_TRUE(at.pictureDrawn);
    EXPECT_EQ(at.cursor, crHourGlass);
}

TEST_F(Startup, TheSplashStaysAtLeastThreeSecondsAndGoesWithTheFirstShowing)
{
    WriteSettings("Anna", "", "Doe", "03/07/1961");
    AddUserRow("Anna", "Doe");
    AcceptDisclaimer();
    QElapsedTimer clock;
    clock.start();
    qint64 mainShownAt = -1;
    bool splashGone = false;
    WhenIdle("look", [&] {
        mainShownAt = clock.elapsed();
        splashGone = SplashForm == nullptr && !Window("TSplashForm");
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "TSplashForm");
    EXPECT_GE(mainShownAt, 3000);
    EXPECT_TRUE(splashGone);
}

}  // namespace
