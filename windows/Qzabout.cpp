#include "windows/Qzabout.h"

#include "platform/base/Codec.h"
#include "platform/shell/ShellAbout.h"
#include "storage/MiscUtil.h"
#include "storage/Settings.h"

#include <QApplication>

TAboutBox* AboutBox = nullptr;

// "\xA9" is the copyright sign in Windows-1252.
const char* const AboutCopyrightNotice = "Copyright \xA9 2026 the Corvanta Kyr developers";
const char* const AboutVersion = "1.00.04";

TAboutBox::TAboutBox(QWidget* owner) : TForm(owner)
{
    setupUi(this);
    Loaded();
}

TAboutBox::~TAboutBox()
{
    Destroying();
}

void TAboutBox::AboutBoxOnCreate()
{
    SetScaled(false);
    SetOuterSize(512, 432);
    ImageBackground->setGeometry(0, 0, ClientWidth(), ClientHeight());
    PnlAbout->setGeometry(CenterOffset(ClientWidth(), 400), 13, 400, 312);
    ImageProgram->setGeometry(30, 70, 213, 160);
    LblTitle->SetBounds(10, 6, 380, 51);
    TFont font = LblTitle->Font();
    font.SetHeight(-33);
    LblTitle->SetFont(font);
    LblTitle->SetCaption("Corvanta");
    SetCaption("About 32-Bit Corvanta");
    LblContentVersion->setText(vcl::ToQ(AboutVersion));
    LblProgramVersion->setText(vcl::ToQ(AboutVersion));
    LblCopyright1->setGeometry(10, 254, 380, LblCopyright1->height());
    LblCopyright1->setText(vcl::ToQ(AboutCopyrightNotice));
    LblCopyright2->setGeometry(10, 276, 380, LblCopyright2->height());
    LblCopyright2->setText(QString());
    BtnOk->setGeometry(131, 338, 103, 50);
    BtnSysInfo->setGeometry(264, 338, 103, 50);
    // A missing picture raises here: the box opens without it and
    // without any picture loaded after it.
    ImageBackground->LoadFromFile(ImagesFolder + "AboutBk4.bmp");
    ImageProgram->LoadFromFile(ImagesFolder + "AboutBx4.bmp");
}

void TAboutBox::BtnOkClick()
{
    SetModalResult(mrCancel);
}

void TAboutBox::BtnSysInfoClick()
{
    SetShowHint(false);
    ShellAboutA(this, "System Information",
                std::string("Useful Tech Support info for Corvanta version ") + AboutVersion,
                QApplication::windowIcon());
    SetShowHint(true);
}
