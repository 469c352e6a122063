// The main window through the real program block: its menus, its size and
// picture by screen class, start-up that goes on after a failed table or a
// missing picture, what later activations do, the help items, the videos,
// print setup, and the save at the end.
#include "ProgramFixture.h"

#include "components/ABCExcep.h"
#include "components/HlpCloud.h"
#include "generator/QzPrint.h"
#include "platform/entry/Controller.h"
#include "platform/shell/HelpViewer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Printers.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"
#include "windows/QzMain.h"
#include "windows/QzStart.h"
#include "windows/QzVideo.h"
#include "windows/Qzabout.h"
#include "../windows/WindowShot.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <algorithm>

namespace {

using apptest::ProgramTest;

class MainWindow : public ProgramTest {
protected:
    // A known user, so that the first activation shows no welcome.
    void KnownUser()
    {
        WriteSettings("Anna", "", "Doe", "03/07/1961");
        AddUserRow("Anna", "Doe", {QStringLiteral("UserAddrCity=Springfield")});
        AcceptDisclaimer();
    }
    // A new user: the welcome, his details (left with Cancel), then the
    // getting-started window.
    void NewUser()
    {
        WriteSettings("Ben", "", "Cole", "11/02/1975");
        AcceptDisclaimer();
        CancelUserForm();
    }
    static bool Silver(const QImage& picture, int x, int y) { return picture.pixel(x, y) == qRgb(192, 192, 192); }
    std::vector<std::string> ErrorsReported() const
    {
        std::vector<std::string> list;
        for (const auto& b : rec.boxes())
            if (b.kind == vcl::testing::BoxKind::MessageDlg && b.text != "Error Reporting System")
                list.push_back(b.text);
        return list;
    }
};

// The menu as the user sees it: each item's caption, "-" for a separator.
std::vector<std::string> MenuText(QMenuBar* bar)
{
    std::vector<std::string> text;
    for (QAction* top : bar->actions()) {
        text.push_back(top->text().toStdString() + ":");
        for (QAction* item : top->menu()->actions())
            text.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    }
    return text;
}

TEST_F(MainWindow, TheMenusTitleCaptionAndReporterAreSetUp)
{
    KnownUser();
    WhenIdle("look at the window", [&] {
        EXPECT_EQ(MenuText(MainForm->MainMenu1),
                  (std::vector<std::string>{
                      "&File:", "&Getting Started...", "&Update User Information...", "-", "P&rint Setup...", "-", "E&xit",
                      "&Documents:", "&Marriage", "&Divorce",
                      "&Videos:", "&Welcome", "&Attorney Advisory", "&Disclaimer", "&Research", "-", "&Introduction", "&Divorce",
                      "&Help:", "&Glossary of Legal Terms", "&Helpful Organizations", "&Statutes, Laws, and Rules", "-",
                      "&About Corvanta..."}));
        for (QAction* a : MainForm->findChildren<QAction*>())
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
        EXPECT_EQ(MainForm->VMenuVideo1->property("Tag").toInt(), 1);
        EXPECT_EQ(MainForm->VMenuVideo2->property("Tag").toInt(), 2);
        EXPECT_EQ(Application->Title(), "Law Kyr");
        EXPECT_EQ(MainForm->Caption(), "Corvanta, Kyr:  Marriage & Divorce");
        EXPECT_EQ(MainForm->BorderStyle(), "bsSingle");
        TAppException* r = MainForm->AppException1;
        EXPECT_EQ(AppExceptionInstance, r);
        EXPECT_FALSE(r->Terminate);
        EXPECT_TRUE(r->ExcepMsg()->Beep);
        EXPECT_EQ(r->ExcepMsg()->MsgBox, mbDelphi);
        EXPECT_EQ(r->ExcepMsg()->Title, "Law Kyr");
        EXPECT_EQ(r->ExcepMsg()->Lines, std::vector<std::string>{"Error Reporting System"});
        EXPECT_FALSE(r->ExcepMsg()->ShowDebug);
        EXPECT_FALSE(r->ExcepLog()->Enabled);
        EXPECT_FALSE(r->ExcepLog()->LogExeName || r->ExcepLog()->LogAppTitle || r->ExcepLog()->LogSender ||
                     r->ExcepLog()->LogDebug);
        THelpCloud* cloud = MainForm->HelpCloud1;
        EXPECT_TRUE(cloud->ShowhintCloud());
        EXPECT_EQ(cloud->Style(), Bubble);
        EXPECT_EQ(cloud->CaptionWidth(), 125);
        EXPECT_EQ(cloud->Corner(), UpperRight);
        EXPECT_EQ(cloud->Color(), clYellow);
        // The application's hint window is a balloon that found the cloud.
        auto* balloon = dynamic_cast<TMyHintWindow*>(Application->HintWindow());
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->HelpCloud(), cloud);
        EXPECT_EQ(cloud->HintWindow(), balloon);
        EXPECT_EQ(balloon->Color, clYellow);
        EXPECT_EQ(balloon->Style, Bubble);
        EXPECT_TRUE(MainForm->OvcController1->DefaultCommands());
        EXPECT_FALSE(MainForm->OvcController1->WordStarCommands() || MainForm->OvcController1->GridCommands());
        EXPECT_FALSE(StartingUp);
        EXPECT_TRUE(FormsTableOpen && UserTableOpen);
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(ErrorsReported().empty()) << ErrorsReported().front();
}

TEST_F(MainWindow, TheWindowTakesTheSizeAndPictureOfItsScreenClass)
{
    struct Case {
        int screenW, screenH;
        int left, top, width, height;
        const char* picture;
    } const cases[] = {
        {640, 480, 0, 0, 640, 480, "BakgdSm4.bmp"},
        {800, 600, 0, 0, 800, 600, "BakgdMd4.bmp"},
        {1024, 768, 0, 0, 1024, 768, "BakgdLg4.bmp"},
        {1280, 720, 128, 0, 1024, 768, "BakgdLg4.bmp"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.picture + std::string(" on ") + std::to_string(k.screenW));
        TearDown();
        SetUp();
        SetScreen(k.screenW, k.screenH);
        NewUser();
        QRect frame;
        Qt::WindowStates state;
        QImage shown;
        QSize picture;
        WhenShown("TGettingStartedForm", [&](QWidget* w) {
            picture = MainForm->ImageMainBackground->Picture().size();
            // Still before the first activation ends, so not yet maximised.
            frame = QRect(MainForm->x(), MainForm->y(), MainForm->Width(), MainForm->Height());
            state = MainForm->windowState();
            shown = MainForm->ImageMainBackground->grab().toImage();
            if (k.screenW == 1024) {
                EXPECT_TRUE(windowshot::Save(*w, QStringLiteral("getting-started.png")));
                EXPECT_TRUE(windowshot::Save(*MainForm, QStringLiteral("main-window.png")));
            }
            EXPECT_EQ(w->pos(), QPoint(50, 95));
            EXPECT_EQ(static_cast<TForm*>(w)->Width(), 448);
            EXPECT_EQ(static_cast<TForm*>(w)->Height(), 336);
            w->findChild<QAbstractButton*>(QStringLiteral("BtnOk"))->click();
        });
        ExitWhenIdle();
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(frame, QRect(k.left, k.top, k.width, k.height));
        EXPECT_EQ(state, Qt::WindowNoState);
        const QImage file(disc() + QStringLiteral("/Images/") + QLatin1String(k.picture));
        ASSERT_FALSE(file.isNull());
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(picture, file.size());
        // Drawn at its own size from the top-left corner.
        for (const QPoint p : {QPoint(0, 0), QPoint(100, 50), QPoint(shown.width() - 1, shown.height() - 1)})
            EXPECT_EQ(shown.pixel(p), file.pixel(p)) << p.x() << "," << p.y();
    }
}

TEST_F(MainWindow, AFormsTableThatFailsToOpenIsReportedAndStartUpGoesOn)
{
    KnownUser();
    QFile forms(disc() + QStringLiteral("/Pelmora/Pelmora4.DBF"));
    ASSERT_TRUE(forms.open(QIODevice::WriteOnly | QIODevice::Truncate));
    forms.write("not a table");
    forms.close();
    bool userTableOpen = true, startingUp = false, windowsMade = false;
    QImage background;
    WhenIdle("look at the window", [&] {
        userTableOpen = UserTableOpen;
        startingUp = StartingUp;
        windowsMade = FormProcessor && VideoForm;
        background = MainForm->grab().toImage();
        EXPECT_TRUE(MainForm->ImageMainBackground->Empty());
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    ASSERT_GE(rec.boxes().size(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, "Error Reporting System");
    EXPECT_EQ(rec.boxes()[0].type, mtWarning);
    EXPECT_EQ(rec.boxes()[1].text,
              "Unable to open E:\\Dravik\\Pelmora\\Pelmora4.DBF  Usually caused by a dirty CD-ROM disc or drive.");
    ASSERT_FALSE(rec.beeps().empty());
    EXPECT_EQ(rec.beeps()[0], MB_ICONEXCLAMATION);
    EXPECT_FALSE(userTableOpen);
    EXPECT_TRUE(startingUp);
    EXPECT_TRUE(windowsMade);
    ASSERT_FALSE(background.isNull());
    EXPECT_TRUE(Silver(background, 10, 60) && Silver(background, 500, 300));
}

TEST_F(MainWindow, AMissingBackgroundPictureIsReportedAndTheWindowStaysSilver)
{
    KnownUser();
    ASSERT_TRUE(QFile::remove(disc() + QStringLiteral("/Images/BakgdLg4.bmp")));
    bool tablesOpen = false, startingUp = false;
    QImage background;
    WhenIdle("look at the window", [&] {
        tablesOpen = FormsTableOpen && UserTableOpen;
        startingUp = StartingUp;
        background = MainForm->grab().toImage();
        EXPECT_TRUE(MainForm->ImageMainBackground->Empty());
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    const auto errors = ErrorsReported();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BakgdLg4.bmp"), std::string::npos) << errors[0];
    EXPECT_TRUE(tablesOpen);
    EXPECT_TRUE(startingUp);
    EXPECT_TRUE(Silver(background, 10, 60) && Silver(background, 500, 300));
}

TEST_F(MainWindow, ActivationsAfterTheFirstRunNothingAgain)
{
    NewUser();
    CloseGettingStarted();
    WhenIdle("File > Getting Started", [] { MainForm->FMenuGettingStarted->trigger(); });
    CloseGettingStarted();
    WhenIdle("File > Getting Started again", [] { MainForm->FMenuGettingStarted->trigger(); });
    CloseGettingStarted();
    bool freed = false;
    WhenIdle("look", [&] {
        freed = GettingStartedForm == nullptr;
        MainForm->activateWindow();
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(BoxesCaptioned("Welcome to Corvanta!").size(), 1u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "TGettingStartedForm"), 3);
    EXPECT_TRUE(freed);
    EXPECT_EQ(apptest::UserRowsByOutsideReader(userData()).size(), 1u);
}

TEST_F(MainWindow, TheSameHelpItemTwiceKeepsTheHelpFileAndOpensTheContentsAgain)
{
    KnownUser();
    std::string first, second;
    WhenIdle("Help > Glossary", [&] {
        MainForm->HMenuGlossary->trigger();
        first = Application->HelpFile();
        QScrollBar* bar = shell::HelpViewerWindow()->Browser()->verticalScrollBar();
        bar->setValue(bar->maximum());
        shell::HelpViewerWindow()->close();
        MainForm->HMenuGlossary->trigger();
        second = Application->HelpFile();
        EXPECT_TRUE(shell::HelpViewerWindow()->isVisible());
        EXPECT_EQ(bar->value(), 0);
        EXPECT_TRUE(shell::HelpViewerWindow()->Browser()->toPlainText().contains(QStringLiteral("Glossary")));
        // A stored path that differs only in letter case is kept.
        Application->SetHelpFile("e:\\DRAVIK\\help\\ormbek.HLP");
        MainForm->HMenuOrganizations->trigger();
        EXPECT_EQ(Application->HelpFile(), "e:\\DRAVIK\\help\\ormbek.HLP");
        MainForm->HMenuStatutes->trigger();
        EXPECT_EQ(Application->HelpFile(), "E:\\Dravik\\Help\\Statute.hlp");
        EXPECT_TRUE(shell::HelpViewerWindow()->isVisible());
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(first, "E:\\Dravik\\Help\\Mirelda.hlp");
    EXPECT_EQ(second, first);
    EXPECT_TRUE(ErrorsReported().empty()) << ErrorsReported().front();
    EXPECT_TRUE(rec.boxes().empty()) << rec.boxes().front().text;
}

TEST_F(MainWindow, TheVideoItemsPlayTheirVideosInTheVideoWindow)
{
    KnownUser();
    std::vector<std::string> captions;
    WhenIdle("each video item", [&] {
        for (QAction* item : {MainForm->VMenuWelcome, MainForm->VMenuAdvisory, MainForm->VMenuDisclaimer,
                              MainForm->VMenuResearch, MainForm->VMenuVideo1, MainForm->VMenuVideo2}) {
            item->trigger();
            captions.push_back(VideoForm->isVisible() ? VideoForm->Caption() : "(not shown)");
            VideoForm->BtnExitClick();
        }
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(captions, (std::vector<std::string>{"Welcome Video", "Attorney Advisory Video", "Disclaimer Video",
                                                   "How to Conduct Legal Research Video",
                                                   "Marriage and Divorce Video", "Divorce Video"}));
    EXPECT_TRUE(ErrorsReported().empty()) << ErrorsReported().front();
}

TEST_F(MainWindow, PrintSetupWorksOnTheCurrentPrinter)
{
    KnownUser();
    const QString chosen = root() + QStringLiteral("/chosen.pdf");
    QPrinter* seen = nullptr;
    vcl::testing::SetPrintSetupHook([&](QPrinter& p) {
        seen = &p;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(chosen);
        return true;
    });
    WhenIdle("File > Print Setup", [] { MainForm->FMenuPrintSetup->trigger(); });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    vcl::testing::SetPrintSetupHook(nullptr);
    EXPECT_EQ(seen, &Printer()->QtPrinter());
    Printer()->BeginJob(QStringLiteral("check"));
    EXPECT_EQ(Printer()->LastPdfFile(), chosen);
    Printer()->SetPdfFile(QString());
    Printer()->SetPrintsToPdf(true);
}

TEST_F(MainWindow, ExitWithAModifiedRecordSavesItBeforeTheTablesClose)
{
    KnownUser();
    WhenIdle("change the record as a dialog would", [] {
        MainRecord->SetUserAddrCity("Shelbyville");
        MainRecord->SetUserCounty("Sangamon");
    });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(UserTableOpen || FormsTableOpen);
    EXPECT_EQ(UserTable, nullptr);
    const auto rows = apptest::UserRowsByOutsideReader(userData());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].second.find("Shelbyville"), std::string::npos);
    EXPECT_NE(rows[0].second.find("Sangamon"), std::string::npos);
    EXPECT_EQ(rows[0].second.find("Springfield"), std::string::npos);
}

TEST_F(MainWindow, TheDocumentsItemsOpenTheOneChooserOnTheirTab)
{
    KnownUser();
    std::vector<int> pages;
    std::vector<QWidget*> choosers;
    const auto look = [&](QWidget* w) {
        pages.push_back(w->findChild<QTabWidget*>(QStringLiteral("Nbk"))->currentIndex());
        choosers.push_back(w);
        Click(w, "BtnExit");
    };
    WhenIdle("Documents > Divorce", [] { MainForm->DMenuCategory2->trigger(); });
    WhenShown("TRouteKyr", look);
    WhenIdle("Documents > Marriage", [] { MainForm->DMenuCategory1->trigger(); });
    WhenShown("TRouteKyr", look);
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
    ASSERT_EQ(choosers.size(), 2u);
    EXPECT_EQ(choosers[0], choosers[1]);
}

TEST_F(MainWindow, AboutOpensTheAboutBoxAndFreesItAfterwards)
{
    KnownUser();
    bool freed = false;
    WhenIdle("Help > About", [] { MainForm->HMenuAbout->trigger(); });
    WhenShown("TAboutBox", [](QWidget* w) { Click(w, "BtnOk"); });
    WhenIdle("look", [&] { freed = AboutBox == nullptr; });
    ExitWhenIdle();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "TAboutBox"), 1);
    EXPECT_TRUE(freed);
}

}  // namespace
