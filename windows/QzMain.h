#pragma once
// The main window: a fixed-size window filled by the background picture,
// whose menus lead to everything the program offers. It owns the two
// tables and the document chooser, carries the error reporter and the
// balloon hints, closes the splash when first shown, runs the disclaimer
// and the new user's welcome when first activated, and saves the user's
// record when it is destroyed. Closing it ends the program.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Printers.h"

#include "ui_TMainForm.h"

#include <array>
#include <string>

class TAppException;
class THelpCloud;
class TRouteForm;

// The background pictures by screen class, in ImagesFolder.
extern const std::array<const char*, 3> BackgroundBitmapNames;

class TMainForm : public TForm, public Ui::TMainForm {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // The first activation: the disclaimer, then the current user and, for
    // a new one, the welcome, his details and the getting-started window.
    // False when the disclaimer was refused (the program then ends).
    bool ShowDisclaimer();
    void ShowUserInfoForm();
    // Opens the document chooser on the category's tab (0 Marriage,
    // 1 Divorce).
    void ShowCategory(int index);
    // Opens the help file (a program path) at its contents.
    void ShowHelpFile(const std::string& path);
    void ShowGettingStarted();

    TAppException* AppException1 = nullptr;
    THelpCloud* HelpCloud1 = nullptr;
    TPrinterSetupDialog PrinterSetupDialog1;
    TRouteForm* RouteForm() const { return FRouteForm; }

public slots:
    void MainFormOnCreate();
    void MainFormOnShow();
    void MainFormOnActivate();
    void MainFormOnDestroy();

    void FMenuGettingStartedClick();
    void FMenuUpdateUserInfoClick();
    void FMenuPrintSetupClick();
    void FMenuExitClick();
    void DMenuCategory1Click();
    void DMenuCategory2Click();
    void VMenuWelcomeClick();
    void VMenuAdvisoryClick();
    void VMenuDisclaimerClick();
    void VMenuResearchClick();
    void VMenuVideoClick(QObject* sender);
    void HMenuGlossaryClick();
    void HMenuOrganizationsClick();
    void HMenuStatutesClick();
    void HMenuAboutClick();

private:
    void MakeComponents();
    void ConfigureReporter();
    void PlaceByScreenClass();
    void NameMenusForThisVolume();
    void SetUpTables();
    void CloseTablesAndChooser();

    TRouteForm* FRouteForm = nullptr;
};

extern TMainForm* MainForm;
