#include "windows/QzMain.h"

#include "components/ABCExcep.h"
#include "components/HlpCloud.h"
#include "platform/base/Codec.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/MiscUtil.h"
#include "storage/Settings.h"
#include "windows/Disclaim.h"
#include "windows/QzPrimry.h"
#include "windows/QzSplash.h"
#include "windows/QzStart.h"
#include "windows/QzVideo.h"
#include "windows/Qzabout.h"
#include "windows/RouteKyr.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>

TMainForm* MainForm = nullptr;

const std::array<const char*, 3> BackgroundBitmapNames = {"BakgdSm4.bmp", "BakgdMd4.bmp", "BakgdLg4.bmp"};

namespace {

const char* const WelcomeCaption = "Welcome to Corvanta!";
const char* const WelcomeText =
    "The next screen will ask you for some information about yourself.  This information will be "
    "used throughout the program, so please take a few moments to fill in the blanks.  Thanks again!";

// Makes a dialog into its form variable, shows it modally and frees it
// again, also when showing it fails.
template <class T, class... Args>
TModalResult ShowAndFree(T*& form, Args&&... args)
{
    form = new T(std::forward<Args>(args)...);
    struct Free {
        T*& form;
        ~Free()
        {
            delete form;
            form = nullptr;
        }
    } free{form};
    return form->ShowModal();
}

void Play(const std::string& file, const std::string& caption)
{
    VideoForm->PlayVideo(VideoFolder + file, caption);
}

}  // namespace

TMainForm::TMainForm(QWidget* owner) : TForm(owner)
{
    setupUi(this);
    // The menu bar stands above the client area, as a window's menu does.
    layout()->setMenuBar(MainMenu1);
    MakeComponents();
    Loaded();
}

TMainForm::~TMainForm()
{
    Destroying();
    if (MainForm == this)
        MainForm = nullptr;
}

// The components the layout cannot hold, as they are no widgets: the
// reporter and the balloon settings.
void TMainForm::MakeComponents()
{
    AppException1 = new TAppException(this);
    AppException1->setObjectName(QStringLiteral("AppException1"));
    HelpCloud1 = new THelpCloud(this);
    HelpCloud1->setObjectName(QStringLiteral("HelpCloud1"));
    HelpCloud1->Bitmaps()->TransparentColor = clOlive;
    HelpCloud1->SetColor(clYellow);
    HelpCloud1->SetCaptionWidth(125);
    HelpCloud1->SetStyle(Bubble);
    TFont font;
    font.SetName("Arial");
    font.SetColor(clBlack);
    font.SetHeight(-13);
    HelpCloud1->SetFont(font);
    HelpCloud1->SetAlignment(TTextAlignment::taCenter);
    HelpCloud1->SetCorner(UpperRight);
    HelpCloud1->SetShowhintCloud(true);
}

// --- Creation ---

void TMainForm::MainFormOnCreate()
{
    SetScaled(false);
    SetBorderStyle("bsSingle");
    SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
    Application->SetTitle("Law Kyr");
    setWindowIcon(QApplication::windowIcon());
    SetCaption("Corvanta, Kyr:  Marriage & Divorce");
    ConfigureReporter();
    PlaceByScreenClass();
    NameMenusForThisVolume();
    FRouteForm = new TRouteKyr(this);
    SetUpTables();
    if (Application->Terminated())
        return;
    OpenFormsTable(4);
    OpenUserTable();
    ImageMainBackground->LoadFromFile(ImagesFolder + BackgroundBitmapNames[ScreenClass]);
    StartingUp = false;
}

// Every escaped error: the warning sound, "Error Reporting System", the
// error's message; nothing logged.
void TMainForm::ConfigureReporter()
{
    AppException1->Terminate = false;
    TExcepMsg* msg = AppException1->ExcepMsg();
    msg->Beep = true;
    msg->Enabled = true;
    msg->MsgBox = mbDelphi;
    msg->ShowExcMsg = true;
    msg->Title = Application->Title();
    msg->Lines.push_back("Error Reporting System");
    TExcepLog* log = AppException1->ExcepLog();
    log->Enabled = false;
    log->FileName.clear();
    log->LogAppTitle = false;
    log->LogDebug = false;
    log->LogExeName = false;
    log->LogSender = false;
    log->UserName.clear();
}

void TMainForm::PlaceByScreenClass()
{
    TRect r;
    CenterRectOnScreen(ScreenClassWidth[ScreenClass], ScreenClassHeight[ScreenClass], r);
    setWindowState(Qt::WindowNoState);
    // The screen's size with the display's own frame, so that at the
    // screen's size it covers the screen.
    SetOuterBounds(r.ToQRect());
    // Placed here: the layout's centring must not move it again.
    SetPosition("poDesigned");
}

void TMainForm::NameMenusForThisVolume()
{
    DMenuCategory1->setText(QStringLiteral("&Marriage"));
    DMenuCategory2->setText(QStringLiteral("&Divorce"));
    VMenuVideo1->setText(QStringLiteral("&Introduction"));
    VMenuVideo2->setText(QStringLiteral("&Divorce"));
}

// An error while the table objects are made ends the program once
// reported; the reporter goes back to letting the program go on after.
void TMainForm::SetUpTables()
{
    AppException1->Terminate = true;
    CreateFormsTable(this, true, false);
    if (Application->Terminated())
        return;
    CreateUserTable(this, true, false);
    AppException1->Terminate = false;
}

// --- First showing and first activation ---

void TMainForm::MainFormOnShow()
{
    setProperty("OnShow", QVariant());
    if (SplashForm)
        CloseSplashWhenDone(SplashForm);
    Screen->SetCursor(crDefault);
}

void TMainForm::MainFormOnActivate()
{
    setProperty("OnActivate", QVariant());
    if (ShowDisclaimer())
        Maximize();
}

bool TMainForm::ShowDisclaimer()
{
    if (ShowAndFree(DisclaimForm, this) != mrYes) {
        Close();
        Application->Terminate();
        return false;
    }
    MainRecord->LoadCurrentUser();
    if (MainRecord->NewUser) {
        Application->MessageBox(WelcomeText, WelcomeCaption, MB_OK);
        ShowUserInfoForm();
        ShowGettingStarted();
    }
    return true;
}

void TMainForm::ShowUserInfoForm()
{
    ShowAndFree(PrimaryUserForm);
}

void TMainForm::ShowGettingStarted()
{
    ShowAndFree(GettingStartedForm);
}

void TMainForm::ShowCategory(int index)
{
    FRouteForm->SelectCategory(index);
    FRouteForm->ShowModal();
}

void TMainForm::ShowHelpFile(const std::string& path)
{
    if (vcl::UpperAZ(Application->HelpFile()) != vcl::UpperAZ(path))
        Application->SetHelpFile(path);
    Application->HelpCommand(HELP_CONTENTS, 0);
}

// --- Destruction ---

void TMainForm::MainFormOnDestroy()
{
    // The tables close also when the save fails; the error is reported.
    struct Close {
        TMainForm* form;
        ~Close() { form->CloseTablesAndChooser(); }
    } close{this};
    if (MainRecord && MainRecord->IsModified())
        MainRecord->SaveCurrentUser();
}

void TMainForm::CloseTablesAndChooser()
{
    CloseUserTable();
    FreeUserTable();
    CloseFormsTable();
    FreeFormsTable();
    delete FRouteForm;
    FRouteForm = nullptr;
}

// --- Menus ---

void TMainForm::FMenuGettingStartedClick() { ShowGettingStarted(); }
void TMainForm::FMenuUpdateUserInfoClick() { ShowUserInfoForm(); }
void TMainForm::FMenuPrintSetupClick() { PrinterSetupDialog1.Execute(); }
void TMainForm::FMenuExitClick() { Close(); }
void TMainForm::DMenuCategory1Click() { ShowCategory(0); }
void TMainForm::DMenuCategory2Click() { ShowCategory(1); }
void TMainForm::VMenuWelcomeClick() { Play("Welcome.avi", "Welcome Video"); }
void TMainForm::VMenuAdvisoryClick() { Play("Advisory.avi", "Attorney Advisory Video"); }
void TMainForm::VMenuDisclaimerClick() { Play("Warning.avi", "Disclaimer Video"); }
void TMainForm::VMenuResearchClick() { Play("Research.avi", "How to Conduct Legal Research Video"); }

void TMainForm::VMenuVideoClick(QObject* sender)
{
    const TVideoEntry& entry = VideoTable[sender->property("Tag").toInt()];
    Play(entry.FileName, entry.Title);
}

void TMainForm::HMenuGlossaryClick() { ShowHelpFile(HelpFolder + "Mirelda.hlp"); }
void TMainForm::HMenuOrganizationsClick() { ShowHelpFile(HelpFolder + "Ormbek.hlp"); }
void TMainForm::HMenuStatutesClick() { ShowHelpFile(HelpFolder + "Statute.hlp"); }

void TMainForm::HMenuAboutClick()
{
    ShowAndFree(AboutBox);
}
